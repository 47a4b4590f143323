/*
 * Reads the raw sqlite3 handle out of Qt's SQLite driver and uses it to test, without waiting,
 * whether a lock from elsewhere keeps this connection from reading. isLockedByAnother gets the
 * handle through of(), sets the busy timeout to zero for one probe query, then puts the driver's
 * wait back.
 */
#include "app/sqlitehandle.h"

#include "app/sqlitecodes.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

namespace SqliteHandle {

sqlite3 *of(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Any other type name means another driver, so there is no SQLite handle.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool isLockedByAnother(const QSqlDatabase &db)
{
    sqlite3 *handle = of(db);
    if (!handle)
        return false;
    // The driver's wait, as its connect options set it (5 s unless told).
    int wait = 5000;
    const QStringList options = db.connectOptions().split(QLatin1Char(';'));
    for (const QString &option : options) {
        const QString trimmed = option.trimmed();
        if (trimmed.startsWith(QLatin1String("QSQLITE_BUSY_TIMEOUT="))) {
            bool ok = false;
            // For example, "QSQLITE_BUSY_TIMEOUT=2000" gives 2000; an unparsable value keeps 5000.
            const int value = trimmed.mid(trimmed.indexOf(QLatin1Char('=')) + 1).toInt(&ok);
            if (ok)
                wait = value;
        }
    }
    // With a zero timeout, a locked file fails the probe at once with a busy error.
    sqlite3_busy_timeout(handle, 0);
    QSqlQuery probe(db);
    const bool locked = !probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) &&
                        SqliteCode::isBusy(probe.lastError());
    // Ends the probe so that no statement stays open once the wait is restored.
    probe.finish();
    sqlite3_busy_timeout(handle, wait);
    return locked;
}

} // namespace SqliteHandle
