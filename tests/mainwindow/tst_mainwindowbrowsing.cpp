/*
 * Exercises browsing in MainWindow: what category and location entries list, when a click reloads
 * the model, how stock actions and status counts follow the current row, filters and sort keys
 * across loads, a dragged parameter column, the header menu, and how datasheet names are opened by
 * the built-in viewer, the desktop or refused with a warning. Where the window is shown, steps are
 * real clicks and key presses; elsewhere setCurrentItem stands for the choice. UrlRecorder and
 * RecordingOpener take the place of the desktop so opened URLs are recorded, and onNextPopup
 * inspects a context menu from a zero-delay timer that fires while the menu is open.
 */
#include "app/globalsettings.h"
#include "catalogue/delegate_master.h"
#include "catalogue/elementsearch.h"
#include "catalogue/filteredit.h"
#include "mainwindow/animated_widget.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/recordingopener.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "tests/support/testpdf.h"
#include "viewer/datasheetpreviewwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

using namespace Catalogue;

namespace {

// Stands in for the desktop's handler of local files.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Each URL handed to open, in order; tests compare the whole list, so one open means exactly
    // one entry.
    QList<QUrl> opened;

public slots:
    // Registered by the name "open" through QDesktopServices::setUrlHandler, so it must stay a
    // slot taking a QUrl.
    void open(const QUrl &url) { opened << url; }
};

// Runs fn on the popup menu that the next call opens, then closes it.
void onNextPopup(const std::function<void(QMenu *)> &fn)
{
    // Queued with zero delay so it runs from the event loop while the menu is the active popup.
    QTimer::singleShot(0, [fn] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A failing QVERIFY here records the failure and returns from the lambda only.
        QVERIFY(menu);
        fn(menu);
        // Closed after fn so the call that opened the menu returns even when fn triggered nothing.
        menu->close();
    });
}

// Texts of the non-separator actions in menu order; an "&" the menu shows literally comes back
// doubled as "&&".
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// Clicks the centre of the item's rect in viewport coordinates; a collapsed or scrolled-away item
// has no usable rect, which is why stockActionsFollowTheCurrentRow expands the location tree
// first.
void clickEntry(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

} // namespace

class TestMainWindowBrowsing : public QObject
{
    Q_OBJECT

private slots:
    // Cleared so settings a test changes, such as the datasheet folder or the viewer choice, do
    // not carry into the next.
    void init() { GlobalSettings::clear(); }

    // A category lists its subtree with its shared parameter columns and filters; a location lists
    // everything beneath it with neither; an empty category leaves the location tree where it was.
    void categoryListsSubtreeWithFiltersLocationWithout()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        // Added after fillSample, so "Zero" is a category with no elements.
        const int emptyCategory = catalogue.addCategory(QStringLiteral("Zero"));
        MainWindow window;
        const MainWindowParts parts(window);

