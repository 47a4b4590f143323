/*
 * Tests an import that writes chosen rows of a spreadsheet model into the catalogue database, with
 * a column mapping that says which sheet column feeds each element field. Each test opens a fresh
 * CatalogueFixture and builds a sheet with sheet() and a mapping with mapping(). It then runs the
 * import, mostly through importRows(), which wraps a run in an SqlTransaction. Afterwards it
 * checks the tables with SQL. The checks cover matching names against existing packages and
 * providers, creating category and location entries below "Import" roots, reading numbers from
 * text by locale, refusing cells, and skipping rows the database rejects.
 */
#include "app/sqltransaction.h"
#include "exchange/elementimport.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/localescope.h"
#include "tests/support/testmain.h"

#include <QSqlQuery>
#include <QStandardItemModel>

namespace {
using Row = QVariantList;

// A sheet as the import dialog holds it: numbers as numbers, texts as texts,
// empty cells without an item.
std::unique_ptr<QStandardItemModel> sheet(const QList<Row> &rows)
{
    // The column count is that of the widest row, so a short row simply leaves its trailing cells
    // without items.
    auto model = std::make_unique<QStandardItemModel>();
    int columns = 0;
    for (const Row &row : rows)
        columns = qMax(columns, row.size());
    model->setRowCount(rows.size());
    model->setColumnCount(columns);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            // An invalid QVariant stands for an empty cell: no item is set, so the model returns
            // no data there, unlike a cell holding the empty string.
            if (!rows.at(r).at(c).isValid())
                continue;
            auto *item = new QStandardItem;
            item->setData(rows.at(r).at(c), Qt::DisplayRole);
            model->setItem(r, c, item);
        }
    }
    return model;
}

// The result is indexed by ElementImport::Field and holds a sheet column, or -1 for an unmapped
// field. For example, {{Name, 0}, {Package, 1}} gives Name 0, Package 1 and -1 for every other
// field. A field listed twice keeps its last column.
QVector<int> mapping(const QList<QPair<ElementImport::Field, int>> &pairs)
{
    QVector<int> columns(ElementImport::FieldCount, -1);
    for (const auto &pair : pairs)
        columns[pair.first] = pair.second;
    return columns;
}

// Runs an import inside its own transaction, committed when it succeeded.
bool importRows(QStandardItemModel *cells, const QVector<int> &columns, const QList<int> &rows,
                ElementImport::Outcome *outcome = nullptr)
{
    // The transaction is opened before the import is built, so everything the import writes, roots
    // included, falls inside it.
    SqlTransaction transaction;
    ElementImport import(cells, columns);
    const bool ran = import.run(rows);
    if (outcome)
        *outcome = import.outcome();
    // Because of the short-circuit, commit is called only when run() returned true; the outcome
    // has already been copied either way.
    return ran && transaction.commit();
}
} // namespace

class tst_ElementImport : public QObject
{
    Q_OBJECT

private slots:
    void namesMatchIgnoringCaseAndNewOnesAreCreatedOnce();
    void treeNamesAreCreatedBelowTheImportRoots();
    void unmappedCategoryAndLocationGoToTheRoots();
    void noRowsCreatesOnlyTheRoots();
    void everyExistingNameIsFound();
    void cellsReachTheDatabaseAsTheyAre();
    void aTextIsANumberOnlyWhenAllOfItIsOne_data();
    void aTextIsANumberOnlyWhenAllOfItIsOne();
    void numbersInTextFieldsAreWrittenOutInFull_data();
    void numbersInTextFieldsAreWrittenOutInFull();
    void emptyCellsNameNothing();
    void aRefusedRowIsSkippedAndCounted();
};

