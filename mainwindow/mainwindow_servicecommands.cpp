#include "app/db_manipulator.h"
#include "app/dialog_clearwarning.h"
#include "app/dialog_createbackup.h"
#include "app/dialog_settings.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "app/sqlquerymodel_base.h"
#include "app/startup.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/elementsearch.h"
#include "catalogue/headerview_master.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/columnchoice.h"
#include "mainwindow/dialog_about.h"
#include "mainwindow/dialog_hideshow.h"
#include "mainwindow/dialog_hideshowparams.h"
#include "mainwindow/mainwindow.h"
#include "trees/treewidget_editable.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QSqlDatabase>

using namespace Catalogue;

QList<int> MainWindow::commonExcludedSections()
{
    QList<int> sections = {IdColumn,      CategoryColumn, DatasheetColumn,
                           PreviewColumn, UnitTextColumn, NoteFileColumn};
    if (GlobalSettings::hidePrices != 0)
        sections << PriceInputColumn << PriceOutputColumn;
    return sections;
}

HeaderView_Master *MainWindow::currentTabHeader() const
{
    return ui->tabWidget->currentIndex() == 0 ? masterHeader : paramsHeader;
}

void MainWindow::on_actionSettings_triggered()
{
    const int row = ui->tableView_elementsCommon->currentIndex().row();
    ui->treeWidget_location->rememberCurrentItem();
    ui->treeWidget_category->rememberCurrentItem();

    Dialog_Settings dialog(this);
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return;

    // Price columns leave the table and the column dialog while prices are
    // hidden; turned on again they stay hidden until the user shows them.
    masterHeader->setExcludedSections(commonExcludedSections());
    masterHeader->hideExcludedSections();
    paramsHeader->hideExcludedSections();
    // The location column's text and the highlight follow the new settings.
    masterModel->selectRelations();
    {
        const QSignalBlocker commonBlocker(ui->tableView_elementsCommon->selectionModel());
        const QSignalBlocker paramsBlocker(ui->tableView_elementsParameters->selectionModel());
        loadMasterModel(loadedTreeItem());
    }
    if (row >= 0 && row < proxyModel->rowCount()) {
        ui->tableView_elementsCommon->selectRowSilently(row);
        ui->tableView_elementsParameters->selectRowSilently(row);
    }
    ui->treeWidget_location->restoreCurrentItem();
    ui->treeWidget_category->restoreCurrentItem();
    updateStatusBar();
    // The reload reset the actions while no row was current.
    initMainMenu();
}

void MainWindow::on_actionAbout_triggered()
{
    Dialog_About dialog(this);
    Prompt::exec(dialog);
}

void MainWindow::on_actionExit_triggered()
{
    // The same way out as the window's close button: the window closes, the
    // event loop ends with the last window, and the destructor writes config.ini.
    close();
}

void MainWindow::on_actionCreate_backup_triggered()
{
    Dialog_CreateBackup dialog(this);
    Prompt::exec(dialog);
}

void MainWindow::on_actionClear_database_triggered()
{
    Dialog_ClearWarning dialog(this);
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return;
    // A failed clearing has been reported and changed nothing; either way the
    // window shows afresh what the database holds. A failed compaction may
    // have reopened the connection, which no model's old result survives.
    DB_Manipulator manipulator(this);
    manipulator.clearDatabase();
    if (!QSqlDatabase::database(QSqlDatabase::defaultConnection, false).isOpen()) {
        closeWithoutDatabase();
        return;
    }
    reloadFromDatabase();
}

void MainWindow::reloadFromDatabase()
{
    TreeWidget_Editable *categories = ui->treeWidget_category;
    TreeWidget_Editable *locations = ui->treeWidget_location;
    const int categoryId = categories->currentItem()
                               ? categories->currentItem()->data(0, TreeWidget_Editable::IdRole).toInt()
                               : 0;
    const int locationId =
        locations->currentItem() ? locations->currentItem()->data(0, TreeWidget_Editable::IdRole).toInt() : 0;
    const QPointer<TreeWidget_Editable> listedTree = loadedTree;
    const QVariant listedId = loadedEntryId;

    {
        const QSignalBlocker categoryBlocker(categories);
        const QSignalBlocker locationBlocker(locations);
        // The trees forget their entries, ID maps and remembered entries together.
        categories->clearTree();
        locations->clearTree();
        setLoadedTreeItem(nullptr);
        loadTrees();
    }
    masterModel->selectRelations();
    proxyModel->clearFilters();
    paramsHeader->removeFilters();
    {
        const QSignalBlocker commonBlocker(ui->tableView_elementsCommon->selectionModel());
        const QSignalBlocker paramsBlocker(ui->tableView_elementsParameters->selectionModel());
        // The empty query keeps the column titles; an empty model would drop them.
        masterModel->selectNone();
    }
    searchModel->setQuery(ElementSearch::emptyStatement());

    QTreeWidgetItem *listed = listedTree ? listedTree->itemById(listedId) : nullptr;
    if (listed) {
        categories->selectItemById(categoryId);
        locations->selectItemById(locationId);
        listTreeEntry(listedTree, listed);
    } else {
        selectFirstTreeItems();
    }
    updateStatusBar();
    initMainMenu();
}

void MainWindow::closeWithoutDatabase()
{
    databaseLost = true;
    Prompt::critical(this, tr("Error!"),
                     tr("The connection to the database was lost. The program will now close."));
    close();
    QCoreApplication::exit(failedStartExitCode);
}

void MainWindow::on_actionHide_show_columns_elements_triggered()
{
    HeaderView_Master *header = currentTabHeader();
    Dialog_HideShow dialog(header->visibleSections(), header, this);
    if (Prompt::exec(dialog) == QDialog::Accepted)
        header->setVisibleSections(dialog.checkedColumns());
}

void MainWindow::on_actionHide_show_columns_params_triggered()
{
    Dialog_HideShowParams dialog(paramsHeader->visibleSections(), paramsHeader, this);
    if (Prompt::exec(dialog) == QDialog::Accepted)
        paramsHeader->setVisibleSections(dialog.checkedColumns());
}

void MainWindow::on_actionShow_all_columns_elements_triggered()
{
    // Every column the column dialogs could have hidden.
    HeaderView_Master *header = currentTabHeader();
    for (int column : ColumnChoice::offeredColumns(*header))
        header->showSectionListed(column);
}

void MainWindow::on_actionShow_all_columns_params_triggered()
{
    // The parameters table's own menu acts on that table, whichever tab is shown.
    for (int column : ColumnChoice::offeredColumns(*paramsHeader))
        paramsHeader->showSectionListed(column);
}
