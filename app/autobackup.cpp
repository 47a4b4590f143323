#include "app/autobackup.h"

#include "app/apppaths.h"
#include "app/clock.h"
#include "app/errorhandler.h"
#include "app/globalsettings.h"
#include "app/pendingfiles.h"
#include "app/prompt.h"
#include "app/sqlitecodes.h"
#include "app/startup.h"
#include "app/zipfilewriter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUuid>
#include <QWidget>

namespace {

const QString entryName = QStringLiteral("store.sqlite");
// The snapshot and the unfinished archive of a backup in progress lie in the
// backup folder under these names (prefix, a fresh id, suffix), and only
// while the lock file is held; whatever is named exactly so when nobody holds
// the lock was left by a backup that was stopped, and goes. The prefix alone
// proves nothing: a user may give a backup any name.
const QString scratchPrefix = QStringLiteral("~trelvik-backup-");
const QString snapshotSuffix = QStringLiteral(".sqlite");
const QString snapshotJournalSuffix = QStringLiteral(".sqlite-journal");
const QString archiveSuffix = QStringLiteral(".zip.part");
const QString lockName = QStringLiteral("~trelvik-backup.lock");
// The names the program keeps for its own files; a backup is never named so.
const QString reservedPrefix = QStringLiteral("~trelvik-");

// A copy of the open file could be torn by a write in progress. VACUUM INTO
// writes a consistent copy instead; run on a connection of its own, it reads
// the last committed state whatever transaction or unfinished statement the
// program's connection holds.
bool takeSnapshot(const QString &source, const QString &target, QSqlError *reason)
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
                *reason = query.lastError();
        } else {
            *reason = db.lastError();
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
        : m_base(folder + QLatin1Char('/') + scratchPrefix + PendingFiles::newId())
    {}
    ~ScratchFiles()
    {
        QFile::remove(snapshot());
        // Left by a snapshot that failed half-way, for example on a full disk.
        QFile::remove(m_base + snapshotJournalSuffix);
        QFile::remove(archive());
    }
    QString snapshot() const { return m_base + snapshotSuffix; }
    QString archive() const { return m_base + archiveSuffix; }

private:
    QString m_base;
};

void removeLeftovers(const QString &folder)
{
    const QStringList leftovers =
        QDir(folder).entryList({scratchPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftovers) {
        if (PendingFiles::isOwnName(name, scratchPrefix,
                                    {snapshotSuffix, snapshotJournalSuffix, archiveSuffix}) &&
            QFile::remove(folder + QLatin1Char('/') + name))
            qDebug() << "Removed what a stopped backup left:" << name;
    }
}

} // namespace

