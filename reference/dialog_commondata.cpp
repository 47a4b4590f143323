// Building the reference-books dialog, its buttons and menus, and the ways it
// ends: Save commits the dialog's transaction, everything else rolls it back.

#include "reference/dialog_commondata.h"

#include "app/errorhandler.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "app/textroom.h"
#include "app/widgetstate.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "reference/copiedfiles.h"
#include "reference/delegate_handbook.h"
#include "reference/sqltablemodel_checkable.h"
#include "reference/sqltablemodel_connective.h"
#include "reference/tableview_units.h"
#include "ui_dialog_commondata.h"

#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>

namespace {

// The hover and pressed looks given to the six action buttons in the constructor.
const QString buttonStyle = QStringLiteral(
    "QPushButton:hover{border: 1px solid #8f8f91; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1,stop: 0 #f6f7fa, stop: 1 #dadbde);}QPushButton:pressed{background-color: qlineargradient(x1: 0, y1: "
    "0, "
    "x2: 0, y2: 1,stop: 0 #dadbde, stop: 1 #f6f7fa);}");

// The function name passed with every error reported while saving.
const QString saveFunction = QStringLiteral("Dialog_CommonData::on_pushButton_save_clicked()");

// Entries of a table's context menu, by position.
enum TableMenuEntry { AddEntry = 0, EditEntry = 1, CheckEntry = 3, UncheckEntry = 4, DeleteEntry = 6 };

} // namespace

// The order of steps matters. The transaction comes first, and if it cannot begin the dialog keeps
// only its form, with no models. The copy session is made before the tab models, so each package
// delegate receives it. The link models exist before m_link points at one. The connections come
// last, once every model and view they name exists.
Dialog_CommonData::Dialog_CommonData(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Dialog_CommonData>())
{
    ui->setupUi(this);
    beginTransaction();
    if (!isReady())
        return;
    m_copiedFiles = new CopiedFiles(this);
    // However the session ends, the package image folder keeps only what
    // the database refers to of what the session copied.
    connect(this, &QDialog::finished, m_copiedFiles, [this](int result) {
        // Accepted comes only from a successful commit in the Save handler; Cancel and a lost
        // session go through reject, so all of their copies go.
        if (result == QDialog::Accepted)
            m_copiedFiles->discardUnused();
        else
            m_copiedFiles->discardAll();
    });

    // The tab-change handler and currentTabModel pick models by tab index from linkModels and
    // tabModels, which list them in this order: packages, providers, parameters, units.
    createTabModel(packagesModel, packagesProxy, ui->tableView_packages, QStringLiteral("packagesModel"),
                   QStringLiteral("Packages"), tr("Packages"), tr("Image file"));
    createTabModel(providersModel, providersProxy, ui->tableView_providers, QStringLiteral("providersModel"),
                   QStringLiteral("Providers"), tr("Providers"), tr("Link"));
    createTabModel(paramsModel, paramsProxy, ui->tableView_parameters, QStringLiteral("paramsModel"),
                   QStringLiteral("Pointers"), tr("Parameters"), tr("Descriptions"));
    createParamsLeftModel();
    createUnitsModel();
    categoryPackages = createLinkModel(QStringLiteral("Category_Packages"));
    categoryProviders = createLinkModel(QStringLiteral("Category_Providers"));
    categoryPointers = createLinkModel(QStringLiteral("Category_Pointers"));
    unitsPointers = createLinkModel(QStringLiteral("Units_Pointers"));
    // The packages link serves as the start, until the tab-change call at the end picks the link
    // of the current tab.
    m_link = categoryPackages;
    createMenus();
    loadCategoryTree();
    createConnections();

    for (QPushButton *button : {ui->pushButton_add, ui->pushButton_edit, ui->pushButton_delete,
                                ui->pushButton_checked, ui->pushButton_unchecked, ui->pushButton_change})
        button->setStyleSheet(buttonStyle);
    // The second pane takes all extra width when the dialog grows.
    ui->splitter->setStretchFactor(1, 1);
    // The tabs always read whole: the left pane stops where they would
    // have to scroll, and never squeezes the tables away.
    ui->tabWidget_common->tabBar()->setUsesScrollButtons(false);
    ui->tabWidget_common->tabBar()->setElideMode(Qt::ElideNone);
    // The table pane cannot be collapsed by dragging the splitter.
    ui->splitter->setCollapsible(1, false);
    ui->tableView_packages->setFocus();

    // The direction the destructor saved is restored. Checking the button runs the toggle handler,
    // which also sets the tooltip, so only the unchecked case sets its tooltip here.
    if (GlobalSettings::commonDataLink)
        ui->pushButton_change->setChecked(true); // sets the direction up through toggled()
    else
        ui->pushButton_change->setToolTip(tr("List to category"));
    // Called by hand because no tab change has happened yet: it sets m_link, the stacked page and
    // the actions for the starting tab.
    on_tabWidget_common_currentChanged(ui->tabWidget_common->currentIndex());
    // Run last, once every table holds its rows.
    fitNameColumns();
}

