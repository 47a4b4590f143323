#include "viewer/mupdf.h"

#include <QFile>
#include <QList>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

extern "C" {
#include <mupdf/fitz.h>
}

// MuPDF reports errors by longjmp out of fz_try. Nothing with a destructor may
// be created inside an fz_try block, since the jump would skip it: every Qt
// object used around a MuPDF call is made before the block starts.

namespace MuPDF {

// What one document's MuPDF contexts hold allocated, counted by the
// allocator below. The contexts of renders on other threads share it.
struct MemoryBudget
{
    std::atomic<size_t> used{0};
    // How many requests it has refused: a page or render that saw one
    // needed more than the document may hold.
    std::atomic<quint64> refusals{0};
};

// The MuPDF state of one document that its renders on other threads share:
// the main context, from which each render clones one of its own, with the
// locks MuPDF needs for that and the memory budget. It lives as long as the
// document or a render of it, whichever goes last.
struct Engine
{
    Engine() = default;
    ~Engine()
    {
        // After every clone: the renders hold the engine until they go.
        if (context)
            fz_drop_context(context);
    }
    Q_DISABLE_COPY(Engine)

    MemoryBudget budget;
    std::mutex mutexes[FZ_LOCK_MAX];
    fz_alloc_context allocator = {};
    fz_locks_context locks = {};
    fz_context *context = nullptr;
};

class DocumentPrivate
{
public:
    ~DocumentPrivate();

    // Outlives the context and the document.
    std::shared_ptr<Engine> engine;
    // The engine's main context, used by the thread that holds the document.
    fz_context *context = nullptr;
    fz_document *document = nullptr;
    // What a document opened from memory reads; MuPDF does not copy it.
    QByteArray data;
    // Pages still holding MuPDF objects of this document, released with it.
    QList<PagePrivate *> pages;
};

class PagePrivate
{
public:
    explicit PagePrivate(DocumentPrivate *owner) : owner(owner), context(owner->context) {}
    // Drops the page's MuPDF objects, once; the record then owns nothing.
    void release();

    DocumentPrivate *owner;
    fz_context *context;
    fz_page *page = nullptr;
    fz_display_list *displayList = nullptr;
};

// A part of a page prepared for rendering on another thread (AreaRender).
class AreaRenderPrivate
{
public:
    AreaRenderPrivate() = default;
    ~AreaRenderPrivate();
    Q_DISABLE_COPY(AreaRenderPrivate)

