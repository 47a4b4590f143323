// libFuzzer target: the PDF front (viewer/mupdf) on arbitrary bytes, the way
// the datasheet viewer uses it: open, ask for a password, count the pages,
// then load and render the first pages small, whole and in part. MuPDF may
// refuse anything; the front must turn that into null results, never crash.

#include "viewer/mupdf.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // MuPDF's complaints about broken files arrive as debug messages: on
    // every input they would only slow the fuzzer down.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocumentFromData(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size))));
    if (!document)
        return 0;
    if (document->needsPassword() && !document->authenticate(QString()))
        return 0;
    const int pages = document->numPages();
    // Beyond the end as well: an index past a wrong count must fail cleanly.
    for (int index = 0; index < std::min(pages, 2) + 1; ++index) {
        std::unique_ptr<MuPDF::Page> page(document->page(index));
        if (!page)
            continue;
        // Small renders keep the fuzzer fast; the caps are tested elsewhere.
        const QSizeF points = page->size();
        const qreal side = std::max(points.width(), points.height());
        const float scale = side > 64.0 ? float(64.0 / side) : 1.0f;
        page->renderImage(scale, scale, 90.0f);
        const QSize whole = page->imageSize(scale);
        page->renderArea(scale, QRect(QPoint(whole.width() / 2, 0), QSize(16, 16)));
        // A page that outlives its document must stay harmless.
        if (index == 1) {
            document.reset();
            page->renderImage(scale, scale);
            break;
        }
    }
    return 0;
}
