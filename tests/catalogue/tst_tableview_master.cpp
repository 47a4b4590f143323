/*
 * Exercises TableView_Master over a MasterModel of catalogue elements seen through a
 * MySortFilterProxyModel. The tests cover numbered multi-column sort keys from header clicks,
 * silent selection by element ID, repainting of the row the current cell leaves, which provider
 * links open, what a drag carries, all-or-nothing deletion, and printing. build() wires each fresh
 * Table in one fixed order and shows it: the location tree and relations on the model, headers,
 * proxy, view, header and delegate, then the element query and initHeaderList. All tests share the
 * one fixture filled in initTestCase. Two printing tests render the first PDF page with MuPDF and
 * measure it against font metrics taken on the printer, and one counts the page objects in the PDF
 * text.
 */
#include "catalogue/catalogueroles.h"
#include "catalogue/delegate_master.h"
#include "catalogue/headerview_master.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/recordingopener.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/elementdrag.h"
#include "trees/treewidget_editable.h"
#include "viewer/mupdf.h"

#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPrinter>
#include <QSignalSpy>
#include <QSqlRelation>
#include <QTranslator>
#include <QUrl>

#include <memory>

// Gives the printed number column a long title.
class WordyNumberTitle : public QTranslator
{
public:
    // Used both as the translation and as the text whose printed width is measured, so the two
    // always agree.
    static constexpr const char *title = "Number";
    // Translates only the source "N" in the TableView_Master context. Every other string gets an
    // empty result, and an empty result leaves the source text in place.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return qstrcmp(context, "TableView_Master") == 0 && qstrcmp(source, "N") == 0
                   ? QString::fromLatin1(title)
                   : QString();
    }
    // A QTranslator with nothing loaded reports itself empty, and this one loads no file.
    bool isEmpty() const override { return false; }
};

