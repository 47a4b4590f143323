#include "app/desktopopener.h"
#include "app/errorhandler.h"
#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/headerview_master.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/statusbar.h"
#include "trees/treewidget_editable.h"
#include "ui_mainwindow.h"
#include "viewer/datasheetpreviewwindow.h"

#include <QCursor>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPixmapCache>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

using namespace Catalogue;

void MainWindow::loadMasterModel(QTreeWidgetItem *entry)
{
    if (!entry || !masterModel)
        return;
    auto *tree = qobject_cast<TreeWidget_Editable *>(entry->treeWidget());
    if (!tree)
        return;
    QVariantList ids;
    for (const QTreeWidgetItem *item : tree->itemWithDescendants(entry))
        ids << item->data(0, TreeWidget_Editable::IdRole);

    TableView_Master *common = ui->tableView_elementsCommon;
    TableView_Master *params = ui->tableView_elementsParameters;
    const QList<QWidget *> quiet = {common, params, masterHeader, paramsHeader};
    for (QWidget *widget : quiet)
        widget->setUpdatesEnabled(false);

    masterHeader->showListedSections();
    paramsHeader->showListedSections();
    const bool byCategory = tree == ui->treeWidget_category;
    if (byCategory)
        masterModel->selectByCategories(ids);
    else
        masterModel->selectByLocations(ids);
    masterHeader->hideListedSections();
    masterHeader->hideParameterSections();
    paramsHeader->hideListedSections();
    proxyModel->clearFilters();

    if (byCategory) {
        resetParameterSectionOrder();
        paramsHeader->generateFilters(masterModel->parameterCount());
    } else {
        paramsHeader->removeFilters();
    }
    reapplySortKeys();

    masterHeader->setUpdatesEnabled(true);
    paramsHeader->setUpdatesEnabled(true);
    common->setUpdatesEnabled(true);
    params->setUpdatesEnabled(true);
}

void MainWindow::resetParameterSectionOrder()
{
    // The header keeps a parameter section the user dragged at its new place
    // across the reload, while the model already returns the columns in the
    // stored order; left alone, the dragged column would be moved twice. The
    // reset is no user move, so it is not stored as one.
    const QSignalBlocker blocker(paramsHeader);
    for (int section = FirstParameterColumn; section < paramsHeader->count(); ++section) {
        const int visual = paramsHeader->visualIndex(section);
        if (visual != section)
            paramsHeader->moveSection(visual, section);
    }
}

void MainWindow::reapplySortKeys()
{
    // The sort keys outlive a load; keys whose column went away are skipped,
    // so the titles' marks and the order agree again. The titles are read
    // afresh first: the other table may have renamed a column since.
    TableView_Master *view = sortingView ? sortingView : ui->tableView_elementsCommon;
    view->initHeaderList();
    view->updateSortMarks();
}

void MainWindow::on_treeWidget_category_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    listTreeEntry(ui->treeWidget_category, current);
}

void MainWindow::on_treeWidget_location_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    listTreeEntry(ui->treeWidget_location, current);
}

void MainWindow::listTreeEntry(TreeWidget_Editable *tree, QTreeWidgetItem *entry)
{
    if (!masterModel)
        return; // the trees load before the catalogue exists
    const bool byCategory = tree == ui->treeWidget_category;
    (byCategory ? categoryClickReloads : locationClickReloads) = false;
    setLoadedTreeItem(entry);
    {
        const QSignalBlocker commonBlocker(ui->tableView_elementsCommon->selectionModel());
        const QSignalBlocker paramsBlocker(ui->tableView_elementsParameters->selectionModel());
        if (!byCategory || tree->topLevelItemCount() > 0)
            loadMasterModel(entry);
    }
    if (proxyModel->rowCount() > 0) {
        ui->tableView_elementsCommon->selectRowSilently(0);
        ui->tableView_elementsParameters->selectRowSilently(0);
        // The other tree shows where the first element belongs.
        followRowInTrees(proxyModel, 0, !byCategory, byCategory);
        ui->tableView_elementsParameters->scrollToRow(ui->tableView_elementsParameters->currentIndex(),
                                                      QAbstractItemView::PositionAtCenter);
    }
    updateStatusBar();
    // The load reset the actions while no row was current; a reload of the
    // same entry changes no tree's current row, so nothing else would.
    initMainMenu();
}

// Qt reports the new current entry on the press and the click on the
// release, so a click on another entry has loaded it already. A click on the
// current entry reloads it when the user worked elsewhere since (in the
// other tree or in the tables), and otherwise on every second click.
void MainWindow::on_treeWidget_category_itemClicked(QTreeWidgetItem *item, int)
{
    locationClickReloads = true;
    if (categoryClickReloads)
        listTreeEntry(ui->treeWidget_category, item);
    else
        categoryClickReloads = true;
}

void MainWindow::on_treeWidget_location_itemClicked(QTreeWidgetItem *item, int)
{
    categoryClickReloads = true;
    if (locationClickReloads)
        listTreeEntry(ui->treeWidget_location, item);
    else
        locationClickReloads = true;
}

void MainWindow::followRowInTrees(const QAbstractItemModel *model, int row, bool category, bool location)
{
    // The trees move without signals, so nothing is reloaded.
    if (category)
        ui->treeWidget_category->selectItemById(model->index(row, CategoryColumn).data().toInt());
    if (location)
        ui->treeWidget_location->selectItemById(model->index(row, LocationColumn).data(Qt::EditRole).toInt());
}

