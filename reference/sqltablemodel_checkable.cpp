#include "reference/sqltablemodel_checkable.h"

namespace {

// IDs compare as numbers: the link tables and this table may hand the same ID
// over as different types (an int, a long long, a text).
bool sameId(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return false;
    bool okA = false;
    bool okB = false;
    const qlonglong numberA = a.toLongLong(&okA);
    const qlonglong numberB = b.toLongLong(&okB);
    return okA && okB ? numberA == numberB : a == b;
}

} // namespace

SqlTableModel_Checkable::SqlTableModel_Checkable(QObject *parent) : SqlTableModel_Base(parent)
{}

SqlTableModel_Checkable::~SqlTableModel_Checkable() = default;

void SqlTableModel_Checkable::setCheckedList(const QList<QVariant> &ids)
{
    // A link stored twice is still one mark; one uncheck must clear it.
    m_checkedIds.clear();
    for (const QVariant &id : ids) {
        if (!isChecked(id))
            m_checkedIds << id;
    }
}

bool SqlTableModel_Checkable::isChecked(const QVariant &id) const
{
    for (const QVariant &checked : m_checkedIds) {
        if (sameId(checked, id))
            return true;
    }
    return false;
}

void SqlTableModel_Checkable::mark(const QVariant &id, bool checked)
{
    if (checked) {
        if (!isChecked(id))
            m_checkedIds << id;
        return;
    }
    for (int i = m_checkedIds.size() - 1; i >= 0; --i) {
        if (sameId(m_checkedIds.at(i), id))
            m_checkedIds.removeAt(i);
    }
}

void SqlTableModel_Checkable::setChecked(const QVariant &id, bool checked)
{
    mark(id, checked);
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex cell = index(row, CheckColumn);
        if (sameId(cell.sibling(row, IdColumn).data(), id))
            emit dataChanged(cell, cell, {Qt::CheckStateRole});
    }
}

Qt::ItemFlags SqlTableModel_Checkable::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = SqlTableModel_Base::flags(index);
    // The table itself takes drops too: a row dropped below the last one is
    // a move to the end, which a view refuses while its root takes none.
    if (!index.isValid())
        return m_dragDropEnabled ? result | Qt::ItemIsDropEnabled : result;
    if (m_dragDropEnabled)
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (m_userCheckable)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant SqlTableModel_Checkable::data(const QModelIndex &index, int role) const
{
    if (role == Qt::CheckStateRole && m_checkable && index.isValid() && index.column() == CheckColumn)
        return isChecked(index.sibling(index.row(), IdColumn).data()) ? Qt::Checked : Qt::Unchecked;
    return SqlTableModel_Base::data(index, role);
}

bool SqlTableModel_Checkable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != CheckColumn)
        return SqlTableModel_Base::setData(index, value, role);

    const QVariant id = index.sibling(index.row(), IdColumn).data();
    if (id.isNull())
        return false;
    const int state = value.toInt() == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    mark(id, state == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit checkStateChanged(id, state);
    return true;
}

Qt::DropActions SqlTableModel_Checkable::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool SqlTableModel_Checkable::select()
{
    const int before = rowCount();
    const bool selected = SqlTableModel_Base::select();
    if (rowCount() != before)
        emit rowCountChanged(rowCount());
    return selected;
}
