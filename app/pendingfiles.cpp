#include "app/pendingfiles.h"

#include "app/errorhandler.h"
#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/startup.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Scratch files lie beside their targets under this prefix, a fresh id and
// ".part". Only files named exactly so are ever removed as scratch, whatever
// a journal says.
const QString scratchPrefix = QStringLiteral("~trelvik-scratch-");
const QString scratchSuffix = QStringLiteral(".part");
// The journals of the changes in flight, beside the catalogue: one list and
// one lock per change. A list whose lock nobody holds was left by a program
// that stopped in the middle of the change.
const QString journalPrefix = QStringLiteral("~trelvik-files-");
const QString listSuffix = QStringLiteral(".list");
// Far more than the journal of any change: one line per file of it. A larger
// file there is not the program's, and is not read.
constexpr qint64 maxJournalSize = 16 * 1024 * 1024;
const QString lockSuffix = QStringLiteral(".lock");

const QString scratchKey = QStringLiteral("scratch");
const QString placedKey = QStringLiteral("placed");
const QString recordKey = QStringLiteral("record");
const QString nameKey = QStringLiteral("name");
const QString sizeKey = QStringLiteral("size");
const QString modifiedKey = QStringLiteral("modified");

PendingFiles::Checkpoint checkpointHook;

void checkpoint(const char *moment)
{
    if (checkpointHook)
        checkpointHook(QLatin1String(moment));
}

QString journalFolder()
{
    return QFileInfo(databaseFilePath()).absolutePath();
}

const char *recordName(PendingFiles::Record record)
{
    switch (record) {
    case PendingFiles::Record::Datasheet:
        return "datasheet";
    case PendingFiles::Record::Preview:
        return "preview";
    case PendingFiles::Record::LocationImage:
        return "location image";
    case PendingFiles::Record::PackageImage:
        return "package image";
    case PendingFiles::Record::None:
        break;
    }
    return "";
}

// The folder setting of a record's kind; empty for a record this program
// does not know.
QString recordFolderSetting(const QString &record)
{
    const struct
    {
        PendingFiles::Record record;
        const QString &setting;
        const char *defaultSetting;
    } kinds[] = {
        {PendingFiles::Record::Datasheet, GlobalSettings::defaultFolderDatasheet,
         GlobalSettings::datasheetFolderDefault},
        {PendingFiles::Record::Preview, GlobalSettings::defaultFolderPreview,
         GlobalSettings::previewFolderDefault},
        {PendingFiles::Record::LocationImage, GlobalSettings::defaultFolderImagesLocation,
         GlobalSettings::imagesLocationFolderDefault},
        {PendingFiles::Record::PackageImage, GlobalSettings::defaultFolderImagesPackage,
         GlobalSettings::imagesPackageFolderDefault},
    };
    for (const auto &kind : kinds) {
        if (record == QLatin1String(recordName(kind.record)))
            return GlobalSettings::folderOrDefault(kind.setting, kind.defaultSetting);
    }
    return QString();
}

// Whether target is a copy the program could have placed for record: a
// file inside the folder of the record's kind (also when reached through
// links), under the very path that the stored name stands for. A journal
// naming anything else is not the program's, and its files stay.
bool isOwnCopy(const QString &target, const QString &record, const QString &storedName)
{
    const QString setting = recordFolderSetting(record);
    if (setting.isEmpty() || storedName.isEmpty() || FilesAndFolders::leavesFolder(storedName, setting))
        return false;
    if (QDir::cleanPath(FilesAndFolders::resolve(storedName, setting)) != QDir::cleanPath(target))
        return false;
    const QString folder = QFileInfo(FilesAndFolders::folderFromSetting(setting)).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && !parent.isEmpty() &&
           (parent == folder || parent.startsWith(folder + QLatin1Char('/')));
}

// Whether the catalogue names the file; false in *decided when it cannot say
// now. A record this program does not know keeps its file.
bool isRecorded(const QSqlDatabase &db, const QString &record, const QString &name, bool *decided)
{
    QString statement;
    if (record == QLatin1String(recordName(PendingFiles::Record::Datasheet)))
        statement = QStringLiteral("SELECT 1 FROM [elements] WHERE instr(';' || [Datasheet] || ';', ';' || ? "
                                   "|| ';') > 0 LIMIT 1");
    else if (record == QLatin1String(recordName(PendingFiles::Record::Preview)))
        statement = QStringLiteral("SELECT 1 FROM [elements] WHERE [Preview] = ? LIMIT 1");
    else if (record == QLatin1String(recordName(PendingFiles::Record::LocationImage)))
        statement = QStringLiteral("SELECT 1 FROM [Location] WHERE [Image] = ? LIMIT 1");
    else if (record == QLatin1String(recordName(PendingFiles::Record::PackageImage)))
        statement = QStringLiteral("SELECT 1 FROM [Packages] WHERE [Image] = ? LIMIT 1");
    if (statement.isEmpty()) {
        *decided = true;
        return true;
    }
    QSqlQuery query(db);
    *decided = query.prepare(statement);
    if (*decided) {
        query.addBindValue(name);
        *decided = query.exec();
    }
    return !*decided || query.next();
}

