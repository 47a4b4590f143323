/*
 * Shows one content widget at its own size, centred on a gray background. setContentWidget
 * installs this object as that widget's event filter. eventFilter then turns a press, drags and a
 * release into panning by moving both scroll bars. Wheel movement and Ctrl+Left or Ctrl+Right
 * become page signals instead of scrolling, and the wheel gathers small steps until they make
 * whole notches.
 */
#include "viewer/scrollarea_datasheet.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// One notch of a common mouse wheel, in eighths of a degree.
constexpr int wheelNotch = 120;
} // namespace

ScrollArea_Datasheet::ScrollArea_Datasheet(QWidget *parent) : QScrollArea(parent)
{
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::gray);
    setPalette(palette);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void ScrollArea_Datasheet::setContentWidget(QWidget *widget)
{
    // The previous content stops feeding drags.
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = widget;
    m_dragging = false;
    widget->setCursor(Qt::OpenHandCursor);
    widget->installEventFilter(this);
    // Without resizing, content larger than the viewport keeps scroll bars to pan with.
    setWidgetResizable(false);
    setWidget(widget);
}

bool ScrollArea_Datasheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // In the content's coordinates, which pan with it.
            m_pressPoint = static_cast<QMouseEvent *>(event)->localPos().toPoint();
            m_dragging = true;
            m_content->setCursor(Qt::ClosedHandCursor);
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            m_content->setCursor(Qt::OpenHandCursor);
            break;
        case QEvent::MouseMove:
            if (m_dragging) {
                // The press point stays fixed: as the content moves with the
                // scroll bars, the grabbed point returns under the pointer.
                m_movePoint = static_cast<QMouseEvent *>(event)->localPos().toPoint();
                // A move outside the visible part of the content does not scroll.
                if (m_content->visibleRegion().contains(m_movePoint)) {
                    horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                                    (m_movePoint.x() - m_pressPoint.x()));
                    verticalScrollBar()->setValue(verticalScrollBar()->value() -
                                                  (m_movePoint.y() - m_pressPoint.y()));
                }
            }
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollArea_Datasheet::wheelEvent(QWheelEvent *event)
{
    // The wheel turns pages and never scrolls. Sideways movement turns none.
    const int delta = event->angleDelta().y();
    // A change of direction drops what was gathered the other way: a remainder of 60 followed by a
    // delta of -40 gives -40, not 20.
    if (delta != 0 && (m_wheelRemainder < 0) != (delta < 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += delta;
    // Downward movement gives next pages: -250 emits twice and leaves -10.
    while (m_wheelRemainder <= -wheelNotch) {
        m_wheelRemainder += wheelNotch;
        emit nextPagePressed();
    }
    while (m_wheelRemainder >= wheelNotch) {
        m_wheelRemainder -= wheelNotch;
        emit previousPagePressed();
    }
    event->accept();
}

void ScrollArea_Datasheet::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_Right)
            emit nextPagePressed();
        else if (event->key() == Qt::Key_Left)
            emit previousPagePressed();
    }
    // Every key, Ctrl+arrows included, still reaches the base class.
    QScrollArea::keyPressEvent(event);
}
