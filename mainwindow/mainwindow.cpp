#include "mainwindow/mainwindow.h"

#include "app/autobackup.h"
#include "app/databaseupgrader.h"
#include "app/errorhandler.h"
#include "app/globalsettings.h"
#include "app/sqlquerymodel_base.h"
#include "app/textroom.h"
#include "app/widgetstate.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/delegate_master.h"
#include "catalogue/elementsearch.h"
#include "catalogue/headerview_master.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/qtooltipper.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/statusbar.h"
#include "trees/treewidget_editable.h"
#include "ui_mainwindow.h"
#include "viewer/datasheetpreviewwindow.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRelation>

using namespace Catalogue;

namespace {

// The form sets up the header it builds with each table; the replacement
// header takes those settings over.
void adoptHeaderSettings(const QHeaderView *formHeader, QHeaderView *header)
{
    header->setMinimumSectionSize(formHeader->minimumSectionSize());
    header->setDefaultSectionSize(formHeader->defaultSectionSize());
    header->setStretchLastSection(formHeader->stretchLastSection());
}

} // namespace

// The order below is part of the design: the settings come before the
// catalogue, which applies the header states they hold; the catalogue and the
// status bar exist before the first selection, whose category slot fills
// them; the first load runs before the row-change connections exist; the
// viewer window comes last. Every step runs even when an earlier one failed:
// each reports its own errors.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);

    DatabaseUpgrader upgrader;
    upgrader.upgrade();

    categoryClickReloads = false;
    locationClickReloads = false;
    loadTrees();
    ui->treeWidget_location->setMouseTracking(true);
    createTreeMenus();
    createStatusBar();
    readSettings();
    initElementsTables();

    AutoBackup autoBackup{QString()};
    autoBackup.checkBackup();

    selectFirstTreeItems();
    createSearchModel();
    createConnections();
    setupLayout();
    setupSearchTable();
    resetTabAndMenu();
    createPreviewWindow();
}

MainWindow::~MainWindow()
{
    // Without a connection the tables cannot be emptied; the header states
    // read at start-up are written back instead (see writeSettings).
    if (!databaseLost)
        clearElementsTables();
    writeSettings();
}

void MainWindow::loadTrees()
{
    loadTree(ui->treeWidget_category, QStringLiteral("Category"));
    loadTree(ui->treeWidget_location, QStringLiteral("Location"));
}

void MainWindow::loadTree(TreeWidget_Editable *tree, const QString &table)
{
    // Entries with a missing or looping parent are a state of the file: the
    // first load of the run tells of them, the reloads after an import, a
    // clearing or a refused move do not tell again.
    const auto detached = reportedTrees.contains(table) ? TreeWidget_Editable::Detached::Quiet
                                                        : TreeWidget_Editable::Detached::Report;
    if (tree->loadTree(table, detached)) {
        reportedTrees.insert(table);
    } else {
        // The tree only says that it failed; ask the table again for the
        // driver's reason, so the report and "Error.log" say why.
        const QString statement = QStringLiteral("SELECT [ID], [Parent_ID], [Name] FROM [%1]").arg(table);
        QSqlQuery query;
        query.exec(statement);
        ErrorHandler::showSqlError(QStringLiteral("MainWindow::loadTrees()"), statement, query.lastError(),
                                   this);
    }
    tree->sortItems(0, Qt::AscendingOrder);
}

void MainWindow::createTreeMenus()
{
    actionNewCategory = categoryMenu.addAction(tr("New category"));
    actionNewSubcategory = categoryMenu.addAction(tr("New subcategory"));
    actionEditCategory = categoryMenu.addAction(tr("Edit"));
    categoryMenu.addSeparator();
    actionDeleteCategory = categoryMenu.addAction(tr("Delete"));

    actionNewSection = locationMenu.addAction(tr("New section"));
    actionNewSubsection = locationMenu.addAction(tr("New subsection"));
    actionEditLocation = locationMenu.addAction(tr("Edit"));
    locationMenu.addSeparator();
    actionAddImage = locationMenu.addAction(tr("Add image"));
    actionRemoveImage = locationMenu.addAction(tr("Remove image"));
    locationMenu.addSeparator();
    actionDeleteLocation = locationMenu.addAction(tr("Delete"));
}

void MainWindow::createStatusBar()
{
    elementsStatusBar = new StatusBar(this);
    setStatusBar(elementsStatusBar);
}