void tst_ElementImport::namesMatchIgnoringCaseAndNewOnesAreCreatedOnce()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // The ids the import must reuse: each of the sheet's spellings below should resolve to one of
    // these instead of creating a package.
    const int qfn = db.addPackage(QStringLiteral("QFN-16"));
    const int dip = db.addPackage(QStringLiteral("Дип-8"));    // mixed case, and another alphabet
    const int soic = db.addPackage(QStringLiteral("SOIC-8 ")); // as an older import left it

    // Blanks around a name are no part of it: they neither make a second
    // package that looks the same nor go into the name created.
    auto cells = sheet({{QStringLiteral("A"), QStringLiteral("qfn-16 "), QStringLiteral(" Mouser ")},
                        {QStringLiteral("B"), QStringLiteral("дип-8"), QStringLiteral("MOUSER")},
                        {QStringLiteral("C"), QStringLiteral("SOT-23\t"), QStringLiteral("mouser")},
                        {QStringLiteral("D"), QStringLiteral(" sot-23"), QStringLiteral("Mouser\u00a0")},
                        {QStringLiteral("E"), QStringLiteral("soic-8"), QStringLiteral("mouser")}});
    const auto columns =
        mapping({{ElementImport::Name, 0}, {ElementImport::Package, 1}, {ElementImport::Provider, 2}});
    // All five rows are imported in sheet order, so elements ORDER BY ID follows rows A to E.
    QVERIFY(importRows(cells.get(), columns, {0, 1, 2, 3, 4}));

    // The new package is looked up by its trimmed name: if the tab of "SOT-23\t" had been kept,
    // this would find nothing.
    const QVariant sot = db.scalar(QStringLiteral("SELECT ID FROM Packages WHERE Name = 'SOT-23'"));
    // Rows C and D differ only in case and blanks, so both get the one new SOT-23. Row E's
    // "soic-8" meets the stored "SOIC-8 " only when blanks are ignored on both sides.
    QCOMPARE(db.column(QStringLiteral("SELECT Package_ID FROM elements ORDER BY ID")),
             (QVariantList{qfn, dip, sot, sot, soic}));
    // One new provider, spelled as the first row spelled it.
    QCOMPARE(db.column(QStringLiteral("SELECT Name FROM Providers")), QVariantList{QStringLiteral("Mouser")});
    // The five provider spellings, including a trailing no-break space, all resolve to one
    // provider.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT Provider_ID) FROM elements")).toInt(), 1);
    // Three packages were added by the fixture and one, SOT-23, by the import.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages")).toInt(), 4);
}

void tst_ElementImport::treeNamesAreCreatedBelowTheImportRoots()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // A top-level category and location that share names with the sheet's cells. The test shows
    // the import does not reuse them.
    const int resistors = db.addCategory(QStringLiteral("Resistors"));
    const int shelf = db.addLocation(QStringLiteral("Shelf"));

    auto cells = sheet({{QStringLiteral("R1"), QStringLiteral("Resistors"), QStringLiteral("Shelf")},
                        {QStringLiteral("R2"), QStringLiteral("RESISTORS "), QStringLiteral(" Box")},
                        {QStringLiteral("R3"), QStringLiteral(" resistors"), QStringLiteral("box ")}});
    const auto columns =
        mapping({{ElementImport::Name, 0}, {ElementImport::Category, 1}, {ElementImport::Location, 2}});
    ElementImport::Outcome outcome;
    // The outcome reports the id of the category root, which is checked against the database
    // below.
    QVERIFY(importRows(cells.get(), columns, {0, 1, 2}, &outcome));

    const QVariant categoryRoot = db.scalar(QStringLiteral("SELECT ID FROM Category WHERE Name = 'Import'"));
    const QVariant locationRoot = db.scalar(QStringLiteral("SELECT ID FROM Location WHERE Name = 'Import'"));
    QCOMPARE(outcome.categoryRoot, categoryRoot.toInt());
    // The root is a top-level entry: it has no parent.
    QVERIFY(db.scalar(QStringLiteral("SELECT Parent_ID FROM Category WHERE Name = 'Import'")).isNull());
    // The existing "Resistors" elsewhere is not used: one new one below the root.
    const QVariantList newResistors = db.column(
        QStringLiteral("SELECT ID FROM Category WHERE Name = 'Resistors' AND Parent_ID = ?"), {categoryRoot});
    QCOMPARE(newResistors.size(), 1);
    QVERIFY(newResistors.first().toInt() != resistors);
    QCOMPARE(db.column(QStringLiteral("SELECT Category_ID FROM elements ORDER BY ID")),
             (QVariantList{newResistors.first(), newResistors.first(), newResistors.first()}));
    // Below the location root there are two entries: a new "Shelf" and one "Box" shared by rows R2
    // and R3.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Location WHERE Parent_ID = ?"), {locationRoot})
                 .toInt(),
             2);
    const QVariantList locations = db.column(QStringLiteral("SELECT Location_ID FROM elements ORDER BY ID"));
    QVERIFY(locations.first().toInt() != shelf);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Parent_ID FROM Location WHERE ID = ?"), {locations.first()}),
             locationRoot);
    // " Box" and "box " resolve to one location, and its name is the first row's spelling without
    // the blank.
    QCOMPARE(locations.at(1), locations.last());
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT Name FROM Location WHERE ID = ?"), {locations.last()}).toString(),
        QStringLiteral("Box"));
}

