#include "bench/rawselect.h"

#include "bench/sqlitefile.h"

#include <QStringList>

#include <sqlite3.h>

namespace RawSelect {

Result stepThrough(SqliteFile &file, const QString &statement)
{
    Result result;
    SqliteStatement query(file, statement);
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
                sum += quint64(sqlite3_column_double(handle, column) * 1000.0);
                break;
            case SQLITE_TEXT: {
                const unsigned char *text = sqlite3_column_text(handle, column);
                const int size = sqlite3_column_bytes(handle, column);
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
    result.ok = !query.failed();
    return result;
}

QString elementStatement(SqliteFile &file, const QList<int> &categoryIds)
{
    QString common = QStringLiteral("SELECT Pointer_ID FROM Category_Pointers WHERE Category_ID = %1")
                         .arg(categoryIds.first());
    for (int i = 1; i < categoryIds.size(); ++i)
        common += QStringLiteral(
                      " INTERSECT SELECT DISTINCT Pointer_ID FROM Category_Pointers WHERE Category_ID = %1")
                      .arg(categoryIds.at(i));
    SqliteStatement parameters(
        file,
        QStringLiteral("SELECT [Category_Pointers].[Pointer_ID] FROM [Category_Pointers],[Pointers] "
                       "WHERE [Category_Pointers].[Pointer_ID] = [Pointers].[ID] AND [Pointer_ID] IN (%1) "
                       "AND [Category_ID] = %2 ORDER BY [Category_Pointers].[ID]")
            .arg(common)
            .arg(categoryIds.first()));
    QStringList columns;
    while (parameters.next())
        columns << QStringLiteral("[Parameters].[Parameter_%1]")
                       .arg(sqlite3_column_int64(parameters.handle(), 0));
    const QString columnList = columns.isEmpty()
                                   ? QString()
                                   : QStringLiteral(", ") + columns.join(QLatin1Char(',')) + QLatin1Char(' ');

    QStringList ids;
    for (int id : categoryIds)
        ids << QString::number(id);
    return QStringLiteral("SELECT elements.*,Parameters.ParamID_UnitID ") + columnList +
           QStringLiteral("FROM elements,Parameters WHERE elements.ID = Parameters.Element_ID AND "
                          "elements.Category_ID IN (") +
           ids.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY Parameters.Element_ID ASC");
}

} // namespace RawSelect
