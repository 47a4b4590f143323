// A program that starts the way the real one does and then keeps changing the
// catalogue through the main window's own commands, for a test that kills it
// at a random moment and then looks at what the file holds.
//
//   crashwriter <program folder> <seed> <steps>
//
// The working directory is the caller's (config.ini lies there). Before each
// change it prints "BEGIN <what>", after the change is committed "DONE <what>",
// one line each, flushed at once:
//   ADD <id> <name>            a new element from the element dialog (BEGIN has no id)
//   EDIT <id> <description>    the element dialog's description of an element
//   QTY <id> <quantity>        stock taken or put back
//   CATEGORY <id> <parent id> <name>, LOCATION <id> <parent id> <name>
//                              a new tree entry (BEGIN has no id; parent 0: top level)
// Any message box ends the program with code 3, as nothing here should fail.

#include "app/apppaths.h"
#include "app/prompt.h"
#include "app/startup.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/dialog_editelement.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/dialog_puttakeelement.h"
#include "mainwindow/mainwindow.h"
#include "resources/resources.h"
#include "tests/mainwindow/childprogram.h"
#include "trees/treewidget_editable.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using ChildProgram::child;
using ChildProgram::fail;
using ChildProgram::say;

// Fills the dialogs the commands open, as the user would, and refuses every box.
class Answers : public Prompt::Handler
{
public:
    QString name;
    QString description;
    int quantity = 1;

    QMessageBox::StandardButton message(QWidget *, const Prompt::Message &message) override
    {
        fail(QStringLiteral("unexpected box: ") + message.title + QStringLiteral(": ") + message.text);
    }
    QStringList fileDialog(QWidget *, const Prompt::FileRequest &request) override
    {
        fail(QStringLiteral("unexpected file dialog: ") + request.caption);
    }
    int exec(QDialog &dialog) override
    {
        if (qobject_cast<Dialog_EditElement *>(&dialog)) {
            if (!name.isNull())
                child<QLineEdit>(dialog, "lineEdit_name")->setText(name);
            child<QPlainTextEdit>(dialog, "plainTextEdit_description")->setPlainText(description);
            child<QPushButton>(dialog, "pushButton_save")->click();
        } else if (qobject_cast<Dialog_PutTakeElement *>(&dialog)) {
            child<QSpinBox>(dialog, "spinBox_SetGet")->setValue(quantity);
            child<QPushButton>(dialog, "pushButton_SetGet")->click();
        } else {
            fail(QStringLiteral("unexpected dialog ") + QLatin1String(dialog.metaObject()->className()));
        }
        return dialog.result();
    }
};

class Writer
{
public:
    Writer(MainWindow &window, Answers &answers, quint32 seed)
        : m_window(window)
        , m_answers(answers)
        , m_random(seed)
        , m_categories(child<TreeWidget_Editable>(window, "treeWidget_category"))
        , m_locations(child<TreeWidget_Editable>(window, "treeWidget_location"))
        , m_common(child<TableView_Master>(window, "tableView_elementsCommon"))
        , m_proxy(qobject_cast<MySortFilterProxyModel *>(m_common->model()))
        , m_master(qobject_cast<MasterModel *>(m_proxy->sourceModel()))
        , m_tag(QString::number(seed, 36))
    {}

    void step(int number)
    {
        const QString serial = m_tag + QLatin1Char('-') + QString::number(number);
        switch (m_random.bounded(6)) {
        case 0:
        case 1:
            addElement(serial);
            break;
        case 2:
            editElement(serial);
            break;
        case 3:
            changeStock();
            break;
        case 4:
            addEntry(m_categories, QStringLiteral("CATEGORY"), serial);
            break;
        default:
            addEntry(m_locations, QStringLiteral("LOCATION"), serial);
            break;
        }
    }

private:
    // Makes a random entry current as a click would, so the window lists it.
    QTreeWidgetItem *chooseEntry(TreeWidget_Editable *tree)
    {
        QList<QTreeWidgetItem *> entries;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            entries << tree->itemWithDescendants(tree->topLevelItem(i));
        if (entries.isEmpty())
            return nullptr;
        QTreeWidgetItem *entry = entries.at(int(m_random.bounded(quint32(entries.size()))));
        tree->setCurrentItem(entry);
        return entry;
    }

