/*
 * A list view that allows reordering by drag and drop and follows the mouse, remembering the entry
 * under the cursor and repainting when that entry changes or the mouse leaves.
 */
#include "catalogue/listview_datasheet.h"

#include "catalogue/styleditemdelegate_datasheetlist.h"

#include <QMouseEvent>

ListView_Datasheet::ListView_Datasheet(QWidget *parent) : QListView(parent)
{
    setViewMode(QListView::ListMode);
    setMovement(QListView::Snap);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragDropOverwriteMode(false);
    setMouseTracking(true);
}

ListView_Datasheet::~ListView_Datasheet() = default;

void ListView_Datasheet::setItemDelegate(QAbstractItemDelegate *delegate)
{
    // The pointer becomes null when the delegate is of another type.
    m_delegate = qobject_cast<StyledItemDelegate_DatasheetList *>(delegate);
    QListView::setItemDelegate(delegate);
}

void ListView_Datasheet::mouseMoveEvent(QMouseEvent *event)
{
    // The remove button follows the mouse from entry to entry.
    const QModelIndex underMouse = indexAt(event->pos());
    if (underMouse != m_underMouse) {
        m_underMouse = underMouse;
        // The whole viewport is repainted, so both the old and the new entry are redrawn.
        viewport()->update();
    }
    QListView::mouseMoveEvent(event);
}

void ListView_Datasheet::leaveEvent(QEvent *event)
{
    // An empty index means no entry is under the mouse.
    m_underMouse = QPersistentModelIndex();
    viewport()->update();
    QListView::leaveEvent(event);
}
