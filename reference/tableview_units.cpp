#include "reference/tableview_units.h"

#include "app/errorhandler.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "reference/delegate_units.h"
#include "reference/sqltablemodel_checkable.h"
#include "reference/unitorder.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString saveFunction = QStringLiteral("TableView_Units::saveData()");
const QString deleteFunction = QStringLiteral("TableView_Units::deleteSelected()");

} // namespace

TableView_Units::TableView_Units(QWidget *parent) : TableView_Base(parent)
{
    auto *delegate = new Delegate_Units(this);
    setItemDelegate(delegate);
    connectSaving(delegate);
    // Whatever is still pending once the editor has closed was abandoned (a
    // new unit left with Escape): it must not be written with the next edit.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        if (SqlTableModel_Checkable *units = sourceModel(); units && units->isDirty())
            units->revertAll();
    });
    setNameRule(NameRule::UniqueKeepingCase, tr("The unit \"%1\" is already in the list."));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // A drop copies nothing and removes nothing: the view only renumbers.
    setDefaultDropAction(Qt::CopyAction);
}

void TableView_Units::setupColumns()
{
    for (int column : {int(Delegate_Units::IdColumn), int(Delegate_Units::IndxColumn),
                       int(Delegate_Units::FactorColumn), int(Delegate_Units::ParentColumn)})
        hideColumn(column);
    setColumnWidth(Delegate_Units::NameColumn, 170);
    horizontalHeader()->setMinimumSectionSize(170);
}

QVariantList TableView_Units::shownIds() const
{
    QVariantList ids;
    for (int row = 0; row < model()->rowCount(); ++row)
        ids << model()->index(row, Delegate_Units::IdColumn).data(Qt::EditRole);
    return ids;
}

QVariantList TableView_Units::idsOfRows(const QList<int> &rows) const
{
    QVariantList ids;
    for (int row : rows)
        ids << model()->index(row, Delegate_Units::IdColumn).data(Qt::EditRole);
    return ids;
}

void TableView_Units::addRow()
{
    // The model takes no new row while another holds an edit.
    if (!sourceModel() || !submitPendingEdits(QStringLiteral("TableView_Units::addRow()")))
        return;
    const int row = qMax(currentIndex().row(), 0);
    if (!model()->insertRows(row, 1))
        return;
    const QModelIndex name = model()->index(row, Delegate_Units::NameColumn);
    setCurrentIndex(name);
    edit(name);
}

void TableView_Units::saveData(QWidget *editor)
{
    Q_UNUSED(editor);
    SqlTableModel_Checkable *units = sourceModel();
    if (!units || !units->isDirty())
        return;
    // Tab has moved the current cell on by now; the edited one is the editor's.
    const int currentRow = editedIndex().isValid() ? editedIndex().row() : currentIndex().row();
    QVariantList order = shownIds();
    int newRow = -1;
    for (int row = 0; row < order.size() && newRow < 0; ++row) {
        if (order.at(row).isNull())
            newRow = row;
    }
    if (newRow >= 0 &&
        model()->index(newRow, Delegate_Units::NameColumn).data(Qt::EditRole).toString().isEmpty()) {
        // A new unit needs a name; without one nothing is stored.
        units->revertAll();
        return;
    }
    QVariant holder;
    if (refuseTakenName(&holder)) {
        // Nothing is stored. A new unit makes way for the one that has the
        // name already; a renamed one stays current with its old name.
        const QVariant shown =
            newRow >= 0 ? holder : model()->index(currentRow, Delegate_Units::IdColumn).data();
        revertPendingChanges();
        reselect(shown);
        return;
    }

    if (newRow < 0)
        keepScaleOfUsedUnit(currentRow);

    SqlTransaction transaction;
    bool saved = transaction.isActive();
    if (!saved)
        ErrorHandler::showSqlError(saveFunction, transaction.lastStatement(), transaction.lastError(), this);
    QVariant editedId =
        newRow >= 0 ? QVariant() : model()->index(currentRow, Delegate_Units::IdColumn).data();
    // The table model keeps a pending row out of the table until it is
    // submitted, and takes no other change meanwhile: the unit is stored
    // first, then every unit numbered in the order shown.
    if (saved && !units->submitAll()) {
        ErrorHandler::showSqlError(saveFunction, units->tableName(), units->lastError(), this);
        saved = false;
    }
    if (saved && newRow >= 0) {
        QSqlQuery lastId;
        saved = lastId.exec(QStringLiteral("SELECT last_insert_rowid()")) && lastId.next();
        if (!saved)
            ErrorHandler::showSqlError(saveFunction, lastId, this);
        else
            editedId = order[newRow] = lastId.value(0);
        saved = saved && UnitOrder::store(order, saveFunction, this);
    }
    if (saved && !transaction.commit()) {
        ErrorHandler::showSqlError(saveFunction, transaction.lastStatement(), transaction.lastError(), this);
        saved = false;
    }
    if (!saved) {
        transaction.rollback();
        units->revertAll();
    }
    reselect(editedId);
}

