#include "viewer/label_datasheet.h"

#include "viewer/mupdf.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

QSize logicalSize(const QSize &devicePixels, qreal pixelRatio)
{
    return QSize(int(std::ceil(devicePixels.width() / pixelRatio)),
                 int(std::ceil(devicePixels.height() / pixelRatio)));
}

// The device pixels under a rectangle of the label.
QRect toDevice(const QRect &logical, qreal pixelRatio)
{
    return QRectF(QPointF(logical.topLeft()) * pixelRatio, QSizeF(logical.size()) * pixelRatio)
        .toAlignedRect();
}

} // namespace

Label_Datasheet::Label_Datasheet(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void Label_Datasheet::showPage(const MuPDF::Page *page, double scale)
{
    QLabel::clear();
    dropPage();
    m_page = page;
    m_scale = scale;
    m_pixelRatio = devicePixelRatioF();
    m_pageImageSize = page ? page->imageSize(float(scale * m_pixelRatio)) : QSize();
    if (m_pageImageSize.isEmpty()) {
        // Nothing to render, and nothing to paint that would claim otherwise.
        m_page = nullptr;
        m_pageImageSize = QSize();
    }
    // Nothing is rendered here: a run of resizes or zoom steps costs one
    // render of the visible tiles, at the next paint.
    resize(m_page ? logicalSize(m_pageImageSize, m_pixelRatio) : QSize(0, 0));
    update();
}

void Label_Datasheet::showPicture(const QPixmap &pixmap)
{
    dropPage();
    setPixmap(pixmap);
    resize(sizeHint());
}

void Label_Datasheet::showMessage(const QString &text)
{
    dropPage();
    setText(text);
    resize(sizeHint());
}

void Label_Datasheet::dropPage()
{
    m_page = nullptr;
    m_failed = false;
    m_pageImageSize = QSize();
    m_tiles.clear();
}

QSize Label_Datasheet::sizeHint() const
{
    return m_page ? logicalSize(m_pageImageSize, m_pixelRatio) : QLabel::sizeHint();
}

void Label_Datasheet::paintEvent(QPaintEvent *event)
{
    if (!m_page) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect device = toDevice(event->rect(), m_pixelRatio) & QRect(QPoint(0, 0), m_pageImageSize);
    if (device.isEmpty())
        return;
    QPainter painter(this);
    bool failed = false;
    for (int row = device.top() / tileSide; row <= device.bottom() / tileSide; ++row) {
        for (int column = device.left() / tileSide; column <= device.right() / tileSide; ++column) {
            const QPixmap pixmap = tile(QPoint(column, row));
            const QPointF at = QPointF(column * tileSide, row * tileSide) / m_pixelRatio;
            if (pixmap.isNull()) {
                failed = true;
                painter.fillRect(QRectF(at, QSizeF(tileSide, tileSide) / m_pixelRatio), Qt::white);
            } else {
                painter.drawPixmap(at, pixmap);
            }
        }
    }
    dropTilesOutside(toDevice(visibleRegion().boundingRect(), m_pixelRatio));
    if (failed && !m_failed) {
        m_failed = true;
        emit renderFailed();
    }
}

QPixmap Label_Datasheet::tile(const QPoint &index)
{
    const auto cached = m_tiles.constFind(tileKey(index));
    if (cached != m_tiles.constEnd())
        return *cached;
    ++m_renderCount;
    const QRect area(index * tileSide, QSize(tileSide, tileSide));
    QImage image = m_page->renderArea(float(m_scale * m_pixelRatio), area);
    if (image.isNull())
        return {};
    // Converted once into the screen's format, not at every paint.
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(m_pixelRatio);
    m_tiles.insert(tileKey(index), pixmap);
    return pixmap;
}

// Keeps the tiles on screen and one ring around them, so that panning by a
// little renders nothing and memory stays near one screenful at any zoom.
void Label_Datasheet::dropTilesOutside(const QRect &deviceArea)
{
    const QRect keep = deviceArea.adjusted(-tileSide, -tileSide, tileSide, tileSide);
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        const QPoint index(int(quint32(it.key())), int(quint32(it.key() >> 32)));
        if (QRect(index * tileSide, QSize(tileSide, tileSide)).intersects(keep))
            ++it;
        else
            it = m_tiles.erase(it);
    }
}
