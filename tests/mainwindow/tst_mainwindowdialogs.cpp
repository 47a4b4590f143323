/*
 * Checks the column-choice dialogs and the about box through their widgets, as a user would see
 * and use them. A Table fixture builds a header with known titles and excluded columns. offers()
 * reads each dialog back as a list of Offer values, which QCOMPARE checks against the expected
 * columns, labels and check states. The tests then click, type or tab through the dialogs and
 * check what they return. The about-box tests route https links to a slot and use scripted
 * prompts, so nothing leaves the test process.
 */
#include "catalogue/catalogueroles.h"
#include "mainwindow/dialog_about.h"
#include "mainwindow/dialog_hideshow.h"
#include "mainwindow/dialog_hideshowparams.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/buttonclick.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrl>

using namespace Catalogue;

namespace {

// A header over a model with the common columns and two parameter columns,
// titled the way the element tables title them.
struct Table
{
    // Each title is built to test one rule of the dialogs: line breaks, sort marks, markup and
    // ampersands must all reach the user in a readable form.
    Table()
    {
        // FirstParameterColumn + 2 gives every common column a "Column N" title plus two parameter
        // columns, which the dialogs must leave out.
        for (int column = 0; column < FirstParameterColumn + 2; ++column)
            model.setHorizontalHeaderItem(column, new QStandardItem(QStringLiteral("Column %1").arg(column)));
        model.setHorizontalHeaderItem(MarkingColumn, new QStandardItem(QStringLiteral("Part\nmarking")));
        // A sorted column carries its sort mark after the title.
        model.setHorizontalHeaderItem(PackageColumn, new QStandardItem(QStringLiteral("Package ↑(1)")));
        model.setHorizontalHeaderItem(DescriptionColumn, new QStandardItem(QStringLiteral("Text ↓(2)")));
        // Titles the user typed are shown as typed.
        model.setHorizontalHeaderItem(QuantityColumn, new QStandardItem(QStringLiteral("<b>Qty</b>")));
        model.setHorizontalHeaderItem(ProviderColumn, new QStandardItem(QStringLiteral("R&D shop")));
        // The header is installed before the model, so the view uses it for that model's sections.
        view.setHorizontalHeader(header);
        view.setModel(&model);
        // These excluded columns must never be offered, even when they are listed as shown.
        header->setExcludedSections(
            {IdColumn, CategoryColumn, DatasheetColumn, PreviewColumn, UnitTextColumn});
    }

    QStandardItemModel model;
    QTableView view;
    // The view is the header's parent and deletes it. The member must stay declared after view, so
    // that the view exists when the header is created.
    HeaderView_Master *header = new HeaderView_Master(&view);
};

struct Offer
{
    int column;
    QString label;
    bool checked;
    // QCOMPARE on QList<Offer> needs this. All three fields must match.
    bool operator==(const Offer &other) const
    {
        return column == other.column && label == other.label && checked == other.checked;
    }
};

// QTest finds this by argument-dependent lookup to print a mismatched Offer as its column, quoted
// label and checked state. QTest::toString returns a heap string that the test framework frees.
char *toString(const Offer &offer)
{
    return QTest::toString(
        QStringLiteral("%1 \"%2\" %3").arg(offer.column).arg(offer.label).arg(offer.checked));
}

// Only check boxes with a "Column" property count, so other check boxes in a dialog are skipped.
// The order is the one findChildren gives, which the tests rely on as the listed order.
QList<QCheckBox *> columnBoxes(const QDialog &dialog)
{
    QList<QCheckBox *> boxes;
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
        if (box->property("Column").isValid())
            boxes << box;
    }
    return boxes;
}

// What a dialog offers, as the user reads it: the label in the row of each
// box (Dialog_HideShow) or the box's own text (Dialog_HideShowParams).
QList<Offer> offers(const QDialog &dialog)
{
    QList<Offer> result;
    const auto *grid = dialog.findChild<QGridLayout *>(QStringLiteral("gridLayout_checkboxes"));
    for (QCheckBox *box : columnBoxes(dialog)) {
        QString label = box->text();
        // A dialog with the named grid shows its title in a QLabel in column 0 of the box's row.
        // Without the grid, the title is the box text itself.
        if (grid) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
            const auto *text = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
            // A label that is not plain text gets a "(rich) " prefix. A title such as "<b>Qty</b>"
            // therefore only compares equal if the dialog shows it literally.
            label =
                text->textFormat() == Qt::PlainText ? text->text() : QStringLiteral("(rich) ") + text->text();
        } else {
            // A check box reads "&" as a shortcut mark; the title shows what the user typed.
            label.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'));
            // A doubled ampersand is parked on a placeholder before the single marks are removed.
            // For example, "R&&D shop" becomes the placeholder form, loses no characters, and
            // comes back as "R&D shop".
            label.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        result << Offer{box->property("Column").toInt(), label, box->isChecked()};
    }
    return result;
}

} // namespace

