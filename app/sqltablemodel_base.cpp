#include "app/sqltablemodel_base.h"

SqlTableModel_Base::SqlTableModel_Base(QObject *parent, const QSqlDatabase &db)
    : QSqlTableModel(parent, db.isValid() ? db : QSqlDatabase::database())
{
}

SqlTableModel_Base::~SqlTableModel_Base() = default;

bool SqlTableModel_Base::select()
{
    // One reset around the select and the fetching, so the rows arrive at once.
    beginResetModel();
    const bool selected = QSqlTableModel::select();
    if (selected) {
        while (canFetchMore())
            fetchMore();
    }
    endResetModel();
    return selected;
}
