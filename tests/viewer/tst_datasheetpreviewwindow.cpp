#include "app/globalsettings.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "tests/support/testpdf.h"
#include "tests/viewer/viewertesting.h"
#include "viewer/datasheetpreviewwindow.h"
#include "viewer/label_datasheet.h"

#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWheelEvent>

#include <memory>

namespace {

// Key clicks for any text: QTest::keyClicks knows only ASCII.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

} // namespace

class TestDatasheetPreviewWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_threePages; // tall pages, 200 x 600 points
    QString m_onePage;
    QString m_image;     // 123 x 45 pixels
    QString m_slowPages; // a black page, then a white one, each an image of 400 million pixels

    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_threePages = file("Datenblatt ёж.pdf");
        m_onePage = file("one.pdf");
        m_image = file("photo.png");
        QVERIFY(writeTestPdf(m_threePages, {QSizeF(200, 600), QSizeF(200, 600), QSizeF(200, 600)}));
        QVERIFY(writeTestPdf(m_onePage, {QSizeF(300, 200)}));
        QImage image(123, 45, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(m_image));
        QVERIFY(image.save(file("PHOTO.JPEG")));
        QVERIFY(QFile::copy(m_threePages, file("UPPER.PDF")));
        QFile text(file("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Not a datasheet.\n");

        // A tall page with a black box near its top-left corner, as stored,
        // then turned by the page's own /Rotate.
        for (int rotation : {0, 90, 180, 270}) {
            const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 600] /Rotate " +
                                    QByteArray::number(rotation) + " /Contents 4 0 R >>";
            QVERIFY(
                writeRawPdf(file(qPrintable(QStringLiteral("rotated %1.pdf").arg(rotation))),
                            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             page, rawPdfStream("0 g 50 510 40 30 re f")}));
        }
        QVERIFY(writeRawPdf(file("no pages.pdf"),
                            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}));
        // The second page is a page tree that contains itself: MuPDF counts
        // two pages and cannot load the second.
        QVERIFY(writeRawPdf(file("broken second page.pdf"),
                            {"<< /Type /Catalog /Pages 2 0 R >>",
                             "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 600] /Contents 4 0 R >>",
                             rawPdfStream("0 g 50 510 40 30 re f"),
                             "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 >>"}));
        QVERIFY(writeProtectedPdf(file("rotated 0.pdf"), file("protected.pdf"), "geheim", "owner"));
        QVERIFY(writeProtectedPdf(file("rotated 0.pdf"), file("owner only.pdf"), QByteArray(), "owner"));
        QVERIFY(writeProtectedPdf(file("rotated 0.pdf"), file("protected ru.pdf"), "пароль", "владелец",
                                  PdfEncryption::Aes256));
        // Older encryption holds the password's bytes in a one-byte encoding.
        QVERIFY(writeProtectedPdf(file("rotated 0.pdf"), file("protected de.pdf"),
                                  QStringLiteral("grüße").toLatin1(), "owner"));
        // 2.6 MB on disk in the report that found it; 3.6 GB decoded.
        QVERIFY(writeLargeTestPng(file("huge.png"), QSize(30000, 30000)));
        QImage strip(20000, 8, QImage::Format_RGB32);
        strip.fill(Qt::darkGreen);
        QVERIFY(strip.save(file("wide.jpg"), "JPEG"));
        m_slowPages = file("scans.pdf");
        QVERIFY(writeHugeImagePdf(m_slowPages, QSize(20000, 20000), {0, 255}));
    }

    void init() { GlobalSettings::clear(); }

    void startsEmpty()
    {
        Viewer viewer;
        QVERIFY(viewer.toolBar && viewer.pageField && viewer.pageCount && viewer.scrollArea &&
                viewer.picture);
        QCOMPARE(viewer.actions.size(), 6);
        QCOMPARE(viewer.toolBar->actions().size(), 10); // and two separators, the field and the count
        QCOMPARE(viewer.state(), QStringLiteral("0/0 --"));
        QVERIFY(viewer.enabled("Fit width") && viewer.enabled("Zoom in"));
        QCOMPARE(viewer.toolBar->iconSize(), QSize(24, 24));
        QVERIFY(!viewer.toolBar->isMovable());
    }

    void turnsPagesByButtonsKeysWheelAndField()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        QCOMPARE(viewer.state(), QStringLiteral("1/3 ->"));
        QVERIFY(!viewer.pictureSize().isEmpty());

        viewer.trigger("Next page");
        QCOMPARE(viewer.state(), QStringLiteral("2/3 <>"));
        QTest::keyClick(viewer.scrollArea, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(viewer.state(), QStringLiteral("3/3 <-"));
        viewer.trigger("Next page");
        QCOMPARE(viewer.state(), QStringLiteral("3/3 <-"));
        // Without Ctrl an arrow key scrolls and turns no page.
        QTest::keyClick(viewer.scrollArea, Qt::Key_Left);
        QCOMPARE(viewer.state(), QStringLiteral("3/3 <-"));
        QTest::keyClick(viewer.scrollArea, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(viewer.state(), QStringLiteral("2/3 <>"));

        viewer.wheel(QPoint(0, 120));
        QCOMPARE(viewer.state(), QStringLiteral("1/3 ->"));
        viewer.wheel(QPoint(0, -120));
        QCOMPARE(viewer.state(), QStringLiteral("2/3 <>"));
        // Sideways movement turns no page; a touchpad's small steps add up to
        // one page per notch.
        viewer.wheel(QPoint(-120, 0));
        QCOMPARE(viewer.state(), QStringLiteral("2/3 <>"));
        viewer.wheel(QPoint(0, -60));
        QCOMPARE(viewer.state(), QStringLiteral("2/3 <>"));
        viewer.wheel(QPoint(0, -60));
        QCOMPARE(viewer.state(), QStringLiteral("3/3 <-"));

        QVERIFY(QTest::qWaitForWindowActive(&viewer.window));
        viewer.typePage(QStringLiteral("1"));
        QTest::keyClick(viewer.pageField, Qt::Key_Return);
        QCOMPARE(viewer.state(), QStringLiteral("1/3 ->"));
        viewer.typePage(QStringLiteral("3"));
        QTest::keyClick(viewer.pageField, Qt::Key_Enter);
        QCOMPARE(viewer.state(), QStringLiteral("3/3 <-"));
        // A number beyond the document is not taken, and goes when the focus
        // leaves, so the field never names a page that is not shown.
        viewer.typePage(QStringLiteral("7"));
        QTest::keyClick(viewer.pageField, Qt::Key_Return);
        QCOMPARE(viewer.state(), QStringLiteral("7/3 <-"));
        viewer.scrollArea->setFocus(Qt::TabFocusReason);
        QCOMPARE(viewer.state(), QStringLiteral("3/3 <-"));
    }

    // An enabled page button that does nothing would be a lie.
    void onePageDocumentKeepsBothPageActionsOff()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_onePage));
        QCOMPARE(viewer.state(), QStringLiteral("1/1 --"));
        viewer.wheel(QPoint(0, -120));
        QCOMPARE(viewer.state(), QStringLiteral("1/1 --"));
        viewer.wheel(QPoint(0, 120));
        QCOMPARE(viewer.state(), QStringLiteral("1/1 --"));
    }

    void fitsAndZoomsWithinLimits()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        const QSize area = viewer.viewport();
        // A tall page: the height decides, and at zoom 1 it fits exactly.
        QCOMPARE(viewer.pictureSize().height(), area.height());

        viewer.trigger("Fit width");
        const int bar = viewer.scrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QVERIFY(qAbs(viewer.pictureSize().width() - (area.width() - bar)) <= 1);
        QVERIFY(qAbs(viewer.window.zoomFactor() - (area.width() - bar) / 200.0 / (area.height() / 600.0)) <
                1e-9);
        viewer.trigger("Fit page");
        QCOMPARE(viewer.window.zoomFactor(), 1.0);
        QCOMPARE(viewer.pictureSize().height(), area.height());

        for (int i = 0; i < 200; ++i)
            viewer.trigger("Zoom in");
        QCOMPARE(viewer.window.zoomFactor(), DatasheetPreviewWindow::maximumZoom);
        QVERIFY(qAbs(viewer.pictureSize().height() - 10 * area.height()) <= 1);
        for (int i = 0; i < 200; ++i)
            viewer.trigger("Zoom out");
        QCOMPARE(viewer.window.zoomFactor(), DatasheetPreviewWindow::minimumZoom);
        QVERIFY(!viewer.pictureSize().isEmpty());

        // Steps land on tenths again after a fit.
        viewer.trigger("Fit width");
        viewer.trigger("Zoom in");
        const double tenths = viewer.window.zoomFactor() * 10;
        QCOMPARE(tenths, double(qRound(tenths)));
    }

    // Zooming keeps the middle of the view where it was on the page, and a
    // page turn keeps the place, as when reading a column down each page.
    void zoomKeepsTheMiddleAndPageTurnsThePlace()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        QScrollBar *horizontal = viewer.scrollArea->horizontalScrollBar();
        QScrollBar *vertical = viewer.scrollArea->verticalScrollBar();
        for (int i = 0; i < 40; ++i)
            viewer.trigger("Zoom in");
        QVERIFY(horizontal->maximum() > 0 && vertical->maximum() > 0);
        // Within a few pixels, after forty steps of rounding.
        auto nearTheMiddle = [](QScrollBar *bar) {
            return qAbs(bar->value() - bar->maximum() / 2) <= bar->maximum() / 20 + 2;
        };
        QVERIFY(nearTheMiddle(horizontal));
        QVERIFY(nearTheMiddle(vertical));
        vertical->setValue(vertical->maximum() / 4);
        const int place = vertical->value();
        viewer.trigger("Next page");
        QCOMPARE(viewer.state(), QStringLiteral("2/3 <>"));
        QCOMPARE(vertical->value(), place);
        QVERIFY(nearTheMiddle(horizontal));
    }

    void keepsZoomAcrossFiles()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        for (int i = 0; i < 3; ++i)
            viewer.trigger("Zoom in");
        viewer.window.openFile(QFileInfo(m_onePage));
        viewer.window.openFile(QFileInfo(m_threePages));
        QCOMPARE(viewer.window.zoomFactor(), 1.3);
        QVERIFY(qAbs(viewer.pictureSize().height() - 1.3 * viewer.viewport().height()) <= 1);
    }

    void showsImagesAtNaturalSizeUntouchedByZoom()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        viewer.trigger("Next page");
        viewer.window.openFile(QFileInfo(m_image));
        QCOMPARE(viewer.state(), QStringLiteral("1/1 --"));
        QCOMPARE(viewer.pictureSize(), QSize(123, 45));
        QCOMPARE(viewer.picture->size(), QSize(123, 45));
        viewer.trigger("Zoom in");
        viewer.trigger("Fit width");
        QTest::keyClick(viewer.pageField, Qt::Key_Return);
        viewer.wheel(QPoint(0, -120));
        QCOMPARE(viewer.window.zoomFactor(), 1.0);
        QCOMPARE(viewer.pictureSize(), QSize(123, 45));
        QCOMPARE(viewer.state(), QStringLiteral("1/1 --"));
    }

    void choosesByTheSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        // Empty: the picture the one-page PDF left must stay.
        QTest::addColumn<QSize>("picture");
        QTest::newRow("PDF in capitals")
            << QStringLiteral("UPPER.PDF") << QStringLiteral("1/3 ->") << QSize(1, 3);
        QTest::newRow("JPEG in capitals")
            << QStringLiteral("PHOTO.JPEG") << QStringLiteral("1/1 --") << QSize(123, 45);
        QTest::newRow("txt is ignored") << QStringLiteral("notes.txt") << QStringLiteral("1/1 --") << QSize();
    }

    void choosesByTheSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(QSize, picture);
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_onePage));
        const QSize before = viewer.pictureSize();
        viewer.window.openFile(QFileInfo(m_dir.filePath(name)));
        QCOMPARE(viewer.state(), state);
        if (picture == QSize(1, 3)) // a tall page fitted into the window
            QCOMPARE(viewer.pictureSize().height(), viewer.viewport().height());
        else
            QCOMPARE(viewer.pictureSize(), picture.isValid() ? picture : before);
    }

    void unreadableFileClearsThePictureAndSaysSo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken PDF") << QStringLiteral("broken.pdf") << QByteArray("no PDF here\n");
        QTest::newRow("broken image") << QStringLiteral("broken.png") << QByteArray("no PNG here\n");
        QTest::newRow("missing PDF") << QStringLiteral("missing.pdf") << QByteArray();
    }

    void unreadableFileClearsThePictureAndSaysSo()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        viewer.trigger("Next page");
        viewer.window.openFile(QFileInfo(path));
        QVERIFY(viewer.pictureSize().isEmpty());
        QVERIFY(viewer.picture->text().contains(name));
        QCOMPARE(viewer.state(), QStringLiteral("0/0 --"));
        viewer.trigger("Zoom in");
        viewer.trigger("Fit page");
        QCOMPARE(viewer.window.zoomFactor(), 1.0);
        // The next good file shows normally.
        viewer.window.openFile(QFileInfo(m_threePages));
        QCOMPARE(viewer.state(), QStringLiteral("1/3 ->"));
        QVERIFY(viewer.picture->text().isEmpty());
    }

    // Each document is opened after another one was shown, so that whatever
    // the viewer cannot show must replace it with a message, never leave it.
    void showsEveryKindOfDocument_data()
    {
        QTest::addColumn<QString>("name");
        // Typed into the password prompt; "cancel" cancels it; empty: no prompt.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("state");
        // A part of the message shown instead of the document, or empty.
        QTest::addColumn<QString>("message");
        // Where the page's black box shows, as a fraction of the picture;
        // null when not checked.
        QTest::addColumn<QPointF>("box");
        // Stored 200 x 600 points with the box's centre at (70, 75).
        QTest::newRow("upright") << "rotated 0.pdf" << QString() << "1/1 --" << QString()
                                 << QPointF(0.35, 0.125);
        QTest::newRow("/Rotate 90") << "rotated 90.pdf" << QString() << "1/1 --" << QString()
                                    << QPointF(0.875, 0.35);
        QTest::newRow("/Rotate 180") << "rotated 180.pdf" << QString() << "1/1 --" << QString()
                                     << QPointF(0.65, 0.875);
        QTest::newRow("/Rotate 270") << "rotated 270.pdf" << QString() << "1/1 --" << QString()
                                     << QPointF(0.125, 0.65);
        QTest::newRow("right password") << "protected.pdf"
                                        << "geheim"
                                        << "1/1 --" << QString() << QPointF(0.35, 0.125);
        QTest::newRow("Russian password, AES-256") << "protected ru.pdf" << QStringLiteral("пароль")
                                                   << "1/1 --" << QString() << QPointF(0.35, 0.125);
        QTest::newRow("accented password in Latin-1, RC4")
            << "protected de.pdf" << QStringLiteral("grüße") << "1/1 --" << QString() << QPointF(0.35, 0.125);
        QTest::newRow("wrong password") << "protected.pdf"
                                        << "Geheim"
                                        << "0/0 --"
                                        << "password is wrong" << QPointF();
        QTest::newRow("password cancelled") << "protected.pdf"
                                            << "cancel"
                                            << "0/0 --"
                                            << "without its password" << QPointF();
        QTest::newRow("owner password only, never asked")
            << "owner only.pdf" << QString() << "1/1 --" << QString() << QPointF(0.35, 0.125);
        QTest::newRow("no pages") << "no pages.pdf" << QString() << "0/0 --"
                                  << "has no pages" << QPointF();
        QTest::newRow("30000 x 30000 PNG") << "huge.png" << QString() << "0/0 --"
                                           << "30000 × 30000" << QPointF();
        QTest::newRow("missing file") << "gone.pdf" << QString() << "0/0 --"
                                      << "missing" << QPointF();
        QTest::newRow("missing image") << "gone.png" << QString() << "0/0 --"
                                       << "missing" << QPointF();
    }

    void showsEveryKindOfDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, state);
        QFETCH(QString, message);
        QFETCH(QPointF, box);
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        viewer.trigger("Next page");

        ScriptedPrompts prompts;
        QString asked;
        if (!password.isEmpty()) {
            prompts.expectDialog([&](QDialog &dialog) {
                auto *input = qobject_cast<QInputDialog *>(&dialog);
                if (!input)
                    return int(QDialog::Rejected);
                asked = input->labelText();
                if (password == QLatin1String("cancel"))
                    return int(QDialog::Rejected);
                auto *field = input->findChild<QLineEdit *>();
                if (!field || field->echoMode() != QLineEdit::Password)
                    return int(QDialog::Rejected);
                typeText(field, password);
                input->accept();
                return input->result();
            });
        }
        viewer.window.openFile(QFileInfo(file(qPrintable(name))));
        VERIFY_PROMPTS(prompts);
        if (!password.isEmpty())
            QVERIFY2(asked.contains(name), qPrintable(asked));
        QCOMPARE(viewer.state(), state);
        if (message.isEmpty()) {
            QVERIFY(viewer.picture->hasPage());
            QVERIFY(viewer.picture->text().isEmpty());
        } else {
            QVERIFY(!viewer.picture->hasPage());
            QVERIFY(viewer.pictureSize().isEmpty());
            QVERIFY2(viewer.picture->text().contains(message), qPrintable(viewer.picture->text()));
            QVERIFY2(viewer.picture->text().contains(name), qPrintable(viewer.picture->text()));
        }
        if (box.isNull())
            return;
        const QImage shown = viewer.shownPicture();
        // A page turned a quarter is shown wide.
        QCOMPARE(shown.width() > shown.height(), box.x() > 0.8 || box.x() < 0.2);
        const QPoint at(qRound(box.x() * shown.width()), qRound(box.y() * shown.height()));
        QCOMPARE(QColor(shown.pixel(at)), QColor(Qt::black));
        // And not where an unturned page would have it, unless it is one.
        const QPoint upright(qRound(0.35 * shown.width()), qRound(0.125 * shown.height()));
        if (box != QPointF(0.35, 0.125))
            QCOMPARE(QColor(shown.pixel(upright)), QColor(Qt::white));
    }

    // A JPEG too large to show as it is comes decoded at half its size, which
    // costs no more memory than what is shown.
    void showsAnOversizedJpegScaledDown()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(file("wide.jpg")));
        QCOMPARE(viewer.state(), QStringLiteral("1/1 --"));
        QCOMPARE(viewer.pictureSize(), QSize(10000, 4));
    }

    // A page that cannot be loaded says so; the document stays open and its
    // other pages show.
    void aPageThatFailsLeavesTheOthersReadable()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(file("broken second page.pdf")));
        QCOMPARE(viewer.state(), QStringLiteral("1/2 ->"));
        QVERIFY(viewer.picture->hasPage());
        viewer.trigger("Next page");
        QCOMPARE(viewer.state(), QStringLiteral("2/2 <-"));
        QVERIFY(!viewer.picture->hasPage());
        QVERIFY(viewer.picture->text().contains(QLatin1String("page 2")));
        viewer.trigger("Zoom in");
        viewer.trigger("Fit width");
        QVERIFY(!viewer.picture->hasPage());
        viewer.trigger("Previous page");
        QCOMPARE(viewer.state(), QStringLiteral("1/2 ->"));
        QVERIFY(viewer.picture->hasPage());
        QVERIFY(viewer.picture->text().isEmpty());
    }

    // Dragging a window's border sends a resize event per pixel: the page is
    // rendered once for the size the window has when it paints again.
    void rendersOnceAfterARunOfResizes()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        QVERIFY(viewer.waitUntilPainted());
        const int before = viewer.picture->renderCount();
        QVERIFY(before > 0);
        for (int step = 1; step <= 20; ++step)
            viewer.window.resize(600 + 5 * step, 500 + 5 * step);
        QCOMPARE(viewer.picture->renderCount(), before);
        QCOMPARE(viewer.pictureSize().height(), viewer.viewport().height());
        QVERIFY(viewer.waitUntilPainted());
        // One page fits in a tile or two at this size.
        QVERIFY2(viewer.picture->renderCount() - before <= 2,
                 qPrintable(QString::number(viewer.picture->renderCount() - before)));
    }

    // At zoom 10 the page is larger than any image that could hold it: only
    // what is on screen (and a ring of tiles around it) is rendered and kept.
    void rendersOnlyWhatIsShownAtHighZoom()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        for (int i = 0; i < 90; ++i)
            viewer.trigger("Zoom in");
        QCOMPARE(viewer.window.zoomFactor(), DatasheetPreviewWindow::maximumZoom);
        QVERIFY(qAbs(viewer.pictureSize().height() - 10 * viewer.viewport().height()) <= 1);
        const QSize view = viewer.scrollArea->viewport()->size();
        const int side = Label_Datasheet::tileSide;
        const int mostTiles = (view.width() / side + 4) * (view.height() / side + 4);
        QScrollBar *vertical = viewer.scrollArea->verticalScrollBar();
        for (int value = 0; value <= vertical->maximum(); value += view.height() / 2) {
            vertical->setValue(value);
            QVERIFY(viewer.waitUntilPainted());
            QVERIFY2(viewer.picture->cachedTiles() <= mostTiles,
                     qPrintable(QStringLiteral("%1 tiles kept").arg(viewer.picture->cachedTiles())));
        }
        // The box, scrolled to, is drawn where it belongs on the whole page:
        // at 50..90 of 200 points across and 60..90 of 600 down.
        vertical->setValue(0);
        viewer.scrollArea->horizontalScrollBar()->setValue(0);
        const double scale = viewer.pictureSize().height() / 600.0;
        viewer.scrollArea->horizontalScrollBar()->setValue(int(50 * scale));
        vertical->setValue(int(60 * scale));
        QVERIFY(viewer.waitUntilPainted());
        const QImage shown = viewer.scrollArea->viewport()->grab().toImage();
        QCOMPARE(QColor(shown.pixel(10, 10)), QColor(Qt::black));
    }

    // A page that takes long to draw (here an image of 400 million pixels,
    // the better part of a second) is drawn on a worker: the window turns
    // pages and zooms meanwhile, and what a page turn or zoom made obsolete
    // never reaches the screen.
    void theWindowAnswersWhileAPageRenders()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_slowPages));
        QCOMPARE(viewer.state(), QStringLiteral("1/2 ->"));
        // The paint starts the black page's render and ends before it does.
        viewer.picture->repaint();
        QVERIFY(viewer.picture->pendingRenders() > 0);
        QCOMPARE(viewer.picture->renderCount(), 0);

        // The user turns the page meanwhile, and zooms: each click is taken
        // at once, while the render it makes obsolete is still running.
        viewer.click("Next page");
        QCOMPARE(viewer.state(), QStringLiteral("2/2 <-"));
        viewer.picture->repaint();
        QVERIFY(viewer.picture->pendingRenders() > 0);
        const double zoom = viewer.window.zoomFactor();
        viewer.click("Zoom in");
        QVERIFY(viewer.window.zoomFactor() > zoom);
        QCOMPARE(viewer.picture->renderCount(), 0);

        // Only the white page at the last zoom is shown: the black page's
        // render, for the same tile, was dropped.
        QVERIFY(viewer.waitUntilPainted());
        QVERIFY(viewer.picture->renderCount() > 0);
        const QImage shown = viewer.scrollArea->viewport()->grab().toImage();
        const QPoint centre = shown.rect().center();
        QCOMPARE(QColor(shown.pixel(centre)), QColor(Qt::white));
        QVERIFY(viewer.picture->text().isEmpty());
    }

    // With no saved geometry the first viewer is made for a page: most of the
    // screen's height and a portrait page's width, not its layout's minimum.
    void firstShownAtAPageSize()
    {
        DatasheetPreviewWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        QVERIFY2(window.height() >= available.height() * 8 / 10,
                 qPrintable(QString::number(window.height())));
        QVERIFY(window.height() <= available.height());
        QVERIFY2(window.width() > window.height() / 2 && window.width() < window.height(),
                 qPrintable(QString::number(window.width())));
        QVERIFY(available.contains(window.geometry()));
    }

    void dragPansOnlyOverTheVisiblePicture()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        viewer.window.openFile(QFileInfo(m_threePages));
        for (int i = 0; i < 40; ++i)
            viewer.trigger("Zoom in");
        QScrollBar *horizontal = viewer.scrollArea->horizontalScrollBar();
        QScrollBar *vertical = viewer.scrollArea->verticalScrollBar();
        QVERIFY(vertical->maximum() > 100 && horizontal->maximum() > 0);
        horizontal->setValue(horizontal->maximum() / 2);
        vertical->setValue(50);

        const QPoint press = viewer.picture->mapFrom(viewer.scrollArea->viewport(), QPoint(100, 100));
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, viewer.picture->mapToGlobal(at), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewer.picture, &event);
        };
        send(QEvent::MouseButtonPress, press, Qt::LeftButton);
        QCOMPARE(viewer.picture->cursor().shape(), Qt::ClosedHandCursor);
        const int startX = horizontal->value();
        send(QEvent::MouseMove, press + QPoint(-10, -20), Qt::LeftButton);
        QCOMPARE(horizontal->value(), startX + 10);
        QCOMPARE(vertical->value(), 50 + 20);
        // Over a part of the picture scrolled out of view: no panning.
        send(QEvent::MouseMove, QPoint(press.x(), 1), Qt::LeftButton);
        QCOMPARE(vertical->value(), 70);
        send(QEvent::MouseButtonRelease, press, Qt::NoButton);
        QCOMPARE(viewer.picture->cursor().shape(), Qt::OpenHandCursor);
        send(QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton);
        QCOMPARE(vertical->value(), 70);
    }

    void keepsGeometryInTheSharedSetting()
    {
        QRect placed;
        {
            Viewer first;
            QVERIFY(first.show());
            first.window.setGeometry(QRect(40, 60, 420, 380));
            QApplication::processEvents();
            placed = first.window.geometry();
            first.window.hide();
            QVERIFY(!GlobalSettings::previewGeometry.isEmpty());
        }
        Viewer second;
        QVERIFY(second.show());
        QCOMPARE(second.window.geometry(), placed);
    }

    void closingSavesGeometryAndSignals()
    {
        Viewer viewer;
        QVERIFY(viewer.show());
        QSignalSpy closed(&viewer.window, &DatasheetPreviewWindow::widgetClosed);
        QVERIFY(viewer.window.close());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!GlobalSettings::previewGeometry.isEmpty());
        QVERIFY(!viewer.window.isVisible());
    }
};

TRELVIK_TEST_MAIN(TestDatasheetPreviewWindow)
#include "tst_datasheetpreviewwindow.moc"