void MainWindow::initElementsTables()
{
    TableView_Master *common = ui->tableView_elementsCommon;
    TableView_Master *params = ui->tableView_elementsParameters;

    masterHeader = new HeaderView_Master(common);
    masterHeader->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    masterHeader->setObjectName(QStringLiteral("masterHeader"));
    masterHeader->setExcludedSections(commonExcludedSections());

    paramsHeader = new HeaderView_Master(params);
    paramsHeader->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    paramsHeader->setObjectName(QStringLiteral("paramsHeader"));
    paramsHeader->setExcludedSections({IdColumn, DescriptionColumn, LocationColumn, CategoryColumn,
                                       PriceInputColumn, PriceOutputColumn, ProviderColumn, DatasheetColumn,
                                       PreviewColumn, UnitTextColumn, NoteColumn, NoteFileColumn});

    adoptHeaderSettings(common->horizontalHeader(), masterHeader);
    adoptHeaderSettings(params->horizontalHeader(), paramsHeader);
    common->setHorizontalHeader(masterHeader);
    params->setHorizontalHeader(paramsHeader);

    // Both tables show the one proxy, so a sort started in either marks both headers.
    connect(params, &TableView_Master::sortIndicatorChanged, masterHeader,
            &HeaderView_Master::updateSortIndicator);
    connect(common, &TableView_Master::sortIndicatorChanged, paramsHeader,
            &HeaderView_Master::updateSortIndicator);
    // Each table keeps the sort keys of its own header clicks; the proxy
    // follows the table clicked last, and a load applies that table's keys.
    sortingView = common;
    for (TableView_Master *view : {common, params})
        connect(view, &TableView_Master::sortIndicatorChanged, this, [this, view] { sortingView = view; });

    masterModel = new MasterModel(common);
    masterModel->setLocationTree(ui->treeWidget_location);
    const QList<QPair<int, QString>> relations = {{UnitTextColumn, QStringLiteral("Units")},
                                                  {PackageColumn, QStringLiteral("Packages")},
                                                  {ProviderColumn, QStringLiteral("Providers")}};
    for (const auto &[column, table] : relations)
        masterModel->setRelation(column, QSqlRelation(table, QStringLiteral("ID"), QStringLiteral("Name")));
    masterModel->selectNone();
    masterModel->setDefaultHeaders();
    masterModel->loadColumnNames();

    proxyModel = new MySortFilterProxyModel(common);
    proxyModel->setDynamicSortFilter(true);
    proxyModel->setSourceModel(masterModel);

    common->setModel(proxyModel);
    masterHeader->hideExcludedSections();
    params->setModel(proxyModel);
    paramsHeader->hideExcludedSections();
    // The two tables show the same rows: one selection serves both, so the
    // rows a command acts on are always those the table shown has selected,
    // whatever modifiers the user held while selecting them.
    QItemSelectionModel *ownSelection = params->selectionModel();
    params->setSelectionModel(common->selectionModel());
    delete ownSelection;

    common->initHeaderList();
    params->initHeaderList();

    createDelegate(common);
    createDelegate(params);

    // Tooltip events arrive at the viewports.
    common->viewport()->installEventFilter(new QToolTipper(common));
    params->viewport()->installEventFilter(new QToolTipper(params));

    common->setMouseTracking(true);
    params->setMouseTracking(true);

    connect(masterModel, &MasterModel::needUpdateParamsHeader, params,
            &TableView_Master::updateHeaderParamsList);
    connect(masterModel, &MasterModel::needUpdateParamsHeader, common,
            &TableView_Master::updateHeaderParamsList);
    connect(masterModel, &MasterModel::columnNameChanged, common, &TableView_Master::initHeaderList);

    // On a first start the name and the description get room for their text
    // in both tables (every other column has the width of its title, see
    // HeaderView_Master); afterwards the widths are the user's, as saved.
    if (GlobalSettings::elementsTableState.isEmpty()) {
        masterHeader->resizeSection(NameColumn, 220);
        masterHeader->resizeSection(DescriptionColumn, 220);
    }
    if (GlobalSettings::elementsParametersTableState.isEmpty())
        paramsHeader->resizeSection(NameColumn, 220);
    masterHeader->restoreHeaderState(GlobalSettings::elementsTableState);
    paramsHeader->restoreHeaderState(GlobalSettings::elementsParametersTableState);
    WidgetState::restoreHeader(ui->tableView_search->horizontalHeader(), GlobalSettings::searchTableState);
}

