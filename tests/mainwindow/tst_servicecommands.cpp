/*
 * Runs the main window's menu commands on a temporary catalogue filled with sample data: column
 * visibility with hidden prices, the column dialogs and "Show all columns", clearing the database
 * (accepted, cancelled, failing and losing the connection), a backup on request, exit and the
 * about box. Each slot gets a fresh CatalogueFixture from init and drops it in cleanup, with the
 * global settings cleared on both sides. Dialogs and message boxes the commands open are answered
 * by callbacks queued on ScriptedPrompts in the order they are expected to appear, and the helpers
 * in the anonymous namespace build those callbacks. MainWindowParts gives the tests handles on the
 * window's tables, headers, trees and status bar.
 */
#include "app/globalsettings.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/elementsearch.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/buttonclick.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

#include <private/qzipreader_p.h>

using namespace Catalogue;

namespace {

// Overload for the callbacks below: looks up the named button among the dialog's children and
// clicks it through the single-argument clickButton.
void clickButton(const QDialog &dialog, const char *name)
{
    clickButton(child<QAbstractButton>(dialog, name));
}

// The settings dialog, with "Hide prices" switched to the state asked for.
std::function<int(QDialog &)> settingsWithHiddenPrices(bool hidden)
{
    // Selects row 2 of the dialog's list before touching the checkbox. The box is clicked only
    // when its state differs from the one asked for, so calling this twice with the same value
    // leaves it alone instead of flipping it back. The dialog's result after "Save" becomes the
    // prompt's answer.
    return [hidden](QDialog &dialog) {
        child<QListWidget>(dialog, "listWidget")->setCurrentRow(2);
        if (child<QCheckBox>(dialog, "checkBox_hidePrices")->isChecked() != hidden)
            clickButton(dialog, "checkBox_hidePrices");
        clickButton(dialog, "pushButton_save");
        return dialog.result();
    };
}

// The columns a column dialog offers; the dialog is cancelled.
std::function<int(QDialog &)> readOffer(QList<int> &offered)
{
    // The list is captured by reference, so it must outlive the prompt. Each checkbox holds its
    // column number in its "Column" property. Sorting makes the comparison independent of the
    // order the dialog creates its boxes in, and rejecting the dialog leaves the columns as they
    // were.
    return [&offered](QDialog &dialog) {
        for (const QCheckBox *box : dialog.findChildren<QCheckBox *>())
            offered << box->property("Column").toInt();
        std::sort(offered.begin(), offered.end());
        dialog.reject();
        return dialog.result();
    };
}

// The confirmation box is ticked before "Clear" is pressed, because the button waits for the tick
// (see cancelledClearingChangesNothing).
std::function<int(QDialog &)> acceptClearing()
{
    return [](QDialog &dialog) {
        clickButton(dialog, "checkBox_clear");
        clickButton(dialog, "pushButton_clear");
        return dialog.result();
    };
}

// Only the common columns are looked at: sections before MarkingColumn and from
// FirstParameterColumn on are skipped, so parameter columns never affect the result.
QList<int> hiddenCommonSections(const HeaderView_Master *header)
{
    QList<int> hidden;
    for (int section = MarkingColumn; section < FirstParameterColumn; ++section) {
        if (header->isSectionHidden(section))
            hidden << section;
    }
    return hidden;
}

} // namespace

// The main window's commands of the "File", "View", "Service" and "Info"
// menus, run through their actions on a temporary catalogue.
class TestServiceCommands : public QObject
{
    Q_OBJECT

private slots:
    // The catalogue is held through a pointer so each slot starts from a new, filled fixture and
    // cleanup can destroy it at a chosen point.
    void init()
    {
        GlobalSettings::clear();
        catalogue = std::make_unique<CatalogueFixture>();
        QVERIFY(catalogue->isOpen());
        catalogue->fillSample();
    }
    void cleanup()
    {
        catalogue.reset();
        GlobalSettings::clear();
    }

