// MainWindow: the commands on elements (add, edit, clone, delete, select all,
// take, put back, print the selection) and the trees' context menus. Every
// command acts on the common table's current row or selection, whichever tab
// is shown, and afterwards brings the list, the trees, the counts and the
// actions up to date.

#include "app/errorhandler.h"
#include "app/prompt.h"
#include "app/sqlitehandle.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/dialog_editelement.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/dialog_printpreview.h"
#include "mainwindow/dialog_puttakeelement.h"
#include "mainwindow/mainwindow.h"
#include "trees/treewidget_editable.h"
#include "ui_mainwindow.h"

#include <QItemSelectionModel>

using namespace Catalogue;

namespace {

QVariant entryId(const QTreeWidgetItem *entry)
{
    return entry ? entry->data(0, TreeWidget_Editable::IdRole) : QVariant();
}

// The element dialog holds a lot of input; the user may maximize it.
// While another program writes the catalogue it cannot even be read: the
// element dialog would open with empty trees and lists, and its Save would
// take the element for one without a category.
bool catalogueReadable(QWidget *parent)
{
    if (!SqliteHandle::isLockedByAnother())
        return true;
    Prompt::warning(parent, ErrorHandler::tr("Error"), ErrorHandler::busyMessage());
    return false;
}

bool runElementDialog(QDialog &dialog)
{
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMaximizeButtonHint);
    return Prompt::exec(dialog) == QDialog::Accepted;
}

} // namespace