void tst_ElementImport::unmappedCategoryAndLocationGoToTheRoots()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // A root found again is reused, never made twice.
    const int root = db.addCategory(QStringLiteral("Import"));
    auto cells = sheet({{QStringLiteral("A")}, {QStringLiteral("B")}});
    ElementImport::Outcome outcome;
    // Only the name is mapped, so every element's category and location fall back to the roots.
    QVERIFY(importRows(cells.get(), mapping({{ElementImport::Name, 0}}), {0, 1}, &outcome));
    QCOMPARE(outcome.categoryRoot, root);
    QCOMPARE(db.column(QStringLiteral("SELECT DISTINCT Category_ID FROM elements")), QVariantList{root});
    QCOMPARE(db.column(QStringLiteral("SELECT DISTINCT Location_ID FROM elements")),
             QVariantList{outcome.locationRoot});
    // The reused root is the only category: no second "Import" was made.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Category")).toInt(), 1);
    // Every element has its parameter row.
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM elements e JOIN Parameters p ON p.Element_ID = e.ID"))
            .toInt(),
        2);
}

void tst_ElementImport::noRowsCreatesOnlyTheRoots()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    auto cells = sheet({{QStringLiteral("A"), QStringLiteral("New package")}});
    // An empty row list still runs and succeeds. It creates both roots but not the package named
    // in the unimported row 0.
    QVERIFY(importRows(cells.get(), mapping({{ElementImport::Name, 0}, {ElementImport::Package, 1}}), {}));
    QCOMPARE(db.column(QStringLiteral("SELECT Name FROM Category")), QVariantList{QStringLiteral("Import")});
    QCOMPARE(db.column(QStringLiteral("SELECT Name FROM Location")), QVariantList{QStringLiteral("Import")});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 0);
}

void tst_ElementImport::everyExistingNameIsFound()
{
    // More rows than a query model fetches in one go.
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    int last = 0;
    for (int i = 1; i <= 300; ++i)
        last = db.addPackage(QStringLiteral("P%1").arg(i));
    auto cells = sheet({{QStringLiteral("A"), QStringLiteral("p300")}});
    QVERIFY(importRows(cells.get(), mapping({{ElementImport::Name, 0}, {ElementImport::Package, 1}}), {0}));
    // "p300" matches the 300th package "P300" despite the case, and the unchanged count shows no
    // duplicate was made.
    QCOMPARE(db.scalar(QStringLiteral("SELECT Package_ID FROM elements")).toInt(), last);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages")).toInt(), 300);
}

void tst_ElementImport::cellsReachTheDatabaseAsTheyAre()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // Name, quantity, input price, output price, description.
    auto cells = sheet({{150.0, 150.0, 0.01, QVariant(), QStringLiteral("  text  ")},
                        {QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("2.5"), 1e-7, 0.1}});
    const auto columns = mapping({{ElementImport::Name, 0},
                                  {ElementImport::Quantity, 1},
                                  {ElementImport::PriceInput, 2},
                                  {ElementImport::PriceOutput, 3},
                                  {ElementImport::Description, 4}});
    QVERIFY(importRows(cells.get(), columns, {0, 1}));

    // typeof() reports SQLite's storage class, which tells an integer 150 apart from a real 150.0
    // or the text "150".
    QSqlQuery query(QStringLiteral("SELECT Name, Quantity, typeof(Quantity), Price_Input, Price_Output, "
                                   "Description, Marking FROM elements ORDER BY ID"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("150")); // not "150.0"
    QCOMPARE(query.value(1).toInt(), 150);
    QCOMPARE(query.value(2).toString(), QStringLiteral("integer"));
    QCOMPARE(query.value(3).toDouble(), 0.01);
    QVERIFY(query.value(4).isNull()); // an empty price stays empty, not 0
    QCOMPARE(query.value(5).toString(), QStringLiteral("  text  "));
    QVERIFY(query.value(6).isNull()); // an unmapped field is NULL
    QVERIFY(query.next());
    QCOMPARE(query.value(1).toInt(), 7);
    // The text "7" is stored as an integer, not as text or a real.
    QCOMPARE(query.value(2).toString(), QStringLiteral("integer"));
    QCOMPARE(query.value(3).toDouble(), 2.5); // a number typed into a text cell
    QCOMPARE(query.value(4).toDouble(), 1e-7);
    // A double in the description column becomes the text "0.1", not a longer decimal expansion.
    QCOMPARE(query.value(5).toString(), QStringLiteral("0.1"));
}