    // Both prompts are queued before either action runs, because the callbacks are used in order:
    // the settings dialog answers first, then the column dialog.
    void hiddenPricesLeaveTheTableAndTheColumnDialog()
    {
        MainWindow window;
        MainWindowParts w(window);
        const int element = w.currentElement(w.common);
        QVERIFY(element != 0);
        QVERIFY(!w.masterHeader->isSectionHidden(PriceInputColumn));

        ScriptedPrompts prompts;
        prompts.expectDialog(settingsWithHiddenPrices(true));
        QList<int> offered;
        prompts.expectDialog(readOffer(offered));
        action(window, "actionSettings")->trigger();
        action(window, "actionHide_show_columns_elements")->trigger();
        VERIFY_PROMPTS(prompts);
        QVERIFY(w.masterHeader->isSectionHidden(PriceInputColumn));
        QVERIFY(w.masterHeader->isSectionHidden(PriceOutputColumn));
        // The offer, sorted by readOffer, lacks both price columns while prices are hidden.
        QCOMPARE(offered, QList<int>({MarkingColumn, PackageColumn, DescriptionColumn, LocationColumn,
                                      QuantityColumn, ProviderColumn, NoteColumn}));
        // The list and its current element stay.
        QCOMPARE(w.currentElement(w.common), element);
        QCOMPARE(w.currentElement(w.params), element);

        // Prices shown again are offered again, and "Show all columns" shows them.
        prompts.expectDialog(settingsWithHiddenPrices(false));
        action(window, "actionSettings")->trigger();
        // Showing prices again in the settings does not unhide the price column by itself; only
        // "Show all columns" does.
        QVERIFY(w.masterHeader->isSectionHidden(PriceInputColumn));
        action(window, "actionShow_all_columns_elements")->trigger();
        VERIFY_PROMPTS(prompts);
        // Afterwards only the columns no dialog offers stay hidden: category, datasheet, preview,
        // note file and unit text.
        QCOMPARE(
            hiddenCommonSections(w.masterHeader),
            QList<int>({CategoryColumn, DatasheetColumn, PreviewColumn, NoteFileColumn, UnitTextColumn}));
    }