void MainWindow::elementsRowChanged(const QModelIndex &current, const QModelIndex &)
{
    // The two tables share their selection: only the trees follow the row.
    categoryClickReloads = true;
    locationClickReloads = true;
    if (current.isValid())
        followRowInTrees(proxyModel, current.row(), true, true);
    updateCurrentRowActions();
}

void MainWindow::on_tabWidget_currentChanged(int)
{
    // The filter editors were placed while their tab was hidden.
    paramsHeader->adjustPositions();
    paramsHeader->viewport()->update();
    // The table shown now may have been scrolled elsewhere while the current
    // row moved in the other one.
    if (auto *table = ui->tabWidget->currentWidget()->findChild<TableView_Master *>()) {
        if (table->currentIndex().isValid())
            table->scrollToRow(table->currentIndex(), QAbstractItemView::EnsureVisible);
    }
}

void MainWindow::elementsTableHeader_customContextMenuRequested(const QPoint &position)
{
    QMenu menu;
    menu.addActions({ui->actionHide_show_columns_elements, ui->actionShow_all_columns_elements});
    QAction *rename = menu.addAction(tr("Rename column"));
    connect(rename, &QAction::triggered, masterHeader, &HeaderView_Master::showEditor);
    // The header takes the section under the cursor when the menu is asked for.
    const int section = masterHeader->menuSection();
    if (section >= 0 && !masterModel->isDefaultColumnName(section)) {
        QAction *reset = menu.addAction(tr("Default column name"));
        connect(reset, &QAction::triggered, this, [this, section] {
            const QVariant previous = masterModel->headerData(section, Qt::Horizontal, Qt::EditRole);
            masterModel->resetColumnName(section);
            // Not stored (and reported): the column keeps the title the file holds.
            if (!masterModel->saveColumnName(section))
                masterModel->setHeaderData(section, Qt::Horizontal, previous, Qt::EditRole);
            // The default title gets the column's sort mark again.
            reapplySortKeys();
        });
    }
    menu.exec(masterHeader->viewport()->mapToGlobal(position));
}

void MainWindow::elementsTableHeaderParams_customContextMenuRequested(const QPoint &position)
{
    QMenu menu;
    menu.addActions({ui->actionHide_show_columns_params, ui->actionShow_all_columns_params});
    menu.exec(paramsHeader->viewport()->mapToGlobal(position));
}

int MainWindow::selectedElementCount() const
{
    return ui->tableView_elementsCommon->selectionModel()->selectedRows(IdColumn).size();
}

void MainWindow::updateStatusBar()
{
    int total = 0;
    QSqlQuery query;
    const QString statement = QStringLiteral("SELECT COUNT (ID) FROM [elements]");
    if (query.exec(statement)) {
        if (query.next())
            total = query.value(0).toInt();
    } else {
        // Counting runs on every click in the trees: a broken table is logged
        // rather than reported in a box each time, and counts as empty.
        ErrorHandler::writeLog(QStringLiteral("MainWindow::updateStatusBar()"), query.lastError().text());
    }
    ui->actionSearch->setEnabled(total != 0);
    elementsStatusBar->setCounts(proxyModel->rowCount(), total, selectedElementCount());
}

void MainWindow::updateSelectedCount(const QItemSelection &, const QItemSelection &)
{
    elementsStatusBar->setSelectedCount(selectedElementCount());
}

void MainWindow::updateShownCount()
{
    elementsStatusBar->setShownCount(proxyModel->rowCount());
}

void MainWindow::showDocument(const QString &datasheet)
{
    // The catalogue may come from someone else: a name that climbs out of
    // the datasheet folder is refused before anything reads the file.
    if (FilesAndFolders::leavesFolder(datasheet, GlobalSettings::defaultFolderDatasheet)) {
        Prompt::warning(this, tr("Datasheet"),
                        tr("The datasheet is not opened: its name leads out of the datasheet folder.\n%1")
                            .arg(QDir::toNativeSeparators(datasheet)));
        return;
    }
    const QString path = FilesAndFolders::resolve(datasheet, GlobalSettings::defaultFolderDatasheet);
    const QFileInfo file(path);
    if (GlobalSettings::useInternalPdfViewer != 0 &&
        file.suffix().contains(QLatin1String("pdf"), Qt::CaseInsensitive)) {
        // The viewer says itself when the file is gone, in place of the
        // document it showed before; it only reads the file.
        previewWindow->openFile(file);
        if (!previewWindow->isVisible())
            previewWindow->show();
        return;
    }
    DesktopOpener::openFile(this, tr("Datasheet"), path);
}

void MainWindow::showDocumentList(const QStringList &datasheets)
{
    QMenu menu;
    QFileIconProvider iconProvider;
    for (const QString &datasheet : datasheets) {
        const QString path = FilesAndFolders::fullPath(datasheet, GlobalSettings::defaultFolderDatasheet);
        const QFileInfo file(path.isEmpty() ? datasheet : path);
        const QString key = QStringLiteral("trelvik-file-icon:") + file.completeSuffix();
        QPixmap icon;
        if (!QPixmapCache::find(key, &icon)) {
            icon = iconProvider.icon(file).pixmap(16, 16);
            QPixmapCache::insert(key, icon);
        }
        // A menu text reads "&" as the mark of a shortcut; the name itself
        // travels in the action's data.
        QString text = datasheet;
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = menu.addAction(QIcon(icon), text);
        action->setData(datasheet);
        connect(action, &QAction::triggered, this, &MainWindow::onDocumentClicked);
    }
    menu.exec(QCursor::pos());
}

void MainWindow::onDocumentClicked()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        showDocument(action->data().toString());
}
