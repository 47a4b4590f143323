#pragma once

#include "tests/support/tempfolders.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

// A catalogue in a temporary program folder, opened as the default connection
// with foreign keys on, the way start-up opens it. Closes and removes the
// connection on destruction. The add... helpers insert one row and return its
// ID; they fail the test (via QTest) on a failed statement.
class CatalogueFixture
{
public:
    CatalogueFixture();
    // A database file built from these statements instead of the current
    // schema (for example an older form of it), opened the same way.
    explicit CatalogueFixture(const QStringList &statements);
    ~CatalogueFixture();

    bool isOpen() const { return m_open; }
    QSqlDatabase db() const { return QSqlDatabase::database(); }
    TempFolders &folders() { return m_folders; }

    // Runs one statement; returns false (and prints why) when it fails.
    bool exec(const QString &statement, const QVariantList &values = {});
    // The first column of the first row of a query, or an invalid variant.
    QVariant scalar(const QString &statement, const QVariantList &values = {});
    // The first column of every row.
    QVariantList column(const QString &statement, const QVariantList &values = {});
    // Every schema entry and every row of every table, to compare two states
    // of a file (or two files).
    static QStringList dump(const QSqlDatabase &db = QSqlDatabase::database());

    int addCategory(const QString &name, const QVariant &parentId = QVariant());
    int addLocation(const QString &name, const QVariant &parentId = QVariant());
    int addPackage(const QString &name, const QString &image = QString());
    int addProvider(const QString &name, const QString &link = QString());
    // A parameter definition with its "Parameter_n" column in "Parameters".
    int addParameter(const QString &name, const QString &description = QString());
    int addUnit(const QString &name, const QVariant &baseUnitId = QVariant(), int factor = 0, int order = 0);
    void linkCategoryParameter(int categoryId, int parameterId);
    void linkCategoryPackage(int categoryId, int packageId);
    void linkCategoryProvider(int categoryId, int providerId);
    void linkParameterUnit(int parameterId, int unitId);

    struct Element
    {
        QString name;
        int categoryId = 0;
        QVariant locationId;
        int quantity = 0;
        QString marking;
        QVariant packageId;
        QVariant providerId;
        QString description;
        QVariant priceInput;
        QVariant priceOutput;
        QString datasheet;
    };
    // The element with its "Parameters" row.
    int addElement(const Element &element);
    // Stores a value (and optionally its unit) in the element's "Parameters" row.
    void setValue(int elementId, int parameterId, const QVariant &value, const QVariant &unitId = QVariant());

    // A small catalogue: two top categories with children, a location tree,
    // units of two bases, parameters linked to categories, and a few elements.
    // The IDs are kept in the public fields below.
    void fillSample();
    int catResistors = 0, catSmdResistors = 0, catThtResistors = 0, catCapacitors = 0;
    int locCabinet = 0, locDrawer1 = 0, locDrawer2 = 0;
    int unitOhm = 0, unitKiloOhm = 0, unitFarad = 0, unitMicroFarad = 0, unitNanoFarad = 0;
    int parResistance = 0, parPower = 0, parCapacitance = 0, parVoltage = 0;
    int pkg0805 = 0, pkgTht = 0, provShop = 0;
    QList<int> elements;

private:
    int insert(const QString &statement, const QVariantList &values);

    TempFolders m_folders;
    bool m_open = false;
};
