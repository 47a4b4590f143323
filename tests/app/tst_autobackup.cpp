#include "app/autobackup.h"
#include "app/clock.h"
#include "app/dialog_createbackup.h"
#include "app/globalsettings.h"
#include "app/sqltransaction.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/localescope.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/smallfilesystem.h"
#include "tests/support/testmain.h"
#include "tests/support/writeprotection.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <memory>
#include <private/qzipreader_p.h>

namespace {

const QDate today = QDate::currentDate();

QString backupFolder(CatalogueFixture &c)
{
    return c.folders().programDir() + "/Backup";
}

QString automaticName()
{
    return "store_" + today.toString("dd_MM_yyyy") + ".zip";
}

void writeFile(const QString &path, const QByteArray &content, int ageInDays = 0)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    QVERIFY(file.flush()); // a later flush would set the time again
    QVERIFY(file.setFileTime(QDateTime(today.addDays(-ageInDays), QTime(12, 0)),
                             QFileDevice::FileModificationTime));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Notes what the backup folder holds while a message is shown.
class FolderAtMessage : public ScriptedPrompts
{
public:
    explicit FolderAtMessage(const QString &folder) : m_folder(folder) {}
    QStringList seen;

    QMessageBox::StandardButton message(QWidget *parent, const Prompt::Message &message) override
    {
        seen = entries(m_folder);
        return ScriptedPrompts::message(parent, message);
    }

private:
    QString m_folder;
};

} // namespace

