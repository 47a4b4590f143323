#pragma once

#include "catalogue/headerview_master.h"

class QTableView;

// The header of an imported sheet: above every column a combo in which the
// user says which element field the column holds. One ComboManager keeps
// each field to one column.
class HeaderView_Import : public HeaderView_Master
{
    Q_OBJECT

public:
    explicit HeaderView_Import(QTableView *parent);

    // The field text chosen above the column; empty when none.
    QString columnText(int column) const;

public slots:
    // One combo per column of the table's model, all set to the empty entry.
    void generateFilters();

protected:
    int filterSection(int index) const override { return index; }
};
