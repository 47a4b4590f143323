// Loading the elements model and what its cells show.

#include "tests/catalogue/mastermodeltesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/localescope.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/treewidget_editable.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTextDocument>

using namespace Catalogue;

// Each test function, and each data row, gets a catalogue built for it alone. The rows are added
// through the fixture and then loaded with makeMasterModel. Where a QAbstractItemModelTester is
// attached, any breach of the item-model contract during the load fails the test.
class TestMasterModel : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and dropped in cleanup, so no rows carry from one test function or data
    // row to the next. This is why the data-driven tests can add the same units and parameters
    // again on every row.
    std::unique_ptr<CatalogueFixture> catalogue;

    // selectByCategories and selectByLocations take their IDs as a QVariantList; this turns a
    // brace list of ints into one.
    static QVariantList ids(std::initializer_list<int> values)
    {
        return QVariantList(values.begin(), values.end());
    }

    // The ID of the Category_Pointers row that links the category to the parameter. It is what
    // LinkIdRole should report, and it is 0 when no such link exists, because a null scalar
    // converts to 0.
    int linkId(int category, int parameter)
    {
        return catalogue
            ->scalar(QStringLiteral("SELECT ID FROM Category_Pointers WHERE Category_ID = ? AND "
                                    "Pointer_ID = ?"),
                     {category, parameter})
            .toInt();
    }