    // Holds the main context, of which this one is a clone, until it goes.
    std::shared_ptr<Engine> engine;
    fz_context *context = nullptr;
    fz_display_list *displayList = nullptr;
    fz_matrix matrix = fz_identity;
    fz_irect box = fz_empty_irect;
    fz_cookie cookie = {};
};

namespace {

// MuPDF's allocator for one document: the C library's, with every block's
// size kept in front of it so that the document's total stays within
// Document::maxMemory. A refusal makes MuPDF first empty its cache of
// decoded images and fonts, then fail the call like any other error.
constexpr size_t blockHeader = alignof(std::max_align_t);

// Reserves size bytes of the budget; false when they would exceed it.
bool reserve(MemoryBudget *budget, size_t size)
{
    size_t used = budget->used.load();
    do {
        if (size > Document::maxMemory - used) {
            ++budget->refusals;
            return false;
        }
    } while (!budget->used.compare_exchange_weak(used, used + size));
    return true;
}

void *budgetMalloc(void *user, size_t size)
{
    auto *budget = static_cast<MemoryBudget *>(user);
    if (!reserve(budget, size))
        return nullptr;
    auto *block = static_cast<unsigned char *>(std::malloc(blockHeader + size));
    if (!block) {
        budget->used -= size;
        return nullptr;
    }
    std::memcpy(block, &size, sizeof size);
    return block + blockHeader;
}

void budgetFree(void *user, void *pointer)
{
    if (!pointer)
        return;
    auto *block = static_cast<unsigned char *>(pointer) - blockHeader;
    size_t size;
    std::memcpy(&size, block, sizeof size);
    static_cast<MemoryBudget *>(user)->used -= size;
    std::free(block);
}

void *budgetRealloc(void *user, void *pointer, size_t size)
{
    if (!pointer)
        return budgetMalloc(user, size);
    if (size == 0) {
        budgetFree(user, pointer);
        return nullptr;
    }
    auto *budget = static_cast<MemoryBudget *>(user);
    auto *block = static_cast<unsigned char *>(pointer) - blockHeader;
    size_t old;
    std::memcpy(&old, block, sizeof old);
    if (size > old && !reserve(budget, size - old))
        return nullptr;
    auto *moved = static_cast<unsigned char *>(std::realloc(block, blockHeader + size));
    if (!moved) {
        if (size > old)
            budget->used -= size - old;
        return nullptr;
    }
    std::memcpy(moved, &size, sizeof size);
    if (size < old)
        budget->used -= old - size;
    return moved + blockHeader;
}

void lockEngine(void *user, int lock)
{
    static_cast<Engine *>(user)->mutexes[lock].lock();
}

void unlockEngine(void *user, int lock)
{
    static_cast<Engine *>(user)->mutexes[lock].unlock();
}

// MuPDF's own messages are details of a failure the caller already sees as a
// null result; they go to the debug output instead of stderr.
void forwardMessage(void *, const char *message)
{
    qDebug("MuPDF: %s", message);
}

QByteArray encodedPath(const QString &filePath)
{
#ifdef Q_OS_WIN
    // MuPDF takes UTF-8 on Windows and opens the file with the wide API.
    return filePath.toUtf8();
#else
    // Elsewhere the name goes to fopen as it is, so it must be in the same
    // encoding Qt uses for file names.
    return QFile::encodeName(filePath);
#endif
}

fz_matrix renderMatrix(float scaleX, float scaleY, float rotation)
{
    // Scaled first, rotated second.
    return fz_pre_scale(fz_rotate(rotation), scaleX, scaleY);
}

// The pixel box of the page under the matrix, or a smaller one with the same
// proportions when it exceeds the limits; the matrix is reduced to match.
fz_irect cappedBox(fz_rect bounds, fz_matrix &matrix, float scaleX, float scaleY, float rotation)
{
    fz_irect box = fz_round_rect(fz_transform_rect(bounds, matrix));
    const double width = fz_irect_width(box);
    const double height = fz_irect_height(box);
    double factor = 1.0;
    if (width > Page::maxImageSide || height > Page::maxImageSide)
        factor = Page::maxImageSide / std::max(width, height);
    if (width * height * factor * factor > double(Page::maxImagePixels))
        factor = std::sqrt(double(Page::maxImagePixels) / (width * height));
    if (factor < 1.0) {
        // Rounding outwards may add a pixel, so aim slightly inside the limits.
        factor *= 0.999;
        matrix = renderMatrix(float(scaleX * factor), float(scaleY * factor), rotation);
        box = fz_round_rect(fz_transform_rect(bounds, matrix));
    }
    return box;
}

// A render's cookie is read by MuPDF on the render's thread while another
// thread may set its abort flag: both go through atomic accesses on our side.
void requestAbort(fz_cookie &cookie)
{
#if defined(__GNUC__) || defined(__clang__)
    __atomic_store_n(&cookie.abort, 1, __ATOMIC_RELAXED);
#else
    *static_cast<volatile int *>(&cookie.abort) = 1;
#endif
}

bool abortRequested(const fz_cookie &cookie)
{
#if defined(__GNUC__) || defined(__clang__)
    return __atomic_load_n(&cookie.abort, __ATOMIC_RELAXED) != 0;
#else
    return *static_cast<const volatile int *>(&cookie.abort) != 0;
#endif
}

// The display list replayed under matrix into the pixel box, on white; null
// when the box is empty or MuPDF fails. MuPDF draws straight into the
// image's pixels, so a render holds one copy of them, outside the document's
// budget. The cookie (may be null) lets another thread stop the replay.
QImage renderList(fz_context *ctx, fz_display_list *list, const fz_matrix &matrix, const fz_irect &box,
                  fz_cookie *cookie)
{
    if (fz_is_empty_irect(box))
        return {};

    // Allocated before the MuPDF calls, and checked: a failed allocation gives
    // a null image, never a crash.
    QImage image(fz_irect_width(box), fz_irect_height(box), QImage::Format_RGBA8888);
    // MuPDF's RGB pixmap with alpha has rows of exactly four bytes a pixel,
    // as a 32-bit QImage has.
    if (image.isNull() || image.bytesPerLine() != qsizetype(image.width()) * 4)
        return {};

    fz_pixmap *pixmap = nullptr;
    fz_device *device = nullptr;
    bool rendered = false;
    fz_var(pixmap);
    fz_var(device);
    fz_var(rendered);
    fz_try(ctx)
    {
        pixmap = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_rgb(ctx), box, nullptr, 1, image.bits());
        // Opaque white (alpha 255), so the premultiplied samples MuPDF draws
        // equal plain RGBA.
        fz_clear_pixmap_with_value(ctx, pixmap, 255);
        // The draw device gets the identity: the matrix is applied once, when
        // the list is replayed. Only what falls inside the box is drawn.
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        fz_run_display_list(ctx, list, device, matrix, fz_rect_from_irect(box), cookie);
        fz_close_device(ctx, device);
        rendered = true;
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, device);
        // Only the pixmap's record goes: the pixels are the image's.
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx)
    {
        rendered = false;
    }
    return rendered ? image : QImage();
}

} // namespace

