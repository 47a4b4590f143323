/*
 * Drives MainWindow through its life against a catalogue built by CatalogueFixture: construction,
 * the search panel's animations, which menu actions are enabled in each situation, the loaded tree
 * entry across reloads and removals, a failed tree load, and the config written at shutdown and
 * read at the next start. Each test starts from cleared GlobalSettings, builds its own fixture and
 * window, and reaches widgets by object name through child and action. ScriptedPrompts answers the
 * message boxes and dialogs the window raises, and VERIFY_PROMPTS checks them against what was
 * scripted. ConnectWarningGuard collects connect warnings while a window is built.
 */
#include "app/globalsettings.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/headerview_master.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/animated_widget.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/statusbar.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "tests/support/writeprotection.h"
#include "trees/treewidget_editable.h"
#include "viewer/datasheetpreviewwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDataStream>
#include <QFile>
#include <QPropertyAnimation>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Shared by the handler and the guard: emptied when a guard is made, then filled by
// recordConnectWarnings with each warning whose text contains "connect".
QStringList connectWarnings;
// The handler in place before the guard; every message is passed on to it, and the guard's
// destructor installs it again.
QtMessageHandler previousHandler = nullptr;

void recordConnectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A substring match, so any warning with the word "connect" in it is kept, not only those
    // about signals and slots.
    if (type == QtWarningMsg && message.contains(QLatin1String("connect")))
        connectWarnings << message;
    // Forwarded in every case, so the test log still shows each message.
    previousHandler(type, context, message);
}

// Every connection of the window resolves: a missing signal or slot only
// shows as a warning at run time.
class ConnectWarningGuard
{
public:
    // Must be made before the window so the connections made in its constructor are watched.
    ConnectWarningGuard()
    {
        // Emptied first so warnings of an earlier window cannot fail this one.
        connectWarnings.clear();
        previousHandler = qInstallMessageHandler(recordConnectWarnings);
    }
    // Objects are destroyed in reverse order, so a window declared after the guard is gone before
    // the old handler returns.
    ~ConnectWarningGuard() { qInstallMessageHandler(previousHandler); }
};