// Handles one journal of a stopped program; false when some entry could not
// be decided and the journal has to stay for the next start.
bool removeListedLeftovers(const QSqlDatabase &db, const QString &listPath)
{
    QFile list(listPath);
    if (list.size() > maxJournalSize || !list.open(QIODevice::ReadOnly))
        return false;
    // A line the stop cut short is no JSON object, and says nothing.
    const QList<QByteArray> lines = list.readAll().split('\n');
    list.close();
    bool complete = true;
    for (const QByteArray &line : qAsConst(lines)) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.contains(scratchKey)) {
            const QString scratch = entry.value(scratchKey).toString();
            if (PendingFiles::isOwnName(QFileInfo(scratch).fileName(), scratchPrefix, {scratchSuffix}) &&
                QFile::remove(scratch))
                qDebug() << "Removed what a stopped change left:" << scratch;
            continue;
        }
        const QString target = entry.value(placedKey).toString();
        const QString record = entry.value(recordKey).toString();
        const QString storedName = entry.value(nameKey).toString();
        const QFileInfo info(target);
        // Only the very file that was put there: a file of the same name that
        // was there before the rename failed differs in size or time.
        if (target.isEmpty() || !info.isFile() || info.size() != qint64(entry.value(sizeKey).toDouble(-1)) ||
            info.lastModified().toMSecsSinceEpoch() != qint64(entry.value(modifiedKey).toDouble(-1)) ||
            !isOwnCopy(target, record, storedName))
            continue;
        bool decided = false;
        if (isRecorded(db, record, storedName, &decided))
            complete = complete && decided;
        else if (QFile::remove(target))
            qDebug() << "Removed a copy whose change was never saved:" << target;
    }
    return complete;
}

#ifdef Q_OS_WIN
std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(path.toStdWString());
}
#else
std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}
#endif

} // namespace

PendingFiles::PendingFiles() = default;

PendingFiles::~PendingFiles()
{
    discard();
}

QString PendingFiles::scratchFor(const QString &target, QString *reason)
{
    const QString scratch =
        QFileInfo(target).absolutePath() + QLatin1Char('/') + scratchPrefix + newId() + scratchSuffix;
    if (!list(QJsonDocument(QJsonObject{{scratchKey, scratch}}).toJson(QJsonDocument::Compact), reason))
        return QString();
    m_scratch << scratch;
    return scratch;
}

bool PendingFiles::copy(const QString &source, const QString &target, Record record,
                        const QString &storedName, Failure *failure)
{
    *failure = Failure{source, target, QString()};
    if (QFileInfo::exists(target)) {
        failure->reason = existsAlready();
        return false;
    }
    Copy copy{source, scratchFor(target, &failure->reason), target, record, storedName, false};
    if (copy.scratch.isEmpty())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        failure->reason = in.errorString();
        return false;
    }
    // Unbuffered, so that a failed write (a full disk) is seen where it happens.
    QFile out(copy.scratch);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        failure->reason = out.errorString();
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0) {
            failure->reason = in.errorString();
            return false;
        }
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read) {
            failure->reason = ErrorHandler::writeFailure(out);
            return false;
        }
        copied += read;
    }
    out.close();
    if (copied != in.size()) {
        failure->reason = tr("The copy is incomplete.");
        return false;
    }
    m_copies << copy;
    checkpoint("copied");
    return true;
}

bool PendingFiles::place(Failure *failure)
{
    QList<int> placedNow;
    bool placed = true;
    for (int i = 0; i < m_copies.size(); ++i) {
        Copy &copy = m_copies[i];
        if (copy.placed)
            continue;
        *failure = Failure{copy.source, copy.target, QString()};
        if (QFileInfo::exists(copy.target)) {
            failure->reason = existsAlready();
            placed = false;
            break;
        }
        // Listed before the rename: a stop right after it leaves a named copy
        // that the next start must be able to find.
        if (copy.record != Record::None) {
            const QFileInfo scratch(copy.scratch);
            const QJsonObject entry{{placedKey, copy.target},
                                    {recordKey, QLatin1String(recordName(copy.record))},
                                    {nameKey, copy.storedName},
                                    {sizeKey, double(scratch.size())},
                                    {modifiedKey, double(scratch.lastModified().toMSecsSinceEpoch())}};
            if (!list(QJsonDocument(entry).toJson(QJsonDocument::Compact), &failure->reason)) {
                placed = false;
                break;
            }
        }
        QFile file(copy.scratch);
        if (!file.rename(copy.target)) {
            failure->reason = file.errorString();
            placed = false;
            break;
        }
        copy.placed = true;
        m_scratch.removeOne(copy.scratch);
        placedNow << i;
    }
    if (!placed) {
        // Back under the scratch names, so that what goes on failure is one
        // set. Copies named by an earlier call are in use already: they stay.
        for (const int i : qAsConst(placedNow)) {
            Copy &copy = m_copies[i];
            if (QFile::rename(copy.target, copy.scratch)) {
                copy.placed = false;
                m_scratch << copy.scratch;
            }
        }
        return false;
    }
    checkpoint("placed");
    return true;
}

