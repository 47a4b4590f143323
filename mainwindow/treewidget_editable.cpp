/*
 * Builds a tree from a table whose rows name their parent row by ID, keeps an ID-to-item map for
 * lookups, and changes the current entry or the check states, mostly with the tree's signals
 * blocked. loadTree reads the rows through a SqlTableModel_Base and asks detachedRows which of
 * them cannot hang below a parent. It then creates and attaches the items in two passes.
 * m_itemsById and m_rememberedItem are kept in step with the items: clearTree and removeItem drop
 * their entries before the items go, so neither keeps a deleted pointer.
 */
#include "mainwindow/treewidget_editable.h"

#include "app/prompt.h"
#include "app/sqltablemodel_base.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QSqlRecord>

namespace {

// The table name is written into every statement of the tree, so it must be a
// plain identifier.
bool isPlainIdentifier(const QString &name)
{
    // Static, so the pattern is built once, and anchored at both ends: "Category" and "_x1" pass,
    // while "1Cat" or "Cat;x" fail.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// One row as read from the table. parentId stays a QVariant, so a null Parent_ID (a top-level row)
// is told apart from a parent whose ID is 0.
struct Row
{
    int id = 0;
    QVariant parentId;
    QString name;
    QVariant image;
};

// The rows that cannot hang below their parent: the parent is missing, or the
// chain of parents runs into a loop. Each of them is shown at the top level.
QSet<int> detachedRows(const QList<Row> &rows)
{
    // Each ID is mapped to its raw Parent_ID. When an ID appears twice, the last row's parent
    // wins.
    QHash<int, QVariant> parentOf;
    for (const Row &row : rows)
        parentOf.insert(row.id, row.parentId);

    QSet<int> detached;
    // Shared by all walks, so each ID is followed once in the whole call. A chain that reaches an
    // ID walked earlier stops there, because that ID's verdict already stands.
    QSet<int> visited;
    for (const Row &row : rows) {
        QList<int> path;
        int current = row.id;
        while (!visited.contains(current)) {
            visited.insert(current);
            path.append(current);
            const QVariant parent = parentOf.value(current);
            // A null parent ends the chain: the entry is at the top level by right.
            if (parent.isNull())
                break;
            const int parentId = parent.toInt();
            // Only the entry whose parent ID is absent is detached; its own descendants still hang
            // below it.
            if (!parentOf.contains(parentId)) {
                detached.insert(current);
                break;
            }
            // path holds only this walk's IDs. Example: rows 1→2, 2→3, 3→2 give the path [1,2,3];
            // 3's parent 2 sits at index 1, so 2 and 3 are detached while 1 stays below 2.
            const int onPath = path.indexOf(parentId);
            if (onPath >= 0) {
                // The chain closed on itself: every entry of the loop goes to the top.
                for (int i = onPath; i < path.size(); ++i)
                    detached.insert(path.at(i));
                break;
            }
            current = parentId;
        }
    }
    return detached;
}

} // namespace

TreeWidget_Editable::TreeWidget_Editable(QWidget *parent) : QTreeWidget(parent)
{
    setStyleSheet(
        QStringLiteral("QTreeView::item:selected:!active {background: lightgray; color: black; font: "
                       "bold 14px;}"));
}

TreeWidget_Editable::~TreeWidget_Editable() = default;

bool TreeWidget_Editable::loadTree(const QString &table)
{
    // Checked before the name is stored, so a refused name leaves m_table as it was.
    if (!isPlainIdentifier(table)) {
        qWarning("TreeWidget_Editable::loadTree: refusing table name %s", qPrintable(table));
        return false;
    }
    m_table = table;

    SqlTableModel_Base model;
    model.setTable(table);
    // When the select fails, no item is made and the tree keeps what it held, but m_table already
    // names the new table.
    if (!model.select())
        return false;

    QList<Row> rows;
    rows.reserve(model.rowCount());
    for (int i = 0; i < model.rowCount(); ++i) {
        const QSqlRecord record = model.record(i);
        // Columns are looked up by name, so their order in the table does not matter. A null ID
        // reads as 0.
        rows.append({record.value(QStringLiteral("ID")).toInt(), record.value(QStringLiteral("Parent_ID")),
                     record.value(QStringLiteral("Name")).toString(), record.value(QStringLiteral("Image"))});
    }
    const QSet<int> detached = detachedRows(rows);

    // Two passes, so that a child stored before its parent still finds it.
    QHash<int, QTreeWidgetItem *> created;
    // First pass: every row gets its item and its map entry. Only rows with a null Parent_ID are
    // placed now; the others wait in created.
    for (const Row &row : rows) {
        auto *item = new QTreeWidgetItem;
        item->setData(0, IdRole, row.id);
        item->setData(0, ImageRole, row.image);
        item->setText(0, row.name);
        created.insert(row.id, item);
        m_itemsById.insert(row.id, item);
        if (row.parentId.isNull())
            addTopLevelItem(item);
    }
    QStringList detachedNames;
    // Second pass: every parent item now exists, whatever the row order. A detached row goes to
    // the top level and is named in the warning; the others go below their parent.
    for (const Row &row : rows) {
        if (row.parentId.isNull())
            continue;
        QTreeWidgetItem *item = created.value(row.id);
        if (detached.contains(row.id)) {
            addTopLevelItem(item);
            detachedNames.append(row.name);
        } else {
            // Never null here, because detachedRows has checked that the parent ID is among the
            // rows read.
            created.value(row.parentId.toInt())->addChild(item);
        }
    }

    // One warning per load, given after the tree is built, with the names joined by commas.
    if (!detachedNames.isEmpty()) {
        Prompt::warning(this, tr("Attention!"),
                        tr("These entries of \"%1\" have a missing parent or a loop of parents and are shown "
                           "at the top level:\n%2")
                            .arg(table, detachedNames.join(QStringLiteral(", "))));
    }
    return true;
}

void TreeWidget_Editable::clearTree()
{
    // Blocked, so the hosts' slots see no current-entry change while the tree empties.
    const QSignalBlocker blocker(this);
    clear();
    m_itemsById.clear();
    // Reset with the items, since clear() deletes the entry this pointer could refer to.
    m_rememberedItem = nullptr;
}

QTreeWidgetItem *TreeWidget_Editable::itemById(const QVariant &id) const
{
    // A null or non-numeric ID reads as 0, so it finds an entry only if one was loaded with ID 0.
    return m_itemsById.value(id.toInt());
}

void TreeWidget_Editable::selectItemById(int id)
{
    QTreeWidgetItem *item = m_itemsById.value(id);
    if (!item)
        return;
    {
        // The blocker's scope ends before the scroll, so it covers only the change of the current
        // entry.
        const QSignalBlocker blocker(this);
        setCurrentItem(item, 0);
    }
    scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void TreeWidget_Editable::selectTopLevelItem(int row)
{
    // topLevelItem gives null for a row out of range, and the current entry then stays as it is.
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return;
    const QSignalBlocker blocker(this);
    setCurrentItem(item, 0);
}

QTreeWidgetItem *TreeWidget_Editable::rememberCurrentItem()
{
    // Null when nothing is current; restoreCurrentItem then does nothing.
    m_rememberedItem = currentItem();
    return m_rememberedItem;
}

void TreeWidget_Editable::restoreCurrentItem()
{
    // removeItem and clearTree null this pointer, so an entry deleted in the meantime is never
    // restored.
    if (!m_rememberedItem)
        return;
    const QSignalBlocker blocker(this);
    setCurrentItem(m_rememberedItem, 0);
}

QList<QTreeWidgetItem *> TreeWidget_Editable::itemWithDescendants(QTreeWidgetItem *item) const
{
    QList<QTreeWidgetItem *> items;
    if (!item)
        return items;
    items.append(item);
    // Recursion gives pre-order: A with children B (which holds C) and D yields [A, B, C, D].
    for (int i = 0; i < item->childCount(); ++i)
        items.append(itemWithDescendants(item->child(i)));
    return items;
}

QString TreeWidget_Editable::fullPath(const QVariant &id, const QString &separator) const
{
    QStringList names;
    // Walks up the parents, prepending each name: "Resistors" below "Passive" with the separator
    // "/" gives "Passive/Resistors".
    for (QTreeWidgetItem *item = itemById(id); item; item = item->parent())
        names.prepend(item->text(0));
    return names.join(separator);
}

void TreeWidget_Editable::removeItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QSignalBlocker blocker(this);
    // The IDs are forgotten before the delete below, which deletes the children too. A map entry
    // is removed only while it still points at this item, so another item that holds the same ID
    // keeps its entry.
    for (QTreeWidgetItem *removed : itemWithDescendants(item)) {
        const int id = removed->data(0, IdRole).toInt();
        if (m_itemsById.value(id) == removed)
            m_itemsById.remove(id);
        if (m_rememberedItem == removed)
            m_rememberedItem = nullptr;
    }
    delete item;
}

void TreeWidget_Editable::setItemsCheckable(bool checkable)
{
    const QSignalBlocker blocker(this);
    // Goes through the map, so only entries that loadTree created are touched.
    for (QTreeWidgetItem *item : qAsConst(m_itemsById))
        item->setFlags(checkable ? item->flags() | Qt::ItemIsUserCheckable
                                 : item->flags() & ~Qt::ItemIsUserCheckable);
}

void TreeWidget_Editable::resetCheckStates()
{
    const QSignalBlocker blocker(this);
    setCheckStateOfAll(Qt::Unchecked);
}

void TreeWidget_Editable::setCheckedItems(const QVariantList &ids)
{
    const QSignalBlocker blocker(this);
    setCheckStateOfAll(Qt::Unchecked);
    for (const QVariant &id : ids) {
        if (QTreeWidgetItem *item = itemById(id))
            item->setCheckState(0, Qt::Checked);
    }
}

void TreeWidget_Editable::checkAll()
{
    for (QTreeWidgetItem *item : qAsConst(m_itemsById)) {
        // An entry without a check state reads as unchecked too.
        if (item->data(0, Qt::CheckStateRole).toInt() == Qt::Unchecked)
            item->setCheckState(0, Qt::Checked);
    }
}

void TreeWidget_Editable::uncheckAll()
{
    // Only checked entries change; a partially checked one keeps its state.
    for (QTreeWidgetItem *item : qAsConst(m_itemsById)) {
        if (item->data(0, Qt::CheckStateRole).toInt() == Qt::Checked)
            item->setCheckState(0, Qt::Unchecked);
    }
}

void TreeWidget_Editable::removeCheckBoxes()
{
    const QSignalBlocker blocker(this);
    // An empty check-state value, rather than Unchecked, is what hides the box.
    for (QTreeWidgetItem *item : qAsConst(m_itemsById))
        item->setData(0, Qt::CheckStateRole, QVariant());
}

void TreeWidget_Editable::setCheckStateOfAll(Qt::CheckState state)
{
    // Nothing is blocked here: resetCheckStates and setCheckedItems hold the blocker themselves.
    for (QTreeWidgetItem *item : qAsConst(m_itemsById))
        item->setCheckState(0, state);
}
