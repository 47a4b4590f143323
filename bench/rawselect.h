#pragma once

#include <QString>

class SqliteFile;

// What SQLite alone costs for a statement: prepare it, step to the last row
// and read every column of every row the way a driver must (type first, then
// the value), with nothing kept.
namespace RawSelect {

struct Result
{
    bool ok = false;
    qint64 rows = 0;
    int columns = 0;
    // Folded from every value read, so that no read can be left out.
    quint64 checksum = 0;
};

Result stepThrough(SqliteFile &file, const QString &statement);

} // namespace RawSelect