void Dialog_CommonData::fitNameColumns()
{
    // Column 1, the name column, of each of the five tables is widened to fit its texts.
    for (QTableView *view :
         {static_cast<QTableView *>(ui->tableView_packages),
          static_cast<QTableView *>(ui->tableView_providers),
          static_cast<QTableView *>(ui->tableView_parameters), static_cast<QTableView *>(ui->tableView_units),
          static_cast<QTableView *>(ui->tableView_params_left)})
        TextRoom::widenToContents(view, 1);
}

Dialog_CommonData::~Dialog_CommonData()
{
    // Saved whether the session was saved or cancelled, so the next dialog opens in the same
    // direction.
    GlobalSettings::commonDataLink = ui->pushButton_change->isChecked();
}

bool Dialog_CommonData::isReady() const
{
    // False when no transaction is active, as when it could not begin.
    return m_transaction && m_transaction->isActive();
}

QByteArray Dialog_CommonData::splitterState() const
{
    return ui->splitter->saveState();
}

void Dialog_CommonData::restoreSplitterState(const QByteArray &state)
{
    WidgetState::restoreSplitter(ui->splitter, state);
}

void Dialog_CommonData::beginTransaction()
{
    // Replaces any earlier transaction; Save calls this again after a refused commit.
    m_transaction = std::make_unique<SqlTransaction>();
    if (!m_transaction->isActive()) {
        ErrorHandler::showSqlError(QStringLiteral("Dialog_CommonData::beginTransaction()"),
                                   m_transaction->lastStatement(), m_transaction->lastError(), this);
        // Without an active transaction no lost handler is set, and isReady stays false.
        return;
    }
    // A failure (a full disk) has undone everything the session changed: it
    // cannot go on, as later changes would be written outside it. Once the
    // code that met the failure has returned, the dialog says so and closes.
    m_transaction->setLostHandler([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Unless the session has ended meanwhile (Cancel, or a Save
                // that began a new one).
                if (!m_transaction || !m_transaction->isLost())
                    return;
                // reject then rolls back and closes, and finished with Rejected makes every copy
                // go.
                Prompt::warning(this, tr("Error saving"),
                                tr("Because of this failure every change made since the window opened has "
                                   "been undone. The window closes."));
                reject();
            },
            Qt::QueuedConnection);
    });
}

// The model and proxy pointers are taken by reference, so the caller's members end up holding
// them. A failed select is reported, and the setup goes on with an empty table.
void Dialog_CommonData::createTabModel(SqlTableModel_Checkable *&model, MySortFilterProxyModel *&proxy,
                                       TableView_Base *view, const QString &objectName, const QString &table,
                                       const QString &nameTitle, const QString &secondTitle)
{
    model = new SqlTableModel_Checkable(this);
    model->setObjectName(objectName);
    model->setUserCheckable(true);
    model->setTable(table);
    if (!model->select())
        ErrorHandler::showSqlError(QStringLiteral("Dialog_CommonData::Dialog_CommonData()"),
                                   model->query().lastQuery(), model->lastError(), this);
    model->setHeaderData(1, Qt::Horizontal, nameTitle);
    model->setHeaderData(2, Qt::Horizontal, secondTitle);
    proxy = new MySortFilterProxyModel(this);
    proxy->setSourceModel(model);
    view->setModel(proxy);
    // Column 0, the ID, stays hidden; currentRowId still reads it through the sibling index.
    view->hideColumn(0);
    view->sortByColumn(1, Qt::AscendingOrder);
    if (proxy->rowCount() > 0)
        view->selectRow(0);
    // Parented to the view, so the delegate is deleted with it.
    auto *delegate = new Delegate_Handbook(view);
    view->setItemDelegate(delegate);
    delegate->setView(view);
    view->connectSaving(delegate);
    // m_copiedFiles already exists at this point. Were it null, the browse button would keep every
    // copy at once.
    delegate->setCopies(m_copiedFiles);
}