    // The elements command follows the current tab (common table on tab 0, parameters table on tab
    // 1), while the parameters command acts on the parameters table even from tab 0.
    void columnDialogsActOnTheirTables_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("common"); // the table the command acts on
        QTest::newRow("elements, first tab") << 0 << QByteArray("actionHide_show_columns_elements") << true;
        QTest::newRow("elements, second tab") << 1 << QByteArray("actionHide_show_columns_elements") << false;
        QTest::newRow("parameters, first tab") << 0 << QByteArray("actionHide_show_columns_params") << false;
    }
    void columnDialogsActOnTheirTables()
    {
        QFETCH(int, tab);
        QFETCH(QByteArray, command);
        QFETCH(bool, common);
        MainWindow window;
        MainWindowParts w(window);
        child<QTabWidget>(window, "tabWidget")->setCurrentIndex(tab);
        HeaderView_Master *acted = common ? w.masterHeader : w.paramsHeader;
        HeaderView_Master *other = common ? w.paramsHeader : w.masterHeader;
        // The other header's hidden set is recorded beforehand so the test can show the command
        // left it untouched.
        const QList<int> otherHidden = hiddenCommonSections(other);

        // Everything the dialog offers is cleared but the quantity.
        ScriptedPrompts prompts;
        // Only the box whose "Column" property equals QuantityColumn stays ticked, so after
        // accepting, the acted-on header should show quantity as its only visible section.
        prompts.expectDialog([](QDialog &dialog) {
            for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
                box->setChecked(box->property("Column").toInt() == QuantityColumn);
            dialog.accept();
            return dialog.result();
        });
        action(window, command.constData())->trigger();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(acted->visibleSections(), QList<int>{QuantityColumn});
        QCOMPARE(hiddenCommonSections(other), otherHidden);
    }

    // Same tab and command rules as columnDialogsActOnTheirTables_data, with "Show all columns"
    // instead of the dialog.
    void showAllColumnsShowsEveryColumnTheDialogsOffer_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("common");
        QTest::newRow("elements menu, first tab")
            << 0 << QByteArray("actionShow_all_columns_elements") << true;
        QTest::newRow("elements menu, second tab")
            << 1 << QByteArray("actionShow_all_columns_elements") << false;
        // The parameters table's own menu acts on it from either tab.
        QTest::newRow("parameters menu, first tab")
            << 0 << QByteArray("actionShow_all_columns_params") << false;
        QTest::newRow("parameters menu, second tab")
            << 1 << QByteArray("actionShow_all_columns_params") << false;
    }
    void showAllColumnsShowsEveryColumnTheDialogsOffer()
    {
        QFETCH(int, tab);
        QFETCH(QByteArray, command);
        QFETCH(bool, common);
        MainWindow window;
        MainWindowParts w(window);
        // Hidden through the dialogs: no column at all.
        w.masterHeader->setVisibleSections({});
        w.paramsHeader->setVisibleSections({});
        child<QTabWidget>(window, "tabWidget")->setCurrentIndex(tab);
        action(window, command.constData())->trigger();

        HeaderView_Master *acted = common ? w.masterHeader : w.paramsHeader;
        HeaderView_Master *other = common ? w.paramsHeader : w.masterHeader;
        // The note (13) too, which a dialog can hide like any other.
        const QList<int> all = common ? QList<int>{MarkingColumn,     PackageColumn,  DescriptionColumn,
                                                   LocationColumn,    QuantityColumn, PriceInputColumn,
                                                   PriceOutputColumn, ProviderColumn, NoteColumn}
                                      : QList<int>{MarkingColumn, PackageColumn, QuantityColumn};
        QCOMPARE(acted->visibleSections(), all);
        QVERIFY(other->visibleSections().isEmpty());
    }

    void clearingEmptiesTheWindowAndKeepsItWorking()
    {
        MainWindow window;
        MainWindowParts w(window);
        // A search is run first so the test can check that clearing also empties the search
        // results.
        child<QComboBox>(window, "comboBox_searchValue")->setEditText(QStringLiteral("R"));
        child<QPushButton>(window, "pushButton_search")->click();
        QVERIFY(w.search->model()->rowCount() > 0);
        // The package count is read before clearing to show that clearing removes elements but
        // leaves the Packages table as it was.
        const QVariant packages = catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM Packages"));

        ScriptedPrompts prompts;
        prompts.expectDialog(acceptClearing());
        action(window, "actionClear_database")->trigger();
        VERIFY_PROMPTS(prompts);

        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 0);
        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM Packages")), packages);
        QCOMPARE(w.categories->topLevelItemCount(), 0);
        QCOMPARE(w.locations->topLevelItemCount(), 0);
        QVERIFY(!w.categories->itemById(catalogue->catResistors));
        QVERIFY(!window.loadedTreeItem());
        QCOMPARE(w.proxy->rowCount(), 0);
        QCOMPARE(w.search->model()->rowCount(), 0);
        QCOMPARE(w.statusBar->totalText(), QStringLiteral("Total elements:  0\t"));
        QCOMPARE(w.statusBar->shownText(), QStringLiteral("Shown elements:  0\t"));
        // The common columns keep their titles.
        QCOMPARE(w.master->columnCount(), int(FirstParameterColumn));
        QCOMPARE(w.master->headerData(NameColumn, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(w.master->headerData(QuantityColumn, Qt::Horizontal).toString(), QStringLiteral("Quantity"));
        // With no element and no category left, the element commands and the search action are
        // disabled; QVERIFY2 names the action that fails.
        for (const char *name :
             {"actionAdd_element", "actionEdit_element", "actionClone", "actionDelete_element", "actionTake",
              "actionPut", "actionSelect_all", "actionSearch"})
            QVERIFY2(!action(window, name)->isEnabled(), name);

        // The next dialogs find nothing of what was deleted.
        prompts.expectDialog(settingsWithHiddenPrices(false));
        // Opening and saving the settings after clearing must neither bring back deleted rows nor
        // lose the column titles.
        action(window, "actionSettings")->trigger();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(w.proxy->rowCount(), 0);
        QCOMPARE(w.master->headerData(NameColumn, Qt::Horizontal).toString(), QStringLiteral("Name"));

        // A new category is listed and gets its elements.
        const int category = catalogue->addCategory(QStringLiteral("New"));
        // The category is added straight to the database, so the tree is reloaded by hand to show
        // it still lists new entries after clearing.
        w.categories->loadTree(QStringLiteral("Category"));
        QVERIFY(w.categories->itemById(category));
    }

    void cancelledClearingChangesNothing()
    {
        MainWindow window;
        MainWindowParts w(window);
        // A dump of the whole catalogue is compared after the cancel to show that no table
        // changed.
        const QStringList before = CatalogueFixture::dump();
        const QList<int> listed = w.listedIds();
        ScriptedPrompts prompts;
        // If "Clear" is already enabled before the tick, the callback answers Accepted instead of
        // cancelling, which the comparisons below are there to catch.
        prompts.expectDialog([](QDialog &dialog) {
            // "Clear" waits for the tick.
            if (child<QPushButton>(dialog, "pushButton_clear")->isEnabled())
                return int(QDialog::Accepted);
            clickButton(dialog, "pushButton_cancel");
            return dialog.result();
        });
        action(window, "actionClear_database")->trigger();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(w.listedIds(), listed);
    }

    void failedClearingShowsWhatTheDatabaseHolds()
    {
        MainWindow window;
        MainWindowParts w(window);
        const int categoryEntries = w.categories->topLevelItemCount();
        const int current = MainWindowParts::currentId(w.categories);
        const QList<int> listed = w.listedIds();
        // The trigger makes every delete on Location abort with its own message, so the clearing
        // fails part way and that message is expected in a warning box.
        QVERIFY(catalogue->exec(QStringLiteral("CREATE TRIGGER keep_locations BEFORE DELETE ON Location "
                                               "BEGIN SELECT RAISE(ABORT, 'no deleting locations'); END")));
        ScriptedPrompts prompts;
        prompts.expectDialog(acceptClearing());
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("no deleting locations"));
        action(window, "actionClear_database")->trigger();
        VERIFY_PROMPTS(prompts);

        // After the failure the window shows what the database still holds: the same tree,
        // selection, list and total, with editing still enabled.
        QCOMPARE(w.categories->topLevelItemCount(), categoryEntries);
        QCOMPARE(MainWindowParts::currentId(w.categories), current);
        QCOMPARE(w.listedIds(), listed);
        QCOMPARE(w.statusBar->totalText(),
                 QStringLiteral("Total elements:  %1\t").arg(catalogue->elements.size()));
        QVERIFY(action(window, "actionEdit_element")->isEnabled());
    }

    void lostConnectionEndsTheProgramInOrder()
    {
        // The file is renamed under the open connection, the way a second
        // program might move it. With the journal in memory SQLite still
        // writes through its open file, so the clearing goes through; the
        // compaction fails on an unfinished statement, and the connection
        // reopened for it finds no file any more.
        QVERIFY(catalogue->exec(QStringLiteral("PRAGMA journal_mode=MEMORY")));
        // The window is on the heap so it can be destroyed before VERIFY_PROMPTS, which puts its
        // shutdown inside the checked prompts.
        auto window = std::make_unique<MainWindow>();
        window->show();
        QSqlQuery unfinished;
        // next() leaves the query positioned on its first row, so its statement stays unfinished
        // while the clearing runs.
        QVERIFY(unfinished.exec(QStringLiteral("SELECT ID FROM Units")));
        QVERIFY(unfinished.next());
        const QString moved = catalogue->folders().path(QStringLiteral("moved.sqlite"));
        QVERIFY(QFile::rename(catalogue->folders().databasePath(), moved));

        ScriptedPrompts prompts;
        prompts.expectDialog(acceptClearing());
        // Expected in this order: the clearing dialog, a warning naming the failed step, then the
        // critical message about the lost connection.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("DB_Manipulator::clearDatabase()"));
        prompts.expectMessage(QMessageBox::Critical,
                              QStringLiteral("The connection to the database was lost."));
        action(*window, "actionClear_database")->trigger();
        // The window has hidden itself after the critical message, without the test closing it.
        QVERIFY(!window->isVisible());
        // Shutdown runs no query: a report would be an unexpected box here.
        window.reset();
        VERIFY_PROMPTS(prompts);
        // The settings file is still written at shutdown even though the database is gone.
        QVERIFY(QFile::exists(catalogue->folders().workDir() + QStringLiteral("/config.ini")));
        // The file is moved back and the default connection reopened, so the catalogue is where
        // the fixture put it.
        QVERIFY(QFile::rename(moved, catalogue->folders().databasePath()));
        QVERIFY(QSqlDatabase::database().open());
    }

    void backupOnRequestWritesASoundArchive()
    {
        // The window makes an automatic backup into this folder when it is created, so the names
        // present before the request are subtracted from the listing afterwards.
        GlobalSettings::backupDir = QStringLiteral("%AppDir%/Backup");
        GlobalSettings::backupPeriod = 7;
        const QString folder = catalogue->folders().programDir() + QStringLiteral("/Backup");
        QVERIFY(QDir().mkpath(folder));
        MainWindow window;
        // The window has made the automatic backup.
        const QStringList automatic = QDir(folder).entryList(QDir::Files);
        ScriptedPrompts prompts;
        prompts.expectDialog([](QDialog &dialog) {
            auto *name = child<QLineEdit>(dialog, "lineEdit_name");
            name->selectAll();
            // selectAll makes the typed text replace the proposed name instead of being appended
            // to it.
            QTest::keyClicks(name, QStringLiteral("before repair"));
            clickButton(dialog, "pushButton_create");
            return dialog.result();
        });
        // The information box must carry the archive's full path.
        prompts.expectMessage(QMessageBox::Information, folder + QStringLiteral("/before repair.zip"));
        action(window, "actionCreate_backup")->trigger();
        VERIFY_PROMPTS(prompts);

        QStringList archives = QDir(folder).entryList(QDir::Files);
        for (const QString &archive : automatic)
            archives.removeOne(archive);
        QCOMPARE(archives, QStringList(QStringLiteral("before repair.zip")));
        QZipReader reader(folder + QLatin1Char('/') + archives.first());
        QCOMPARE(reader.status(), QZipReader::NoError);
        const QString extracted = catalogue->folders().path(QStringLiteral("extracted.sqlite"));
        {
            QFile file(extracted);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reader.fileData(QStringLiteral("store.sqlite")));
        }
        QStringList backedUp;
        {
            // A separately named connection leaves the default one untouched. The query is
            // finished and the connection closed inside the block, because removeDatabase expects
            // no QSqlDatabase or query on that connection to remain.
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
            copy.setDatabaseName(extracted);
            QVERIFY(copy.open());
            QSqlQuery check(copy);
            QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
            check.finish();
            backedUp = CatalogueFixture::dump(copy);
            copy.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        // The archived database must match the live catalogue row for row.
        QCOMPARE(backedUp, CatalogueFixture::dump());
    }

    void exitClosesLikeTheCloseButton()
    {
        auto window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QSignalSpy lastWindow(qApp, &QGuiApplication::lastWindowClosed);
        ScriptedPrompts prompts;
        // Inside the program's event loop, as the user meets it.
        QTimer::singleShot(0, window.get(), [&window] { action(*window, "actionExit")->trigger(); });
        // If the window never closes, this fallback ends the loop with 99, so the comparison below
        // fails instead of the test hanging.
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
        // Exit code 0 means the loop ended through the window closing and not through the
        // fallback.
        QCOMPARE(QApplication::exec(), 0);
        VERIFY_PROMPTS(prompts);
        QVERIFY(!window->isVisible());
        QCOMPARE(lastWindow.count(), 1);
        window.reset();
        // The window's geometry must have been written to config.ini when it closed.
        const QSettings settings(catalogue->folders().workDir() + QStringLiteral("/config.ini"),
                                 QSettings::IniFormat);
        QVERIFY(settings.contains(QStringLiteral("MainWindow/MainWindowGeometry")));
    }

    void aboutBoxOpensAndCloses()
    {
        MainWindow window;
        ScriptedPrompts prompts;
        // Only the about dialog is closed through its button; any other dialog is answered with
        // Accepted without being touched.
        prompts.expectDialog([](QDialog &dialog) {
            if (dialog.objectName() != QLatin1String("Dialog_About"))
                return int(QDialog::Accepted);
            clickButton(dialog, "pushButton");
            return dialog.result();
        });
        action(window, "actionAbout")->trigger();
        VERIFY_PROMPTS(prompts);
    }

private:
    // Owned per test: created in init and destroyed in cleanup.
    std::unique_ptr<CatalogueFixture> catalogue;
};

TRELVIK_TEST_MAIN(TestServiceCommands)
#include "tst_servicecommands.moc"