bool PendingFiles::replace(const QString &scratch, const QString &target, QString *reason)
{
    checkpoint("written");
    if (!replaceFile(scratch, target, reason))
        return false;
    m_scratch.removeOne(scratch);
    return true;
}

void PendingFiles::keep()
{
    checkpoint("committed");
    finish(true);
}

void PendingFiles::discard()
{
    finish(false);
}

void PendingFiles::discardUnplaced()
{
    for (const QString &scratch : qAsConst(m_scratch))
        QFile::remove(scratch);
    m_scratch.clear();
    m_copies.erase(
        std::remove_if(m_copies.begin(), m_copies.end(), [](const Copy &copy) { return !copy.placed; }),
        m_copies.end());
}

void PendingFiles::finish(bool keepPlaced)
{
    if (!keepPlaced) {
        for (const Copy &copy : qAsConst(m_copies)) {
            if (copy.placed)
                QFile::remove(copy.target);
        }
    }
    discardUnplaced();
    m_copies.clear();
    // The journal goes last: until then a stop leaves it for the next start.
    if (m_journal.isOpen()) {
        m_journal.close();
        m_journal.remove();
    }
    m_lock.reset();
}

bool PendingFiles::list(const QByteArray &entry, QString *reason)
{
    if (!m_journal.isOpen()) {
        const QString base = journalFolder() + QLatin1Char('/') + journalPrefix + newId();
        m_lock = std::make_unique<QLockFile>(base + lockSuffix);
        // A stopped program's lock is recognised by its process being gone.
        m_lock->setStaleLockTime(0);
        m_journal.setFileName(base + listSuffix);
        if (!m_lock->tryLock(0)) {
            *reason =
                tr("The list of files in progress cannot be written beside the catalogue (%1).")
                    .arg(QDir::toNativeSeparators(
                        m_lock->error() == QLockFile::PermissionError ? journalFolder() : base + lockSuffix));
            m_lock.reset();
            return false;
        }
        if (!m_journal.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            *reason = m_journal.errorString();
            m_lock.reset();
            return false;
        }
    }
    // One write of a whole line: a stop leaves whole lines and at most one cut one.
    const QByteArray line = entry + '\n';
    if (m_journal.write(line) != line.size()) {
        *reason = ErrorHandler::writeFailure(m_journal);
        return false;
    }
    return true;
}

void PendingFiles::removeLeftovers(const QSqlDatabase &db)
{
    const QString folder = journalFolder();
    // A lock without a list is what a stop between the two leaves; it goes too.
    QSet<QString> changes;
    const QStringList names =
        QDir(folder).entryList({journalPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (isOwnName(name, journalPrefix, {listSuffix, lockSuffix}))
            changes.insert(name.left(name.lastIndexOf(QLatin1Char('.'))));
    }
    for (const QString &change : qAsConst(changes)) {
        const QString base = folder + QLatin1Char('/') + change;
        QLockFile lock(base + lockSuffix);
        lock.setStaleLockTime(0);
        // Held: the change is running in another copy of the program. A lock
        // that cannot even be made (a full disk) is held by nobody.
        if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError)
            continue;
        if (!QFileInfo::exists(base + listSuffix) || removeListedLeftovers(db, base + listSuffix))
            QFile::remove(base + listSuffix);
    }
}

bool PendingFiles::replaceFile(const QString &from, const QString &to, QString *reason, std::error_code *code)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        // Qt's text for the system's code: translated where Qt translates
        // it (a full disk, a refused permission), the system's own otherwise.
        *reason = qt_error_string(error.value());
    if (code)
        *code = error;
    return !error;
}

QString PendingFiles::newId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool PendingFiles::isOwnName(const QString &name, const QString &prefix, const QStringList &suffixes)
{
    QStringList alternatives;
    for (const QString &suffix : suffixes)
        alternatives << QRegularExpression::escape(suffix);
    const QRegularExpression form(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QStringLiteral("[0-9a-f]{32}(?:") +
        alternatives.join(QLatin1Char('|')) + QLatin1Char(')')));
    return form.match(name).hasMatch();
}

QString PendingFiles::existsAlready()
{
    return tr("A file of that name exists already and is not replaced.");
}

void PendingFiles::setCheckpoint(const Checkpoint &checkpoint)
{
    checkpointHook = checkpoint;
}
