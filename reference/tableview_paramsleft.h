#pragma once

#include "reference/tableview_base.h"

// The parameter definitions beside the units table: on the Units tab of the
// reference-books dialog it takes the category tree's place, with check
// boxes for the units of a parameter. It is only ever read here.
class TableView_ParamsLeft : public TableView_Base
{
    Q_OBJECT

public:
    explicit TableView_ParamsLeft(QWidget *parent = nullptr);

    // Hides the ID, sorts by name and stretches the description.
    void setupColumns();
};
