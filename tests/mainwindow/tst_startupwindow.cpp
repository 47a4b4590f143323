/*
 * Runs the program's start-up together with the real main window: an older catalogue is upgraded
 * and backed up on first start, and the language setting survives both start-up and shutdown.
 * Helpers build an SQLite file from raw statements on a throwaway connection, list a folder's
 * entries, and run the application through runApplication with a window that quits at the first
 * turn of the event loop. Each test works inside TempFolders and uses ScriptedPrompts so that any
 * message box shown during start-up fails it; cleanup removes the default connection that start-up
 * left behind.
 */
#include "app/catalogueschema.h"
#include "app/globalsettings.h"
#include "app/startup.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <private/qzipreader_p.h>

namespace {

// A catalogue as older versions wrote it (no "Units_Pointers", "Parameters"
// without "ParamID_UnitID"), whose parameter Power (7) has no value column.
QStringList oldForm()
{
    // Elements 1 and 2 hold resistances 1000 and 4700, which the upgrade test expects back as
    // "1:1000.0:-" and "2:4700.0:-".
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
        "Pointer_ID "
        "INTEGER)",
        "CREATE TABLE Units (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Pointer_ID INTEGER)",
        "CREATE TABLE Parameters (ID INTEGER PRIMARY KEY AUTOINCREMENT, Element_ID INTEGER, Parameter_3 "
        "REAL)",
        "INSERT INTO Category (ID, Name) VALUES (1, 'Resistors')",
        "INSERT INTO Location (ID, Name) VALUES (1, 'Drawer')",
        "INSERT INTO Pointers (ID, Column_Name) VALUES (3, 'Resistance'), (7, 'Power')",
        "INSERT INTO Category_Pointers (Category_ID, Pointer_ID) VALUES (1, 3), (1, 7)",
        "INSERT INTO elements (ID, Name, Location_ID, Category_ID, Quantity) VALUES (1, 'R1', 1, 1, 10), "
        "(2, 'R2', 1, 1, 4)",
        "INSERT INTO Parameters (Element_ID, Parameter_3) VALUES (1, 1000), (2, 4700)",
    };
}

// The && makes every statement after the first failure be skipped, so ok reports the first error.
// The inner block destroys the QSqlDatabase and QSqlQuery before removeDatabase, which expects no
// object still using the connection.
bool build(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "build");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("build");
    return ok;
}

QStringList entries(const QString &folder)
{
    // Hidden entries are included so leftover dot files are counted too, and sorting by name keeps
    // the comparisons stable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs the program's start-up with the real main window, which closes at the
// first turn of the event loop; reports the number of elements the window
// showed.
int startAndClose(int *shownRows = nullptr)
{
    // runApplication receives a factory that returns the window. The single-shot fires once the
    // loop is running, so the row count is read after the window has been built and filled, then
    // the loop is quit.
    return runApplication(*qApp, [shownRows] {
        auto window = std::make_unique<MainWindow>(nullptr);
        QTimer::singleShot(0, qApp, [shownRows, w = window.get()] {
            if (shownRows)
                *shownRows = MainWindowParts(*w).master->rowCount();
            QCoreApplication::quit();
        });
        return window;
    });
}

} // namespace

class TestStartupWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { GlobalSettings::clear(); }
    // Start-up opens the default connection itself, so it is removed after each test to let the
    // next one open a new file.
    void cleanup() { QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection)); }

    // The first start of this version on an older catalogue, with an empty
    // backup folder: the file is upgraded, backed up, and nothing is left over.
    void oldCatalogueIsUpgradedAndBackedUp()
    {
        TempFolders folders;
        QVERIFY(build(folders.databasePath(), oldForm()));
        QVERIFY(QDir().mkpath(folders.programDir() + "/Backup"));
        const QString temporary = folders.path("tmp");
        QVERIFY(QDir().mkpath(temporary));
        const QByteArray previousTemporary = qgetenv("TMPDIR");
        // TMPDIR points into the test's folders so that any temporary file start-up leaves behind
        // would show up in entries(temporary).
        qputenv("TMPDIR", temporary.toUtf8());

        ScriptedPrompts prompts;
        int shownRows = -1;
        const int code = startAndClose(&shownRows);
        // Restored before the first QCOMPARE, because a failing QCOMPARE returns from the slot and
        // would leave TMPDIR changed for later tests.
        qputenv("TMPDIR", previousTemporary);
        QCOMPARE(code, 0);
        VERIFY_PROMPTS(prompts); // no query failed, no category load failed
        QCOMPARE(shownRows, 2);

        // The automatic archive is named after today's date in the dd_MM_yyyy form.
        const QString archiveName = "store_" + QDate::currentDate().toString("dd_MM_yyyy") + ".zip";
        const QString backups = folders.programDir() + "/Backup";
        QCOMPARE(entries(backups), QStringList(archiveName));
        QCOMPARE(entries(temporary), QStringList());

        // Start-up leaves the default connection open on the upgraded file.
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.tables().contains("Units_Pointers"));
        QVERIFY(db.record("Parameters").contains("Parameter_7"));
        QSqlQuery query(db);
        QVERIFY(query.exec("SELECT Element_ID || ':' || Parameter_3 || ':' || IFNULL(Parameter_7, '-') FROM "
                           "Parameters ORDER BY Element_ID"));
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        // IFNULL turns the new, empty Parameter_7 into "-", and the REAL values come back with
        // ".0".
        QCOMPARE(values, QStringList({"1:1000.0:-", "2:4700.0:-"}));

        // The archive holds the upgraded file.
        QZipReader reader(backups + "/" + archiveName);
        QCOMPARE(reader.status(), QZipReader::NoError);
        QCOMPARE(reader.fileInfoList().size(), 1);
        const QByteArray backedUp = reader.fileData("store.sqlite");
        QVERIFY(backedUp.startsWith("SQLite format 3"));
        // The new table's name appears in the schema text stored in the file, which shows the
        // archive was made after the upgrade.
        QVERIFY(backedUp.contains("Units_Pointers"));
    }

    // Start-up reads the language and the window writes it back at shutdown:
    // the user's choice must survive both.
    void userLanguageIsKept()
    {
        TempFolders folders;
        // A catalogue in the current schema, so no upgrade or its backup runs.
        QVERIFY(CatalogueSchema::createCatalogue(folders.databasePath()));
        {
            // The language is written before start-up, which must read it and not replace it with
            // a default.
            QSettings settings("config.ini", QSettings::IniFormat);
            settings.setValue("Global/Language", "trelvik_de.qm");
        }
        ScriptedPrompts prompts;
        QCOMPARE(startAndClose(), 0);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(GlobalSettings::language, QStringLiteral("trelvik_de.qm"));
        QSettings settings("config.ini", QSettings::IniFormat);
        QCOMPARE(settings.value("Global/Language").toString(), QStringLiteral("trelvik_de.qm"));
        QVERIFY(settings.contains("Global/BackupPeriod")); // the window did write the file
    }
};

TRELVIK_TEST_MAIN(TestStartupWindow)
#include "tst_startupwindow.moc"
