/*
 * Checks SqlTableModel_Icon and the two widgets that show its package images. initTestCase writes
 * a small red image into a subfolder of the fixture's packages folder and makes that folder the
 * default package image folder. It then adds three packages: one naming the image, one naming a
 * file that does not exist, and one with no image, plus one provider. The model tests expect a
 * leading empty row, an icon and path only where the file exists, and a flat read-only list. The
 * widget tests move a synthesized mouse over ComboBox_Icon and ListView_Icon and expect the
 * FilesAndFolders::imageToolTip text only over an entry whose image exists.
 */
#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "catalogue/combobox_icon.h"
#include "catalogue/listview_icon.h"
#include "catalogue/sqltablemodel_icon.h"
#include "catalogue/styleditemdelegate_packagecombo.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QToolTip>

namespace {

// Sends a button-less mouse move straight to the widget, with the global position mapped from the
// local one. Hover handling then runs without a real cursor.
void moveMouse(QWidget *widget, const QPoint &local)
{
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class TestSqlTableModelIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(catalogue.isOpen());
        // Image names stored with the packages are relative, such as sub/O'Neil & Co.png. They
        // resolve against this folder once it is set as the default.
        const QString folder = catalogue.folders().path(QStringLiteral("packages"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        GlobalSettings::defaultFolderImagesPackage = folder;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // An apostrophe and an ampersand are legal in file names everywhere and
        // would break a tooltip that did not escape them.
        QVERIFY(image.save(folder + QStringLiteral("/sub/O'Neil & Co.png")));
        // The full path the model is expected to report for the package that has an image.
        imagePath = folder + QStringLiteral("/sub/O'Neil & Co.png");

        // The three package IDs are kept, though only withImage is compared later.
        withImage = catalogue.addPackage(QStringLiteral("DIP-8"), QStringLiteral("sub/O'Neil & Co.png"));
        missingImage = catalogue.addPackage(QStringLiteral("SOT-23"), QStringLiteral("gone.png"));
        noImage = catalogue.addPackage(QStringLiteral("0805"));
        catalogue.addProvider(QStringLiteral("Shop"), QStringLiteral("https://shop.example"));
    }

    // Clears the settings changed in initTestCase, including the default image folder.
    void cleanupTestCase() { GlobalSettings::clear(); }

    void packagesStartWithAnEmptyEntryAndMarkExistingImages()
    {
        SqlTableModel_Icon model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTable(QStringLiteral("Packages"));
        QVERIFY(model.select());
        // Sorting by Name gives the order 0805, DIP-8, SOT-23 after the empty row, which the row
        // numbers below rely on.
        model.sort(model.fieldIndex(QStringLiteral("Name")), Qt::AscendingOrder);

        // Three packages plus the leading empty row.
        QCOMPARE(model.rowCount(), 4);
        // The empty row answers no role at all: no text, no icon and no image path.
        for (int role :
             {int(Qt::DisplayRole), int(Qt::DecorationRole), int(SqlTableModel_Icon::ImagePathRole)})
            QVERIFY(!model.index(0, 1).data(role).isValid());

        const QStringList names{model.index(1, 1).data().toString(), model.index(2, 1).data().toString(),
                                model.index(3, 1).data().toString()};
        QCOMPARE(names,
                 (QStringList{QStringLiteral("0805"), QStringLiteral("DIP-8"), QStringLiteral("SOT-23")}));
        // Column 0 holds the ID, so row 2 must be the package created with the image.
        QCOMPARE(model.index(2, 0).data().toInt(), withImage);

        // Only the package whose image exists gets an icon and a path; a
        // missing file counts as none.
        QCOMPARE(model.index(2, 1).data(SqlTableModel_Icon::ImagePathRole).toString(), imagePath);
        // The decoration is a loaded pixmap, not just a flag.
        QVERIFY(!model.index(2, 1).data(Qt::DecorationRole).value<QPixmap>().isNull());
        // Row 1 (0805, no image) and row 3 (SOT-23, missing file) behave alike.
        for (int row : {1, 3}) {
            QVERIFY(!model.index(row, 1).data(Qt::DecorationRole).isValid());
            QVERIFY(!model.index(row, 1).data(SqlTableModel_Icon::ImagePathRole).isValid());
        }
    }

    void isAFlatReadOnlyList()
    {
        SqlTableModel_Icon model;
        model.setTable(QStringLiteral("Packages"));
        QVERIFY(model.select());
        // A view asking for children of an entry must get none, or a tree
        // would show every package again below each one.
        QCOMPARE(model.rowCount(model.index(1, 1)), 0);
        // The empty row is no parent either.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        // Edits are refused, and the query below shows that nothing reached the database.
        QVERIFY(!model.setData(model.index(1, 1), QStringLiteral("renamed")));
        QVERIFY(!(model.flags(model.index(1, 1)) & Qt::ItemIsEditable));
        // The empty row can still be selected, which lets a view choose no package.
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsSelectable);
        QCOMPARE(
            catalogue.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages WHERE Name = 'renamed'")).toInt(),
            0);
    }

    void providersShowNoIcons()
    {
        SqlTableModel_Icon model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTable(QStringLiteral("Providers"));
        QVERIFY(model.select());
        // The empty row plus the one provider added in initTestCase.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Shop"));
        // Only Packages rows get an image, so the provider shows text alone.
        QVERIFY(!model.index(1, 1).data(Qt::DecorationRole).isValid());
    }

    void comboShowsTheCurrentPackagesImageOverItsIconZone()
    {
        SqlTableModel_Icon model;
        model.setTable(QStringLiteral("Packages"));
        QVERIFY(model.select());
        model.sort(model.fieldIndex(QStringLiteral("Name")), Qt::AscendingOrder);
        ComboBox_Icon combo;
        combo.setModel(&model);
        combo.setModelColumn(model.fieldIndex(QStringLiteral("Name")));
        combo.setItemDelegate(new StyledItemDelegate_PackageCombo(&combo));
        // The combo replaces its pop-up view with a ListView_Icon on its own.
        QVERIFY(qobject_cast<ListView_Icon *>(combo.view()));
        combo.resize(200, 28);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));

