#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A connection through SQLite's own C interface, without Qt's driver in
// between: the generator writes with it, and the raw measurements read with it
// to show what SQLite alone costs.
class SqliteFile
{
public:
    enum class Mode { ReadOnly, ReadWrite };

    SqliteFile(const QString &path, Mode mode);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }
    // The last error of this connection, with the statement that caused it.
    QString errorMessage() const { return m_error; }

    bool exec(const QString &statement);
    // The first column of the first row as an integer (0 when there is none).
    qint64 scalar(const QString &statement);
    qint64 lastInsertId() const;

private:
    friend class SqliteStatement;
    void setError(const QString &statement);

    sqlite3 *m_db = nullptr;
    QString m_error;
};

// One prepared statement of a SqliteFile; finalized on destruction.
class SqliteStatement
{
public:
    SqliteStatement(SqliteFile &file, const QString &statement);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }
    sqlite3_stmt *handle() const { return m_statement; }

    // Binds by 1-based position; an invalid or null variant binds NULL.
    void bind(int position, const QVariant &value);
    void bindInt(int position, qint64 value);
    void bindDouble(int position, double value);
    void bindText(int position, const QByteArray &utf8);
    void bindNull(int position);

    // Runs a statement that returns no rows and resets it for the next binding.
    bool run();
    // Steps to the next row; false at the end or on an error (see failed()).
    bool next();
    bool failed() const { return m_failed; }

private:
    SqliteFile &m_file;
    QString m_text;
    sqlite3_stmt *m_statement = nullptr;
    bool m_failed = false;
};