void tst_ElementImport::aTextIsANumberOnlyWhenAllOfItIsOne_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field");
    // The field as the catalogue holds it: its storage type and value, or
    // "refused" when nothing is written and the cell is named.
    QTest::addColumn<QString>("stored");
    const QString english = QStringLiteral("en_US");
    const QString russian = QStringLiteral("ru_RU");
    // The field defaults to Quantity, so most rows test quantities and only some name a price
    // column.
    const auto row = [](const char *name, const QString &locale, const QString &text, const QString &stored,
                        ElementImport::Field field = ElementImport::Quantity) {
        QTest::newRow(name) << locale << text << int(field) << stored;
    };
    // Digit groups are part of a number, as the language writes them; a
    // reading that took "1,000" as 1 stopped at the group separator.
    row("en 1,000", english, "1,000", "integer:1000");
    row("en 1,000,000", english, "1,000,000", "integer:1000000");
    row("en 1,000.5", english, "1,000.5", "real:1000.5");
    row("en 2.5", english, " 2.5 ", "real:2.5");
    // A whole number is stored as an integer even when written with an exponent or decimals, as
    // "1.000" in English also shows.
    row("en 1e3", english, "1e3", "integer:1000");
    row("en 1.000", english, "1.000", "integer:1");
    row("en 1.5 input price", english, "1.5", "real:1.5", ElementImport::PriceInput);
    // Not a number in English as a whole: kept as the text it is.
    row("en 1,5", english, "1,5", "text:1,5");
    row("en 1,00", english, "1,00", "text:1,00");
    row("en 1 000", english, "1 000", "text:1 000");
    row("en 10 pcs", english, "10 pcs", "text:10 pcs");
    // In Russian the comma is the decimal separator, so "1,000" is one, while "1 000" groups
    // thousands with a plain or no-break space.
    row("ru 1,000", russian, "1,000", "integer:1");
    row("ru 2,5", russian, "2,5", "real:2.5");
    row("ru 1 000 (space)", russian, "1 000", "integer:1000");
    row("ru 1 000,5 (no-break space)", russian, "1\u00a0000,5", "real:1000.5");
    row("ru 2e3", russian, "2e3", "integer:2000");
    // An English grouping is not a number in Russian, so it is kept as text.
    row("ru 1,000.5", russian, "1,000.5", "text:1,000.5");
    row("ru 1,000,000", russian, "1,000,000", "text:1,000,000");
    row("ru 10 шт", russian, "10 шт", "text:10 шт");
    // No number in Russian, but one to SQLite, which would store 1, 1.5 or
    // 2500 in a numeric column: another number than a reader may mean
    // ("1.000" is a thousand in German), so the import is refused.
    row("ru 1.000", russian, "1.000", "refused");
    row("ru 1.5 input price", russian, " 1.5 ", "refused", ElementImport::PriceInput);
    row("ru 2.5e3 output price", russian, "2.5e3", "refused", ElementImport::PriceOutput);
    row("ru .5 input price", russian, ".5", "refused", ElementImport::PriceInput);
    // Beyond a double: SQLite would store an infinity.
    row("en 1e999 output price", english, "1e999", "refused", ElementImport::PriceOutput);
}

