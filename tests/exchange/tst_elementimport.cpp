#include "app/sqltransaction.h"
#include "exchange/elementimport.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/testmain.h"

#include <QSqlQuery>
#include <QStandardItemModel>

namespace {
using Row = QVariantList;

// A sheet as the import dialog holds it: numbers as numbers, texts as texts,
// empty cells without an item.
std::unique_ptr<QStandardItemModel> sheet(const QList<Row> &rows)
{
    auto model = std::make_unique<QStandardItemModel>();
    int columns = 0;
    for (const Row &row : rows)
        columns = qMax(columns, row.size());
    model->setRowCount(rows.size());
    model->setColumnCount(columns);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            if (!rows.at(r).at(c).isValid())
                continue;
            auto *item = new QStandardItem;
            item->setData(rows.at(r).at(c), Qt::DisplayRole);
            model->setItem(r, c, item);
        }
    }
    return model;
}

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
    SqlTransaction transaction;
    ElementImport import(cells, columns);
    const bool ran = import.run(rows);
    if (outcome)
        *outcome = import.outcome();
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
    void aRefusedRowIsSkippedAndCounted();
};

void tst_ElementImport::namesMatchIgnoringCaseAndNewOnesAreCreatedOnce()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const int qfn = db.addPackage(QStringLiteral("QFN-16"));
    const int dip = db.addPackage(QStringLiteral("Дип-8")); // mixed case, and another alphabet

    auto cells = sheet({{QStringLiteral("A"), QStringLiteral("qfn-16"), QStringLiteral("Mouser")},
                        {QStringLiteral("B"), QStringLiteral("дип-8"), QStringLiteral("MOUSER")},
                        {QStringLiteral("C"), QStringLiteral("SOT-23"), QStringLiteral("mouser")}});
    const auto columns =
        mapping({{ElementImport::Name, 0}, {ElementImport::Package, 1}, {ElementImport::Provider, 2}});
    QVERIFY(importRows(cells.get(), columns, {0, 1, 2}));

    QCOMPARE(
        db.column(QStringLiteral("SELECT Package_ID FROM elements ORDER BY ID")),
        (QVariantList{qfn, dip, db.scalar(QStringLiteral("SELECT ID FROM Packages WHERE Name = 'SOT-23'"))}));
    // One new provider, spelled as the first row spelled it.
    QCOMPARE(db.column(QStringLiteral("SELECT Name FROM Providers")), QVariantList{QStringLiteral("Mouser")});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT Provider_ID) FROM elements")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages")).toInt(), 3);
}

void tst_ElementImport::treeNamesAreCreatedBelowTheImportRoots()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const int resistors = db.addCategory(QStringLiteral("Resistors"));
    const int shelf = db.addLocation(QStringLiteral("Shelf"));

    auto cells = sheet({{QStringLiteral("R1"), QStringLiteral("Resistors"), QStringLiteral("Shelf")},
                        {QStringLiteral("R2"), QStringLiteral("RESISTORS"), QStringLiteral("Box")}});
    const auto columns =
        mapping({{ElementImport::Name, 0}, {ElementImport::Category, 1}, {ElementImport::Location, 2}});
    ElementImport::Outcome outcome;
    QVERIFY(importRows(cells.get(), columns, {0, 1}, &outcome));

    const QVariant categoryRoot = db.scalar(QStringLiteral("SELECT ID FROM Category WHERE Name = 'Import'"));
    const QVariant locationRoot = db.scalar(QStringLiteral("SELECT ID FROM Location WHERE Name = 'Import'"));
    QCOMPARE(outcome.categoryRoot, categoryRoot.toInt());
    QVERIFY(db.scalar(QStringLiteral("SELECT Parent_ID FROM Category WHERE Name = 'Import'")).isNull());
    // The existing "Resistors" elsewhere is not used: one new one below the root.
    const QVariantList newResistors = db.column(
        QStringLiteral("SELECT ID FROM Category WHERE Name = 'Resistors' AND Parent_ID = ?"), {categoryRoot});
    QCOMPARE(newResistors.size(), 1);
    QVERIFY(newResistors.first().toInt() != resistors);
    QCOMPARE(db.column(QStringLiteral("SELECT Category_ID FROM elements ORDER BY ID")),
             (QVariantList{newResistors.first(), newResistors.first()}));
    const QVariantList locations = db.column(QStringLiteral("SELECT Location_ID FROM elements ORDER BY ID"));
    QVERIFY(locations.first().toInt() != shelf);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Parent_ID FROM Location WHERE ID = ?"), {locations.first()}),
             locationRoot);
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
    QVERIFY(importRows(cells.get(), mapping({{ElementImport::Name, 0}}), {0, 1}, &outcome));
    QCOMPARE(outcome.categoryRoot, root);
    QCOMPARE(db.column(QStringLiteral("SELECT DISTINCT Category_ID FROM elements")), QVariantList{root});
    QCOMPARE(db.column(QStringLiteral("SELECT DISTINCT Location_ID FROM elements")),
             QVariantList{outcome.locationRoot});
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
    QCOMPARE(db.scalar(QStringLiteral("SELECT Package_ID FROM elements")).toInt(), last);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages")).toInt(), 300);
}

