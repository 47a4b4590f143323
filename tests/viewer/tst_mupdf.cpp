/*
 * Exercises the MuPDF wrapper directly: loading from a path or from memory, counting and sizing
 * pages, rendering whole pages and parts at a given scale and rotation, capping huge renders,
 * running prepared renders on another thread, and freeing pages and documents in either order. One
 * three-page PDF of 200 x 300, 300 x 200 and 595 x 842 points is written once and shared by every
 * slot. Each slot loads its own Document and takes Pages from it, mostly through unique_ptr. Only
 * the last slot deletes them by hand to control the order.
 */
#include "tests/support/testmain.h"
#include "tests/support/testpdf.h"
#include "viewer/mupdf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

// Each channel may be up to 40 so that near-black anti-aliased pixels still count, but the pixel
// must be fully opaque.
bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40 && qAlpha(pixel) == 255;
}

// Exact opaque white, so a transparent background fails this check rather than passing as white.
bool isWhite(QRgb pixel)
{
    return pixel == qRgba(255, 255, 255, 255);
}

} // namespace

class TestMuPDF : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Set in initTestCase and read by every later slot, so it must be valid before any test runs.
    QString m_pdf;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The name reaches MuPDF in the file system's encoding.
        m_pdf = m_dir.filePath(QStringLiteral("Datenblatt Ω µA ёж.pdf"));
        QVERIFY(writeTestPdf(m_pdf, {QSizeF(200, 300), QSizeF(300, 200), QSizeF(595, 842)}));
    }

    void opensNonAsciiPathAndCountsPages()
    {
        std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(m_pdf));
        QVERIFY(document);
        QCOMPARE(document->numPages(), 3);
        const QSizeF sizes[] = {QSizeF(200, 300), QSizeF(300, 200), QSizeF(595, 842)};
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<MuPDF::Page> page(document->page(i));
            QVERIFY(page);
            QCOMPARE(page->size(), sizes[i]);
        }
    }

    void refusesPagesOutsideTheDocument()
    {
        std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(m_pdf));
        QVERIFY(document);
        // Both checks fall just outside the valid range 0..2, one below the first page and one
        // past the last; index 2 shows the upper bound itself is accepted.
        QVERIFY(!std::unique_ptr<MuPDF::Page>(document->page(-1)));
        QVERIFY(!std::unique_ptr<MuPDF::Page>(document->page(3)));
        QVERIFY(std::unique_ptr<MuPDF::Page>(document->page(2)));
    }

    void failsCleanlyOnFilesThatAreNoDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QStringLiteral("notes.pdf")
                              << QByteArray("Just some text, no PDF at all.\n");
        QTest::newRow("empty") << QStringLiteral("empty.pdf") << QByteArray();
        QTest::newRow("header only") << QStringLiteral("header.pdf") << QByteArray("%PDF-1.4\n%%EOF\n");
        // "-" is a marker meaning no file is written, so the path does not exist;
        // loadDocumentFromData still receives the single byte "-".
        QTest::newRow("missing") << QStringLiteral("missing.pdf") << QByteArray("-");
    }

    void failsCleanlyOnFilesThatAreNoDocument()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        if (content != "-") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Both entry points must refuse the same content, the file one by its path and the memory
        // one by the bytes.
        QVERIFY(!std::unique_ptr<MuPDF::Document>(MuPDF::loadDocument(path)));
        QVERIFY(!std::unique_ptr<MuPDF::Document>(MuPDF::loadDocumentFromData(content)));
    }

    // The bytes are the document's own: the caller's buffer may be reused at
    // once, as the fuzzer's is.
    void opensFromMemoryLikeFromFile()
    {
        QFile file(m_pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        std::unique_ptr<MuPDF::Document> fromFile(MuPDF::loadDocument(m_pdf));
        std::unique_ptr<MuPDF::Document> fromMemory(
            MuPDF::loadDocumentFromData(QByteArray::fromRawData(bytes.constData(), bytes.size())));
        QVERIFY(fromMemory);
        // Zeroing the caller's buffer after loading: if the document still pointed into it, the
        // page count and render below would see only zeros.
        bytes.fill('\0');
        QCOMPARE(fromMemory->numPages(), 3);
        std::unique_ptr<MuPDF::Page> expected(fromFile->page(2));
        std::unique_ptr<MuPDF::Page> page(fromMemory->page(2));
        QVERIFY(page);
        QCOMPARE(page->size(), QSizeF(595, 842));
        // Renders from both sources at half scale must match pixel for pixel.
        QCOMPARE(page->renderImage(0.5f, 0.5f), expected->renderImage(0.5f, 0.5f));
    }

    void rendersAtScaleAndRotation_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("rotation");
        QTest::addColumn<QSize>("size");
        // Black box centre (70, 75) on the 200 x 300 page, where it lands.
        QTest::addColumn<QPoint>("boxCentre");
        QTest::newRow("scale 1") << 1.0f << 0.0f << QSize(200, 300) << QPoint(70, 75);
        QTest::newRow("scale 2") << 2.0f << 0.0f << QSize(400, 600) << QPoint(140, 150);
        // 75 x 0.5 is 37.5, which falls in pixel row 37.
        QTest::newRow("scale 0.5") << 0.5f << 0.0f << QSize(100, 150) << QPoint(35, 37);
        // A 90-degree turn sends point (x, y) to (300 - y, x) in the 300 x 200 image, so (70, 75)
        // lands at (225, 70).
        QTest::newRow("rotated 90") << 1.0f << 90.0f << QSize(300, 200) << QPoint(300 - 75, 70);
        QTest::newRow("rotated 180") << 1.0f << 180.0f << QSize(200, 300) << QPoint(200 - 70, 300 - 75);
    }

    void rendersAtScaleAndRotation()
    {
        QFETCH(float, scale);
        QFETCH(float, rotation);
        QFETCH(QSize, size);
        QFETCH(QPoint, boxCentre);
        std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(m_pdf));
        QVERIFY(document);
        std::unique_ptr<MuPDF::Page> page(document->page(0));
        QVERIFY(page);
        const QImage image = page->renderImage(scale, scale, rotation);
        QCOMPARE(image.format(), QImage::Format_RGBA8888);
        QCOMPARE(image.size(), size);
        QVERIFY(isBlack(image.pixel(boxCentre)));
        // Nothing is painted near the corners: opaque white, not transparent.
        for (const QPoint corner : {QPoint(2, 2), QPoint(size.width() - 3, size.height() - 3)})
            QVERIFY(isWhite(image.pixel(corner)));
    }

    void placesTheBoxPixelExactly()
    {
        std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(m_pdf));
        std::unique_ptr<MuPDF::Page> page(document->page(0));
        const QImage image = page->renderImage(2.0f, 2.0f, 0.0f);
        // The box spans x 50..90 and y 60..90 points, so 100..180 and 120..180 pixels.
        QVERIFY(isBlack(image.pixel(101, 121)));
        QVERIFY(isBlack(image.pixel(178, 178)));
        // The white probes sit a few pixels outside each box edge (97 < 100, 183 > 180, 117 < 120,
        // 192 > 180), so blurred edges do not blur the result.
        QVERIFY(isWhite(image.pixel(97, 150)));
        QVERIFY(isWhite(image.pixel(183, 150)));
        QVERIFY(isWhite(image.pixel(140, 117)));
        QVERIFY(isWhite(image.pixel(110, 192)));
    }

    void capsHugeRendersKeepingProportions()
    {
        std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(m_pdf));
        std::unique_ptr<MuPDF::Page> page(document->page(2));
        // Zoom 10 on a tall screen: over 130 000 pixels high uncapped.
        const QImage image = page->renderImage(160.0f, 160.0f, 0.0f);
        QVERIFY(!image.isNull());
        // Both the side cap and the total pixel cap must hold at once, whichever of them binds.
        QVERIFY(image.width() <= MuPDF::Page::maxImageSide && image.height() <= MuPDF::Page::maxImageSide);
        QVERIFY(qint64(image.width()) * image.height() <= MuPDF::Page::maxImagePixels);
        // Capping scales both axes alike: the ratio must stay within 0.01 of 595 / 842, about
        // 0.707.
        QVERIFY(qAbs(double(image.width()) / image.height() - 595.0 / 842.0) < 0.01);
        // A zero horizontal scale yields a null image instead of an empty or failed render.
        QVERIFY(page->renderImage(0.0f, 1.0f, 0.0f).isNull());
    }

    // A part of the page rendered alone is the same part of the whole page's
    // image, so that tiles put side by side make the page without seams.
    void rendersAPartLikeTheSamePartOfTheWhole_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected"); // the part of the whole image; empty for none
        QTest::newRow("across the box") << QRect(90, 110, 100, 80) << QRect(90, 110, 100, 80);
        QTest::newRow("over the right edge, clipped")
            << QRect(350, 500, 512, 512) << QRect(350, 500, 50, 100);
        // x 512 already lies past the image width of 400, so nothing of the page is inside.
        QTest::newRow("outside the page") << QRect(512, 0, 512, 512) << QRect();
    }

    void rendersAPartLikeTheSamePartOfTheWhole()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(m_pdf));
        std::unique_ptr<MuPDF::Page> page(document->page(0));
        // 200 x 300 points at scale 2; the expected rectangles are given in this pixel space.
        QCOMPARE(page->imageSize(2.0f), QSize(400, 600));
        const QImage part = page->renderArea(2.0f, area);
        if (expected.isEmpty()) {
            QVERIFY(part.isNull());
            return;
        }
        QCOMPARE(part.size(), expected.size());
        // Pixel equality with the matching part of the full render is what lets tiles join without
        // seams.
        QCOMPARE(part, page->renderImage(2.0f, 2.0f, 0.0f).copy(expected));
    }

    // A part prepared on one thread renders on another, the same as it
    // renders in place, even when its page and document have gone by then;
    // one cancelled renders nothing. Run under the sanitizers, this shows
    // the render holds what it needs and releases it once.
    void aPreparedPartRendersOnAnotherThread()
    {
        const QRect area(90, 110, 100, 80);
        std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(m_pdf));
        std::unique_ptr<MuPDF::Page> page(document->page(0));
        const QImage inPlace = page->renderArea(2.0f, area);
        QVERIFY(!inPlace.isNull());
        std::unique_ptr<MuPDF::AreaRender> render(page->prepareArea(2.0f, area));
        std::unique_ptr<MuPDF::AreaRender> cancelled(page->prepareArea(2.0f, area));
        QVERIFY(render && cancelled);
        // An area wholly off the page gives no render object at all, not one that draws nothing.
        QVERIFY(!page->prepareArea(2.0f, QRect(512, 0, 512, 512))); // outside the page
        // Page and document are destroyed before either render runs, so each render must hold what
        // it uses.
        page.reset();
        document.reset();

        cancelled->cancel();
        QImage rendered;
        // Starts as a non-null 1 x 1 image, so the later isNull check shows run returned a null
        // image and not that the line never ran.
        QImage nothing(1, 1, QImage::Format_RGB32);
        std::unique_ptr<QThread> worker(QThread::create([&] {
            rendered = render->run();
            nothing = cancelled->run();
            // The renders are also destroyed on the worker thread, so their release must not
            // depend on the thread that created them.
            render.reset();
            cancelled.reset();
        }));
        worker->start();
        // A hung render fails the test after 30 seconds instead of blocking the run.
        QVERIFY(worker->wait(30000));
        QCOMPARE(rendered, inPlace);
        QVERIFY(nothing.isNull());
    }

    // Run under the sanitizers, these show each MuPDF object released once.
    void releasesPageAndDocumentInEitherOrder()
    {
        {
            auto *document = MuPDF::loadDocument(m_pdf);
            QVERIFY(document);
            auto *page = document->page(1);
            QVERIFY(page);
            // First case: the page is deleted first, and the document must still work afterwards.
            delete page;
            QCOMPARE(document->numPages(), 3);
            delete document;
        }
        {
            auto *document = MuPDF::loadDocument(m_pdf);
            QVERIFY(document);
            auto *first = document->page(0);
            auto *second = document->page(1);
            // Second case: the document goes first while both pages are still alive.
            delete document;
            // The pages now own nothing and say so instead of touching freed memory.
            QVERIFY(first->size().isEmpty());
            QVERIFY(first->renderImage(1.0f, 1.0f, 0.0f).isNull());
            delete first;
            // This page is never used after its document is gone; deleting it alone must also
            // release its resources only once.
            delete second;
        }
    }
};

TRELVIK_TEST_MAIN(TestMuPDF)
#include "tst_mupdf.moc"
