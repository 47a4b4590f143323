/*
 * Drives the spreadsheet import dialog through its widgets as a user would, then checks what lands
 * in the catalogue. Each test opens a fresh CatalogueFixture and either writes a workbook with the
 * Python writer script or takes a committed fixture. It then builds a Dialog_Import on that path,
 * maps sheet columns to fields through the per-column combos, selects rows in the vertical header
 * and clicks Import. Results are read back from the table model, from the text the cells display,
 * and from SQLite through elementLines or the fixture's dump. Fields must be chosen and rows
 * selected before the Import click, and a ScriptedPrompts must exist before any click that raises
 * a message.
 */
#include "app/db_manipulator.h"
#include "exchange/combobox_unique.h"
#include "exchange/dialog_import.h"
#include "exchange/elementimport.h"
#include "exchange/headerview_import.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/localescope.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {
// Writes rows (JSON: strings, numbers, null for an empty cell) as the first
// sheet of a workbook made by an independent library: openpyxl for .xlsx,
// xlwt for .xls.
const char *const writerScript = R"(
import json, sys
path, kind, rows = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
if kind == 'xlsx':
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Parts'
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.cell(row=r + 1, column=c + 1, value=value)
    book.save(path)
else:
    import xlwt
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Parts')
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.write(r, c, value)
    book.save(path)
)";

// The rows travel as one compact JSON argument, so null cells reach the script as None and are
// skipped, leaving those cells empty. The script's output is discarded; only success counts. The
// result is false when python3 or the library import fails, and runPython then prints the error
// output.
bool writeWorkbook(const QString &path, const QString &kind, const QJsonArray &rows)
{
    QByteArray output;
    return ExchangeTesting::runPython(
        QString::fromLatin1(writerScript),
        {path, kind, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))}, &output);
}

// A title row and three data rows covering the cases the tests rely on: a Cyrillic name containing
// a comma, integers, a small fractional price, a missing price in the second row and a missing
// package in the third. Written as .xls and as .xlsx, it must give the same 3×4 table.
QJsonArray parts()
{
    return {QJsonArray{QStringLiteral("name"), QStringLiteral("package"), QStringLiteral("qty"),
                       QStringLiteral("price")},
            QJsonArray{QStringLiteral("Резистор 4,7к"), QStringLiteral("0805"), 150, 0.01},
            QJsonArray{QStringLiteral("C 100n"), QStringLiteral("0603"), 20, QJsonValue()},
            QJsonArray{QStringLiteral("LED"), QJsonValue(), 3, 1.5}};
}

// The import table is found by its object name.
QTableView *table(Dialog_Import &dialog)
{
    return dialog.findChild<QTableView *>(QStringLiteral("tableView_import"));
}
HeaderView_Import *header(Dialog_Import &dialog)
{
    // qobject_cast yields null when the horizontal header is not a HeaderView_Import.
    return qobject_cast<HeaderView_Import *>(table(dialog)->horizontalHeader());
}

ComboBox_Unique *combo(Dialog_Import &dialog, int column)
{
    // Combos are told apart by their dynamic property "column", and the first match is returned. A
    // combo without that property reads as toInt() 0, so it would match column 0.
    const QList<ComboBox_Unique *> combos = dialog.findChildren<ComboBox_Unique *>();
    for (ComboBox_Unique *found : combos) {
        if (found->property("column").toInt() == column)
            return found;
    }
    return nullptr;
}

// Chooses a field in a column's combo the way a user does: opens its list
// and clicks the entry. Returns false when the entry cannot be clicked.
bool chooseField(Dialog_Import &dialog, int column, ElementImport::Field field)
{
    ComboBox_Unique *box = combo(dialog, column);
    if (!box)
        return false;
    // The popup must be shown and exposed before the click, since visualRect and the mouse click
    // need the list laid out in its own window.
    box->showPopup();
    QAbstractItemView *list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    // The combo's row is taken as the field's numeric value, so the list is expected to follow the
    // order of ElementImport::Field.
    const QModelIndex entry = list->model()->index(field, 0);
    // The tests expect a field already chosen in another column to fail here. The popup is closed
    // so the next call starts from a hidden list.
    if (!(entry.flags() & Qt::ItemIsEnabled)) {
        box->hidePopup();
        return false;
    }
    // Scrolled first, because the entry may lie outside the visible part of the popup list.
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    // The click should close the popup; a list still visible after the wait counts as failure.
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }))
        return false;
    // Finally checks that the combo really took the entry rather than only that the click
    // happened.
    return box->currentIndex() == field;
}

