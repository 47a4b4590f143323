/*
 * Keeps the units' display order: afterMove works out the new ID order in memory, and store writes
 * it back as Indx 1 to n inside one transaction, reporting any failing step under the caller's
 * function name.
 */
#include "reference/unitorder.h"

#include "app/errorhandler.h"
#include "app/sqltransaction.h"

#include <QSqlQuery>

QVariantList UnitOrder::afterMove(const QVariantList &ids, int from, int to)
{
    QVariantList moved = ids;
    if (from < 0 || from >= ids.size())
        return moved;
    // With four IDs, from 1 and to 9 becomes to 3, so [a,b,c,d] turns into [a,c,d,b].
    if (to < 0 || to >= ids.size())
        to = ids.size() - 1;
    moved.move(from, to);
    return moved;
}

bool UnitOrder::store(const QVariantList &ids, const QString &function, QWidget *parent)
{
    SqlTransaction transaction;
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), parent);
        return false;
    }
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("UPDATE [Units] SET [Indx] = ? WHERE [ID] = ?"))) {
        ErrorHandler::showSqlError(function, query, parent);
        return false;
    }
    for (int position = 0; position < ids.size(); ++position) {
        // Position 0 is stored as Indx 1; values bind in placeholder order, Indx then ID.
        query.addBindValue(position + 1);
        query.addBindValue(ids.at(position));
        if (!query.exec()) {
            ErrorHandler::showSqlError(function, query, parent);
            return false;
        }
    }
    if (!transaction.commit()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), parent);
        return false;
    }
    return true;
}
