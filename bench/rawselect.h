#pragma once

#include <QList>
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

// The elements model's statement for a category and its descendants: the
// parameters the categories share, one column each, over the join of
// "elements" and "Parameters". Used where the model itself is not available to
// report the statement it runs.
QString elementStatement(SqliteFile &file, const QList<int> &categoryIds);

} // namespace RawSelect
