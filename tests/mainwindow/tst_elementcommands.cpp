/*
 * Drives the main window's element commands (add, edit, clone, take, put, delete, print and select
 * all) through their QActions on a fresh catalogue fixture for each test, and answers every dialog
 * and message box they open through ScriptedPrompts. The Window helper builds a MainWindow and
 * finds its category and location trees, the two master tables, and the proxy and source models by
 * object name. A typical test fills the catalogue, lists a category, queues the prompts it
 * expects, triggers an action, and then checks the stored rows with SQL. It also checks the
 * tables' current and selected rows, the status bar texts and which actions are enabled. init and
 * cleanup clear the global settings around every test function and data row, so nothing written by
 * one run reaches the next.
 */
#include "app/globalsettings.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/dialog_editelement.h"
#include "catalogue/filter_data.h"
#include "catalogue/filteredit.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/parametereditor.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/dialog_printpreview.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/treewidget_editable.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace Catalogue;

namespace {

// Finds a descendant of parent by object name, searching recursively as findChild does by default.
// If there is no match it calls qFatal, so a renamed widget or action stops the whole run at once
// instead of handing a null pointer to the test. Callers can therefore use the result without
// checking it.
template<typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// The main window over a catalogue, with the widgets the commands work on.
struct Window
{
    // Members are initialised in declaration order, so the window must be declared first: it has
    // to exist before the lookups below search it for its children.
    MainWindow window;
    TreeWidget_Editable *categories = child<TreeWidget_Editable>(window, "treeWidget_category");
    TreeWidget_Editable *locations = child<TreeWidget_Editable>(window, "treeWidget_location");
    TableView_Master *common = child<TableView_Master>(window, "tableView_elementsCommon");
    TableView_Master *params = child<TableView_Master>(window, "tableView_elementsParameters");
    // The elements table's model is cast to the sort-filter proxy, and master is that proxy's
    // source. The tests also use these proxy indices with the parameters table, and they count
    // master rows when an unlisted pending row matters.
    MySortFilterProxyModel *proxy = qobject_cast<MySortFilterProxyModel *>(common->model());
    MasterModel *master = qobject_cast<MasterModel *>(proxy->sourceModel());

    // Each call looks the action up again by name. run triggers it, and the tests check their
    // results right after run returns.
    QAction *action(const char *name) const { return child<QAction>(window, name); }
    void run(const char *name) const { action(name)->trigger(); }

    // Lists a category with its subtree and makes the element current, as
    // choosing the category and then the row would.
    void showCategory(int categoryId, int elementId = 0)
    {
        // The tree's current entry is set first; the listing then covers the chosen category and
        // all its descendants, whose IDs are read from IdRole. QVERIFY inside this void helper
        // returns from it on failure, leaving the current row unset.
        categories->selectItemById(categoryId);
        QVariantList ids;
        for (const QTreeWidgetItem *item : categories->itemWithDescendants(categories->itemById(categoryId)))
            ids << item->data(0, TreeWidget_Editable::IdRole);
        QVERIFY(master->selectByCategories(ids));
        // elementId 0 means the first row. If the element is not listed, rowOf gives -1 and no row
        // is made current; an empty listing also leaves no current row.
        const int row = elementId ? rowOf(elementId) : 0;
        if (row >= 0 && proxy->rowCount() > 0)
            common->setCurrentIndex(proxy->index(row, NameColumn));
        // This runs last, once the listing and the current row are in place. The tests read the
        // actions' enabled state straight after it.
        window.initMainMenu();
    }

    // A linear scan of the shown rows that compares the ID column's EditRole as 64-bit integers.
    // For example, with IDs 5 and 7 listed, rowOf(7) returns 1. An element that is filtered out or
    // belongs to another category gives -1.
    int rowOf(const QVariant &elementId) const
    {
        for (int row = 0; row < proxy->rowCount(); ++row) {
            if (proxy->index(row, IdColumn).data(Qt::EditRole).toLongLong() == elementId.toLongLong())
                return row;
        }
        return -1;
    }

    // Works for either table, since both are read at IdColumn. With no current index the sibling
    // is invalid, so the result is an invalid QVariant, which the tests compare against directly.
    QVariant currentId(const TableView_Master *view) const
    {
        return view->currentIndex().siblingAtColumn(IdColumn).data(Qt::EditRole);
    }

    // Returns 0 when nothing is current, so 0 stands for "no entry" in the comparisons with real
    // IDs.
    int currentEntryId(const TreeWidget_Editable *tree) const
    {
        return tree->currentItem() ? tree->currentItem()->data(0, TreeWidget_Editable::IdRole).toInt() : 0;
    }

