#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// A savepoint held for a scope: rolled back on destruction unless committed.
// Savepoints nest, so a guarded change may run inside a dialog's longer
// transaction; the outermost one begins and commits the real transaction.
class SqlTransaction
{
public:
    explicit SqlTransaction(const QSqlDatabase &db = QSqlDatabase::database());
    ~SqlTransaction();

    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    // False when the savepoint could not be opened; nothing is then guarded.
    bool isActive() const { return m_active; }
    // Releases the savepoint. On failure the changes are rolled back and false
    // is returned; lastError() and lastStatement() tell why.
    bool commit();
    void rollback();

    QSqlError lastError() const { return m_error; }
    QString lastStatement() const { return m_statement; }

private:
    bool run(const QString &statement);

    QSqlDatabase m_db;
    QString m_name;
    bool m_active = false;
    // No other guard of this connection was open when this one began.
    bool m_outermost = false;
    QSqlError m_error;
    QString m_statement;
};