    // Makes a random listed element current; its ID, or 0 when none is listed.
    qlonglong chooseElement()
    {
        chooseEntry(m_categories);
        if (m_proxy->rowCount() == 0)
            return 0;
        const int row = int(m_random.bounded(quint32(m_proxy->rowCount())));
        m_common->setCurrentIndex(m_proxy->index(row, Catalogue::NameColumn));
        m_window.initMainMenu();
        return m_proxy->index(row, Catalogue::IdColumn).data(Qt::EditRole).toLongLong();
    }

    void addElement(const QString &serial)
    {
        chooseEntry(m_categories);
        chooseEntry(m_locations);
        m_answers.name = QStringLiteral("Element ") + serial;
        m_answers.description = QStringLiteral("first text of ") + serial;
        say(QStringLiteral("BEGIN ADD ") + m_answers.name);
        child<QAction>(m_window, "actionAdd_element")->trigger();
        say(QStringLiteral("DONE ADD %1 %2").arg(m_master->lastInsertId().toLongLong()).arg(m_answers.name));
    }

    void editElement(const QString &serial)
    {
        const qlonglong id = chooseElement();
        if (!id)
            return;
        m_answers.name = QString();
        m_answers.description = QStringLiteral("edited as ") + serial;
        const QString what = QStringLiteral("EDIT %1 %2").arg(id).arg(m_answers.description);
        say(QStringLiteral("BEGIN ") + what);
        child<QAction>(m_window, "actionEdit_element")->trigger();
        say(QStringLiteral("DONE ") + what);
    }

    void changeStock()
    {
        const qlonglong id = chooseElement();
        if (!id)
            return;
        const int row = m_common->currentIndex().row();
        const int stock = m_proxy->index(row, Catalogue::QuantityColumn).data(Qt::EditRole).toInt();
        const bool take = stock > 0 && m_random.bounded(2) == 0;
        m_answers.quantity =
            take ? 1 + int(m_random.bounded(quint32(stock))) : 1 + int(m_random.bounded(50u));
        const int result = take ? stock - m_answers.quantity : stock + m_answers.quantity;
        const QString what = QStringLiteral("QTY %1 %2").arg(id).arg(result);
        say(QStringLiteral("BEGIN ") + what);
        child<QAction>(m_window, take ? "actionTake" : "actionPut")->trigger();
        say(QStringLiteral("DONE ") + what);
    }

    void addEntry(TreeWidget_Editable *tree, const QString &kind, const QString &serial)
    {
        QTreeWidgetItem *parent = m_random.bounded(3) == 0 ? nullptr : chooseEntry(tree);
        const int parentId = parent ? parent->data(0, TreeWidget_Editable::IdRole).toInt() : 0;
        const QString name = kind.at(0) + kind.mid(1).toLower() + QLatin1Char(' ') + serial;
        say(QStringLiteral("BEGIN %1 %2").arg(kind, name));
        if (parent)
            tree->addSubsection();
        else
            tree->addSection();
        auto *editor = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
        if (!editor)
            fail(QStringLiteral("no editor for the new entry"));
        editor->setText(name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits and closes its editor through a queued call.
        QCoreApplication::processEvents();
        QTreeWidgetItem *entry = tree->currentItem();
        if (!entry || entry->text(0) != name)
            fail(QStringLiteral("the new entry is not current"));
        const int id = entry->data(0, TreeWidget_Editable::IdRole).toInt();
        say(QStringLiteral("DONE %1 %2 %3 %4").arg(kind).arg(id).arg(parentId).arg(name));
    }

    MainWindow &m_window;
    Answers &m_answers;
    QRandomGenerator m_random;
    TreeWidget_Editable *m_categories;
    TreeWidget_Editable *m_locations;
    TableView_Master *m_common;
    MySortFilterProxyModel *m_proxy;
    MasterModel *m_master;
    QString m_tag;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    initResources();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        fail(QStringLiteral("usage: crashwriter <program folder> <seed> <steps>"));
    AppPaths::setProgramDir(arguments.at(1));
    const quint32 seed = arguments.at(2).toUInt();
    const int steps = arguments.at(3).toInt();
    // Installed before start-up: a box there would otherwise wait for a user.
    Answers answers;
    Prompt::setHandler(&answers);

    return runApplication(app, [&answers, seed, steps] {
        auto window = std::make_unique<MainWindow>(nullptr);
        QTimer::singleShot(0, window.get(), [&answers, seed, steps, w = window.get()] {
            Writer writer(*w, answers, seed);
            say(QStringLiteral("READY"));
            for (int i = 0; i < steps; ++i)
                writer.step(i);
            say(QStringLiteral("FINISHED"));
            QCoreApplication::quit();
        });
        return window;
    });
}