    // Collects the text of every QLabel in the status bar. The tests search this list with
    // contains, so label order does not matter. The texts must match exactly, including the double
    // space and the trailing tab, as in "Total elements:  5\t".
    QStringList statusTexts() const
    {
        QStringList texts;
        for (const QLabel *label : window.statusBar()->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }
};

// Presses a dialog button found by object name. The tests rely on the dialog having a result once
// this returns, because the prompt callbacks return that result next.
void click(QDialog &dialog, const char *button)
{
    child<QPushButton>(dialog, button)->click();
}

} // namespace

// The main window's commands on elements, run through their actions on a
// temporary catalogue; every dialog and box they open is answered by script.
class TestElementCommands : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. It starts from cleared settings and a
    // new temporary catalogue, and stops the test if the catalogue did not open.
    void init()
    {
        GlobalSettings::clear();
        catalogue = std::make_unique<CatalogueFixture>();
        QVERIFY(catalogue->isOpen());
    }

    // The fixture is destroyed before the settings are cleared again, so settings the window wrote
    // during the test do not carry over to the next row.
    void cleanup()
    {
        catalogue.reset();
        GlobalSettings::clear();
    }

    void takeAndPutChangeTheStock_data()
    {
        QTest::addColumn<bool>("take");
        QTest::addColumn<int>("element"); // index into the sample's elements
        QTest::addColumn<int>("amount");  // 0: the dialog is cancelled
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("takeEnabled");
        // The second element is "R 100" with 3 in stock, the fourth "C 10u" with 0.
        QTest::newRow("take all of 3") << true << 1 << 3 << 0 << false;
        QTest::newRow("take 1 of 3") << true << 1 << 1 << 2 << true;
        QTest::newRow("put 5 onto 0") << false << 3 << 5 << 5 << true;
        QTest::newRow("take cancelled") << true << 1 << 0 << 3 << true;
        // After a cancelled Put, "C 10u" still holds 0, so Take stays disabled. Put is expected to
        // be enabled in every row.
        QTest::newRow("put cancelled") << false << 3 << 0 << 0 << false;
    }
    void takeAndPutChangeTheStock()
    {
        QFETCH(bool, take);
        QFETCH(int, element);
        QFETCH(int, amount);
        QFETCH(int, expected);
        QFETCH(bool, takeEnabled);
        catalogue->fillSample();
        const int elementId = catalogue->elements.at(element);
        Window w;
        w.showCategory(take ? catalogue->catResistors : catalogue->catCapacitors, elementId);
        // The stock is read from the listing before the command runs. It is the expected spin box
        // maximum for Take, while Put's maximum is checked against a fixed 10000.
        const int stock = w.proxy->index(w.rowOf(elementId), QuantityColumn).data().toInt();

        ScriptedPrompts prompts;
        prompts.expectDialog([&](QDialog &dialog) {
            // Checks run in an immediately invoked inner lambda, so a failed QCOMPARE returns only
            // from that lambda. The outer lambda still presses a button, which closes the dialog
            // instead of leaving it open.
            [&] {
                QCOMPARE(dialog.windowTitle(), take ? QStringLiteral("Take") : QStringLiteral("Put"));
                auto *spinBox = child<QSpinBox>(dialog, "spinBox_SetGet");
                QCOMPARE(spinBox->maximum(), take ? stock : 10000);
                spinBox->setValue(amount);
            }();
            // Amount 0 presses Cancel instead of the confirm button. In the "take cancelled" row
            // the stored stock therefore stays 3.
            click(dialog, amount ? "pushButton_SetGet" : "pushButton_Cancel");
            return dialog.result();
        });
        w.run(take ? "actionTake" : "actionPut");
        VERIFY_PROMPTS(prompts);

        // The stored quantity is read with a bound parameter. In the "take 1 of 3" row it must now
        // be 2, and the table cell below must show the same value.
        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT Quantity FROM elements WHERE ID = ?"), {elementId})
                     .toInt(),
                 expected);
        // The element stays current and shows the stored stock; the actions follow it.
        QCOMPARE(w.currentId(w.common).toInt(), elementId);
        QCOMPARE(w.common->currentIndex().siblingAtColumn(QuantityColumn).data().toInt(), expected);
        QCOMPARE(w.action("actionTake")->isEnabled(), takeEnabled);
        QVERIFY(w.action("actionPut")->isEnabled());
    }

    void addIsRefusedWithoutChosenEntries_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty catalogue") << "empty"
                                         << "No category found!";
        QTest::newRow("categories but none chosen") << "no current category"
                                                    << "No category found!";
        QTest::newRow("no locations") << "no locations"
                                      << "No location found!";
        // Entries in the location tree are no place for the element while none is chosen.
        QTest::newRow("locations but none chosen") << "no current location"
                                                   << "No location found!";
    }
    void addIsRefusedWithoutChosenEntries()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        // Every situation except "empty" gets the category "Parts" and one element with no
        // location. The location "Shelf" is added in every situation except "no locations".
        if (situation != QLatin1String("empty")) {
            const int category = catalogue->addCategory(QStringLiteral("Parts"));
            if (situation != QLatin1String("no locations"))
                catalogue->addLocation(QStringLiteral("Shelf"));
            catalogue->addElement({QStringLiteral("E1"), category, QVariant(), 1});
        }
        Window w;
        // Clearing a tree's current item leaves its entries in place while none is chosen; those
        // are the "none chosen" cases.
        if (situation == QLatin1String("no current category"))
            w.categories->setCurrentItem(nullptr);
        if (situation == QLatin1String("no current location"))
            w.locations->setCurrentItem(nullptr);
        const QStringList before = CatalogueFixture::dump();
        // The count is taken on the source model, not the proxy, so a row added for the dialog and
        // left behind would be caught even if the filter hid it.
        const int rows = w.master->rowCount();

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Information, message);
        w.run("actionAdd_element");
        VERIFY_PROMPTS(prompts);
        // This title has no exclamation mark, unlike the one the print command uses when nothing
        // is selected.
        QCOMPARE(prompts.messages().constFirst().title, QStringLiteral("Attention"));
        QCOMPARE(w.master->rowCount(), rows); // no pending row left behind
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    void savedDialogShowsTheElement_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("category"); // chosen in the dialog; empty: unchanged
        QTest::addColumn<QString>("listed");   // the category listed afterwards
        QTest::addColumn<int>("rows");         // rows listed afterwards
        // Capacitors lists 2 elements and the SMD category lists 1, so add and clone raise the
        // listed category to 3 or 2 rows. An edit that moves an element leaves capacitors with one
        // fewer element and lists SMD with 2 rows.
        QTest::newRow("add into the listed category") << "add"
                                                      << ""
                                                      << "capacitors" << 3;
        QTest::newRow("add into another category") << "add"
                                                   << "smd"
                                                   << "smd" << 2;
        QTest::newRow("clone") << "clone"
                               << ""
                               << "capacitors" << 3;
        QTest::newRow("clone into another category") << "clone"
                                                     << "smd"
                                                     << "smd" << 2;
        QTest::newRow("edit") << "edit"
                              << ""
                              << "capacitors" << 2;
        QTest::newRow("edit moving the element") << "edit"
                                                 << "smd"
                                                 << "smd" << 2;
    }
    void savedDialogShowsTheElement()
    {
        QFETCH(QString, command);
        QFETCH(QString, category);
        QFETCH(QString, listed);
        QFETCH(int, rows);
        catalogue->fillSample();
        const QMap<QString, int> categories{{"capacitors", catalogue->catCapacitors},
                                            {"smd", catalogue->catSmdResistors}};
        Window w;
        const int source = catalogue->elements.at(2); // "C 100n" in drawer 1
        w.showCategory(catalogue->catCapacitors, source);
        // The cabinet is chosen in the window's location tree before the command runs. The dialog
        // then picks drawer 2, and the test later expects the tree to follow the dialog's choice.
        w.locations->selectItemById(catalogue->locCabinet);

        ScriptedPrompts prompts;
        prompts.expectDialog([&](QDialog &dialog) {
            [&] {
                auto *edit = qobject_cast<Dialog_EditElement *>(&dialog);
                QVERIFY(edit);
                // The ternary chain maps "add" to AddMode, "edit" to EditMode and anything else,
                // here "clone", to CloneMode.
                QCOMPARE(int(edit->mode()), command == QLatin1String("add") ? int(Dialog_EditElement::AddMode)
                                            : command == QLatin1String("edit")
                                                ? int(Dialog_EditElement::EditMode)
                                                : int(Dialog_EditElement::CloneMode));
                QVERIFY(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
                child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("New name"));
                auto *tree = child<TreeWidget_Editable>(dialog, "treeWidget_category");
                // An empty category column leaves whatever category the dialog preselected.
                if (!category.isEmpty())
                    tree->setCurrentItem(tree->itemById(categories.value(category)));
                auto *places = child<TreeWidget_Editable>(dialog, "treeWidget_location");
                places->setCurrentItem(places->itemById(catalogue->locDrawer2));
            }();
            click(dialog, "pushButton_save");
            return dialog.result();
        });
        // Moving an existing element asks first. A clone is a new element:
        // it moves nothing, so it asks nothing.
        if (command == QLatin1String("edit") && !category.isEmpty())
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved"), QMessageBox::Yes);
        // This snapshot of the source's element row and parameter row must come out unchanged
        // after add and clone. Edit is meant to rewrite it, so edit skips the comparison.
        const QString sourceBefore = storedElement(source);
        w.run(command == QLatin1String("add")    ? "actionAdd_element"
              : command == QLatin1String("edit") ? "actionEdit_element"
                                                 : "actionClone");
        VERIFY_PROMPTS(prompts);
        if (command != QLatin1String("edit"))
            QCOMPARE(storedElement(source), sourceBefore);

        // The saved element is found by its new name. For edit it must keep the source's ID, which
        // shows it was renamed in place rather than stored as a new element.
        const QVariant elementId =
            catalogue->scalar(QStringLiteral("SELECT ID FROM elements WHERE Name = 'New name'"));
        QVERIFY(elementId.isValid());
        if (command == QLatin1String("edit"))
            QCOMPARE(elementId.toInt(), source);
        QCOMPARE(w.currentEntryId(w.categories), categories.value(listed));
        QCOMPARE(w.proxy->rowCount(), rows);
        QCOMPARE(w.currentId(w.common), elementId);
        QCOMPARE(w.currentId(w.params), elementId);
        // Being current is not enough: the row must also be selected in the elements table.
        QVERIFY(w.common->selectionModel()->isRowSelected(w.common->currentIndex().row(), QModelIndex()));
        QCOMPARE(w.currentEntryId(w.locations), catalogue->locDrawer2);
        QCOMPARE(w.common->currentIndex().siblingAtColumn(NameColumn).data().toString(),
                 QStringLiteral("New name"));
        // The sample holds 4 elements. Add and clone make 5, while edit keeps 4.
        const int total = command == QLatin1String("edit") ? 4 : 5;
        // If the check fails, the message joins all status texts with '|' so the actual labels can
        // be seen.
        QVERIFY2(w.statusTexts().contains(QStringLiteral("Total elements:  %1\t").arg(total)),
                 qPrintable(w.statusTexts().join('|')));
        QVERIFY2(w.statusTexts().contains(QStringLiteral("Shown elements:  %1\t").arg(rows)),
                 qPrintable(w.statusTexts().join('|')));
        QVERIFY(w.action("actionEdit_element")->isEnabled());
    }

    // The program starts on an empty list and Add comes first: the window's
    // activation arrives only while the dialog runs, and the table, taking
    // the focus, makes the dialog's new row its current row. That must
    // neither store the row nor take it from the dialog.
    void addSurvivesTheTableTakingTheFocus()
    {
        const int empty = catalogue->addCategory(QStringLiteral("AAA empty"));
        const int parts = catalogue->addCategory(QStringLiteral("Parts"));
        catalogue->addLocation(QStringLiteral("Shelf"));
        catalogue->addElement({QStringLiteral("Older"), parts, QVariant(), 1});
        Window w;
        // The empty category is current when the window opens, so the listing starts with no rows
        // and no current index.
        QCOMPARE(w.currentEntryId(w.categories), empty);
        QCOMPARE(w.proxy->rowCount(), 0);
        QVERIFY(!w.common->currentIndex().isValid());
        w.window.show();
        // The window is shown but not yet active; the activation arrives later, while the dialog
        // is running.
        QVERIFY(!w.window.isActiveWindow());

        ScriptedPrompts prompts;
        prompts.expectDialog([&](QDialog &dialog) {
            [&] {
                // Showing the dialog delivers the window's late activation.
                dialog.show();
                // Processing events here, inside the dialog callback, delivers the late activation
                // while the dialog's row is still pending.
                QCoreApplication::processEvents();
                QVERIFY(dialog.isVisible());
                QCOMPARE(w.common->currentIndex().row(), 0); // the focused table's, on the new row
                QCOMPARE(w.master->rowCount(), 1);           // still the dialog's, pending
                QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 1);
                auto *name = child<QLineEdit>(dialog, "lineEdit_name");
                name->setFocus();
                // The name is typed key by key into the focused field, as a user would type it.
                QTest::keyClicks(name, QStringLiteral("Brand new"));
            }();
            click(dialog, "pushButton_save");
            return dialog.result();
        });
        w.run("actionAdd_element");
        VERIFY_PROMPTS(prompts);

        // Both elements are stored, each exactly once and in ID order. The pending row was stored
        // only by the save.
        QCOMPARE(catalogue->column(QStringLiteral("SELECT Name FROM elements ORDER BY ID")),
                 (QVariantList{QStringLiteral("Older"), QStringLiteral("Brand new")}));
        QCOMPARE(w.proxy->rowCount(), 1);
        QCOMPARE(w.common->currentIndex().siblingAtColumn(NameColumn).data().toString(),
                 QStringLiteral("Brand new"));
    }

    void cancelledDialogChangesNothing()
    {
        catalogue->fillSample();
        Window w;
        w.showCategory(catalogue->catCapacitors);
        const QStringList before = CatalogueFixture::dump();
        const int rows = w.proxy->rowCount();
        const QVariant current = w.currentId(w.common);

        ScriptedPrompts prompts;
        // Three dialogs are queued for add, edit and clone, which run in that order. In each one a
        // name is typed and then discarded with Cancel.
        for (int i = 0; i < 3; ++i) {
            prompts.expectDialog([](QDialog &dialog) {
                child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("Never stored"));
                click(dialog, "pushButton_cancel");
                return dialog.result();
            });
        }
        for (const char *command : {"actionAdd_element", "actionEdit_element", "actionClone"})
            w.run(command);
        VERIFY_PROMPTS(prompts);
        // The dump, the row count and the current element must all be as they were before the
        // three commands.
        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(w.proxy->rowCount(), rows);
        QCOMPARE(w.currentId(w.common), current);
    }

    void doubleClickEditsOnlyFromCommonColumns()
    {
        catalogue->fillSample();
        Window w;
        w.showCategory(catalogue->catCapacitors);
        // Tab 1 shows the parameters table. The window is shown and exposed so that visualRect and
        // the mouse events reach real cells.
        child<QTabWidget>(w.window, "tabWidget")->setCurrentIndex(1);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const int row = 1;
        const QString name = w.proxy->index(row, NameColumn).data().toString();
        const auto doubleClick = [&](TableView_Master *view, int column) {
            const QRect cell = view->visualRect(w.proxy->index(row, column));
            QVERIFY(cell.isValid());
            // As a user does: the first click makes the row current, the second is the double click.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        };

        // A parameter cell opens its editor and no dialog (any dialog would fail the script).
        ScriptedPrompts prompts;
        // No prompt is queued at this point, so a dialog opened by this double click would fail
        // the script.
        doubleClick(w.params, FirstParameterColumn);
        VERIFY_PROMPTS(prompts);
        auto *editor = w.params->viewport()->findChild<ParameterEditor *>();
        QVERIFY(editor);
        // The editor is closed with RevertModelCache, so nothing it holds is written back.
        emit w.params->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);

        // A common column edits the element of the clicked row, in either table.
        for (TableView_Master *view : {w.params, w.common}) {
            if (view == w.common)
                child<QTabWidget>(w.window, "tabWidget")->setCurrentIndex(0);
            prompts.expectDialog([&](QDialog &dialog) {
                [&] {
                    auto *edit = qobject_cast<Dialog_EditElement *>(&dialog);
                    QVERIFY(edit);
                    QCOMPARE(int(edit->mode()), int(Dialog_EditElement::EditMode));
                    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_name")->text(), name);
                }();
                click(dialog, "pushButton_cancel");
                return dialog.result();
            });
            doubleClick(view, NameColumn);
            VERIFY_PROMPTS(prompts);
        }
    }

    void printNeedsASelection_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("selected");
        QTest::newRow("elements tab, nothing selected") << 0 << false;
        QTest::newRow("parameters tab, nothing selected") << 1 << false;
        QTest::newRow("elements tab") << 0 << true;
        QTest::newRow("parameters tab") << 1 << true;
    }
    void printNeedsASelection()
    {
        QFETCH(int, tab);
        QFETCH(bool, selected);
        catalogue->fillSample();
        Window w;
        w.showCategory(catalogue->catCapacitors);
        child<QTabWidget>(w.window, "tabWidget")->setCurrentIndex(tab);
        TableView_Master *printed = tab == 0 ? w.common : w.params;
        TableView_Master *other = tab == 0 ? w.params : w.common;
        // The printed table's selection is cleared first, so that only selectRow decides whether
        // anything is selected.
        printed->selectionModel()->clear();
        if (selected)
            printed->selectRow(0);

        ScriptedPrompts prompts;
        if (!selected) {
            prompts.expectMessage(QMessageBox::Information, QStringLiteral("No items selected!"));
        } else {
            prompts.expectDialog([&](QDialog &dialog) {
                [&] {
                    auto *preview = qobject_cast<Dialog_PrintPreview *>(&dialog);
                    QVERIFY(preview);
                    QVERIFY(dialog.windowState().testFlag(Qt::WindowMaximized));
                    // The pages come from the table, at the scale typed into the preview.
                    auto *pages = dialog.findChild<QPrintPreviewWidget *>();
                    // The preview is forced to render now, so the page count reflects the table's
                    // contents.
                    pages->updatePreview();
                    QVERIFY(pages->pageCount() >= 1);
                    // Typing 150 and applying it must scale only the printed table, to 1.5. The
                    // other table stays at 1.0.
                    preview->scaleField()->setText(QStringLiteral("150"));
                    preview->setNewScale();
                    QCOMPARE(printed->scale(), 1.5);
                    QCOMPARE(other->scale(), 1.0);
                }();
                // No button is pressed; the callback returns Rejected as the dialog's answer.
                return int(QDialog::Rejected);
            });
        }
        w.run("actionPrint_selected");
        VERIFY_PROMPTS(prompts);
        if (!selected)
            QCOMPARE(prompts.messages().constFirst().title, QStringLiteral("Attention!"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("yes") << int(QMessageBox::Yes);
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        catalogue->fillSample();
        Window w;
        w.showCategory(catalogue->catCapacitors);
        // Select all marks both listed capacitors.
        w.run("actionSelect_all");
        QCOMPARE(w.common->selectionModel()->selectedRows().size(), 2);
        const QStringList before = CatalogueFixture::dump();

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Elements will be deleted. Continue?"),
                              QMessageBox::StandardButton(answer));
        w.run("actionDelete_element");
        VERIFY_PROMPTS(prompts);
        // The question must default to No, so pressing Enter without reading keeps the elements.
        QCOMPARE(prompts.messages().constFirst().defaultButton, QMessageBox::No);

        if (answer == int(QMessageBox::No)) {
            QCOMPARE(CatalogueFixture::dump(), before);
            QCOMPARE(w.proxy->rowCount(), 2);
            return;
        }
        // With Yes, 2 of the sample's 4 elements remain. The listing is empty, so every command
        // that needs a row is disabled and only Add stays enabled.
        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 2);
        QCOMPARE(w.proxy->rowCount(), 0);
        QVERIFY(w.statusTexts().contains(QStringLiteral("Total elements:  2\t")));
        for (const char *name : {"actionEdit_element", "actionDelete_element", "actionClone",
                                 "actionSelect_all", "actionTake", "actionPut"})
            QVERIFY2(!w.action(name)->isEnabled(), name);
        QVERIFY(w.action("actionAdd_element")->isEnabled());
    }

    // Rows chosen with the mouse and the keyboard in either table. Each step:
    // "tab N" clicks that tab, "click R", "ctrl R" and "shift R" click row R
    // with that modifier held, "ctrl+A" selects all with the keys, "filter V"
    // types V into the resistance filter.
    void commandsActOnTheRowsShownSelected_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("selected"); // rows, as the table shown has them selected
        QTest::addColumn<int>("current");
        // Carried to the hidden table, the current row took the held Ctrl
        // with it and was deselected there (or the held Shift extended the
        // selection there), so Delete removed other rows than those shown.
        QTest::newRow("all on elements, Ctrl+click on parameters")
            << QStringList{"tab 0", "click 1", "ctrl+A", "tab 1", "ctrl 2"} << QList<int>{0, 1, 3} << 2;
        QTest::newRow("Shift+click on parameters")
            << QStringList{"tab 1", "click 0", "shift 2"} << QList<int>{0, 1, 2} << 2;
        QTest::newRow("Ctrl+click on elements")
            << QStringList{"tab 0", "click 0", "ctrl 2"} << QList<int>{0, 2} << 2;
        // Click 3 then Shift+click 1 selects rows 1 to 3, and the shift-clicked row 1 becomes
        // current.
        QTest::newRow("Shift+click on elements")
            << QStringList{"tab 0", "click 3", "shift 1"} << QList<int>{1, 2, 3} << 1;
        QTest::newRow("Ctrl+click on parameters, deleted from elements")
            << QStringList{"tab 1", "click 0", "ctrl 3", "tab 0"} << QList<int>{0, 3} << 3;
        // "R 100" stays selected and shown; the current "R 4.7k" is hidden.
        QTest::newRow("filter hides the current row, not the selection")
            << QStringList{"tab 1", "click 1", "ctrl 0", "filter 100"} << QList<int>{0} << -1;
    }
    void commandsActOnTheRowsShownSelected()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, selected);
        QFETCH(int, current);
        catalogue->fillSample();
        // Two more resistors, in the SMD and THT subcategories, make the resistors subtree list 4
        // rows.
        catalogue->addElement({QStringLiteral("R 1k"), catalogue->catSmdResistors, catalogue->locDrawer1, 7});
        catalogue->addElement(
            {QStringLiteral("R 10k"), catalogue->catThtResistors, catalogue->locDrawer2, 0});
        Window w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // The category is chosen with a real mouse click on its tree item instead of through
        // showCategory.
        const QRect resistors = w.categories->visualItemRect(w.categories->itemById(catalogue->catResistors));
        QTest::mouseClick(w.categories->viewport(), Qt::LeftButton, Qt::NoModifier, resistors.center());
        QCOMPARE(w.proxy->rowCount(), 4);
        QList<int> ids;
        // The four listed IDs are kept so the deletion can later be checked against exactly these
        // elements.
        for (int row = 0; row < 4; ++row)
            ids << w.proxy->index(row, IdColumn).data().toInt();

        auto *tabs = child<QTabWidget>(w.window, "tabWidget");
        TableView_Master *shown = w.common;
        for (const QString &step : qAsConst(steps)) {
            const QString what = step.section(QLatin1Char(' '), 0, 0);
            // The second word is the step's number. "ctrl+A" has no second word, so its number is
            // 0 and unused.
            const int number = step.section(QLatin1Char(' '), 1, 1).toInt();
            if (what == QLatin1String("tab")) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                  tabs->tabBar()->tabRect(number).center());
                QCOMPARE(tabs->currentIndex(), number);
                shown = number == 0 ? w.common : w.params;
            } else if (what == QLatin1String("ctrl+A")) {
                QTest::keyClick(shown, Qt::Key_A, Qt::ControlModifier);
            } else if (what == QLatin1String("filter")) {
                // The first FilterEdit in the parameters header is used as the resistance filter.
                // value(0) yields null if there is none, which the QVERIFY catches.
                auto *resistance = w.params->horizontalHeader()->findChildren<FilterEdit *>().value(0);
                QVERIFY(resistance);
                QTest::keyClicks(resistance, QString::number(number));
                QTest::keyClick(resistance, Qt::Key_Return);
            } else {
                const Qt::KeyboardModifiers modifier = what == QLatin1String("ctrl")    ? Qt::ControlModifier
                                                       : what == QLatin1String("shift") ? Qt::ShiftModifier
                                                                                        : Qt::NoModifier;
                // Rows are addressed through the shared proxy, but the click lands in the table
                // currently shown.
                const QRect cell = shown->visualRect(w.proxy->index(number, NameColumn));
                QTest::mouseClick(shown->viewport(), Qt::LeftButton, modifier, cell.center());
            }
        }
        QList<int> shownSelected;
        QList<int> shownSelectedIds;
        // Rows and their IDs are taken from the shown table's own selection model, so the test
        // checks what the user sees selected.
        for (const QModelIndex &index : shown->selectionModel()->selectedRows()) {
            shownSelected << index.row();
            shownSelectedIds << index.data().toInt();
        }
        // selectedRows does not promise any order, so the rows are sorted before they are
        // compared.
        std::sort(shownSelected.begin(), shownSelected.end());
        QCOMPARE(shownSelected, selected);
        QCOMPARE(shown->currentIndex().row(), current);
        QVERIFY2(w.statusTexts().contains(QStringLiteral("Elements selected:  %1\t").arg(selected.size())),
                 qPrintable(w.statusTexts().join('|')));

        // Take and Put offer the element of the current row shown.
        const QString currentName = w.proxy->index(current, NameColumn).data().toString();
        const int stock = w.proxy->index(current, QuantityColumn).data().toInt();
        QCOMPARE(w.action("actionTake")->isEnabled(), stock > 0);
        ScriptedPrompts prompts;
        // A dialog is queued only for enabled actions. Each dialog must name the current row's
        // element and is then cancelled.
        for (const char *command : {"actionTake", "actionPut"}) {
            if (!w.action(command)->isEnabled())
                continue;
            prompts.expectDialog([&](QDialog &dialog) {
                [&] { QCOMPARE(child<QLabel>(dialog, "label_element")->text(), currentName); }();
                click(dialog, "pushButton_Cancel");
                return dialog.result();
            });
            w.run(command);
        }

        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Elements will be deleted"),
                              QMessageBox::Yes);
        w.run("actionDelete_element");
        VERIFY_PROMPTS(prompts);
        // The IDs expected to survive are the four listed ones minus those shown selected. For
        // example, with rows 0 and 3 selected, only the IDs of rows 1 and 2 should remain.
        QList<int> kept;
        for (int id : qAsConst(ids)) {
            if (!shownSelectedIds.contains(id))
                kept << id;
        }
        QList<int> stored;
        // The query is limited to the four listed IDs and ordered by ID, and kept is sorted the
        // same way so the two lists can be compared.
        for (const QVariant &id : catalogue->column(
                 QStringLiteral("SELECT ID FROM elements WHERE ID IN (%1, %2, %3, %4) ORDER BY ID")
                     .arg(ids[0])
                     .arg(ids[1])
                     .arg(ids[2])
                     .arg(ids[3])))
            stored << id.toInt();
        std::sort(kept.begin(), kept.end());
        QCOMPARE(stored, kept);
    }

    // A filter may hide every row, or leave rows without a current one: the
    // actions follow the rows left, and no command acts on a row not shown.
    void commandsNeedAShownCurrentRow()
    {
        catalogue->fillSample();
        Window w;
        w.showCategory(catalogue->catCapacitors);
        QVERIFY(w.action("actionEdit_element")->isEnabled());
        const QStringList before = CatalogueFixture::dump();
        const QStringList commands{"actionEdit_element", "actionClone", "actionDelete_element", "actionTake",
                                   "actionPut"};

        FILTER_DATA nothing;
        // Filtering the first parameter column on this value hides both listed capacitors.
        nothing.value = QStringLiteral("12345");
        w.proxy->setFilter(FirstParameterColumn, nothing);
        QCOMPARE(w.proxy->rowCount(), 0);
        for (const QString &name : commands + QStringList{"actionSelect_all"})
            QVERIFY2(!w.action(qPrintable(name))->isEnabled(), qPrintable(name));

        ScriptedPrompts prompts; // no dialog or question may appear
        // Every command is triggered even though it is disabled. The empty prompt script fails if
        // any of them opens a dialog or asks a question.
        for (const QString &name : commands)
            w.run(qPrintable(name));

        // The rows come back without a current one: Edit and Clone, like
        // Take and Put, have nothing to act on until a row is chosen.
        w.proxy->clearFilters();
        QCOMPARE(w.proxy->rowCount(), 2);
        // Clearing the filters brings both rows back, but none of them is current.
        QVERIFY(!w.common->currentIndex().isValid());
        const QStringList currentRowCommands{"actionEdit_element", "actionClone", "actionTake", "actionPut"};
        for (const QString &name : currentRowCommands)
            QVERIFY2(!w.action(qPrintable(name))->isEnabled(), qPrintable(name));
        // With the selection cleared as well, no command has anything to act on, and the catalogue
        // must still match the dump taken at the start.
        w.common->selectionModel()->clear();
        for (const QString &name : commands)
            w.run(qPrintable(name));
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), before);

        w.common->setCurrentIndex(w.proxy->index(0, NameColumn)); // 50 in stock
        for (const QString &name : currentRowCommands)
            QVERIFY2(w.action(qPrintable(name))->isEnabled(), qPrintable(name));
        // Removing the current index again must disable the four commands that act on the current
        // row.
        w.common->setCurrentIndex(QModelIndex());
        for (const QString &name : currentRowCommands)
            QVERIFY2(!w.action(qPrintable(name))->isEnabled(), qPrintable(name));
    }

    void treeMenusOfferEntryActionsOnlyWithEntries_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::newRow("empty trees") << false;
        QTest::newRow("trees with entries") << true;
    }
    void treeMenusOfferEntryActionsOnlyWithEntries()
    {
        QFETCH(bool, filled);
        if (filled)
            catalogue->fillSample();
        Window w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));

        // Both trees are checked the same way. The category menu has 4 entries and the location
        // menu 6, not counting separators.
        for (TreeWidget_Editable *tree : {w.categories, w.locations}) {
            QMap<QString, bool> offered;
            // The menu runs its own loop: read and close it from inside.
            QTimer::singleShot(0, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (const QAction *action : menu->actions()) {
                    if (!action->isSeparator())
                        offered.insert(action->text(), action->isEnabled());
                }
                menu->close();
            });
            emit tree->customContextMenuRequested(QPoint(5, 5));
            const QString first = tree == w.categories ? "New category" : "New section";
            QCOMPARE(offered.size(), tree == w.categories ? 4 : 6);
            for (auto it = offered.cbegin(); it != offered.cend(); ++it)
                QVERIFY2(it.value() == (filled || it.key() == first), qPrintable(it.key()));
        }
    }

private:
    // The element's row and its parameter row as stored.
    QString storedElement(int elementId) const
    {
        // The values of the element's row and of its first Parameters row are joined with '|',
        // with NULL written literally. The result is an empty string if either query fails or
        // finds no row.
        QStringList values;
        for (const char *table : {"elements WHERE ID = ?", "Parameters WHERE Element_ID = ?"}) {
            // With no database given, the query runs on Qt's default connection.
            QSqlQuery query;
            query.prepare(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
            query.addBindValue(elementId);
            if (!query.exec() || !query.next())
                return QString();
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
        }
        return values.join(QLatin1Char('|'));
    }

    // Created in init and destroyed in cleanup, so each test function and data row gets its own
    // catalogue.
    std::unique_ptr<CatalogueFixture> catalogue;
};

TRELVIK_TEST_MAIN(TestElementCommands)
#include "tst_elementcommands.moc"
