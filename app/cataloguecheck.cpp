#include "app/cataloguecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtEndian>

namespace {

// SQLite's primary result codes, as the driver reports them.
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    CannotOpen = 14,
    NotADatabase = 26,
    ReadOnlyDirectory = ReadOnly | (6 << 8),
};

struct RequiredTable
{
    const char *name;
    QStringList columns;
    // The columns stand first and in this order: they are read by position.
    bool ordered;
};

// The base tables every form of the catalogue has had; the upgrade adds the rest.
const QList<RequiredTable> &requiredTables()
{
    static const QList<RequiredTable> tables = {
        {"elements",
         {"ID", "Name", "Marking", "Package_ID", "Description", "Location_ID", "Category_ID", "Quantity",
          "Price_Input", "Price_Output", "Provider_ID", "Datasheet"},
         true},
        {"Category", {"ID", "Name", "Parent_ID"}, false},
        {"Location", {"ID", "Name", "Parent_ID"}, false},
        {"Packages", {"ID", "Name"}, true},
        {"Providers", {"ID", "Name"}, true},
        {"Pointers", {"ID", "Column_Name"}, true},
        // Not a base table, but when present its rows are kept and these two
        // columns tie them to the elements.
        {"Parameters", {"ID", "Element_ID"}, false},
    };
    return tables;
}

// The primary code; an extended one carries it in its low byte.
int nativeCode(const QSqlError &error)
{
    return error.nativeErrorCode().toInt() & 0xff;
}

} // namespace

CatalogueCheck::CatalogueCheck(const QSqlDatabase &db, const QString &path, bool readEveryPage)
    : m_db(db), m_path(path), m_readEveryPage(readEveryPage)
{}

QString CatalogueCheck::problem() const
{
    QString problem = contentProblem();
    if (problem.isEmpty())
        problem = writingProblem();
    return problem;
}

QString CatalogueCheck::contentProblem() const
{
    // SQLite takes an empty file for an empty database and would let the
    // upgrade fill it.
    if (QFileInfo(m_path).size() == 0)
        return tr("The catalogue file \"%1\" is empty: it holds no catalogue.")
            .arg(QDir::toNativeSeparators(m_path));
    // The first read also rolls back what a crashed program left unfinished,
    // so the header is looked at afterwards.
    QSqlQuery query(m_db);
    const bool readable = query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    const QSqlError error = query.lastError();
    query.finish();
    // A file cut short is the likeliest damage, and the one its header can tell.
    QString problem = headerProblem();
    if (!readable)
        return problem.isEmpty() ? failure(error) : problem;
    if (problem.isEmpty())
        problem = tablesProblem();
    if (problem.isEmpty() && m_readEveryPage)
        problem = damageProblem();
    return problem;
}

QString CatalogueCheck::damageProblem() const
{
    // Every page is read once now (half a second for a large catalogue): a
    // damaged one stops the start with one message, instead of failing the
    // program's reads one after another later.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check(1)")) || !query.next())
        return failure(query.lastError());
    const QString verdict = query.value(0).toString();
    if (verdict == QLatin1String("ok"))
        return QString();
    return tr("The catalogue file \"%1\" is damaged: %2.").arg(QDir::toNativeSeparators(m_path), verdict);
}

QString CatalogueCheck::headerProblem() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("The catalogue file \"%1\" cannot be read: %2.")
            .arg(QDir::toNativeSeparators(m_path), file.errorString());
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return tr("The catalogue file \"%1\" is not an SQLite database.")
            .arg(QDir::toNativeSeparators(m_path));
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    const quint32 pageSizeField = qFromBigEndian<quint16>(bytes + 16);
    const qint64 pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    const bool writeAheadLog = bytes[18] == 2;
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    // The page count is only valid when written by the same change as the
    // counter at offset 24; a write-ahead log may hold pages of its own.
    const bool countValid = qFromBigEndian<quint32>(bytes + 24) == qFromBigEndian<quint32>(bytes + 92);
    if (!writeAheadLog && countValid && pageCount > 0 && file.size() < pageSize * pageCount) {
        return tr("The catalogue file \"%1\" is incomplete: it holds %2 bytes of %3. It may have been cut "
                  "off while it was copied.")
            .arg(QDir::toNativeSeparators(m_path))
            .arg(file.size())
            .arg(pageSize * pageCount);
    }
    return QString();
}

QString CatalogueCheck::tablesProblem() const
{
    const QStringList tables = m_db.tables();
    for (const RequiredTable &required : requiredTables()) {
        const QString name = QLatin1String(required.name);
        if (!tables.contains(name, Qt::CaseInsensitive)) {
            if (name == QLatin1String("Parameters"))
                continue;
            return tr("The file \"%1\" is not a catalogue of this program: it has no table \"%2\".")
                .arg(QDir::toNativeSeparators(m_path), name);
        }
        const QSqlRecord record = m_db.record(name);
        for (int i = 0; i < required.columns.size(); ++i) {
            const QString &column = required.columns.at(i);
            const bool found = required.ordered
                                   ? record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0
                                   : record.contains(column);
            if (!found) {
                return tr("The file \"%1\" is not a catalogue of this program: its table \"%2\" has no "
                          "column \"%3\" in the place this program expects.")
                    .arg(QDir::toNativeSeparators(m_path), name, column);
            }
        }
    }
    return QString();
}

QString CatalogueCheck::writingProblem() const
{
    // Writing the schema cookie back unchanged makes SQLite take the write
    // lock and create its journal next to the file, as every later change
    // will; rolled back, it never reaches the file.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failure(query.lastError());
    QString problem;
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        problem = failure(query.lastError());
    } else {
        const qint64 version = query.value(0).toLongLong();
        query.finish();
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)))
            problem = failure(query.lastError());
    }
    query.finish();
    query.exec(QStringLiteral("ROLLBACK"));
    return problem;
}

QString CatalogueCheck::folderProblem(const QSqlError &error) const
{
    return tr("The catalogue \"%1\" cannot be changed: the folder \"%2\" does not let the program create "
              "its journal file there (%3). Allow changes to the folder, then start again.")
        .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()),
             error.databaseText());
}

QString CatalogueCheck::failure(const QSqlError &error) const
{
    const QString file = QDir::toNativeSeparators(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    switch (nativeCode(error)) {
    case Busy:
    case Locked:
        return tr("The catalogue \"%1\" is in use by another program. Close that program, then start this "
                  "one "
                  "again.")
            .arg(file);
    case NotADatabase:
        return tr("The catalogue file \"%1\" is not an SQLite database.").arg(file);
    case Corrupt:
        return tr("The catalogue file \"%1\" is damaged: %2.").arg(file, error.databaseText());
    case ReadOnly:
        // A folder that refuses the journal makes SQLite call the whole file
        // read-only (SQLITE_READONLY_DIRECTORY, where the code is extended).
        if (error.nativeErrorCode().toInt() == ReadOnlyDirectory || !QFileInfo(folder).isWritable())
            return folderProblem(error);
        return tr("The catalogue \"%1\" cannot be changed: the file is read-only. Allow changes to it, then "
                  "start again.")
            .arg(file);
    case CannotOpen:
    case IoError:
        return folderProblem(error);
    default:
        return tr("The catalogue \"%1\" cannot be used: %2").arg(file, error.text());
    }
}