DocumentPrivate::~DocumentPrivate()
{
    // The pages' handles stay alive: they must find nothing left to drop and
    // no document to unregister from.
    for (PagePrivate *page : std::as_const(pages)) {
        page->release();
        page->owner = nullptr;
    }
    pages.clear();
    // The context itself goes with the engine, once no render holds it.
    if (context)
        fz_drop_document(context, document);
}

void PagePrivate::release()
{
    if (!context)
        return;
    fz_drop_display_list(context, displayList);
    fz_drop_page(context, page);
    displayList = nullptr;
    page = nullptr;
    context = nullptr;
}

namespace {

// A record with a fresh context whose messages go to the debug output, or
// null when MuPDF cannot make one.
// MuPDF decodes JPEG images with the system's libjpeg, whose memory is its
// own, outside a document's budget. A progressive JPEG is decoded whole
// whatever part is drawn, and one of 20000 x 20000 pixels took more than a
// gigabyte. libjpeg takes a bound from the environment (in thousands of
// bytes): with the documents' budget as its bound, such an image is left out
// of the page (MuPDF notes it) and the rest of the page shows. Set once,
// before the first decode, and only where the user has not set it; Qt's
// JPEG reader of the same process keeps to it as well.
void boundJpegMemory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("JPEGMEM"))
            qputenv("JPEGMEM", QByteArray::number(qulonglong(Document::maxMemory / 1000)));
    });
}

DocumentPrivate *newDocumentRecord()
{
    boundJpegMemory();
    auto engine = std::make_shared<Engine>();
    // The budget bounds everything MuPDF holds for the document: a file of a
    // few hundred bytes can describe a page of billions of drawing
    // operations, or an image of gigabytes.
    engine->allocator = {&engine->budget, budgetMalloc, budgetRealloc, budgetFree};
    // Locks, so that renders on other threads can clone the context.
    engine->locks = {engine.get(), lockEngine, unlockEngine};
    engine->context = fz_new_context(&engine->allocator, &engine->locks, Document::storeSize);
    if (!engine->context)
        return nullptr;
    auto *d = new DocumentPrivate;
    d->engine = std::move(engine);
    d->context = d->engine->context;
    fz_set_error_callback(d->context, forwardMessage, nullptr);
    fz_set_warning_callback(d->context, forwardMessage, nullptr);
    return d;
}

} // namespace

Document *loadDocument(const QString &filePath)
{
    const QByteArray path = encodedPath(filePath);
    DocumentPrivate *d = newDocumentRecord();
    if (!d)
        return nullptr;
    bool opened = false;
    fz_var(opened);
    fz_try(d->context)
    {
        fz_register_document_handlers(d->context);
        d->document = fz_open_document(d->context, path.constData());
        opened = true;
    }
    fz_catch(d->context)
    {
        opened = false;
    }
    if (!opened || !d->document) {
        delete d;
        return nullptr;
    }
    return new Document(d);
}