void tst_ElementImport::aTextIsANumberOnlyWhenAllOfItIsOne()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, field);
    QFETCH(QString, stored);
    LocaleScope scope(locale);
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // The text in the third row, behind a good one: the refusal names it.
    auto cells = sheet({{QStringLiteral("R1"), 5}, {QStringLiteral("R2"), 6}, {QStringLiteral("R3"), text}});
    const auto columns = mapping({{ElementImport::Name, 0}, {ElementImport::Field(field), 1}});
    // The transaction is committed even after a refusal, so the counts below prove the import
    // wrote nothing rather than that it was rolled back.
    SqlTransaction transaction;
    ElementImport import(cells.get(), columns);
    const bool ran = import.run({0, 1, 2});
    QVERIFY(transaction.commit());
    if (stored == QLatin1String("refused")) {
        QVERIFY(!ran);
        // The refusal message begins with the cell and its trimmed text in quotes. QVERIFY2 prints
        // the whole message when it fails.
        QVERIFY2(import.refusal().startsWith(QStringLiteral("cell B3: \"%1\" ").arg(text.trimmed())),
                 qPrintable(import.refusal()));
        QCOMPARE(import.refusedCell(), cells->index(2, 1));
        // Not a row, not a root.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 0);
        // Not even the category root exists, so the refusal comes before the import writes
        // anything.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Category")).toInt(), 0);
        return;
    }
    QVERIFY(ran);
    QCOMPARE(import.refusal(), QString());
    // The data rows use only these three fields, so any other value means Price_Output.
    const QString column = field == ElementImport::Quantity     ? QStringLiteral("Quantity")
                           : field == ElementImport::PriceInput ? QStringLiteral("Price_Input")
                                                                : QStringLiteral("Price_Output");
    // For example, "1e3" in English yields "integer:1000", compared against the row's stored
    // column.
    QCOMPARE(
        db.scalar(
              QStringLiteral("SELECT typeof(%1) || ':' || %1 FROM elements WHERE Name = 'R3'").arg(column))
            .toString(),
        stored);
}

void tst_ElementImport::numbersInTextFieldsAreWrittenOutInFull_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    // Six significant digits would give "1e+06", "1.2e+07", "1e-05", "1.23457e+08".
    const QList<QPair<double, QString>> numbers{{1e6, QStringLiteral("1000000")},
                                                {1.2e7, QStringLiteral("12000000")},
                                                {1e-5, QStringLiteral("0.00001")},
                                                {123456789.123, QStringLiteral("123456789.123")},
                                                {-0.5, QStringLiteral("-0.5")}};
    // Each number is tested in the C locale and in Russian, ten rows in all.
    for (const QString &locale : {QStringLiteral("C"), QStringLiteral("ru_RU")}) {
        for (const auto &[number, text] : numbers) {
            // In Russian only the decimal point changes to a comma. Neither locale adds digit
            // groups, so 1e6 is "1000000" in both.
            QString shown = text;
            if (locale == QLatin1String("ru_RU"))
                shown.replace(QLatin1Char('.'), QLatin1Char(','));
            QTest::addRow("%s %s", qPrintable(locale), qPrintable(text)) << locale << number << shown;
        }
    }
}

void tst_ElementImport::numbersInTextFieldsAreWrittenOutInFull()
{
    QFETCH(QString, locale);
    QFETCH(double, number);
    QFETCH(QString, text);
    LocaleScope scope(locale);
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // The number in every field that takes a text or a name.
    const QList<ElementImport::Field> fields{
        ElementImport::Name,     ElementImport::Marking,  ElementImport::Package, ElementImport::Description,
        ElementImport::Location, ElementImport::Category, ElementImport::Provider};
    QList<QPair<ElementImport::Field, int>> pairs;
    Row row;
    // Each field gets its own column in the one row, in the order of the list, all holding the
    // same double.
    for (ElementImport::Field field : fields) {
        pairs.append({field, row.size()});
        row << number;
    }
    auto cells = sheet({row});
    QVERIFY(importRows(cells.get(), mapping(pairs), {0}));
    // The joins read the created package, location, category and provider back by name. An inner
    // join drops the row if any of them was not created.
    QSqlQuery query(QStringLiteral(
        "SELECT e.Name, e.Marking, p.Name, e.Description, l.Name, c.Name, pr.Name FROM elements e "
        "JOIN Packages p ON p.ID = e.Package_ID JOIN Location l ON l.ID = e.Location_ID "
        "JOIN Category c ON c.ID = e.Category_ID JOIN Providers pr ON pr.ID = e.Provider_ID"));
    QVERIFY(query.next());
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(query.value(i).toString(), text);
}

