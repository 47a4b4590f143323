#pragma once

#include <QSqlQueryModel>

// The query model the other query models use or derive from: it holds every
// row as soon as a query is set, and reports a failed query to the user.
class SqlQueryModel_Base : public QSqlQueryModel
{
    Q_OBJECT

public:
    explicit SqlQueryModel_Base(QObject *parent = nullptr);
    ~SqlQueryModel_Base() override;

    // The query must have been executed already.
    void setQuery(const QSqlQuery &query);
    void setQuery(const QString &statement, const QSqlDatabase &db = QSqlDatabase());
};