        // Resistors with its two sub-categories: the two parameters all three share.
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catResistors));
        QCOMPARE(parts.listedIds(), QList<int>({catalogue.elements[0], catalogue.elements[1]}));
        QCOMPARE(parts.proxy->columnCount(), FirstParameterColumn + 2);
        QCOMPARE(parts.paramsHeader->filterCount(), 2);
        QCOMPARE(parts.common->currentIndex().row(), 0);
        QCOMPARE(parts.params->currentIndex().row(), 0);
        // Row 0's element lies in drawer 1, so the location tree moves there.
        QCOMPARE(MainWindowParts::currentId(parts.locations), catalogue.locDrawer1);
        // Both texts carry two spaces after the colon and end with a tab; shown counts the listed
        // rows, total all four sample elements.
        QCOMPARE(parts.statusBar->shownText(), QStringLiteral("Shown elements:  2\t"));
        QCOMPARE(parts.statusBar->totalText(), QStringLiteral("Total elements:  4\t"));
        // The parameter columns exist in the proxy but stay hidden in the master header.
        for (int section = FirstParameterColumn; section < parts.proxy->columnCount(); ++section)
            QVERIFY(parts.masterHeader->isSectionHidden(section));

        // The cabinet with both drawers: every element, no parameter column, no filter.
        parts.locations->setCurrentItem(parts.locations->itemById(catalogue.locCabinet));
        QCOMPARE(parts.listedIds().size(), 4);
        QCOMPARE(parts.proxy->columnCount(), int(FirstParameterColumn));
        QCOMPARE(parts.paramsHeader->filterCount(), 0);
        // The category tree now follows row 0's category.
        QCOMPARE(MainWindowParts::currentId(parts.categories),
                 parts.proxy->index(0, CategoryColumn).data().toInt());
        // The location entry is now the loaded one, in place of the category.
        QCOMPARE(window.loadedTreeItem(), parts.locations->itemById(catalogue.locCabinet));

        // A category without elements leaves the location tree where it was.
        const int location = MainWindowParts::currentId(parts.locations);
        parts.categories->setCurrentItem(parts.categories->itemById(emptyCategory));
        QVERIFY(parts.listedIds().isEmpty());
        // With no rows, no index is current.
        QVERIFY(!parts.common->currentIndex().isValid());
        QCOMPARE(MainWindowParts::currentId(parts.locations), location);
        QCOMPARE(parts.statusBar->shownText(), QStringLiteral("Shown elements:  0\t"));
    }

    // Each step is a user's action; the list is reloaded or not.
    // A new entry left with Escape is not written, and the user is back on
    // the entry chosen before with its list: the tree used to make its first
    // entry current, unknown to the window, which went on listing the
    // discarded entry's nothing.
    void escapeOnANewEntryKeepsTheUsersPlace_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("entry"); // chosen before
        QTest::addColumn<QString>("command");
        QTest::newRow("category") << "category"
                                  << "Resistors"
                                  << "New category";
        QTest::newRow("location") << "location"
                                  << "Drawer 2"
                                  << "New section";
    }
    // Opens a new entry from the tree's menu, leaves its editor with Escape, and checks that the
    // database, both trees' current entries, the list and the current element are as before.
    void escapeOnANewEntryKeepsTheUsersPlace()
    {
        QFETCH(QString, tree);
        QFETCH(QString, entry);
        QFETCH(QString, command);
        // Neither entry is current at start, so one click lists it.
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        // The window must be active for the key click to reach the editor.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const MainWindowParts parts(window);
        TreeWidget_Editable *chosen = tree == QLatin1String("category") ? parts.categories : parts.locations;
        const QList<QTreeWidgetItem *> found =
            chosen->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        clickEntry(chosen, found.first());
        const QList<int> listed = parts.listedIds();
        QVERIFY(!listed.isEmpty());
        const int category = MainWindowParts::currentId(parts.categories);
        const int location = MainWindowParts::currentId(parts.locations);
        // Dumped before the command, so the later comparison shows nothing was written.
        const QStringList before = CatalogueFixture::dump();

        // The command is picked by its text; the new entry's line edit is then the index widget at
        // the tree's current index.
        chooseFromTreeMenu(chosen, command);
        auto *editor = qobject_cast<QLineEdit *>(chosen->indexWidget(chosen->currentIndex()));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        // Polled, since the editor may be removed only once pending events are processed.
        QTRY_VERIFY(!chosen->indexWidget(chosen->currentIndex()));

        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(chosen->currentItem(), found.first());
        QCOMPARE(MainWindowParts::currentId(parts.categories), category);
        QCOMPARE(MainWindowParts::currentId(parts.locations), location);
        QCOMPARE(parts.listedIds(), listed);
        // The first listed element is current in the common table again.
        QCOMPARE(parts.currentElement(parts.common), listed.first());
    }

    // Each row pairs steps with whether each must reset the master model; with four clicks on
    // Resistors the expected answers are reload, reload, none, reload.
    void clickAlternation_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("reloads");
        QTest::newRow("chosen with the mouse")
            << QStringList{"click Resistors", "click Resistors", "click Resistors", "click Resistors"}
            << QList<bool>{true, true, false, true};
        QTest::newRow("chosen with the arrow keys")
            << QStringList{"key down", "click Resistors", "click Resistors"}
            << QList<bool>{true, false, true};
        QTest::newRow("after choosing a table row, one click on the location")
            << QStringList{"click Resistors", "row 1", "click location"} << QList<bool>{true, false, true};
        QTest::newRow("after working in the location tree, one click on the category")
            << QStringList{"click Resistors", "click location", "click Resistors"}
            << QList<bool>{true, true, true};
    }
    void clickAlternation()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, reloads);
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        // Counts modelReset of the master model; any reset during a step counts as a reload.
        QSignalSpy resets(parts.master, &QAbstractItemModel::modelReset);

        for (int i = 0; i < steps.size(); ++i) {
            const QString step = steps.at(i);
            // Cleared per step so each expectation sees only its own step's resets.
            resets.clear();
            if (step == QLatin1String("click Resistors"))
                clickEntry(parts.categories, parts.categories->itemById(catalogue.catResistors));
            else if (step == QLatin1String("click location"))
                clickEntry(parts.locations, parts.locations->currentItem());
            else if (step == QLatin1String("key down"))
                QTest::keyClick(parts.categories, Qt::Key_Down);
            else if (step == QLatin1String("row 1"))
                parts.common->selectionModel()->setCurrentIndex(parts.proxy->index(1, NameColumn),
                                                                QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
            // The step reloads when at least one reset was seen; the message names the step's
            // index and text.
            QVERIFY2(!resets.isEmpty() == reloads.at(i),
                     qPrintable(QStringLiteral("step %1: %2").arg(i).arg(step)));
        }
    }

    // Each step is a user's action, each expectation the current row's
    // element after it and the stock actions enabled then ("T" Take, "P"
    // Put; "-" for no current row or no action). Steps: "category N" and
    // "location N" click the entry named N, "search N" finds N and
    // double-clicks the result, "filter V" types V into the voltage filter,
    // "clear filter" clicks its clear button, "settings" saves the settings
    // unchanged, which lists the entry again.
    void stockActionsFollowTheCurrentRow_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // A reload changes no tree's current entry, so nothing but the load
        // itself may set the actions; it used to set them while no row was current.
        QTest::newRow("reload click") << QStringList{"category Capacitors", "category Capacitors"}
                                      << QStringList{"C 100n:TP", "C 100n:TP"};
        QTest::newRow("location, then its parent")
            << QStringList{"location Drawer 2", "location Drawer 1", "location Cabinet"}
            << QStringList{"R 100:TP", "R 4.7k:TP", "R 4.7k:TP"};
        QTest::newRow("search jumps") << QStringList{"search C 10u", "search R 100", "search C 100n"}
                                      << QStringList{"C 10u:P", "R 100:TP", "C 100n:TP"};
        // A filter that hides the current row leaves none current: nothing to take from or put back.
        QTest::newRow("filter hides the current row, then is cleared")
            << QStringList{"category Capacitors", "filter 16", "clear filter"}
            << QStringList{"C 100n:TP", "-:-", "-:-"};
        QTest::newRow("settings saved")
            << QStringList{"category Capacitors", "settings"} << QStringList{"C 100n:TP", "C 100n:TP"};
        QTest::newRow("filter keeps the current row")
            << QStringList{"search C 10u", "filter 16", "clear filter"}
            << QStringList{"C 10u:P", "C 10u:P", "C 10u:P"};
    }
    // Runs the steps in order and after each builds the "element:actions" string of the data rows
    // to compare.
    void stockActionsFollowTheCurrentRow()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        // Expanded so every location entry has an on-screen rect for clickEntry.
        parts.locations->expandAll();
        QAction *take = action(window, "actionTake");
        QAction *put = action(window, "actionPut");

        for (int i = 0; i < steps.size(); ++i) {
            const QString step = steps.at(i);
            // First word picks the kind of step, the rest is the name: "search C 10u" gives
            // "search" and "C 10u".
            const QString what = step.section(QLatin1Char(' '), 0, 0);
            const QString name = step.section(QLatin1Char(' '), 1);
            if (what == QLatin1String("category") || what == QLatin1String("location")) {
                QTreeWidget *tree = what == QLatin1String("category") ? parts.categories : parts.locations;
                const QList<QTreeWidgetItem *> entries =
                    tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
                QCOMPARE(entries.size(), 1);
                clickEntry(tree, entries.constFirst());
            } else if (what == QLatin1String("search")) {
                searchAndJump(window, parts, name);
            } else if (what == QLatin1String("settings")) {
                ScriptedPrompts prompts;
                // Clicks Save in the settings dialog without changing anything and returns the
                // dialog's result as the prompt's answer.
                prompts.expectDialog([](QDialog &dialog) {
                    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
                    return dialog.result();
                });
                action(window, "actionSettings")->trigger();
                VERIFY_PROMPTS(prompts);
            } else {
                // value(1) is the second FilterEdit, the voltage column's, or null when there is
                // none, which fails the next check.
                auto *voltage = parts.paramsHeader->findChildren<FilterEdit *>().value(1);
                QVERIFY(voltage);
                if (what == QLatin1String("filter")) {
                    voltage->setText(name);
                    QTest::keyClick(voltage, Qt::Key_Return);
                } else {
                    // The clear button is the filter edit's QPushButton child.
                    auto *clear = voltage->findChild<QPushButton *>();
                    QVERIFY(clear);
                    QTest::mouseClick(clear, Qt::LeftButton);
                }
            }
            // The name comes from the current row's name cell, or "-" when no row is current; "T"
            // and "P" are added for each enabled action.
            const QModelIndex current = parts.common->currentIndex();
            const QString state = (current.isValid() ? current.siblingAtColumn(NameColumn).data().toString()
                                                     : QStringLiteral("-")) +
                                  QLatin1Char(':') + (take->isEnabled() ? QStringLiteral("T") : QString()) +
                                  (put->isEnabled() ? QStringLiteral("P") : QString());
            // An empty action part is written as "-": no row and no action gives "-:", compared as
            // "-:-".
            QCOMPARE(state.endsWith(QLatin1Char(':')) ? state + QLatin1Char('-') : state, expected.at(i));
        }
    }

    // With "Capacitance < 1 uF" the 100 nF capacitor is the one row shown;
    // made 4700 nF in its cell, it leaves the table, and the counts and the
    // actions follow: the count once went on counting it.
    void anEditThatFiltersTheRowOutUpdatesTheCounts()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        // Capacitors is current from the start, as construction selects the first category.
        QCOMPARE(MainWindowParts::currentId(parts.categories), catalogue.catCapacitors);
        auto *tabs = child<QTabWidget>(window, "tabWidget");
        // Switches to the parameters tab so its header's filter editors and cells are on screen.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());

        auto *capacitance = parts.paramsHeader->findChildren<FilterEdit *>().value(0);
        QVERIFY(capacitance);
        QWidget *editor = capacitance->parentWidget();
        editor->findChild<QComboBox *>(QStringLiteral("comboOper"))->setCurrentIndex(4); // "<"
        auto *units = editor->findChild<QComboBox *>(QStringLiteral("comboUnits"));
        // The unit is picked by its text, so its index in the box need not be known.
        units->setCurrentIndex(units->findText(QStringLiteral("uF")));
        QTest::keyClicks(capacitance, QStringLiteral("1"));
        QTest::keyClick(capacitance, Qt::Key_Return);
        // Only elements[2] stays, the one capacitor under 1 uF.
        QCOMPARE(parts.listedIds(), QList<int>({catalogue.elements[2]}));
        QCOMPARE(parts.statusBar->shownText(), QStringLiteral("Shown elements:  1\t"));

        // Row 0's first parameter cell, capacitance, in the parameters table.
        const QRect cell = parts.params->visualRect(parts.proxy->index(0, FirstParameterColumn));
        QTest::mouseClick(parts.params->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(parts.statusBar->selectedText(), QStringLiteral("Elements selected:  1\t"));
        // A double-click opens the cell's editor, found as a QDoubleSpinBox inside the viewport.
        QTest::mouseDClick(parts.params->viewport(), Qt::LeftButton, {}, cell.center());
        auto *field = parts.params->viewport()->findChild<QDoubleSpinBox *>();
        QVERIFY(field);
        field->selectAll();
        // 4700 nF is 4.7 uF, no longer below 1 uF, so the row must leave the table.
        QTest::keyClicks(field, QStringLiteral("4700"));
        QTest::keyClick(field, Qt::Key_Return);
        // Polled, since the proxy re-filters only after the edit is committed.
        QTRY_COMPARE(parts.proxy->rowCount(), 0);
        QCOMPARE(parts.statusBar->shownText(), QStringLiteral("Shown elements:  0\t"));
        QCOMPARE(parts.statusBar->selectedText(), QStringLiteral("Elements selected:  0\t"));
        // With no row left, none of these row actions may stay enabled.
        for (const char *name : {"actionEdit_element", "actionClone", "actionTake", "actionPut"})
            QVERIFY2(!action(window, name)->isEnabled(), name);
    }

    void currentRowMovesBothTreesAndTheOtherTable()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catResistors));
        // Made after the category is set, so only resets from the row changes below are counted.
        QSignalSpy resets(parts.master, &QAbstractItemModel::modelReset);

        // The THT resistor lies in drawer 2.
        const int row = parts.listedIds().indexOf(catalogue.elements[1]);
        parts.common->setCurrentIndex(parts.proxy->index(row, MarkingColumn));
        QCOMPARE(MainWindowParts::currentId(parts.categories), catalogue.catThtResistors);
        QCOMPARE(MainWindowParts::currentId(parts.locations), catalogue.locDrawer2);
        QCOMPARE(parts.currentElement(parts.params), catalogue.elements[1]);

        // And back from the parameters table.
        parts.params->setCurrentIndex(parts.proxy->index(1 - row, MarkingColumn));
        QCOMPARE(parts.currentElement(parts.common), catalogue.elements[0]);
        QCOMPARE(MainWindowParts::currentId(parts.categories), catalogue.catSmdResistors);
        QCOMPARE(MainWindowParts::currentId(parts.locations), catalogue.locDrawer1);
        // Moving between rows moves only the trees' current entries; the model is never reset.
        QCOMPARE(resets.count(), 0);
    }

    void aNewLoadDropsFiltersAndKeepsSortKeys()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));

        // "Voltage = 16" through the editor under the second parameter column.
        auto *voltage = parts.paramsHeader->findChildren<FilterEdit *>().value(1);
        QVERIFY(voltage);
        voltage->setText(QStringLiteral("16"));
        QTest::keyClick(voltage, Qt::Key_Return);
        QCOMPARE(parts.listedIds(), QList<int>({catalogue.elements[3]}));
        QCOMPARE(parts.statusBar->shownText(), QStringLiteral("Shown elements:  1\t"));

        // Sorted by the voltage column in the parameters table.
        parts.params->onHeaderClicked(FirstParameterColumn + 1);
        QCOMPARE(parts.proxy->sortKeys().size(), 1);
        // Clearing the filter shows both capacitors again in the sorted order, kept to compare
        // later.
        voltage->clear();
        QTest::keyClick(voltage, Qt::Key_Return);
        const QList<int> sorted = parts.listedIds();
        QCOMPARE(sorted.size(), 2);

        // Loading another category drops every filter and empties the editors, yet the one sort
        // key stays.
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catResistors));
        QVERIFY(parts.proxy->filters().isEmpty());
        QCOMPARE(parts.listedIds().size(), 2);
        QCOMPARE(parts.paramsHeader->filterCount(), 2);
        QVERIFY(parts.paramsHeader->findChildren<FilterEdit *>().constFirst()->text().isEmpty());
        QCOMPARE(parts.proxy->sortKeys().size(), 1);

        // A location has no parameter column: the key rests until one is back.
        parts.locations->setCurrentItem(parts.locations->itemById(catalogue.locCabinet));
        // The location lists no parameter column, so the voltage key is not in force; back in
        // Capacitors it returns at the same column and gives the same order.
        QVERIFY(parts.proxy->sortKeys().isEmpty());
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));
        QCOMPARE(parts.proxy->sortKeys().value(0).first, FirstParameterColumn + 1);
        QCOMPARE(parts.listedIds(), sorted);
    }

    // The header keeps a dragged section where the user put it, while the
    // reloaded model already returns the columns in the stored order: without
    // the reset the column would appear moved twice.
    void aDraggedParameterColumnStaysWhereTheUserPutIt()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));

        // Voltage dragged before capacitance.
        const int voltage = FirstParameterColumn + 1;
        // Voltage moved to the first parameter place.
        parts.paramsHeader->moveSection(parts.paramsHeader->visualIndex(voltage), FirstParameterColumn);
        // Away and back reloads Capacitors, the model then returning the columns in the stored
        // order.
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catResistors));
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));

        // The first parameter column on screen is the one the user put there.
        const int leftmost = parts.paramsHeader->logicalIndex(FirstParameterColumn);
        QCOMPARE(parts.proxy->headerData(leftmost, Qt::Horizontal).toString(), QStringLiteral("Voltage"));
        // After the reload, every parameter section sits at its own visual place, since the model
        // already holds the order.
        for (int section = FirstParameterColumn; section < parts.paramsHeader->count(); ++section)
            QCOMPARE(parts.paramsHeader->visualIndex(section), section);
    }

    void documentsOpenAsTheSettingSays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("internalViewer");
        QTest::addColumn<QString>("expected"); // "viewer", "desktop" or "warning"
        QTest::newRow("PDF in capitals, viewer on") << "sheet.PDF" << 1 << "viewer";
        QTest::newRow("PDF, viewer off") << "sheet.PDF" << 0 << "desktop";
        QTest::newRow("text file, viewer on") << "notes.txt" << 1 << "desktop";
        // The viewer replaces what it showed with a note naming the file.
        QTest::newRow("missing file, viewer on") << "gone.pdf" << 1 << "viewer";
        QTest::newRow("missing file, viewer off") << "gone.pdf" << 0 << "warning";
        // A name starting with "list: " is a ';'-separated list sent through the list signal, its
        // first name chosen from the menu.
        QTest::newRow("chosen from the list of several") << "list: a&b.pdf;notes.txt" << 1 << "viewer";
    }
    // Sends a document click or list click from the name column's delegate and checks whether the
    // viewer showed it, the desktop got its URL, or a warning came.
    void documentsOpenAsTheSettingSays()
    {
        QFETCH(QString, name);
        QFETCH(int, internalViewer);
        QFETCH(QString, expected);
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const QString folder = catalogue.folders().path(QStringLiteral("Sheets"));
        QVERIFY(QDir().mkpath(folder));
        // Two real PDFs and an empty text file are made; gone.pdf is never created.
        for (const QString &pdf : {QStringLiteral("sheet.PDF"), QStringLiteral("a&b.pdf")})
            QVERIFY(writeTestPdf(folder + QLatin1Char('/') + pdf, {QSizeF(200, 300)}));
        QFile text(folder + QStringLiteral("/notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        MainWindow window; // reads the settings: set them afterwards
        GlobalSettings::defaultFolderDatasheet = folder;
        GlobalSettings::useInternalPdfViewer = internalViewer;
        UrlRecorder desktop;
        // Every file URL handed to QDesktopServices goes to desktop.open instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
        auto *delegate =
            child<TableView_Master>(window, "tableView_elementsCommon")->findChild<Delegate_Master *>();
        QVERIFY(delegate);
        ScriptedPrompts prompts;
        // A missing file with the viewer off is reported with its native path.
        if (expected == QLatin1String("warning"))
            prompts.expectMessage(QMessageBox::Warning,
                                  QDir::toNativeSeparators(folder + QStringLiteral("/gone.pdf")));
        QString chosen = name;
        if (name.startsWith(QLatin1String("list: "))) {
            // mid(6) drops the six characters of "list: ": "list: a&b.pdf;notes.txt" gives a&b.pdf
            // and notes.txt.
            const QStringList names = name.mid(6).split(QLatin1Char(';'));
            chosen = names.first();
            onNextPopup([names](QMenu *menu) {
                // "&" is shown as itself, not as the mark of a shortcut.
                QCOMPARE(actionTexts(menu), QStringList({"a&&b.pdf", "notes.txt"}));
                // The action's data holds the file name as given, without the doubled "&".
                QCOMPARE(menu->actions().constFirst()->data().toString(), names.first());
                menu->actions().constFirst()->trigger();
            });
            // Emitted by hand; the menu it opens is handled by the queued lambda.
            emit delegate->documentListClicked(names);
        } else {
            emit delegate->documentClicked(name);
        }
        // Unset once the click is handled, before the checks below.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

        VERIFY_PROMPTS(prompts);
        auto *viewer = window.findChild<DatasheetPreviewWindow *>();
        QCOMPARE(viewer->isVisible(), expected == QLatin1String("viewer"));
        // For a missing file the viewer's picture label shows text naming it.
        if (expected == QLatin1String("viewer") && !QFile::exists(folder + QLatin1Char('/') + chosen))
            QVERIFY(viewer->findChild<QLabel *>(QStringLiteral("picture"))->text().contains(chosen));
        if (expected == QLatin1String("desktop"))
            QCOMPARE(desktop.opened, QList<QUrl>({QUrl::fromLocalFile(folder + QLatin1Char('/') + chosen)}));
        else
            QVERIFY(desktop.opened.isEmpty());
    }

    // A catalogue may come from someone else, and the desktop runs what it is
    // given: only a regular file that is no program reaches it, and a name
    // that climbs out of the datasheet folder is refused before anything
    // reads it, by the built-in viewer too. Each name is opened with a click
    // on the document button of the element's name cell.
    void onlyPlainDocumentsReachTheDesktop_data()
    {
        QTest::addColumn<QString>("name"); // "%OUT%" stands for a folder beside the datasheet folder
        QTest::addColumn<int>("internalViewer");
        QTest::addColumn<QString>("warning"); // part of the warning's text; empty: the file opens
        QTest::newRow("a plain PDF") << "sheet.pdf" << 0 << QString();
        // The sub folder exists, so this name resolves back inside the folder and opens.
        QTest::newRow("a name that leaves and comes back") << "sub/../sheet.pdf" << 0 << QString();
        // An absolute name is opened where it lies, even outside the datasheet folder.
        QTest::newRow("an absolute path, the file kept where it lies")
            << "%OUT%/outside.pdf" << 0 << QString();
        QTest::newRow("up out of the folder") << "../Outside/outside.pdf" << 0 << "leads out";
        QTest::newRow("up out of the folder, built-in viewer")
            << "../Outside/outside.pdf" << 1 << "leads out";
        QTest::newRow("far up to a system file")
            << "../../../../../../../../../../etc/passwd" << 0 << "leads out";
        QTest::newRow("a desktop launcher") << "start.desktop" << 0 << "program";
        QTest::newRow("a Windows program, suffix in capitals") << "setup.EXE" << 0 << "program";
        QTest::newRow("a Windows script, a dot after its suffix") << "run.bat." << 0 << "program";
        // The desktop types a file by its content too.
        QTest::newRow("a launcher without a suffix") << "readme" << 0 << "program";
        QTest::newRow("a launcher named like a PDF") << "entry.pdf" << 0 << "program";
        QTest::newRow("a script without a suffix") << "install" << 0 << "program";
        QTest::newRow("a script known by its name only") << "wiring.py" << 0 << "program";
        QTest::newRow("a text without a suffix") << "notes" << 0 << QString();
        QTest::newRow("a missing file") << "gone.pdf" << 0 << "missing";
        QTest::newRow("a folder named like a PDF") << "folder.pdf" << 0 << "not a file";
#ifndef Q_OS_WIN
        // These two rely on the executable bit and on symbolic links, so they are left out on
        // Windows.
        QTest::newRow("an executable file") << "tool.pdf" << 0 << "program";
        QTest::newRow("a link to a launcher") << "link.pdf" << 0 << "program";
#endif
    }
    // Sets every element's datasheet name, clicks the document button of row 0's name cell and
    // checks that the desktop got the cleaned path or a warning naming the file came.
    void onlyPlainDocumentsReachTheDesktop()
    {
        QFETCH(QString, name);
        QFETCH(int, internalViewer);
        QFETCH(QString, warning);
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const QString folder = catalogue.folders().path(QStringLiteral("Sheets"));
        const QString outside = catalogue.folders().path(QStringLiteral("Outside"));
        // sub makes "sub/../sheet.pdf" resolvable; folder.pdf is a directory with a PDF's name.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")) &&
                QDir().mkpath(folder + QStringLiteral("/folder.pdf")));
        QVERIFY(QDir().mkpath(outside));
        // tool.pdf starts as a valid PDF so only its permission, added below, can make it refused.
        for (const QString &pdf :
             {folder + QStringLiteral("/sheet.pdf"), folder + QStringLiteral("/tool.pdf"),
              outside + QStringLiteral("/outside.pdf")})
            QVERIFY(writeTestPdf(pdf, {QSizeF(200, 300)}));
        // Each file gets this content, so its content and not only its suffix can mark it as a
        // program; notes holds plain text and must open.
        const QList<std::pair<const char *, const char *>> texts{
            {"start.desktop", "[Desktop Entry]\nExec=sh -c 'echo owned'\n"},
            {"setup.EXE", "[Desktop Entry]\nExec=sh -c 'echo owned'\n"},
            {"run.bat.", "[Desktop Entry]\nExec=sh -c 'echo owned'\n"},
            {"readme", "[Desktop Entry]\nType=Application\nExec=sh -c 'echo owned'\n"},
            {"entry.pdf", "[Desktop Entry]\nType=Application\nExec=sh -c 'echo owned'\n"},
            {"install", "#!/bin/sh\necho owned\n"},
            {"wiring.py", "print('owned')\n"},
            {"notes", "Pin 1: ground. Pin 2: supply, 5 V at most.\n"},
        };
        for (const auto &[name, text] : texts) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        QFile tool(folder + QStringLiteral("/tool.pdf"));
        // Executable bit set on a file whose content is a real PDF.
        QVERIFY(tool.setPermissions(tool.permissions() | QFile::ExeOwner | QFile::ExeUser));
        // link.pdf points at the launcher, so what the link leads to must be judged.
        QVERIFY(QFile::link(folder + QStringLiteral("/start.desktop"), folder + QStringLiteral("/link.pdf")));
        // %OUT% becomes the absolute path of the Outside folder.
        name.replace(QLatin1String("%OUT%"), outside);
        // Every element gets the same name, so row 0 carries it whichever element that is.
        QVERIFY(catalogue.exec(QStringLiteral("UPDATE elements SET Datasheet = ?"), {name}));

        MainWindow window; // reads the settings: set them afterwards
        GlobalSettings::defaultFolderDatasheet = folder;
        GlobalSettings::useInternalPdfViewer = internalViewer;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        QVERIFY(parts.proxy->rowCount() > 0);
        RecordingOpener desktop;
        ScriptedPrompts prompts;
        if (!warning.isEmpty())
            prompts.expectMessage(QMessageBox::Warning, warning);

        // 8 pixels in from the name cell's left edge, where the document button is clicked.
        const QRect cell = parts.common->visualRect(parts.proxy->index(0, NameColumn));
        QTest::mouseClick(parts.common->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.left() + 8, cell.center().y()));

        VERIFY_PROMPTS(prompts);
        if (warning.isEmpty()) {
            // A relative name is expected opened as the cleaned joined path, so sub/../sheet.pdf
            // becomes the folder's sheet.pdf; an absolute name as given.
            const QString path =
                QDir::isRelativePath(name) ? QDir::cleanPath(folder + QLatin1Char('/') + name) : name;
            QCOMPARE(desktop.opened, QList<QUrl>({QUrl::fromLocalFile(path)}));
        } else {
            QVERIFY(desktop.opened.isEmpty());
            // Except for a missing file, the warning must quote the name with native separators.
            if (warning != QLatin1String("missing"))
                QVERIFY2(prompts.messages().constFirst().text.contains(QDir::toNativeSeparators(name)),
                         qPrintable(prompts.messages().constFirst().text));
        }
        // The viewer stays hidden in every row, those with it switched on included.
        QVERIFY(!window.findChild<DatasheetPreviewWindow *>()->isVisible());
    }

    void headerMenuOffersTheDefaultNameOnlyForARenamedColumn()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        // 5 pixels into the Marking section's title.
        const QPoint overMarking(parts.masterHeader->sectionViewportPosition(MarkingColumn) + 5, 5);

        onNextPopup([](QMenu *menu) {
            QCOMPARE(actionTexts(menu),
                     QStringList({"Hide/show columns", "Show all columns", "Rename column"}));
        });
        // Emitting the signal opens the header's menu at that point; with no renamed column it has
        // three entries.
        emit parts.masterHeader->customContextMenuRequested(overMarking);

        // Renamed in the model and saved to the database, so the menu gains the default-name entry
        // as its last.
        parts.master->setHeaderData(MarkingColumn, Qt::Horizontal, QStringLiteral("Code"), Qt::EditRole);
        QVERIFY(parts.master->saveColumnName(MarkingColumn));
        onNextPopup([](QMenu *menu) {
            QCOMPARE(actionTexts(menu).last(), QStringLiteral("Default column name"));
            // Triggering it must restore "Marking" in the header and in the Column_Names row.
            menu->actions().constLast()->trigger();
        });
        emit parts.masterHeader->customContextMenuRequested(overMarking);
        QCOMPARE(parts.proxy->headerData(MarkingColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Marking"));
        QCOMPARE(
            catalogue.scalar(QStringLiteral("SELECT Column_Name FROM Column_Names WHERE Column_Number = ?"),
                             {int(MarkingColumn)}),
            QVariant(QStringLiteral("Marking")));
    }

    void searchIsDisabledOnAnEmptyCatalogue_data()
    {
        QTest::addColumn<bool>("withCategory");
        QTest::newRow("no category") << false;
        QTest::newRow("a category, no element") << true;
    }
    // With no element in the catalogue, Search starts disabled whether or not a category exists.
    void searchIsDisabledOnAnEmptyCatalogue()
    {
        QFETCH(bool, withCategory);
        CatalogueFixture catalogue;
        if (withCategory)
            catalogue.addCategory(QStringLiteral("Empty"));
        MainWindow window;
        QVERIFY(!action(window, "actionSearch")->isEnabled());
    }
};

TRELVIK_TEST_MAIN(TestMainWindowBrowsing)
#include "tst_mainwindowbrowsing.moc"