void tst_ElementImport::cellsReachTheDatabaseAsTheyAre()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    // Name, package, quantity, input price, output price, description.
    auto cells = sheet({{150.0, QVariant(), 150.0, 0.01, QVariant(), QStringLiteral("  text  ")},
                        {QStringLiteral("B"), QStringLiteral(""), QStringLiteral("7"), 2.5, 1e-7, 0.1}});
    const auto columns = mapping({{ElementImport::Name, 0},
                                  {ElementImport::Package, 1},
                                  {ElementImport::Quantity, 2},
                                  {ElementImport::PriceInput, 3},
                                  {ElementImport::PriceOutput, 4},
                                  {ElementImport::Description, 5}});
    QVERIFY(importRows(cells.get(), columns, {0, 1}));

    QSqlQuery query(
        QStringLiteral("SELECT Name, Quantity, typeof(Quantity), Price_Input, Price_Output, Description, "
                       "Package_ID, Marking FROM elements ORDER BY ID"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("150")); // not "150.0"
    QCOMPARE(query.value(1).toInt(), 150);
    QCOMPARE(query.value(2).toString(), QStringLiteral("integer"));
    QCOMPARE(query.value(3).toDouble(), 0.01);
    QVERIFY(query.value(4).isNull()); // an empty price stays empty, not 0
    QCOMPARE(query.value(5).toString(), QStringLiteral("  text  "));
    QVERIFY(query.value(7).isNull()); // an unmapped field is NULL
    // An empty look-up cell is the empty name, created once and used by both rows.
    const QVariant emptyPackage = query.value(6);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Name FROM Packages WHERE ID = ?"), {emptyPackage}).toString(),
             QString());
    QVERIFY(!db.scalar(QStringLiteral("SELECT Name FROM Packages WHERE ID = ?"), {emptyPackage}).isNull());
    QVERIFY(query.next());
    QCOMPARE(query.value(6), emptyPackage);
    QCOMPARE(query.value(1).toInt(), 7);
    QCOMPARE(query.value(2).toString(), QStringLiteral("integer"));
    QCOMPARE(query.value(4).toDouble(), 1e-7);
    QCOMPARE(query.value(5).toString(), QStringLiteral("0.1"));
}

void tst_ElementImport::aRefusedRowIsSkippedAndCounted()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON elements WHEN NEW.Name = 'bad' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The parameter row of a refused element must not stay behind either.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuseParameters BEFORE INSERT ON Parameters WHEN "
                                   "(SELECT Name FROM elements WHERE ID = NEW.Element_ID) = 'no parameters' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    auto cells =
        sheet({{QStringLiteral("good")}, {QStringLiteral("bad")}, {QStringLiteral("no parameters")}});
    ElementImport::Outcome outcome;
    QVERIFY(importRows(cells.get(), mapping({{ElementImport::Name, 0}}), {0, 1, 2}, &outcome));
    QCOMPARE(outcome.imported, 1);
    QCOMPARE(outcome.skipped, 2);
    QCOMPARE(db.column(QStringLiteral("SELECT Name FROM elements")), QVariantList{QStringLiteral("good")});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Parameters")).toInt(), 1);
}

TRELVIK_TEST_MAIN(tst_ElementImport)
#include "tst_elementimport.moc"
