// Images as they come from outside: a few hundred kilobytes that decode to
// gigabytes, extreme proportions, files that are no image at all. Wherever
// their tooltips show (a location's marker, an element's preview, a package)
// they show a small copy or a short note naming the file, read within a
// bound on memory.

#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/imagethumbnail.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"
#include "tests/support/testpdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QToolTip>

namespace {

// Memory for what a thumbnail may cost beyond its picture: well below any
// decoding of the hostile images whole.
constexpr double boundMb = 100;

// The size of the picture a tooltip's text shows; invalid when it shows none.
QSize pictureIn(const QString &toolTip)
{
    static const QRegularExpression dataUrl(QStringLiteral("src=\"data:image/png;base64,([^\"]*)\""));
    const QRegularExpressionMatch match = dataUrl.match(toolTip);
    if (!match.hasMatch())
        return QSize();
    return QImage::fromData(QByteArray::fromBase64(match.captured(1).toLatin1()), "PNG").size();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A JPEG whose header claims the given size in front of the data of a small
// one: the size is all a reader may look at before it decides.
QByteArray jpegClaiming(const QSize &size)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    const int frame = jpeg.indexOf("\xff\xc0");
    if (frame < 0)
        return QByteArray();
    // Marker, length, precision, then height and width, big-endian.
    jpeg[frame + 5] = char(size.height() >> 8);
    jpeg[frame + 6] = char(size.height() & 0xff);
    jpeg[frame + 7] = char(size.width() >> 8);
    jpeg[frame + 8] = char(size.width() & 0xff);
    return jpeg;
}

void waitForNoToolTip()
{
    // A hidden tooltip lingers for a moment: wait until it is gone.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

} // namespace

class TestHostileImages : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // 550 KB on disk, 3.6 GB decoded.
        QVERIFY(writeLargeTestPng(file(QStringLiteral("huge.png")), QSize(30000, 30000)));
        QVERIFY(writeLargeTestPng(file(QStringLiteral("thread.png")), QSize(20000, 2)));
        QVERIFY(writeAll(file(QStringLiteral("huge.jpg")), jpegClaiming(QSize(30000, 30000))));
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(file(QStringLiteral("photo.png"))));
        QVERIFY(photo.copy(0, 0, 40, 30).save(file(QStringLiteral("icon.png"))));
        {
            // Larger than any other format may be decoded whole, but a JPEG
            // decodes at an eighth of its size.
            QImage scan(9000, 8000, QImage::Format_Grayscale8);
            scan.fill(200);
            QVERIFY(scan.save(file(QStringLiteral("scan.jpg")), "JPEG", 50));
        }
        QRandomGenerator random(7);
        QByteArray noise(4096, Qt::Uninitialized);
        for (char &byte : noise)
            byte = char(random.bounded(256));
        QVERIFY(writeAll(file(QStringLiteral("noise.png")), noise));
        QVERIFY(writeAll(file(QStringLiteral("notes.jpg")), "not a picture\n"));
        QVERIFY(QDir().mkpath(file(QStringLiteral("folder.png"))));
    }

    void thumbnailsStayWithinTheirBound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("shown"); // the picture's size; invalid for a note
        QTest::addColumn<QString>("note");
        QTest::newRow("30000 x 30000 PNG") << "huge.png" << QSize() << "too large";
        QTest::newRow("JPEG header claiming 30000 x 30000") << "huge.jpg" << QSize() << "too large";
        QTest::newRow("9000 x 8000 JPEG, decoded scaled") << "scan.jpg" << QSize(512, 455) << QString();
        QTest::newRow("20000 x 2 PNG") << "thread.png" << QSize(512, 1) << QString();
        QTest::newRow("1600 x 1200 PNG") << "photo.png" << QSize(512, 384) << QString();
        QTest::newRow("small PNG, as it is") << "icon.png" << QSize(40, 30) << QString();
        QTest::newRow("noise named .png") << "noise.png" << QSize() << "cannot be read";
        QTest::newRow("text named .jpg") << "notes.jpg" << QSize() << "cannot be read";
        QTest::newRow("a folder") << "folder.png" << QSize() << "cannot be read";
        QTest::newRow("a missing file") << "gone.png" << QSize() << "cannot be read";
    }
    void thumbnailsStayWithinTheirBound()
    {
        QFETCH(QString, name);
        QFETCH(QSize, shown);
        QFETCH(QString, note);
        const QString path = file(name);
        QString toolTip;
        const double growth = peakGrowthMb([&] { toolTip = FilesAndFolders::imageToolTip(path); });
        QVERIFY2(growth < boundMb, qPrintable(QStringLiteral("%1 MB").arg(growth)));
        QCOMPARE(pictureIn(toolTip), shown);
        if (!note.isEmpty()) {
            QVERIFY2(toolTip.contains(note) &&
                         toolTip.contains(QDir::toNativeSeparators(path).toHtmlEscaped()),
                     qPrintable(toolTip));
        }
        // Asked again on the next mouse move, it is not read again.
        QCOMPARE(FilesAndFolders::imageToolTip(path), toolTip);
    }

    void aLocationsImageShowsAsANote()
    {
        CatalogueFixture catalogue;
        const int cabinet = catalogue.addLocation(QStringLiteral("Cabinet"));
        QVERIFY(catalogue.exec(QStringLiteral("UPDATE Location SET Image = ? WHERE ID = ?"),
                               {file(QStringLiteral("huge.png")), cabinet}));
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        waitForNoToolTip();

        const QRect rect = tree.visualItemRect(tree.itemById(cabinet));
        const QPoint marker(rect.left() + 8, rect.center().y());
        const double growth = peakGrowthMb([&] {
            QTest::mouseMove(tree.viewport(), marker);
            QMouseEvent move(QEvent::MouseMove, marker, tree.viewport()->mapToGlobal(marker), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree.viewport(), &move);
        });
        QVERIFY2(growth < boundMb, qPrintable(QStringLiteral("%1 MB").arg(growth)));
        QVERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(QLatin1String("too large")) &&
                     QToolTip::text().contains(QLatin1String("huge.png")),
                 qPrintable(QToolTip::text()));
    }

    void anElementsPreviewShowsAsANote()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const QString previews = catalogue.folders().programDir() + QStringLiteral("/Preview");
        QVERIFY(QDir().mkpath(previews));
        QVERIFY(QFile::copy(file(QStringLiteral("huge.png")), previews + QStringLiteral("/board.png")));
        QVERIFY(catalogue.exec(QStringLiteral("UPDATE elements SET Preview = 'board.png'")));
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        QVERIFY(parts.proxy->rowCount() > 0);
        waitForNoToolTip();

        // The preview's icon is the second in the name cell.
        const QRect cell = parts.common->visualRect(parts.proxy->index(0, Catalogue::NameColumn));
        const QPoint over(cell.left() + 30, cell.center().y());
        const double growth = peakGrowthMb([&] {
            QHelpEvent event(QEvent::ToolTip, over, parts.common->viewport()->mapToGlobal(over));
            QApplication::sendEvent(parts.common->viewport(), &event);
        });
        QVERIFY2(growth < boundMb, qPrintable(QStringLiteral("%1 MB").arg(growth)));
        QVERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(QLatin1String("too large")) &&
                     QToolTip::text().contains(QLatin1String("board.png")),
                 qPrintable(QToolTip::text()));
    }
};

TRELVIK_TEST_MAIN(TestHostileImages)
#include "tst_hostileimages.moc"