void MainWindow::createDelegate(TableView_Master *view)
{
    auto *delegate = new Delegate_Master(view);
    delegate->setNameColumn(NameColumn);
    delegate->setDatasheetColumn(DatasheetColumn);
    delegate->setPackageColumn(PackageColumn);
    delegate->setLocationColumn(LocationColumn);
    delegate->setProviderColumn(ProviderColumn);
    view->setItemDelegate(delegate);
    connect(delegate, &Delegate_Master::documentListClicked, this, &MainWindow::showDocumentList);
    connect(delegate, &Delegate_Master::documentClicked, this, &MainWindow::showDocument);
}

void MainWindow::selectFirstTreeItems()
{
    // With signals live: the category slot loads the first category's elements.
    if (ui->treeWidget_category->topLevelItemCount() > 0)
        ui->treeWidget_category->setCurrentItem(ui->treeWidget_category->topLevelItem(0));
    // The category slot may already have moved the location tree to the first element.
    if (ui->treeWidget_location->topLevelItemCount() > 0 && !ui->treeWidget_location->currentItem())
        ui->treeWidget_location->selectTopLevelItem(0);
}

void MainWindow::createSearchModel()
{
    searchModel = new SqlQueryModel_Base(this);
    searchModel->setQuery(ElementSearch::emptyStatement());
    searchProxyModel = new MySortFilterProxyModel(this);
    searchProxyModel->setSourceModel(searchModel);
    ui->tableView_search->setModel(searchProxyModel);
}

void MainWindow::createConnections()
{
    TreeWidget_Editable *categories = ui->treeWidget_category;
    TreeWidget_Editable *locations = ui->treeWidget_location;
    TableView_Master *common = ui->tableView_elementsCommon;
    TableView_Master *params = ui->tableView_elementsParameters;

    connect(actionNewCategory, &QAction::triggered, categories, &TreeWidget_Editable::addSection);
    connect(actionNewSubcategory, &QAction::triggered, categories, &TreeWidget_Editable::addSubsection);
    connect(actionEditCategory, &QAction::triggered, categories, &TreeWidget_Editable::editSection);
    connect(actionDeleteCategory, &QAction::triggered, this, &MainWindow::deleteCategory);
    connect(actionNewSection, &QAction::triggered, locations, &TreeWidget_Editable::addSection);
    connect(actionNewSubsection, &QAction::triggered, locations, &TreeWidget_Editable::addSubsection);
    connect(actionEditLocation, &QAction::triggered, locations, &TreeWidget_Editable::editSection);
    connect(actionAddImage, &QAction::triggered, locations, &TreeWidget_Editable::addImage);
    connect(actionRemoveImage, &QAction::triggered, locations, &TreeWidget_Editable::removeImage);
    connect(actionDeleteLocation, &QAction::triggered, this, &MainWindow::deleteLocation);

    // One selection model serves both tables (see initElementsTables).
    connect(common->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MainWindow::elementsRowChanged);
    connect(locations, &TreeWidget_Editable::dropped, this, &MainWindow::changeLocation);
    connect(categories, &TreeWidget_Editable::dropped, this, &MainWindow::changeCategory);
    connect(locations, &TreeWidget_Editable::internalDrop, this, &MainWindow::internalChangeLocation);
    connect(ui->comboBox_searchValue->lineEdit(), &QLineEdit::returnPressed, this, &MainWindow::startSearch);
    connect(common->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateSelectedCount);
    connect(masterHeader, &QWidget::customContextMenuRequested, this,
            &MainWindow::elementsTableHeader_customContextMenuRequested);
    connect(paramsHeader, &QWidget::customContextMenuRequested, this,
            &MainWindow::elementsTableHeaderParams_customContextMenuRequested);
    connect(paramsHeader, &QHeaderView::sectionClicked, params, &TableView_Master::onHeaderClicked);
    connect(masterHeader, &QHeaderView::sectionClicked, common, &TableView_Master::onHeaderClicked);
    // Only the parameters table shows parameter columns, so only its header
    // filters and reorders them.
    connect(paramsHeader, &HeaderView_Master::filterChanged, proxyModel, &MySortFilterProxyModel::setFilter);
    connect(paramsHeader, &HeaderView_Master::parametersSequenceChanged, masterModel,
            &MasterModel::updateParametersSequence);
    connect(locations, &TreeWidget_Editable::imageRemoved, common->viewport(),
            QOverload<>::of(&QWidget::update));
    connect(ui->pushButton_search, &QPushButton::clicked, this, &MainWindow::startSearch);
    connect(categories->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MainWindow::initMainMenu);
    // The actions and the shown count also follow the rows the filters leave,
    // the rows a command adds or removes, and a row an edit takes out of a
    // filter or brings into it. A filter change arrives as a new layout.
    using Slot = void (MainWindow::*)();
    for (Slot slot : {&MainWindow::initMainMenu, &MainWindow::updateShownCount}) {
        connect(proxyModel, &QAbstractItemModel::rowsInserted, this, slot);
        connect(proxyModel, &QAbstractItemModel::rowsRemoved, this, slot);
        connect(proxyModel, &QAbstractItemModel::modelReset, this, slot);
        connect(proxyModel, &QAbstractItemModel::layoutChanged, this, slot);
    }
    connect(paramsHeader, &HeaderView_Master::filterChanged, this, &MainWindow::updateStatusBar);
}

