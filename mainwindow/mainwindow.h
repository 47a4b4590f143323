#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QSet>
#include <QVariant>

#include <memory>

class DatasheetPreviewWindow;
class HeaderView_Master;
class MasterModel;
class MySortFilterProxyModel;
class QAbstractItemModel;
class QAbstractItemView;
class QItemSelection;
class QTreeWidgetItem;
class SqlQueryModel_Base;
class SqlTransaction;
class StatusBar;
class TableView_Master;
class TreeWidget_Editable;

namespace Ui {
class MainWindow;
}

// The program's one main window: the category and location trees, the two
// element tables over one model and proxy, the sliding search panel, the menus
// and the tool bar. Its constructor is the second half of start-up and its
// destructor writes "config.ini" back.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The tree entry whose subtree the tables list. It is kept by tree and ID,
    // so it is null once its entry was removed, and found again after a reload.
    QTreeWidgetItem *loadedTreeItem() const;
    void setLoadedTreeItem(QTreeWidgetItem *item);

    // Lists the elements of the entry's subtree: by category (with the
    // categories' common parameter columns and their filter editors) or by
    // location. It selects no row and leaves the trees alone.
    void loadMasterModel(QTreeWidgetItem *entry);

public slots:
    // Enables the actions by the state of the catalogue.
    void initMainMenu();

    // Element commands (mainwindow_elementcommands.cpp): the "Actions" menu,
    // the double clicks on the element tables and the trees' context menus.
private slots:
    void on_actionAdd_element_triggered();
    void on_actionEdit_element_triggered();
    void on_actionClone_triggered();
    void on_actionDelete_element_triggered();
    void on_actionSelect_all_triggered();
    void on_actionTake_triggered();
    void on_actionPut_triggered();
    void on_actionPrint_selected_triggered();
    void on_tableView_elementsCommon_doubleClicked(const QModelIndex &index);
    void on_tableView_elementsParameters_doubleClicked(const QModelIndex &index);
    void on_treeWidget_category_customContextMenuRequested(const QPoint &position);
    void on_treeWidget_location_customContextMenuRequested(const QPoint &position);

    // Service commands (mainwindow_servicecommands.cpp): the "File", "View",
    // "Service" and "Info" menus.
    void on_actionSettings_triggered();
    void on_actionAbout_triggered();
    void on_actionExit_triggered();
    void on_actionClear_database_triggered();
    void on_actionCreate_backup_triggered();
    void on_actionHide_show_columns_elements_triggered();
    void on_actionShow_all_columns_elements_triggered();
    void on_actionHide_show_columns_params_triggered();
    void on_actionShow_all_columns_params_triggered();

private:
    // The columns the common table never offers: the construction's list and,
    // while prices are hidden, the two price columns.
    static QList<int> commonExcludedSections();
    // The header of the table on the current tab.
    HeaderView_Master *currentTabHeader() const;
    // Lists again what the database holds: the trees, the lookups, the listed
    // entry (or the first category), the search results and the counts.
    void reloadFromDatabase();
    // Ends the program in order once the database connection is gone.
    void closeWithoutDatabase();

    int currentElementRow() const;
    void editElement(int row, bool clone);
    void showElementAfterDialog(const QVariant &previousCategoryId, const QVariant &categoryId,
                                const QVariant &elementId);
    void selectElementEverywhere(const QVariant &elementId);
    void changeStock(bool take);
    void runTreeMenu(const TreeWidget_Editable *tree, QMenu &menu, const QList<QAction *> &entryActions,
                     const QPoint &position);