class TestAutoBackup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        GlobalSettings::backupDir = "%AppDir%/Backup";
        GlobalSettings::backupPeriod = 7;
        Clock::setSource([] { return QDateTime(today, QTime(12, 0)); });
    }

    void cleanup() { Clock::setSource({}); }

    void automaticBackupWhenDue_data()
    {
        QTest::addColumn<QStringList>("existing"); // name:age in days; a name without ".zip" is a sub-folder
        QTest::addColumn<bool>("due");
        QTest::newRow("no backup folder yet") << QStringList() << true;
        QTest::newRow("backup of today") << QStringList("old.zip:0") << false;
        QTest::newRow("six days old") << QStringList("old.zip:6") << false;
        QTest::newRow("seven days old") << QStringList("old.zip:7") << true;
        QTest::newRow("newest is the older of two") << QStringList({"a.zip:12", "b.zip:7"}) << true;
        QTest::newRow("sub-folder of today counts") << QStringList({"old.zip:10", "kept:0"}) << false;
        QTest::newRow("other files do not count") << QStringList({"old.zip:8", "notes.txt:0"}) << true;
    }

    void automaticBackupWhenDue()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, due);
        CatalogueFixture c;
        const QString folder = backupFolder(c);
        for (const QString &entry : qAsConst(existing)) {
            QVERIFY(QDir().mkpath(folder));
            const QString name = entry.section(':', 0, 0);
            if (name.contains('.'))
                writeFile(folder + '/' + name, "old", entry.section(':', 1).toInt());
            else
                QVERIFY(QDir(folder).mkdir(name)); // modified now, that is today
        }

        ScriptedPrompts prompts;
        QVERIFY(AutoBackup(QString()).checkBackup());
        VERIFY_PROMPTS(prompts);
        QCOMPARE(QFileInfo::exists(folder + '/' + automaticName()), due);
        QCOMPARE(entries(folder).size(), existing.size() + (due ? 1 : 0));
    }

    void archiveHoldsAConsistentSnapshot()
    {
        CatalogueFixture c;
        c.fillSample();
        const QString folder = backupFolder(c);
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/mine.zip", "an older archive of the same name");

        // Neither a transaction in progress nor an unfinished statement of the
        // program's connection may end up in or block the backup.
        SqlTransaction pending;
        QVERIFY(c.exec("INSERT INTO Category (Name) VALUES ('uncommitted')"));
        QSqlQuery unfinished(c.db());
        QVERIFY(unfinished.exec("SELECT ID FROM elements"));
        QVERIFY(unfinished.next());

        ScriptedPrompts prompts;
        QVERIFY(AutoBackup("mine").checkBackup());
        VERIFY_PROMPTS(prompts);
        unfinished.finish();
        pending.rollback();
        QCOMPARE(entries(folder), QStringList("mine.zip"));

        QZipReader reader(folder + "/mine.zip");
        QCOMPARE(reader.status(), QZipReader::NoError);
        const QVector<QZipReader::FileInfo> files = reader.fileInfoList();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().filePath, QStringLiteral("store.sqlite"));
        const QString extracted = c.folders().path("extracted.sqlite");
        writeFile(extracted, reader.fileData("store.sqlite"));

        QStringList backedUp;
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
            copy.setDatabaseName(extracted);
            QVERIFY(copy.open());
            QSqlQuery check(copy);
            QVERIFY(check.exec("PRAGMA integrity_check"));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
            check.finish();
            backedUp = CatalogueFixture::dump(copy);
            copy.close();
        }
        QSqlDatabase::removeDatabase("copy");
        QCOMPARE(backedUp, CatalogueFixture::dump());
        QVERIFY(backedUp.filter("uncommitted").isEmpty());
        QVERIFY(!backedUp.filter("elements: ").isEmpty());
    }

    void failedBackupLeavesNoArchive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("databaseGone");
        QTest::addColumn<QString>("reason"); // the system's words in Error.log
        QTest::newRow("target cannot be written") << "blocked" << false << "Is a directory";
        QTest::newRow("database cannot be read") << "fresh" << true << "unable to open database file";
    }

    void failedBackupLeavesNoArchive()
    {
        QFETCH(QString, name);
        QFETCH(bool, databaseGone);
        QFETCH(QString, reason);
        CatalogueFixture c;
        const QString folder = backupFolder(c);
        QVERIFY(QDir().mkpath(folder + "/blocked.zip"));
        writeFile(folder + "/old.zip", "older archive", 3);
        if (databaseGone)
            QVERIFY(QFile::rename(c.folders().databasePath(), c.folders().path("elsewhere.sqlite")));
        const QStringList before = entries(folder);

        ScriptedPrompts prompts;
        // The message names the folder and gives the system's words.
        prompts.expectMessage(QMessageBox::Warning,
                              "Error creating backup!\nThe backup could not be written into the folder \"" +
                                  folder + "\": ");
        QVERIFY(!AutoBackup(name).checkBackup());
        VERIFY_PROMPTS(prompts);
        QVERIFY2(prompts.messages().first().text.contains(reason),
                 qPrintable(prompts.messages().first().text));

        QCOMPARE(entries(folder), before);
        QCOMPARE(readFile(folder + "/old.zip"), QByteArray("older archive"));
        const QString log = QString::fromUtf8(readFile("Error.log"));
        QVERIFY(log.contains("AutoBackup::createBackup()"));
        QVERIFY2(log.contains(reason), qPrintable(log));
    }

    // A backup stopped half-way (the program killed) leaves its snapshot with
    // its journal and the unfinished archive; the next check removes them,
    // due or not, and also while the disk they fill is still full, when the
    // lock of the check itself cannot be written.
    void leftoversOfAStoppedBackupGo_data()
    {
        QTest::addColumn<int>("newestAge");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QStringList>("after");
        const QStringList users{"~trelvik-backup-0123.sqlite", "~trelvik-backup-mine.zip"};
        QTest::newRow("no backup due") << 1 << false << QStringList("old.zip") + users;
        QTest::newRow("backup due") << 7 << false << QStringList({"old.zip", automaticName()}) + users;
        // Not even the lock can be written then.
        QTest::newRow("no backup due, disk full") << 1 << true << QStringList("old.zip") + users;
    }

    void leftoversOfAStoppedBackupGo()
    {
        QFETCH(int, newestAge);
        QFETCH(bool, diskFull);
        QFETCH(QStringList, after);
        CatalogueFixture c;
        const QString folder = backupFolder(c);
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/old.zip", "old", newestAge);
        const QString stopped = folder + "/~trelvik-backup-0123456789abcdef0123456789abcdef";
        writeFile(stopped + ".sqlite", "snapshot", newestAge);
        writeFile(stopped + ".sqlite-journal", "journal", newestAge);
        writeFile(stopped + ".zip.part", "half an archive", newestAge);
        // Archives of the user's that only look like the program's files stay.
        writeFile(folder + "/~trelvik-backup-mine.zip", "the user's", newestAge + 1);
        writeFile(folder + "/~trelvik-backup-0123.sqlite", "the user's", newestAge + 1);
        // The lock of the stopped program: its process is gone. (A backup
        // that failed on a full disk has released its lock.)
        if (!diskFull)
            writeFile(folder + "/~trelvik-backup.lock",
                      "2147483000\ntrelvik\n" + QSysInfo::machineHostName().toUtf8() + "\n", newestAge);

        ScriptedPrompts prompts;
        std::unique_ptr<FileSizeLimit> full;
        if (diskFull) {
            full = std::make_unique<FileSizeLimit>(0);
            if (!full->isActive())
                QSKIP("No file size limit on this platform.");
        }
        QVERIFY(AutoBackup(QString()).checkBackup());
        full.reset();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(entries(folder), after);
    }

    // A backup that runs out of room fails with a message and leaves nothing
    // of itself behind, the snapshot's journal included; all is gone already
    // while the message is shown, where the program may be stopped.
    void backupWithoutRoomLeavesNothingBehind()
    {
        CatalogueFixture c;
        const int category = c.addCategory("C");
        // More than SQLite's page cache holds, so that the snapshot is written
        // while it is taken and keeps a journal beside it.
        QVERIFY(c.exec("INSERT INTO elements (Name, Description, Category_ID) WITH RECURSIVE n(x) AS "
                       "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 12000) "
                       "SELECT 'e' || x, hex(randomblob(300)), ? FROM n",
                       {category}));
        const QString folder = backupFolder(c);
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/old.zip", "older archive", 1);

        FolderAtMessage prompts(folder);
        prompts.expectMessage(QMessageBox::Warning, "Error creating backup!");
        bool made = true;
        {
            // Room for the log and the lock, not for a snapshot of the catalogue.
            FileSizeLimit full(256 * 1024);
            if (!full.isActive())
                QSKIP("No file size limit on this platform.");
            made = AutoBackup("manual").checkBackup();
        }
        QVERIFY(!made);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(prompts.seen, QStringList("old.zip"));
        QCOMPARE(entries(folder), QStringList("old.zip"));
        QCOMPARE(readFile(folder + "/old.zip"), QByteArray("older archive"));
    }

    // The snapshot is taken in the backup folder: a temporary folder without
    // room (here: one that takes no files) does not matter.
    void backupNeedsNoRoomInTheTemporaryFolder()
    {
        CatalogueFixture c;
        c.fillSample();
        const QString temporary = c.folders().path("tmp");
        QVERIFY(QDir().mkpath(temporary));
        WriteProtection protection(temporary);
        if (!protection.isActive())
            QSKIP("Write protection does not bind here (root without an immutable flag).");
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.toUtf8());
        ScriptedPrompts prompts;
        const bool made = AutoBackup("mine").checkBackup();
        qputenv("TMPDIR", previous);
        QVERIFY(made);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(entries(backupFolder(c)), QStringList("mine.zip"));
    }

    void nameOutsideTheFolderIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../escaped";
        QTest::newRow("slash") << "sub/name";
        QTest::newRow("backslash") << "sub\\name";
    }

    void nameOutsideTheFolderIsRefused()
    {
        QFETCH(QString, name);
        CatalogueFixture c;
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, "Error creating backup!");
        QVERIFY(!AutoBackup(name).checkBackup());
        VERIFY_PROMPTS(prompts);
        QCOMPARE(entries(backupFolder(c)), QStringList());
        QCOMPARE(entries(c.folders().programDir()), QStringList({"Backup", "Base"}));
    }

    void folderThatCannotBeCreatedIsNamed()
    {
        CatalogueFixture c;
        GlobalSettings::backupDir = "%AppDir%/missing/Backup";
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning,
                              "Error creating backup! Can't create backup the specified path:\n" +
                                  c.folders().programDir() + "/missing/Backup");
        QVERIFY(!AutoBackup(QString()).checkBackup());
        VERIFY_PROMPTS(prompts);
    }

    void dialogMakesTheNamedBackupInTheSettingsFolder()
    {
        CatalogueFixture c;
        Dialog_CreateBackup dialog;
        auto *name = dialog.findChild<QLineEdit *>("lineEdit_name");
        auto *path = dialog.findChild<QLineEdit *>("lineEdit_backupPath");
        QCOMPARE(name->text(), "store_manual_" + today.toString("dd_MM_yyyy") + "_12_00_00");
        QCOMPARE(path->text(), backupFolder(c));

        path->setText(c.folders().path("elsewhere"));
        name->setText("before update");
        ScriptedPrompts prompts;
        // The user is told where the archive went.
        prompts.expectMessage(QMessageBox::Information,
                              "The backup was written to:\n" + backupFolder(c) + "/before update.zip");
        dialog.findChild<QPushButton *>("pushButton_create")->click();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(entries(backupFolder(c)), QStringList("before update.zip"));
        QVERIFY(!QFileInfo::exists(c.folders().path("elsewhere")));

        // The manual backup is today's newest: no automatic one follows.
        QVERIFY(AutoBackup(QString()).checkBackup());
        QCOMPARE(entries(backupFolder(c)), QStringList("before update.zip"));
    }

    void dialogWithEmptyNameFollowsTheAutomaticRule_data()
    {
        QTest::addColumn<int>("newestAge");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("locale");
        QTest::newRow("recent backup") << 2 << false << "en_GB";
        QTest::newRow("recent backup, Russian") << 2 << false << "ru_RU";
        QTest::newRow("backup due") << 7 << true << "ru_RU";
    }

    void dialogWithEmptyNameFollowsTheAutomaticRule()
    {
        QFETCH(int, newestAge);
        QFETCH(bool, due);
        QFETCH(QString, locale);
        const LocaleScope scope(locale);
        CatalogueFixture c;
        QVERIFY(QDir().mkpath(backupFolder(c)));
        writeFile(backupFolder(c) + "/old.zip", "old", newestAge);
        Dialog_CreateBackup dialog;
        dialog.findChild<QLineEdit *>("lineEdit_name")->setText("  ");
        ScriptedPrompts prompts;
        // Either way the user learns what happened: where the archive went,
        // or why none was made and when the next one is due.
        const QLocale shown;
        prompts.expectMessage(QMessageBox::Information,
                              due ? "The backup was written to:\n" + backupFolder(c) + '/' + automaticName()
                                  : shown.toString(today.addDays(-newestAge), QLocale::ShortFormat) +
                                        ", and the next one is due on " +
                                        shown.toString(today.addDays(7 - newestAge), QLocale::ShortFormat));
        dialog.findChild<QPushButton *>("pushButton_create")->click();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QFileInfo::exists(backupFolder(c) + '/' + automaticName()), due);
        QCOMPARE(entries(backupFolder(c)).size(), due ? 2 : 1);
    }

    // A blank folder setting stands for the program's own "Backup" folder:
    // nothing goes to the working directory or to the file system's root.
    void blankFolderSettingBacksUpIntoTheProgramFolder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("name"); // empty: the automatic backup
        QTest::newRow("empty, automatic") << ""
                                          << "";
        QTest::newRow("empty, manual") << ""
                                       << "mine";
        QTest::newRow("blank, manual") << "   "
                                       << "mine";
    }

    void blankFolderSettingBacksUpIntoTheProgramFolder()
    {
        QFETCH(QString, setting);
        QFETCH(QString, name);
        CatalogueFixture c;
        GlobalSettings::backupDir = setting;
        const QStringList root = entries(QDir::rootPath());
        const QStringList work = entries(c.folders().workDir());
        ScriptedPrompts prompts;
        AutoBackup backup(name);
        QVERIFY(backup.checkBackup());
        VERIFY_PROMPTS(prompts);
        const QString archive = name.isEmpty() ? automaticName() : name + ".zip";
        QCOMPARE(entries(backupFolder(c)), QStringList(archive));
        QCOMPARE(backup.archivePath(), backupFolder(c) + QDir::separator() + archive);
        QCOMPARE(entries(c.folders().programDir()), QStringList({"Backup", "Base"}));
        QCOMPARE(entries(c.folders().workDir()), work);
        QCOMPARE(entries(QDir::rootPath()), root);

        // The dialog shows the folder the archive goes to.
        Dialog_CreateBackup dialog;
        QCOMPARE(dialog.findChild<QLineEdit *>("lineEdit_backupPath")->text(),
                 QDir::toNativeSeparators(backupFolder(c)));
    }

    void dialogKeepsAnUnsafeNameForCorrection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        QTest::newRow("outside the folder") << "../up"
                                            << "may not contain";
        // Named like the program's temporary files, the archive could be
        // taken for one and removed.
        QTest::newRow("prefix of the program's files") << "~trelvik-backup-mine"
                                                       << "may not begin with \"~trelvik-\"";
        QTest::newRow("prefix in other letter case") << "~Trelvik-files"
                                                     << "may not begin with \"~trelvik-\"";
    }

    void dialogKeepsAnUnsafeNameForCorrection()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        CatalogueFixture c;
        Dialog_CreateBackup dialog;
        dialog.show();
        auto *edit = dialog.findChild<QLineEdit *>("lineEdit_name");
        edit->clear();
        QTest::keyClicks(edit, name);
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, told);
        QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton_create"), Qt::LeftButton);
        VERIFY_PROMPTS(prompts);
        QVERIFY(dialog.isVisible());
        QCOMPARE(edit->text(), name);
        QCOMPARE(entries(c.folders().programDir()), QStringList("Base"));
    }

    // A backup that fails says where and why, leaves nothing of itself, and
    // the manual dialog stays open with the name typed, for a correction or
    // another try. The automatic backup at start says the same.
    void failedBackupSaysWhereAndWhy_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("logged"); // what Error.log says of the step that failed
        QTest::newRow("name too long") << "long name" << true << "The name is too long for a file"
                                       << "File name too long";
        QTest::newRow("read-only folder") << "read-only" << true << "is read-only"
                                          << "The lock file cannot be created";
        QTest::newRow("read-only folder at start") << "read-only" << false << "is read-only"
                                                   << "The lock file cannot be created";
        // A disk without room for the snapshot, and one with room for the
        // snapshot but not for the archive of it.
        QTest::newRow("disk full at the snapshot")
            << "full" << true << "is full: the backup could not be written"
            << "Snapshot failed: database or disk is full";
        QTest::newRow("disk full at the archive")
            << "full later" << true << "is full: the backup could not be written"
            << "is full: the file could not be written";
    }

    void failedBackupSaysWhereAndWhy()
    {
        QFETCH(QString, failure);
        QFETCH(bool, manual);
        QFETCH(QString, reason);
        QFETCH(QString, logged);
        const LocaleScope scope("ru_RU");
        CatalogueFixture c;
        QString folder = backupFolder(c);
        QString name = "mine";
        std::unique_ptr<SmallFileSystem> disk;
        if (failure == "long name") {
            name = QString(300, QLatin1Char('n'));
        } else if (failure.startsWith("full")) {
            const int category = c.addCategory("C");
            QVERIFY(c.exec("INSERT INTO elements (Name, Description, Category_ID) WITH RECURSIVE n(x) AS "
                           "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
                           "SELECT 'e' || x, hex(randomblob(100)), ? FROM n",
                           {category}));
            // The sizes of the snapshot and of its archive, from a backup elsewhere.
            QVERIFY(AutoBackup("probe").checkBackup());
            const qint64 snapshot = QZipReader(folder + "/probe.zip").fileInfoList().value(0).size;
            const qint64 archive = QFileInfo(folder + "/probe.zip").size();
            QVERIFY(snapshot > 256 * 1024 && archive > 0);
            folder = c.folders().path("small");
            GlobalSettings::backupDir = folder;
            // Beside the snapshot: the lock and the older archive, a page each.
            disk = std::make_unique<SmallFileSystem>(
                folder, failure == "full" ? 64 * 1024 : 8192 + snapshot + archive / 2);
            if (!disk->isActive())
                QSKIP("No file system can be mounted here (that needs root).");
        }
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/old.zip", "older archive", 30);
        std::unique_ptr<WriteProtection> protection;
        if (failure == "read-only") {
            protection = std::make_unique<WriteProtection>(folder);
            if (!protection->isActive())
                QSKIP("Write protection does not bind here (root without an immutable flag).");
        }
        const QStringList before = entries(folder);

        FolderAtMessage prompts(folder);
        prompts.expectMessage(QMessageBox::Warning, "Error creating backup!\n");
        if (manual) {
            Dialog_CreateBackup dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto *edit = dialog.findChild<QLineEdit *>("lineEdit_name");
            edit->clear();
            QTest::keyClicks(edit, name);
            QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton_create"), Qt::LeftButton);
            VERIFY_PROMPTS(prompts);
            QVERIFY(dialog.isVisible());
            QCOMPARE(edit->text(), name);
        } else {
            QVERIFY(!AutoBackup(QString()).checkBackup());
            VERIFY_PROMPTS(prompts);
        }
        const QString text = prompts.messages().first().text;
        QVERIFY2(text.contains(reason) && text.contains('"' + folder + '"'), qPrintable(text));
        const QString log = QString::fromUtf8(readFile("Error.log"));
        QVERIFY2(log.contains(logged), qPrintable(log));
        // Nothing of the backup is left, not even while the message is shown.
        QCOMPARE(prompts.seen, before);
        protection.reset();
        QCOMPARE(entries(folder), before);
        QCOMPARE(readFile(folder + "/old.zip"), QByteArray("older archive"));
    }
};

TRELVIK_TEST_MAIN(TestAutoBackup)
#include "tst_autobackup.moc"
