#include "app/autobackup.h"

#include "app/apppaths.h"
#include "app/clock.h"
#include "app/errorhandler.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "app/startup.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <private/qzipwriter_p.h>

namespace {

const QString entryName = QStringLiteral("store.sqlite");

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

// The archive is built in memory: the zip writer cannot report a failed
// write, while the file that receives the bytes can.
bool zip(const QByteArray &content, QFile::Permissions permissions, QByteArray *archive)
{
    QBuffer buffer(archive);
    buffer.open(QIODevice::WriteOnly);
    QZipWriter writer(&buffer);
    writer.setCompressionPolicy(QZipWriter::AutoCompress);
    writer.setCreationPermissions(permissions);
    writer.addFile(entryName, content);
    writer.close();
    return writer.status() == QZipWriter::NoError;
}

} // namespace

AutoBackup::AutoBackup(const QString &backupName, QObject *parent) : QObject(parent), m_backupName(backupName)
{}

bool AutoBackup::checkBackup()
{
    const QString folder = AppPaths::expandFolderSetting(GlobalSettings::backupDir);
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
    if (!m_backupName.isEmpty() || isDue(folder))
        return createBackup(folder);
    return true;
}

bool AutoBackup::isDue(const QString &folder) const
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

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("No temporary folder for the snapshot: ") + scratch.errorString());
    QString reason;
    const QString snapshotPath = scratch.filePath(entryName);
    if (!takeSnapshot(databaseFilePath(), snapshotPath, &reason))
        return fail(QStringLiteral("Snapshot failed: ") + reason);
    QFile snapshot(snapshotPath);
    if (!snapshot.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Snapshot unreadable: ") + snapshot.errorString());
    const QByteArray content = snapshot.readAll();
    if (snapshot.error() != QFileDevice::NoError || content.size() != snapshot.size())
        return fail(QStringLiteral("Snapshot unreadable: ") + snapshot.errorString());
    snapshot.close();

    QByteArray archive;
    if (!zip(content, QFile::permissions(databaseFilePath()), &archive))
        return fail(QStringLiteral("The archive could not be built."));
    // Written under a temporary name and renamed into place only when
    // complete: a failure leaves no partial archive and keeps any old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size() || !file.commit())
        return fail(path + QStringLiteral(": ") + file.errorString());
    qDebug() << "Backup created successfully";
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
