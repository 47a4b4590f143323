/*
 * Runs one statement straight through SQLite's C interface, reading every column of every row by
 * its type and folding each value into a checksum, so the time taken is SQLite's alone.
 */
#include "bench/rawselect.h"

#include "bench/sqlitefile.h"

#include <sqlite3.h>

namespace RawSelect {

Result stepThrough(SqliteFile &file, const QString &statement)
{
    Result result;
    SqliteStatement query(file, statement);
    // A statement that cannot be prepared returns with ok still false and no rows or columns.
    if (!query.isValid())
        return result;
    sqlite3_stmt *handle = query.handle();
    result.columns = sqlite3_column_count(handle);
    quint64 sum = 0;
    while (query.next()) {
        ++result.rows;
        for (int column = 0; column < result.columns; ++column) {
            switch (sqlite3_column_type(handle, column)) {
            case SQLITE_INTEGER:
                sum += quint64(sqlite3_column_int64(handle, column));
                break;
            case SQLITE_FLOAT:
                // Scaled before the cast so that fractions still count: 2.5 adds 2500.
                sum += quint64(sqlite3_column_double(handle, column) * 1000.0);
                break;
            case SQLITE_TEXT: {
                const unsigned char *text = sqlite3_column_text(handle, column);
                const int size = sqlite3_column_bytes(handle, column);
                // Adds the text's byte count plus its first byte, so the text is actually fetched.
                sum += quint64(size) + (size > 0 ? text[0] : 0U);
                break;
            }
            case SQLITE_BLOB:
                sqlite3_column_blob(handle, column);
                sum += quint64(sqlite3_column_bytes(handle, column));
                break;
            default:
                ++sum;
            }
        }
    }
    result.checksum = sum;
    // A step error ends the loop just as the last row does, and only failed() tells the two apart.
    result.ok = !query.failed();
    return result;
}

} // namespace RawSelect
