#include "app/sqltransaction.h"

#include <QHash>
#include <QSqlQuery>

namespace {
int savepointCounter = 0;
// Open guards per connection name.
QHash<QString, int> &openGuards()
{
    static QHash<QString, int> guards;
    return guards;
}
} // namespace

SqlTransaction::SqlTransaction(const QSqlDatabase &db)
    : m_db(db)
    , m_name(QStringLiteral("trelvik_%1").arg(++savepointCounter))
{
    m_active = run(QStringLiteral("SAVEPOINT ") + m_name);
    if (m_active)
        m_outermost = openGuards()[m_db.connectionName()]++ == 0;
}

SqlTransaction::~SqlTransaction() { rollback(); }

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (run(QStringLiteral("RELEASE SAVEPOINT ") + m_name)) {
        m_active = false;
        --openGuards()[m_db.connectionName()];
        return true;
    }
    const QSqlError error = m_error;
    const QString statement = m_statement;
    rollback();
    m_error = error;
    m_statement = statement;
    return false;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    --openGuards()[m_db.connectionName()];
    // ROLLBACK TO keeps the savepoint on the stack; RELEASE then removes it
    // (and ends the transaction when it was the outermost one).
    run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    if (!run(QStringLiteral("RELEASE SAVEPOINT ") + m_name) && m_outermost) {
        // Releasing the outermost savepoint is a commit, which a lock held by
        // another reader can refuse; the transaction must not stay open.
        run(QStringLiteral("ROLLBACK"));
    }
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
