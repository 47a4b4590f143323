#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Makes the N-th row write of a connection fail, the way a full disk or a
// refused lock would make it fail in the middle of a change. Temporary
// triggers before every INSERT, UPDATE and DELETE on every table of the
// catalogue call a counting function; the call that reaches the chosen
// number raises an abort. The counter lives outside the database, so a
// rollback does not reset it. Removes its triggers on destruction.
class FaultInjection
{
public:
    explicit FaultInjection(const QSqlDatabase &db = QSqlDatabase::database());
    ~FaultInjection();

    FaultInjection(const FaultInjection &) = delete;
    FaultInjection &operator=(const FaultInjection &) = delete;

    bool isInstalled() const { return m_installed; }
    // The write that fails; 0 counts the writes and fails none.
    void failAt(int write) { m_failAt = write; }
    // Row writes attempted since installation.
    int writes() const { return m_writes; }
    // True once the chosen write was refused.
    bool fired() const { return m_fired; }

    // Called by the counting function.
    bool nextWriteFails();

    // The checks that hold after any failed change: the file is sound and
    // no reference dangles. Returns the problems found (empty: none).
    static QStringList soundness(const QSqlDatabase &db = QSqlDatabase::database());

private:
    QSqlDatabase m_db;
    QStringList m_triggers;
    bool m_installed = false;
    int m_failAt = 0;
    int m_writes = 0;
    bool m_fired = false;
};

// A second connection to the same file in the middle of a read (an open
// transaction that has read a table), as another program reading the
// catalogue would be: nobody can commit a change to the file meanwhile. The
// connection under test is told to give up at once instead of waiting.
class ReadLock
{
public:
    explicit ReadLock(const QString &databasePath, const QSqlDatabase &waiting = QSqlDatabase::database());
    ~ReadLock();

    ReadLock(const ReadLock &) = delete;
    ReadLock &operator=(const ReadLock &) = delete;

    bool isHeld() const { return m_held; }

private:
    QString m_connection;
    QSqlDatabase m_waiting;
    bool m_held = false;
};

// A second connection to the same file that holds the write lock (an open
// IMMEDIATE transaction) for its lifetime, as another program instance
// would. The connection under test is told to give up at once instead of
// waiting for the lock.
class WriteLock
{
public:
    enum Kind {
        // Others may still read.
        Reserved,
        // Nobody else may even read (a program in the middle of writing).
        Exclusive
    };
    explicit WriteLock(const QString &databasePath, const QSqlDatabase &waiting = QSqlDatabase::database(),
                       Kind kind = Reserved);
    ~WriteLock();

    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    bool isHeld() const { return m_held; }

private:
    QString m_connection;
    QSqlDatabase m_waiting;
    bool m_held = false;
};
