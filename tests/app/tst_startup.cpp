/*
 * Drives runApplication, the program's start, against catalogue files that must be refused and
 * against good ones. A refused start must show a critical box saying why, followed by "No base
 * connection! Exiting program". It must also return exit code 1, never build the main window,
 * create no Preview folder and leave the file's bytes as they were; expectFailedStart checks all
 * of this. The helpers in the anonymous namespace make the bad files from raw bytes. cleanup drops
 * the default connection each start leaves, so the next start can add it again.
 */
#include "app/catalogueschema.h"
#include "app/startup.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"
#include "tests/support/writeprotection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as a zero-byte file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The bytes of an SQLite file made by these statements.
QByteArray sqliteFile(const QStringList &statements)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("made.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "made");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements)
            query.exec(statement);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("made");
    // The temporary folder, and the file with it, is removed on return, after its bytes were read.
    return readFile(path);
}

QByteArray truncatedCatalogue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("whole.sqlite");
    CatalogueSchema::createCatalogue(path);
    const QByteArray whole = readFile(path);
    // Keeps the first half, e.g. 24576 of 49152 bytes, so pages the catalogue uses are missing
    // from its end.
    return whole.left(whole.size() / 2);
}

// A valid catalogue with random bytes written over four of its pages, as a
// failing disk or a copy gone wrong leaves it.
QByteArray damagedCatalogue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("whole.sqlite");
    CatalogueSchema::createCatalogue(path);
    QByteArray file = readFile(path);
    const int pageSize = 4096;
    // A fixed seed gives the same damage on every run.
    QRandomGenerator generator(29);
    // Pages count from 0, so bytes from 8192 on are overwritten, while the first two pages, with
    // the header, stay whole. A shorter file gets fewer pages; e.g. 16384 bytes gives pages 2 and
    // 3 only.
    for (int page = 2; page < 6 && (page + 1) * pageSize <= file.size(); ++page) {
        for (int i = 0; i < pageSize; ++i)
            file[page * pageSize + i] = char(generator.bounded(256));
    }
    return file;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection)); }

    // The code is the text after the first underscore (or from the start if there is none) up to
    // the last dot; without a dot it is empty. So "trelvik.v2_de.qm" gives "de" and "english.qm"
    // gives "english".
    void languageCode_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::newRow("default") << "trelvik_ru.qm"
                                 << "ru";
        QTest::newRow("no underscore") << "english.qm"
                                       << "english";
        QTest::newRow("no dot") << "trelvik_ru"
                                << "";
        QTest::newRow("first underscore only") << "trelvik_pt_BR.qm"
                                               << "pt_BR";
        QTest::newRow("last dot only") << "trelvik.v2_de.qm"
                                       << "de";
        QTest::newRow("empty") << ""
                               << "";
    }
    void languageCode()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QCOMPARE(::languageCode(language), code);
    }

    // Whatever the file holds, nothing is written into it unless it is a catalogue.
    void refusedFileIsLeftAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // A fixed seed keeps the random file the same on every run.
        QByteArray random(20 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(17);
        for (char &byte : random)
            byte = char(generator.bounded(256));
        QTest::newRow("zero bytes") << QByteArray() << "is empty";
        QTest::newRow("random bytes") << random << "is not an SQLite database";
        QTest::newRow("truncated catalogue") << truncatedCatalogue() << "is incomplete";
        QTest::newRow("damaged pages") << damagedCatalogue() << "is damaged";
        // These are valid SQLite files that are not catalogues: one lacks the elements table, the
        // other has it without the Datasheet column.
        QTest::newRow("foreign SQLite file")
            << sqliteFile({"CREATE TABLE notes (ID INTEGER PRIMARY KEY, Text TEXT)",
                           "INSERT INTO notes VALUES (1, 'x')"})
            << "has no table \"elements\"";
        QTest::newRow("elements without Datasheet")
            << sqliteFile({"CREATE TABLE elements (ID INTEGER PRIMARY KEY, Name TEXT)"}) << "has no column";
    }

    void refusedFileIsLeftAsItWas()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TempFolders folders;
        QVERIFY(writeFile(folders.databasePath(), content));
        const QString message = expectFailedStart(folders);
        QVERIFY2(message.contains(reason), qPrintable(message));
        // The message must name the file with the platform's own separators.
        QVERIFY2(message.contains(QDir::toNativeSeparators(folders.databasePath())), qPrintable(message));
        QCOMPARE(readFile(folders.databasePath()), content);
        // Hidden files count too, so a journal or any other file left beside the catalogue fails
        // this check.
        QCOMPARE(QDir(folders.programDir() + "/Base").entryList(QDir::Files | QDir::Hidden),
                 QStringList("store.sqlite"));
    }

    void catalogueThatCannotBeWrittenIsRefused_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << false << "the file is read-only";
        // With the folder read-only, SQLite cannot create its journal next to the file, which is a
        // different reason from a read-only file.
        QTest::newRow("read-only folder") << true << "create its journal file";
    }

    void catalogueThatCannotBeWrittenIsRefused()
    {
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        TempFolders folders;
        QVERIFY(CatalogueSchema::createCatalogue(folders.databasePath()));
        const QByteArray before = readFile(folders.databasePath());
        WriteProtection protection(folder ? folders.programDir() + "/Base" : folders.databasePath());
        if (!protection.isActive())
            QSKIP("Write protection does not bind here (root without an immutable flag).");
        const QString message = expectFailedStart(folders);
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(readFile(folders.databasePath()), before);
    }

    void catalogueLockedByAnotherProgramIsNamed()
    {
        TempFolders folders;
        QVERIFY(CatalogueSchema::createCatalogue(folders.databasePath()));
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(folders.databasePath());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // An exclusive lock held by a second connection keeps the start from reading the file;
            // it is released before that connection closes.
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            const QString message = expectFailedStart(folders);
            QVERIFY2(message.contains("in use by another program"), qPrintable(message));
            QVERIFY(lock.exec("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    }

    void missingBaseFolderEndsWithoutWindow()
    {
        TempFolders folders;
        QVERIFY(QDir(folders.programDir() + "/Base").removeRecursively());
        expectFailedStart(folders);
        // A start must not recreate the missing folder.
        QVERIFY(!QDir(folders.programDir() + "/Base").exists());
    }

    void missingDatabaseFileIsNotCreated()
    {
        // An empty file would be half-built by the upgrade; the start must fail instead.
        TempFolders folders;
        expectFailedStart(folders);
        QVERIFY(!QFile::exists(folders.databasePath()));
    }

    // Reading every page of a large catalogue takes a while, so a start does
    // it only when the file may have changed since the program last closed
    // it cleanly.
    void wholeFileIsCheckedWhenThereIsDoubt_data()
    {
        QTest::addColumn<bool>("runEndsCleanly");
        QTest::addColumn<bool>("damageKeepsFileTime");
        QTest::addColumn<bool>("refused");
        // Written by another program (or copied in) since the clean close.
        QTest::newRow("file changed since a clean close") << true << false << true;
        // Nothing tells whether a run that stopped left the file whole.
        QTest::newRow("last run did not end") << false << true << true;
        // A file closed cleanly and not written since is not read whole
        // again; damage no write made shows when its page is read.
        QTest::newRow("untouched since a clean close") << true << true << false;
    }
    // Row 1: a clean run, then damage with a new modification time, so the whole file is read and
    // refused. Row 2: the time is put back, but the last run did not end, so the file is still
    // read whole. Row 3: a clean end and the old time, so the start goes on without a box.
    void wholeFileIsCheckedWhenThereIsDoubt()
    {
        QFETCH(bool, runEndsCleanly);
        QFETCH(bool, damageKeepsFileTime);
        QFETCH(bool, refused);
        TempFolders folders;
        const QString path = folders.databasePath();
        QVERIFY(CatalogueSchema::createCatalogue(path));
        {
            ScriptedPrompts prompts;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            // The quit queued at 0 ends the event loop as soon as it starts, and the run returns
            // the loop's 0.
            QCOMPARE(runApplication(*qApp, [] { return std::make_unique<QWidget>(); }), 0);
            VERIFY_PROMPTS(prompts);
        }
        if (!runEndsCleanly) {
            // Started, then stopped before its end, with nothing written.
            QVERIFY(connectDatabase());
            QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        }
        const QDateTime written = QFileInfo(path).lastModified();
        const QByteArray damaged = damagedCatalogue();
        // Both come from a fresh catalogue, so overwriting keeps the file's length.
        QCOMPARE(damaged.size(), readFile(path).size());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The header stays: its change counter would tell.
            QVERIFY(file.seek(4096));
            QCOMPARE(file.write(damaged.mid(4096)), damaged.size() - 4096);
            if (damageKeepsFileTime)
                QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        if (refused) {
            // Made by the first run; a refused start makes none.
            QVERIFY(QDir(folders.programDir() + "/Preview").removeRecursively());
            const QString message = expectFailedStart(folders);
            QVERIFY2(message.contains(QStringLiteral("is damaged")), qPrintable(message));
        } else {
            ScriptedPrompts prompts;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCOMPARE(runApplication(*qApp, [] { return std::make_unique<QWidget>(); }), 0);
            VERIFY_PROMPTS(prompts);
        }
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
        // The start makes these folders, leaves an old backup's contents alone and makes no
        // Datasheet folder.
        for (const char *folder : {"Preview", "Images_Location", "Images_Package", "Backup"})
            QVERIFY2(QDir(folders.programDir() + "/" + folder).exists(), folder);
        QVERIFY(QFile::exists(kept.fileName()));
        QVERIFY(!QDir(folders.programDir() + "/Datasheet").exists());
    }

private:
    // Returns the text of the first box, the one that says why.
    QString expectFailedStart(TempFolders &folders)
    {
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Critical, QString());
        prompts.expectMessage(QMessageBox::Critical, QStringLiteral("No base connection! Exiting program"));
        bool windowBuilt = false;
        const int code = runApplication(*qApp, [&] {
            windowBuilt = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit); // a wrong start must not hang
            return std::make_unique<QWidget>();
        });
        // QCOMPARE and QVERIFY fail with a bare return, which a function returning QString cannot
        // do, so the checks run inside immediately called lambdas.
        [&] {
            QCOMPARE(code, failedStartExitCode);
            QCOMPARE(code, 1);
        }();
        [&] {
            QVERIFY(!windowBuilt);
            VERIFY_PROMPTS(prompts);
            QCOMPARE(prompts.messages().at(1).title, QStringLiteral("Error!"));
            QVERIFY(!QDir(folders.programDir() + "/Preview").exists());
        }();
        // value(0) gives an empty text rather than failing when no box was recorded.
        return prompts.messages().value(0).text;
    }
};

TRELVIK_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
