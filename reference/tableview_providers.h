#pragma once

#include "reference/tableview_base.h"

// The providers table: a provider that an element still uses is never deleted.
class TableView_Providers : public TableView_Base
{
    Q_OBJECT

public:
    explicit TableView_Providers(QWidget *parent = nullptr);
    ~TableView_Providers() override;

    void deleteSelected() override;

public slots:
    // 1 when an element uses one of the rows' providers, 0 when none does, -1
    // when the question failed (reported).
    int isSelectedProvidersUsed(const QList<int> &rows);
};
