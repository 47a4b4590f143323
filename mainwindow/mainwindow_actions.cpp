#include "catalogue/catalogueroles.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::initMainMenu()
{
    const bool hasRows = proxyModel->rowCount() > 0;
    ui->actionAdd_element->setEnabled(true);
    // Delete acts on the selection, which may hold shown rows while none is current.
    for (QAction *action : {ui->actionDelete_element, ui->actionReference, ui->actionSelect_all})
        action->setEnabled(hasRows);
    // Without rows Search keeps its state: the status bar enables it by the
    // number of elements in the whole catalogue.
    if (hasRows)
        ui->actionSearch->setEnabled(true);

    if (!ui->treeWidget_category->currentItem()) {
        for (QAction *action :
             {ui->actionAdd_element, ui->actionEdit_element, ui->actionDelete_element, ui->actionClone,
              ui->actionSearch, ui->actionSelect_all, ui->actionTake, ui->actionPut})
            action->setEnabled(false);
    }
    if (ui->treeWidget_category->topLevelItemCount() > 0)
        ui->actionReference->setEnabled(true);
    updateCurrentRowActions();
}

void MainWindow::updateCurrentRowActions()
{
    // They act on the current row: without one (a filter hid it, or the rows
    // came back without one) there is nothing to edit, clone, put back or
    // take from.
    const QModelIndex current = ui->tableView_elementsCommon->currentIndex();
    const bool enabled = current.isValid() && ui->treeWidget_category->currentItem();
    for (QAction *action : {ui->actionEdit_element, ui->actionClone, ui->actionPut})
        action->setEnabled(enabled);
    // Only a positive stock can be taken from; a negative one is never taken further.
    const int quantity = enabled ? current.siblingAtColumn(Catalogue::QuantityColumn).data().toInt() : 0;
    ui->actionTake->setEnabled(enabled && quantity > 0);
}

void MainWindow::on_actionSearch_triggered(bool checked)
{
    if (checked)
        ui->animatedWidget->startOpening();
    else
        ui->animatedWidget->startClosing();
}

void MainWindow::on_tableView_elementsCommon_customContextMenuRequested(const QPoint &position)
{
    runElementsMenu(ui->tableView_elementsCommon, position);
}

void MainWindow::on_tableView_elementsParameters_customContextMenuRequested(const QPoint &position)
{
    runElementsMenu(ui->tableView_elementsParameters, position);
}

void MainWindow::runElementsMenu(QAbstractItemView *view, const QPoint &position)
{
    QMenu menu;
    menu.addActions({ui->actionAdd_element, ui->actionEdit_element, ui->actionClone});
    menu.addSeparator();
    menu.addActions({ui->actionTake, ui->actionPut});
    menu.addSeparator();
    menu.addAction(ui->actionDelete_element);
    menu.exec(view->viewport()->mapToGlobal(position));
}