// The number of sections a saved QHeaderView state holds.
int savedSectionCount(const QByteArray &state)
{
    // Reads the state field by field up to the section count, each earlier field into a throwaway
    // variable.
    QDataStream stream(state);
    // The stream version is fixed so the int and container layouts read match those of Qt_5_0.
    stream.setVersion(QDataStream::Qt_5_0);
    int marker = 0, version = 0, orientation = 0, order = 0, sortSection = 0, length = 0, sectionCount = 0;
    bool sortShown = false;
    QVector<int> visualIndices, logicalIndices;
    QBitArray hidden;
    QHash<int, int> hiddenSizes;
    stream >> marker >> version >> orientation >> order >> sortSection >> sortShown >> visualIndices >>
        logicalIndices >> hidden >> hiddenSizes >> length >> sectionCount;
    // Returns -1 when a read ran short or failed or the first int is not 0xff; an empty array, for
    // example, fails the first read and gives -1.
    return stream.status() == QDataStream::Ok && marker == 0xff ? sectionCount : -1;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Cleared before every test so a value set by one, such as minimumQuantity 9, cannot reach the
    // next.
    void init() { GlobalSettings::clear(); }

    // Checks the state the constructor alone leaves: first category current and listed, both
    // tables on one proxy with their own headers, fixed excluded sections hidden, the preview
    // window made hidden, first tab, search panel shut.
    void constructionSelectsFirstCategoryAndClosesPanels()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        ScriptedPrompts prompts;
        // Declared before the window so its construction is watched.
        ConnectWarningGuard guard;
        MainWindow window;
        // Any connect warning fails the test, the joined warnings being the failure text.
        QVERIFY2(connectWarnings.isEmpty(), qPrintable(connectWarnings.join('\n')));
        // No prompt was scripted, so construction is expected to ask nothing.
        VERIFY_PROMPTS(prompts);

        // The trees are sorted, so the first category is "Capacitors".
        auto *categories = child<TreeWidget_Editable>(window, "treeWidget_category");
        QVERIFY(categories->currentItem());
        QCOMPARE(categories->currentItem()->data(0, TreeWidget_Editable::IdRole).toInt(),
                 catalogue.catCapacitors);
        auto *locations = child<TreeWidget_Editable>(window, "treeWidget_location");
        QVERIFY(locations->currentItem());

        // The first category is listed already, its first row current in both
        // tables, and the location tree shows where that element lies.
        const MainWindowParts parts(window);
        QCOMPARE(parts.listedIds(), QList<int>({catalogue.elements[2], catalogue.elements[3]}));
        QCOMPARE(parts.common->currentIndex().row(), 0);
        QCOMPARE(parts.params->currentIndex().row(), 0);
        // The location tree follows row 0: its current ID equals that row's LocationColumn value
        // read with EditRole.
        QCOMPARE(MainWindowParts::currentId(locations),
                 parts.proxy->index(0, Catalogue::LocationColumn).data(Qt::EditRole).toInt());
        QCOMPARE(window.loadedTreeItem(), categories->currentItem());
        // Two filter editors, one per parameter column the listed category brings.
        QCOMPARE(parts.paramsHeader->filterCount(), 2);
        QVERIFY(action(window, "actionSearch")->isEnabled());
        // The trees take dropped elements only from a table that says it holds them.
        QVERIFY(parts.common->property(TreeWidget_Editable::ElementTableProperty).toBool());

        // One model and one proxy behind both tables, each with its own header.
        auto *common = child<TableView_Master>(window, "tableView_elementsCommon");
        auto *params = child<TableView_Master>(window, "tableView_elementsParameters");
        QVERIFY(qobject_cast<MySortFilterProxyModel *>(common->model()));
        QCOMPARE(params->model(), common->model());
        auto *masterHeader = qobject_cast<HeaderView_Master *>(common->horizontalHeader());
        auto *paramsHeader = qobject_cast<HeaderView_Master *>(params->horizontalHeader());
        QVERIFY(masterHeader && paramsHeader);
        QCOMPARE(masterHeader->objectName(), QStringLiteral("masterHeader"));
        // The lists are compared in their stored order, not sorted, so 15 before 14 is part of the
        // expectation.
        QCOMPARE(masterHeader->excludedSections(), QList<int>({0, 6, 11, 12, 15, 14}));
        QCOMPARE(paramsHeader->excludedSections(), QList<int>({0, 4, 5, 6, 8, 9, 10, 11, 12, 15, 13, 14}));
        // Only the master header's excluded sections are checked for being hidden here.
        for (int section : masterHeader->excludedSections())
            QVERIFY(masterHeader->isSectionHidden(section));

        auto *viewer = window.findChild<DatasheetPreviewWindow *>();
        QVERIFY(viewer);
        QVERIFY(!viewer->isVisible());
        QVERIFY(viewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(child<QTabWidget>(window, "tabWidget")->currentIndex(), 0);
        // Width 0 is the closed panel; searchPanelOpensAndCloses opens it to 400.
        QCOMPARE(child<Animated_Widget>(window, "animatedWidget")->maximumWidth(), 0);
        QVERIFY(!action(window, "actionSearch")->isChecked());
        QVERIFY(dynamic_cast<StatusBar *>(window.statusBar()));
        QCOMPARE(window.size(), QSize(992, 649));
    }

    // Animations are driven to a point by setting their current time, so nothing waits on real
    // time.
    void searchPanelOpensAndCloses()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        auto *panel = child<Animated_Widget>(window, "animatedWidget");
        QAction *search = action(window, "actionSearch");

        search->trigger();
        QVERIFY(search->isChecked());
        QCOMPARE(panel->openingAnimation()->state(), QAbstractAnimation::Running);
        // Setting the time to the full duration ends the run at once, so the final width can be
        // read.
        panel->openingAnimation()->setCurrentTime(panel->openingAnimation()->duration());
        QCOMPARE(panel->maximumWidth(), 400);

        search->trigger();
        QCOMPARE(panel->closingAnimation()->state(), QAbstractAnimation::Running);
        panel->closingAnimation()->setCurrentTime(panel->closingAnimation()->duration());
        QCOMPARE(panel->maximumWidth(), 0);

        // Switching back during a run takes over from the running animation
        // (Qt lets one animation drive a property at a time).
        search->trigger();
        // Halfway through opening, the next trigger must stop the opening run and start the
        // closing one, which still ends at width 0.
        panel->openingAnimation()->setCurrentTime(panel->openingAnimation()->duration() / 2);
        search->trigger();
        QCOMPARE(panel->openingAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(panel->closingAnimation()->state(), QAbstractAnimation::Running);
        panel->closingAnimation()->setCurrentTime(panel->closingAnimation()->duration());
        QCOMPARE(panel->maximumWidth(), 0);
    }

    // Each row names a set-up and the action labels expected enabled; every label not in the list
    // must be disabled.
    void enabledActions_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("enabled");
        // The actions a current element row enables; Take joins them only for quantity 3, not for
        // 0 or -2.
        const QStringList withRows{"Add",       "Edit",   "Delete",     "Clone",
                                   "Reference", "Search", "Select all", "Put"};
        QTest::newRow("no categories at all") << "empty catalogue" << QStringList();
        QTest::newRow("no current category") << "no current" << QStringList{"Reference"};
        QTest::newRow("empty category") << "empty category" << QStringList{"Add", "Reference"};
        QTest::newRow("row of quantity 0") << "quantity 0" << withRows;
        QTest::newRow("row of quantity 3") << "quantity 3" << withRows + QStringList{"Take"};
        // A stored negative stock cannot be taken from.
        QTest::newRow("row of quantity -2") << "quantity -2" << withRows;
    }
    // Builds category "A parts" with elements of quantity 0, 3 and -2 and an empty "B empty", sets
    // up the situation, calls initMainMenu and checks all nine actions.
    void enabledActions()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, enabled);
        CatalogueFixture catalogue;
        if (situation != QLatin1String("empty catalogue")) {
            // Named so "A parts" sorts before "B empty"; topLevelItem(0) and topLevelItem(1) below
            // rely on that order.
            const int parts = catalogue.addCategory(QStringLiteral("A parts"));
            catalogue.addCategory(QStringLiteral("B empty"));
            const int shelf = catalogue.addLocation(QStringLiteral("Shelf"));
            // Gives elements E0, E3 and E-2, all in "A parts" on the one shelf.
            for (int quantity : {0, 3, -2})
                catalogue.addElement({QStringLiteral("E%1").arg(quantity), parts, shelf, quantity});
        }
        MainWindow window;
        auto *categories = child<TreeWidget_Editable>(window, "treeWidget_category");
        auto *common = child<TableView_Master>(window, "tableView_elementsCommon");
        auto *proxy = qobject_cast<MySortFilterProxyModel *>(common->model());
        auto *master = qobject_cast<MasterModel *>(proxy->sourceModel());

        if (situation == QLatin1String("no current")) {
            // With no current category, Reference is the one action left enabled.
            categories->setCurrentItem(nullptr);
        } else if (situation == QLatin1String("empty category")) {
            categories->setCurrentItem(categories->topLevelItem(1));
            // The model is loaded by the category's ID as well; a false return fails the test.
            QVERIFY(master->selectByCategories(
                {categories->topLevelItem(1)->data(0, TreeWidget_Editable::IdRole)}));
        } else if (situation.startsWith(QLatin1String("quantity"))) {
            categories->setCurrentItem(categories->topLevelItem(0));
            QVERIFY(master->selectByCategories(
                {categories->topLevelItem(0)->data(0, TreeWidget_Editable::IdRole)}));
            // section(' ', 1) takes everything after the first space: "quantity -2" gives "-2",
            // matched exactly against the displayed quantity.
            const QString quantity = situation.section(' ', 1);
            // At most one hit is asked for and exactly one must be found; its name cell then
            // becomes the current row the actions are judged by.
            const QModelIndexList match = proxy->match(proxy->index(0, Catalogue::QuantityColumn),
                                                       Qt::DisplayRole, quantity, 1, Qt::MatchExactly);
            QCOMPARE(match.size(), 1);
            common->setCurrentIndex(match.first().siblingAtColumn(Catalogue::NameColumn));
        }
        // Search is decided by the catalogue's element count elsewhere; start it off.
        action(window, "actionSearch")->setEnabled(false);
        // Called after the set-up so the enabled states reflect it; Search, forced off just
        // before, must come out enabled exactly in the rows that list it.
        window.initMainMenu();

        const QList<QPair<QString, const char *>> actions = {
            {"Add", "actionAdd_element"},
            {"Edit", "actionEdit_element"},
            {"Delete", "actionDelete_element"},
            {"Clone", "actionClone"},
            {"Reference", "actionReference"},
            {"Search", "actionSearch"},
            {"Select all", "actionSelect_all"},
            {"Take", "actionTake"},
            {"Put", "actionPut"},
        };
        // Each action is checked both ways, enabled when listed and disabled when not; the label
        // names the one that failed.
        for (const auto &[name, objectName] : actions)
            QVERIFY2(action(window, objectName)->isEnabled() == enabled.contains(name), qPrintable(name));
    }

    // loadedTreeItem must track the tree: null after clearTree, the new item of the same ID after
    // loadTree, null once the entry goes with its parent.
    void loadedEntryNeverDangles()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        auto *categories = child<TreeWidget_Editable>(window, "treeWidget_category");

        window.setLoadedTreeItem(categories->itemById(catalogue.catSmdResistors));
        QCOMPARE(window.loadedTreeItem(), categories->itemById(catalogue.catSmdResistors));

        // A reload replaces every entry: the loaded one is found again by its ID.
        categories->clearTree();
        QVERIFY(!window.loadedTreeItem());
        QVERIFY(categories->loadTree(QStringLiteral("Category")));
        QVERIFY(window.loadedTreeItem());
        QCOMPARE(window.loadedTreeItem()->data(0, TreeWidget_Editable::IdRole).toInt(),
                 catalogue.catSmdResistors);

        // A removed entry is gone, not a dangling pointer.
        categories->removeItem(categories->itemById(catalogue.catResistors));
        // catSmdResistors lies under catResistors, so removing the parent removes the loaded entry
        // too.
        QVERIFY(!window.loadedTreeItem());
        // Setting null explicitly is accepted and keeps it null.
        window.setLoadedTreeItem(nullptr);
        QVERIFY(!window.loadedTreeItem());
    }

    void failedTreeLoadIsReported()
    {
        CatalogueFixture catalogue;
        // Renaming the Location table away makes the location tree's load fail while the window is
        // built.
        QVERIFY(catalogue.exec(QStringLiteral("ALTER TABLE [Location] RENAME TO [Gone]")));
        ScriptedPrompts prompts;
        // Scripted before the window exists, since the warning is raised by its constructor.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("MainWindow::loadTrees()"));
        MainWindow window;
        VERIFY_PROMPTS(prompts);
        QCOMPARE(child<TreeWidget_Editable>(window, "treeWidget_location")->topLevelItemCount(), 0);
    }

    // Settings that cannot be written at shutdown are not lost silently.
    void anUnwritableConfigIsReportedAtShutdown()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const QString config = catalogue.folders().workDir() + QStringLiteral("/config.ini");
        {
            QFile file(config);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A known content to compare with after shutdown: the file must come out byte for byte
            // unchanged.
            file.write("[Tables]\nMinimumQuantity=3\n");
        }
        // Read back from disk so the comparison is against what the file really holds; a failed
        // open gives an empty array.
        const QByteArray before = [&] {
            QFile file(config);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        WriteProtection protection(config);
        // Without active protection the save would succeed and no warning would come, so the test
        // is skipped.
        if (!protection.isActive())
            QSKIP("Write protection does not bind here (root without an immutable flag).");
        ScriptedPrompts prompts;
        {
            MainWindow window;
            // Changed while the window lives, so there is a new value for shutdown to write.
            GlobalSettings::minimumQuantity = 9;
            // Scripted inside the block, before the window is destroyed at the closing brace,
            // where the save is attempted.
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("settings could not be saved"));
        }
        VERIFY_PROMPTS(prompts);
        // The warning must name the config file with native separators.
        QVERIFY2(prompts.messages().constLast().text.contains(QDir::toNativeSeparators(config)),
                 qPrintable(prompts.messages().constLast().text));
        QFile file(config);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A first window is set up and destroyed to write config.ini, whose groups and values are
    // checked; a second window started from cleared settings must restore size, splitter, hidden
    // column, search column width and minimumQuantity.
    void shutdownWritesConfigAndSecondStartRestores()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const QString config = catalogue.folders().workDir() + QStringLiteral("/config.ini");
        QByteArray geometry, splitter;
        {
            MainWindow window;
            // A size the screen can show: only such a geometry is restored.
            window.resize(700, 500);
            auto *params = child<TableView_Master>(window, "tableView_elementsParameters");
            auto *proxy = qobject_cast<MySortFilterProxyModel *>(params->model());
            auto *master = qobject_cast<MasterModel *>(proxy->sourceModel());
            // Parameter columns are on screen when the window closes.
            QVERIFY(master->selectByCategories({catalogue.catCapacitors}));
            // Two parameter columns are listed, so parameter sections are present when the header
            // states are saved.
            QCOMPARE(proxy->columnCount(), Catalogue::FirstParameterColumn + 2);
            auto *masterHeader = qobject_cast<HeaderView_Master *>(
                child<TableView_Master>(window, "tableView_elementsCommon")->horizontalHeader());
            // Hidden through the header so the restart can show it came back hidden.
            masterHeader->hideSectionListed(Catalogue::MarkingColumn);
            child<QTableView>(window, "tableView_search")->horizontalHeader()->resizeSection(1, 177);
            child<QSplitter>(window, "splitter_horizontal")->setSizes({150, 700});
            // Captured before destruction, to compare with what was written and with what the
            // second window restores.
            geometry = window.saveGeometry();
            splitter = child<QSplitter>(window, "splitter_horizontal")->saveState();
            GlobalSettings::minimumQuantity = 9;
        }
        QVERIFY(QFile::exists(config));
        {
            QSettings settings(config, QSettings::IniFormat);
            // Exactly these six groups, no more.
            QCOMPARE(settings.childGroups(), QStringList({"Dialogs", "FilesAndFolders", "Global",
                                                          "MainWindow", "Splitters", "Tables"}));
            QCOMPARE(settings.value("Tables/MinimumQuantity").toInt(), 9);
            QCOMPARE(settings.value("MainWindow/MainWindowGeometry").toByteArray(), geometry);
            // Both element header states hold FirstParameterColumn sections: the parameter columns
            // shown at close are not in the saved states.
            for (const char *key : {"Tables/ElementsTable", "Tables/ElementsParametersTable"})
                QCOMPARE(savedSectionCount(settings.value(key).toByteArray()),
                         int(Catalogue::FirstParameterColumn));
        }

        // Cleared so the 9 checked below can come only from the config file.
        GlobalSettings::clear();
        MainWindow again;
        QCOMPARE(again.size(), QSize(700, 500));
        QCOMPARE(child<QSplitter>(again, "splitter_horizontal")->saveState(), splitter);
        auto *masterHeader = child<TableView_Master>(again, "tableView_elementsCommon")->horizontalHeader();
        QVERIFY(masterHeader->isSectionHidden(Catalogue::MarkingColumn));
        QVERIFY(!masterHeader->isSectionHidden(Catalogue::NameColumn));
        QCOMPARE(child<QTableView>(again, "tableView_search")->horizontalHeader()->sectionSize(1), 177);
        QCOMPARE(GlobalSettings::minimumQuantity, 9);
    }

    // The header states are saved once the tables have dropped their
    // parameter columns. A sort by one of those columns must not cost the
    // layout the user made: a state naming a sort section it does not hold
    // is refused at the next start.
    void aRestartKeepsTheColumnLayoutsAfterAnySort_data()
    {
        QTest::addColumn<int>("tab"); // whose title is clicked; -1: no sort
        QTest::addColumn<int>("section");
        // With tab -1 nothing is clicked, and the section is unused.
        QTest::newRow("no sort") << -1 << 0;
        QTest::newRow("by a common column") << 0 << int(Catalogue::QuantityColumn);
        QTest::newRow("by the first parameter column") << 1 << int(Catalogue::FirstParameterColumn);
        // Both parameter rows sort by a section the saved states will not hold.
        QTest::newRow("by the second parameter column") << 1 << Catalogue::FirstParameterColumn + 1;
    }
    // Makes hidden columns, a width, a moved column and a width in the other header, optionally
    // sorts by clicking a title, and expects the restarted window to show the same layout of
    // common columns.
    void aRestartKeepsTheColumnLayoutsAfterAnySort()
    {
        QFETCH(int, tab);
        QFETCH(int, section);
        CatalogueFixture catalogue;
        catalogue.fillSample();
        using namespace Catalogue;
        // Hidden, width and visual place of every common column of both tables.
        const auto layout = [](const MainWindowParts &parts) {
            QStringList sections;
            for (const HeaderView_Master *header : {parts.masterHeader, parts.paramsHeader}) {
                // One string per common column of each header; a hidden column 3 of width 100 at
                // visual place 2 gives "masterHeader:3 1 100 2".
                for (int column = 0; column < FirstParameterColumn; ++column)
                    sections << QStringLiteral("%1:%2 %3 %4 %5")
                                    .arg(header->objectName())
                                    .arg(column)
                                    .arg(header->isSectionHidden(column))
                                    .arg(header->sectionSize(column))
                                    .arg(header->visualIndex(column));
            }
            return sections;
        };
        QStringList before;
        {
            MainWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const MainWindowParts parts(window);
            ScriptedPrompts prompts;
            // Unticks the Description, Provider and Note boxes, found by their Column property,
            // and accepts, so three columns are hidden for the restart to keep.
            prompts.expectDialog([](QDialog &dialog) {
                for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
                    const int column = box->property("Column").toInt();
                    if (column == DescriptionColumn || column == ProviderColumn || column == NoteColumn)
                        box->setChecked(false);
                }
                dialog.accept();
                return dialog.result();
            });
            action(window, "actionHide_show_columns_elements")->trigger();
            VERIFY_PROMPTS(prompts);
            // A width, a moved column and a width in the parameters header: three kinds of change
            // the restart must keep.
            parts.masterHeader->resizeSection(MarkingColumn, 133);
            parts.masterHeader->moveSection(parts.masterHeader->visualIndex(QuantityColumn),
                                            parts.masterHeader->visualIndex(NameColumn));
            parts.paramsHeader->resizeSection(PackageColumn, 121);

            if (tab >= 0) {
                auto *tabs = child<QTabWidget>(window, "tabWidget");
                // The tab is clicked first so the header about to be clicked is on screen, which
                // the next check requires.
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
                HeaderView_Master *header = tab == 0 ? parts.masterHeader : parts.paramsHeader;
                QVERIFY(header->isVisible() && section < header->count());
                // The middle of the section's title, 5 pixels down, in viewport coordinates.
                const QPoint title(
                    header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 5);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
                // The click must have moved the sort indicator to that section.
                QCOMPARE(header->sortIndicatorSection(), section);
            }
            // Taken just before destruction, whose save is what the restart reads.
            before = layout(parts);
        }

        // Cleared so the layout can come only from the config written above.
        GlobalSettings::clear();
        MainWindow again;
        const QStringList after = layout(MainWindowParts(again));
        QCOMPARE(after, before);
    }
};

TRELVIK_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
