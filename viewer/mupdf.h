#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>

// A small Qt-facing front for the MuPDF library: open a PDF, count its pages,
// load one page and render it into a QImage. It is the only code that calls
// MuPDF; every library error is caught here and turned into a null document,
// a null page, a null image or a page count of -1. Nothing is thrown or shown.
namespace MuPDF {

class AreaRender;
class AreaRenderPrivate;
class DocumentPrivate;
class PagePrivate;

// One loaded page, recorded once into a display list so that every later
// render (zoom, fit, resize) replays the list instead of reading the file.
// A page may outlive its document: it then owns nothing, its size is empty
// and it renders a null image.
class Page
{
public:
    ~Page();

    // Width and height of the page's bounds in points, unscaled and unrotated.
    QSizeF size() const;

    // The page scaled first, then rotated clockwise by the given degrees, in
    // Format_RGBA8888 on opaque white. A request for more than maxImageSide
    // pixels on a side or maxImagePixels in all is rendered smaller with the
    // same proportions. Null when MuPDF fails or the memory is not available.
    QImage renderImage(float scaleX = 1.0f, float scaleY = 1.0f, float rotation = 0.0f) const;

    // The size in pixels of the whole page rendered at scale, unrotated.
    QSize imageSize(float scale) const;
    // Only the part `area` of the page rendered at scale: area is in the
    // pixels of the whole page's image (see imageSize), clipped to it. Lets a
    // viewer render what it shows at any zoom without the whole page in
    // memory. Null outside the page, when MuPDF fails or when the area exceeds
    // maxImagePixels.
    QImage renderArea(float scale, const QRect &area) const;
    // The same part prepared here and rendered later on any thread, by the
    // AreaRender the caller then owns; null when there is nothing to render.
    AreaRender *prepareArea(float scale, const QRect &area) const;

    // A4 at 600 dpi fits below both limits; zoom 10 on a large screen does not.
    static constexpr int maxImageSide = 16384;
    static constexpr qint64 maxImagePixels = 40 * 1000 * 1000;

private:
    friend class Document;
    explicit Page(PagePrivate *d);
    Q_DISABLE_COPY(Page)

    PagePrivate *d;
};

// One part of a page prepared by Page::prepareArea on the thread that holds
// the page, to be rendered on another: it has its own MuPDF context and its
// own hold on the page's drawing and on the document's MuPDF state, so it
// stays valid when the page and the document go. One thread at a time runs
// it; any thread may cancel it.
class AreaRender
{
public:
    ~AreaRender();

    // The part as Page::renderArea renders it; null when MuPDF fails, the
    // memory is not available or the render was cancelled.
    QImage run();
    // A running render stops at its next drawing step, one not yet run ends
    // at once; both then give a null image.
    void cancel();

private:
    friend class Page;
    explicit AreaRender(AreaRenderPrivate *d);
    Q_DISABLE_COPY(AreaRender)

    AreaRenderPrivate *d;
};

// One open PDF file with its own MuPDF context. Deleting it releases the
// MuPDF objects of every page still alive and closes the file; renders
// prepared from its pages keep what they need. A document and its pages are
// used by one thread at a time.
class Document
{
public:
    ~Document();

    // Whether the document is encrypted with a user password that must be
    // given before its pages can be read. A document protected only by an
    // owner password (against printing or copying) needs none.
    bool needsPassword() const;
    // Tries the password; true when it opens the document (or none is needed).
    bool authenticate(const QString &password);

    // The number of pages, or -1 when MuPDF cannot count them.
    int numPages() const;

    // A new page that the caller owns, or null for an index outside the
    // document or a page MuPDF cannot interpret. tooLarge (may be null) tells
    // whether the page failed because its drawing needs more than maxMemory.
    Page *page(int index, bool *tooLarge = nullptr) const;

    // The most memory MuPDF may hold for one document: its pages' display
    // lists, its cache (storeSize) and what a render decodes. When a request
    // would exceed it, MuPDF first empties its cache; a page that still needs
    // more fails to load (tooLarge, see page()), and a render leaves out what
    // did not fit. The rendered pixels are the
    // caller's image, outside the budget. With the tiles a viewer keeps, a
    // page costs at most about 150 MB whatever its images and zoom.
    static constexpr size_t maxMemory = size_t(96) * 1024 * 1024;
    // MuPDF's cache of decoded images and fonts, within maxMemory: enough for
    // the images of a few pages of an ordinary datasheet. The parts of huge
    // images that renders decode come and go through it.
    static constexpr size_t storeSize = size_t(32) * 1024 * 1024;

private:
    friend Document *loadDocument(const QString &filePath);
    // The same for a PDF already in memory. The document keeps its own copy of
    // the bytes, so the caller's array may change or go.
    Document *loadDocumentFromData(const QByteArray &data);
    friend Document *loadDocumentFromData(const QByteArray &data);
    explicit Document(DocumentPrivate *d);
    Q_DISABLE_COPY(Document)

    DocumentPrivate *d;
};

// A new document that the caller owns, or null when the file cannot be
// opened as a document.
Document *loadDocument(const QString &filePath);
// The same for a PDF already in memory. The document keeps its own copy of
// the bytes, so the caller's array may change or go.
Document *loadDocumentFromData(const QByteArray &data);

} // namespace MuPDF
