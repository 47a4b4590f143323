#include "app/errorhandler.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/parameterunittext.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/mainwindow.h"
#include "trees/treewidget_editable.h"
#include "ui_mainwindow.h"

#include <QItemSelectionModel>
#include <QSet>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>

using namespace Catalogue;

namespace {

// An ID as a positive whole number, or 0 for anything else (null, text).
qint64 toId(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok && !value.isNull() && id > 0 ? id : 0;
}

int currentEntryId(const QTreeWidget *tree)
{
    const QTreeWidgetItem *item = tree->currentItem();
    return item ? item->data(0, TreeWidget_Editable::IdRole).toInt() : 0;
}

QString inList(const QList<qint64> &ids)
{
    QStringList numbers;
    for (qint64 id : ids)
        numbers << QString::number(id);
    return QStringLiteral("IN(") + numbers.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool prepareAndRun(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// Sets one field of each listed element; false at the first failure, which
// the query then describes.
bool setElementsField(QSqlQuery &query, const QString &field, qint64 value, const QList<qint64> &elementIds)
{
    if (!query.prepare(QStringLiteral("UPDATE [elements] SET [%1] = ? WHERE [ID] = ?").arg(field)))
        return false;
    for (qint64 elementId : elementIds) {
        query.addBindValue(value);
        query.addBindValue(elementId);
        if (!query.exec())
            return false;
    }
    return true;
}

void reportTransaction(const QString &function, const SqlTransaction &transaction, QWidget *parent)
{
    ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), parent);
}

// A selected element of the common table: its ID and its category.
struct SelectedElement
{
    qint64 id = 0;
    qint64 categoryId = 0;
};

} // namespace

// What tells the two trees' deletions apart.
struct MainWindow::TreeDeletion
{
    QString function;
    QString table;
    QString elementColumn;
    QString refusal; // %1 is the entry's name
};

