// The "Reference" command of the "Service" menu: the reference-books dialog,
// and afterwards a catalogue that shows what the reference books now hold.

#include "app/prompt.h"
#include "app/widgetstate.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/mainwindow.h"
#include "reference/dialog_commondata.h"
#include "trees/treewidget_editable.h"
#include "ui_mainwindow.h"

void MainWindow::on_actionReference_triggered()
{
    Dialog_CommonData dialog(this);
    // Without its transaction (reported) the dialog could not undo anything.
    if (!dialog.isReady())
        return;
    WidgetState::restoreGeometry(&dialog, commonDataGeometry);
    if (!commonDataSplitterSizes.isEmpty())
        dialog.restoreSplitterState(commonDataSplitterSizes);

    const int row = currentElementRow();
    const QVariant elementId =
        row >= 0 ? proxyModel->index(row, Catalogue::IdColumn).data(Qt::EditRole) : QVariant();
    ui->treeWidget_location->rememberCurrentItem();
    ui->treeWidget_category->rememberCurrentItem();

    const bool accepted = Prompt::exec(dialog) == QDialog::Accepted;
    commonDataGeometry = dialog.saveGeometry();
    commonDataSplitterSizes = dialog.splitterState();
    // A cancelled dialog has rolled back all it did: the tables still show
    // what the database holds.
    if (!accepted)
        return;

    // Names of packages, providers and units, and the parameter columns, may
    // all have changed.
    masterModel->selectRelations();
    loadMasterModel(loadedTreeItem());
    ui->tableView_elementsCommon->selectElement(elementId);
    if (currentElementRow() < 0 && row >= 0 && proxyModel->rowCount() > 0)
        ui->tableView_elementsCommon->selectRowSilently(qMin(row, proxyModel->rowCount() - 1));
    const int shownRow = currentElementRow();
    if (shownRow >= 0)
        ui->tableView_elementsParameters->selectRowSilently(shownRow);
    ui->treeWidget_location->restoreCurrentItem();
    ui->treeWidget_category->restoreCurrentItem();
    updateStatusBar();
    initMainMenu();
}