Document *loadDocumentFromData(const QByteArray &data)
{
    DocumentPrivate *d = newDocumentRecord();
    if (!d)
        return nullptr;
    // A deep copy: the caller's array may be raw data that goes away.
    d->data = QByteArray(data.constData(), data.size());
    fz_context *ctx = d->context;
    fz_stream *stream = nullptr;
    bool opened = false;
    fz_var(stream);
    fz_var(opened);
    fz_try(ctx)
    {
        fz_register_document_handlers(ctx);
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char *>(d->data.constData()),
                                size_t(d->data.size()));
        d->document = fz_open_document_with_stream(ctx, "application/pdf", stream);
        opened = true;
    }
    fz_always(ctx)
    {
        // The document holds its own reference to the stream.
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        opened = false;
    }
    if (!opened || !d->document) {
        delete d;
        return nullptr;
    }
    return new Document(d);
}

Document::Document(DocumentPrivate *d) : d(d)
{}

Document::~Document()
{
    delete d;
}

bool Document::needsPassword() const
{
    int needs = 0;
    fz_var(needs);
    fz_try(d->context)
    {
        needs = fz_needs_password(d->context, d->document);
    }
    fz_catch(d->context)
    {
        // A document whose encryption cannot even be read opens no better
        // with a password; its pages fail as with any damaged file.
        needs = 0;
    }
    return needs != 0;
}

bool Document::authenticate(const QString &password)
{
    // Newer encryption takes the password as UTF-8; older files hold it in a
    // one-byte encoding, usually that of the system that wrote them, and
    // PDFDocEncoding agrees with Latin-1 for most letters.
    QList<QByteArray> candidates{password.toUtf8()};
    const QByteArray local = password.toLocal8Bit();
    if (!candidates.contains(local) && QString::fromLocal8Bit(local) == password)
        candidates << local;
    const QByteArray latin1 = password.toLatin1();
    if (!candidates.contains(latin1) && QString::fromLatin1(latin1) == password)
        candidates << latin1;
    for (const QByteArray &bytes : std::as_const(candidates)) {
        int accepted = 0;
        fz_var(accepted);
        fz_try(d->context)
        {
            accepted = fz_authenticate_password(d->context, d->document, bytes.constData());
        }
        fz_catch(d->context)
        {
            accepted = 0;
        }
        if (accepted)
            return true;
    }
    return false;
}

int Document::numPages() const
{
    int count = -1;
    fz_var(count);
    fz_try(d->context)
    {
        count = fz_count_pages(d->context, d->document);
    }
    fz_catch(d->context)
    {
        count = -1;
    }
    return count;
}

Page *Document::page(int index, bool *tooLarge) const
{
    if (tooLarge)
        *tooLarge = false;
    if (index < 0)
        return nullptr;
    const quint64 refusalsBefore = d->engine->budget.refusals;
    auto *record = new PagePrivate(d);
    fz_context *ctx = d->context;
    fz_device *device = nullptr;
    bool loaded = false;
    fz_var(device);
    fz_var(loaded);
    fz_try(ctx)
    {
        record->page = fz_load_page(ctx, d->document, index);
        record->displayList = fz_new_display_list(ctx, fz_bound_page(ctx, record->page));
        device = fz_new_list_device(ctx, record->displayList);
        fz_run_page(ctx, record->page, device, fz_identity, nullptr);
        fz_close_device(ctx, device);
        loaded = true;
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, device);
    }
    fz_catch(ctx)
    {
        loaded = false;
    }
    if (!loaded) {
        record->release();
        delete record;
        if (tooLarge)
            *tooLarge = d->engine->budget.refusals != refusalsBefore;
        return nullptr;
    }
    d->pages.append(record);
    return new Page(record);
}

Page::Page(PagePrivate *d) : d(d)
{}

Page::~Page()
{
    if (d->owner)
        d->owner->pages.removeOne(d);
    d->release();
    delete d;
}