void Dialog_CommonData::createParamsLeftModel()
{
    paramsLeftModel = new SqlTableModel_Checkable(this);
    paramsLeftModel->setObjectName(QStringLiteral("paramsLeftModel"));
    paramsLeftModel->setUserCheckable(true);
    // Checkable from the start, because the direction starts as list to category; a saved category
    // direction switches this off through the toggle handler.
    paramsLeftModel->setCheckable(true);
    paramsLeftModel->setTable(QStringLiteral("Pointers"));
    paramsLeftModel->select();
    paramsLeftModel->setHeaderData(1, Qt::Horizontal, tr("Parameters"));
    paramsLeftModel->setHeaderData(2, Qt::Horizontal, tr("Descriptions"));
    paramsLeftProxy = new MySortFilterProxyModel(this);
    paramsLeftProxy->setSourceModel(paramsLeftModel);
    ui->tableView_params_left->setModel(paramsLeftProxy);
    // setupColumns arranges the columns of the parameter list.
    ui->tableView_params_left->setupColumns();
    if (paramsLeftProxy->rowCount() > 0)
        ui->tableView_params_left->selectRow(0);
}

void Dialog_CommonData::createUnitsModel()
{
    unitsModel = new SqlTableModel_Checkable(this);
    unitsModel->setObjectName(QStringLiteral("unitsModel"));
    // A unit's name, base and factor are written together when its editor
    // closes, by the view: never one field at a time.
    unitsModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    unitsModel->setUserCheckable(true);
    unitsProxy = new MySortFilterProxyModel(this);
    // Dynamic sorting is off, so a row moved by drag and drop keeps its place instead of being
    // re-sorted.
    unitsProxy->setDynamicSortFilter(false);
    unitsProxy->setSourceModel(unitsModel);
    ui->tableView_units->setModel(unitsProxy);
    unitsModel->setTable(QStringLiteral("Units"));
    // The filter carries the ORDER BY clause, so units come in Indx order and rows without a name
    // are left out.
    unitsModel->setFilter(QStringLiteral("[Name] IS NOT NULL ORDER BY [Indx]"));
    unitsModel->setDragDropEnabled(true);
    if (!unitsModel->select())
        ErrorHandler::showSqlError(QStringLiteral("Dialog_CommonData::Dialog_CommonData()"),
                                   unitsModel->query().lastQuery(), unitsModel->lastError(), this);
    unitsModel->setHeaderData(1, Qt::Horizontal, tr("Units"));
    unitsModel->setHeaderData(2, Qt::Horizontal, tr("Descriptions"));
    ui->tableView_units->setupColumns();
    // The last column stretches to fill the width of the view.
    ui->tableView_units->horizontalHeader()->setStretchLastSection(true);
    if (unitsProxy->rowCount() > 0)
        ui->tableView_units->selectRow(0);
}

SqlTableModel_Connective *Dialog_CommonData::createLinkModel(const QString &table)
{
    auto *model = new SqlTableModel_Connective(this);
    // Link changes wait in the model until Save submits them all.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    model->setTable(table);
    if (!model->select())
        ErrorHandler::showSqlError(QStringLiteral("Dialog_CommonData::Dialog_CommonData()"),
                                   model->query().lastQuery(), model->lastError(), this);
    return model;
}

