#pragma once

#include "reference/tableview_base.h"

// The packages table: a package that an element still uses is never deleted.
class TableView_Packages : public TableView_Base
{
    Q_OBJECT

public:
    explicit TableView_Packages(QWidget *parent = nullptr);
    ~TableView_Packages() override;

    // 1 when an element uses one of the rows' packages, 0 when none does, -1
    // when the question failed (reported).
    int isSelectedPackagesUsed(const QList<int> &rows);
    void deleteSelected() override;
};
