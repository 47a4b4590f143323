/*
 * Shifts the query's rows down by one behind an empty row 0; data maps row r to query row r - 1
 * through queryData.
 */
#include "catalogue/sqlquerymodel_units.h"

SqlQueryModel_Units::SqlQueryModel_Units(QObject *parent) : SqlQueryModel_Base(parent)
{}

int SqlQueryModel_Units::rowCount(const QModelIndex &parent) const
{
    // A flat list: no row has children.
    if (parent.isValid())
        return 0;
    return SqlQueryModel_Base::rowCount() + 1;
}

QVariant SqlQueryModel_Units::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() == 0)
        return QVariant();
    return queryData(index.row() - 1, index.column(), role);
}

QVariant SqlQueryModel_Units::queryData(int queryRow, int column, int role) const
{
    return SqlQueryModel_Base::data(SqlQueryModel_Base::index(queryRow, column), role);
}
