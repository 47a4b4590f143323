// Datasheets as they come from outside: cut short, overwritten, misnamed,
// lying about their pages, with absurd page boxes or thousands of pages. The
// viewer must either show them or say in its picture what went wrong, never
// crash, hang, or leave the previous document on screen, and never pop up a
// box nobody expects.

#include "tests/support/fifo.h"
#include "tests/support/peakmemory.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "tests/support/testpdf.h"
#include "tests/viewer/viewertesting.h"
#include "viewer/datasheetpreviewwindow.h"
#include "viewer/label_datasheet.h"
#include "viewer/tilerenderer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>

Q_DECLARE_METATYPE(HugeImageEncoding)

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

// Bytes that look like nothing, the same on every run.
QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// A one-page PDF with the given page dictionary entries and a black box.
QList<QByteArray> onePage(const QByteArray &entries, const QByteArray &count = "1")
{
    return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count " + count + " >>",
            "<< /Type /Page /Parent 2 0 R " + entries + " /Contents 4 0 R >>",
            rawPdfStream("0 g 50 50 40 30 re f")};
}

} // namespace

class TestHostileDatasheets : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_good; // three pages

    QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_good = file(QStringLiteral("good.pdf"));
        QVERIFY(writeTestPdf(m_good, {QSizeF(200, 300), QSizeF(200, 300), QSizeF(200, 300)}));
        const QByteArray good = readAll(m_good);
        QVERIFY(good.size() > 1000);

        // Cut short as by an interrupted download: the cross-reference table
        // at the end is gone, and so is the last page's content.
        QVERIFY(writeAll(file(QStringLiteral("truncated.pdf")), good.left(good.size() * 2 / 3)));
        QVERIFY(writeAll(file(QStringLiteral("header only.pdf")), good.left(20)));
        // A PDF header followed by nothing MuPDF can use.
        QVERIFY(writeAll(file(QStringLiteral("garbage.pdf")), "%PDF-1.7\n" + noise(64 * 1024, 1)));
        // The middle of a good file overwritten, offsets and all.
        QByteArray damaged = good;
        damaged.replace(good.size() / 3, good.size() / 3, noise(good.size() / 3, 2));
        QVERIFY(writeAll(file(QStringLiteral("overwritten.pdf")), damaged));

        // Files named as images that are none, or only the start of one.
        QVERIFY(writeAll(file(QStringLiteral("datasheet.png")), good));
        QVERIFY(writeAll(file(QStringLiteral("noise.png")), noise(4096, 3)));
        QImage photo(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        const QString png = file(QStringLiteral("photo.png"));
        QVERIFY(photo.save(png));
        const QByteArray pngBytes = readAll(png);
        QVERIFY(writeAll(file(QStringLiteral("truncated.png")), pngBytes.left(pngBytes.size() / 2)));
        QVERIFY(writeAll(file(QStringLiteral("png header only.png")), pngBytes.left(33)));

        // Page trees that lie about their size, and page boxes no printer knows.
        QVERIFY(writeRawPdf(file(QStringLiteral("count too high.pdf")),
                            onePage("/MediaBox [0 0 200 300]", "2147483647")));
        QVERIFY(writeRawPdf(file(QStringLiteral("count negative.pdf")),
                            onePage("/MediaBox [0 0 200 300]", "-5")));
        QVERIFY(writeRawPdf(file(QStringLiteral("huge box.pdf")), onePage("/MediaBox [0 0 1e9 1e9]")));
        QVERIFY(writeRawPdf(file(QStringLiteral("huge user unit.pdf")),
                            onePage("/MediaBox [0 0 14400 14400] /UserUnit 75000")));
        QVERIFY(writeRawPdf(file(QStringLiteral("flat box.pdf")), onePage("/MediaBox [0 0 200 0]")));
        QVERIFY(writeRawPdf(file(QStringLiteral("tiny box.pdf")), onePage("/MediaBox [0 0 1e-30 1e-30]")));
        QVERIFY(writeRawPdf(file(QStringLiteral("overflowing box.pdf")),
                            onePage("/MediaBox [-1e400 -3.4e38 1e400 3.4e38] /Rotate 90")));
        QVERIFY(writeRawPdf(file(QStringLiteral("inverted box.pdf")),
                            onePage("/MediaBox [200 300 0 0] /Rotate 45")));
        QVERIFY(writeRawPdf(file(QStringLiteral("box of text.pdf")), onePage("/MediaBox (no numbers)")));
    }

    // Each is opened after a good document was turned to its second page.
    // The expected states are what MuPDF 1.21 makes of the damage: where it
    // can repair a file the viewer shows what it recovered.
    void showsOrExplainsEveryDamagedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        // Part of the message shown in place of the page; empty when the
        // first page shows.
        QTest::addColumn<QString>("message");
        // The page tree was in the part cut off.
        QTest::newRow("truncated PDF") << "truncated.pdf"
                                       << "0/0 --"
                                       << "has no pages";
        QTest::newRow("PDF header only") << "header only.pdf"
                                         << "0/0 --"
                                         << "Can't open";
        QTest::newRow("noise after a PDF header") << "garbage.pdf"
                                                  << "0/0 --"
                                                  << "Can't open";
        // Repaired by scanning the file for its objects.
        QTest::newRow("middle overwritten") << "overwritten.pdf"
                                            << "1/3 ->" << QString();
        QTest::newRow("PDF named .png") << "datasheet.png"
                                        << "0/0 --"
                                        << "Can't open";
        QTest::newRow("noise named .png") << "noise.png"
                                          << "0/0 --"
                                          << "Can't open";
        QTest::newRow("PNG cut in half") << "truncated.png"
                                         << "0/0 --"
                                         << "Can't open";
        QTest::newRow("PNG header only") << "png header only.png"
                                         << "0/0 --"
                                         << "Can't open";
        QTest::newRow("page count far too high") << "count too high.pdf"
                                                 << "1/2147483647 ->" << QString();
        QTest::newRow("negative page count") << "count negative.pdf"
                                             << "0/0 --"
                                             << "Can't open";
        QTest::newRow("MediaBox of 1e9 points") << "huge box.pdf"
                                                << "1/1 --" << QString();
        QTest::newRow("UserUnit of 75000") << "huge user unit.pdf"
                                           << "1/1 --" << QString();
        QTest::newRow("MediaBox without height") << "flat box.pdf"
                                                 << "1/1 --" << QString();
        QTest::newRow("MediaBox of 1e-30 points") << "tiny box.pdf"
                                                  << "1/1 --" << QString();
        QTest::newRow("MediaBox beyond float") << "overflowing box.pdf"
                                               << "1/1 --" << QString();
        QTest::newRow("MediaBox upside down, rotated 45") << "inverted box.pdf"
                                                          << "1/1 --" << QString();
        QTest::newRow("MediaBox of text") << "box of text.pdf"
                                          << "1/1 --" << QString();
    }

    void showsOrExplainsEveryDamagedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_good));
        viewer.trigger("Next page");
        QCOMPARE(viewer.state(), QStringLiteral("2/3 <>"));

        viewer.window.openFile(QFileInfo(file(name)));
        QCOMPARE(viewer.state(), state);
        const QString text = viewer.picture->text();
        if (message.isEmpty()) {
            QVERIFY2(viewer.picture->hasPage(), qPrintable(text));
            QVERIFY(text.isEmpty());
            // What is shown can be zoomed and fitted without trouble.
            viewer.trigger("Zoom in");
            viewer.trigger("Fit width");
            viewer.trigger("Fit page");
            QVERIFY(viewer.picture->hasPage());
        } else {
            QVERIFY(!viewer.picture->hasPage());
            QVERIFY2(text.contains(message) && text.contains(name), qPrintable(text));
        }
        VERIFY_PROMPTS(prompts);
        // And the next good file shows as usual.
        viewer.window.openFile(QFileInfo(m_good));
        QCOMPARE(viewer.state(), QStringLiteral("1/3 ->"));
        QVERIFY(viewer.picture->hasPage());
    }

    // Only a file is read: a folder or a pipe named like a document is
    // refused, and the pipe is never opened (its open would wait for ever).
    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