class TestTableViewMaster : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the view goes before the proxy and the proxy
    // before the model it wraps. header and delegate are parented to the view and die with it.
    struct Table
    {
        MasterModel model;
        MySortFilterProxyModel proxy;
        TableView_Master view;
        HeaderView_Master *header = nullptr;
        Delegate_Master *delegate = nullptr;
    };

    CatalogueFixture c;
    TreeWidget_Editable locations;

    // Relations make the unit, package and provider columns show names instead of IDs. selectNone
    // and setDefaultHeaders run before the proxy and view attach, and initHeaderList runs only
    // once the custom header is installed and the rows are selected. The four categories hold the
    // resistors and capacitors of the sample data.
    void build(Table &t)
    {
        t.model.setLocationTree(&locations);
        t.model.setRelation(
            Catalogue::UnitTextColumn,
            QSqlRelation(QStringLiteral("Units"), QStringLiteral("ID"), QStringLiteral("Name")));
        t.model.setRelation(
            Catalogue::PackageColumn,
            QSqlRelation(QStringLiteral("Packages"), QStringLiteral("ID"), QStringLiteral("Name")));
        t.model.setRelation(
            Catalogue::ProviderColumn,
            QSqlRelation(QStringLiteral("Providers"), QStringLiteral("ID"), QStringLiteral("Name")));
        t.model.selectNone();
        t.model.setDefaultHeaders();
        t.proxy.setSourceModel(&t.model);
        t.proxy.setDynamicSortFilter(true);
        t.view.setModel(&t.proxy);
        // The header is parented to the view, which owns it from here on.
        t.header = new HeaderView_Master(&t.view);
        t.view.setHorizontalHeader(t.header);
        t.delegate = new Delegate_Master(&t.view);
        t.view.setItemDelegate(t.delegate);
        // Header clicks reach the view's sort-key handling only through this connection, so
        // clickHeader depends on it.
        connect(t.header, &QHeaderView::sectionClicked, &t.view, &TableView_Master::onHeaderClicked);
        QVERIFY(t.model.selectByCategories(
            {c.catResistors, c.catSmdResistors, c.catThtResistors, c.catCapacitors}));
        t.view.initHeaderList();
        t.view.resize(1000, 500);
        t.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    }

    // Prints the selected rows into a PDF and renders its first page with one
    // pixel for each pixel of the printer.
    QImage printFirstPage(Table &t, QPrinter &printer)
    {
        // The PDF goes into the fixture's folder.
        const QString pdf = c.folders().path(QStringLiteral("page.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        t.view.print(&printer);
        std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(pdf));
        // A document that fails to load gives a null page, and then a null image that the callers
        // check for.
        std::unique_ptr<MuPDF::Page> page(document ? document->page(0) : nullptr);
        // PDF pages are measured in points, 72 to the inch. At a printer resolution of 96 dpi the
        // scale is 96 / 72 ≈ 1.33, one image pixel for each printer pixel.
        const float scale = printer.resolution() / 72.0f;
        return page ? page->renderImage(scale, scale) : QImage();
    }

    void clickHeader(Table &t, int section, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Clicks the middle of the section at y = 8, inside the header's height.
        const QPoint point(t.header->sectionViewportPosition(section) + t.header->sectionSize(section) / 2,
                           8);
        QTest::mouseClick(t.header->viewport(), Qt::LeftButton, modifiers, point);
    }

    // The display text of one column for every row, in the order the model gives.
    static QStringList column(const QAbstractItemModel &model, int column)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result << model.index(row, column).data().toString();
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(c.isOpen());
        // The sample data comes first, then the extra element below.
        c.fillSample();
        // Two elements of the same name, to see the second key at work.
        c.addElement({QStringLiteral("C 100n"), c.catCapacitors, c.locDrawer2, 7});
        // Loads the location tree that build() hands to each model.
        QVERIFY(locations.loadTree(QStringLiteral("Location")));
    }

    void ctrlClicksBuildNumberedKeys()
    {
        Table t;
        build(t);
        // U+2191 and U+2193 are the up and down arrows the model puts in a sort key's title.
        const QString up(QChar(0x2191)), down(QChar(0x2193));
        auto title = [&](int section) { return t.model.headerData(section, Qt::Horizontal).toString(); };

        clickHeader(t, Catalogue::NameColumn);
        clickHeader(t, Catalogue::QuantityColumn, Qt::ControlModifier);
        // The plain click makes Name key 1, and the Ctrl+click adds Quantity as key 2.
        QCOMPARE(title(Catalogue::NameColumn), QStringLiteral("Name ") + up + "(1)");
        QCOMPARE(title(Catalogue::QuantityColumn), QStringLiteral("Quantity ") + up + "(2)");
        // The two C 100n rows tie on Name, and the second key orders their quantities 7 and 50.
        QCOMPARE(column(t.proxy, Catalogue::NameColumn),
                 QStringList({"C 100n", "C 100n", "C 10u", "R 100", "R 4.7k"}));
        QCOMPARE(column(t.proxy, Catalogue::QuantityColumn), QStringList({"7", "50", "0", "3", "100"}));

        // The last key again: its direction follows the header's flipped indicator.
        clickHeader(t, Catalogue::QuantityColumn, Qt::ControlModifier);
        // The Ctrl+click on the last key flips its direction, so the two C 100n rows now read 50
        // then 7.
        QCOMPARE(title(Catalogue::QuantityColumn), QStringLiteral("Quantity ") + down + "(2)");
        QCOMPARE(column(t.proxy, Catalogue::QuantityColumn).mid(0, 2), QStringList({"50", "7"}));

        // A key that is not the last moves to the end, ascending.
        clickHeader(t, Catalogue::NameColumn, Qt::ControlModifier);
        // Quantity is now key 1, descending, so the largest quantity, 100, comes first.
        QCOMPARE(title(Catalogue::QuantityColumn), QStringLiteral("Quantity ") + down + "(1)");
        QCOMPARE(title(Catalogue::NameColumn), QStringLiteral("Name ") + up + "(2)");
        QCOMPARE(column(t.proxy, Catalogue::QuantityColumn).first(), QStringLiteral("100"));

        // A plain click leaves one key, and reloading never doubles a mark.
        clickHeader(t, Catalogue::MarkingColumn);
        // The plain click drops the other keys, and Name's title loses its mark.
        QCOMPARE(t.view.sortKeys().size(), 1);
        QCOMPARE(title(Catalogue::NameColumn), QStringLiteral("Name"));
        // Reselecting reloads the rows. A second plain click on Marking then flips it to
        // descending, and its title still carries a single mark.
        QVERIFY(t.model.selectByCategories({c.catCapacitors}));
        clickHeader(t, Catalogue::MarkingColumn);
        QCOMPARE(title(Catalogue::MarkingColumn), QStringLiteral("Marking ") + down + "(1)");
    }

    void aTitleRenamedInTheOtherTableSurvivesSorting()
    {
        Table t;
        build(t);
        // A second view over the same proxy, with its own header.
        TableView_Master other;
        other.setModel(&t.proxy);
        other.setHorizontalHeader(new HeaderView_Master(&other));
        other.initHeaderList();
        // Renamed through the first table, then sorted through the second.
        t.model.setHeaderData(Catalogue::MarkingColumn, Qt::Horizontal, QStringLiteral("Code"), Qt::EditRole);
        // Sorting through the second view rewrites the titles with their sort marks, which must
        // keep the user's name rather than the default.
        other.onHeaderClicked(Catalogue::NameColumn);
        QCOMPARE(t.model.headerData(Catalogue::MarkingColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Code"));
        // Restores the default title.
        t.model.resetColumnName(Catalogue::MarkingColumn);
    }

    void selectingByIdIsSilent()
    {
        Table t;
        build(t);
        // Counts current-row changes, which selecting by ID must not emit.
        QSignalSpy changed(t.view.selectionModel(), &QItemSelectionModel::currentRowChanged);
        t.view.selectElement(c.elements[2]);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(t.proxy.index(t.view.currentIndex().row(), 0).data().toInt(), c.elements[2]);
        // An ID with no row leaves the current row where it was.
        t.view.selectElement(99999); // unknown: nothing changes
        QCOMPARE(t.proxy.index(t.view.currentIndex().row(), 0).data().toInt(), c.elements[2]);
        // Selecting a row by number is silent as well.
        t.view.selectRowSilently(0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(t.view.currentIndex().row(), 0);
    }

    // The delegate draws the whole current row bold: when only the current
    // cell moves (a Ctrl+click in a selection), the row it left used to keep
    // its bold cells on screen.
    void theRowTheCurrentCellLeftIsPaintedAgain()
    {
        Table t;
        build(t);
        // Adds up every region painted on the viewport. Returning false lets each paint go ahead.
        struct PaintRecorder : QObject
        {
            QRegion painted;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    painted += static_cast<QPaintEvent *>(event)->region();
                return false;
            }
        } recorder;
        const auto cellCentre = [&](int row) {
            return t.view.visualRect(t.proxy.index(row, Catalogue::NameColumn)).center();
        };
        // Clicking row 0 and pressing Ctrl+A select every row with row 0 current. The pending
        // paints are flushed before recording starts, so the region records only what the
        // Ctrl+click causes.
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(0));
        QTest::keyClick(&t.view, Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
        t.view.viewport()->installEventFilter(&recorder);
        // The Ctrl+click moves the current cell to row 2, while row 0 stays selected.
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(2));
        QTRY_VERIFY(!recorder.painted.isEmpty());
        QCOMPARE(t.view.currentIndex().row(), 2);
        QVERIFY(t.view.selectionModel()->isRowSelected(0, QModelIndex()));
        // The Marking cell of row 0 is far from the clicked Name cell. It is repainted only if the
        // whole row the current cell left is updated.
        const QRect farCell = t.view.visualRect(t.proxy.index(0, Catalogue::MarkingColumn));
        // The cell must be on screen, or containing it would prove nothing.
        QVERIFY(t.view.viewport()->rect().contains(farCell));
        QVERIFY(recorder.painted.contains(farCell));
    }

    void providerLinksOpenOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        // An https address opens as given.
        QTest::newRow("https") << "https://shop.example/x"
                               << "https://shop.example/x";
        QTest::newRow("bare host") << "www.example.com"
                                   << "http://www.example.com";
        // File addresses, plain paths, scripts, other schemes and an empty link open nothing.
        QTest::newRow("local file") << "file:///etc/passwd"
                                    << "";
        QTest::newRow("absolute path") << "/usr/bin/xterm"
                                       << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("another scheme") << "ftp://shop.example/x"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void providerLinksOpenOnlyWebAddresses()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        // The link is stored before build(), so the model reads it with the rows.
        QVERIFY(c.exec("UPDATE Providers SET Link = ? WHERE ID = ?", {link, c.provShop}));
        Table t;
        build(t);
        // Records the addresses the view asks to open, for the comparisons below.
        RecordingOpener desktop;
        // The proxy's row for the first sample element, found through its source row.
        const int row = t.proxy.mapFromSource(t.model.index(t.model.rowOfId(c.elements[0]), 0)).row();
        // Clicks the provider cell, then the name cell of the same row.
        for (int column : {int(Catalogue::ProviderColumn), int(Catalogue::NameColumn)}) {
            const QRect cell = t.view.visualRect(t.proxy.index(row, column));
            QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        }
        // Only the provider's cell opens anything.
        QCOMPARE(desktop.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(desktop.opened.first(), QUrl(opened));
    }

    // The trees use nothing of a drag but the element IDs: every role of
    // every selected cell, which Qt packs by default, made a drag of a whole
    // catalogue take seconds and hundreds of megabytes.
    void aDragCarriesTheElementIdsOnly()
    {
        Table t;
        build(t);
        // Whole-row extended selection with dragging enabled, as a drag of several elements needs.
        t.view.setSelectionBehavior(QAbstractItemView::SelectRows);
        t.view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        t.view.setDragEnabled(true);
        t.view.setDragDropMode(QAbstractItemView::DragDrop);
        const auto cellOf = [&t](int id) {
            const int row = t.proxy.mapFromSource(t.model.index(t.model.rowOfId(id), 0)).row();
            return t.view.visualRect(t.proxy.index(row, Catalogue::NameColumn)).center();
        };
        // Chosen out of the table's order, and the last one grabbed to drag.
        const QList<int> chosen{c.elements[3], c.elements[0], c.elements[2]};
        // The first click selects one row, and each Ctrl+click adds another.
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, cellOf(chosen[0]));
        for (int id : chosen.mid(1))
            QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::ControlModifier, cellOf(id));
        // The expected payload lists the chosen IDs in the table's row order, not the order
        // clicked, one per line. For example, IDs 12, 5 and 9 shown in rows 0, 1 and 3 give
        // "12\n5\n9\n".
        QByteArray expected;
        for (int row = 0; row < t.proxy.rowCount(); ++row) {
            const int id = t.proxy.index(row, Catalogue::IdColumn).data().toInt();
            if (chosen.contains(id))
                expected += QByteArray::number(id) + '\n';
        }

        const QPoint start = cellOf(chosen.last());
        // Pressing without modifiers on an already selected row keeps the selection, so the drag
        // takes all three rows.
        QTest::mousePress(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // Not yet far enough, then far enough: the drag starts.
        for (const QPoint step : {QPoint(5, 0), QPoint(40, 10)}) {
            QMouseEvent move(QEvent::MouseMove, start + step, t.view.viewport()->mapToGlobal(start + step),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(t.view.viewport(), &move);
        }
        // The offscreen platform ends a drag at once; the drag object is
        // deleted at the next turn of the event loop.
        const auto *drag = t.view.findChild<QDrag *>();
        // The drag is a child of the view and is still alive here.
        QVERIFY(drag);
        // The drag carries the element MIME type and no other format.
        QCOMPARE(drag->mimeData()->formats(), QStringList{QLatin1String(ElementDrag::MimeType)});
        QCOMPARE(drag->mimeData()->data(QLatin1String(ElementDrag::MimeType)), expected);
        // Starting the drag left the three rows selected.
        QCOMPARE(t.view.selectionModel()->selectedRows().size(), chosen.size());
        // Ends the press begun above, at the point where the drag started.
        QTest::mouseRelease(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 10));
    }

    void deletionIsAllOrNothing()
    {
        Table t;
        build(t);
        // Read before the trigger exists: every element of the shown categories.
        const int before = c.scalar("SELECT COUNT(*) FROM elements").toInt();
        // The trigger makes SQLite abort any delete that reaches R 100, partway through deleting
        // the selection.
        QVERIFY(c.exec("CREATE TRIGGER refuse BEFORE DELETE ON elements WHEN OLD.Name = 'R 100' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        t.view.selectAll();
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("refused"));
        // The call returns false and shows the trigger's message as a warning.
        QVERIFY(!t.view.deleteSelectedElements());
        VERIFY_PROMPTS(prompts);
        // Rows deleted before R 100 must be back as well, both in the database and in the view.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM elements").toInt(), before);
        QCOMPARE(t.proxy.rowCount(), before);
        QVERIFY(c.exec("DROP TRIGGER refuse"));

        // The last two rows go with their parameter rows; the new last row is selected.
        const int last = t.proxy.rowCount() - 1;
        // Current index on the last row, with it and the row above selected.
        t.view.clearSelection();
        t.view.setCurrentIndex(t.proxy.index(last, 1));
        t.view.selectionModel()->select(t.proxy.index(last - 1, 1),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        t.view.selectionModel()->select(t.proxy.index(last, 1),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The ID of the last row, used to check that its Parameters rows are deleted too.
        const QVariant goneId = t.proxy.index(last, 0).data();
        QVERIFY(t.view.deleteSelectedElements());
        QCOMPARE(t.proxy.rowCount(), before - 2);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Parameters WHERE Element_ID = ?", {goneId}).toInt(), 0);
        QCOMPARE(t.view.selectionModel()->selectedRows().size(), 1);
        // With before = 6, rows 4 and 5 go, and the new last row, row 3 = before - 3, ends up
        // selected alone.
        QCOMPARE(t.view.selectionModel()->selectedRows().first().row(), before - 3);
    }

    void printingCountsPages_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("pages");
        QTest::newRow("100 %") << 100 << 2;
        QTest::newRow("50 %") << 50 << 1;
        QTest::newRow("0 is ignored") << 0 << 2;
    }
    void printingCountsPages()
    {
        QFETCH(int, percent);
        QFETCH(int, pages);
        Table t;
        build(t);
        // Four columns of 300 pixels: two fit on an A4 page at 100 %, all four at 50 %.
        for (int section = 0; section < t.proxy.columnCount(); ++section)
            t.header->setSectionHidden(section, section > 4 || section == 0);
        // Four visible columns of 300 pixels each, every row 24 pixels high.
        for (int section = 1; section <= 4; ++section)
            t.header->resizeSection(section, 300);
        for (int row = 0; row < t.proxy.rowCount(); ++row)
            t.view.setRowHeight(row, 24);
        // Rows 0 and 2 are selected, few enough that the page count depends only on width.
        t.view.selectRow(0);
        t.view.selectionModel()->select(t.proxy.index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);

        // Setting 100 % first means a refused 0 leaves a known scale of 100 %.
        t.view.setScale(100);
        t.view.setScale(percent);
        const QString pdf = c.folders().path(QStringLiteral("print.pdf"));
        {
            // As the main window prints: one printed pixel for each pixel of
            // the view, so that the texts are drawn at the size of the cells.
            QPrinter printer(QPrinter::ScreenResolution);
            // The printer is scoped to this block, so it is gone before the file is read back.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
            t.view.print(&printer);
        }
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Counts the page objects. A following newline or carriage return keeps "/Type /Pages" out
        // of the count.
        QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page\r"), pages);
    }

    // A text that needs more lines than a row of the view shows is printed
    // whole: its line grows, where it used to be cut to the row's 24 pixels.
    void printedLinesHoldTheirWholeText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("wrap");
        QTest::newRow("words") << "Ceramic capacitor 100 nF 50 V X7R" << int(Qt::TextWordWrap);
        QTest::newRow("one long word") << "ATmega328P-AU-TQFP32-Microcontroller" << int(Qt::TextWrapAnywhere);
    }
    void printedLinesHoldTheirWholeText()
    {
        QFETCH(QString, name);
        QFETCH(int, wrap);
        // Added to the shared fixture, in a category build() selects.
        const int element = c.addElement({name, c.catCapacitors, c.locDrawer1, 1});
        Table t;
        build(t);
        // Only the name column stays visible, 80 pixels wide.
        for (int section = 0; section < t.proxy.columnCount(); ++section)
            t.header->setSectionHidden(section, section != Catalogue::NameColumn);
        const int width = 80;
        t.header->resizeSection(Catalogue::NameColumn, width);
        // The printout holds the new element's row alone.
        t.view.selectElement(element);
        QCOMPARE(t.view.selectionModel()->selectedRows().size(), 1);

        // One printed pixel for each pixel of the view.
        QPrinter printer(QPrinter::ScreenResolution);
        // Rendered at the printer's resolution, so image pixels match the metrics below.
        const QImage image = printFirstPage(t, printer);
        QVERIFY(!image.isNull());
        // The room the text takes in the cell (2 pixels a side), measured on the page.
        const QRect text =
            QFontMetrics(t.view.font(), &printer).boundingRect(QRect(0, 0, width - 4, 10000), wrap, name);
        // The first and last page rows that hold any pixel darker than near-white (a channel under
        // 200). They span the printed titles and the one printed line.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    // One dark pixel is enough to mark the row, so scanning moves to the next row.
                    break;
                }
            }
        }
        QVERIFY(top >= 0);
        // The height of the printed line alone, once the title band is taken off.
        const int printedLine = bottom - top - t.header->height();
        QVERIFY2(text.height() > t.view.rowHeight(0), "the text needs more than one row");
        // The line must hold the text plus 2 pixels of padding a side, less 2 pixels of slack.
        QVERIFY2(
            printedLine >= text.height() + 4 - 2,
            qPrintable(
                QStringLiteral("a line of %1 px for %2 px of text").arg(printedLine).arg(text.height())));
    }

    // The number column holds its title, in a language whose word for it is
    // wider than the view's row numbers.
    void printedNumbersHoldTheirTitle()
    {
        // Installed before build(), so the number column's title prints as "Number". It is removed
        // once the page is rendered, before the stack translator is destroyed.
        WordyNumberTitle translator;
        QCoreApplication::installTranslator(&translator);
        Table t;
        build(t);
        // One selected row to print.
        t.view.selectRow(0);
        QPrinter printer(QPrinter::ScreenResolution);
        const QImage image = printFirstPage(t, printer);
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(!image.isNull());

        // Along the band of titles, the first two borders enclose the number column.
        int top = -1;
        // The first page row with a dark pixel (grey under 100) is taken as the top of the titles
        // band.
        for (int y = 0; y < image.height() && top < 0; ++y) {
            for (int x = 0; x < image.width() && top < 0; ++x)
                top = qGray(image.pixel(x, y)) < 100 ? y : -1;
        }
        QVERIFY(top >= 0);
        QList<int> borders;
        // Scans 3 pixels below that top for dark pixels. A pixel next to the last border found
        // belongs to the same line, so a 2-pixel line counts once.
        for (int x = 0; x < image.width() && borders.size() < 2; ++x) {
            if (qGray(image.pixel(x, top + 3)) < 100 && (borders.isEmpty() || x > borders.last() + 1))
                borders << x;
        }
        QCOMPARE(borders.size(), 2);
        // The title's width, measured with the header font on the printer.
        const int title = QFontMetrics(t.header->font(), &printer).horizontalAdvance(WordyNumberTitle::title);
        // Unless the title is wider than the view's row numbers, a column sized to those numbers
        // would pass as well.
        QVERIFY2(title > t.view.verticalHeader()->width(), "the title is wider than the row numbers");
        QVERIFY2(
            borders.at(1) - borders.at(0) >= title,
            qPrintable(
                QStringLiteral("%1 px for a title of %2 px").arg(borders.at(1) - borders.at(0)).arg(title)));
    }
};

TRELVIK_TEST_MAIN(TestTableViewMaster)
#include "tst_tableview_master.moc"
