// The two linking directions of the reference-books dialog: which marks are
// shown, who may toggle them, and how a toggled mark becomes a link. Every
// link is written at once inside the dialog's transaction; a link that cannot
// be written is reported by its model and the marks show the table again.

#include "reference/dialog_commondata.h"
#include "reference/sqltablemodel_checkable.h"
#include "reference/sqltablemodel_connective.h"
#include "reference/tableview_base.h"
#include "trees/treewidget_editable.h"
#include "ui_dialog_commondata.h"

#include <QSignalBlocker>

namespace {

// Returns the category ID kept in column 0 under IdRole, or an invalid QVariant for a null item,
// so callers may pass currentItem() without checking it first.
QVariant categoryId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, TreeWidget_Editable::IdRole) : QVariant();
}

} // namespace

// Picks one of the four mark functions by tab and direction. The index passed is only there to fit
// their signatures, since each of them reads the current rows itself.
void Dialog_CommonData::refreshMarks()
{
    if (onUnitsTab()) {
        if (categoryDriven())
            checkUnitsItems(ui->tableView_params_left->currentIndex());
        else
            checkParamsLeftItems(ui->tableView_units->currentIndex());
    } else if (categoryDriven()) {
        checkTableItems_fromCat(ui->treeWidget_category->currentItem());
    } else if (const TableView_Base *table = currentTable()) {
        checkCategoryItems(table->currentIndex());
    }
}

// List-driven, the side list (tree or parameter list) may be toggled only while the table has a
// current row with an ID. Category-driven, the tables may be toggled only while a category or
// parameter is current.
void Dialog_CommonData::updateCheckability()
{
    if (!isReady())
        return;
    const bool listDriven = !categoryDriven();
    if (onUnitsTab()) {
        paramsLeftModel->setUserCheckable(listDriven && currentRowId(ui->tableView_units).isValid());
        unitsModel->setUserCheckable(!listDriven && currentRowId(ui->tableView_params_left).isValid());
        // The views are repainted so the changed checkability shows at once.
        ui->tableView_params_left->viewport()->update();
        ui->tableView_units->viewport()->update();
        return;
    }
    const TableView_Base *table = currentTable();
    ui->treeWidget_category->setItemsCheckable(listDriven && table && currentRowId(table).isValid());
    const bool hasCategory = ui->treeWidget_category->currentItem() != nullptr;
    // All three models are set together, not only the current tab's, so a later tab switch finds
    // them already right.
    for (SqlTableModel_Checkable *model : {packagesModel, providersModel, paramsModel})
        model->setUserCheckable(!listDriven && hasCategory);
    if (table)
        table->viewport()->update();
}

// The marks are worked out from the current tab, whichever view reported a
// new current row: a view of another tab may report one when its model is
// read again.
void Dialog_CommonData::checkCategoryItems(const QModelIndex &, const QModelIndex &)
{
    // Any other tab or direction is left to the other mark functions. Without a current row ID the
    // tree marks are cleared rather than kept from the previous row.
    if (!isReady() || categoryDriven() || onUnitsTab())
        return;
    const TableView_Base *table = currentTable();
    const QVariant rowId = table ? currentRowId(table) : QVariant();
    if (!rowId.isValid()) {
        ui->treeWidget_category->resetCheckStates();
        return;
    }
    ui->treeWidget_category->setCheckedItems(m_link->firstColumnValuesFor(rowId));
}

// The arguments are ignored. With no current category an empty list is passed, which clears every
// mark in the table.
void Dialog_CommonData::checkTableItems_fromCat(QTreeWidgetItem *, QTreeWidgetItem *)
{
    if (!isReady() || !categoryDriven() || onUnitsTab())
        return;
    TableView_Base *table = currentTable();
    if (!table)
        return;
    const QTreeWidgetItem *current = ui->treeWidget_category->currentItem();
    table->setCheckedItems(current ? m_link->secondColumnValuesFor(categoryId(current)) : QList<QVariant>());
}

void Dialog_CommonData::checkUnitsItems(const QModelIndex &, const QModelIndex &)
{
    // This one is not limited to the Units tab, only to the direction.
    if (!isReady() || !categoryDriven())
        return;
    const QVariant parameterId = currentRowId(ui->tableView_params_left);
    ui->tableView_units->setCheckedItems(
        parameterId.isValid() ? unitsPointers->secondColumnValuesFor(parameterId) : QList<QVariant>());
}

// Not limited by tab or direction: each call shows the parameters linked with the current unit, or
// clears them when there is none.
void Dialog_CommonData::checkParamsLeftItems(const QModelIndex &, const QModelIndex &)
{
    if (!isReady())
        return;
    const QVariant unitId = currentRowId(ui->tableView_units);
    ui->tableView_params_left->setCheckedItems(unitId.isValid() ? unitsPointers->firstColumnValuesFor(unitId)
                                                                : QList<QVariant>());
}

void Dialog_CommonData::linkFailed()
{
    // The flag is read by setAllMarks to stop a running "check all" after the first failure.
    m_linkFailed = true;
    refreshMarks();
}

