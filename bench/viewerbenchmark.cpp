/*
 * Measures the datasheet viewer. It writes a four-page A4 datasheet into a temporary directory,
 * opens it in a viewer window at the highest zoom, and times page turns and zoom steps until the
 * view is painted. The viewer's toolbar actions are found by their text and its picture label by
 * object name. The medians of the timed rounds go into the shared report, followed by the
 * process's peak memory. A second window then opens a PDF of huge JPEG pages and reports how far
 * the peak grows above a baseline. A missing file, action or render makes a measurement fail or be
 * skipped.
 */
#include "bench/viewerbenchmark.h"

#include "app/processmemory.h"
#include "tests/support/testpdf.h"
#include "viewer/datasheetpreviewwindow.h"
#include "viewer/label_datasheet.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QToolBar>
#include <QWindow>

#include <cmath>
#include <functional>

namespace {

// A window of this size on a common screen; at zoom 10 it shows about a
// hundredth of the page.
const QSize windowSize(1000, 1000);

// Looks through the actions of the toolbar named "myToolBar" for one whose text matches exactly,
// and gives nullptr when none does.
QAction *action(DatasheetPreviewWindow &window, const char *text)
{
    const auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("myToolBar"));
    const auto actions = toolBar->actions();
    for (QAction *candidate : actions) {
        if (candidate->text() == QLatin1String(text))
            return candidate;
    }
    return nullptr;
}

// Shows the window and waits until it can be painted.
void showSized(QWidget &window, const QSize &size)
{
    window.resize(size);
    window.show();
    QElapsedTimer waited;
    waited.start();
    // Handles events in slices of up to 50 ms until the window is exposed, and gives up after 5
    // seconds so that a headless platform cannot hang the run.
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

ViewerBenchmark::ViewerBenchmark(int runs, BenchReport &report) : m_runs(runs), m_report(report)
{}

bool ViewerBenchmark::writeDatasheet(const QString &path)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one unit is one point, so with zero margins the A4 page is about 595 x
    // 842 units, and x from 40 to 555 leaves a margin of 40 on each side.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // A fixed seed gives the same photograph, and so the same PDF, on every run.
    QRandomGenerator random(18);
    QImage photo(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 800, y * 255 / 600, int(random.bounded(256))));
    }
    const QString sentence = QStringLiteral(
        "The device operates from 2.7 V to 5.5 V and draws 1.2 mA typical at 25 °C; outputs source 20 mA. ");
    for (int page = 0; page < 4; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(QFont(QStringLiteral("Sans"), 18, QFont::Bold));
        painter.drawText(QRectF(40, 30, 515, 30), QStringLiteral("TRV%1 Precision Amplifier").arg(page + 1));
        painter.setFont(QFont(QStringLiteral("Sans"), 8));
        painter.drawText(QRectF(40, 70, 515, 200), Qt::TextWordWrap, sentence.repeated(14));
        // An electrical characteristics table.
        for (int row = 0; row <= 16; ++row)
            painter.drawLine(QPointF(40, 280 + row * 14), QPointF(555, 280 + row * 14));
        for (int column = 0; column <= 5; ++column)
            painter.drawLine(QPointF(40 + column * 103, 280), QPointF(40 + column * 103, 504));
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 5; ++column)
                painter.drawText(QPointF(44 + column * 103, 291 + row * 14),
                                 QStringLiteral("%1.%2 mV").arg(row * 3 + column).arg(row % 10));
        }
        // A typical-performance curve.
        QPainterPath curve;
        curve.moveTo(40, 650);
        // 2000 segments 0.12 apart reach x 280 (40 + 2000 * 0.12), drawing a damped sine of
        // amplitude 80 about y 650 inside the frame from y 550 to 750.
        for (int i = 1; i <= 2000; ++i)
            curve.lineTo(40 + i * 0.12, 650 - 80 * std::sin(i / 150.0) * std::exp(-i / 1500.0));
        painter.drawRect(QRectF(40, 550, 240, 200));
        painter.drawPath(curve);
        painter.drawImage(QRectF(300, 550, 255, 191), photo);
    }
    return painter.end();
}