// Each pair of a _data slot and a test slot runs once per row, so one test body covers both
// dialogs.
class TestMainWindowDialogs : public QObject
{
    Q_OBJECT

private slots:
    void columnDialogsOfferTheCommonColumns_data()
    {
        QTest::addColumn<bool>("params");
        QTest::newRow("Show columns") << false;
        QTest::newRow("Hide/show") << true;
    }
    void columnDialogsOfferTheCommonColumns()
    {
        QFETCH(bool, params);
        // The dialogs offer every column below FirstParameterColumn that is not excluded. They
        // should show each with its title, minus any line break or sort mark, and check it only if
        // it was in the shown list.
        Table table;
        // Shown: 2, 3 and 13; 6 is excluded and 20 a parameter column, both ignored.
        const QList<int> shown = {MarkingColumn, PackageColumn, CategoryColumn, NoteColumn, 20};
        std::unique_ptr<QDialog> dialog;
        if (params)
            dialog = std::make_unique<Dialog_HideShowParams>(shown, table.header);
        else
            dialog = std::make_unique<Dialog_HideShow>(shown, table.header);
        const QList<Offer> expected = {
            {MarkingColumn, QStringLiteral("Part marking"), true},
            {PackageColumn, QStringLiteral("Package"), true},
            {DescriptionColumn, QStringLiteral("Text"), false},
            {LocationColumn, QStringLiteral("Column 5"), false},
            {QuantityColumn, QStringLiteral("<b>Qty</b>"), false},
            {PriceInputColumn, QStringLiteral("Column 8"), false},
            {PriceOutputColumn, QStringLiteral("Column 9"), false},
            {ProviderColumn, QStringLiteral("R&D shop"), false},
            {NoteColumn, QStringLiteral("Column 13"), true},
            {NoteFileColumn, QStringLiteral("Column 14"), false},
        };
        QCOMPARE(offers(*dialog), expected);

        dialog->show();
        const QList<QCheckBox *> boxes = columnBoxes(*dialog);
        // Indexes follow the expected list: 0 is Part marking, 4 is Qty and 9 is Column 14.
        clickButton(boxes.at(0)); // marking off
        clickButton(boxes.at(4)); // quantity on
        clickButton(boxes.at(9)); // note file on
        // The two dialogs name their buttons differently: lower case in Dialog_HideShowParams,
        // capitalised in Dialog_HideShow.
        QTest::mouseClick(child<QPushButton>(*dialog, params ? "pushButton_save" : "pushButton_Save"),
                          Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const QList<int> checked = params
                                       ? static_cast<Dialog_HideShowParams *>(dialog.get())->checkedColumns()
                                       : static_cast<Dialog_HideShow *>(dialog.get())->checkedColumns();
        // Category and column 20 were in the shown list but were never offered, so they drop out.
        // The result comes back in column order.
        QCOMPARE(checked, QList<int>({PackageColumn, QuantityColumn, NoteColumn, NoteFileColumn}));
    }

    // A keyboard user starts on the first column and tabs through the
    // columns as they are listed, then to the buttons.
    void columnDialogsStartOnTheFirstColumn_data()
    {
        QTest::addColumn<bool>("params");
        QTest::newRow("Show columns") << false;
        QTest::newRow("Hide/show") << true;
    }
    void columnDialogsStartOnTheFirstColumn()
    {
        QFETCH(bool, params);
        Table table;
        const QList<int> shown = {MarkingColumn, PackageColumn};
        std::unique_ptr<QDialog> dialog;
        if (params)
            dialog = std::make_unique<Dialog_HideShowParams>(shown, table.header);
        else
            dialog = std::make_unique<Dialog_HideShow>(shown, table.header);
        dialog->show();
        // Focus only settles once the window is active, so the first-focus check waits for that.
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        const QList<QCheckBox *> boxes = columnBoxes(*dialog);
        QCOMPARE(QApplication::focusWidget(), boxes.first());

        // The first Space toggles the first column; the dialog stays open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(dialog->isVisible());
        // Marking started checked because it was in the shown list. Space therefore turns it off,
        // rather than pressing a default button and closing the dialog.
        QVERIFY(!boxes.first()->isChecked());

        QList<QWidget *> expected;
        for (QCheckBox *box : boxes)
            expected << box;
        expected << child<QPushButton>(*dialog, params ? "pushButton_save" : "pushButton_Save")
                 << child<QPushButton>(*dialog, params ? "pushButton_cancel" : "pushButton_Cancel");
        QList<QWidget *> visited = {QApplication::focusWidget()};
        // Starting on the first box, it takes one Tab fewer than the expected widgets to visit
        // them all.
        for (int step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, expected);
    }

    void headerExcludingEverythingOffersNothing()
    {
        Table table;
        QList<int> all;
        for (int column = 0; column < FirstParameterColumn; ++column)
            all << column;
        // Once every common column is excluded, passing them all as shown must still produce no
        // boxes and no checked columns in either dialog.
        table.header->setExcludedSections(all);
        Dialog_HideShow dialog(all, table.header);
        QVERIFY(columnBoxes(dialog).isEmpty());
        QVERIFY(dialog.checkedColumns().isEmpty());
        Dialog_HideShowParams params(all, table.header);
        QVERIFY(columnBoxes(params).isEmpty());
        QVERIFY(params.checkedColumns().isEmpty());
    }

    void aboutBoxCopiesAndOpensItsLinks_data()
    {
        QTest::addColumn<QByteArray>("label");
        // Rows that should open a link have no message, because opening one raises no prompt.
        QTest::addColumn<QString>("copied"); // empty: the link is opened
        QTest::addColumn<QString>("message");
        QTest::newRow("download") << QByteArray("label_download") << QString() << QString();
        QTest::newRow("e-mail") << QByteArray("label_5") << QString::fromLatin1(Dialog_About::contactAddress)
                                << "E-mail copied to clipboard!";
        QTest::newRow("roubles") << QByteArray("label_rub") << QString::fromLatin1(Dialog_About::purseRub)
                                 << "Purse number copied to clipboard!";
        QTest::newRow("hryvnias") << QByteArray("label_uah") << QString::fromLatin1(Dialog_About::purseUah)
                                  << "Purse number copied to clipboard!";
        QTest::newRow("dollars") << QByteArray("label_usd") << QString::fromLatin1(Dialog_About::purseUsd)
                                 << "Purse number copied to clipboard!";
    }
    void aboutBoxCopiesAndOpensItsLinks()
    {
        QFETCH(QByteArray, label);
        QFETCH(QString, copied);
        QFETCH(QString, message);
        // QDesktopServices hands https URLs to openUrl, so the test records them instead of
        // starting a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        opened.clear();
        // Seeding the clipboard lets the download row prove that opening a link copies nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));

        Dialog_About dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *link = child<QLabel>(dialog, label.constData());
        ScriptedPrompts prompts;
        if (!message.isEmpty())
            prompts.expectMessage(QMessageBox::Information, message);
        // The link text is centred in its label.
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        VERIFY_PROMPTS(prompts);
        // The handler is removed before the comparisons below. If one of them fails, the handler
        // is still gone for later tests.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

        if (copied.isEmpty()) {
            QCOMPARE(opened, QList<QUrl>{QUrl(QString::fromLatin1(Dialog_About::downloadPage))});
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        } else {
            QVERIFY(opened.isEmpty());
            QCOMPARE(QApplication::clipboard()->text(), copied);
        }
        // Neither copying nor opening a link may close the about box.
        QVERIFY(dialog.isVisible());
    }

    // One width, the form's 420 pixels, and a height between 315 and 400;
    // wider or higher only as far as the texts need at the font in use.
    void aboutBoxKeepsItsWidth()
    {
        Dialog_About dialog;
        // The layout's minimum size is what the texts need at the current font. The expected
        // limits only grow past the form's sizes when the texts demand it.
        const QSize texts = dialog.layout()->minimumSize();
        QCOMPARE(dialog.minimumWidth(), qMax(420, texts.width()));
        // Equal minimum and maximum widths mean the user can resize the height but never the
        // width.
        QCOMPARE(dialog.maximumWidth(), dialog.minimumWidth());
        QCOMPARE(dialog.minimumHeight(), qMax(315, texts.height()));
        QCOMPARE(dialog.maximumHeight(), qMax(400, texts.height()));
        dialog.show();
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

public slots:
    // This is the slot named in setUrlHandler. Each URL handed to QDesktopServices::openUrl is
    // appended to opened.
    void openUrl(const QUrl &url) { opened << url; }

private:
    QList<QUrl> opened;
};

TRELVIK_TEST_MAIN(TestMainWindowDialogs)
#include "tst_mainwindowdialogs.moc"
