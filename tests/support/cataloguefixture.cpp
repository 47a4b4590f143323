/*
 * Builds a throwaway SQLite catalogue for tests and gives them short helpers to change and read
 * it. The default constructor creates the catalogue through CatalogueSchema at the fixture's
 * database path, then calls connectDatabase. The other constructor first runs raw statements on a
 * temporary named connection. Every helper goes through run(), which prepares, binds values by
 * position and executes, and logs failures with qWarning; insert turns a failure into a test
 * failure and otherwise returns the new row ID. fillSample builds a small linked set of rows and
 * keeps their IDs in members the tests use, and the destructor closes and removes the default
 * connection.
 */
#include "tests/support/cataloguefixture.h"

#include "app/catalogueschema.h"
#include "app/startup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {
// Values are bound to the ? placeholders in order, so the list must match their count and order.
// Returns false after a failed prepare or exec, and the warning names the statement and the driver
// error.
bool run(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (!query.prepare(statement)) {
        qWarning("prepare failed: %s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning("exec failed: %s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}
} // namespace

CatalogueFixture::CatalogueFixture()
{
    QString error;
    // If creation fails, this returns without connecting and m_open is not set here.
    if (!CatalogueSchema::createCatalogue(m_folders.databasePath(), &error)) {
        qWarning("cannot create the catalogue: %s", qPrintable(error));
        return;
    }
    m_open = connectDatabase();
}

// The first failing statement makes built false and skips every later one. In that case no
// connection is made.
CatalogueFixture::CatalogueFixture(const QStringList &statements)
{
    const QString connection = QStringLiteral("trelvik-fixture-build");
    bool built = true;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(m_folders.databasePath());
        built = database.open();
        QSqlQuery query(database);
        for (const QString &statement : statements) {
            if (built && !run(query, statement, {}))
                built = false;
        }
        // Releases the active result before the database is closed.
        query.finish();
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (built)
        m_open = connectDatabase();
}

CatalogueFixture::~CatalogueFixture()
{
    {
        // Passing false means a closed connection is not reopened. isValid is false when no
        // default connection was ever added.
        QSqlDatabase database = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        if (database.isValid())
            database.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

bool CatalogueFixture::exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db());
    return run(query, statement, values);
}

// Returns the first column of the first row. A failure, an empty result and a stored NULL all give
// a null QVariant.
QVariant CatalogueFixture::scalar(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db());
    if (!run(query, statement, values) || !query.next())
        return QVariant();
    return query.value(0);
}

// Returns the first column of every row in result order, or an empty list after a failure.
QVariantList CatalogueFixture::column(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db());
    QVariantList result;
    if (!run(query, statement, values))
        return result;
    while (query.next())
        result << query.value(0);
    return result;
}

// Gives one line per schema object (type, name, SQL), sorted by name. Then it gives each table's
// rows in rowid order, with NULL written out and the fields joined by '|'. Tests compare two dumps
// to tell whether the database changed at all.
QStringList CatalogueFixture::dump(const QSqlDatabase &db)
{
    QStringList lines;
    QStringList tables;
    QSqlQuery schema(db);
    schema.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    while (schema.next()) {
        lines << schema.value(0).toString() + QLatin1Char(' ') + schema.value(1).toString() + QStringLiteral(": ")
                     + schema.value(2).toString();
        if (schema.value(0).toString() == QLatin1String("table"))
            tables << schema.value(1).toString();
    }
    for (const QString &table : qAsConst(tables)) {
        QSqlQuery rows(db);
        // The square brackets quote the table name for SQLite.
        rows.exec(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table));
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.record().count(); ++i)
                values << (rows.isNull(i) ? QStringLiteral("NULL") : rows.value(i).toString());
            lines << table + QStringLiteral(": ") + values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// qFail records the failure but does not leave the calling test, so callers check for the 0
// returned here before dependent work.
int CatalogueFixture::insert(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db());
    if (!run(query, statement, values)) {
        QTest::qFail(qPrintable(QStringLiteral("insert failed: ") + statement), __FILE__, __LINE__);
        return 0;
    }
    return query.lastInsertId().toInt();
}

int CatalogueFixture::addCategory(const QString &name, const QVariant &parentId)
{
    return insert(QStringLiteral("INSERT INTO Category (Name, Parent_ID) VALUES (?, ?)"), {name, parentId});
}