void Dialog_CommonData::createMenus()
{
    // Each table menu gets the same seven entries, two of them separators, at the positions
    // TableMenuEntry names: Add 0, Edit 1, Check 3, Uncheck 4, Delete 6.
    for (QMenu *menu : {&packagesMenu, &providersMenu, &parametersMenu, &unitsMenu}) {
        menu->addAction(tr("Add"), this, &Dialog_CommonData::on_pushButton_add_clicked);
        menu->addAction(tr("Edit"), this, &Dialog_CommonData::on_pushButton_edit_clicked);
        menu->addSeparator();
        menu->addAction(tr("Check all"), this, &Dialog_CommonData::on_pushButton_checked_clicked);
        menu->addAction(tr("Uncheck all"), this, &Dialog_CommonData::on_pushButton_unchecked_clicked);
        menu->addSeparator();
        menu->addAction(tr("Delete"), this, &Dialog_CommonData::on_pushButton_delete_clicked);
    }
    // The tree and the parameter list get only Check all and Uncheck all.
    for (QMenu *menu : {&treeMenu, &paramsLeftMenu}) {
        menu->addAction(tr("Check all"), this, &Dialog_CommonData::on_pushButton_checked_clicked);
        menu->addAction(tr("Uncheck all"), this, &Dialog_CommonData::on_pushButton_unchecked_clicked);
    }
}

void Dialog_CommonData::loadCategoryTree()
{
    TreeWidget_Editable *tree = ui->treeWidget_category;
    {
        // No currentItemChanged leaves the tree while it is filled and its first entry is picked.
        const QSignalBlocker blocker(tree);
        // A copy of the main window's tree, which has told of its detached entries.
        tree->loadTree(QStringLiteral("Category"), TreeWidget_Editable::Detached::Quiet);
        tree->sortByColumn(0, Qt::AscendingOrder);
        if (tree->topLevelItemCount() > 0) {
            tree->setCurrentItem(tree->topLevelItem(0), 0);
            tree->topLevelItem(0)->setSelected(true);
        }
    }
    // Expanded after the blocker's scope ends, so every branch shows open.
    tree->expandAll();
}

void Dialog_CommonData::createConnections()
{
    for (TableView_Base *view : {static_cast<TableView_Base *>(ui->tableView_packages),
                                 static_cast<TableView_Base *>(ui->tableView_providers),
                                 static_cast<TableView_Base *>(ui->tableView_parameters)}) {
        // Each change of the current row in a tab table runs two slots: the category marks follow
        // the new row, and the checkability is recomputed.
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &Dialog_CommonData::checkCategoryItems);
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &Dialog_CommonData::updateCheckability);
    }
    // The units table and the parameter list each drive the marks of the other, and each also
    // reruns updateCheckability.
    connect(ui->tableView_units->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_CommonData::checkParamsLeftItems);
    connect(ui->tableView_units->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_CommonData::updateCheckability);
    connect(ui->tableView_params_left->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_CommonData::checkUnitsItems);
    connect(ui->tableView_params_left->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_CommonData::updateCheckability);
    connect(ui->treeWidget_category, &QTreeWidget::currentItemChanged, this,
            &Dialog_CommonData::checkTableItems_fromCat);
    connect(ui->treeWidget_category, &QTreeWidget::currentItemChanged, this,
            &Dialog_CommonData::updateCheckability);

    // A check-box change is written by the slot that serves its table: one slot for the three tab
    // tables, one for units, and one for the parameter list.
    for (SqlTableModel_Checkable *model : {packagesModel, providersModel, paramsModel})
        connect(model, &SqlTableModel_Checkable::checkStateChanged, this,
                &Dialog_CommonData::updateConnectiveModel_fromRight);
    connect(unitsModel, &SqlTableModel_Checkable::checkStateChanged, this,
            &Dialog_CommonData::updateUnitsConnectiveModel_fromRight);
    connect(paramsLeftModel, &SqlTableModel_Checkable::checkStateChanged, this,
            &Dialog_CommonData::updateUnitsConnectiveModel_fromLeft);

    // Adding or deleting rows, and every closed editor, refresh the Edit and Delete buttons.
    for (SqlTableModel_Checkable *model : tabModels())
        connect(model, &SqlTableModel_Checkable::rowCountChanged, this, &Dialog_CommonData::updateActions);
    for (const QTableView *view : {static_cast<QTableView *>(ui->tableView_packages),
                                   static_cast<QTableView *>(ui->tableView_providers),
                                   static_cast<QTableView *>(ui->tableView_parameters),
                                   static_cast<QTableView *>(ui->tableView_units)})
        connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                &Dialog_CommonData::updateActions);

    // Deleting rows deletes their links by cascade: the link models follow.
    connect(packagesModel, &SqlTableModel_Checkable::rowCountChanged, categoryPackages,
            &SqlTableModel_Connective::select);
    connect(providersModel, &SqlTableModel_Checkable::rowCountChanged, categoryProviders,
            &SqlTableModel_Connective::select);
    // Parameter definitions are linked to categories and to units, and are also shown in the
    // parameter list, so all three reselect when definitions are added or deleted.
    for (SqlTableModel_Base *follower : {static_cast<SqlTableModel_Base *>(categoryPointers),
                                         static_cast<SqlTableModel_Base *>(unitsPointers),
                                         static_cast<SqlTableModel_Base *>(paramsLeftModel)})
        connect(paramsModel, &SqlTableModel_Checkable::rowCountChanged, follower,
                &SqlTableModel_Base::select);
    connect(unitsModel, &SqlTableModel_Checkable::rowCountChanged, unitsPointers,
            &SqlTableModel_Connective::select);
    // Renamed definitions show in the parameter list too.
    connect(ui->tableView_parameters->itemDelegate(), &QAbstractItemDelegate::closeEditor, paramsLeftModel,
            &SqlTableModel_Checkable::select);
}