private slots:
    // QtTest calls this before every test function and every data row. Settings are reset before
    // the fixture is built, since the location and image tests assign GlobalSettings values
    // directly.
    void init()
    {
        resetCatalogueSettings();
        catalogue = std::make_unique<CatalogueFixture>();
        QVERIFY(catalogue->isOpen());
    }

    // QtTest also calls this after a failed check, so a test that fails halfway still releases its
    // database.
    void cleanup() { catalogue.reset(); }

    // Parent links 7, 3, 9; Child 1 links 9, 3, 5; Child 2 links 3, 9. The only parameters all
    // three share are 3 and 9. They are expected as P3 then P9, the order Parent linked them in,
    // and with Parent's link IDs; Child 1's order would give P9 first.
    void commonParametersFollowTheChosenCategorysLinkOrder()
    {
        // The leading 0 makes p[i] the ID of parameter Pi, so the indexes used below match the
        // names.
        QList<int> p{0};
        for (int i = 1; i <= 9; ++i)
            p << catalogue->addParameter(QStringLiteral("P%1").arg(i),
                                         QStringLiteral("Description %1").arg(i));
        const int parent = catalogue->addCategory(QStringLiteral("Parent"));
        const int child1 = catalogue->addCategory(QStringLiteral("Child 1"), parent);
        const int child2 = catalogue->addCategory(QStringLiteral("Child 2"), parent);
        for (int i : {7, 3, 9})
            catalogue->linkCategoryParameter(parent, p[i]);
        for (int i : {9, 3, 5})
            catalogue->linkCategoryParameter(child1, p[i]);
        for (int i : {3, 9})
            catalogue->linkCategoryParameter(child2, p[i]);
        // The element sits in Child 1 only, yet it is listed when its category is one of the three
        // chosen.
        catalogue->addElement({QStringLiteral("E"), child1});

        // Nothing is scripted here, so the closing VERIFY_PROMPTS holds the load to no prompt at
        // all.
        ScriptedPrompts prompts;
        auto model = makeMasterModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts the loads that pass new parameter titles to the header; the first argument
        // carries the list of titles.
        QSignalSpy header(model.get(), &MasterModel::needUpdateParamsHeader);
        QVERIFY(model->selectByCategories(ids({parent, child1, child2})));

        QCOMPARE(parameterFields(*model), QStringList({QStringLiteral("Parameter_%1").arg(p[3]),
                                                       QStringLiteral("Parameter_%1").arg(p[9])}));
        QCOMPARE(model->parameterCount(), 2);
        QCOMPARE(model->rowCount(), 1);
        // Parameter sections start right after the common ones, so section walks
        // FirstParameterColumn, then FirstParameterColumn + 1, in step with 3 and 9.
        int section = FirstParameterColumn;
        for (int i : {3, 9}) {
            QCOMPARE(model->headerData(section, Qt::Horizontal).toString(), QStringLiteral("P%1").arg(i));
            QCOMPARE(model->headerData(section, Qt::Horizontal, LinkIdRole).toInt(), linkId(parent, p[i]));
            QCOMPARE(model->headerData(section, Qt::Horizontal, LinkCategoryRole).toInt(), parent);
            QCOMPARE(model->headerData(section, Qt::Horizontal, ParameterIdRole).toInt(), p[i]);
            // The description is data: the tooltip shows it as plain text.
            QCOMPARE(model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString(),
                     Qt::convertFromPlainText(QStringLiteral("Description %1").arg(i), Qt::WhiteSpaceNormal));
            ++section;
        }
        // A single load by categories emits once, with the titles in column order.
        QCOMPARE(header.count(), 1);
        QCOMPARE(header.at(0).at(0).toStringList(),
                 QStringList({QStringLiteral("P3"), QStringLiteral("P9")}));

        // A load by locations has no parameter columns but keeps the count of
        // the last load by categories, and tells the header nothing.
        QVERIFY(model->selectByLocations(ids({0})));
        // Only the common columns remain, since parameter sections would start at
        // FirstParameterColumn.
        QCOMPARE(model->columnCount(), int(FirstParameterColumn));
        QCOMPARE(model->parameterCount(), 2);
        QCOMPARE(header.count(), 1);
        VERIFY_PROMPTS(prompts);
    }

    // Parent has P1 and Child has P2, so together they share nothing. The first load, of Parent
    // alone, still gets one parameter, which shows the second load is what empties it.
    void categoriesWithoutACommonParameterGiveTheCommonColumnsOnly()
    {
        const int p1 = catalogue->addParameter(QStringLiteral("P1"));
        const int p2 = catalogue->addParameter(QStringLiteral("P2"));
        const int parent = catalogue->addCategory(QStringLiteral("Parent"));
        const int child = catalogue->addCategory(QStringLiteral("Child"), parent);
        catalogue->linkCategoryParameter(parent, p1);
        catalogue->linkCategoryParameter(child, p2);

        auto model = makeMasterModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model->selectByCategories(ids({parent})));
        QCOMPARE(model->parameterCount(), 1);
        // Made after the first load, so only the load of both categories is counted.
        QSignalSpy header(model.get(), &MasterModel::needUpdateParamsHeader);
        QVERIFY(model->selectByCategories(ids({parent, child})));
        QCOMPARE(model->columnCount(), int(FirstParameterColumn));
        QCOMPARE(model->parameterCount(), 0);
        // The count drops from 1 to 0, yet the header gets no signal when no parameter column is
        // left.
        QCOMPARE(header.count(), 0);
    }

    // One INTERSECT per category ran into SQLite's limit of 500 terms.
    void sixHundredCategoriesLoadTheirCommonParameters()
    {
        // Shared is linked to every category and Own to Top alone, so Shared must be the only
        // common parameter.
        const int shared = catalogue->addParameter(QStringLiteral("Shared"));
        const int own = catalogue->addParameter(QStringLiteral("Own"));
        // One transaction around the 600 category inserts and links keeps the setup short; the
        // commit is checked so a failed setup is not mistaken for a model fault.
        QVERIFY(catalogue->db().transaction());
        const int top = catalogue->addCategory(QStringLiteral("Top"));
        QVariantList subtree{top};
        catalogue->linkCategoryParameter(top, own);
        // Top plus 599 children gives 600 category IDs, more than the term limit named above.
        for (int i = 0; i < 599; ++i)
            subtree << catalogue->addCategory(QStringLiteral("Child %1").arg(i), top);
        for (const QVariant &category : qAsConst(subtree))
            catalogue->linkCategoryParameter(category.toInt(), shared);
        QVERIFY(catalogue->db().commit());

        ScriptedPrompts prompts;
        auto model = makeMasterModel();
        QVERIFY(model->selectByCategories(subtree));
        QCOMPARE(parameterFields(*model), QStringList{QStringLiteral("Parameter_%1").arg(shared)});
        VERIFY_PROMPTS(prompts);
    }

    // 300 elements are loaded and all of them must be present as soon as selectByCategories
    // returns. That means one reset, no rowsInserted signal and nothing left to fetch, so views
    // and lookups never see a partial table.
    void everyRowIsThereWhenTheLoadReturns()
    {
        const int category = catalogue->addCategory(QStringLiteral("Many"));
        QVERIFY(catalogue->db().transaction());
        for (int i = 0; i < 300; ++i)
            catalogue->addElement({QStringLiteral("E%1").arg(i), category});
        QVERIFY(catalogue->db().commit());

        auto model = makeMasterModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model.get(), &QAbstractItemModel::rowsInserted);
        QVERIFY(model->selectByCategories(ids({category})));
        QCOMPARE(model->rowCount(), 300);
        QVERIFY(!model->canFetchMore());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);

        // Rows come in ascending ID order, which the lookup by ID relies on.
        const QVariantList elementIds =
            catalogue->column(QStringLiteral("SELECT ID FROM elements ORDER BY ID"));
        // With rows in ID order, the last ID is row 299 and the 124th ID is row 123. An unknown ID
        // or a null one gives -1.
        QCOMPARE(model->rowOfId(elementIds.last()), 299);
        QCOMPARE(model->rowOfId(elementIds.at(123)), 123);
        QCOMPARE(model->rowOfId(999999), -1);
        QCOMPARE(model->rowOfId(QVariant()), -1);
    }

    void onlyElementsWithAParameterRowAreListed()
    {
        const int category = catalogue->addCategory(QStringLiteral("C"));
        const int listed = catalogue->addElement({QStringLiteral("Listed"), category});
        // Bare is inserted by plain SQL instead of through addElement, and the model must leave it
        // out.
        QVERIFY(catalogue->exec(QStringLiteral("INSERT INTO elements (Name, Category_ID) VALUES ('Bare', ?)"),
                                {category}));
        // An element with ID 0 must not appear once per "Parameters" row in the empty model.
        QVERIFY(catalogue->exec(
            QStringLiteral("INSERT INTO elements (ID, Name, Category_ID) VALUES (0, 'Zero', ?)"),
            {category}));

        auto model = makeMasterModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model->selectByCategories(ids({category})));
        QCOMPARE(model->rowCount(), 1);
        // The single row left is the element made through the fixture.
        QCOMPARE(model->data(model->index(0, IdColumn)).toInt(), listed);

        // selectNone empties the rows but keeps the common columns, as used when a table is first
        // built.
        QVERIFY(model->selectNone());
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->columnCount(), int(FirstParameterColumn));
    }

    void aFailedQueryIsReportedAndKeepsTheCommonColumns()
    {
        ScriptedPrompts prompts;
        // The failed query must raise exactly one warning prompt, identified by this string.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("MasterModel::setQuery"));
        auto model = makeMasterModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // setQuery reports the failure by returning false, and the model is left empty but with
        // its common columns.
        QVERIFY(!model->setQuery(QStringLiteral("SELECT nothing FROM nowhere")));
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->columnCount(), int(FirstParameterColumn));
        // The user's and default titles survive any load.
        QCOMPARE(model->headerData(NameColumn, Qt::Horizontal).toString(), QStringLiteral("Name"));
        VERIFY_PROMPTS(prompts);
    }

    // Columns: the stored value, the unit's name (empty for none), the text shown, and the unit's
    // power of ten. The last column says whether the unit has a base unit. For example, 4.7 in k
    // shows "4.7k" with factor 3 and Ohm as base. 100 in Ohm shows "100Ohm" with factor 0 and no
    // base, since Ohm is itself a base unit.
    void parameterCellsShowTheValueWithItsUnit_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QVariant>("display");
        QTest::addColumn<int>("factor");
        QTest::addColumn<bool>("hasBase");

        QTest::newRow("value with unit") << QVariant(4.7) << "k" << QVariant("4.7k") << 3 << true;
        QTest::newRow("value without unit") << QVariant(0.25) << "" << QVariant("0.25") << 0 << false;
        QTest::newRow("whole value") << QVariant(100) << "Ohm" << QVariant("100Ohm") << 0 << false;
        QTest::newRow("unit without value") << QVariant() << "Ohm" << QVariant("Ohm") << 0 << false;
        QTest::newRow("neither") << QVariant() << "" << QVariant() << 0 << false;
    }

    void parameterCellsShowTheValueWithItsUnit()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, unit);
        QFETCH(QVariant, display);
        QFETCH(int, factor);
        QFETCH(bool, hasBase);

        // Ohm is a base unit with factor 0 and order 1. k points to Ohm with factor 3 and order 2,
        // matching the factor, base and order expected in the roles below.
        const int ohm = catalogue->addUnit(QStringLiteral("Ohm"), QVariant(), 0, 1);
        const int kilo = catalogue->addUnit(QStringLiteral("k"), ohm, 3, 2);
        const int resistance = catalogue->addParameter(QStringLiteral("R"));
        const int category = catalogue->addCategory(QStringLiteral("Resistors"));
        catalogue->linkCategoryParameter(category, resistance);
        const int element = catalogue->addElement({QStringLiteral("R1"), category});
        // Chooses the unit's ID from the row's unit name; an empty name stores no unit.
        const QVariant unitId =
            unit.isEmpty() ? QVariant() : QVariant(unit == QLatin1String("k") ? kilo : ohm);
        catalogue->setValue(element, resistance, value, unitId);

        auto model = makeMasterModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model->selectByCategories(ids({category})));
        const QModelIndex cell = model->index(0, FirstParameterColumn);
        QCOMPARE(model->data(cell), display);
        // The edit role carries the bare number with no unit text, and is null when no value is
        // stored.
        QCOMPARE(model->data(cell, Qt::EditRole).isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(model->data(cell, Qt::EditRole).toDouble(), value.toDouble());
        // The unit ID comes back as stored, a null QVariant when the row has no unit.
        QCOMPARE(model->parameterUnit(0, FirstParameterColumn), unitId);
        QCOMPARE(model->data(cell, UnitFactorRole), QVariant(factor));
        QCOMPARE(model->data(cell, UnitBaseRole), QVariant(hasBase ? ohm : 0));
        // With no unit the order is 0; otherwise it is the order given to addUnit, 2 for k and 1
        // for Ohm.
        QCOMPARE(model->data(cell, UnitOrderRole), QVariant(unit.isEmpty()               ? 0
                                                            : unit == QLatin1String("k") ? 2
                                                                                         : 1));
    }

    // The tables, their tooltips and the printout all show the display role.
    void numbersAreShownInOneConvention_data()
    {
        // Each row gives a locale and the text expected for 4.7 k and for a price of 1234.5. The
        // decimal separator follows the locale, a point in C and a comma in ru_RU and de_DE.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("price");
        QTest::newRow("C") << "C"
                           << "4.7k"
                           << "1234.5";
        QTest::newRow("ru_RU") << "ru_RU"
                               << "4,7k"
                               << "1234,5";
        QTest::newRow("de_DE") << "de_DE"
                               << "4,7k"
                               << "1234,5";
    }
    void numbersAreShownInOneConvention()
    {
        QFETCH(QString, locale);
        QFETCH(QString, parameter);
        QFETCH(QString, price);
        // The row's locale applies while this scope object lives, so it covers the load and every
        // check below.
        LocaleScope scope(locale);
        const int ohm = catalogue->addUnit(QStringLiteral("Ohm"), QVariant(), 0, 1);
        const int kilo = catalogue->addUnit(QStringLiteral("k"), ohm, 3, 2);
        const int resistance = catalogue->addParameter(QStringLiteral("R"));
        const int category = catalogue->addCategory(QStringLiteral("Resistors"));
        catalogue->linkCategoryParameter(category, resistance);
        // An element with no location and a quantity of a million, to catch any digit grouping in
        // the quantity column.
        CatalogueFixture::Element r1{QStringLiteral("R1"), category, QVariant(), 1000000};
        r1.priceInput = 1234.5;
        catalogue->setValue(catalogue->addElement(r1), resistance, 4.7, kilo);

        auto model = makeMasterModel();
        QVERIFY(model->selectByCategories(ids({category})));
        QCOMPARE(model->index(0, FirstParameterColumn).data().toString(), parameter);
        QCOMPARE(model->index(0, PriceInputColumn).data().toString(), price);
        QCOMPARE(model->index(0, QuantityColumn).data().toString(),
                 QStringLiteral("1000000")); // no digit groups
        // The edit role keeps the price as a number, whatever the locale shows.
        QCOMPARE(model->index(0, PriceInputColumn).data(Qt::EditRole).toDouble(), 1234.5);
        // No output price was set, so the cell shows nothing rather than 0.
        QVERIFY(model->index(0, PriceOutputColumn).data().isNull());
    }

    // The rows imply a minimum of 5: a quantity of 4 is marked and 5 is not. An unsaved edit
    // decides the mark instead of the stored value: 10 stored but 2 pending is marked, while 3
    // stored but 8 pending is not.
    void lowStockIsHighlighted_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QVariant>("pending");
        QTest::addColumn<bool>("highlighted");

        QTest::newRow("below the minimum") << 4 << QVariant() << true;
        QTest::newRow("at the minimum") << 5 << QVariant() << false;
        QTest::newRow("taken below, not yet saved") << 10 << QVariant(2) << true;
        QTest::newRow("put back, not yet saved") << 3 << QVariant(8) << false;
    }

    void lowStockIsHighlighted()
    {
        QFETCH(int, quantity);
        QFETCH(QVariant, pending);
        QFETCH(bool, highlighted);

        const int parameter = catalogue->addParameter(QStringLiteral("P"));
        const int category = catalogue->addCategory(QStringLiteral("C"));
        catalogue->linkCategoryParameter(category, parameter);
        catalogue->addElement({QStringLiteral("E"), category, QVariant(), quantity});

        auto model = makeMasterModel();
        QVERIFY(model->selectByCategories(ids({category})));
        // setData stores the new quantity only as a pending edit; the highlight must already
        // follow it.
        if (pending.isValid())
            QVERIFY(model->setData(model->index(0, QuantityColumn), pending));
        // The colour applies across the row, common and parameter columns alike, not only to the
        // quantity cell.
        for (int column :
             {int(NameColumn), int(QuantityColumn), int(NoteColumn), int(FirstParameterColumn)}) {
            const QVariant colour = model->data(model->index(0, column), Qt::ForegroundRole);
            QCOMPARE(colour.isValid(), highlighted);
            if (highlighted)
                QCOMPARE(colour.value<QColor>(), QColor(Qt::red));
        }
    }

    // With the full-path setting, the location reads from the root down, joined by "->".
    void locationShowsItsNameOrItsPath_data()
    {
        QTest::addColumn<bool>("fullPath");
        QTest::addColumn<QString>("shown");

        QTest::newRow("name") << false << "Box";
        QTest::newRow("full path") << true << "Cabinet->Drawer 1->Box";
    }

    void locationShowsItsNameOrItsPath()
    {
        QFETCH(bool, fullPath);
        QFETCH(QString, shown);
        // Assigned directly; init resets the settings before the next row.
        GlobalSettings::locationFullPath = fullPath;

        const int cabinet = catalogue->addLocation(QStringLiteral("Cabinet"));
        const int drawer = catalogue->addLocation(QStringLiteral("Drawer 1"), cabinet);
        const int box = catalogue->addLocation(QStringLiteral("Box"), drawer);
        const int category = catalogue->addCategory(QStringLiteral("C"));
        catalogue->addElement({QStringLiteral("In the box"), category, box});
        catalogue->addElement({QStringLiteral("Nowhere"), category});
        // Location 999 has no node in the tree, which must give an empty text, while Nowhere, with
        // no location at all, gives null.
        catalogue->addElement({QStringLiteral("Unknown place"), category, 999});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));

        // The loaded location tree is where the model gets the names and paths of locations.
        auto model = makeMasterModel(&tree);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model->selectByCategories(ids({category})));
        QCOMPARE(model->data(model->index(0, LocationColumn)).toString(), shown);
        QCOMPARE(model->data(model->index(0, LocationColumn), Qt::EditRole).toInt(), box);
        QVERIFY(model->data(model->index(1, LocationColumn)).isNull());
        QVERIFY(model->data(model->index(2, LocationColumn)).toString().isEmpty());
        // The location is searched by every element table: one more from the same place.
        QVERIFY(model->selectByLocations(ids({cabinet, drawer, box})));
        // Only the element in Box has one of the chosen locations; the one with no location and
        // the one with an unknown location are not listed.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0, LocationColumn)).toString(), shown);
    }

    void relatedRowsGiveNamesIconsAndImagePaths()
    {
        // The image files are placed under the program folder, which is what %AppDir% in the
        // settings below must resolve to for the paths to match.
        const QString packageFolder = catalogue->folders().programDir() + QStringLiteral("/Images_Package");
        const QString locationFolder = catalogue->folders().programDir() + QStringLiteral("/Images_Location");
        QVERIFY(QDir().mkpath(packageFolder));
        QVERIFY(QDir().mkpath(locationFolder));
        for (const QString &path :
             {packageFolder + QStringLiteral("/so8.png"), locationFolder + QStringLiteral("/box.png")}) {
            QFile image(path);
            // Opening for writing creates an empty file; only its existence matters here, not its
            // content.
            QVERIFY(image.open(QIODevice::WriteOnly));
        }
        GlobalSettings::defaultFolderImagesPackage = QStringLiteral("%AppDir%/Images_Package");
        GlobalSettings::defaultFolderImagesLocation = QStringLiteral("%AppDir%/Images_Location");

        // SO8 has an image that exists, Gone names a file that does not, and Plain has no image at
        // all.
        const int so8 = catalogue->addPackage(QStringLiteral("SO8"), QStringLiteral("so8.png"));
        const int gone = catalogue->addPackage(QStringLiteral("Gone"), QStringLiteral("missing.png"));
        const int plain = catalogue->addPackage(QStringLiteral("Plain"));
        const int shop =
            catalogue->addProvider(QStringLiteral("Shop"), QStringLiteral("https://shop.example"));
        const int box = catalogue->addLocation(QStringLiteral("Box"));
        const int shelf = catalogue->addLocation(QStringLiteral("Shelf"));
        QVERIFY(catalogue->exec(QStringLiteral("UPDATE Location SET Image = 'box.png' WHERE ID = ?"), {box}));
        const int category = catalogue->addCategory(QStringLiteral("C"));
        const int first = catalogue->addElement({QStringLiteral("A"), category, box, 1, {}, so8, shop});
        catalogue->addElement({QStringLiteral("B"), category, shelf, 1, {}, gone});
        catalogue->addElement({QStringLiteral("C"), category, shelf, 1, {}, plain});
        // Only element A has a preview, so only row 0 gets an icon in the name column.
        QVERIFY(
            catalogue->exec(QStringLiteral("UPDATE elements SET Preview = 'a.png' WHERE ID = ?"), {first}));
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));

        auto model = makeMasterModel(&tree);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model->selectByCategories(ids({category})));
        // Reads one role from one cell of the loaded model.
        auto cell = [&](int row, int column, int role) {
            return model->data(model->index(row, column), role);
        };

        QCOMPARE(cell(0, PackageColumn, Qt::DisplayRole).toString(), QStringLiteral("SO8"));
        QCOMPARE(cell(0, ProviderColumn, Qt::DisplayRole).toString(), QStringLiteral("Shop"));
        // RelatedRowRole gives the related row's extra field: the link for a provider, and the
        // image file name for a package.
        QCOMPARE(cell(0, ProviderColumn, RelatedRowRole).toString(), QStringLiteral("https://shop.example"));
        QCOMPARE(cell(0, PackageColumn, RelatedRowRole).toString(), QStringLiteral("so8.png"));
        QCOMPARE(cell(0, PackageColumn, PackageImagePathRole).toString(),
                 packageFolder + QStringLiteral("/so8.png"));
        QCOMPARE(cell(0, LocationColumn, LocationImagePathRole).toString(),
                 locationFolder + QStringLiteral("/box.png"));
        QVERIFY(cell(0, NameColumn, Qt::DecorationRole).canConvert<QIcon>());
        QVERIFY(cell(0, PackageColumn, Qt::DecorationRole).canConvert<QIcon>());
        QVERIFY(cell(0, LocationColumn, Qt::DecorationRole).canConvert<QIcon>());
        // An image that does not exist still marks the package, but gives no path.
        QVERIFY(cell(1, PackageColumn, Qt::DecorationRole).canConvert<QIcon>());
        // Row 1's package names an image that was never created, so there is an icon but no path.
        // Its location, Shelf, has no image, so neither role is set there.
        QVERIFY(!cell(1, PackageColumn, PackageImagePathRole).isValid());
        QVERIFY(!cell(1, NameColumn, Qt::DecorationRole).isValid());
        QVERIFY(!cell(1, LocationColumn, Qt::DecorationRole).isValid());
        QVERIFY(!cell(1, LocationColumn, LocationImagePathRole).isValid());
        // Plain has no image, so no icon.
        QVERIFY(!cell(2, PackageColumn, Qt::DecorationRole).isValid());
        // No provider: no name and no link.
        QVERIFY(!cell(1, ProviderColumn, Qt::DisplayRole).isValid());
        // Element B was given no provider.
        QVERIFY(!cell(1, ProviderColumn, RelatedRowRole).isValid());
    }
};

// The class is declared in this source file, so the moc output included next is needed for
// Q_OBJECT.
TRELVIK_TEST_MAIN(TestMasterModel)
#include "tst_mastermodel.moc"
