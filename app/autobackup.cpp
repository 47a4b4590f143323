#include "app/autobackup.h"

#include "app/apppaths.h"
#include "app/clock.h"
#include "app/errorhandler.h"
#include "app/globalsettings.h"
#include "app/pendingfiles.h"
#include "app/prompt.h"
#include "app/startup.h"
#include "app/zipfilewriter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QString entryName = QStringLiteral("store.sqlite");
// The snapshot and the unfinished archive of a backup in progress lie in the
// backup folder under names with this prefix, and only while the lock file
// is held; whatever carries it when nobody holds the lock was left by a
// backup that was stopped, and goes.
const QString scratchPrefix = QStringLiteral("~trelvik-backup-");
const QString lockName = QStringLiteral("~trelvik-backup.lock");

// A copy of the open file could be torn by a write in progress. VACUUM INTO
// writes a consistent copy instead; run on a connection of its own, it reads
// the last committed state whatever transaction or unfinished statement the
// program's connection holds.
bool takeSnapshot(const QString &source, const QString &target, QString *reason)
{
    const QString connection = QStringLiteral("trelvik-backup-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(source);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.prepare(QStringLiteral("VACUUM INTO ?"));
            query.addBindValue(target);
            ok = ok && query.exec();
            if (!ok)
                *reason = query.lastError().text();
        } else {
            *reason = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// Removes the files of one backup on every way out of it.
class ScratchFiles
{
public:
    explicit ScratchFiles(const QString &folder)
        : m_base(folder + QLatin1Char('/') + scratchPrefix + QUuid::createUuid().toString(QUuid::Id128))
    {}
    ~ScratchFiles()
    {
        QFile::remove(snapshot());
        // Left by a snapshot that failed half-way, for example on a full disk.
        QFile::remove(snapshot() + QStringLiteral("-journal"));
        QFile::remove(archive());
    }
    QString snapshot() const { return m_base + QStringLiteral(".sqlite"); }
    QString archive() const { return m_base + QStringLiteral(".zip.part"); }

private:
    QString m_base;
};

void removeLeftovers(const QString &folder)
{
    const QStringList leftovers =
        QDir(folder).entryList({scratchPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftovers) {
        if (QFile::remove(folder + QLatin1Char('/') + name))
            qDebug() << "Removed what a stopped backup left:" << name;
    }
}

// Writes the archive to path through scratch files in the folder, under the
// folder's backup lock. On failure nothing of it is left; reason says why.
bool writeArchive(const QString &folder, const QString &path, QString *reason)
{
    QLockFile lock(folder + QLatin1Char('/') + lockName);
    lock.setStaleLockTime(0); // a stopped program's lock is recognised by its process being gone
    if (!lock.tryLock(0)) {
        *reason = lock.error() == QLockFile::LockFailedError
                      ? QStringLiteral("Another backup into this folder is running.")
                      : QStringLiteral("The backup folder cannot be written: ") + folder;
        return false;
    }
    // The snapshot lies in the backup folder, which must have room for the
    // archive anyway, and not in the temporary folder, which may be small.
    const ScratchFiles scratch(folder);
    if (!takeSnapshot(databaseFilePath(), scratch.snapshot(), reason)) {
        *reason = QStringLiteral("Snapshot failed: ") + *reason;
        return false;
    }
    QFile snapshot(scratch.snapshot());
    if (!snapshot.open(QIODevice::ReadOnly)) {
        *reason = scratch.snapshot() + QStringLiteral(": ") + snapshot.errorString();
        return false;
    }
    // Unbuffered, so that a failed write (a full disk) is seen where it happens.
    QFile archive(scratch.archive());
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *reason = scratch.archive() + QStringLiteral(": ") + archive.errorString();
        return false;
    }
    ZipFileWriter zip(&archive);
    if (!zip.addFile(entryName, &snapshot, QFile::permissions(databaseFilePath()), Clock::now()) ||
        !zip.close()) {
        *reason = path + QStringLiteral(": ") + zip.errorString();
        return false;
    }
    archive.close();
    snapshot.close();
    // Renamed into place only when complete: a failure leaves no partial
    // archive and keeps any old one.
    if (!PendingFiles::replaceFile(scratch.archive(), path, reason)) {
        *reason = path + QStringLiteral(": ") + *reason;
        return false;
    }
    return true;
}

} // namespace

AutoBackup::AutoBackup(const QString &backupName, QObject *parent) : QObject(parent), m_backupName(backupName)
{}

QString AutoBackup::folder()
{
    return AppPaths::expandFolderSetting(
        GlobalSettings::folderOrDefault(GlobalSettings::backupDir, GlobalSettings::backupDirDefault));
}

bool AutoBackup::checkBackup()
{
    m_archivePath.clear();
    m_newestBackup = QDate();
    const QString folder = AutoBackup::folder();
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
    {
        // Held: another backup into this folder is running, and its files are
        // its own. A lock that cannot even be made (a full disk, which the
        // leftovers may be filling) is held by nobody.
        QLockFile lock(folder + QLatin1Char('/') + lockName);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0) || lock.error() != QLockFile::LockFailedError)
            removeLeftovers(folder);
    }
    if (!m_backupName.isEmpty() || isDue(folder))
        return createBackup(folder);
    return true;
}

bool AutoBackup::isDue(const QString &folder)
{
    // Sub-folders count whatever their name: a backup kept in one is a backup.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QStringLiteral("*.zip")}, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Time);
    if (entries.isEmpty())
        return true;
    const QDate newest = entries.first().lastModified().date();
    const QDate today = Clock::today();
    if (newest != today && today >= newest.addDays(GlobalSettings::backupPeriod))
        return true;
    qDebug() << "File already backuped: " << newest.toString(QStringLiteral("dd.MM.yyyy"));
    m_newestBackup = newest;
    return false;
}

bool AutoBackup::createBackup(const QString &folder)
{
    if (!QDir(folder).exists()) {
        ErrorHandler::writeLog(QStringLiteral("AutoBackup::createBackup()"),
                               QStringLiteral("The backup folder does not exist: ") + folder);
        Prompt::warning(nullptr, tr("Error!"),
                        tr("Error creating backup! Can't create backup the specified path:") +
                            QLatin1Char('\n') + folder);
        return false;
    }
    if (!isValidName(m_backupName))
        return fail(QStringLiteral("Backup name not allowed: ") + m_backupName);
    const QString name = m_backupName.isEmpty() ? QStringLiteral("store_") +
                                                      Clock::today().toString(QStringLiteral("dd_MM_yyyy"))
                                                : m_backupName;
    const QString path = folder + QDir::separator() + name + QStringLiteral(".zip");

    // Everything the backup wrote is gone, and its lock released, before a
    // failure is shown: a program stopped at the message leaves nothing.
    QString reason;
    if (!writeArchive(folder, path, &reason))
        return fail(reason);
    qDebug() << "Backup created successfully";
    m_archivePath = path;
    return true;
}

bool AutoBackup::isValidName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}

QString AutoBackup::suggestedManualName()
{
    return QStringLiteral("store_manual_") + Clock::now().toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss"));
}

bool AutoBackup::fail(const QString &reason) const
{
    ErrorHandler::writeLog(QStringLiteral("AutoBackup::createBackup()"), reason);
    Prompt::warning(nullptr, tr("Error!"), tr("Error creating backup!"));
    return false;
}
