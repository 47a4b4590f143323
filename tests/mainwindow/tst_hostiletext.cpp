#include "app/globalsettings.h"
#include "catalogue/dialog_editelement.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "tests/support/testpdf.h"
#include "viewer/datasheetpreviewwindow.h"
#include "viewer/label_datasheet.h"

#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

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

// The side of the picture that a catalogue's text names: larger than any
// message or tooltip, so that one which drew it could not hide it.
constexpr int pictureSide = 8000;

// What a tooltip shows the user: Qt takes a text that looks like markup for
// rich text.
QString shownToolTip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    // A picture stands as one object character; tags and entities vanish.
    return document.toPlainText();
}

// The tooltip the user gets when the mouse rests at pos over widget.
QString toolTipAt(QWidget *widget, const QPoint &pos)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

struct ShownLabel
{
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    int width = 0;
};

ShownLabel shown(const QLabel *label)
{
    if (!label)
        return {};
    return {label->text(), label->textFormat(), label->sizeHint().width()};
}

// Checks that a label shows text as the user typed it, and draws no picture.
#define VERIFY_SHOWN_LITERALLY(label, expected)                                                              \
    do {                                                                                                     \
        const ShownLabel shownLabel = (label);                                                               \
        QVERIFY2(shownLabel.text.contains(expected), qPrintable(shownLabel.text));                           \
        QCOMPARE(shownLabel.format, Qt::PlainText);                                                          \
        QVERIFY2(shownLabel.width < pictureSide, qPrintable(QString::number(shownLabel.width)));             \
    } while (false)

} // namespace

// Texts no one expects, given to every text field of an element and to a
// tree entry: whatever the user pasted is stored and shown exactly, and the
// window keeps working.
class TestHostileText : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_pictures;
    QString m_picture;

    // Texts that look like markup: each must be shown as it is, and the
    // picture one names never read.
    void markupTexts()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a picture") << QStringLiteral("<img src=\"%1\">").arg(m_picture);
        QTest::newRow("bold") << QStringLiteral("<b>R1</b> 10k");
        QTest::newRow("an entity") << QStringLiteral("R &amp; C");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pictures.isValid());
        m_picture = m_pictures.filePath(QStringLiteral("huge.png"));
        // A few kilobytes on disk, far larger than any screen once drawn.
        QVERIFY(writeLargeTestPng(m_picture, QSize(pictureSide, pictureSide)));
    }

    // The question before a move names the category the user dropped on.
    // Every box passes through the same place, whatever it says.
    void messageBoxesShowTextsAsTheyAre_data() { markupTexts(); }
    void messageBoxesShowTextsAsTheyAre()
    {
        QFETCH(QString, text);
        GlobalSettings::clear();
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const int target = catalogue.addCategory(text);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));
        parts.selectElements(parts.listedIds());

        // The real box, as the user gets it; answered No.
        ShownLabel box;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&] {
            auto *shownBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!shownBox)
                return;
            answer.stop();
            box = shown(shownBox->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
            shownBox->button(QMessageBox::No)->click();
        });
        answer.start();
        const QList<int> before = parts.listedIds();
        emit parts.categories->dropped(QVariant(target));
        answer.stop();
        VERIFY_SHOWN_LITERALLY(box, text);
        QCOMPARE(parts.listedIds(), before);
    }

    // A parameter's description over its column title, and a name too long
    // for its cell.
    void toolTipsShowTextsAsTheyAre_data() { markupTexts(); }
    void toolTipsShowTextsAsTheyAre()
    {
        QFETCH(QString, text);
        GlobalSettings::clear();
        CatalogueFixture catalogue;
        catalogue.fillSample();
        QVERIFY(catalogue.exec(QStringLiteral("UPDATE Pointers SET Description = ? WHERE ID = ?"),
                               {text, catalogue.parCapacitance}));
        QVERIFY(catalogue.exec(QStringLiteral("UPDATE elements SET Name = ? WHERE Category_ID = ?"),
                               {text, catalogue.catCapacitors}));
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));
        QVERIFY(parts.proxy->rowCount() > 0);

        child<QTabWidget>(window, "tabWidget")->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int section = Catalogue::FirstParameterColumn;
        QCOMPARE(parts.master->headerData(section, Qt::Horizontal).toString(), QStringLiteral("Capacitance"));
        const QPoint title(parts.paramsHeader->sectionViewportPosition(section) + 10, 5);
        QCOMPARE(shownToolTip(toolTipAt(parts.paramsHeader->viewport(), title)), text);

        child<QTabWidget>(window, "tabWidget")->setCurrentIndex(0);
        parts.common->setColumnWidth(Catalogue::NameColumn, 60);
        const QRect cell = parts.common->visualRect(parts.proxy->index(0, Catalogue::NameColumn));
        const QPoint name(cell.left() + 55, cell.center().y());
        QCOMPARE(shownToolTip(toolTipAt(parts.common->viewport(), name)), text);
    }

    // A column title the user gave, over its field in the element dialog,
    // and a file's name in the datasheet viewer.
    void labelsShowTextsAsTheyAre_data() { markupTexts(); }
    void labelsShowTextsAsTheyAre()
    {
        QFETCH(QString, text);
        GlobalSettings::clear();
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        window.show();
        const MainWindowParts parts(window);
        parts.master->setHeaderData(Catalogue::NameColumn, Qt::Horizontal, text, Qt::EditRole);
        QVERIFY(parts.master->saveColumnName(Catalogue::NameColumn));
        QVERIFY(parts.proxy->rowCount() > 0);
        parts.common->setCurrentIndex(parts.proxy->index(0, Catalogue::NameColumn));

        ScriptedPrompts prompts;
        ShownLabel title;
        prompts.expectDialog([&](QDialog &dialog) {
            title = shown(child<QLabel>(dialog, "label_name"));
            return int(QDialog::Rejected);
        });
        action(window, "actionEdit_element")->trigger();
        VERIFY_PROMPTS(prompts);
        VERIFY_SHOWN_LITERALLY(title, text);

        // A text may hold "/": the file is then further down.
        auto *viewer = window.findChild<DatasheetPreviewWindow *>();
        auto *picture = viewer->findChild<Label_Datasheet *>();
        const QString folder = catalogue.folders().path(QStringLiteral("Sheets"));
        viewer->openFile(QFileInfo(folder + QStringLiteral("/missing ") + text + QStringLiteral(".pdf")));
        VERIFY_SHOWN_LITERALLY(shown(picture), QDir::toNativeSeparators(text));

#ifndef Q_OS_WIN // "<", ">" and a quote are not allowed in its file names
        const QString protectedPdf = folder + QStringLiteral("/locked ") + text + QStringLiteral(".pdf");
        QVERIFY(QDir().mkpath(QFileInfo(protectedPdf).path()));
        QVERIFY(writeTestPdf(folder + QStringLiteral("/plain.pdf"), {QSizeF(200, 300)}));
        QVERIFY(writeProtectedPdf(folder + QStringLiteral("/plain.pdf"), protectedPdf, "secret", "owner"));
        ShownLabel question;
        prompts.expectDialog([&](QDialog &dialog) {
            question = shown(dialog.findChild<QLabel *>());
            return int(QDialog::Rejected);
        });
        viewer->openFile(QFileInfo(protectedPdf));
        VERIFY_PROMPTS(prompts);
        VERIFY_SHOWN_LITERALLY(question, text);
        VERIFY_SHOWN_LITERALLY(shown(picture), text);
#endif
    }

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