QString MainWindow::subtreeIdClause(const TreeWidget_Editable *tree) const
{
    if (tree->topLevelItemCount() == 0 || !tree->currentItem())
        return QString();
    QStringList ids;
    for (const QTreeWidgetItem *item : tree->itemWithDescendants(tree->currentItem()))
        ids << QString::number(item->data(0, TreeWidget_Editable::IdRole).toLongLong());
    return QStringLiteral("IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

namespace {

// The selected rows of the table, each element once, in selection order.
QList<SelectedElement> selectedElements(const QTableView *table)
{
    QList<SelectedElement> elements;
    QSet<qint64> seen;
    const QModelIndexList rows = table->selectionModel()->selectedRows(IdColumn);
    for (const QModelIndex &row : rows) {
        SelectedElement element;
        element.id = toId(row.data());
        element.categoryId = toId(row.siblingAtColumn(CategoryColumn).data());
        if (element.id != 0 && !seen.contains(element.id)) {
            seen.insert(element.id);
            elements << element;
        }
    }
    return elements;
}

} // namespace

bool MainWindow::finishMove(SqlTransaction &transaction, const QString &function, int categoryId,
                            int locationId)
{
    if (!transaction.commit()) {
        reportTransaction(function, transaction, this);
        return false;
    }
    // The moved elements may have left the list: the tables start again at
    // the first row, and the trees mark where that row belongs, as after a
    // click on it; the entries of a moved element may hold none of the rows
    // listed now. An empty list leaves the trees where the user was.
    masterModel->refresh();
    ui->treeWidget_location->selectItemById(locationId);
    ui->treeWidget_category->selectItemById(categoryId);
    ui->tableView_elementsCommon->selectRowSilently(0);
    ui->tableView_elementsParameters->selectRowSilently(ui->tableView_elementsCommon->currentIndex().row());
    elementsRowChanged(ui->tableView_elementsCommon->currentIndex(), QModelIndex());
    initMainMenu();
    updateStatusBar();
    return true;
}

void MainWindow::changeCategory(const QVariant &categoryId)
{
    const QString function = QStringLiteral("MainWindow::changeCategory(const QVariant &categoryID)");
    const int locationEntry = currentEntryId(ui->treeWidget_location);
    const int categoryEntry = currentEntryId(ui->treeWidget_category);
    const qint64 target = toId(categoryId);
    const QTreeWidgetItem *targetEntry = target ? ui->treeWidget_category->itemById(target) : nullptr;
    const QList<SelectedElement> elements = selectedElements(ui->tableView_elementsCommon);
    if (!targetEntry || elements.isEmpty())
        return;

    if (Prompt::warning(this, tr("Attention!"),
                        tr("Selected items will be moved to category '%1'\n"
                           "Parameters relocatable elements that do not correspond to this category will "
                           "be deleted.\nContinue?")
                            .arg(targetEntry->text(0)),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;

    QList<qint64> elementIds;
    QList<qint64> oldCategories;
    for (const SelectedElement &element : elements) {
        if (element.categoryId == 0) {
            // Which values fit the new category depends on the old one.
            Prompt::warning(this, tr("Error!"),
                            tr("An element without a category can't be moved to another category."));
            return;
        }
        elementIds << element.id;
        if (!oldCategories.contains(element.categoryId))
            oldCategories << element.categoryId;
    }

    SqlTransaction transaction;
    QSqlQuery query;
    const auto fail = [&] { ErrorHandler::showSqlError(function, query, this); };
    if (!transaction.isActive()) {
        reportTransaction(function, transaction, this);
        return;
    }

    // A value stays where the new category shares its parameter with the old
    // category of at least one moved element; every other parameter is cleared.
    if (!prepareAndRun(
            query,
            QStringLiteral("SELECT DISTINCT [Pointer_ID] FROM [Category_Pointers] WHERE NOT [Pointer_ID] "
                           "IN (SELECT [Pointer_ID] FROM [Category_Pointers] WHERE [Category_ID] = ? "
                           "INTERSECT SELECT [Pointer_ID] FROM [Category_Pointers] WHERE "
                           "[Category_ID] ") +
                inList(oldCategories) + QLatin1Char(')'),
            {target})) {
        fail();
        return;
    }
    QSet<int> cleared;
    QStringList assignments;
    while (query.next()) {
        if (const qint64 parameter = toId(query.value(0));
            parameter != 0 && parameter <= std::numeric_limits<int>::max()) {
            cleared.insert(int(parameter));
            assignments << QStringLiteral("[Parameter_%1] = NULL").arg(parameter);
        }
    }

    if (!cleared.isEmpty()) {
        // The units of the cleared values go with them; the units of the kept
        // values stay.
        if (!prepareAndRun(
                query,
                QStringLiteral("SELECT [ID],[ParamID_UnitID] FROM [Parameters] WHERE [Element_ID] ") +
                    inList(elementIds),
                {})) {
            fail();
            return;
        }
        QList<QPair<QVariant, QVariant>> rows;
        while (query.next()) {
            const QVariant unitText = query.value(1);
            const QString kept = ParameterUnitText::without(unitText.toString(), cleared);
            rows.append({query.value(0), kept}); // a null text is stored as NULL
        }
        QSqlQuery update;
        if (!update.prepare(QStringLiteral("UPDATE [Parameters] SET ") + assignments.join(QLatin1Char(',')) +
                            QStringLiteral(", [ParamID_UnitID] = ? WHERE [ID] = ?"))) {
            ErrorHandler::showSqlError(function, update, this);
            return;
        }
        for (const auto &[rowId, unitText] : qAsConst(rows)) {
            update.addBindValue(unitText);
            update.addBindValue(rowId);
            if (!update.exec()) {
                ErrorHandler::showSqlError(function, update, this);
                return;
            }
        }
    }

    if (!setElementsField(query, QStringLiteral("Category_ID"), target, elementIds)) {
        fail();
        return;
    }
    finishMove(transaction, function, categoryEntry, locationEntry);
}

void MainWindow::changeLocation(const QVariant &locationId)
{
    const QString function = QStringLiteral("MainWindow::changeLocation(const QVariant &locationID)");
    const qint64 target = toId(locationId);
    const QTreeWidgetItem *targetEntry = target ? ui->treeWidget_location->itemById(target) : nullptr;
    const QList<SelectedElement> elements = selectedElements(ui->tableView_elementsCommon);
    if (!targetEntry || elements.isEmpty())
        return;
    if (Prompt::warning(
            this, tr("Attention!"),
            tr("Selected items will be moved to section '%1'\nContinue?").arg(targetEntry->text(0)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const int locationEntry = currentEntryId(ui->treeWidget_location);
    const int categoryEntry = currentEntryId(ui->treeWidget_category);

    QList<qint64> elementIds;
    for (const SelectedElement &element : elements)
        elementIds << element.id;
    SqlTransaction transaction;
    QSqlQuery query;
    if (!transaction.isActive()) {
        reportTransaction(function, transaction, this);
        return;
    }
    if (!setElementsField(query, QStringLiteral("Location_ID"), target, elementIds)) {
        ErrorHandler::showSqlError(function, query, this);
        return;
    }
    finishMove(transaction, function, categoryEntry, locationEntry);
}

void MainWindow::internalChangeLocation(const QVariant &parentId)
{
    const QString function = QStringLiteral("MainWindow::internalChangeLocation(const QVariant &parentID)");
    TreeWidget_Editable *tree = ui->treeWidget_location;
    // The entry the tree is about to move: its (single) selected one.
    QTreeWidgetItem *moved = tree->selectedItems().value(0);
    if (!moved)
        return;
    // The tree never offers its own subtree as the new parent; should that
    // happen anyway, the table must not get a loop of parents.
    const QVariant parent = parentId.isValid() ? QVariant(toId(parentId)) : QVariant();
    QTreeWidgetItem *parentEntry = parent.isValid() ? tree->itemById(parent) : nullptr;
    const bool parentFits =
        !parent.isValid() || (parentEntry && !tree->itemWithDescendants(moved).contains(parentEntry));

    QSqlQuery query;
    bool stored = false;
    if (parentFits) {
        stored = prepareAndRun(query, QStringLiteral("UPDATE [Location] SET [Parent_ID] = ? WHERE [ID] = ?"),
                               {parent, moved->data(0, TreeWidget_Editable::IdRole)});
        if (!stored)
            ErrorHandler::showSqlError(function, query, this);
        else
            stored = query.numRowsAffected() == 1;
    }
    if (!stored) {
        // The tree moves its entry once this slot returns; afterwards it is
        // loaded again, so it shows what the table holds.
        QMetaObject::invokeMethod(this, &MainWindow::reloadLocationTree, Qt::QueuedConnection);
    }
    initMainMenu();
}

void MainWindow::reloadLocationTree()
{
    TreeWidget_Editable *tree = ui->treeWidget_location;
    const int current = currentEntryId(tree);
    {
        const QSignalBlocker blocker(tree);
        tree->clearTree();
        loadTree(tree, QStringLiteral("Location"));
    }
    tree->selectItemById(current);
}

bool MainWindow::deleteTreeEntry(TreeWidget_Editable *tree, const TreeDeletion &deletion)
{
    // Removing entries must not start the row-change slots.
    const QSignalBlocker selectionBlocker(ui->tableView_elementsCommon->selectionModel());
    const QString clause = subtreeIdClause(tree);
    if (clause.isEmpty())
        return false;

    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT [ID] FROM [elements] WHERE [%1] ").arg(deletion.elementColumn) +
                    clause + QStringLiteral(" LIMIT 1"))) {
        ErrorHandler::showSqlError(deletion.function, query, this);
        return false;
    }
    if (query.next()) {
        // The message names the chosen entry even when the elements lie below it.
        Prompt::warning(this, tr("Error!"), deletion.refusal.arg(tree->currentItem()->text(0)));
        return false;
    }
    if (!query.exec(QStringLiteral("DELETE FROM [%1] WHERE [ID] ").arg(deletion.table) + clause)) {
        ErrorHandler::showSqlError(deletion.function, query, this);
        return false;
    }
    {
        const QSignalBlocker treeBlocker(tree);
        tree->removeItem(tree->currentItem());
    }
    return true;
}

void MainWindow::deleteLocation()
{
    deleteTreeEntry(ui->treeWidget_location,
                    {QStringLiteral("MainWindow::deleteLocation()"), QStringLiteral("Location"),
                     QStringLiteral("Location_ID"),
                     tr("Error deleting location: %1\nLocation contains elements!")});
}

void MainWindow::deleteCategory()
{
    // The links of the deleted categories to parameters, packages and
    // providers go with them through the schema's cascades.
    if (!deleteTreeEntry(ui->treeWidget_category,
                         {QStringLiteral("MainWindow::deleteCategory()"), QStringLiteral("Category"),
                          QStringLiteral("Category_ID"),
                          tr("Error deleting category: %1\nCategory contains elements!")}))
        return;
    if (ui->treeWidget_category->topLevelItemCount() > 0)
        on_treeWidget_category_currentItemChanged(ui->treeWidget_category->currentItem(), nullptr);
}
