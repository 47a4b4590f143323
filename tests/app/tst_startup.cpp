#include "app/catalogueschema.h"
#include "app/startup.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection)); }

    void languageCode_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::newRow("default") << "trelvik_ru.qm" << "ru";
        QTest::newRow("no underscore") << "english.qm" << "english";
        QTest::newRow("no dot") << "trelvik_ru" << "";
        QTest::newRow("first underscore only") << "trelvik_pt_BR.qm" << "pt_BR";
        QTest::newRow("last dot only") << "trelvik.v2_de.qm" << "de";
        QTest::newRow("empty") << "" << "";
    }
    void languageCode()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QCOMPARE(::languageCode(language), code);
    }

    void missingBaseFolderEndsWithoutWindow()
    {
        TempFolders folders;
        QVERIFY(QDir(folders.programDir() + "/Base").removeRecursively());
        expectFailedStart(folders);
        QVERIFY(!QDir(folders.programDir() + "/Base").exists());
    }

    void missingDatabaseFileIsNotCreated()
    {
        // An empty file would be half-built by the upgrade; the start must fail instead.
        TempFolders folders;
        expectFailedStart(folders);
        QVERIFY(!QFile::exists(folders.databasePath()));
    }

    void successfulRunReturnsEventLoopResult()
    {
        TempFolders folders;
        QVERIFY(CatalogueSchema::createCatalogue(folders.databasePath()));
        QVERIFY(QDir(folders.programDir()).mkpath("Backup/old"));
        QFile kept(folders.programDir() + "/Backup/old/keep.zip");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();

        ScriptedPrompts prompts;
        bool foreignKeysOn = false;
        QTimer::singleShot(0, [&] {
            QSqlQuery query(QStringLiteral("PRAGMA foreign_keys"));
            foreignKeysOn = query.next() && query.value(0).toInt() == 1;
            QCoreApplication::exit(42);
        });
        const int code = runApplication(*qApp, [] { return std::make_unique<QWidget>(); });
        QCOMPARE(code, 42);
        QVERIFY(foreignKeysOn);
        VERIFY_PROMPTS(prompts);
        for (const char *folder : {"Preview", "Images_Location", "Images_Package", "Backup"})
            QVERIFY2(QDir(folders.programDir() + "/" + folder).exists(), folder);
        QVERIFY(QFile::exists(kept.fileName()));
        QVERIFY(!QDir(folders.programDir() + "/Datasheet").exists());
    }

private:
    void expectFailedStart(TempFolders &folders)
    {
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Critical, QString());
        prompts.expectMessage(QMessageBox::Critical, QStringLiteral("No base connection! Exiting program"));
        bool windowBuilt = false;
        const int code = runApplication(*qApp, [&] {
            windowBuilt = true;
            return std::make_unique<QWidget>();
        });
        QCOMPARE(code, failedStartExitCode);
        QCOMPARE(code, 1);
        QVERIFY(!windowBuilt);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(prompts.messages().at(1).title, QStringLiteral("Error!"));
        QVERIFY(!QDir(folders.programDir() + "/Preview").exists());
    }
};

TRELVIK_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
