#include "app/sqlquerymodel_base.h"

#include "app/errorhandler.h"

#include <QSqlError>
#include <QSqlQuery>

SqlQueryModel_Base::SqlQueryModel_Base(QObject *parent)
    : QSqlQueryModel(parent)
{
}

SqlQueryModel_Base::~SqlQueryModel_Base() = default;

void SqlQueryModel_Base::setQuery(const QSqlQuery &query)
{
    // Every row is fetched inside one reset, so views and proxies see the whole
    // result at once instead of rows arriving in blocks.
    beginResetModel();
    QSqlQueryModel::setQuery(query);
    while (canFetchMore())
        fetchMore();
    endResetModel();
    if (lastError().isValid())
        ErrorHandler::showSqlError(QStringLiteral("SqlQueryModel_Base::setQuery"), this->query());
}

void SqlQueryModel_Base::setQuery(const QString &statement, const QSqlDatabase &db)
{
    setQuery(QSqlQuery(statement, db.isValid() ? db : QSqlDatabase::database()));
}
