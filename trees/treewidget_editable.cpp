/*
 * Builds and keeps the tree of a self-referencing table. loadTree reads every row, detachedRows
 * finds the rows whose chain of parents is broken, and two passes create the entries and hang each
 * one below its parent or at the top level. m_itemsById maps row IDs to entries; itemById,
 * fullPath, selection and all check-box methods go through it, so removeItem and clearTree keep it
 * in step with the widget. A drag inside the tree goes to moveEntry, which asks the user, emits
 * internalDrop and then moves the entry itself. A drop from an element table only emits dropped,
 * and dropMimeData refuses everything, so the base class never inserts entries.
 */
#include "trees/treewidget_editable.h"

#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "app/sqltablemodel_base.h"
#include "trees/elementdrag.h"
#include "trees/treewidgetdelegate.h"

#include <QDropEvent>
#include <QHash>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QToolTip>

namespace {

// The table name is written into every statement of the tree, so it must be a
// plain identifier.
bool isPlainIdentifier(const QString &name)
{
    // The pattern is anchored at both ends, so the whole name must match: "Location" passes, and
    // "My Table" fails at the space.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Other tools store a top-level row with "Parent_ID" 0 instead of NULL; no
// row has ID 0, so both mean the top level.
QVariant storedParent(const QSqlRecord &record)
{
    const QVariant parent = record.value(QStringLiteral("Parent_ID"));
    bool isNumber = false;
    // A text such as "abc" also converts to 0, but with isNumber false, so it is returned as it
    // is; only a real 0 becomes null.
    if (!parent.isNull() && parent.toLongLong(&isNumber) == 0 && isNumber)
        return QVariant();
    return parent;
}

// One table row as loadTree reads it; parentId has been through storedParent, so it is null for
// the top level.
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
    // parentOf lets a walk look up any parent by ID. A duplicate ID keeps the parent of the last
    // such row, because insert replaces.
    QHash<int, QVariant> parentOf;
    for (const Row &row : rows)
        parentOf.insert(row.id, row.parentId);

    QSet<int> detached;
    // visited is shared by all walks, so each row is walked once. Example: 1's parent is 2, 2's
    // parent is 1, and 3's parent is 1. The walk from 1 builds the path [1,2], finds 1 on it, and
    // detaches 1 and 2. The walk from 3 stops at visited 1, so 3 stays attached and hangs below 1
    // at the top.
    QSet<int> visited;
    for (const Row &row : rows) {
        QList<int> path;
        int current = row.id;
        while (!visited.contains(current)) {
            visited.insert(current);
            path.append(current);
            const QVariant parent = parentOf.value(current);
            if (parent.isNull())
                break;
            const int parentId = parent.toInt();
            // Only the row whose parent is missing is detached (row 5 with parent 99 and no row
            // 99); the rows below it stay attached to it.
            if (!parentOf.contains(parentId)) {
                detached.insert(current);
                break;
            }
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
    // The tree becomes the delegate's parent, so Qt deletes the delegate with the tree.
    auto *delegate = new TreeWidgetDelegate(this);
    setItemDelegate(delegate);
    // The image tooltips follow the mouse without a button pressed.
    viewport()->setMouseTracking(true);
    setStyleSheet(
        QStringLiteral("QTreeView::item:selected:!active {background: lightgray; color: black; font: "
                       "bold 14px;}"));
    // The branch area of the selected row follows the palette, not the style sheet.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(Qt::lightGray));
    setPalette(colours);
}

TreeWidget_Editable::~TreeWidget_Editable() = default;

bool TreeWidget_Editable::loadTree(const QString &table, Detached detached)
{
    if (!isPlainIdentifier(table)) {
        qWarning("TreeWidget_Editable::loadTree: refusing table name %s", qPrintable(table));
        return false;
    }
    // The table is kept even when the select below fails.
    m_table = table;

    // The model is local; only the values copied into rows outlive this call.
    SqlTableModel_Base model;
    model.setTable(table);
    if (!model.select())
        return false;

    QList<Row> rows;
    rows.reserve(model.rowCount());
    for (int i = 0; i < model.rowCount(); ++i) {
        const QSqlRecord record = model.record(i);
        rows.append({record.value(QStringLiteral("ID")).toInt(), storedParent(record),
                     record.value(QStringLiteral("Name")).toString(), record.value(QStringLiteral("Image"))});
    }
    const QSet<int> detachedIds = detachedRows(rows);

    // Two passes, so that a child stored before its parent still finds it.
    QHash<int, QTreeWidgetItem *> created;
    // First pass: every row gets an entry and a place in m_itemsById. Top-level rows are added at
    // once; the others belong to no parent until the second pass.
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
    for (const Row &row : rows) {
        // Every detached row has a non-null parent, so skipping the null ones here loses none of
        // them.
        if (row.parentId.isNull())
            continue;
        QTreeWidgetItem *item = created.value(row.id);
        if (detachedIds.contains(row.id)) {
            addTopLevelItem(item);
            detachedNames.append(row.name);
        } else {
            // A row that is not detached has its parent among the rows, so this lookup finds an
            // entry.
            created.value(row.parentId.toInt())->addChild(item);
        }
    }

    // With Detached::Quiet the rows still go to the top level; only the warning is skipped.
    if (!detachedNames.isEmpty() && detached == Detached::Report) {
        // The user knows the trees, not the tables behind them.
        const QString text =
            table == QLatin1String("Category")
                ? tr("These categories have a missing parent or a loop of parents and are shown at the top "
                     "level of the category tree:\n%1")
                : tr("These storage locations have a missing parent or a loop of parents and are shown at "
                     "the top level of the location tree:\n%1");
        // Every table other than "Category" is worded as the location tree.
        Prompt::warning(this, tr("Attention!"), text.arg(detachedNames.join(QStringLiteral(", "))));
    }
    return true;
}

void TreeWidget_Editable::clearTree()
{
    // Blocked so that emptying the tree does not send currentItemChanged to the hosts.
    const QSignalBlocker blocker(this);
    clear();
    m_itemsById.clear();
    m_rememberedItem = nullptr;
}

QTreeWidgetItem *TreeWidget_Editable::itemById(const QVariant &id) const
{
    // value() gives null for an unknown ID; fullPath and setCheckedItems rely on that.
    return m_itemsById.value(id.toInt());
}

void TreeWidget_Editable::selectItemById(int id)
{
    QTreeWidgetItem *item = m_itemsById.value(id);
    if (!item)
        return;
    {
        const QSignalBlocker blocker(this);
        setCurrentItem(item, 0);
    }
    scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void TreeWidget_Editable::selectTopLevelItem(int row)
{
    // topLevelItem gives null for a row out of range, and then nothing changes.
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return;
    const QSignalBlocker blocker(this);
    setCurrentItem(item, 0);
}

QTreeWidgetItem *TreeWidget_Editable::rememberCurrentItem()
{
    // A raw pointer: removeItem and clearTree reset it, so that restoreCurrentItem does not reach
    // an entry they deleted.
    m_rememberedItem = currentItem();
    return m_rememberedItem;
}

void TreeWidget_Editable::restoreCurrentItem()
{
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
    // Recursive pre-order: A with children B (which has child C) and D gives A, B, C, D.
    for (int i = 0; i < item->childCount(); ++i)
        items.append(itemWithDescendants(item->child(i)));
    return items;
}

QString TreeWidget_Editable::fullPath(const QVariant &id, const QString &separator) const
{
    QStringList names;
    // Walks up through parent() and prepends each name, so the top comes first: with "/" it gives
    // "Passive/Resistors".
    for (QTreeWidgetItem *item = itemById(id); item; item = item->parent())
        names.prepend(item->text(0));
    return names.join(separator);
}

void TreeWidget_Editable::removeItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QSignalBlocker blocker(this);
    for (QTreeWidgetItem *removed : itemWithDescendants(item)) {
        const int id = removed->data(0, IdRole).toInt();
        // An unsaved entry carries ID 0 and is not in the map. Checking the identity keeps it from
        // removing whatever entry the map holds under that ID.
        if (m_itemsById.value(id) == removed)
            m_itemsById.remove(id);
        if (m_rememberedItem == removed)
            m_rememberedItem = nullptr;
    }
    // Deleting the item detaches it from the tree and deletes its whole subtree.
    delete item;
}

void TreeWidget_Editable::setItemsCheckable(bool checkable)
{
    const QSignalBlocker blocker(this);
    // Only entries in m_itemsById are touched, so every check-box method skips an unsaved new
    // entry.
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
    // Unchecking first gives every entry a box, even when ids is empty.
    setCheckStateOfAll(Qt::Unchecked);
    for (const QVariant &id : ids) {
        if (QTreeWidgetItem *item = itemById(id))
            item->setCheckState(0, Qt::Checked);
    }
}

void TreeWidget_Editable::checkAll()
{
    // A partly checked entry (value 1) is left as it is.
    for (QTreeWidgetItem *item : qAsConst(m_itemsById)) {
        // An entry without a check state reads as unchecked too.
        if (item->data(0, Qt::CheckStateRole).toInt() == Qt::Unchecked)
            item->setCheckState(0, Qt::Checked);
    }
}

void TreeWidget_Editable::uncheckAll()
{
    for (QTreeWidgetItem *item : qAsConst(m_itemsById)) {
        if (item->data(0, Qt::CheckStateRole).toInt() == Qt::Checked)
            item->setCheckState(0, Qt::Unchecked);
    }
}

void TreeWidget_Editable::removeCheckBoxes()
{
    const QSignalBlocker blocker(this);
    // A null check state removes the box, whereas Qt::Unchecked shows an empty one.
    for (QTreeWidgetItem *item : qAsConst(m_itemsById))
        item->setData(0, Qt::CheckStateRole, QVariant());
}

void TreeWidget_Editable::setCheckStateOfAll(Qt::CheckState state)
{
    for (QTreeWidgetItem *item : qAsConst(m_itemsById))
        item->setCheckState(0, state);
}

void TreeWidget_Editable::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->pos());
    // The marker is the strip from the entry's left edge to MarkerSize pixels right of it;
    // elsewhere stored stays empty and the tip is hidden.
    const int left = item ? visualItemRect(item).left() : 0;
    const bool overMarker =
        item && event->pos().x() >= left && event->pos().x() <= left + TreeWidgetDelegate::MarkerSize;
    const QString stored = overMarker ? item->data(0, ImageRole).toString() : QString();
    const QString tip = FilesAndFolders::imageToolTip(
        FilesAndFolders::resolve(stored, GlobalSettings::defaultFolderImagesLocation));
    if (!tip.isEmpty()) {
        // The tip is shown again only when its text changes, so it does not jump with every mouse
        // move over the same marker.
        if (!QToolTip::isVisible() || QToolTip::text() != tip)
            QToolTip::showText(event->globalPos(), tip, this);
    } else if (QToolTip::isVisible()) {
        QToolTip::hideText();
    }
    // Passed on, so that selecting by drag and hovering still work.
    QTreeWidget::mouseMoveEvent(event);
}

QObject *TreeWidget_Editable::dropSource(const QDropEvent *event) const
{
    return event->source();
}

void TreeWidget_Editable::dropEvent(QDropEvent *event)
{
    QObject *source = dropSource(event);
    // The base dropEvent is not called for an internal move; moveEntry ends the drag itself.
    if (source == this) {
        moveEntry(event);
        return;
    }
    if (source && source->property(ElementTableProperty).toBool()) {
        const QTreeWidgetItem *target = itemAt(event->pos());
        // 0 for a drop on empty space, as the dropped signal promises.
        emit dropped(QVariant(target ? target->data(0, IdRole).toInt() : 0));
    }
    // Ends the drag; dropMimeData() makes sure nothing is inserted.
    QTreeWidget::dropEvent(event);
}

QStringList TreeWidget_Editable::mimeTypes() const
{
    // Without the element type, the base class would not accept a drag from an element table.
    return QTreeWidget::mimeTypes() << QLatin1String(ElementDrag::MimeType);
}

bool TreeWidget_Editable::dropMimeData(QTreeWidgetItem *, int, const QMimeData *, Qt::DropAction)
{
    return false;
}

void TreeWidget_Editable::moveEntry(QDropEvent *event)
{
    const auto finish = [this, event](bool moved) {
        if (moved) {
            // The entry has moved already; a move action would make the drag's
            // source remove it once more.
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
        // These do what the base dropEvent does at its end, which moveEntry never calls.
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
    };

    // Only the first selected entry moves; value(0) gives null when nothing is selected.
    QTreeWidgetItem *moved = selectedItems().value(0);
    // A copy (a Ctrl-drag) has no meaning for a tree of unique entries; only a
    // move changes the parent.
    const bool isMove = dragDropMode() == InternalMove || event->dropAction() == Qt::MoveAction;
    if (!moved || !isMove) {
        finish(false);
        return;
    }
    QTreeWidgetItem *parent = dropParent(event->pos());
    if (parent == moved->parent()) {
        // Entries keep their place among their siblings.
        if (QTreeWidgetItem *under = itemAt(event->pos()))
            viewport()->update(visualItemRect(under));
        finish(false);
        return;
    }
    // Never below itself: that would write a loop of parents into the table.
    for (const QTreeWidgetItem *ancestor = parent; ancestor; ancestor = ancestor->parent()) {
        if (ancestor == moved) {
            finish(false);
            return;
        }
    }

    Prompt::Message question;
    question.icon = QMessageBox::Warning;
    question.title = tr("Attention!");
    question.text = tr("Selected section will be moved to '%1'\nContinue?")
                        .arg(parent ? parent->text(0) : tr("Root section"));
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.escapeButton = QMessageBox::No;
    // Any answer but Yes, including Escape, cancels the move.
    if (Prompt::message(this, question) != QMessageBox::Yes) {
        finish(false);
        return;
    }

    // The parent's ID, or an invalid QVariant for the top level. The entry moves in the tree after
    // this whatever the host does with it.
    emit internalDrop(parent ? QVariant(parent->data(0, IdRole).toInt()) : QVariant());
    {
        const QSignalBlocker blocker(this);
        // removeChild and takeTopLevelItem keep the entry and its subtree alive, unlike delete.
        if (QTreeWidgetItem *oldParent = moved->parent())
            oldParent->removeChild(moved);
        else
            takeTopLevelItem(indexOfTopLevelItem(moved));
        if (parent) {
            parent->addChild(moved);
            parent->setExpanded(true);
        } else {
            addTopLevelItem(moved);
        }
        setCurrentItem(moved, 0);
    }
    finish(true);
    scrollToItem(moved);
    // The change of the current entry happened while blocked; this one emit lets the host load the
    // moved entry once.
    emit currentItemChanged(moved, nullptr);
}

QTreeWidgetItem *TreeWidget_Editable::dropParent(const QPoint &pos) const
{
    // The same reading of the drop position as the item view's drop indicator:
    // near an entry's upper or lower edge means beside it, inside means on it.
    const QModelIndex index = indexAt(pos);
    const QRect rect = visualRect(index);
    // A position outside every entry means the top level.
    if (!index.isValid() || !rect.contains(pos))
        return nullptr;
    QTreeWidgetItem *item = itemFromIndex(index);
    // Example: a 20-pixel row gives 20/5.5, about 3.6, rounded to 4. An 80-pixel row gives 15,
    // which is bounded to 12.
    const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
    const bool onItem = pos.y() - rect.top() >= margin && rect.bottom() - pos.y() >= margin &&
                        (item->flags() & Qt::ItemIsDropEnabled);
    // Near an edge, or on an entry that takes no drops, the drop lands beside the entry, under its
    // parent; that parent is null for a top-level entry.
    return onItem ? item : item->parent();
}
