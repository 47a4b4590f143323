#include "app/autobackup.h"

#include "app/apppaths.h"
#include "app/clock.h"
#include "app/errorhandler.h"
#include "app/globalsettings.h"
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

#include <filesystem>
#include <system_error>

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

std::filesystem::path nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Puts the finished archive in place in one step, replacing an archive of the
// same name; QFile::rename refuses to replace.
bool replaceFile(const QString &from, const QString &to, QString *reason)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        *reason = QString::fromLocal8Bit(error.message().c_str());
    return !error;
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
        // Not held: another backup into this folder is running, and its files are its own.
        QLockFile lock(folder + QLatin1Char('/') + lockName);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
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

    QLockFile lock(folder + QLatin1Char('/') + lockName);
    lock.setStaleLockTime(0); // a stopped program's lock is recognised by its process being gone
    if (!lock.tryLock(0)) {
        return fail(lock.error() == QLockFile::LockFailedError
                        ? QStringLiteral("Another backup into this folder is running.")
                        : QStringLiteral("The backup folder cannot be written: ") + folder);
    }
    // The snapshot lies in the backup folder, which must have room for the
    // archive anyway, and not in the temporary folder, which may be small.
    const ScratchFiles scratch(folder);
    QString reason;
    if (!takeSnapshot(databaseFilePath(), scratch.snapshot(), &reason))
        return fail(QStringLiteral("Snapshot failed: ") + reason);
    QFile snapshot(scratch.snapshot());
    if (!snapshot.open(QIODevice::ReadOnly))
        return fail(scratch.snapshot() + QStringLiteral(": ") + snapshot.errorString());
    // Unbuffered, so that a failed write (a full disk) is seen where it happens.
    QFile archive(scratch.archive());
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(scratch.archive() + QStringLiteral(": ") + archive.errorString());
    ZipFileWriter zip(&archive);
    if (!zip.addFile(entryName, &snapshot, QFile::permissions(databaseFilePath()), Clock::now()) ||
        !zip.close())
        return fail(path + QStringLiteral(": ") + zip.errorString());
    archive.close();
    snapshot.close();
    // Renamed into place only when complete: a failure leaves no partial
    // archive and keeps any old one.
    if (!replaceFile(scratch.archive(), path, &reason))
        return fail(path + QStringLiteral(": ") + reason);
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