// Ctrl+clicks the rows' numbers in the vertical header, in the given order.
void selectRows(Dialog_Import &dialog, const QList<int> &rows)
{
    QHeaderView *numbers = table(dialog)->verticalHeader();
    for (int row : rows) {
        // Clicks at x=5, halfway down the row's section. Ctrl adds each row to the selection
        // instead of replacing it, so the clicks may come in any order.
        const int y = numbers->sectionViewportPosition(row) + numbers->sectionSize(row) / 2;
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, y));
    }
}

// Clicks a cell, then selects every row with Ctrl+A.
void selectAll(Dialog_Import &dialog)
{
    QTableView *view = table(dialog);
    // The click on cell (0, 0) gives the view focus first, so that Ctrl+A reaches it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 0)).center());
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
}

// The text the table shows in a cell.
QString shown(Dialog_Import &dialog, int row, int column)
{
    QTableView *view = table(dialog);
    const QModelIndex index = view->model()->index(row, column);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegate(index));
    // Uses the delegate's displayText with the current default QLocale, so a LocaleScope changes
    // the result. A view without a QStyledItemDelegate yields a marker text that no expected value
    // matches.
    return delegate ? delegate->displayText(index.data(), QLocale()) : QStringLiteral("(no delegate)");
}

// Every element with its related rows by name, one line each, in order.
QStringList elementLines(const QString &condition)
{
    // condition is inserted as raw SQL, for example "1" for every row or "e.ID > 7". The LEFT
    // JOINs keep elements that lack a package, location, category or provider; those names then
    // read as NULL.
    QSqlQuery query(
        QStringLiteral(
            "SELECT e.Name, e.Marking, p.Name, e.Description, l.Name, c.Name, e.Quantity, e.Price_Input, "
            "e.Price_Output, pr.Name FROM elements e LEFT JOIN Packages p ON p.ID = e.Package_ID "
            "LEFT JOIN Location l ON l.ID = e.Location_ID LEFT JOIN Category c ON c.ID = e.Category_ID "
            "LEFT JOIN Providers pr ON pr.ID = e.Provider_ID WHERE %1 ORDER BY e.ID")
            .arg(condition));
    QStringList lines;
    while (query.next()) {
        QStringList values;
        // Ten values, matching the SELECT list. Each non-null value is prefixed with its Qt type
        // name: a quantity 5 gives "qlonglong:5" and a price gives "double:1.5", so a change of
        // stored type fails the comparison just as a change of value does.
        for (int i = 0; i < 10; ++i) {
            const QVariant value = query.value(i);
            values << (value.isNull() ? QStringLiteral("NULL")
                                      : QStringLiteral("%1:%2").arg(QString::fromLatin1(value.typeName()),
                                                                    value.toString()));
        }
        lines << values.join(QLatin1Char('|'));
    }
    return lines;
}

// Opens a cell's editor with a double-click, types the text over what it
// holds and closes it with Return.
bool typeInto(Dialog_Import &dialog, int row, int column, const QString &text)
{
    QTableView *view = table(dialog);
    const QPoint cell = view->visualRect(view->model()->index(row, column)).center();
    // The single click makes the cell current; the double-click then opens its editor, found as a
    // QLineEdit child of the viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    if (!editor)
        return false;
    // Ctrl+A selects the old text, so the typed text replaces it instead of being appended.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Success means the editor is gone after Return, so the next step sees the edited table.
    return QTest::qWaitFor([view] { return !view->viewport()->findChild<QLineEdit *>(); });
}

