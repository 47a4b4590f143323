#include "app/sqltransaction.h"

#include "app/sqlitecodes.h"
#include "app/sqlitehandle.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <map>
#include <vector>

// The driver's own SQLite handle answers whether a transaction is open and
// lets a hook refuse a commit; without one the guard asks by SQL.
#include <sqlite3.h>

namespace {

int savepointCounter = 0;

struct ConnectionState
{
    // The open guards, outermost first.
    std::vector<SqlTransaction *> guards;
    // The outermost guard is committing the transaction right now.
    bool committing = false;
    // SQLite has undone the transaction the open guards hold.
    bool lost = false;
};

// Per connection name; a map keeps each state where the commit hook finds it.
ConnectionState &stateOf(const QSqlDatabase &db)
{
    static std::map<QString, ConnectionState> states;
    return states[db.connectionName()];
}

// No transaction is open on the connection.
bool inAutocommit(const QSqlDatabase &db)
{
    if (sqlite3 *handle = SqliteHandle::of(db))
        return sqlite3_get_autocommit(handle) != 0;
    // BEGIN succeeds only outside a transaction, and takes no lock.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN")))
        return false;
    // Should the probe's own transaction stay open, one is.
    return query.exec(QStringLiteral("ROLLBACK"));
}

bool transactionLost(ConnectionState &state, const QSqlDatabase &db)
{
    if (state.guards.empty())
        return false;
    if (!state.lost)
        state.lost = inAutocommit(db);
    return state.lost;
}

// While a guard is open every commit is the outermost guard's: a statement
// that would commit on its own runs after SQLite undid the transaction, and
// is undone too.
int refuseStrayCommit(void *data)
{
    auto *state = static_cast<ConnectionState *>(data);
    if (state->guards.empty() || state->committing)
        return 0;
    state->lost = true;
    return 1;
}

const QString lostCode = QStringLiteral("trelvik-transaction-lost");

QSqlError lostError()
{
    return QSqlError(QStringLiteral("The transaction was undone by an earlier failure"),
                     QStringLiteral("the change was undone by the database after an earlier failure"),
                     QSqlError::TransactionError, lostCode);
}

} // namespace

SqlTransaction::SqlTransaction(const QSqlDatabase &db)
    : m_db(db), m_name(QStringLiteral("trelvik_%1").arg(++savepointCounter))
{
    ConnectionState &state = stateOf(m_db);
    const QString statement = QStringLiteral("SAVEPOINT ") + m_name;
    if (transactionLost(state, m_db)) {
        // Opened now, the savepoint would begin a transaction of its own and
        // commit what belongs to the lost one.
        m_error = lostError();
        m_statement = statement;
        return;
    }
    const bool outermost = state.guards.empty();
    m_beginsTransaction = outermost && inAutocommit(m_db);
    if (!run(statement))
        return;
    m_active = true;
    if (outermost) {
        state.lost = false;
        if (sqlite3 *handle = SqliteHandle::of(m_db))
            sqlite3_commit_hook(handle, refuseStrayCommit, &state);
    }
    state.guards.push_back(this);
}

SqlTransaction::~SqlTransaction()
{
    rollback();
}

bool SqlTransaction::isActive() const
{
    return m_active && !isLost();
}

bool SqlTransaction::isLost() const
{
    return m_active && transactionLost(stateOf(m_db), m_db);
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    const QString statement = QStringLiteral("RELEASE SAVEPOINT ") + m_name;
    if (isLost()) {
        m_error = lostError();
        m_statement = statement;
        end();
        return false;
    }
    ConnectionState &state = stateOf(m_db);
    state.committing = m_beginsTransaction;
    const bool released = run(statement);
    state.committing = false;
    if (released) {
        m_busy = false;
        end();
        return true;
    }
    // A reader of another program keeps the file from being written; the
    // transaction stays as it was, and the commit can be tried again.
    m_busy = SqliteCode::isBusy(m_error) && !isLost();
    if (m_busy)
        return false;
    const QSqlError error = m_error;
    rollback();
    m_error = error;
    m_statement = statement;
    return false;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    m_busy = false;
    if (!isLost()) {
        if (m_beginsTransaction) {
            // Never needs the lock that a reader can withhold.
            run(QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO keeps the savepoint on the stack; RELEASE removes it.
            run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
            run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
        }
    }
    end();
}

void SqlTransaction::end()
{
    m_active = false;
    ConnectionState &state = stateOf(m_db);
    state.guards.erase(std::remove(state.guards.begin(), state.guards.end(), this), state.guards.end());
    if (state.guards.empty())
        state.lost = false;
}

bool SqlTransaction::checkConnection(const QSqlDatabase &db)
{
    ConnectionState &state = stateOf(db);
    if (!transactionLost(state, db))
        return false;
    // A handler may end guards (its own among them).
    const std::vector<SqlTransaction *> guards = state.guards;
    for (SqlTransaction *guard : guards) {
        if (std::find(state.guards.begin(), state.guards.end(), guard) == state.guards.end())
            continue;
        if (guard->m_toldLost || !guard->m_lostHandler)
            continue;
        guard->m_toldLost = true;
        guard->m_lostHandler();
    }
    return true;
}

bool SqlTransaction::isLostError(const QSqlError &error)
{
    return error.nativeErrorCode() == lostCode;
}

bool SqlTransaction::run(const QString &statement)
{
    QSqlQuery query(m_db);
    if (query.exec(statement))
        return true;
    m_error = query.lastError();
    m_statement = statement;
    return false;
}
