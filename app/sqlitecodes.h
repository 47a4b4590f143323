#pragma once

#include <QSqlError>

// SQLite's primary result codes, as the driver reports them (an extended
// code carries the primary one in its low byte), and what they mean for a
// change in progress.
namespace SqliteCode {

enum Code {
    Busy = 5,
    Locked = 6,
    NoMemory = 7,
    ReadOnly = 8,
    Interrupt = 9,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CannotOpen = 14,
    TooBig = 18,
    Constraint = 19,
    Mismatch = 20,
    NotADatabase = 26,
};

inline int primary(const QSqlError &error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    return isNumber ? code & 0xff : 0;
}

// Another connection holds the lock the statement needed.
inline bool isBusy(const QSqlError &error)
{
    const int code = primary(error);
    return code == Busy || code == Locked;
}

// The file's content itself is damaged or is no database.
inline bool isDamage(const QSqlError &error)
{
    const int code = primary(error);
    return code == Corrupt || code == NotADatabase;
}

// The statement failed because of what it was given (a constraint, a value
// of the wrong kind or size), not because the catalogue cannot be written:
// the next statement may well succeed.
inline bool isOwnFault(const QSqlError &error)
{
    const int code = primary(error);
    return code == Constraint || code == Mismatch || code == TooBig;
}

} // namespace SqliteCode
