/*
 * Tests DatabaseUpgrader::upgrade() on catalogues built from SQL statement lists that imitate
 * older on-disk forms. The namespace helpers build those lists in layers: oldBaseTables() is the
 * shared base, oldForm() adds the old Units and Parameters, and withOrphans() and withUnitTexts()
 * extend or vary it. Most tests open a CatalogueFixture on such a list, install ScriptedPrompts to
 * catch message boxes, run upgrade() and check the prompts with VERIFY_PROMPTS. They then read the
 * schema and rows back through the fixture. Several tests run upgrade() a second time and compare
 * CatalogueFixture::dump() output to show that a finished conversion is not redone.
 */
#include "app/catalogueschema.h"
#include "app/databaseupgrader.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A catalogue as older versions wrote it: no "Units_Pointers", link tables
// without cascades, "Parameters" without "ParamID_UnitID" and an old "Units".
// The parameter definitions have the IDs 3 and 7; category 1 lists Power (7)
// before Resistance (3), and the link IDs have gaps as after deletions.
QStringList oldBaseTables()
{
    // IDs are written out so the tests can check order and renumbering. The Category_Pointers IDs
    // 2, 4, 9 and 11 give the link order 1:7, 2:3, 1:3, 2:7, and the conversion must keep that
    // order. Element 2 has a NULL Provider_ID.
    return {
        "CREATE TABLE elements (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Marking TEXT, Package_ID "
        "INTEGER, "
        "Description TEXT, Location_ID INTEGER, Category_ID INTEGER, Quantity INTEGER, Price_Input REAL, "
        "Price_Output REAL, Provider_ID INTEGER, Datasheet TEXT)",
        "CREATE TABLE Category (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Parent_ID INTEGER)",
        "CREATE TABLE Location (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Parent_ID INTEGER)",
        "CREATE TABLE Packages (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT)",
        "CREATE TABLE Providers (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT)",
        "CREATE TABLE Pointers (ID INTEGER PRIMARY KEY AUTOINCREMENT, Column_Name TEXT)",
        "CREATE TABLE Category_Pointers (ID INTEGER PRIMARY KEY AUTOINCREMENT, Category_ID INTEGER, "
        "Pointer_ID INTEGER)",
        "CREATE TABLE Category_Packages (ID INTEGER PRIMARY KEY AUTOINCREMENT, Category_ID INTEGER, "
        "Package_ID INTEGER)",
        "CREATE TABLE Category_Providers (ID INTEGER PRIMARY KEY AUTOINCREMENT, Category_ID INTEGER, "
        "Provider_ID INTEGER)",
        "INSERT INTO Category (ID, Name) VALUES (1, 'Resistors'), (2, 'Capacitors')",
        "INSERT INTO Location (ID, Name) VALUES (1, 'Drawer')",
        "INSERT INTO Packages (ID, Name) VALUES (1, '0805'), (2, 'TO-92')",
        "INSERT INTO Providers (ID, Name) VALUES (1, 'Shop')",
        "INSERT INTO Pointers (ID, Column_Name) VALUES (3, 'Resistance'), (7, 'Power')",
        "INSERT INTO Category_Pointers (ID, Category_ID, Pointer_ID) VALUES (2, 1, 7), (4, 2, 3), (9, 1, 3), "
        "(11, 2, 7)",
        "INSERT INTO Category_Packages (ID, Category_ID, Package_ID) VALUES (1, 1, 1), (5, 2, 2)",
        "INSERT INTO Category_Providers (ID, Category_ID, Provider_ID) VALUES (3, 1, 1)",
        "INSERT INTO elements (ID, Name, Package_ID, Location_ID, Category_ID, Quantity, Provider_ID) "
        "VALUES (1, 'R1', 1, 1, 1, 10, 1), (2, 'C1', 2, 1, 2, 5, NULL)",
    };
}

