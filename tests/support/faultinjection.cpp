/*
 * Provokes and checks failures of a SQLite connection under Qt. FaultInjection registers a
 * counting SQL function on the connection's native handle and installs temporary triggers that
 * call it before each row write; soundness() checks a file afterwards. ReadLock and WriteLock each
 * open a second, uniquely named connection holding a transaction, and make the connection under
 * test give up at once on a lock until they end.
 */
#include "tests/support/faultinjection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // The Qt driver exposes its native handle as a variant of type name "sqlite3*" holding the
    // pointer; any other driver, or none, gives null.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

void countWrite(sqlite3_context *context, int, sqlite3_value **)
{
    auto *injection = static_cast<FaultInjection *>(sqlite3_user_data(context));
    // A result of 1 makes the trigger's WHERE true, so RAISE aborts the statement; 0 lets the
    // write through.
    sqlite3_result_int(context, injection->nextWriteFails() ? 1 : 0);
}

const char functionName[] = "trelvik_fault_point";

} // namespace

FaultInjection::FaultInjection(const QSqlDatabase &db) : m_db(db)
{
    sqlite3 *handle = handleOf(m_db);
    // The function gets this object as its user data, so the object must outlive every statement
    // that fires a trigger.
    if (!handle || sqlite3_create_function(handle, functionName, 0, SQLITE_UTF8, this, countWrite, nullptr,
                                           nullptr) != SQLITE_OK) {
        qWarning("cannot register the fault function");
        return;
    }
    QSqlQuery query(m_db);
    QStringList tables;
    if (!query.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT "
                                   "LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
        qWarning("cannot list the tables: %s", qPrintable(query.lastError().text()));
        return;
    }
    while (query.next())
        tables << query.value(0).toString();
    // finish() releases the listing statement before the same query object runs the CREATE
    // statements.
    query.finish();
    // Set before the triggers are made and cleared by any that fails, so isInstalled() is true
    // only with every trigger in place.
    m_installed = true;
    for (const QString &table : qAsConst(tables)) {
        for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
            // The running trigger count keeps names unique across tables, since the table name is
            // not part of them.
            const QString name =
                QStringLiteral("trelvik_fault_%1_%2").arg(QLatin1String(event)).arg(m_triggers.size());
            // SQLite triggers fire for each row, so a statement touching three rows calls the
            // function three times.
            const QString sql = QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.\"%3\" BEGIN "
                                               "SELECT RAISE(ABORT, 'injected write fault') WHERE %4(); END")
                                    .arg(name, QLatin1String(event), table, QLatin1String(functionName));
            if (!query.exec(sql)) {
                qWarning("cannot install %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
                m_installed = false;
                continue;
            }
            m_triggers << name;
        }
    }
}

FaultInjection::~FaultInjection()
{
    if (!m_db.isOpen())
        return;
    QSqlQuery query(m_db);
    // The triggers are dropped before the function is unregistered with null callbacks, since a
    // trigger left behind would call a function no longer there.
    for (const QString &name : qAsConst(m_triggers))
        query.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.") + name);
    if (sqlite3 *handle = handleOf(m_db))
        sqlite3_create_function(handle, functionName, 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
}

bool FaultInjection::nextWriteFails()
{
    // Every call is counted, firing or not; only the call equal to m_failAt fails, so with
    // failAt(3) the third write fails, the fourth and later pass, and 0 never matches.
    ++m_writes;
    if (m_failAt > 0 && m_writes == m_failAt) {
        m_fired = true;
        return true;
    }
    return false;
}

QStringList FaultInjection::soundness(const QSqlDatabase &db)
{
    QStringList problems;
    QSqlQuery query(db);
    // integrity_check yields a single row "ok" on a sound file and otherwise rows of problems, of
    // which only the first is reported.
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        problems << QStringLiteral("integrity_check failed: ") + query.lastError().text();
    else if (query.value(0).toString() != QLatin1String("ok"))
        problems << QStringLiteral("integrity_check: ") + query.value(0).toString();
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA foreign_key_check")))
        problems << QStringLiteral("foreign_key_check failed: ") + query.lastError().text();
    // Each row of foreign_key_check names the child table, the row's rowid and the parent table
    // referred to.
    while (query.next())
        problems << QStringLiteral("dangling reference in %1 row %2 to %3")
                        .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
    query.finish();
    // A change that failed must not leave a transaction open behind it.
    if (sqlite3 *handle = handleOf(db)) {
        // Autocommit off means a transaction is still open on the connection.
        if (!sqlite3_get_autocommit(handle))
            problems << QStringLiteral("a transaction is left open");
    }
    return problems;
}

namespace {

// Another connection, with the one under test giving up at once on a lock.
QSqlDatabase otherConnection(const QString &name, const QString &databasePath, const QSqlDatabase &waiting)
{
    if (sqlite3 *handle = handleOf(waiting))
        sqlite3_busy_timeout(handle, 0);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(databasePath);
    db.open();
    return db;
}

void endOtherConnection(const QString &name, const QSqlDatabase &waiting)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("ROLLBACK"));
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (sqlite3 *handle = handleOf(waiting))
        sqlite3_busy_timeout(handle, 5000);
}

} // namespace

ReadLock::ReadLock(const QString &databasePath, const QSqlDatabase &waiting)
    : m_connection(QStringLiteral("trelvik-read-lock-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_waiting(waiting)
{
    QSqlDatabase db = otherConnection(m_connection, databasePath, m_waiting);
    QSqlQuery query(db);
    // BEGIN alone takes no lock; the read inside the transaction is what takes the shared lock,
    // held until the transaction ends.
    m_held = query.exec(QStringLiteral("BEGIN")) &&
             query.exec(QStringLiteral("SELECT COUNT(*) FROM elements")) && query.next();
    if (!m_held)
        qWarning("cannot take the read lock: %s", qPrintable(query.lastError().text()));
}

ReadLock::~ReadLock()
{
    endOtherConnection(m_connection, m_waiting);
}

WriteLock::WriteLock(const QString &databasePath, const QSqlDatabase &waiting, Kind kind)
    : m_connection(QStringLiteral("trelvik-write-lock-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_waiting(waiting)
{
    QSqlDatabase db = otherConnection(m_connection, databasePath, m_waiting);
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    m_held =
        query.exec(kind == Exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_held)
        qWarning("cannot take the write lock: %s", qPrintable(query.lastError().text()));
}

WriteLock::~WriteLock()
{
    endOtherConnection(m_connection, m_waiting);
}