void clickImport(Dialog_Import &dialog)
{
    // Tests read dialog.result() and the database right after this click, so the import is
    // expected to finish within it.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_import")), Qt::LeftButton);
}
} // namespace

// Each private slot is one test; each _data slot supplies the rows for the slot of the same name.
class tst_Dialog_Import : public QObject
{
    Q_OBJECT

private slots:
    void bothFormatsGiveTheSameTable();
    void theFirstRowGivesTheTitles_data();
    void theFirstRowGivesTheTitles();
    void editingACellKeepsItsValue_data();
    void editingACellKeepsItsValue();
    void aTextThatWouldBeStoredAsAnotherNumberIsRefused();
    void anExportImportedAgainGivesTheSameElements();
    void datesAreTextInTextFieldsAndNumbersInNumberFields_data();
    void datesAreTextInTextFieldsAndNumbersInNumberFields();
    void aFieldIsOfferedToOneColumnOnly();
    void selectedRowsAreImportedInSheetOrder();
    void closingTheDialogChangesNothing_data();
    void closingTheDialogChangesNothing();
    void aFailedImportIsRolledBackAndTheDialogStays();
    void anUnreadableFileSaysWhy_data();
    void anUnreadableFileSaysWhy();
};

void tst_Dialog_Import::bothFormatsGiveTheSameTable()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const QString xls = db.folders().path(QStringLiteral("parts.xls"));
    const QString xlsx = db.folders().path(QStringLiteral("parts.xlsx"));
    QVERIFY(writeWorkbook(xls, QStringLiteral("xls"), parts()));
    QVERIFY(writeWorkbook(xlsx, QStringLiteral("xlsx"), parts()));

    // Constructing the dialog loads the file; an empty loadError means the load worked.
    Dialog_Import fromXls(xls);
    Dialog_Import fromXlsx(xlsx);
    QCOMPARE(fromXls.loadError(), QString());
    QCOMPARE(fromXlsx.loadError(), QString());
    QAbstractItemModel *a = table(fromXls)->model();
    QAbstractItemModel *b = table(fromXlsx)->model();
    // The testers check the models' consistency for as long as they live, and report problems as
    // QtTest failures.
    QAbstractItemModelTester testerA(a, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester testerB(b, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Four sheet rows minus the title row give 3.
    QCOMPARE(a->rowCount(), 3); // the rows below the titles
    QCOMPARE(a->columnCount(), 4);
    QCOMPARE(b->rowCount(), a->rowCount());
    QCOMPARE(b->columnCount(), a->columnCount());
    for (int row = 0; row < a->rowCount(); ++row) {
        for (int column = 0; column < a->columnCount(); ++column) {
            const QVariant x = a->index(row, column).data();
            const QVariant y = b->index(row, column).data();
            // The types must match as well, so a quantity 150 read as a double from one format and
            // as an int from the other fails.
            QVERIFY2(ExchangeTesting::sameValue(x, y) || (!x.isValid() && !y.isValid()),
                     qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
        }
    }
    for (int column = 0; column < a->columnCount(); ++column)
        QCOMPARE(b->headerData(column, Qt::Horizontal), a->headerData(column, Qt::Horizontal));
    // The small price stays 0.01 and is not rounded away.
    QCOMPARE(a->index(0, 3).data().toDouble(), 0.01);
    // One combo per column, each offering the empty entry and the ten fields.
    QCOMPARE(fromXls.findChildren<ComboBox_Unique *>().size(), 4);
    QCOMPARE(combo(fromXls, 0)->count(), ElementImport::FieldCount);
}

void tst_Dialog_Import::theFirstRowGivesTheTitles_data()
{
    QTest::addColumn<int>("emptyRowsAbove");
    QTest::newRow("first row") << 0;
    // Rows above the titles hold nothing and are no rows of the table.
    QTest::newRow("below empty rows") << 2;
}

void tst_Dialog_Import::theFirstRowGivesTheTitles()
{
    QFETCH(int, emptyRowsAbove);
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    QJsonArray rows;
    for (int i = 0; i < emptyRowsAbove; ++i)
        rows.append(QJsonArray());
    // The title row holds an empty title and a number, 2024, which the header must give back as
    // the text "2024".
    rows.append(QJsonArray{QStringLiteral("Name"), QJsonValue(), 2024});
    rows.append(QJsonArray{QStringLiteral("R1"), QStringLiteral("x"), 1});
    rows.append(QJsonArray{QStringLiteral("R2"), QJsonValue(), 2});
    const QString path = db.folders().path(QStringLiteral("titles.xlsx"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), rows));

    Dialog_Import dialog(path);
    QCOMPARE(dialog.loadError(), QString());
    const QAbstractItemModel *cells = table(dialog)->model();
    // Two data rows, however many empty rows come before the titles.
    QCOMPARE(cells->rowCount(), 2);
    QCOMPARE(cells->index(0, 0).data().toString(), QStringLiteral("R1"));
    QCOMPARE(cells->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(cells->headerData(2, Qt::Horizontal).toString(), QStringLiteral("2024"));
    // The rows are numbered as in the workbook.
    QCOMPARE(cells->headerData(0, Qt::Vertical).toInt(), emptyRowsAbove + 2);
    // With emptyRowsAbove 2, the titles sit in sheet row 3, so R1 is numbered 4 and R2 is numbered
    // 5.
    QCOMPARE(cells->headerData(1, Qt::Vertical).toInt(), emptyRowsAbove + 3);
}

void tst_Dialog_Import::editingACellKeepsItsValue_data()
{
    // Run under C and Russian locales, which differ in the decimal separator and in digit
    // grouping.
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU");
}

void tst_Dialog_Import::editingACellKeepsItsValue()
{
    QFETCH(QString, locale);
    LocaleScope scope(locale);
    // Turns the C spelling into the locale's by swapping the decimal point for a comma:
    // 3.14159265358979 becomes 3,14159265358979, while 1e-07 has no point and stays as it is.
    const auto local = [&](QString text) {
        return locale == QLatin1String("C") ? text : text.replace(QLatin1Char('.'), QLatin1Char(','));
    };
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const QString path = db.folders().path(QStringLiteral("numbers.xlsx"));
    // The values are chosen to expose lossy display or storage: a tiny number, one with 15
    // significant digits, a large number with decimals, a boolean and an integer.
    QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"),
                          {QJsonArray{QStringLiteral("in"), QStringLiteral("pi"), QStringLiteral("out"),
                                      QStringLiteral("flag"), QStringLiteral("qty")},
                           QJsonArray{1e-07, 3.14159265358979, 123456789.123, true, 7}}));
    Dialog_Import dialog(path);
    dialog.show();
    // The window must be active, not just exposed, since keyboard input follows.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Shown in full, as the import stores them (not "1.23457e+08", "true").
    const QStringList full{QStringLiteral("1e-07"), local(QStringLiteral("3.14159265358979")),
                           local(QStringLiteral("123456789.123")), QStringLiteral("TRUE"),
                           QStringLiteral("7")};
    for (int column = 0; column < full.size(); ++column)
        QCOMPARE(shown(dialog, 0, column), full.at(column));

    // Each cell opened and closed with Return; the last one retyped.
    QTableView *view = table(dialog);
    // Opening and closing each editor must not change the value: the editor starts with the shown
    // text, and Return writes that text back.
    for (int column = 0; column < full.size(); ++column) {
        const QPoint cell = view->visualRect(view->model()->index(0, column)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), full.at(column));
        if (column == 4) {
            // A thousand with its digit group, as the language writes it:
            // all of it is the number, not the "1" before the group.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, locale == QLatin1String("C") ? QStringLiteral("1,000")
                                                                  : QStringLiteral("1 000"));
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits until the editor is gone before moving to the next cell.
        QTRY_VERIFY(!view->viewport()->findChild<QLineEdit *>());
    }
    for (int column = 0; column < 4; ++column)
        QCOMPARE(shown(dialog, 0, column), full.at(column));
    // The retyped thousand now shows as 1000 in both locales.
    QCOMPARE(shown(dialog, 0, 4), QStringLiteral("1000"));

    // Each column goes to a different field so all five values are stored: the pi text into
    // Description and the boolean into Marking.
    QVERIFY(chooseField(dialog, 0, ElementImport::PriceInput));
    QVERIFY(chooseField(dialog, 1, ElementImport::Description));
    QVERIFY(chooseField(dialog, 2, ElementImport::PriceOutput));
    QVERIFY(chooseField(dialog, 3, ElementImport::Marking));
    QVERIFY(chooseField(dialog, 4, ElementImport::Quantity));
    selectRows(dialog, {0});
    clickImport(dialog);
    // Accepted means the import went through and closed the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QSqlQuery query(QStringLiteral("SELECT Price_Input, Description, Price_Output, Marking, Quantity, "
                                   "typeof(Quantity) FROM elements"));
    QVERIFY(query.next());
    // Exactly, to the last bit: a rounding to two decimals gave 0, "3.14" and 123456789.12.
    const auto exact = [](const QVariant &value) { return QString::number(value.toDouble(), 'g', 17); };
    // 17 significant digits print a double closely enough to tell apart any two neighbouring
    // values.
    QCOMPARE(exact(query.value(0)), exact(1e-07));
    QCOMPARE(query.value(1).toString(), full.at(1));
    QCOMPARE(exact(query.value(2)), exact(123456789.123));
    // The boolean reached the text field as TRUE, the way the table showed it.
    QCOMPARE(query.value(3).toString(), QStringLiteral("TRUE"));
    QCOMPARE(query.value(4).toInt(), 1000);
    // SQLite's typeof() confirms the quantity was stored as an integer, not as text or real.
    QCOMPARE(query.value(5).toString(), QStringLiteral("integer"));
}

