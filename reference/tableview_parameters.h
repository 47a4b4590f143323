#pragma once

#include "reference/tableview_base.h"

class QSqlDatabase;

// The parameter definitions ("Pointers"). Each definition has its value
// column "Parameter_<ID>" (REAL) in "Parameters": adding a definition adds
// the column, deleting definitions that no element has a value for drops
// theirs. Each change runs in a savepoint of its own, so a failure undoes
// only that change and leaves the rest of the session as it was.
class TableView_Parameters : public TableView_Base
{
    Q_OBJECT

public:
    explicit TableView_Parameters(QWidget *parent = nullptr);
    ~TableView_Parameters() override;

    void deleteSelected() override;

    // 1 when some row of "Parameters" has a value for one of the rows'
    // definitions, 0 when none has, -1 when the query failed (reported).
    int isSelectedParamsUsed(const QList<int> &rows);
    // The usage query over the rows' value columns that exist; empty when
    // none does (no value can then be stored).
    QString createQueryIsParamsUsed(const QList<int> &rows) const;

    // "Parameter_" followed by the ID: the value column of a definition.
    static QString valueColumn(qlonglong parameterId);

protected:
    bool writeNewRow() override;

private:
    QList<qlonglong> idsOf(const QList<int> &rows) const;
    // The value columns "Parameters" has now.
    QStringList existingValueColumns() const;
};