void Dialog_CommonData::reloadAll()
{
    // Drops pending changes and reads every model again, after a refused commit has undone the
    // session; the parameter list is added to the four tab tables.
    QList<SqlTableModel_Checkable *> tables = tabModels();
    tables << paramsLeftModel;
    for (SqlTableModel_Checkable *model : qAsConst(tables)) {
        // revertAll runs first, so rows waiting for a manual submit do not survive the reselect.
        model->revertAll();
        model->select();
    }
    for (SqlTableModel_Connective *model : linkModels()) {
        model->revertAll();
        model->select();
    }
    // The buttons and marks then follow the fresh data.
    updateActions();
    refreshMarks();
}

bool Dialog_CommonData::categoryDriven() const
{
    return ui->pushButton_change->isChecked();
}

bool Dialog_CommonData::onUnitsTab() const
{
    return ui->tabWidget_common->currentWidget() == ui->tab_units;
}

TableView_Base *Dialog_CommonData::currentTable() const
{
    QWidget *page = ui->tabWidget_common->currentWidget();
    // Null when the tab widget has no current page.
    return page ? page->findChild<TableView_Base *>() : nullptr;
}

SqlTableModel_Checkable *Dialog_CommonData::currentTabModel() const
{
    const int index = ui->tabWidget_common->currentIndex();
    const QList<SqlTableModel_Checkable *> models = tabModels();
    // An index out of range, including -1 for no tab, gives null.
    return index >= 0 && index < models.size() ? models.at(index) : nullptr;
}

QList<SqlTableModel_Checkable *> Dialog_CommonData::tabModels() const
{
    return {packagesModel, providersModel, paramsModel, unitsModel};
}

QList<SqlTableModel_Connective *> Dialog_CommonData::linkModels() const
{
    return {categoryPackages, categoryProviders, categoryPointers, unitsPointers};
}

QVariant Dialog_CommonData::currentRowId(const QTableView *view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return QVariant();
    const QVariant id = current.siblingAtColumn(0).data(Qt::EditRole);
    // A null QVariant stands both for no current row and for a row whose ID is null, so callers
    // only test isNull.
    return id.isNull() ? QVariant() : id;
}

void Dialog_CommonData::closeOpenEditors(bool commit)
{
    for (TableView_Base *view : findChildren<TableView_Base *>()) {
        // Only the editor on each view's current cell is looked for.
        QWidget *editor = view->indexWidget(view->currentIndex());
        if (!editor)
            continue;
        // What Enter or Escape in the editor would do: an editor made of
        // several widgets never sees its own focus leave, so the dialog's
        // buttons cannot rely on that.
        QAbstractItemDelegate *delegate = view->itemDelegate();
        if (commit)
            emit delegate->commitData(editor);
        // Closed without a commit, the RevertModelCache hint makes the view revert what the editor
        // left in the model's cache.
        emit delegate->closeEditor(editor, commit ? QAbstractItemDelegate::NoHint
                                                  : QAbstractItemDelegate::RevertModelCache);
    }
}

void Dialog_CommonData::reject()
{
    // An editor still open would otherwise commit as the dialog hides, after
    // the rollback, and so outside any transaction.
    closeOpenEditors(false);
    // The rollback comes before QDialog::reject, whose finished signal removes the copies, so they
    // go once the database no longer names them.
    if (m_transaction)
        m_transaction->rollback();
    QDialog::reject();
}

