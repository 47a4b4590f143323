/*
 * Paints each entry as usual and overlays a remove pixmap on the entry under the mouse cursor. A
 * mouse release in the strip at the right edge removes that entry's row from the model.
 */
#include "catalogue/styleditemdelegate_datasheetlist.h"

#include <QCursor>
#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int pixmapOffset = 18; // from the entry's right edge to the pixmap
constexpr int pixmapSize = 15;
} // namespace

StyledItemDelegate_DatasheetList::StyledItemDelegate_DatasheetList(QListView *view)
    : QStyledItemDelegate(view)
    , m_removePixmap(QPixmap(QStringLiteral(":/Icons/close.png"))
                         .scaled(pixmapSize, pixmapSize, Qt::KeepAspectRatio, Qt::SmoothTransformation))
    , m_view(view)
{
    // The current entry is drawn on the highlight colour; the inverted button
    // stays visible there.
    QImage inverted = m_removePixmap.toImage();
    // Only RGB is inverted, so alpha is kept and the transparent parts stay transparent.
    inverted.invertPixels(QImage::InvertRgb);
    m_removePixmapInverted = QPixmap::fromImage(inverted);
}

StyledItemDelegate_DatasheetList::~StyledItemDelegate_DatasheetList() = default;

bool StyledItemDelegate_DatasheetList::isUnderMouse(const QModelIndex &index) const
{
    // Uses the cursor's position at paint time, not anything carried by the paint option.
    const QPoint cursor = m_view->viewport()->mapFromGlobal(QCursor::pos());
    return m_view->indexAt(cursor) == index;
}

void StyledItemDelegate_DatasheetList::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!isUnderMouse(index))
        return;
    const QRect rect = option.rect;
    const QPixmap &pixmap = m_view->currentIndex() == index ? m_removePixmapInverted : m_removePixmap;
    // Centred vertically: a row from top 0 to bottom 19 puts the 15-px pixmap at y 2, and it
    // starts 18 px left of the right edge.
    painter->drawPixmap(rect.right() - pixmapOffset,
                        rect.top() + (rect.bottom() - rect.top() - pixmapSize) / 2, pixmap);
}

bool StyledItemDelegate_DatasheetList::editorEvent(QEvent *event, QAbstractItemModel *model,
                                                   const QStyleOptionViewItem &option,
                                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const int x = static_cast<QMouseEvent *>(event)->pos().x();
        const int right = option.rect.right();
        // Clicks from right - 16 up to, but not including, right count; with right at 199 that is
        // x 183 to 198.
        if (x >= right - buttonWidth && x < right) {
            model->removeRows(index.row(), 1, index.parent());
            // The index is stale now; nothing further may use it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