#ifdef Q_OS_UNIX
        QTest::newRow("pipe") << "pipe";
#endif
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, kind);
        const QString path = file(kind + QStringLiteral(".pdf"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
        if (kind == QLatin1String("pipe"))
            QVERIFY(makeFifo(path));
        const FifoUnblocker unblocker(kind == QLatin1String("pipe") ? path : QString());
#endif
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_good));
        viewer.window.openFile(QFileInfo(path));
        QCOMPARE(viewer.state(), QStringLiteral("0/0 --"));
        QVERIFY(!viewer.picture->hasPage());
        const QString text = viewer.picture->text();
        QVERIFY2(text.contains(QLatin1String("not a document")) && text.contains(kind), qPrintable(text));
    }

    // A page count read from the file is only a claim: the pages it promises
    // beyond those that exist say so one by one.
    void pagesPromisedButMissingSaySo()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(file(QStringLiteral("count too high.pdf"))));
        viewer.trigger("Next page");
        QCOMPARE(viewer.state(), QStringLiteral("2/2147483647 <>"));
        QVERIFY(!viewer.picture->hasPage());
        QVERIFY(viewer.picture->text().contains(QLatin1String("page 2")));
        viewer.goToPage(QStringLiteral("2147483647"));
        QCOMPARE(viewer.state(), QStringLiteral("2147483647/2147483647 <-"));
        QVERIFY(!viewer.picture->hasPage());
        viewer.goToPage(QStringLiteral("1"));
        QVERIFY(viewer.picture->hasPage());
    }

    // Forms drawing forms: 60 KB that make a page of ten thousand paths of
    // ten thousand points each, which would take most of a gigabyte to
    // record. The page fails when its drawing outgrows the document's
    // memory budget. (Few large paths rather than many small ones keep the
    // test quick under the sanitizers, which slow every allocation.)
    void refusesAPageThatOutgrowsTheMemoryBudget()
    {
        const QByteArray zigzag = "0 0 m " + QByteArray("1 1 l 2 0 l ").repeated(5000) + "f\n";
        const QString path = file(QStringLiteral("forms.pdf"));
        QVERIFY(writeRawPdf(
            path, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R"
                   " /Resources << /XObject << /B 6 0 R >> >> >>",
                   rawPdfStream(QByteArray("/B Do\n").repeated(100)),
                   rawPdfStream(zigzag).replace("<<", "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100]"),
                   rawPdfStream(QByteArray("/A Do\n").repeated(100))
                       .replace("<<", "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100]"
                                      " /Resources << /XObject << /A 5 0 R >> >>")}));
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(path));
        QCOMPARE(viewer.state(), QStringLiteral("1/1 --"));
        QVERIFY(!viewer.picture->hasPage());
        // Said as what it is, not as a damaged page.
        QVERIFY2(viewer.picture->text().contains(QLatin1String("page 1")) &&
                     viewer.picture->text().contains(QLatin1String("memory")),
                 qPrintable(viewer.picture->text()));
        // The memory went with the page: the next file shows.
        viewer.window.openFile(QFileInfo(m_good));
        QCOMPARE(viewer.state(), QStringLiteral("1/3 ->"));
        QVERIFY(viewer.picture->hasPage());
    }

    // Two pages each covered by one huge image, zoomed to the maximum, paged
    // and fitted in a large window. What a document may hold is the code's
    // promise, not the machine's: it must not grow with the workers the
    // machine's cores allow, nor with how the image is encoded. The images
    // are colour JPEGs, which are decoded from their start whatever part is
    // drawn.
    void pagesOfHugeImagesRenderInBoundedMemory_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<HugeImageEncoding>("encoding");
        QTest::addColumn<int>("side");
        QTest::newRow("1 worker") << 1 << HugeImageEncoding::RgbJpeg << 20000;
        QTest::newRow("2 workers") << 2 << HugeImageEncoding::RgbJpeg << 20000;
        QTest::newRow("4 workers") << 4 << HugeImageEncoding::RgbJpeg << 20000;
        // Decoded by libjpeg in memory of its own, 190 MB for the whole
        // image's coefficients, at every part drawn.
        QTest::newRow("progressive") << 4 << HugeImageEncoding::ProgressiveJpeg << 8000;
    }
    void pagesOfHugeImagesRenderInBoundedMemory()
    {
        QFETCH(int, workers);
        QFETCH(HugeImageEncoding, encoding);
        QFETCH(int, side);
        const QString path = file(QStringLiteral("scans-%1-%2.pdf").arg(int(encoding)).arg(side));
        if (!QFileInfo::exists(path))
            QVERIFY(writeHugeImagePdf(path, QSize(side, side), {0, 128}, encoding));
        TileRenderer::setWorkerCount(workers);
        const auto defaultWorkers = qScopeGuard([] { TileRenderer::setWorkerCount(0); });
        Viewer viewer;
        viewer.window.resize(1600, 1000);
        QVERIFY(viewer.show());
        bool painted = false;
        const double growth = peakGrowthMb([&] {
            viewer.window.openFile(QFileInfo(path));
            viewer.picture->repaint();
            while (viewer.window.zoomFactor() < DatasheetPreviewWindow::maximumZoom)
                viewer.click("Zoom in");
            viewer.picture->repaint();
            viewer.click("Next page");
            painted = viewer.waitUntilPainted();
            viewer.click("Fit width");
            viewer.click("Previous page");
            painted = painted && viewer.waitUntilPainted();
        });
        QVERIFY(painted);
        // MuPDF's cache, one render's decoding and the tiles a window of
        // this size keeps: about 45 MB, the same in every row. Renders side
        // by side, each decoding its own part of the image into the cache,
        // took 110 to 270 MB.
        QVERIFY2(growth < 100, qPrintable(QStringLiteral("%1 MB").arg(growth)));
        QCOMPARE(viewer.state(), QStringLiteral("1/2 ->"));
        QVERIFY(viewer.picture->hasPage() && viewer.picture->text().isEmpty());
        QVERIFY(!viewer.picture->pageFailed());
    }

    // Thousands of pages open like one: only the page on display is loaded,
    // and every page, the last one too, can be reached.
    void opensThousandsOfPages()
    {
        const int count = 3000;
        QByteArray kids;
        QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                                  rawPdfStream("0 g 50 50 40 30 re f")};
        for (int i = 0; i < count; ++i) {
            // The last page is wide, so that it is told from the others.
            const QByteArray box = i + 1 == count ? "[0 0 600 200]" : "[0 0 200 300]";
            objects << "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Contents 3 0 R >>";
            kids += QByteArray::number(i + 4) + " 0 R ";
        }
        objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>";
        const QString path = file(QStringLiteral("thousands.pdf"));
        QVERIFY(writeRawPdf(path, objects));

        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(path));
        QCOMPARE(viewer.state(), QStringLiteral("1/3000 ->"));
        QVERIFY(viewer.picture->hasPage());
        const QSize portrait = viewer.picture->size();
        QVERIFY(portrait.height() > portrait.width());
        viewer.goToPage(QStringLiteral("3000"));
        QCOMPARE(viewer.state(), QStringLiteral("3000/3000 <-"));
        QVERIFY(viewer.picture->hasPage());
        QVERIFY(viewer.picture->size().width() > viewer.picture->size().height());
        viewer.trigger("Previous page");
        QCOMPARE(viewer.state(), QStringLiteral("2999/3000 <>"));
    }
};

TRELVIK_TEST_MAIN(TestHostileDatasheets)
#include "tst_hostiledatasheets.moc"