void Dialog_CommonData::on_pushButton_save_clicked()
{
    // A session that a failure has undone goes on to the refused commit
    // below, which says so and starts afresh.
    const bool lost = m_transaction && m_transaction->isLost();
    // A session that never began, or one already ended, has nothing to save.
    if (!isReady() && !lost)
        return;
    // An open editor's text belongs to what is saved.
    closeOpenEditors(!lost);
    QList<SqlTableModel_Base *> models;
    for (SqlTableModel_Checkable *model : tabModels())
        models << model;
    for (SqlTableModel_Connective *model : linkModels())
        models << model;
    // After a loss nothing is submitted, since the changes would be written outside any
    // transaction; the code goes straight to the commit, which is refused.
    if (lost)
        models.clear();
    // The tab tables are submitted first, then the link tables. The first failure stops the save
    // and leaves the transaction open.
    for (SqlTableModel_Base *model : qAsConst(models)) {
        if (!model->submitAll()) {
            // Nothing is lost yet: the user may correct the entry, or cancel.
            ErrorHandler::showSqlError(saveFunction, model->tableName(), model->lastError(), this);
            return;
        }
    }
    // Three outcomes: busy keeps everything for another try, any other refusal has undone the
    // session, and success closes the dialog.
    if (!m_transaction->commit()) {
        if (m_transaction->isBusy()) {
            // Nothing is lost: the transaction stays open, and the commit can
            // be tried again once the other program lets go of the file.
            Prompt::warning(
                this, tr("Catalogue busy"),
                tr("The catalogue is in use by another program, so the changes could not be saved "
                   "yet. They are kept: press Save again when that program has finished, or "
                   "Cancel to undo them."));
            return;
        }
        ErrorHandler::showSqlError(saveFunction, m_transaction->lastStatement(), m_transaction->lastError(),
                                   this);
        // The refused commit has undone everything: show what the database
        // holds and go on in a new transaction.
        Prompt::warning(this, tr("Error saving"), tr("The changes could not be saved and have been undone."));
        // A new transaction begins before the reload, so the reloaded models work inside it.
        beginTransaction();
        reloadAll();
        return;
    }
    // accept emits finished with Accepted, so discardUnused keeps the copies that a package names.
    accept();
}

void Dialog_CommonData::on_pushButton_add_clicked()
{
    if (TableView_Base *table = currentTable())
        table->addRow();
}

void Dialog_CommonData::on_pushButton_edit_clicked()
{
    if (TableView_Base *table = currentTable())
        table->editRow();
}

void Dialog_CommonData::on_pushButton_delete_clicked()
{
    TableView_Base *table = currentTable();
    if (!table)
        return;
    // The row is remembered to keep the selection near it. With 5 rows, deleting row 4 leaves 4
    // rows, so row 3 is selected; deleting row 2 selects the new row 2, the one that was below it.
    const int row = table->currentIndex().row();
    table->deleteSelected();
    const int rows = table->model()->rowCount();
    if (rows > 0)
        table->selectRow(row >= 0 && row < rows ? row : rows - 1);
    updateActions();
    refreshMarks();
}

void Dialog_CommonData::on_pushButton_change_toggled(bool categoryDriven)
{
    // Checked means the categories drive. The tree loses its check boxes and the tab tables gain
    // theirs, while the parameter list is checkable only in the other direction.
    ui->pushButton_change->setToolTip(categoryDriven ? tr("Category to list") : tr("List to category"));
    if (categoryDriven)
        ui->treeWidget_category->removeCheckBoxes();
    else
        ui->treeWidget_category->showCheckBoxes();
    paramsLeftModel->setCheckable(!categoryDriven);
    for (SqlTableModel_Checkable *model : tabModels())
        model->setCheckable(categoryDriven);
    // Focus goes to the side where the user now picks. On the units tab that is the parameter list
    // or the units table; elsewhere it is the tree or the current table.
    if (onUnitsTab())
        (categoryDriven ? static_cast<QWidget *>(ui->tableView_params_left)
                        : static_cast<QWidget *>(ui->tableView_units))
            ->setFocus();
    else if (categoryDriven)
        ui->treeWidget_category->setFocus();
    else if (currentTable())
        currentTable()->setFocus();
    refreshMarks();
    updateCheckability();
    // The check boxes moved to other lists, beside their names.
    fitNameColumns();
    // Every table's viewport is repainted, so the moved check boxes show at once.
    for (QTableView *view : findChildren<QTableView *>())
        view->viewport()->update();
}

