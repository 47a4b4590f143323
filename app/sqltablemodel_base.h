#pragma once

#include <QSqlTableModel>

// The table model the other table models derive from: a successful select
// holds every row at once; a failed one is left to the caller to report.
class SqlTableModel_Base : public QSqlTableModel
{
    Q_OBJECT

public:
    explicit SqlTableModel_Base(QObject *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());
    ~SqlTableModel_Base() override;

public slots:
    bool select() override;
};