void TableView_Units::keepScaleOfUsedUnit(int row)
{
    const QModelIndex parent = model()->index(row, Delegate_Units::ParentColumn);
    const QModelIndex factor = model()->index(row, Delegate_Units::FactorColumn);
    QSqlQuery stored;
    stored.prepare(QStringLiteral("SELECT [Parent_ID], [Factor] FROM [Units] WHERE [ID] = ?"));
    stored.addBindValue(model()->index(row, Delegate_Units::IdColumn).data(Qt::EditRole));
    if (!stored.exec()) {
        ErrorHandler::showSqlError(saveFunction, stored, this);
        return;
    }
    if (!stored.next())
        return;
    const QVariant storedParent = stored.value(0);
    const int storedFactor = stored.value(1).toInt();
    const QVariant newParent = parent.data(Qt::EditRole);
    const bool sameParent = storedParent.isNull()
                                ? newParent.isNull()
                                : !newParent.isNull() && newParent.toLongLong() == storedParent.toLongLong();
    if (sameParent && factor.data(Qt::EditRole).toInt() == storedFactor)
        return;
    // A failed check (reported) refuses as surely as a use does.
    if (isSelectedParamsUsed({row}) == 0)
        return;
    Prompt::warning(this, tr("Error editing"),
                    tr("Can't change the base unit or the factor. Units are used!"));
    model()->setData(parent, storedParent, Qt::EditRole);
    model()->setData(factor, storedFactor, Qt::EditRole);
}

void TableView_Units::reselect(const QVariant &id)
{
    SqlTableModel_Checkable *units = sourceModel();
    if (!units->select())
        ErrorHandler::showSqlError(saveFunction, units->query().lastQuery(), units->lastError(), this);
    selectRowById(id);
}

void TableView_Units::dropEvent(QDropEvent *event)
{
    // Only a unit of this table is moved; nothing dropped ever becomes a unit.
    if (dropSource(event) != this) {
        event->ignore();
        return;
    }
    const int target = rowAt(event->pos().y());
    const QModelIndex dragged = currentIndex();
    // Accepted as a copy, so that the drag removes no row when it ends.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (dragged.isValid())
        moveUnit(dragged.row(), target);
}

QObject *TableView_Units::dropSource(const QDropEvent *event) const
{
    return event->source();
}

void TableView_Units::moveUnit(int from, int to)
{
    SqlTableModel_Checkable *units = sourceModel();
    const QVariantList ids = shownIds();
    if (!units || units->isDirty())
        return;
    const QVariantList order = UnitOrder::afterMove(ids, from, to);
    if (order == ids)
        return;
    UnitOrder::store(order, QStringLiteral("TableView_Units::dropEvent()"), this);
    reselect(ids.at(from));
}

int TableView_Units::isSelectedParamsUsed(const QList<int> &rows)
{
    // An entry of the parameter-unit text is "p<parameter>=u<unit>;"; the
    // last one may lack its ";", so one is added before matching.
    QStringList conditions;
    QVariantList patterns;
    for (const QVariant &id : idsOfRows(rows)) {
        conditions << QStringLiteral("([ParamID_UnitID] || ';') LIKE ?");
        patterns << QStringLiteral("%=u%1;%").arg(id.toLongLong());
    }
    if (conditions.isEmpty())
        return 0;
    const QString function = QStringLiteral("TableView_Units::isSelectedParamsUsed()");
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT 1 FROM [Parameters] WHERE ") +
                  conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" LIMIT 1"));
    for (const QVariant &pattern : qAsConst(patterns))
        query.addBindValue(pattern);
    if (!query.exec()) {
        ErrorHandler::showSqlError(function, query, this);
        return -1;
    }
    return query.next() ? 1 : 0;
}

int TableView_Units::isSelectedUnitsBase(const QList<int> &rows)
{
    return usageOf(
        QStringLiteral("SELECT 1 FROM [Units] WHERE [Parent_ID] IN (%1) AND [ID] NOT IN (%1) LIMIT 1"), rows,
        QStringLiteral("TableView_Units::isSelectedUnitsBase()"));
}

void TableView_Units::deleteSelected()
{
    if (!sourceModel() || !submitPendingEdits(deleteFunction) || confirmDelete() != QMessageBox::Yes)
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // A failed check (reported) refuses as surely as a use does.
    if (isSelectedParamsUsed(rows) != 0) {
        Prompt::warning(this, tr("Error deleting"), tr("Can't delete. Units are used!"));
        return;
    }
    // A derived unit without its base would be read in a unit that no longer exists.
    if (isSelectedUnitsBase(rows) != 0) {
        Prompt::warning(this, tr("Error deleting"),
                        tr("Can't delete. Other units are derived from the unit!"));
        return;
    }
    // All the units go, or none; their parameter links follow by cascade.
    removeRows(rows, deleteFunction);
}