int CatalogueFixture::addLocation(const QString &name, const QVariant &parentId)
{
    return insert(QStringLiteral("INSERT INTO Location (Name, Parent_ID) VALUES (?, ?)"), {name, parentId});
}

int CatalogueFixture::addPackage(const QString &name, const QString &image)
{
    // An empty image is stored as NULL, not as an empty string.
    return insert(QStringLiteral("INSERT INTO Packages (Name, Image) VALUES (?, ?)"),
                  {name, image.isEmpty() ? QVariant() : QVariant(image)});
}

int CatalogueFixture::addProvider(const QString &name, const QString &link)
{
    return insert(QStringLiteral("INSERT INTO Providers (Name, Link) VALUES (?, ?)"),
                  {name, link.isEmpty() ? QVariant() : QVariant(link)});
}

int CatalogueFixture::addParameter(const QString &name, const QString &description)
{
    const int id = insert(QStringLiteral("INSERT INTO Pointers (Column_Name, Description) VALUES (?, ?)"),
                          {name, description.isEmpty() ? QVariant() : QVariant(description)});
    // Each parameter gets its own REAL column named after its ID, for example Parameter_4 for ID
    // 4. setValue writes into that column.
    if (id > 0 && !exec(QStringLiteral("ALTER TABLE Parameters ADD COLUMN Parameter_%1 REAL").arg(id)))
        QTest::qFail("cannot add a parameter column", __FILE__, __LINE__);
    return id;
}

int CatalogueFixture::addUnit(const QString &name, const QVariant &baseUnitId, int factor, int order)
{
    // order becomes Indx. A base unit passes a null base and factor 0.
    return insert(QStringLiteral("INSERT INTO Units (Name, Description, Indx, Parent_ID, Factor) VALUES (?, ?, ?, ?, ?)"),
                  {name, QVariant(), order, baseUnitId, factor});
}

void CatalogueFixture::linkCategoryParameter(int categoryId, int parameterId)
{
    insert(QStringLiteral("INSERT INTO Category_Pointers (Category_ID, Pointer_ID) VALUES (?, ?)"),
           {categoryId, parameterId});
}

void CatalogueFixture::linkCategoryPackage(int categoryId, int packageId)
{
    insert(QStringLiteral("INSERT INTO Category_Packages (Category_ID, Package_ID) VALUES (?, ?)"),
           {categoryId, packageId});
}

void CatalogueFixture::linkCategoryProvider(int categoryId, int providerId)
{
    insert(QStringLiteral("INSERT INTO Category_Providers (Category_ID, Provider_ID) VALUES (?, ?)"),
           {categoryId, providerId});
}

void CatalogueFixture::linkParameterUnit(int parameterId, int unitId)
{
    insert(QStringLiteral("INSERT INTO Units_Pointers (Pointer_ID, Unit_ID) VALUES (?, ?)"), {parameterId, unitId});
}

int CatalogueFixture::addElement(const Element &e)
{
    const int id = insert(QStringLiteral("INSERT INTO elements (Name, Marking, Package_ID, Description, Location_ID, "
                                         "Category_ID, Quantity, Price_Input, Price_Output, Provider_ID, Datasheet) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {e.name, e.marking.isNull() ? QVariant() : QVariant(e.marking), e.packageId,
                           e.description.isNull() ? QVariant() : QVariant(e.description), e.locationId, e.categoryId,
                           e.quantity, e.priceInput, e.priceOutput, e.providerId,
                           e.datasheet.isNull() ? QVariant() : QVariant(e.datasheet)});
    // Every element needs a row in Parameters, or setValue's UPDATE would change no row.
    if (id > 0)
        insert(QStringLiteral("INSERT INTO Parameters (Element_ID) VALUES (?)"), {id});
    return id;
}