int MainWindow::currentElementRow() const
{
    // A filter may have hidden every row: then there is nothing to act on,
    // even though an action may still be enabled for a moment.
    const QModelIndex current = ui->tableView_elementsCommon->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void MainWindow::on_actionAdd_element_triggered()
{
    // A tree that has entries but no chosen one names no place for the new
    // element either.
    const QTreeWidgetItem *category = ui->treeWidget_category->currentItem();
    const QTreeWidgetItem *location = ui->treeWidget_location->currentItem();
    if (!category) {
        Prompt::information(this, tr("Attention"), tr("No category found!"));
        return;
    }
    if (!location) {
        Prompt::information(this, tr("Attention"), tr("No location found!"));
        return;
    }

    if (!catalogueReadable(this))
        return;
    const QVariant previousCategoryId = entryId(category);
    Dialog_EditElement dialog(previousCategoryId.toInt(), entryId(location).toInt(), masterModel, this);
    if (runElementDialog(dialog))
        showElementAfterDialog(previousCategoryId, dialog.currentCategoryID(), masterModel->lastInsertId());
}

void MainWindow::on_actionEdit_element_triggered()
{
    editElement(currentElementRow(), false);
}

void MainWindow::on_actionClone_triggered()
{
    editElement(currentElementRow(), true);
}

void MainWindow::on_tableView_elementsCommon_doubleClicked(const QModelIndex &index)
{
    editElement(index.isValid() ? index.row() : -1, false);
}

void MainWindow::on_tableView_elementsParameters_doubleClicked(const QModelIndex &index)
{
    // A parameter cell opens its own editor on a double click.
    if (index.isValid() && index.column() < FirstParameterColumn)
        editElement(index.row(), false);
}

// Edits or clones the element in the proxy's row.
void MainWindow::editElement(int row, bool clone)
{
    if (row < 0 || row >= proxyModel->rowCount() || !catalogueReadable(this))
        return;
    const QModelIndex idIndex = proxyModel->index(row, IdColumn);
    const QVariant elementId = idIndex.data(Qt::EditRole);
    const int sourceRow = proxyModel->mapToSource(idIndex).row();
    const QVariant previousCategoryId = entryId(ui->treeWidget_category->currentItem());
    const int locationId = entryId(ui->treeWidget_location->currentItem()).toInt();

    if (clone) {
        Dialog_EditElement dialog(sourceRow, previousCategoryId.toInt(), locationId, masterModel, true, this);
        if (runElementDialog(dialog))
            showElementAfterDialog(previousCategoryId, dialog.currentCategoryID(),
                                   masterModel->lastInsertId());
    } else {
        Dialog_EditElement dialog(sourceRow, previousCategoryId.toInt(), locationId, masterModel, this);
        if (runElementDialog(dialog))
            showElementAfterDialog(previousCategoryId, dialog.currentCategoryID(), elementId);
    }
}

// After a saved dialog the list shows the element's category, with the
// element selected in both tables and its location current.
void MainWindow::showElementAfterDialog(const QVariant &previousCategoryId, const QVariant &categoryId,
                                        const QVariant &elementId)
{
    QTreeWidgetItem *category = ui->treeWidget_category->itemById(categoryId);
    if (!category || categoryId.toLongLong() == previousCategoryId.toLongLong()) {
        masterModel->refresh();
    } else {
        ui->treeWidget_category->selectItemById(categoryId.toInt());
        // Reloading the list later (after the settings, say) lists this category.
        setLoadedTreeItem(category);
        loadMasterModel(category);
    }
    selectElementEverywhere(elementId);
    // The list may have switched or lost the element: counts and actions follow.
    updateStatusBar();
    initMainMenu();
}

void MainWindow::selectElementEverywhere(const QVariant &elementId)
{
    TableView_Master *common = ui->tableView_elementsCommon;
    common->selectElement(elementId);
    const int row = currentElementRow();
    if (row < 0 || proxyModel->index(row, IdColumn).data(Qt::EditRole).toLongLong() != elementId.toLongLong())
        return;
    ui->tableView_elementsParameters->selectRowSilently(row);
    ui->treeWidget_location->selectItemById(
        proxyModel->index(row, LocationColumn).data(Qt::EditRole).toInt());
}

void MainWindow::on_actionDelete_element_triggered()
{
    // The selection decides, not the current row: a filter may have hidden
    // the current row while other selected rows are still shown.
    TableView_Master *common = ui->tableView_elementsCommon;
    if (!common->selectionModel()->hasSelection())
        return;
    if (Prompt::warning(this, tr("Warning!"), tr("Elements will be deleted. Continue?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // A refused deletion changed nothing; counting again would only wait
    // once more for the lock that refused it.
    if (common->deleteSelectedElements())
        updateStatusBar();
    initMainMenu();
}

void MainWindow::on_actionSelect_all_triggered()
{
    ui->tableView_elementsCommon->setFocus();
    ui->tableView_elementsCommon->selectAll();
}

void MainWindow::on_actionTake_triggered()
{
    changeStock(true);
}

void MainWindow::on_actionPut_triggered()
{
    changeStock(false);
}

void MainWindow::changeStock(bool take)
{
    const int row = currentElementRow();
    if (row < 0)
        return;
    const QModelIndex quantityIndex = proxyModel->index(row, QuantityColumn);
    const int quantity = quantityIndex.data().toInt();
    const QVariant elementId = proxyModel->index(row, IdColumn).data(Qt::EditRole);

    Dialog_PutTakeElement dialog(proxyModel->index(row, NameColumn).data().toString(), quantity, this, take);
    dialog.setWindowTitle(take ? tr("Take") : tr("Put"));
    if (Prompt::exec(dialog) != QDialog::Accepted || dialog.quantity() == 0)
        return;

    const int changed = take ? quantity - dialog.quantity() : quantity + dialog.quantity();
    // The model writes the quantity on submit, reports a failure and then
    // shows the stored value again.
    proxyModel->setData(quantityIndex, changed, Qt::EditRole);
    proxyModel->submit();
    selectElementEverywhere(elementId);
    updateCurrentRowActions();
}

void MainWindow::on_actionPrint_selected_triggered()
{
    // The table of the tab shown: each tab prints the rows selected in it.
    auto *table = ui->tabWidget->currentWidget()->findChild<TableView_Master *>();
    if (!table)
        return;
    if (!table->selectionModel() || !table->selectionModel()->hasSelection()) {
        Prompt::information(this, tr("Attention!"), tr("No items selected!"));
        return;
    }

    Dialog_PrintPreview dialog(&printer, table->scale(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, table, &TableView_Master::print);
    connect(&dialog, &Dialog_PrintPreview::scaleChanged, table, &TableView_Master::setScale);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMaximizeButtonHint);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    Prompt::exec(dialog);
}

void MainWindow::on_treeWidget_category_customContextMenuRequested(const QPoint &position)
{
    actionNewCategory->setEnabled(true);
    runTreeMenu(ui->treeWidget_category, categoryMenu,
                {actionNewSubcategory, actionEditCategory, actionDeleteCategory}, position);
}

void MainWindow::on_treeWidget_location_customContextMenuRequested(const QPoint &position)
{
    runTreeMenu(
        ui->treeWidget_location, locationMenu,
        {actionNewSubsection, actionEditLocation, actionDeleteLocation, actionAddImage, actionRemoveImage},
        position);
}

// The entries that act on an existing entry are offered only when there is one.
void MainWindow::runTreeMenu(const TreeWidget_Editable *tree, QMenu &menu,
                             const QList<QAction *> &entryActions, const QPoint &position)
{
    const bool hasEntries = tree->topLevelItemCount() > 0;
    for (QAction *action : entryActions)
        action->setEnabled(hasEntries);
    menu.exec(tree->viewport()->mapToGlobal(position));
}
