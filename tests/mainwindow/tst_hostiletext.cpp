#include "app/globalsettings.h"
#include "catalogue/dialog_editelement.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace Catalogue;

namespace {

// The texts of an element a user can type or paste, in the element dialog's order.
const QStringList textColumns = {"Name", "Marking", "Description", "Note"};

QStringList storedTexts(CatalogueFixture &catalogue, const QVariant &id)
{
    QStringList texts;
    for (const QString &column : textColumns)
        texts << catalogue.scalar(QStringLiteral("SELECT [%1] FROM elements WHERE ID = ?").arg(column), {id})
                     .toString();
    return texts;
}

// The dialog's fields for the texts, in the same order.
QStringList dialogTexts(QDialog &dialog)
{
    return {dialog.findChild<QLineEdit *>("lineEdit_name")->text(),
            dialog.findChild<QLineEdit *>("lineEdit_Marking")->text(),
            dialog.findChild<QPlainTextEdit *>("plainTextEdit_description")->toPlainText(),
            dialog.findChild<QLineEdit *>("lineEdit_note")->text()};
}

void save(QDialog &dialog)
{
    dialog.findChild<QPushButton *>("pushButton_save")->click();
}

} // namespace

// Texts no one expects, given to every text field of an element and to a
// tree entry: whatever the user pasted is stored and shown exactly, and the
// window keeps working.
class TestHostileText : public QObject
{
    Q_OBJECT

private slots:
    void textsAreKeptExactly_data()
    {
        QTest::addColumn<QString>("text");
        QString large;
        large.reserve(1 << 20);
        while (large.size() < (1 << 20))
            large += QStringLiteral("R%1 0805 1% ").arg(large.size());
        large.truncate(1 << 20);
        QTest::newRow("1 MB") << large;
        QString control;
        for (ushort c = 1; c < 0x20; ++c) {
            if (c != '\n' && c != '\r') // a line edit has no lines
                control += QChar(c);
        }
        control += QChar(0x7f) + QStringLiteral("x") + QChar(0x85) + QChar(0xfeff) + QChar(0xfffd);
        QTest::newRow("control characters") << control;
        QTest::newRow("right to left")
            << QStringLiteral(u"\u202eמגבר 5V \u0645\u0642\u0627\u0648\u0645\u0629 "
                              u"\u200f10k\u200e \u202d(abc)\u202c \U0001F50C");
    }

    void textsAreKeptExactly()
    {
        QFETCH(QString, text);
        GlobalSettings::clear();
        CatalogueFixture catalogue;
        QVERIFY(catalogue.isOpen());
        catalogue.fillSample();
        MainWindow window(nullptr);
        window.show();
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));
        parts.locations->selectItemById(catalogue.locDrawer1);

        // A new element with the text in every field.
        ScriptedPrompts prompts;
        prompts.expectDialog([&](QDialog &dialog) {
            dialog.findChild<QLineEdit *>("lineEdit_name")->setText(text);
            dialog.findChild<QLineEdit *>("lineEdit_Marking")->setText(text);
            dialog.findChild<QPlainTextEdit *>("plainTextEdit_description")->setPlainText(text);
            dialog.findChild<QLineEdit *>("lineEdit_note")->setText(text);
            save(dialog);
            return dialog.result();
        });
        action(window, "actionAdd_element")->trigger();
        VERIFY_PROMPTS(prompts);
        const QVariant id = parts.master->lastInsertId();
        const QStringList expected{text, text, text, text};
        QCOMPARE(storedTexts(catalogue, id), expected);
        QCOMPARE(parts.currentElement(parts.common), id.toInt());
        QCOMPARE(parts.common->currentIndex().siblingAtColumn(NameColumn).data().toString(), text);

        // Opened again, the dialog shows it all; saved untouched, nothing is cut.
        QStringList shown;
        prompts.expectDialog([&](QDialog &dialog) {
            shown = dialogTexts(dialog);
            save(dialog);
            return dialog.result();
        });
        action(window, "actionEdit_element")->trigger();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(shown, expected);
        QCOMPARE(storedTexts(catalogue, id), expected);

        // A tree entry named with it, then renamed in place and left as it is.
        for (TreeWidget_Editable *tree : {parts.categories, parts.locations}) {
            tree->setFocus();
            tree->addSection();
            auto *editor = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
            QVERIFY(editor);
            editor->setText(text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            const int entry = MainWindowParts::currentId(tree);
            QVERIFY(entry > 0);
            const QString read = QStringLiteral("SELECT Name FROM %1 WHERE ID = ?").arg(tree->table());
            QCOMPARE(catalogue.scalar(read, {entry}).toString(), text);
            QCOMPARE(tree->currentItem()->text(0), text);

            tree->editSection();
            editor = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
            QVERIFY(editor);
            QCOMPARE(editor->text(), text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(catalogue.scalar(read, {entry}).toString(), text);
        }

        // The window still paints and lists: the element's category again.
        QVERIFY(!window.grab().isNull());
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));
        QVERIFY(parts.listedIds().contains(id.toInt()));
        VERIFY_PROMPTS(prompts);
    }
};

TRELVIK_TEST_MAIN(TestHostileText)
#include "tst_hostiletext.moc"
