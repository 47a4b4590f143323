/*
 * Fills the base-unit choice from the Units table and maps a unit ID back to its row.
 */
#include "reference/unitsmodel.h"

#include <QSqlQuery>

UnitsModel::UnitsModel(QObject *parent) : SqlQueryModel_Units(parent)
{}

void UnitsModel::loadBaseUnits(const QVariant &unitId)
{
    // A derived unit is never a base: values would then be scaled twice.
    QString statement =
        QStringLiteral("SELECT * FROM [Units] WHERE [Parent_ID] IS NULL AND [Name] IS NOT NULL");
    if (!unitId.isNull())
        statement += QStringLiteral(" AND [ID] <> ?");
    statement += QStringLiteral(" ORDER BY [Indx] ASC");
    QSqlQuery query;
    query.prepare(statement);
    // Binds only when the placeholder was added above; both checks must stay alike.
    if (!unitId.isNull())
        query.addBindValue(unitId);
    query.exec();
    setQuery(query);
}

int UnitsModel::rowOfId(const QVariant &unitId) const
{
    bool isNumber = false;
    const qlonglong id = unitId.toLongLong(&isNumber);
    if (unitId.isNull() || !isNumber)
        return 0;
    // Starting at 1, row 0 is never matched, so 0 means null, non-numeric and unknown alike.
    for (int row = 1; row < rowCount(); ++row) {
        if (index(row, IdColumn).data(Qt::EditRole).toLongLong() == id)
            return row;
    }
    return 0;
}