        combo.setCurrentIndex(2); // DIP-8, with its image
        // A point near the left edge lies inside the icon zone of the current entry.
        moveMouse(&combo, QPoint(5, 10));
        QTRY_VERIFY(QToolTip::isVisible());
        // The tooltip text must match exactly what FilesAndFolders builds for that path, including
        // the apostrophe and ampersand.
        QCOMPARE(QToolTip::text(), FilesAndFolders::imageToolTip(imagePath));

        // Moving to x = 60, past the icon zone, hides the tooltip again.
        moveMouse(&combo, QPoint(60, 10)); // past the icon zone
        QTRY_VERIFY(!QToolTip::isVisible());

        moveMouse(&combo, QPoint(5, 10));
        QTRY_VERIFY(QToolTip::isVisible());
        // Switching the current entry while the tooltip shows must not leave DIP-8's image on
        // screen once the mouse moves over SOT-23.
        combo.setCurrentIndex(3); // SOT-23: its file is missing
        moveMouse(&combo, QPoint(5, 10));
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void popUpListShowsTheImageOfTheEntryUnderTheMouse()
    {
        SqlTableModel_Icon model;
        model.setTable(QStringLiteral("Packages"));
        QVERIFY(model.select());
        model.sort(model.fieldIndex(QStringLiteral("Name")), Qt::AscendingOrder);
        ListView_Icon list;
        list.setModel(&model);
        // Column 1 holds the package names, the column the model decorates.
        list.setModelColumn(1);
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // A point just inside the top-left of the given row's name cell, in viewport coordinates.
        const auto over = [&](int row) {
            return list.visualRect(model.index(row, 1)).topLeft() + QPoint(5, 3);
        };

        // Row 2 is DIP-8, the only package whose image exists.
        moveMouse(list.viewport(), over(2));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), FilesAndFolders::imageToolTip(imagePath));

        // The empty entry hides the tooltip that was showing.
        moveMouse(list.viewport(), over(0));
        QTRY_VERIFY(!QToolTip::isVisible());
        moveMouse(list.viewport(), over(1)); // 0805, no image
        QTRY_VERIFY(!QToolTip::isVisible());
        // A point below every row hits no index, and no tooltip shows.
        moveMouse(list.viewport(), QPoint(5, 190)); // below the last entry
        QTRY_VERIFY(!QToolTip::isVisible());
    }

private:
    // One database shared by every test in this class, opened with the test object and filled in
    // initTestCase.
    CatalogueFixture catalogue;
    QString imagePath;
    // IDs of the three packages added in initTestCase.
    int withImage = 0, missingImage = 0, noImage = 0;
};

TRELVIK_TEST_MAIN(TestSqlTableModelIcon)
#include "tst_sqltablemodel_icon.moc"
