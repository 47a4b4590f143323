/*
 * Tests how MySortFilterProxyModel filters and sorts the rows of a MasterModel loaded from a
 * CatalogueFixture database. Each test writes its elements with setRows, selects them into a fresh
 * MasterModel through load, wraps that model in a proxy, and then drives the proxy with setFilter,
 * clearFilters, sort or setSortKeys. It reads the visible rows back by name. Filters are
 * FILTER_DATA records built by filter, which looks up the chosen unit's factor and base unit in
 * the Units table. The fixture, category, parameter and unit IDs are created once in initTestCase
 * and shared by every test, so a test that links an extra parameter has to unlink it before it
 * ends.
 */
#include "catalogue/catalogueroles.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/treewidget_editable.h"

#include <QAbstractItemModelTester>
#include <QSqlRelation>

// One category with one parameter "Current" whose units span two bases.
class TestMySortFilterProxyModel : public QObject
{
    Q_OBJECT

private:
    // Lives across all test functions, so setRows replaces element rows per test while categories,
    // parameters, links and units persist.
    CatalogueFixture c;
    // Loaded once in initTestCase and handed to every MasterModel in load.
    TreeWidget_Editable locations;
    int category = 0;
    int parameter = 0;
    // Filled by initTestCase; A and Ohm have no parent and so act as base units, while mA and uA
    // sit under A and kOhm under Ohm.
    int ampere = 0, milliampere = 0, microampere = 0, ohm = 0, kiloOhm = 0;
    // Maps the unit names used in the data rows to their IDs; a name missing from it yields 0
    // through value().
    QMap<QString, int> units;
    // The first parameter column, which holds Current while it is the only parameter linked to the
    // category; everyFilterMustPass briefly adds Voltage at column + 1.
    int column = Catalogue::FirstParameterColumn;

    // Resolves the unit column through the Units table's Name and then selects the one category; a
    // failing QVERIFY only returns from load, and the caller goes on.
    void load(MasterModel &model)
    {
        model.setLocationTree(&locations);
        model.setRelation(
            Catalogue::UnitTextColumn,
            QSqlRelation(QStringLiteral("Units"), QStringLiteral("ID"), QStringLiteral("Name")));
        QVERIFY(model.selectByCategories({category}));
    }

    // Replaces every element by those given as (name, value, unit name, quantity).
    struct Row
    {
        QString name;
        QVariant value;
        QString unit;
        int quantity = 0;
    };
    // Clearing the table first means each test sees only its own rows; an empty unit name stores a
    // null unit rather than ID 0.
    void setRows(const QList<Row> &rows)
    {
        QVERIFY(c.exec(QStringLiteral("DELETE FROM elements")));
        for (const Row &row : rows) {
            const int id = c.addElement({row.name, category, QVariant(), row.quantity});
            c.setValue(id, parameter, row.value,
                       row.unit.isEmpty() ? QVariant() : QVariant(units.value(row.unit)));
        }
    }