private slots:
    // Export of the whole catalogue (mainwindow_export.cpp)
    void on_actionAll_items_triggered();

    // Form and actions (mainwindow_actions.cpp)
    void on_actionSearch_triggered(bool checked);
    void on_tableView_elementsCommon_customContextMenuRequested(const QPoint &position);
    void on_tableView_elementsParameters_customContextMenuRequested(const QPoint &position);

    // Browsing (mainwindow_browsing.cpp)
    void on_treeWidget_category_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_treeWidget_location_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_treeWidget_category_itemClicked(QTreeWidgetItem *item, int column);
    void on_treeWidget_location_itemClicked(QTreeWidgetItem *item, int column);
    void elementsRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_tabWidget_currentChanged(int index);
    void updateSelectedCount(const QItemSelection &selected, const QItemSelection &deselected);
    void updateShownCount();
    void elementsTableHeader_customContextMenuRequested(const QPoint &position);
    void elementsTableHeaderParams_customContextMenuRequested(const QPoint &position);
    void showDocument(const QString &datasheet);
    void showDocumentList(const QStringList &datasheets);
    void onDocumentClicked();

    // Moves and deletions (mainwindow_moves.cpp)
    void changeCategory(const QVariant &categoryId);
    void changeLocation(const QVariant &locationId);
    void internalChangeLocation(const QVariant &parentId);
    void deleteCategory();
    void deleteLocation();

    // Import (mainwindow_import.cpp)
    void on_actionImport_triggered();

    // Search (mainwindow_search.cpp)
    void startSearch();

    // Reference books (mainwindow_reference.cpp)
    void on_actionReference_triggered();
    void on_tableView_search_doubleClicked(const QModelIndex &index);

private:
    // Construction and shutdown (mainwindow.cpp), in the order they run.
    void loadTrees();
    void loadTree(TreeWidget_Editable *tree, const QString &table);
    void createTreeMenus();
    void createStatusBar();
    void initElementsTables();
    void createDelegate(TableView_Master *view);
    void selectFirstTreeItems();
    void createSearchModel();
    void createConnections();
    void setupLayout();
    void setupSearchTable();
    void resetTabAndMenu();
    void createPreviewWindow();
    void clearElementsTables();

    // config.ini (mainwindow_settings.cpp)
    void readSettings();
    void writeSettings();

    // Actions (mainwindow_actions.cpp)
    void updateCurrentRowActions();
    void runElementsMenu(QAbstractItemView *view, const QPoint &position);

    // Browsing (mainwindow_browsing.cpp)
    void listTreeEntry(TreeWidget_Editable *tree, QTreeWidgetItem *entry);
    void resetParameterSectionOrder();
    void reapplySortKeys();
    void followRowInTrees(const QAbstractItemModel *model, int row, bool category, bool location);
    void updateStatusBar();
    int selectedElementCount() const;

    // Moves and deletions (mainwindow_moves.cpp)
    struct TreeDeletion;
    QString subtreeIdClause(const TreeWidget_Editable *tree) const;
    bool deleteTreeEntry(TreeWidget_Editable *tree, const TreeDeletion &deletion);
    // Commits a move of elements and shows its outcome; false (reported) when the commit fails.
    bool finishMove(SqlTransaction &transaction, const QString &function, int categoryId, int locationId);
    void reloadLocationTree();

    std::unique_ptr<Ui::MainWindow> ui;
    QMenu categoryMenu;
    QMenu locationMenu;
    QAction *actionNewCategory = nullptr;
    QAction *actionNewSubcategory = nullptr;
    QAction *actionEditCategory = nullptr;
    QAction *actionDeleteCategory = nullptr;
    QAction *actionNewSection = nullptr;
    QAction *actionNewSubsection = nullptr;
    QAction *actionEditLocation = nullptr;
    QAction *actionAddImage = nullptr;
    QAction *actionRemoveImage = nullptr;
    QAction *actionDeleteLocation = nullptr;
    SqlQueryModel_Base *searchModel = nullptr;
    MySortFilterProxyModel *searchProxyModel = nullptr;
    MasterModel *masterModel = nullptr;
    MySortFilterProxyModel *proxyModel = nullptr;
    HeaderView_Master *masterHeader = nullptr;
    HeaderView_Master *paramsHeader = nullptr;
    StatusBar *elementsStatusBar = nullptr;
    // The reference-books dialog's geometry and splitter state.
    QByteArray commonDataGeometry;
    QByteArray commonDataSplitterSizes;
    QPrinter printer{QPrinter::ScreenResolution};
    // A click on the current entry of that tree reloads the list.
    bool categoryClickReloads = false;
    bool locationClickReloads = false;
    QPointer<TreeWidget_Editable> loadedTree;
    QVariant loadedEntryId;
    // The table whose sort keys the shared proxy applies: the one clicked last.
    TableView_Master *sortingView = nullptr;
    DatasheetPreviewWindow *previewWindow = nullptr;
    // Set when the database connection was lost: shutdown then runs no query.
    bool databaseLost = false;
    // The trees loaded once already, whose detached entries have been told of.
    QSet<QString> reportedTrees;
};