void Dialog_CommonData::on_tabWidget_common_currentChanged(int index)
{
    // This also runs from the constructor, which may have stopped before any model existed.
    if (!isReady())
        return;
    const QList<SqlTableModel_Connective *> links = linkModels();
    // The tab index picks the link model: 0 packages, 1 providers, 2 parameters, 3 units; any
    // other index falls back to packages.
    m_link = index >= 0 && index < links.size() ? links.at(index) : categoryPackages;
    // Page 1 of the stacked widget is shown on the units tab, page 0 on every other tab.
    ui->stackedWidget->setCurrentIndex(onUnitsTab() ? 1 : 0);
    updateActions();
    refreshMarks();
}

void Dialog_CommonData::updateActions()
{
    const TableView_Base *table = currentTable();
    const bool hasRows = table && table->model() && table->model()->rowCount() > 0;
    ui->pushButton_edit->setEnabled(hasRows);
    ui->pushButton_delete->setEnabled(hasRows);
    // A table left without rows clears the marks beside it. On the units tab these are the
    // parameter list's checks; elsewhere they are the tree's checks, when the list drives.
    if (!hasRows) {
        if (onUnitsTab()) {
            paramsLeftModel->clearCheckedList();
            ui->tableView_params_left->viewport()->update();
        } else if (!categoryDriven()) {
            ui->treeWidget_category->resetCheckStates();
        }
    }
    updateCheckability();
}

void Dialog_CommonData::on_treeWidget_category_customContextMenuRequested(const QPoint &position)
{
    // The menu entries are enabled only while the tree has entries.
    runSideMenu(treeMenu, ui->treeWidget_category, ui->treeWidget_category->topLevelItemCount() > 0,
                position);
}

void Dialog_CommonData::on_tableView_params_left_customContextMenuRequested(const QPoint &position)
{
    runSideMenu(paramsLeftMenu, ui->tableView_params_left, paramsLeftProxy->rowCount() > 0, position);
}

void Dialog_CommonData::on_tableView_packages_customContextMenuRequested(const QPoint &position)
{
    runTableMenu(packagesMenu, ui->tableView_packages, position);
}

void Dialog_CommonData::on_tableView_providers_customContextMenuRequested(const QPoint &position)
{
    runTableMenu(providersMenu, ui->tableView_providers, position);
}

void Dialog_CommonData::on_tableView_parameters_customContextMenuRequested(const QPoint &position)
{
    runTableMenu(parametersMenu, ui->tableView_parameters, position);
}

void Dialog_CommonData::on_tableView_units_customContextMenuRequested(const QPoint &position)
{
    runTableMenu(unitsMenu, ui->tableView_units, position);
}

void Dialog_CommonData::runTableMenu(QMenu &menu, const QTableView *view, const QPoint &position)
{
    // Entries are found by position, so createMenus must add them in the TableMenuEntry order.
    const QList<QAction *> entries = menu.actions();
    const bool hasRows = view->model()->rowCount() > 0;
    entries.at(EditEntry)->setEnabled(hasRows);
    entries.at(DeleteEntry)->setEnabled(hasRows);
    // Check and Uncheck act on a table's check boxes, which exist only when the categories drive.
    entries.at(CheckEntry)->setEnabled(hasRows && categoryDriven());
    entries.at(UncheckEntry)->setEnabled(hasRows && categoryDriven());
    menu.exec(view->viewport()->mapToGlobal(position));
}

void Dialog_CommonData::runSideMenu(QMenu &menu, QWidget *view, bool hasRows, const QPoint &position)
{
    for (QAction *entry : menu.actions())
        entry->setEnabled(hasRows && !categoryDriven());
    QWidget *viewport = view;
    // For an item view the context-menu position is in viewport coordinates; any other widget maps
    // from itself.
    if (auto *itemView = qobject_cast<QAbstractItemView *>(view))
        viewport = itemView->viewport();
    menu.exec(viewport->mapToGlobal(position));
}