QStringList oldForm()
{
    // Parameters here lacks ParamID_UnitID, and the old Units ties the unit 'Ohm' to pointer 3
    // through Pointer_ID. Row 6 leaves Parameter_3 NULL, which later reads back as "-" through
    // IFNULL.
    return oldBaseTables() +
           QStringList{
               "CREATE TABLE Units (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Pointer_ID INTEGER)",
               "INSERT INTO Units (Name, Pointer_ID) VALUES ('Ohm', 3)",
               "CREATE TABLE Parameters (ID INTEGER PRIMARY KEY AUTOINCREMENT, Element_ID INTEGER, "
               "Parameter_3 REAL, "
               "Parameter_7 REAL)",
               "INSERT INTO Parameters (ID, Element_ID, Parameter_3, Parameter_7) VALUES (4, 1, 1000, 0.25), "
               "(6, 2, NULL, 0.5)",
           };
}

// Rows whose parents are gone: a link to a deleted category, a link to a
// deleted package and the parameter row of a deleted element.
QStringList withOrphans()
{
    // Category 99, package 98 and element 99 exist nowhere, so a converted catalogue must show
    // only the links and Parameters rows of oldForm().
    return oldForm() + QStringList{
                           "INSERT INTO Category_Pointers (ID, Category_ID, Pointer_ID) VALUES (12, 99, 3)",
                           "INSERT INTO Category_Packages (ID, Category_ID, Package_ID) VALUES (6, 1, 98)",
                           "INSERT INTO Parameters (ID, Element_ID, Parameter_3) VALUES (8, 99, 5)",
                       };
}

// A later form that already records units in "Parameters" but has no
// "Units_Pointers" yet; its units are in the current form.
QStringList withUnitTexts()
{
    // Element 1 carries the unit text 'p3=u1;', and Units holds one row in the current column
    // layout; both are expected to survive the conversion.
    return oldBaseTables() +
           QStringList{
               "CREATE TABLE Units (ID INTEGER PRIMARY KEY ASC AUTOINCREMENT NOT NULL UNIQUE,Name "
               "TEXT,Description  TEXT,"
               "Indx INTEGER,Parent_ID INTEGER,Factor INTEGER DEFAULT (0))",
               "INSERT INTO Units (ID, Name) VALUES (1, 'Ohm')",
               "CREATE TABLE Parameters (ID INTEGER PRIMARY KEY AUTOINCREMENT, Element_ID INTEGER, "
               "ParamID_UnitID TEXT, "
               "Parameter_3 REAL, Parameter_7 REAL)",
               "INSERT INTO Parameters (ID, Element_ID, ParamID_UnitID, Parameter_3, Parameter_7) "
               "VALUES (4, 1, 'p3=u1;', 1000, 0.25), (6, 2, NULL, NULL, 0.5)",
           };
}

// Same old Units definition as in oldForm(), reused by rows that build Parameters differently or
// leave it out.
const QString oldUnits =
    "CREATE TABLE Units (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Pointer_ID INTEGER)";