QSizeF Page::size() const
{
    if (!d->page)
        return {};
    fz_context *ctx = d->context;
    fz_rect bounds = fz_empty_rect;
    fz_var(bounds);
    fz_try(ctx)
    {
        bounds = fz_bound_page(ctx, d->page);
    }
    fz_catch(ctx)
    {
        bounds = fz_empty_rect;
    }
    if (fz_is_empty_rect(bounds))
        return {};
    return QSizeF(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
}

QImage Page::renderImage(float scaleX, float scaleY, float rotation) const
{
    if (!d->page || !(scaleX > 0.0f) || !(scaleY > 0.0f))
        return {};
    fz_matrix matrix = renderMatrix(scaleX, scaleY, rotation);
    const fz_irect box =
        cappedBox(fz_bound_display_list(d->context, d->displayList), matrix, scaleX, scaleY, rotation);
    return renderList(d->context, d->displayList, matrix, box, nullptr);
}

QSize Page::imageSize(float scale) const
{
    if (!d->page || !(scale > 0.0f))
        return {};
    const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_display_list(d->context, d->displayList),
                                                         renderMatrix(scale, scale, 0.0f)));
    return QSize(fz_irect_width(box), fz_irect_height(box));
}

namespace {

// The pixel box of the part `area` of the page's image at scale (see
// Page::renderArea); empty when nothing of it is to be rendered.
fz_irect areaBox(fz_context *ctx, fz_display_list *list, const fz_matrix &matrix, const QRect &area)
{
    if (area.isEmpty() || qint64(area.width()) * area.height() > Page::maxImagePixels)
        return fz_empty_irect;
    const fz_irect page = fz_round_rect(fz_transform_rect(fz_bound_display_list(ctx, list), matrix));
    // The image's pixel (0, 0) is the page box's top-left corner, which need
    // not lie at the origin of MuPDF's device space.
    const fz_irect wanted = {page.x0 + area.left(), page.y0 + area.top(), page.x0 + area.right() + 1,
                             page.y0 + area.bottom() + 1};
    return fz_intersect_irect(page, wanted);
}

} // namespace

QImage Page::renderArea(float scale, const QRect &area) const
{
    if (!d->page || !(scale > 0.0f))
        return {};
    const fz_matrix matrix = renderMatrix(scale, scale, 0.0f);
    return renderList(d->context, d->displayList, matrix, areaBox(d->context, d->displayList, matrix, area),
                      nullptr);
}

AreaRender *Page::prepareArea(float scale, const QRect &area) const
{
    if (!d->page || !d->owner || !(scale > 0.0f))
        return nullptr;
    const fz_matrix matrix = renderMatrix(scale, scale, 0.0f);
    const fz_irect box = areaBox(d->context, d->displayList, matrix, area);
    if (fz_is_empty_irect(box))
        return nullptr;
    // Cloned here, by the thread that uses the main context, so that the
    // render's thread never touches it.
    fz_context *clone = fz_clone_context(d->context);
    if (!clone)
        return nullptr;
    fz_set_error_callback(clone, forwardMessage, nullptr);
    fz_set_warning_callback(clone, forwardMessage, nullptr);
    auto *render = new AreaRenderPrivate;
    render->engine = d->owner->engine;
    render->context = clone;
    render->displayList = fz_keep_display_list(d->context, d->displayList);
    render->matrix = matrix;
    render->box = box;
    return new AreaRender(render);
}

AreaRender::AreaRender(AreaRenderPrivate *d) : d(d)
{}

AreaRender::~AreaRender()
{
    delete d;
}

AreaRenderPrivate::~AreaRenderPrivate()
{
    fz_drop_display_list(context, displayList);
    fz_drop_context(context);
}

QImage AreaRender::run()
{
    if (abortRequested(d->cookie))
        return {};
    const QImage image = renderList(d->context, d->displayList, d->matrix, d->box, &d->cookie);
    // A cancelled render stops part-way and leaves the rest of the image white.
    return abortRequested(d->cookie) ? QImage() : image;
}

void AreaRender::cancel()
{
    requestAbort(d->cookie);
}

} // namespace MuPDF