// A text of a number field that is no number in Russian but one to SQLite
// ("1.000" would be stored as 1), from the workbook or typed into the table,
// refuses the whole import, names the cell and makes it current; once it is
// written as Russian writes numbers the import goes through.
void tst_Dialog_Import::aTextThatWouldBeStoredAsAnotherNumberIsRefused()
{
    // Under Russian rules the decimal separator is a comma, so "1.000" and "1.5" are no numbers
    // there.
    LocaleScope scope(QStringLiteral("ru_RU"));
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // A snapshot of the whole catalogue, compared after each refused attempt.
    const QStringList before = CatalogueFixture::dump();
    const QString path = db.folders().path(QStringLiteral("texts.xlsx"));
    QVERIFY(
        writeWorkbook(path, QStringLiteral("xlsx"),
                      {QJsonArray{QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("price")},
                       QJsonArray{QStringLiteral("R1"), 5, 2.5},
                       QJsonArray{QStringLiteral("R2"), QStringLiteral("1.000"), QStringLiteral("0.5")}}));
    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(chooseField(dialog, 1, ElementImport::Quantity));
    QVERIFY(chooseField(dialog, 2, ElementImport::PriceInput));

    // The warning must contain the given cell text. Whether it says "1 more cell" tells whether
    // exactly one further bad cell exists.
    const auto importRefused = [&](const QString &cell, bool moreCells) {
        selectAll(dialog);
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, cell);
        clickImport(dialog);
        VERIFY_PROMPTS(prompts);
        const QString text = prompts.messages().value(0).text;
        QVERIFY2(text.contains(QStringLiteral("1 more cell")) == moreCells, qPrintable(text));
        QVERIFY(dialog.isVisible());
        QCOMPARE(CatalogueFixture::dump(), before);
        // Still chosen for the next attempt.
        QCOMPARE(dialog.selectedRows(), (QList<int>{0, 1}));
    };
    // B3 is column B, the qty, in sheet row 3, which is the second data row below the titles.
    importRefused(QStringLiteral("cell B3: \"1.000\""), true);
    // A QVERIFY failing inside the lambda only returns from the lambda, so the failure is checked
    // again here before going on.
    if (QTest::currentTestFailed())
        return;
    // The first bad cell, model row 1 column 1, must be the current index.
    QCOMPARE(table(dialog)->currentIndex(), table(dialog)->model()->index(1, 1));

    // Corrected, but a number cell retyped the same way.
    QVERIFY(typeInto(dialog, 1, 1, QStringLiteral("1 000")));
    QVERIFY(typeInto(dialog, 1, 2, QStringLiteral("0,5")));
    // C2 is R1's price, read from the sheet as the number 2.5 and now retyped as the C-style text
    // "1.5".
    QVERIFY(typeInto(dialog, 0, 2, QStringLiteral("1.5")));
    // Only one bad cell remains, so the message must not mention any more.
    importRefused(QStringLiteral("cell C2: \"1.5\" is not a number"), false);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(typeInto(dialog, 0, 2, QStringLiteral("1,5")));
    selectAll(dialog);
    clickImport(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Both rows are stored with quantity 1000 and prices as doubles. Location and category both
    // read Import, although no column was mapped to them.
    QCOMPARE(elementLines(QStringLiteral("1")),
             (QStringList{
                 "QString:R1|NULL|NULL|NULL|QString:Import|QString:Import|qlonglong:5|double:1.5|NULL|NULL",
                 "QString:R2|NULL|NULL|NULL|QString:Import|QString:Import|qlonglong:1000|double:0.5|NULL|"
                 "NULL"}));
}

