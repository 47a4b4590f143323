#pragma once

#include "app/sqlquerymodel_base.h"

// The list behind every unit combo box: an empty first row that stands for
// "no unit", then the rows of the query. Row r > 0 shows query row r - 1 in
// every column and role, so the empty row never borrows another row's data.
class SqlQueryModel_Units : public SqlQueryModel_Base
{
    Q_OBJECT

public:
    explicit SqlQueryModel_Units(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    // The underlying query row of a model row, for subclasses.
    QVariant queryData(int queryRow, int column, int role) const;
};
