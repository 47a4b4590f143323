/*
 * Sets up the definitions list's columns: ID hidden, sorted by name, last column stretched.
 */
#include "reference/tableview_paramsleft.h"

#include <QHeaderView>

TableView_ParamsLeft::TableView_ParamsLeft(QWidget *parent) : TableView_Base(parent)
{}

void TableView_ParamsLeft::setupColumns()
{
    hideColumn(0);
    sortByColumn(1, Qt::AscendingOrder);
    horizontalHeader()->setStretchLastSection(true);
}
