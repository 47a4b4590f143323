#pragma once

#include <QSqlDatabase>

struct sqlite3;

// The Qt driver's own SQLite handle, for the few questions SQL cannot answer.
// The program links the SQLite library that Qt's driver uses.
namespace SqliteHandle {

// Null when the connection is not an open SQLite one.
sqlite3 *of(const QSqlDatabase &db);

// Whether another program holds a lock that keeps this connection from
// reading the file right now; asked without waiting for the lock.
bool isLockedByAnother(const QSqlDatabase &db = QSqlDatabase::database());

} // namespace SqliteHandle
