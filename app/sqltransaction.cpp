#include "app/sqltransaction.h"

#include <QSqlQuery>

namespace {
int savepointCounter = 0;
}

SqlTransaction::SqlTransaction(const QSqlDatabase &db)
    : m_db(db)
    , m_name(QStringLiteral("trelvik_%1").arg(++savepointCounter))
{
    m_active = run(QStringLiteral("SAVEPOINT ") + m_name);
}

SqlTransaction::~SqlTransaction() { rollback(); }

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (run(QStringLiteral("RELEASE SAVEPOINT ") + m_name)) {
        m_active = false;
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
    // ROLLBACK TO keeps the savepoint on the stack; RELEASE then removes it
    // (and ends the transaction when it was the outermost one).
    run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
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