void tst_Dialog_Import::anExportImportedAgainGivesTheSameElements()
{
    LocaleScope scope(QStringLiteral("ru_RU"));
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // Elements with and without package, provider, description and prices.
    db.fillSample();
    // A name made only of digits, "1000000", must come back as the same text and not as a number.
    CatalogueFixture::Element priced{QStringLiteral("1000000"), db.catCapacitors, db.locCabinet, 12};
    // A description that is set but empty, compared as it is stored.
    priced.description = QStringLiteral("");
    // A price below 0.01 and one with many digits, to catch any rounding on the way out or back
    // in.
    priced.priceInput = 0.00001;
    priced.priceOutput = 123456789.123;
    priced.providerId = db.provShop;
    db.addElement(priced);
    // Recorded before the export, so that the reimported rows, all with IDs above lastId, can be
    // compared against it.
    const QStringList before = elementLines(QStringLiteral("1"));
    const int lastId = db.scalar(QStringLiteral("SELECT MAX(ID) FROM elements")).toInt();
    const QStringList references{QStringLiteral("Packages"), QStringLiteral("Providers")};
    // Row counts taken before the import, compared after it.
    QVariantList referenceCounts;
    for (const QString &reference : references)
        referenceCounts << db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(reference));

    const QString path = db.folders().path(QStringLiteral("elements.xls"));
    // The file is written by the application's own export, so this test checks the round trip
    // between export and import.
    QVERIFY(DB_Manipulator().exportToXls(path));
    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The exported columns are in the order of the fields.
    for (int column = 0; column < 10; ++column)
        QVERIFY(chooseField(dialog, column, ElementImport::Field(column + 1)));
    selectAll(dialog);
    ScriptedPrompts prompts;
    clickImport(dialog);
    VERIFY_PROMPTS(prompts);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // The same elements, and no element made of the titles.
    QCOMPARE(elementLines(QStringLiteral("e.ID > %1").arg(lastId)), before);
    // Found again, never created anew, and nothing without a name.
    for (int i = 0; i < references.size(); ++i)
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(references.at(i))),
                 referenceCounts.at(i));
    for (const QString &table :
         references + QStringList{QStringLiteral("Category"), QStringLiteral("Location")})
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRIM(IFNULL(Name, '')) = ''").arg(table))
                .toInt(),
            0);
}