void ViewerBenchmark::run()
{
    const QString pdf = m_dir.filePath(QStringLiteral("datasheet.pdf"));
    // Any failure here is reported under the page-turn name, which then stands for the whole
    // viewer measurement.
    if (!m_dir.isValid() || !writeDatasheet(pdf)) {
        m_report.fail(QStringLiteral("viewer_page_turn"), QStringLiteral("cannot write the datasheet"));
        return;
    }

    DatasheetPreviewWindow window;
    showSized(window, windowSize);
    window.openFile(QFileInfo(pdf));
    QAction *next = action(window, "Next page");
    QAction *previous = action(window, "Previous page");
    QAction *zoomIn = action(window, "Zoom in");
    QAction *zoomOut = action(window, "Zoom out");
    auto *picture = window.findChild<Label_Datasheet *>(QStringLiteral("picture"));
    if (!next || !previous || !zoomIn || !zoomOut || !picture) {
        m_report.fail(QStringLiteral("viewer_page_turn"), QStringLiteral("the viewer has no page actions"));
        return;
    }
    // Triggers zoom in until the window reports the maximum, so every later step works at the
    // highest zoom.
    while (window.zoomFactor() < DatasheetPreviewWindow::maximumZoom)
        zoomIn->trigger();
    QCoreApplication::processEvents();

    // Each step is timed until the view shows its result: the paint starts
    // the renders on the viewer's workers, and the tiles that outlast its
    // wait are painted when they come.
    auto timed = [&](const std::function<void(int)> &step) {
        QList<double> times;
        // Round 0 is an untimed warm-up, so each step runs m_runs + 1 times and only the last
        // m_runs are timed.
        for (int round = 0; round <= m_runs; ++round) {
            QElapsedTimer clock;
            clock.start();
            step(round);
            picture->repaint();
            // A repaint that leaves renders pending waits for the workers' results and then paints
            // once more, so the time includes the tiles that arrive late.
            if (picture->pendingRenders() > 0) {
                while (picture->pendingRenders() > 0)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                picture->repaint();
            }
            if (round > 0)
                times << clock.nsecsElapsed() / 1e6;
        }
        return BenchReport::median(times);
    };
    const int rendersBefore = picture->renderCount();
    // Even rounds go forward and odd rounds go back: round 0 turns to page 2, round 1 back to page
    // 1, and so on.
    const double pageTurn = timed([&](int round) { (round % 2 ? previous : next)->trigger(); });
    // Each turn shows another page, which must have been rendered to count.
    if (picture->renderCount() - rendersBefore <= m_runs) {
        m_report.fail(QStringLiteral("viewer_page_turn"), QStringLiteral("the pages were not painted"));
        return;
    }
    m_report.add(QStringLiteral("viewer_page_turn"), BenchReport::Kind::Milliseconds, pageTurn,
                 QStringLiteral("at zoom 10 on A4, until painted"));
    // Round 0 zooms out from the maximum and round 1 zooms back in, so the view alternates between
    // the two highest zoom levels.
    m_report.add(QStringLiteral("viewer_zoom_step"), BenchReport::Kind::Milliseconds,
                 timed([&](int round) { (round % 2 ? zoomIn : zoomOut)->trigger(); }),
                 QStringLiteral("between zoom 9.9 and 10, until painted"));
    // Read here, before the catalogue benchmark runs, so that the peak reflects only the viewer.
    m_report.add(QStringLiteral("viewer_peak_mb"), BenchReport::Kind::Megabytes,
                 ProcessMemory::peakResidentMegabytes(),
                 QStringLiteral("the process's peak while viewing, before the catalogue"));
    m_report.addInfo(QStringLiteral("Viewer: %1 x %2 window, the page at zoom 10 is %3 x %4 pixels.")
                         .arg(windowSize.width())
                         .arg(windowSize.height())
                         .arg(picture->width())
                         .arg(picture->height()));
    measureHugeImages();
}

// Two A4 pages each covered by a colour JPEG of 20000 x 20000 pixels, which
// MuPDF decodes from its start for every part it draws, in a large window:
// zoomed to the most, turned, and fitted.
void ViewerBenchmark::measureHugeImages()
{
    const QString name = QStringLiteral("viewer_jpeg_peak_mb");
    const QString pdf = m_dir.filePath(QStringLiteral("scans.pdf"));
    if (!writeHugeImagePdf(pdf, QSize(20000, 20000), {0, 128}, HugeImageEncoding::RgbJpeg)) {
        m_report.fail(name, QStringLiteral("cannot write the datasheet"));
        return;
    }
    DatasheetPreviewWindow window;
    // A larger window than the first measurement, so that more tiles of each huge page are painted
    // at once.
    showSized(window, QSize(1600, 1000));
    auto *picture = window.findChild<Label_Datasheet *>(QStringLiteral("picture"));
    QAction *next = action(window, "Next page");
    QAction *zoomIn = action(window, "Zoom in");
    QAction *fitWidth = action(window, "Fit width");
    if (!picture || !next || !zoomIn || !fitWidth) {
        m_report.fail(name, QStringLiteral("the viewer has no page actions"));
        return;
    }
    // Paints, waits until no render is pending and paints again, so each step's decoding is
    // complete before the next step starts.
    const auto paintAll = [picture] {
        picture->repaint();
        while (picture->pendingRenders() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        picture->repaint();
    };
    // The peak is reset first so that the figure covers only this viewing; where it cannot be
    // reset the measurement is skipped and not failed.
    if (!ProcessMemory::resetPeak()) {
        m_report.skip(name, QStringLiteral("the system does not tell peak memory"));
        return;
    }
    // Resident memory before the file is opened is the baseline: the figure reported is the peak
    // minus this baseline.
    const double before = ProcessMemory::residentMegabytes();
    window.openFile(QFileInfo(pdf));
    // Zooms to the maximum, turns to the second page and then fits the width, painting completely
    // after each step, so the peak covers every one of them.
    while (window.zoomFactor() < DatasheetPreviewWindow::maximumZoom)
        zoomIn->trigger();
    paintAll();
    next->trigger();
    paintAll();
    fitWidth->trigger();
    paintAll();
    m_report.add(name, BenchReport::Kind::Megabytes, ProcessMemory::peakResidentMegabytes() - before,
                 QStringLiteral("growth while two pages of 20000 x 20000 JPEG are zoomed to 10, turned and "
                                "fitted in a 1600 x 1000 window"));
}