// Reads Error.log from the working directory; if it cannot be opened the result is an empty
// string, so a contains() check on it fails.
QString errorLog()
{
    QFile log("Error.log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Names come in declared order, so comparing the lists also checks where a column was inserted.
QStringList columnNames(CatalogueFixture &c, const QString &table)
{
    QStringList names;
    const QSqlRecord record = c.db().record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

// "category:pointer" pairs in link order.
QStringList links(CatalogueFixture &c, const QString &table, const QString &column)
{
    // SQLite's || joins the two IDs, e.g. the row (2, 1, 7) gives "1:7"; ORDER BY ID yields link
    // order. Table and column are pasted into the SQL, so only fixed test names go in.
    QStringList pairs;
    for (const QVariant &pair :
         c.column("SELECT Category_ID || ':' || " + column + " FROM " + table + " ORDER BY ID"))
        pairs << pair.toString();
    return pairs;
}

} // namespace

class TestDatabaseUpgrader : public QObject
{
    Q_OBJECT

private slots:
    // A fixture filled with the sample data is taken as already current, so the dump before and
    // after must match.
    void newCatalogueIsLeftAsItIs()
    {
        CatalogueFixture c;
        c.fillSample();
        const QStringList before = CatalogueFixture::dump();
        // Nothing is scripted on prompts, so the upgrade is expected to finish without showing a
        // message.
        ScriptedPrompts prompts;
        QVERIFY(DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // unitText is the ParamID_UnitID expected for element 1 and units the Units row count after
    // conversion; the old form ends with an empty Units even though its old table held 'Ohm'.
    void oldFormIsConverted_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<int>("units");
        QTest::newRow("old form") << oldForm() << QString() << 0;
        // Orphans used to make a copy fail after which the old table was dropped anyway.
        QTest::newRow("orphan rows") << withOrphans() << QString() << 0;
        QTest::newRow("unit texts, no Units_Pointers") << withUnitTexts() << "p3=u1;" << 1;
    }

    void oldFormIsConverted()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, unitText);
        QFETCH(int, units);
        CatalogueFixture c(statements);
        QVERIFY(c.isOpen());

        ScriptedPrompts prompts;
        QVERIFY(DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);

        // ParamID_UnitID is expected right after Element_ID, ahead of the value columns.
        QCOMPARE(columnNames(c, "Parameters"),
                 QStringList({"ID", "Element_ID", "ParamID_UnitID", "Parameter_3", "Parameter_7"}));
        // Row IDs 4 and 6 and their values survive, while the orphan row 8 does not; the REAL 1000
        // comes back as "1000.0" when concatenated.
        QCOMPARE(
            c.column(
                "SELECT ID || ':' || Element_ID || ':' || IFNULL(Parameter_3, '-') || ':' || Parameter_7 "
                "FROM Parameters ORDER BY ID"),
            QVariantList({"4:1:1000.0:0.25", "6:2:-:0.5"}));
        QCOMPARE(c.scalar("SELECT ParamID_UnitID FROM Parameters WHERE Element_ID = 1").toString(), unitText);
        // Order matches the source rows, and the orphan links (12: 99 to 3) and (6: package 98)
        // are gone.
        QCOMPARE(links(c, "Category_Pointers", "Pointer_ID"), QStringList({"1:7", "2:3", "1:3", "2:7"}));
        QCOMPARE(links(c, "Category_Packages", "Package_ID"), QStringList({"1:1", "2:2"}));
        QCOMPARE(links(c, "Category_Providers", "Provider_ID"), QStringList({"1:1"}));
        // The IDs 2, 4, 9, 11 are renumbered to 1 to 4 in the same order.
        QCOMPARE(c.column("SELECT ID FROM Category_Pointers ORDER BY ID"), QVariantList({1, 2, 3, 4}));

        QCOMPARE(columnNames(c, "Units"),
                 QStringList({"ID", "Name", "Description", "Indx", "Parent_ID", "Factor"}));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Units").toInt(), units);
        for (const char *table : {"Units_Pointers", "Column_Names", "Files"})
            QVERIFY2(c.db().tables().contains(table), table);
        // mid(11) skips the eleven old columns ID through Provider_ID; after Datasheet, three new
        // columns must follow.
        QCOMPARE(columnNames(c, "elements").mid(11),
                 QStringList({"Datasheet", "Preview", "Note", "Note_FileID"}));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Parameters_Element_ID'").toInt(),
                 1);
        // Scratch tables used while rebuilding must not be left behind on success.
        QVERIFY(!c.db().tables().contains("temp_table"));
        QVERIFY(!c.db().tables().contains("Parameters_backup"));

        // A second start changes nothing.
        const QStringList converted = CatalogueFixture::dump();
        QVERIFY(DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), converted);

        // The new tables carry the cascades, and a note is kept as typed.
        QVERIFY(c.exec("DELETE FROM Category WHERE ID = 2"));
        // Deleting category 2 removes its links 2:3, 2:7 and 2:2 through ON DELETE CASCADE.
        QCOMPARE(links(c, "Category_Pointers", "Pointer_ID"), QStringList({"1:7", "1:3"}));
        QCOMPARE(links(c, "Category_Packages", "Package_ID"), QStringList({"1:1"}));
        QVERIFY(c.exec("DELETE FROM elements WHERE ID = 2"));
        // Deleting element 2 cascades to Parameters row 6, so only element 1 keeps a row.
        QCOMPARE(c.column("SELECT Element_ID FROM Parameters"), QVariantList({1}));
        // '007' must come back unchanged; a column with numeric affinity would store it as 7.
        QVERIFY(c.exec("UPDATE elements SET Note = '007' WHERE ID = 1"));
        QCOMPARE(c.scalar("SELECT Note FROM elements WHERE ID = 1").toString(), QStringLiteral("007"));
    }

    // reported is text the warning must contain, naming the failed step; cleanUp removes the
    // blocker before a retry.
    void failedConversionKeepsTheOldTables_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("cleanUp");
        // A leftover of a rebuild that an older version abandoned makes the rename fail.
        QTest::newRow("leftover temp_table")
            << oldForm() + QStringList("CREATE TABLE temp_table (x)") << "recreateCategoryPointers()"
            << "DROP TABLE temp_table";
        // A leftover Parameters_backup blocks the rebuild of Parameters the same way.
        QTest::newRow("leftover Parameters_backup")
            << oldForm() + QStringList("CREATE TABLE Parameters_backup (x)") << "upgradeParamsTable()"
            << "DROP TABLE Parameters_backup";
    }

    void failedConversionKeepsTheOldTables()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, reported);
        QFETCH(QString, cleanUp);
        CatalogueFixture c(statements);
        QVERIFY(c.isOpen());
        // Layout taken before the upgrade so a failed run can be shown to leave it untouched.
        const QStringList parameterColumns = columnNames(c, "Parameters");

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, reported);
        // upgrade() must return false and show exactly the scripted warning.
        QVERIFY(!DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);

        // Columns, row IDs, values and link order must all be as before.
        QCOMPARE(columnNames(c, "Parameters"), parameterColumns);
        QCOMPARE(c.column("SELECT ID FROM Parameters ORDER BY ID"), QVariantList({4, 6}));
        QCOMPARE(c.scalar("SELECT Parameter_7 FROM Parameters WHERE ID = 6").toDouble(), 0.5);
        QCOMPARE(links(c, "Category_Pointers", "Pointer_ID"), QStringList({"1:7", "2:3", "1:3", "2:7"}));
        // The old units stay until the conversion is complete, so it is tried again.
        QCOMPARE(c.scalar("SELECT Name FROM Units WHERE Pointer_ID = 3").toString(), QStringLiteral("Ohm"));
        // No Units_Pointers is created either, so the next start still meets the old form.
        QVERIFY(!c.db().tables().contains("Units_Pointers"));

        // Once the blocker is dropped, a second run completes the conversion with the same data
        // and link order.
        if (!cleanUp.isEmpty()) {
            QVERIFY(c.exec(cleanUp));
            QVERIFY(DatabaseUpgrader().upgrade());
            VERIFY_PROMPTS(prompts);
            // IFNULL yields the REAL 1000.0 for row 4 and the text "-" for row 6.
            QCOMPARE(c.column("SELECT IFNULL(Parameter_3, '-') FROM Parameters ORDER BY ID"),
                     QVariantList({1000.0, "-"}));
            QCOMPARE(links(c, "Category_Pointers", "Pointer_ID"), QStringList({"1:7", "2:3", "1:3", "2:7"}));
            QVERIFY(c.db().tables().contains("Units_Pointers"));
        }
    }

    // Every category load names the value column of each of its parameters.
    void everyDefinitionHasItsValueColumn_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QVariantList>("values"); // Parameter_3:Parameter_7 per element
        // Without Parameters the table is created and each element gets an empty row, so both
        // values read "-:-".
        QTest::newRow("old form without Parameters")
            << oldBaseTables() + QStringList(oldUnits) << QVariantList{"-:-", "-:-"};
        // Only Parameter_3 exists; Parameter_7 must be added empty while the existing values stay.
        QTest::newRow("old form, a value column missing")
            << oldBaseTables() +
                   QStringList{oldUnits,
                               "CREATE TABLE Parameters (ID INTEGER PRIMARY KEY, Element_ID INTEGER, "
                               "Parameter_3 REAL)",
                               "INSERT INTO Parameters (Element_ID, Parameter_3) VALUES (1, 1000), (2, 5)"}
            << QVariantList{"1000.0:-", "5.0:-"};
        // The current schema with Parameter_3 added by hand; Parameter_7, defined in Pointers,
        // must still be added.
        QTest::newRow("current form, a value column missing")
            << CatalogueSchema::statements() +
                   QStringList{
                       "INSERT INTO Pointers (ID, Column_Name) VALUES (3, 'Resistance'), (7, 'Power')",
                       "INSERT INTO elements (ID, Name) VALUES (1, 'R1'), (2, 'C1')",
                       "INSERT INTO Parameters (Element_ID) VALUES (1), (2)",
                       "ALTER TABLE Parameters ADD COLUMN Parameter_3 REAL",
                       "UPDATE Parameters SET Parameter_3 = 1000 WHERE Element_ID = 1",
                       "UPDATE Parameters SET Parameter_3 = 5 WHERE Element_ID = 2"}
            << QVariantList{"1000.0:-", "5.0:-"};
    }

    void everyDefinitionHasItsValueColumn()
    {
        QFETCH(QStringList, statements);
        QFETCH(QVariantList, values);
        CatalogueFixture c(statements);
        QVERIFY(c.isOpen());
        ScriptedPrompts prompts;
        QVERIFY(DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);
        // The INNER JOIN drops elements without a Parameters row, so the list length also checks
        // that each element has one.
        QCOMPARE(
            c.column(
                "SELECT IFNULL([Parameters].[Parameter_3], '-') || ':' || IFNULL([Parameters].[Parameter_7], "
                "'-') FROM elements INNER JOIN Parameters ON Parameters.Element_ID = elements.ID "
                "ORDER BY elements.ID"),
            values);
        // The added column must be REAL, which the Qt SQLite driver reports as Double.
        QCOMPARE(c.db().record("Parameters").field("Parameter_7").type(), QVariant::Double);
    }

    // Values the conversion cannot give to a parameter are never dropped.
    void unplacedValueColumnsAreKeptAndLogged_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("not named after a definition") << "Resistance";
        QTest::newRow("no such definition") << "Parameter_5";
        // Written into the statements quoted, so it stays one name.
        QTest::newRow("name that would close its brackets") << "Parameter_9] REAL, x";
    }

    void unplacedValueColumnsAreKeptAndLogged()
    {
        QFETCH(QString, column);
        // In double quotes SQLite reads the whole text as one identifier, "]" and "," included.
        const QString quoted = '"' + column + '"';
        // A TEXT value with leading zeros shows whether the column is copied as text or converted.
        CatalogueFixture c(oldForm() +
                           QStringList{"ALTER TABLE Parameters ADD COLUMN " + quoted + " TEXT",
                                       "UPDATE Parameters SET " + quoted + " = 'kept 0042' WHERE ID = 4"});
        QVERIFY(c.isOpen());
        ScriptedPrompts prompts;
        QVERIFY(DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);
        // The unplaced column survives under its own name with its value.
        QVERIFY(columnNames(c, "Parameters").contains(column));
        QCOMPARE(c.scalar("SELECT " + quoted + " FROM Parameters WHERE ID = 4").toString(),
                 QStringLiteral("kept 0042"));
        // Named value columns are converted as usual alongside it.
        QCOMPARE(c.scalar("SELECT Parameter_3 FROM Parameters WHERE ID = 4").toDouble(), 1000.0);
        // The log must name the column in quotes together with its table; on failure the whole log
        // is printed.
        QVERIFY2(errorLog().contains("\"" + column + "\" of \"Parameters\""), qPrintable(errorLog()));
    }

    // An element inserted without a Parameters row must get exactly one new row, and no other rows
    // may be added.
    void elementWithoutParametersRowGetsOne()
    {
        CatalogueFixture c;
        c.fillSample();
        QVERIFY(c.exec("INSERT INTO elements (ID, Name) VALUES (500, 'lost')"));
        const int rows = c.scalar("SELECT COUNT(*) FROM Parameters").toInt();
        ScriptedPrompts prompts;
        QVERIFY(DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Parameters WHERE Element_ID = 500").toInt(), 1);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Parameters").toInt(), rows + 1);
    }

    void namelessEntriesAreRemoved_data()
    {
        QTest::addColumn<bool>("namelessPackages");
        QTest::newRow("nameless packages") << true;
        // Nameless providers go only along with nameless packages.
        QTest::newRow("only a nameless provider") << false;
    }

    void namelessEntriesAreRemoved()
    {
        QFETCH(bool, namelessPackages);
        CatalogueFixture c;
        // Package IDs 30 and 31 are only created in the first row; in the second the elements
        // point at packages that do not exist.
        const int category = c.addCategory("Misc");
        const int named = c.addPackage("SOT-23");
        // Provider 40 has a NULL name and is used by all three elements.
        QVERIFY(c.exec("INSERT INTO Providers (ID, Name) VALUES (40, NULL)"));
        if (namelessPackages)
            QVERIFY(c.exec("INSERT INTO Packages (ID, Name) VALUES (30, NULL), (31, NULL)"));
        QList<int> elements;
        for (const int package : QList<int>{named, 30, 31}) {
            CatalogueFixture::Element element;
            element.name = "e" + QString::number(package);
            element.categoryId = category;
            element.packageId = package;
            element.providerId = 40;
            elements << c.addElement(element);
        }

        ScriptedPrompts prompts;
        QVERIFY(DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);

        // Only the named package is left in both rows.
        QCOMPARE(c.column("SELECT ID FROM Packages ORDER BY ID"), QVariantList({named}));
        QCOMPARE(c.scalar("SELECT Package_ID FROM elements WHERE ID = ?", {elements[0]}).toInt(), named);
        // 29 + i gives the dangling IDs 30 and 31, which stay when there were no nameless packages
        // to remove.
        for (int i = 1; i < 3; ++i) // 0: no package
            QCOMPARE(c.scalar("SELECT Package_ID FROM elements WHERE ID = ?", {elements[i]}).toInt(),
                     namelessPackages ? 0 : 29 + i);
        // The nameless provider is removed only together with nameless packages, and then all
        // three elements lose it, with Provider_ID set to NULL.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Providers").toInt(), namelessPackages ? 0 : 1);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM elements WHERE Provider_ID IS NULL").toInt(),
                 namelessPackages ? 3 : 0);
    }

    void parametersIndexIsRestoredAtEveryStart()
    {
        CatalogueFixture c;
        // The index is restored even on a catalogue already in the current form.
        QVERIFY(c.exec("DROP INDEX Parameters_Element_ID"));
        ScriptedPrompts prompts;
        QVERIFY(DatabaseUpgrader().upgrade());
        VERIFY_PROMPTS(prompts);
        QCOMPARE(
            c.scalar("SELECT tbl_name FROM sqlite_master WHERE name = 'Parameters_Element_ID'").toString(),
            QStringLiteral("Parameters"));
    }
};

TRELVIK_TEST_MAIN(TestDatabaseUpgrader)
#include "tst_databaseupgrader.moc"