bool Dialog_CommonData::linkCategories(const QList<QTreeWidgetItem *> &entries, const QVariant &rowId,
                                       int state)
{
    // Stops at the first entry that fails, so entries before it stay linked or unlinked within the
    // transaction.
    for (const QTreeWidgetItem *entry : entries) {
        if (!m_link->setLinked(categoryId(entry), rowId, state))
            return false;
    }
    return true;
}

void Dialog_CommonData::on_treeWidget_category_itemChanged(QTreeWidgetItem *item, int column)
{
    if (!isReady() || column != 0 || categoryDriven() || onUnitsTab())
        return;
    const TableView_Base *table = currentTable();
    const QVariant rowId = table ? currentRowId(table) : QVariant();
    // The new state is copied to the item and to every descendant. For example, a category with
    // two children gives three entries and three link writes.
    const Qt::CheckState state = item->checkState(0);
    // A category and everything below it follow the mark, at any depth.
    const QList<QTreeWidgetItem *> entries = ui->treeWidget_category->itemWithDescendants(item);
    {
        // Blocking the tree's signals keeps each setCheckState from re-entering this slot.
        const QSignalBlocker blocker(ui->treeWidget_category);
        for (QTreeWidgetItem *entry : entries)
            entry->setCheckState(0, state);
    }
    // Without a row there is nothing to link with, so the marks go back to what the links hold, as
    // they do after a failed write.
    if (!rowId.isValid() || !linkCategories(entries, rowId, state))
        refreshMarks();
}

void Dialog_CommonData::updateConnectiveModel_fromRight(const QVariant &id, int state)
{
    // Models of other tabs are ignored, since m_link is the link table of the current tab only.
    if (!isReady() || !categoryDriven() || sender() != currentTabModel())
        return;
    QTreeWidgetItem *current = ui->treeWidget_category->currentItem();
    // The row is linked with the current category and everything below it. With no current
    // category, the change counts as failed and the marks are shown again.
    if (!current || !linkCategories(ui->treeWidget_category->itemWithDescendants(current), id, state))
        linkFailed();
}

void Dialog_CommonData::updateUnitsConnectiveModel_fromRight(const QVariant &unitId, int state)
{
    if (!isReady() || !categoryDriven())
        return;
    const QVariant parameterId = currentRowId(ui->tableView_params_left);
    // The pair is always stored parameter first, unit second, as in the list-driven slot.
    if (!parameterId.isValid() || !unitsPointers->setLinked(parameterId, unitId, state))
        linkFailed();
}

void Dialog_CommonData::updateUnitsConnectiveModel_fromLeft(const QVariant &parameterId, int state)
{
    if (!isReady() || categoryDriven())
        return;
    const QVariant unitId = currentRowId(ui->tableView_units);
    if (!unitId.isValid() || !unitsPointers->setLinked(parameterId, unitId, state))
        linkFailed();
}

void Dialog_CommonData::on_pushButton_checked_clicked()
{
    setAllMarks(Qt::Checked);
}

void Dialog_CommonData::on_pushButton_unchecked_clicked()
{
    setAllMarks(Qt::Unchecked);
}

void Dialog_CommonData::setAllMarks(Qt::CheckState state)
{
    if (!isReady())
        return;
    SqlTableModel_Checkable *model = nullptr;
    // Category-driven, the current tab's table is marked. List-driven, the parameter list is
    // marked on the Units tab and the category tree elsewhere.
    if (categoryDriven())
        model = currentTabModel();
    else if (onUnitsTab())
        model = paramsLeftModel;
    if (!model) {
        setAllTreeMarks(state);
        return;
    }
    // Only where a mark could be set by hand; rows already marked are left
    // alone, so their links are not written again.
    if (!model->isUserCheckable())
        return;
    m_linkFailed = false;
    // m_linkFailed is cleared first and checked before each row, so a failure reported through
    // linkFailed during one row's setData ends the loop.
    for (int row = 0; row < model->rowCount() && !m_linkFailed; ++row) {
        const QModelIndex index = model->index(row, SqlTableModel_Checkable::CheckColumn);
        if (index.data(Qt::CheckStateRole).toInt() != state)
            model->setData(index, state, Qt::CheckStateRole);
    }
    // currentTable() may be null, hence the check.
    for (QTableView *view :
         {static_cast<QTableView *>(ui->tableView_params_left), static_cast<QTableView *>(currentTable())})
        if (view)
            view->viewport()->update();
}

void Dialog_CommonData::setAllTreeMarks(Qt::CheckState state)
{
    const TableView_Base *table = currentTable();
    const QVariant rowId = table ? currentRowId(table) : QVariant();
    // Without a current row ID in the table, the tree marks have nothing to be linked with.
    if (!rowId.isValid())
        return;
    TreeWidget_Editable *tree = ui->treeWidget_category;
    QList<QTreeWidgetItem *> changed;
    {
        const QSignalBlocker blocker(tree);
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            // Only items whose state differs are collected. For example, four items of which two
            // are already checked give two link writes, and signals stay blocked so itemChanged
            // does not write them a second time.
            for (QTreeWidgetItem *entry : tree->itemWithDescendants(tree->topLevelItem(top))) {
                if (entry->checkState(0) != state) {
                    entry->setCheckState(0, state);
                    changed << entry;
                }
            }
        }
    }
    if (!linkCategories(changed, rowId, state))
        refreshMarks();
}
