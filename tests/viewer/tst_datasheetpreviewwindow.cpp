#include "app/globalsettings.h"
#include "tests/support/testmain.h"
#include "tests/support/testpdf.h"
#include "viewer/datasheetpreviewwindow.h"
#include "viewer/scrollarea_datasheet.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWheelEvent>

#include <memory>

namespace {

// The window with handles on the widgets a user sees, found as a user would:
// by what they show.
struct Viewer
{
    Viewer()
    {
        window.resize(600, 500);
        toolBar = window.findChild<QToolBar *>(QStringLiteral("myToolBar"));
        for (QAction *action : toolBar->actions())
            if (!action->text().isEmpty())
                actions.insert(action->text(), action);
        pageField = toolBar->findChild<QLineEdit *>();
        const auto labels = toolBar->findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (label->text().startsWith(QLatin1String("  /")))
                pageCount = label;
        scrollArea = qobject_cast<ScrollArea_Datasheet *>(window.centralWidget());
        picture = window.findChild<QLabel *>(QStringLiteral("picture"));
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    void trigger(const char *text) { actions.value(QLatin1String(text))->trigger(); }
    bool enabled(const char *text) const { return actions.value(QLatin1String(text))->isEnabled(); }
    // What the tool bar says: page field, count label, previous and next enabled.
    QString state() const
    {
        return QStringLiteral("%1%2 %3%4")
            .arg(pageField->text(), pageCount->text().trimmed(),
                 enabled("Previous page") ? QStringLiteral("<") : QStringLiteral("-"),
                 enabled("Next page") ? QStringLiteral(">") : QStringLiteral("-"));
    }
    void wheel(QPoint angle)
    {
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scrollArea->viewport(), &event);
    }
    QSize pictureSize() const { return picture->pixmap(Qt::ReturnByValue).size(); }
    QSize viewport() const { return scrollArea->maximumViewportSize(); }

    DatasheetPreviewWindow window;
    QToolBar *toolBar = nullptr;
    QHash<QString, QAction *> actions;
    QLineEdit *pageField = nullptr;
    QLabel *pageCount = nullptr;
    ScrollArea_Datasheet *scrollArea = nullptr;
    QLabel *picture = nullptr;
};

} // namespace

class TestDatasheetPreviewWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_threePages; // tall pages, 200 x 600 points
    QString m_onePage;
    QString m_image; // 123 x 45 pixels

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

        viewer.pageField->setText(QStringLiteral("1"));
        QTest::keyClick(viewer.pageField, Qt::Key_Return);
        QCOMPARE(viewer.state(), QStringLiteral("1/3 ->"));
        // The validator keeps numbers beyond the document out.
        viewer.pageField->setText(QStringLiteral("7"));
        QTest::keyClick(viewer.pageField, Qt::Key_Return);
        QCOMPARE(viewer.state(), QStringLiteral("7/3 ->"));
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
