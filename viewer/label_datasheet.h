#pragma once

#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRect>

namespace MuPDF {
class Page;
} // namespace MuPDF

class TileRenderer;

// The content of the datasheet viewer's scroll area: a PDF page, an image or
// a message. A page is rendered lazily, tile by tile, for the part of it that
// is on screen, so that neither a high zoom nor a run of resizes costs more
// than what is shown; a few tiles around the visible part are kept for panning.
// The tiles render on a worker thread: a page that draws quickly is painted at
// once, one that takes long is painted when its tiles come, and the window
// answers meanwhile. Showing another page or scale drops the renders under way.
class Label_Datasheet : public QLabel
{
    Q_OBJECT

public:
    explicit Label_Datasheet(QWidget *parent = nullptr);

    // Shows the page at scale (pixels per point, before the screen's pixel
    // ratio). The page is not owned; it must stay alive until the label shows
    // something else.
    void showPage(const MuPDF::Page *page, double scale);
    // Shows an image at its natural size.
    void showPicture(const QPixmap &pixmap);
    // Shows a message instead of a document, centred in the label.
    void showMessage(const QString &text);

    bool hasPage() const { return m_page != nullptr; }
    // Whether a part of the page on display could not be rendered.
    bool pageFailed() const { return m_page && m_failed; }
    QSize sizeHint() const override;

    // How often a tile of the page has been rendered through MuPDF and how
    // many tiles are held: what a zoom, a resize or panning costs.
    int renderCount() const { return m_renderCount; }
    int cachedTiles() const { return int(m_tiles.size()); }
    // Tiles whose render is under way: the page is not all painted yet.
    int pendingRenders() const;

    // The side of a square tile, in device pixels.
    static constexpr int tileSide = 512;
    // How long a paint waits for the renders it starts before it paints
    // white where they will go, in milliseconds.
    static constexpr int paintWait = 50;

signals:
    // A part of the page could not be rendered (out of memory, a broken
    // stream); emitted while painting, so receivers should be queued and
    // check pageFailed(), since the page may have changed since.
    void renderFailed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void dropPage();
    // False when the tile cannot even be prepared (counted as failed).
    bool requestTile(const QPoint &index);
    // Keeps a finished render, or notes the failure.
    void takeTile(quint64 key, const QImage &image);
    void tileRendered(quint64 key, const QImage &image);
    QRect tileRect(quint64 key) const;
    void dropTilesOutside(const QRect &deviceArea);
    static quint64 tileKey(const QPoint &index)
    {
        return quint64(quint32(index.y())) << 32 | quint32(index.x());
    }
    static QPoint tileIndex(quint64 key) { return QPoint(int(quint32(key)), int(quint32(key >> 32))); }

    TileRenderer *m_renderer = nullptr;
    const MuPDF::Page *m_page = nullptr;
    double m_scale = 0.0;
    qreal m_pixelRatio = 1.0;
    // The whole page's size in device pixels at the current scale.
    QSize m_pageImageSize;
    // By tileKey(column and row).
    QHash<quint64, QPixmap> m_tiles;
    int m_renderCount = 0;
    bool m_failed = false;
};
