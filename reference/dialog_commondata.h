#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QModelIndex>
#include <QVariant>

#include <memory>

class CopiedFiles;
class MySortFilterProxyModel;
class QTableView;
class QTreeWidgetItem;
class SqlTableModel_Checkable;
class SqlTableModel_Connective;
class SqlTransaction;
class TableView_Base;

namespace Ui {
class Dialog_CommonData;
}

// The reference-books dialog: packages, providers, parameter definitions and
// units, and which of them belong to which category (or, for units, to which
// parameter). Everything it changes happens inside one transaction, begun
// when it is built, committed by Save and rolled back by every other way out.
//
// Links are made in one of two directions. List-driven: the category tree (or,
// on the Units tab, the parameter list) carries the check boxes and shows what
// the table's current row is linked with. Category-driven: the table carries
// them and shows what the current category (or parameter) is linked with.
class Dialog_CommonData : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_CommonData(QWidget *parent = nullptr);
    // Keeps the linking direction for the next dialog.
    ~Dialog_CommonData() override;

    // False when the dialog's transaction could not begin (reported): the
    // dialog must then not be run, as its changes would not be undoable.
    bool isReady() const;

    QByteArray splitterState() const;
    void restoreSplitterState(const QByteArray &state);

public slots:
    // Undoes every change made since the dialog opened.
    void reject() override;

private slots:
    void on_pushButton_save_clicked();
    void on_pushButton_add_clicked();
    void on_pushButton_edit_clicked();
    void on_pushButton_delete_clicked();
    void on_pushButton_checked_clicked();
    void on_pushButton_unchecked_clicked();
    void on_pushButton_change_toggled(bool categoryDriven);
    void on_tabWidget_common_currentChanged(int index);
    void on_treeWidget_category_itemChanged(QTreeWidgetItem *item, int column);
    void on_treeWidget_category_customContextMenuRequested(const QPoint &position);
    void on_tableView_packages_customContextMenuRequested(const QPoint &position);
    void on_tableView_providers_customContextMenuRequested(const QPoint &position);
    void on_tableView_parameters_customContextMenuRequested(const QPoint &position);
    void on_tableView_units_customContextMenuRequested(const QPoint &position);
    void on_tableView_params_left_customContextMenuRequested(const QPoint &position);

    void updateActions();
    // What the marks show (dialog_commondata_links.cpp).
    void checkCategoryItems(const QModelIndex &current, const QModelIndex &previous = QModelIndex());
    void checkTableItems_fromCat(QTreeWidgetItem *current, QTreeWidgetItem *previous = nullptr);
    void checkUnitsItems(const QModelIndex &current, const QModelIndex &previous = QModelIndex());
    void checkParamsLeftItems(const QModelIndex &current, const QModelIndex &previous = QModelIndex());
    // A mark set by the user, stored as a link.
    void updateConnectiveModel_fromRight(const QVariant &id, int state);
    void updateUnitsConnectiveModel_fromRight(const QVariant &unitId, int state);
    void updateUnitsConnectiveModel_fromLeft(const QVariant &parameterId, int state);

private:
    // Construction (dialog_commondata.cpp), in the order it runs.
    void beginTransaction();
    void createTabModel(SqlTableModel_Checkable *&model, MySortFilterProxyModel *&proxy, TableView_Base *view,
                        const QString &objectName, const QString &table, const QString &nameTitle,
                        const QString &secondTitle);
    void createParamsLeftModel();
    void createUnitsModel();
    SqlTableModel_Connective *createLinkModel(const QString &table);
    void createMenus();
    void loadCategoryTree();
    void createConnections();
    // Every name column as wide as its title and its names need.
    void fitNameColumns();
    // Reads every table again, after a failed save has undone the changes.
    void reloadAll();
    // Ends the edits in progress, writing them or not.
    void closeOpenEditors(bool commit);

    bool categoryDriven() const;
    bool onUnitsTab() const;
    // The table of the current tab.
    TableView_Base *currentTable() const;
    SqlTableModel_Checkable *currentTabModel() const;
    QList<SqlTableModel_Checkable *> tabModels() const;
    QList<SqlTableModel_Connective *> linkModels() const;
    // The ID (column 0) of the view's current row; invalid when there is none.
    static QVariant currentRowId(const QTableView *view);

    // Linking (dialog_commondata_links.cpp).
    // Shows again what the links of the current tab and direction hold.
    void refreshMarks();
    // Lets the user toggle marks only where there is something to link them to.
    void updateCheckability();
    // A mark could not be stored (or had nothing to be linked with): the marks
    // show the links again, and a "check all" stops.
    void linkFailed();
    void setAllMarks(Qt::CheckState state);
    void setAllTreeMarks(Qt::CheckState state);
    // Links or unlinks every entry of the list with the row; false on a failure (reported).
    bool linkCategories(const QList<QTreeWidgetItem *> &entries, const QVariant &rowId, int state);
    void runTableMenu(QMenu &menu, const QTableView *view, const QPoint &position);
    void runSideMenu(QMenu &menu, QWidget *view, bool hasRows, const QPoint &position);

    std::unique_ptr<Ui::Dialog_CommonData> ui;
    std::unique_ptr<SqlTransaction> m_transaction;
    // Pictures the session copied into the package image folder.
    CopiedFiles *m_copiedFiles = nullptr;

    SqlTableModel_Checkable *packagesModel = nullptr;
    SqlTableModel_Checkable *providersModel = nullptr;
    SqlTableModel_Checkable *paramsModel = nullptr;
    SqlTableModel_Checkable *unitsModel = nullptr;
    SqlTableModel_Checkable *paramsLeftModel = nullptr;
    MySortFilterProxyModel *packagesProxy = nullptr;
    MySortFilterProxyModel *providersProxy = nullptr;
    MySortFilterProxyModel *paramsProxy = nullptr;
    MySortFilterProxyModel *unitsProxy = nullptr;
    MySortFilterProxyModel *paramsLeftProxy = nullptr;

    SqlTableModel_Connective *categoryPackages = nullptr;
    SqlTableModel_Connective *categoryProviders = nullptr;
    SqlTableModel_Connective *categoryPointers = nullptr;
    SqlTableModel_Connective *unitsPointers = nullptr;
    // The link table of the current tab.
    SqlTableModel_Connective *m_link = nullptr;
    bool m_linkFailed = false;

    QMenu packagesMenu;
    QMenu providersMenu;
    QMenu parametersMenu;
    QMenu unitsMenu;
    QMenu treeMenu;
    QMenu paramsLeftMenu;
};