void tst_Dialog_Import::datesAreTextInTextFieldsAndNumbersInNumberFields_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlwt .xls") << "dates.xls";
    QTest::newRow("openpyxl .xlsx") << "dates_openpyxl.xlsx";
}

// A date or time is shown as ISO text, and a text field takes that text; a
// number field takes the number the date is stored as.
void tst_Dialog_Import::datesAreTextInTextFieldsAndNumbersInNumberFields()
{
    QFETCH(QString, file);
    LocaleScope scope(QStringLiteral("ru_RU"));
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // The workbook comes from the committed fixtures folder, not from the writer script.
    Dialog_Import dialog(ExchangeTesting::fixture(file));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QStringList shownTexts{
        "2024-03-15", "2024-03-15 13:45", "12:30", "2024-03-15", "2024-02-29 23:59:59", "45366", "3,5"};
    for (int column = 0; column < shownTexts.size(); ++column)
        QCOMPARE(shown(dialog, 0, column), shownTexts.at(column));

    // Column 0 shows 2024-03-15, but Quantity, a number field, stores qlonglong 45366, the same
    // number column 5 shows.
    QVERIFY(chooseField(dialog, 0, ElementImport::Quantity));
    // The text fields take the shown texts: Description gets "2024-03-15 13:45", Marking gets
    // "12:30" and, below, Name gets "2024-02-29 23:59:59".
    QVERIFY(chooseField(dialog, 1, ElementImport::Description));
    QVERIFY(chooseField(dialog, 2, ElementImport::Marking));
    QVERIFY(chooseField(dialog, 4, ElementImport::Name));
    // Column 6 shows 3,5 under Russian rules and is stored as the double 3.5. Columns 3 and 5 stay
    // unmapped and are ignored.
    QVERIFY(chooseField(dialog, 6, ElementImport::PriceInput));
    selectRows(dialog, {0});
    clickImport(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(
        elementLines(QStringLiteral("1")),
        QStringList{"QString:2024-02-29 23:59:59|QString:12:30|NULL|QString:2024-03-15 13:45|QString:Import|"
                    "QString:Import|qlonglong:45366|double:3.5|NULL|NULL"});
}

void tst_Dialog_Import::aFieldIsOfferedToOneColumnOnly()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const QString path = db.folders().path(QStringLiteral("parts.xlsx"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), parts()));
    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QVERIFY(chooseField(dialog, 2, ElementImport::Name));
    // Once a field is chosen, the column's header text becomes the field's name.
    QCOMPARE(header(dialog)->columnText(2), QStringLiteral("Name"));
    // Taken everywhere else; the other fields and the empty entry stay free.
    QVERIFY(!chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(!chooseField(dialog, 3, ElementImport::Name));
    QVERIFY(chooseField(dialog, 0, ElementImport::Marking));
    QVERIFY(chooseField(dialog, 3, ElementImport::None));

    // Given back: column 2 returns to the empty entry, Name is free again.
    QVERIFY(chooseField(dialog, 2, ElementImport::None));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(!chooseField(dialog, 2, ElementImport::Name));
    // mapColumns gives, for each field, the sheet column mapped to it or -1; only Name, at column
    // 0, remains mapped.
    QVector<int> expected(ElementImport::FieldCount, -1);
    expected[ElementImport::Name] = 0;
    QCOMPARE(dialog.mapColumns(), expected);
}

