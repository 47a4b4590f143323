#include "viewer/label_datasheet.h"

#include "viewer/mupdf.h"
#include "viewer/tilerenderer.h"

#include <QDeadlineTimer>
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

Label_Datasheet::Label_Datasheet(QWidget *parent) : QLabel(parent), m_renderer(new TileRenderer(this))
{
    setAlignment(Qt::AlignCenter);
    // Its messages name files, whose names are never markup.
    setTextFormat(Qt::PlainText);
    connect(m_renderer, &TileRenderer::tileRendered, this, &Label_Datasheet::tileRendered);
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
    // Renders of the page or scale shown before are of no use any more.
    m_renderer->cancelAll();
    m_page = nullptr;
    m_failed = false;
    m_pageImageSize = QSize();
    m_tiles.clear();
}

QSize Label_Datasheet::sizeHint() const
{
    return m_page ? logicalSize(m_pageImageSize, m_pixelRatio) : QLabel::sizeHint();
}

int Label_Datasheet::pendingRenders() const
{
    return m_renderer->pendingCount();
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
    const int firstRow = device.top() / tileSide;
    const int lastRow = device.bottom() / tileSide;
    const int firstColumn = device.left() / tileSide;
    const int lastColumn = device.right() / tileSide;

    // Every missing tile is asked for first, so that the worker goes from one
    // to the next while this paint waits.
    QList<quint64> started;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const quint64 key = tileKey(QPoint(column, row));
            if (!m_tiles.contains(key) && !m_renderer->isPending(key) && requestTile(QPoint(column, row)))
                started << key;
        }
    }
    // Only what this paint started is waited for: a render that outlasted
    // an earlier paint's wait does not hold up the next one.
    const QDeadlineTimer deadline(paintWait);
    for (quint64 key : qAsConst(started)) {
        QImage image;
        if (m_renderer->waitFor(key, deadline, &image))
            takeTile(key, image);
    }

    QPainter painter(this);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QPixmap pixmap = m_tiles.value(tileKey(QPoint(column, row)));
            const QPointF at = QPointF(column * tileSide, row * tileSide) / m_pixelRatio;
            // Blank page until the tile comes (or for good, when it failed).
            if (pixmap.isNull())
                painter.fillRect(QRectF(at, QSizeF(tileSide, tileSide) / m_pixelRatio), Qt::white);
            else
                painter.drawPixmap(at, pixmap);
        }
    }
    dropTilesOutside(toDevice(visibleRegion().boundingRect(), m_pixelRatio));
}

bool Label_Datasheet::requestTile(const QPoint &index)
{
    const QRect area(index * tileSide, QSize(tileSide, tileSide));
    MuPDF::AreaRender *render = m_page->prepareArea(float(m_scale * m_pixelRatio), area);
    if (!render) {
        takeTile(tileKey(index), QImage());
        return false;
    }
    m_renderer->request(tileKey(index), render);
    return true;
}

void Label_Datasheet::takeTile(quint64 key, const QImage &image)
{
    ++m_renderCount;
    if (image.isNull()) {
        // Said once per page; the window is told through a queued call.
        if (!m_failed) {
            m_failed = true;
            emit renderFailed();
        }
        return;
    }
    // Converted once into the screen's format, not at every paint.
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(m_pixelRatio);
    m_tiles.insert(key, pixmap);
}

void Label_Datasheet::tileRendered(quint64 key, const QImage &image)
{
    if (!m_page)
        return;
    takeTile(key, image);
    update(tileRect(key));
}

// The part of the label a tile covers.
QRect Label_Datasheet::tileRect(quint64 key) const
{
    const QPointF at = QPointF(tileIndex(key) * tileSide) / m_pixelRatio;
    return QRectF(at, QSizeF(tileSide, tileSide) / m_pixelRatio).toAlignedRect();
}

// Keeps the tiles on screen and one ring around them, so that panning by a
// little renders nothing and memory stays near one screenful at any zoom.
void Label_Datasheet::dropTilesOutside(const QRect &deviceArea)
{
    const QRect keep = deviceArea.adjusted(-tileSide, -tileSide, tileSide, tileSide);
    const auto outside = [&keep](quint64 key) {
        return !QRect(tileIndex(key) * tileSide, QSize(tileSide, tileSide)).intersects(keep);
    };
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (outside(it.key()))
            it = m_tiles.erase(it);
        else
            ++it;
    }
    // Nor is a tile scrolled far out of sight worth finishing.
    const QList<quint64> pending = m_renderer->pendingTiles();
    for (quint64 key : pending) {
        if (outside(key))
            m_renderer->cancel(key);
    }
}
