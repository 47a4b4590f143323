#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

// A savepoint held for a scope: rolled back on destruction unless committed.
// Savepoints nest, so a guarded change may run inside a dialog's longer
// transaction; the outermost one begins and commits the real transaction.
//
// After a full disk, an I/O error, a lack of memory or an interrupt SQLite
// may undo the whole transaction by itself, and every savepoint with it. A
// guard never releases or commits what it did not open: from then on every
// open guard of the connection counts as lost, its commit() fails, no guard
// opens inside it, and no statement of the connection may commit on its own
// until the outermost guard has ended. The change fails whole.
class SqlTransaction
{
public:
    explicit SqlTransaction(const QSqlDatabase &db = QSqlDatabase::database());
    ~SqlTransaction();

    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    // False when the savepoint could not be opened, or no longer exists;
    // nothing is then guarded.
    bool isActive() const;
    // The savepoint was opened, but a failure has since undone it.
    bool isLost() const;
    // The last commit() was refused only because another program reads the
    // catalogue: the changes are kept, and commit() may be tried again once
    // that program has finished (or rollback() gives up).
    bool isBusy() const { return m_busy; }
    // Releases the savepoint. On failure the changes are rolled back (unless
    // the catalogue was busy, see isBusy()) and false is returned; lastError()
    // and lastStatement() tell why.
    bool commit();
    void rollback();

    // Run once when a failure turns out to have undone this guard's
    // transaction while it was open (see checkConnection()).
    void setLostHandler(std::function<void()> handler) { m_lostHandler = std::move(handler); }

    QSqlError lastError() const { return m_error; }
    QString lastStatement() const { return m_statement; }

    // Whether a failure has undone the transaction that the open guards of
    // the connection hold. When it has, the guards' lost handlers run, each
    // once. Called after a failure has been reported.
    static bool checkConnection(const QSqlDatabase &db = QSqlDatabase::database());
    // The error of a guard that found its transaction undone.
    static bool isLostError(const QSqlError &error);

private:
    bool run(const QString &statement);
    void end();

    QSqlDatabase m_db;
    QString m_name;
    bool m_active = false;
    // This guard's savepoint began the connection's transaction.
    bool m_beginsTransaction = false;
    bool m_busy = false;
    bool m_toldLost = false;
    std::function<void()> m_lostHandler;
    QSqlError m_error;
    QString m_statement;
};