void CatalogueFixture::setValue(int elementId, int parameterId, const QVariant &value, const QVariant &unitId)
{
    if (!exec(QStringLiteral("UPDATE Parameters SET Parameter_%1 = ? WHERE Element_ID = ?").arg(parameterId),
              {value, elementId}))
        QTest::qFail("cannot store a value", __FILE__, __LINE__);
    if (unitId.isNull())
        return;
    // Units are kept as appended text entries, for example "p1=u2;" for parameter 1 with unit 2.
    const QString entry = QStringLiteral("p%1=u%2;").arg(parameterId).arg(unitId.toInt());
    // IFNULL turns the initial NULL into '', so the first append yields the entry itself.
    if (!exec(QStringLiteral("UPDATE Parameters SET ParamID_UnitID = IFNULL(ParamID_UnitID, '') || ? WHERE Element_ID = ?"),
              {entry, elementId}))
        QTest::qFail("cannot store a unit", __FILE__, __LINE__);
}

void CatalogueFixture::fillSample()
{
    catResistors = addCategory(QStringLiteral("Resistors"));
    catSmdResistors = addCategory(QStringLiteral("SMD resistors"), catResistors);
    catThtResistors = addCategory(QStringLiteral("THT resistors"), catResistors);
    catCapacitors = addCategory(QStringLiteral("Capacitors"));

    locCabinet = addLocation(QStringLiteral("Cabinet"));
    locDrawer1 = addLocation(QStringLiteral("Drawer 1"), locCabinet);
    locDrawer2 = addLocation(QStringLiteral("Drawer 2"), locCabinet);

    // Indx runs 1 to 5 as Ohm, kOhm, F, uF, nF. The tests rely on this display order and on these
    // factors.
    unitOhm = addUnit(QStringLiteral("Ohm"), QVariant(), 0, 1);
    unitKiloOhm = addUnit(QStringLiteral("kOhm"), unitOhm, 3, 2);
    unitFarad = addUnit(QStringLiteral("F"), QVariant(), 0, 3);
    unitMicroFarad = addUnit(QStringLiteral("uF"), unitFarad, -6, 4);
    unitNanoFarad = addUnit(QStringLiteral("nF"), unitFarad, -9, 5);

    parResistance = addParameter(QStringLiteral("Resistance"), QStringLiteral("Nominal resistance"));
    parPower = addParameter(QStringLiteral("Power"));
    parCapacitance = addParameter(QStringLiteral("Capacitance"));
    parVoltage = addParameter(QStringLiteral("Voltage"));
    // Resistance offers Ohm and kOhm, and capacitance offers F, uF and nF. Power and voltage get
    // no units.
    for (int unit : {unitOhm, unitKiloOhm})
        linkParameterUnit(parResistance, unit);
    for (int unit : {unitFarad, unitMicroFarad, unitNanoFarad})
        linkParameterUnit(parCapacitance, unit);
    for (int category : {catResistors, catSmdResistors, catThtResistors}) {
        linkCategoryParameter(category, parResistance);
        linkCategoryParameter(category, parPower);
    }
    linkCategoryParameter(catCapacitors, parCapacitance);
    linkCategoryParameter(catCapacitors, parVoltage);

    pkg0805 = addPackage(QStringLiteral("0805"));
    pkgTht = addPackage(QStringLiteral("THT"));
    provShop = addProvider(QStringLiteral("Shop"), QStringLiteral("https://shop.example"));
    linkCategoryPackage(catSmdResistors, pkg0805);
    linkCategoryProvider(catSmdResistors, provShop);

    Element r1{QStringLiteral("R 4.7k"), catSmdResistors, locDrawer1, 100, QStringLiteral("472"), pkg0805, provShop};
    Element r2{QStringLiteral("R 100"), catThtResistors, locDrawer2, 3, QStringLiteral("brown-black-brown"), pkgTht};
    Element c1{QStringLiteral("C 100n"), catCapacitors, locDrawer1, 50, QStringLiteral("104")};
    Element c2{QStringLiteral("C 10u"), catCapacitors, locDrawer2, 0, QStringLiteral("106")};
    // The four element IDs in insertion order, indexed by the setValue calls below.
    elements = {addElement(r1), addElement(r2), addElement(c1), addElement(c2)};
    setValue(elements[0], parResistance, 4.7, unitKiloOhm);
    setValue(elements[1], parResistance, 100, unitOhm);
    // Without a unit only the value column is written, and ParamID_UnitID is left as it was.
    setValue(elements[1], parPower, 0.25);
    setValue(elements[2], parCapacitance, 100, unitNanoFarad);
    setValue(elements[3], parCapacitance, 10, unitMicroFarad);
    setValue(elements[3], parVoltage, 16);
}