void MainWindow::setupLayout()
{
    ui->splitter_horizontal->setStretchFactor(1, 1);
    // The search panel starts closed.
    ui->animatedWidget->setMaximumWidth(0);
    ui->horizontalLayout->setStretchFactor(ui->animatedWidget, 1);
    ui->horizontalLayout->setStretchFactor(ui->tabWidget, 1);
    // Every search mode reads whole in the open panel. (The form measured
    // the combo before its entries had their texts.)
    ui->comboBox_searchType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->comboBox_searchType->setMinimumWidth(ui->comboBox_searchType->sizeHint().width());
}

void MainWindow::setupSearchTable()
{
    QHeaderView *header = ui->tableView_search->horizontalHeader();
    header->hideSection(ElementSearch::IdColumn);
    header->hideSection(ElementSearch::CategoryColumn);
    searchModel->setHeaderData(ElementSearch::NameColumn, Qt::Horizontal, tr("Name"), Qt::EditRole);
    searchModel->setHeaderData(ElementSearch::MarkingColumn, Qt::Horizontal, tr("Marking"), Qt::EditRole);
    searchModel->setHeaderData(ElementSearch::DescriptionColumn, Qt::Horizontal, tr("Description"),
                               Qt::EditRole);
    if (GlobalSettings::searchTableState.isEmpty())
        TextRoom::widenToTitles(header);
    ui->tableView_elementsCommon->setFocus();
}

void MainWindow::resetTabAndMenu()
{
    ui->tabWidget->setCurrentIndex(0);
    initMainMenu();
}

void MainWindow::createPreviewWindow()
{
    // Created hidden; the document slots show it on demand.
    previewWindow = new DatasheetPreviewWindow(this);
    previewWindow->setWindowTitle(tr("Datasheet"));
    previewWindow->setWindowFlags(previewWindow->windowFlags() | Qt::WindowStaysOnTopHint |
                                  Qt::WindowMaximizeButtonHint);
    WidgetState::restoreGeometry(previewWindow, GlobalSettings::previewGeometry);
}

void MainWindow::clearElementsTables()
{
    // With every parameter column dropped, the header states saved next hold
    // the common columns only, with the excluded ones hidden.
    masterHeader->showExcludedSections();
    paramsHeader->showExcludedSections();
    masterModel->selectNone();
    masterHeader->hideExcludedSections();
    paramsHeader->hideExcludedSections();
    // After a sort by a parameter column the headers' sort indicator names a
    // section that is gone now. A state naming it is refused at the next
    // start, and with it the widths, order and hidden columns it holds.
    for (HeaderView_Master *header : {masterHeader, paramsHeader}) {
        if (header->sortIndicatorSection() >= header->count()) {
            const QSignalBlocker blocker(header);
            header->setSortIndicator(-1, header->sortIndicatorOrder());
        }
    }
}

QTreeWidgetItem *MainWindow::loadedTreeItem() const
{
    return loadedTree ? loadedTree->itemById(loadedEntryId) : nullptr;
}

void MainWindow::setLoadedTreeItem(QTreeWidgetItem *item)
{
    loadedTree = item ? qobject_cast<TreeWidget_Editable *>(item->treeWidget()) : nullptr;
    loadedEntryId = loadedTree ? item->data(0, TreeWidget_Editable::IdRole) : QVariant();
}