void tst_ElementImport::emptyCellsNameNothing()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    db.addPackage(QStringLiteral("")); // left by an older import: not to be used again
    // Name, package, provider, category, location, description: a cell with
    // nothing, the empty text and blanks all name no package, provider or
    // tree entry; only a text field keeps a text that is there.
    auto cells = sheet({{QStringLiteral("none"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                        {QStringLiteral("empty"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                         QStringLiteral(""), QStringLiteral("")},
                        {QStringLiteral("blank"), QStringLiteral(" "), QStringLiteral("\t"),
                         QStringLiteral("  "), QStringLiteral(" "), QStringLiteral(" ")}});
    const auto columns = mapping({{ElementImport::Name, 0},
                                  {ElementImport::Package, 1},
                                  {ElementImport::Provider, 2},
                                  {ElementImport::Category, 3},
                                  {ElementImport::Location, 4},
                                  {ElementImport::Description, 5}});
    ElementImport::Outcome outcome;
    QVERIFY(importRows(cells.get(), columns, {0, 1, 2}, &outcome));
    // Rows with no names in them still count as imported, and none is reported as unresolved.
    QCOMPARE(outcome.imported, 3);
    QCOMPARE(outcome.unresolvedNames, 0);

    QSqlQuery query(QStringLiteral("SELECT Package_ID, Provider_ID, Category_ID, Location_ID, Description "
                                   "FROM elements ORDER BY ID"));
    // Expected descriptions per row: NULL for a cell without an item, and the empty text and the
    // blank kept as typed.
    const QVariantList descriptions{QVariant(), QStringLiteral(""), QStringLiteral(" ")};
    for (const QVariant &description : descriptions) {
        QVERIFY(query.next());
        QVERIFY(query.value(0).isNull());
        QVERIFY(query.value(1).isNull());
        QCOMPARE(query.value(2).toInt(), outcome.categoryRoot);
        QCOMPARE(query.value(3).toInt(), outcome.locationRoot);
        // Null-ness is compared on its own, because toString() gives the empty string for NULL and
        // for "" alike.
        QCOMPARE(query.value(4).isNull(), description.isNull());
        QCOMPARE(query.value(4).toString(), description.toString());
    }
    // Nothing new but the two roots.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Providers")).toInt(), 0);
    QCOMPARE(db.column(QStringLiteral("SELECT Name FROM Category")), QVariantList{QStringLiteral("Import")});
    QCOMPARE(db.column(QStringLiteral("SELECT Name FROM Location")), QVariantList{QStringLiteral("Import")});
}

void tst_ElementImport::aRefusedRowIsSkippedAndCounted()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // The trigger aborts any insert of an element named "bad", which stands for a row the database
    // rejects.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON elements WHEN NEW.Name = 'bad' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The parameter row of a refused element must not stay behind either.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuseParameters BEFORE INSERT ON Parameters WHEN "
                                   "(SELECT Name FROM elements WHERE ID = NEW.Element_ID) = 'no parameters' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    auto cells =
        sheet({{QStringLiteral("good")}, {QStringLiteral("bad")}, {QStringLiteral("no parameters")}});
    ElementImport::Outcome outcome;
    // Rejected rows do not make the run fail: importRows still returns true and the transaction
    // commits.
    QVERIFY(importRows(cells.get(), mapping({{ElementImport::Name, 0}}), {0, 1, 2}, &outcome));
    QCOMPARE(outcome.imported, 1);
    QCOMPARE(outcome.skipped, 2);
    // The "no parameters" element is absent as well as its parameter row, so an element and its
    // parameter row are kept or dropped together.
    QCOMPARE(db.column(QStringLiteral("SELECT Name FROM elements")), QVariantList{QStringLiteral("good")});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Parameters")).toInt(), 1);
}

TRELVIK_TEST_MAIN(tst_ElementImport)
#include "tst_elementimport.moc"