    // Collects the name column of each visible row from top to bottom, so a comparison checks both
    // membership and order.
    static QStringList names(const QAbstractItemModel &model)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result << model.index(row, Catalogue::NameColumn).data().toString();
        return result;
    }

    // Condition codes follow the data rows below: 0 is =, 1 is <>, 2 is >, 3 is >=, 4 is <, and 5
    // is <=.
    FILTER_DATA filter(int condition, const QString &text, const QString &unit = QString())
    {
        FILTER_DATA f;
        f.condition = condition;
        f.value = text;
        // Without a unit the unit fields keep their FILTER_DATA defaults, and the text is read in
        // each cell's own unit, as the kOhm rows below show.
        if (!unit.isEmpty()) {
            f.unitID = units.value(unit);
            f.factor = c.scalar(QStringLiteral("SELECT Factor FROM Units WHERE ID = ?"), {f.unitID});
            const QVariant base =
                c.scalar(QStringLiteral("SELECT Parent_ID FROM Units WHERE ID = ?"), {f.unitID});
            // A base unit has a NULL Parent_ID, so for A or Ohm baseUnitID is left untouched
            // instead of being set to a null variant.
            if (!base.isNull())
                f.baseUnitID = base;
        }
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(c.isOpen());
        category = c.addCategory(QStringLiteral("Regulators"));
        parameter = c.addParameter(QStringLiteral("Current"));
        c.linkCategoryParameter(category, parameter);
        // The parent links set up here are what let a filter convert mA to uA and refuse to
        // compare mA with Ohm.
        ampere = c.addUnit(QStringLiteral("A"), QVariant(), 0, 1);
        milliampere = c.addUnit(QStringLiteral("mA"), ampere, -3, 2);
        microampere = c.addUnit(QStringLiteral("uA"), ampere, -6, 3);
        ohm = c.addUnit(QStringLiteral("Ohm"), QVariant(), 0, 4);
        kiloOhm = c.addUnit(QStringLiteral("kOhm"), ohm, 3, 5);
        units = {{"A", ampere}, {"mA", milliampere}, {"uA", microampere}, {"Ohm", ohm}, {"kOhm", kiloOhm}};
        QVERIFY(locations.loadTree(QStringLiteral("Location")));
    }

    void filterCases_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("cellUnit");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filterUnit");
        QTest::addColumn<bool>("accepted");

        // An invalid QVariant stands for an empty cell in the rows below.
        const QVariant none;
        // An empty cell fails every comparison, = 0 and > -5 alike, so a missing value is never
        // taken as zero.
        QTest::newRow("= 0 accepts 0") << QVariant(0.0) << "" << 0 << "0"
                                       << "" << true;
        QTest::newRow("= 0 rejects an empty cell") << none << "" << 0 << "0"
                                                   << "" << false;
        QTest::newRow("> rejects an empty cell") << none << "" << 2 << "-5"
                                                 << "" << false;
        // An empty text with a unit filters by unit alone: the cell passes only when its unit ID
        // equals the chosen one, even when its value is empty.
        QTest::newRow("unit only, same unit") << QVariant(7.0) << "mA" << 0 << ""
                                              << "mA" << true;
        QTest::newRow("unit only, empty value same unit") << none << "mA" << 0 << ""
                                                          << "mA" << true;
        QTest::newRow("unit only, other unit") << QVariant(7.0) << "uA" << 0 << ""
                                               << "mA" << false;
        QTest::newRow("unit only, no cell unit") << QVariant(7.0) << "" << 0 << ""
                                                 << "mA" << false;
        // 2.2 k against 2000 read in the cell's own unit (2 000 000) and in ohms.
        QTest::newRow("typed value in the cell's unit") << QVariant(2.2) << "kOhm" << 2 << "2000"
                                                        << "" << false;
        // With Ohm chosen, 2000 stays 2000 Ohm, and 2.2 kOhm is 2200 Ohm, which is above it.
        QTest::newRow("typed value in a chosen unit") << QVariant(2.2) << "kOhm" << 2 << "2000"
                                                      << "Ohm" << true;
        // A bare number is read in the cell's unit, so 4.7 matches 4.7 kOhm without any
        // conversion.
        QTest::newRow("4.7k equals 4.7 without unit") << QVariant(4.7) << "kOhm" << 0 << "4.7"
                                                      << "" << true;
        QTest::newRow("4.7k equals 4700 Ohm") << QVariant(4.7) << "kOhm" << 0 << "4700"
                                              << "Ohm" << true;
        // 0.01 mA and 10 uA are the same current.
        QTest::newRow("fuzzy =") << QVariant(0.01) << "mA" << 0 << "10"
                                 << "uA" << true;
        // Both sides are the same current, so <> and the strict comparisons reject while >= and <=
        // accept.
        QTest::newRow("fuzzy <>") << QVariant(0.01) << "mA" << 1 << "10"
                                  << "uA" << false;
        QTest::newRow("fuzzy >") << QVariant(0.01) << "mA" << 2 << "10"
                                 << "uA" << false;
        QTest::newRow("fuzzy >=") << QVariant(0.01) << "mA" << 3 << "10"
                                  << "uA" << true;
        QTest::newRow("fuzzy <") << QVariant(0.01) << "mA" << 4 << "10"
                                 << "uA" << false;
        QTest::newRow("fuzzy <=") << QVariant(0.01) << "mA" << 5 << "10"
                                  << "uA" << true;
        // mA and Ohm have different base units, so the cell is rejected instead of being compared
        // as a number.
        QTest::newRow("another base unit") << QVariant(5.0) << "mA" << 2 << "1"
                                           << "Ohm" << false;
        // A cell without a unit is taken in the base unit: 5000 mA is 5 A, which equals the bare
        // 5.
        QTest::newRow("cell without unit, chosen unit") << QVariant(5.0) << "" << 0 << "5000"
                                                        << "mA" << true;
        // A value that is not a number filters nothing (it once filtered as 0).
        QTest::newRow("text that is no number") << QVariant(5.0) << "" << 0 << "abc"
                                                << "" << true;
        // -1 passes >= although it is below 100, so the trailing letter does not leave 100 as the
        // bound.
        QTest::newRow("number with a unit letter") << QVariant(-1.0) << "" << 3 << "100n"
                                                   << "" << true;
        QTest::newRow("decimal comma") << QVariant(2.5) << "" << 4 << "2,6"
                                       << "" << true;
        QTest::newRow("decimal point") << QVariant(2.5) << "" << 4 << "2.6"
                                       << "" << true;
    }
    // Each row is one element "x"; the count is checked at 1 before filtering, so a later 0 can
    // only come from the filter.
    void filterCases()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, cellUnit);
        QFETCH(int, condition);
        QFETCH(QString, text);
        QFETCH(QString, filterUnit);
        QFETCH(bool, accepted);

        setRows({{QStringLiteral("x"), value, cellUnit}});
        MasterModel model;
        load(model);
        MySortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QCOMPARE(proxy.rowCount(), 1);
        proxy.setFilter(column, filter(condition, text, filterUnit));
        QCOMPARE(proxy.rowCount(), accepted ? 1 : 0);
    }

    void settingAndClearingFilters()
    {
        // In base units a is 1 A, b is 0.002 A, and c has no value.
        setRows({{"a", 1.0, "A"}, {"b", 2.0, "mA"}, {"c", QVariant(), ""}});
        MasterModel model;
        load(model);
        MySortFilterProxyModel proxy;
        // Attached before setSourceModel, so the tester also checks the signals sent while the
        // source is set.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&model);
        QCOMPARE(proxy.rowCount(), 3);

        // Against 0.5 mA, a (1000 mA) and b (2 mA) pass, and c fails because it is empty.
        proxy.setFilter(column, filter(2, "0.5", "mA"));
        QCOMPARE(names(proxy), QStringList({"a", "b"}));
        // Against 0.5 A only b, at 0.002 A, passes.
        proxy.setFilter(column, filter(4, "0.5", "A")); // replaces the column's filter
        QCOMPARE(names(proxy), QStringList({"b"}));
        // Row 0 is b, which is source row 1, yet the header reads 1, so vertical headers number
        // the proxy's own rows from 1.
        QCOMPARE(proxy.headerData(0, Qt::Vertical).toInt(), 1);

        // An empty value with no unit removes the filter; a unit cleared to an
        // invalid variant is no unit.
        proxy.setFilter(column, filter(0, ""));
        QCOMPARE(proxy.rowCount(), 3);
        // The column's entry is removed, not kept as an empty filter.
        QVERIFY(proxy.filters().isEmpty());
        proxy.setFilter(column, filter(0, "")); // nothing to remove
        QCOMPARE(proxy.rowCount(), 3);

        // With no unit, 1 is read in each cell's unit: a (1 A) matches, b (2 mA) does not, and c
        // is empty.
        proxy.setFilter(column, filter(0, "1"));
        QCOMPARE(proxy.rowCount(), 1);
        // Drops the filters of all columns at once.
        proxy.clearFilters();
        QCOMPARE(proxy.rowCount(), 3);
    }

    void everyFilterMustPass()
    {
        // A second parameter column: a row whose first filtered cell is empty
        // is rejected even when the second filter passes.
        const int voltage = c.addParameter(QStringLiteral("Voltage"));
        // The link makes models loaded below show a second parameter column at column + 1.
        c.linkCategoryParameter(category, voltage);
        setRows({{"both", 1.0, "A"}, {"second only", QVariant(), ""}});
        // Looked up by name because setRows does not return the IDs it creates.
        const int both = c.scalar("SELECT ID FROM elements WHERE Name = 'both'").toInt();
        const int secondOnly = c.scalar("SELECT ID FROM elements WHERE Name = 'second only'").toInt();
        c.setValue(both, voltage, 5.0);
        c.setValue(secondOnly, voltage, 5.0);
        MasterModel model;
        load(model);
        MySortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        // Both rows hold 5 here, so this filter alone keeps both.
        proxy.setFilter(column + 1, filter(0, "5"));
        QCOMPARE(proxy.rowCount(), 2);
        // "second only" has no current, so >= 0 rejects it although its voltage filter passes.
        proxy.setFilter(column, filter(3, "0"));
        QCOMPARE(names(proxy), QStringList({"both"}));
        // Unlinks Voltage again; the link is stored in the shared database and would otherwise add
        // a column to every later test's model.
        QVERIFY(c.exec(QStringLiteral("DELETE FROM Category_Pointers WHERE Pointer_ID = ?"), {voltage}));
    }

    void parameterColumnsSortInBaseUnits()
    {
        // Compared in base units these are 470, 4700, nothing and 47.
        setRows({{"470", 470.0, ""}, {"4.7k", 4.7, "kOhm"}, {"empty", QVariant(), ""}, {"47", 47.0, "Ohm"}});
        MasterModel model;
        load(model);
        MySortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.sort(column, Qt::AscendingOrder);
        // The empty cell comes first in ascending order, and 4.7k lands after 470 because it sorts
        // as 4700.
        QCOMPARE(names(proxy), QStringList({"empty", "47", "470", "4.7k"}));
        // Here too the header numbers proxy rows, so the fourth row reads 4.
        QCOMPARE(proxy.headerData(3, Qt::Vertical).toInt(), 4);
    }

    void severalKeysSurviveFiltersAndEdits()
    {
        // The fourth field is the quantity, which tells the three "a" rows apart.
        setRows({{"b", 1.0, "A", 5},
                 {"a", 1.0, "A", 9},
                 {"a", 1.0, "A", 2},
                 {"c", 2.0, "A", 1},
                 {"a", 3.0, "A", 4}});
        MasterModel model;
        load(model);
        MySortFilterProxyModel proxy;
        // Keeps the proxy re-sorting and re-filtering on source changes, which the edit and
        // refresh below depend on.
        proxy.setDynamicSortFilter(true);
        proxy.setSourceModel(&model);
        // Value descending, then name ascending, then quantity descending.
        proxy.setSortKeys({{column, Qt::DescendingOrder},
                           {Catalogue::NameColumn, Qt::AscendingOrder},
                           {Catalogue::QuantityColumn, Qt::DescendingOrder}});
        // Name and quantity are joined so that rows with the same name can still be told apart.
        auto order = [&] {
            QStringList result;
            for (int row = 0; row < proxy.rowCount(); ++row)
                result << proxy.index(row, Catalogue::NameColumn).data().toString() +
                              proxy.index(row, Catalogue::QuantityColumn).data().toString();
            return result;
        };
        // Values are 3 for a4, 2 for c1 and 1 for the rest; among the 1s, names put a9 and a2
        // before b5, and quantity descending puts 9 before 2.
        QCOMPARE(order(), QStringList({"a4", "c1", "a9", "a2", "b5"}));

        // Below 2.5 A only a4 (3 A) is removed, and the rest keep their multi-key order.
        proxy.setFilter(column, filter(4, "2.5", "A"));
        QCOMPARE(order(), QStringList({"c1", "a9", "a2", "b5"}));
        proxy.clearFilters();
        QCOMPARE(order(), QStringList({"a4", "c1", "a9", "a2", "b5"}));

        // Editing a value re-sorts with every key still in force.
        const int row = model.rowOfId(c.scalar("SELECT ID FROM elements WHERE Quantity = 5"));
        // b5 goes from 1 to 2 and now ties with c1 on value, so the name key moves it before c1.
        QVERIFY(model.setData(model.index(row, column), 2.0));
        QCOMPARE(order(), QStringList({"a4", "b5", "c1", "a9", "a2"}));

        // A reload resets the model, and the same order must come back, so the keys survive it.
        model.refresh();
        QCOMPARE(order(), QStringList({"a4", "b5", "c1", "a9", "a2"}));
    }

    // Each row: elements as "name value quantity" in ID order (the quantity
    // names an element), the sort keys as columns with "+" or "-", parameter
    // values set one after another as "quantity=value", and the order of the
    // elements, as name and quantity, after each step.
    void editsKeepTheSortCurrent_data()
    {
        // Each row describes elements, sort keys, edits and expected orders in the compact text
        // form explained above.
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("orders");

        // Qt placed a changed row again only when its first key changed.
        QTest::newRow("an edit of the second key")
            << QStringList{"a 1 1", "a 2 2", "b 0 3"} << "name+ value+" << QStringList{"1=3"}
            << QStringList{"a1 a2 b3", "a2 a1 b3"};
        // Under value descending a2 (2) starts before a1 (1); setting a2 to 0 swaps them, while b3
        // stays last by name.
        QTest::newRow("an edit of a descending second key")
            << QStringList{"a 1 1", "a 2 2", "b 0 3"} << "name+ value-" << QStringList{"2=0"}
            << QStringList{"a2 a1 b3", "a1 a2 b3"};
        // Qt put a changed row after the rows equal to it.
        QTest::newRow("tied rows after an edit")
            << QStringList{"x 1 1", "x 1 2", "x 1 3"} << "value+" << QStringList{"1=2", "1=1"}
            << QStringList{"x1 x2 x3", "x2 x3 x1", "x1 x2 x3"};
        // The name key adds nothing among all-x rows: x1 set to 0 drops to the end under value-,
        // and set back to 1 it returns to its place in source order, as in the row above.
        QTest::newRow("tied rows, descending")
            << QStringList{"x 1 1", "x 1 2", "x 1 3"} << "value- name+" << QStringList{"1=0", "1=1"}
            << QStringList{"x1 x2 x3", "x2 x3 x1", "x1 x2 x3"};
        // Shown as text, sorted as numbers.
        QTest::newRow("quantities") << QStringList{"x 0 10", "y 0 9", "z 0 100"} << "quantity+"
                                    << QStringList{} << QStringList{"y9 x10 z100"};
    }
    // Builds the elements without units, turns the key text into SortKeys, checks the first order,
    // then applies each edit and checks the order after it.
    void editsKeepTheSortCurrent()
    {
        QFETCH(QStringList, elements);
        QFETCH(QString, keys);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, orders);
        QList<Row> rows;
        for (const QString &element : elements) {
            const QStringList parts = element.split(QLatin1Char(' '));
            // Parts are name, value and quantity; no unit is given, so values compare as stored.
            rows.append({parts[0], parts[1].toDouble(), QString(), parts[2].toInt()});
        }
        setRows(rows);
        MasterModel model;
        load(model);
        MySortFilterProxyModel proxy;
        proxy.setDynamicSortFilter(true);
        proxy.setSourceModel(&model);
        const QMap<QString, int> columns = {
            {"name", Catalogue::NameColumn}, {"value", column}, {"quantity", Catalogue::QuantityColumn}};
        QList<MySortFilterProxyModel::SortKey> sortKeys;
        // chopped(1) strips the trailing + or -, leaving the column name to look up; the sign
        // picks the direction.
        for (const QString &key : keys.split(QLatin1Char(' ')))
            sortKeys.append({columns.value(key.chopped(1)),
                             key.endsWith(QLatin1Char('+')) ? Qt::AscendingOrder : Qt::DescendingOrder});
        proxy.setSortKeys(sortKeys);
        const auto order = [&] {
            QStringList result;
            for (int row = 0; row < proxy.rowCount(); ++row)
                result << proxy.index(row, Catalogue::NameColumn).data().toString() +
                              proxy.index(row, Catalogue::QuantityColumn).data().toString();
            return result.join(QLatin1Char(' '));
        };
        // orders holds one entry more than edits: the first is the order before any edit, and
        // entry i + 1 follows edit i.
        QCOMPARE(order(), orders.first());
        for (int i = 0; i < edits.size(); ++i) {
            const QStringList edit = edits.at(i).split(QLatin1Char('='));
            // The quantity is the element's handle, so quantities within one data row must be
            // distinct for the edit to reach the intended element.
            const int row = model.rowOfId(
                c.scalar(QStringLiteral("SELECT ID FROM elements WHERE Quantity = ?"), {edit[0]}));
            QVERIFY(model.setData(model.index(row, column), edit[1].toDouble()));
            QCOMPARE(order(), orders.at(i + 1));
        }
        // A filter change and a reload keep it.
        proxy.setFilter(column, filter(3, QStringLiteral("-1")));
        // Every value in the rows is at least 0, so >= -1 hides nothing and the last order must
        // still stand.
        QCOMPARE(order(), orders.last());
        QVERIFY(model.refresh());
        QCOMPARE(order(), orders.last());
    }
};

TRELVIK_TEST_MAIN(TestMySortFilterProxyModel)
#include "tst_mysortfilterproxymodel.moc"
