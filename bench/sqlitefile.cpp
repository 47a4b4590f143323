/*
 * Wraps a raw SQLite connection and its prepared statements. Failures never throw: the
 * constructor, exec() and every statement record the failing statement text with SQLite's message
 * in the connection's error, which errorMessage() returns. A SqliteStatement keeps a reference to
 * its SqliteFile, so each statement must be destroyed before its file, whose destructor closes the
 * connection.
 */
#include "bench/sqlitefile.h"

#include <QDir>

#include <sqlite3.h>

SqliteFile::SqliteFile(const QString &path, Mode mode)
{
    // Neither mode passes SQLITE_OPEN_CREATE, so a path that does not exist fails to open in both
    // modes.
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const QByteArray name = QDir::toNativeSeparators(path).toUtf8();
    // A failed open can still hand back a connection that carries the message, so the message is
    // read first, and the handle is closed and nulled after that, which makes isOpen() false.
    if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        m_error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

SqliteFile::~SqliteFile()
{
    // Every statement of ours is finalized by now, so the close cannot be refused.
    sqlite3_close(m_db);
}

void SqliteFile::setError(const QString &statement)
{
    m_error = QStringLiteral("%1: %2").arg(statement, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

bool SqliteFile::exec(const QString &statement)
{
    char *message = nullptr;
    // sqlite3_exec runs every statement in the text in turn; the message it allocates on failure
    // is released with sqlite3_free after it has been copied.
    if (sqlite3_exec(m_db, statement.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    m_error = QStringLiteral("%1: %2").arg(statement, QString::fromUtf8(message));
    sqlite3_free(message);
    return false;
}

qint64 SqliteFile::scalar(const QString &statement)
{
    SqliteStatement query(*this, statement);
    // Gives 0 when no row is returned and also when the statement does not prepare, because next()
    // returns false without a statement.
    return query.next() ? sqlite3_column_int64(query.handle(), 0) : 0;
}

qint64 SqliteFile::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

SqliteStatement::SqliteStatement(SqliteFile &file, const QString &statement) : m_file(file), m_text(statement)
{
    const QByteArray utf8 = statement.toUtf8();
    if (sqlite3_prepare_v2(file.handle(), utf8.constData(), int(utf8.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        // The prepare error is recorded on the connection, and the statement stays invalid with
        // m_statement null.
        file.setError(statement);
        m_failed = true;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int position, const QVariant &value)
{
    if (value.isNull()) {
        bindNull(position);
        return;
    }
    // Int and LongLong bind as 64-bit integers and Double binds as a real. Any other type binds as
    // its string form in UTF-8, so a bool binds as the text "true".
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        bindInt(position, value.toLongLong());
        break;
    case QMetaType::Double:
        bindDouble(position, value.toDouble());
        break;
    default:
        bindText(position, value.toString().toUtf8());
    }
}

void SqliteStatement::bindInt(int position, qint64 value)
{
    sqlite3_bind_int64(m_statement, position, value);
}

void SqliteStatement::bindDouble(int position, double value)
{
    sqlite3_bind_double(m_statement, position, value);
}

void SqliteStatement::bindText(int position, const QByteArray &utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary array built in bind() may go
    // away as soon as the call returns.
    sqlite3_bind_text(m_statement, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindNull(int position)
{
    sqlite3_bind_null(m_statement, position);
}

bool SqliteStatement::run()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    // A statement that yields a row also counts as run; only that first step is taken.
    const bool ok = result == SQLITE_DONE || result == SQLITE_ROW;
    if (!ok) {
        m_file.setError(m_text);
        m_failed = true;
    }
    // Resetting and clearing the bindings lets the same prepared statement be bound and run again,
    // once for each row inserted.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return ok;
}

bool SqliteStatement::next()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE) {
        m_file.setError(m_text);
        m_failed = true;
    }
    return false;
}