void tst_Dialog_Import::selectedRowsAreImportedInSheetOrder()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    QJsonArray rows{QJsonArray{QStringLiteral("Name"), QStringLiteral("Quantity")}};
    // Twelve rows, E0 to E11, each with a quantity ten times its index.
    for (int i = 0; i < 12; ++i)
        rows.append(QJsonArray{QStringLiteral("E%1").arg(i), i * 10});
    const QString path = db.folders().path(QStringLiteral("rows.xls"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xls"), rows));

    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(chooseField(dialog, 1, ElementImport::Quantity));
    // The rows are clicked out of order. selectedRows reports them sorted, and the import stores
    // them in that order, so the IDs follow E2, E5, E9.
    selectRows(dialog, {5, 2, 9});
    QCOMPARE(dialog.selectedRows(), (QList<int>{2, 5, 9}));
    clickImport(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QSqlQuery query(QStringLiteral("SELECT Name, Quantity FROM elements ORDER BY ID"));
    QStringList imported;
    while (query.next())
        imported << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    QCOMPARE(imported,
             (QStringList{QStringLiteral("E2=20"), QStringLiteral("E5=50"), QStringLiteral("E9=90")}));
}

void tst_Dialog_Import::closingTheDialogChangesNothing_data()
{
    // how picks the Cancel button, the Escape key or close().
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close button") << 2;
}

void tst_Dialog_Import::closingTheDialogChangesNothing()
{
    QFETCH(int, how);
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // A non-empty catalogue, so that a stray insert or delete would show in the dump.
    db.fillSample();
    const QStringList before = CatalogueFixture::dump();
    const QString path = db.folders().path(QStringLiteral("parts.xlsx"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), parts()));

    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(chooseField(dialog, 1, ElementImport::Package));
    selectRows(dialog, {1, 2});
    if (how == 0)
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_cancel")),
                          Qt::LeftButton);
    else if (how == 1)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    // Each of the three ways must end Rejected and hidden, with the catalogue unchanged.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(CatalogueFixture::dump(), before);
}