// Writes the archive to path through scratch files in the folder, under the
// folder's backup lock. On failure nothing of it is left; failure says why.
bool AutoBackup::writeArchive(const QString &folder, const QString &path, Failure *failure)
{
    QLockFile lock(folder + QLatin1Char('/') + lockName);
    lock.setStaleLockTime(0); // a stopped program's lock is recognised by its process being gone
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError)
            *failure = Failure{Cause::Busy, QStringLiteral("Another backup into this folder is running.")};
        else
            failure->detail = QStringLiteral("The lock file cannot be created in ") + folder;
        return false;
    }
    // The snapshot lies in the backup folder, which must have room for the
    // archive anyway, and not in the temporary folder, which may be small.
    const ScratchFiles scratch(folder);
    QSqlError snapshotError;
    if (!takeSnapshot(databaseFilePath(), scratch.snapshot(), &snapshotError)) {
        failure->detail = QStringLiteral("Snapshot failed: ") + snapshotError.text();
        if (SqliteCode::primary(snapshotError) == SqliteCode::Full)
            failure->cause = Cause::DiskFull;
        return false;
    }
    QFile snapshot(scratch.snapshot());
    if (!snapshot.open(QIODevice::ReadOnly)) {
        failure->detail = scratch.snapshot() + QStringLiteral(": ") + snapshot.errorString();
        return false;
    }
    // Unbuffered, so that a failed write (a full disk) is seen where it happens.
    QFile archive(scratch.archive());
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        failure->detail = scratch.archive() + QStringLiteral(": ") + archive.errorString();
        return false;
    }
    ZipFileWriter zip(&archive);
    if (!zip.addFile(entryName, &snapshot, QFile::permissions(databaseFilePath()), Clock::now()) ||
        !zip.close()) {
        failure->detail = path + QStringLiteral(": ") + zip.errorString();
        if (zip.ranOutOfRoom())
            failure->cause = Cause::DiskFull;
        return false;
    }
    archive.close();
    snapshot.close();
    // Renamed into place only when complete: a failure leaves no partial
    // archive and keeps any old one.
    QString reason;
    std::error_code code;
    if (!PendingFiles::replaceFile(scratch.archive(), path, &reason, &code)) {
        failure->detail = path + QStringLiteral(": ") + reason;
        if (code == std::errc::filename_too_long)
            failure->cause = Cause::NameTooLong;
        else if (code == std::errc::no_space_on_device)
            failure->cause = Cause::DiskFull;
        return false;
    }
    return true;
}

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
        Prompt::warning(qobject_cast<QWidget *>(parent()), tr("Error!"),
                        tr("Error creating backup! Can't create backup the specified path:") +
                            QLatin1Char('\n') + folder);
        return false;
    }
    const QString problem = nameProblem(m_backupName);
    if (!problem.isEmpty()) {
        ErrorHandler::writeLog(QStringLiteral("AutoBackup::createBackup()"),
                               QStringLiteral("Backup name not allowed: ") + m_backupName);
        Prompt::warning(qobject_cast<QWidget *>(parent()), tr("Error!"),
                        tr("Error creating backup!") + QLatin1Char('\n') + problem);
        return false;
    }
    const QString name = m_backupName.isEmpty() ? QStringLiteral("store_") +
                                                      Clock::today().toString(QStringLiteral("dd_MM_yyyy"))
                                                : m_backupName;
    const QString path = folder + QDir::separator() + name + QStringLiteral(".zip");

    // Everything the backup wrote is gone, and its lock released, before a
    // failure is shown: a program stopped at the message leaves nothing.
    Failure failure;
    if (!writeArchive(folder, path, &failure))
        return fail(folder, failure);
    qDebug() << "Backup created successfully";
    m_archivePath = path;
    return true;
}

bool AutoBackup::isValidName(const QString &name)
{
    return nameProblem(name).isEmpty();
}

QString AutoBackup::nameProblem(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return tr("A backup name may not contain \"/\", \"\\\" or \"..\".");
    if (name.startsWith(reservedPrefix, Qt::CaseInsensitive))
        return tr("A backup name may not begin with \"%1\": the program keeps such names for its own "
                  "temporary files.")
            .arg(reservedPrefix);
    return QString();
}

QString AutoBackup::suggestedManualName()
{
    return QStringLiteral("store_manual_") + Clock::now().toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss"));
}

bool AutoBackup::fail(const QString &folder, const Failure &failure) const
{
    ErrorHandler::writeLog(QStringLiteral("AutoBackup::createBackup()"), failure.detail);
    Cause cause = failure.cause;
    // Most failures in a folder that may not be written, or on a disk
    // without room, come from that, whichever step met it first.
    if (cause == Cause::Other) {
        const QStorageInfo storage(folder);
        if (!QFileInfo(folder).isWritable())
            cause = Cause::ReadOnly;
        else if (storage.isValid() && storage.bytesAvailable() == 0)
            cause = Cause::DiskFull;
    }
    const QString shown = QDir::toNativeSeparators(folder);
    QString reason;
    switch (cause) {
    case Cause::Busy:
        reason = tr("Another backup into the folder \"%1\" is running. Try again when it has finished.")
                     .arg(shown);
        break;
    case Cause::ReadOnly:
        reason = tr("The backup folder \"%1\" is read-only: nothing can be written there.").arg(shown);
        break;
    case Cause::DiskFull:
        reason = ErrorHandler::diskFullMessage(tr("the backup folder \"%1\"").arg(shown),
                                               tr("the backup could not be written"));
        break;
    case Cause::NameTooLong:
        reason = tr("The name is too long for a file in the backup folder \"%1\". Choose a shorter name.")
                     .arg(shown);
        break;
    case Cause::Other:
        reason = tr("The backup could not be written into the folder \"%1\": %2").arg(shown, failure.detail);
        break;
    }
    Prompt::warning(qobject_cast<QWidget *>(parent()), tr("Error!"),
                    tr("Error creating backup!") + QLatin1Char('\n') + reason);
    return false;
}