void tst_Dialog_Import::aFailedImportIsRolledBackAndTheDialogStays()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // The trigger aborts every insert into elements, so every row of the import fails.
    QVERIFY(db.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON elements BEGIN SELECT RAISE(ABORT, 'disk says no'); END")));
    const QStringList before = CatalogueFixture::dump();
    const QString path = db.folders().path(QStringLiteral("parts.xlsx"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), parts()));

    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(chooseField(dialog, 1, ElementImport::Package));
    selectRows(dialog, {1, 3});
    ScriptedPrompts prompts;
    prompts.expectMessage(QMessageBox::Warning, QStringLiteral("No row could be imported"));
    clickImport(dialog);
    VERIFY_PROMPTS(prompts);
    // Not even the roots or the new package stay behind.
    QCOMPARE(CatalogueFixture::dump(), before);
    QVERIFY(dialog.isVisible());
    // The dialog was never accepted, so the result stays Rejected while the dialog stays open for
    // another try.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_Dialog_Import::anUnreadableFileSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The zip row only requires some error text; the wide row also requires that the text says too
    // large.
    QTest::newRow("not a workbook") << QStringLiteral("zip") << QString();
    // One value far to the right would make a table of thousands of empty cells per row.
    QTest::newRow("too wide") << QStringLiteral("wide") << QStringLiteral("too large");
}

void tst_Dialog_Import::anUnreadableFileSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const QString path = db.folders().path(QStringLiteral("sheet.xlsx"));
    if (kind == QLatin1String("zip")) {
        QVERIFY(
            ExchangeTesting::writeFile(path, QByteArray("PK\x03\x04") + QByteArray(" this is no workbook")));
    } else {
        // One title cell, then 1099 empty cells in columns 2 to 1100, then a text in column 1101,
        // which the dialog must refuse as too large.
        QJsonArray row{QStringLiteral("first")};
        for (int column = 1; column < 1100; ++column)
            row.append(QJsonValue());
        row.append(QStringLiteral("far away"));
        QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), QJsonArray{row}));
    }
    Dialog_Import dialog(path);
    QVERIFY(!dialog.loadError().isEmpty());
    QVERIFY2(dialog.loadError().contains(reason), qPrintable(dialog.loadError()));
    // A failed load leaves an empty table and creates no combos.
    QCOMPARE(table(dialog)->model()->rowCount(), 0);
    QCOMPARE(dialog.findChildren<ComboBox_Unique *>().size(), 0);
}

TRELVIK_TEST_MAIN(tst_Dialog_Import)
#include "tst_dialog_import.moc"
