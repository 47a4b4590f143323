/*
 * Runs the main window's write paths as data-driven Qt tests. Each row is a Path made of an
 * optional catalogue setup, a step that brings the window to its starting point, an act that
 * performs the user's clicks, and sometimes flags and a check. Rows go to WriteFaults::sweep,
 * sweepFullDisk or runAgainstALock, and sweep's injection-point counts are summed and logged at
 * the end. Two tests drive the window directly: file outputs into folders refused by
 * WriteProtection, and a reference-books save made while a ReadLock is held. Every dialog, message
 * or file dialog a step raises is registered on ScriptedPrompts before the action that opens it.
 */
#include "app/globalsettings.h"
#include "catalogue/dialog_editelement.h"
#include "catalogue/parametereditor.h"
#include "catalogue/plaintextedit_renamer.h"
#include "exchange/combobox_unique.h"
#include "reference/tableview_base.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/mainwindow/writefaults.h"
#include "tests/support/buttonclick.h"
#include "tests/support/testmain.h"
#include "tests/support/writeprotection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace Catalogue;
using WriteFaults::Path;

namespace {

using Parts = MainWindowParts;

// Lists a category and makes the element current, as the user's clicks do.
void showElement(const Parts &parts, int categoryId, int elementId)
{
    // Items under a collapsed parent have no visible rectangle. Expanding first gives the category
    // item a real centre for the click to land on.
    parts.categories->expandAll();
    // Clicking the category item lists its elements through parts.proxy, which the loop below then
    // scans.
    QTest::mouseClick(parts.categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                      parts.categories->visualItemRect(parts.categories->itemById(categoryId)).center());
    // Rows are scanned in the proxy's shown order, and the first one whose IdColumn equals
    // elementId is clicked. Sorting or filtering changes which row index is hit, but not which
    // element.
    for (int row = 0; row < parts.proxy->rowCount(); ++row) {
        if (parts.proxy->index(row, IdColumn).data().toInt() == elementId) {
            // The click lands on the element's NameColumn cell in the common view, which makes
            // that row current as a user's click would.
            QTest::mouseClick(parts.common->viewport(), Qt::LeftButton, Qt::NoModifier,
                              parts.common->visualRect(parts.proxy->index(row, NameColumn)).center());
            return;
        }
    }
    // Reached only when no listed row holds that id. QFAIL records the failure and returns from
    // this helper alone, so the caller goes on with the category listed but no element chosen.
    QFAIL("the element is not listed");
}

// Every change of an element row or a "Parameters" row also stores a note
// of some hundred bytes in a table of its own, on the window's connection.
void needRoomForEveryChange(CatalogueFixture &catalogue)
{
    // Notes is an ordinary table of the catalogue, not a TEMP one, so every note the triggers add
    // has to find room in the catalogue file.
    QVERIFY(catalogue.exec(QStringLiteral("CREATE TABLE Notes (Note BLOB)")));
    // Two tables by two events give four TEMP triggers, named for example note_elements_UPDATE or
    // note_Parameters_DELETE.
    for (const char *table : {"elements", "Parameters"}) {
        for (const char *event : {"UPDATE", "DELETE"}) {
            // SQLite triggers fire once per row, so moving three element rows adds three 300-byte
            // zero blobs. The tables are written as main.%1 because the trigger itself sits in the
            // temp schema while the watched tables are in the catalogue's.
            QVERIFY(catalogue.exec(QStringLiteral("CREATE TEMP TRIGGER note_%1_%2 AFTER %2 ON main.%1 BEGIN "
                                                  "INSERT INTO Notes VALUES (zeroblob(300)); END")
                                       .arg(QLatin1String(table), QLatin1String(event))));
        }
    }
}

// QAbstractButton::click emits clicked at once. Whatever the dialog does on that button has
// therefore happened when this returns, and callers rely on that when they read dialog.result()
// right after.
void click(const QDialog &dialog, const char *button)
{
    child<QPushButton>(dialog, button)->click();
}

// The parameter columns' titles in the order the parameters table shows them.
QStringList parameterColumnsShown(const Parts &parts)
{
    // Walks visual positions from FirstParameterColumn to the header's end and maps each one to
    // its logical column with logicalIndex, so the list follows any dragging of sections. After
    // Voltage is dragged in front of Capacitance, the result is {"Voltage", "Capacitance"}.
    QStringList titles;
    for (int visual = FirstParameterColumn; visual < parts.paramsHeader->count(); ++visual)
        titles
            << parts.proxy->headerData(parts.paramsHeader->logicalIndex(visual), Qt::Horizontal).toString();
    return titles;
}

// Ends the tree's open in-place edit with a typed name and Enter.
void finishTreeEdit(QTreeWidget *tree, const QString &name)
{
    // The tree's open in-place editor is the index widget of the current index. When none is open,
    // the QVERIFY fails and the helper returns before typing.
    auto *editor = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
    QVERIFY(editor);
    // Selecting everything first makes the typed name replace the editor's starting text instead
    // of being appended to it.
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    // Processing events lets work queued by the commit run before the caller looks at the tree or
    // the catalogue.
    QCoreApplication::processEvents();
}

// Renames a package in the reference-books dialog as the user does, saves,
// and gives up when the save failed.
int renamePackage(QDialog &dialog, const QString &from, const QString &to)
{
    // When typePackageName returns false, Save is never pressed. The -1 returned is neither
    // Accepted nor Rejected, so the caller can tell that no save was tried.
    if (!typePackageName(dialog, from, to))
        return -1;
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
    // A refused save leaves the dialog open, and pressing Cancel closes it. The value returned is
    // then Rejected, while a saved dialog gives Accepted.
    if (dialog.result() != QDialog::Accepted)
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton_cancel"), Qt::LeftButton);
    return dialog.result();
}

// The reference-books dialog as the user works in it.
struct ReferenceSession
{
    // Both members are references. The session owns neither the dialog nor the prompts and is only
    // built inside a dialog handler, which outlives it.
    QDialog &dialog;
    // The prompts collect unexpected messages, and fine() reads them to tell whether any step has
    // failed so far.
    ScriptedPrompts &prompts;

    // Looks up one of the dialog's table views by the name given, such as "tableView_packages".
    QTableView *table(const char *name) const { return child<QTableView>(dialog, name); }
    // Switches the dialog's tab widget. Callers pass 0 to 3 and switch before touching a table on
    // another tab, as the user would.
    void tab(int index) const { child<QTabWidget>(dialog, "tabWidget_common")->setCurrentIndex(index); }
    // Returns the first row whose column-1 text equals name exactly, or -1 when there is none.
    // Column 1 is the column every lookup, click and edit of the session uses.
    static int rowOf(const QTableView *view, const QString &name)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 1).data().toString() == name)
                return row;
        }
        return -1;
    }
    // Gives the centre of a row's column-1 cell in viewport coordinates, which is the point every
    // mouse click of the session aims at.
    static QPoint cell(const QTableView *view, int row)
    {
        return view->visualRect(view->model()->index(row, 1)).center();
    }
    // Nothing went wrong so far (a failure has been reported otherwise).
    bool fine() const { return prompts.unexpectedErrors().isEmpty(); }
    // Types a name into the editor open on the current cell, with Enter.
    bool type(QTableView *view, const QString &text) const
    {
        // The open editor is either a QLineEdit itself or a widget holding one. The direct cast is
        // tried first, then the editor's children are searched.
        QWidget *editor = view->indexWidget(view->currentIndex());
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit && editor)
            edit = editor->findChild<QLineEdit *>();
        // With no editor open, the preceding click or Add did not start an edit. Returning false
        // lets the caller stop before doing more.
        if (!edit)
            return false;
        // Select-all followed by Delete empties the field, so the typed text becomes the whole
        // name even when the editor starts out with the old one.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Return commits the edit. Processing events lets a message raised by the commit be met
        // before fine() is asked.
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        return fine();
    }
    // Makes the named row current with a click, opens its editor with a double-click and types the
    // new name. Returns false when the row is absent, no editor opens or a failure was reported.
    bool rename(const char *tableName, const QString &from, const QString &to) const
    {
        QTableView *view = table(tableName);
        const int row = rowOf(view, from);
        if (row < 0)
            return false;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, row));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell(view, row));
        return type(view, to);
    }
    // Presses Add, then types into the editor open on the current cell of tableName. When Add has
    // already raised an unexpected message, the && skips the typing.
    bool add(const char *tableName, const QString &name) const
    {
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton_add"), Qt::LeftButton);
        return fine() && type(table(tableName), name);
    }
    // Space on a row's name toggles its mark.
    bool toggle(const char *tableName, const QString &name) const
    {
        QTableView *view = table(tableName);
        const int row = rowOf(view, name);
        if (row < 0)
            return false;
        // The click makes the row current, so the Space that follows toggles that row and not
        // whichever row was current before.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, row));
        QTest::keyClick(view, Qt::Key_Space);
        return fine();
    }
    // Toggles a category's mark in the dialog's category tree the same way toggle does for table
    // rows: click the item with that id, then press Space.
    bool toggleCategory(int categoryId) const
    {
        auto *tree = child<TreeWidget_Editable>(dialog, "treeWidget_category");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->itemById(categoryId)).center());
        QTest::keyClick(tree, Qt::Key_Space);
        return fine();
    }
    // Deletes the row of that name after the confirmation.
    bool remove(const char *tableName, const QString &name) const
    {
        QTableView *view = table(tableName);
        const int row = rowOf(view, name);
        if (row < 0)
            return false;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, row));
        // The confirmation is registered before the click because it appears while Delete is being
        // handled. Answering Yes lets the deletion go ahead.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton_delete"), Qt::LeftButton);
        // Success needs both conditions: no unexpected message, and the name gone from the table.
        return fine() && rowOf(view, name) < 0;
    }
    // Saves when all went well; a user told of a failure gives up instead.
    int finish() const
    {
        // Save is pressed only after a session with no failures. After a failure, the scripted
        // user gives up straight away.
        if (fine())
            QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
        // Cancel is pressed only when the dialog is neither accepted nor already closed, so a
        // dialog that closed itself is not clicked again. The result then reads Accepted after a
        // good save and Rejected otherwise.
        if (dialog.result() != QDialog::Accepted && dialog.isVisible())
            QTest::mouseClick(child<QPushButton>(dialog, "pushButton_cancel"), Qt::LeftButton);
        return dialog.result();
    }
};

// Opens the reference books from the main window and works through one
// session in them: the edits, then finish().
Path::Act inReferenceBooks(std::function<void(const ReferenceSession &, const CatalogueFixture &)> edits)
{
    // The dialog handler is registered before actionReference is triggered, because the dialog
    // opens during the trigger. c and s are captured by reference and are used only while that
    // handler runs.
    return [edits](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
        s.expectDialog([&c, &s, edits](QDialog &dialog) {
            // When the dialog cannot be shown and activated, the handler returns -1 without making
            // any edit or pressing Save.
            if (!showActive(dialog))
                return -1;
            const ReferenceSession session{dialog, s};
            // edits may stop part-way after a failed step. finish() then sees the failure through
            // fine() and cancels instead of saving.
            edits(session, c);
            return session.finish();
        });
        action(w, "actionReference")->trigger();
    };
}

// The element dialog filled in and saved.
// How the user goes on after a failed save: gives up, or saves once more
// (answering the move question again, when the element moves).
enum class AfterFailure { GiveUp, SaveAgain, SaveAgainMoving };

// The returned handler names the element "New name" and moves it into categoryId, where 0 keeps
// the dialog's own category. It sets the location to locDrawer2 and presses Save. c is captured by
// reference, so the fixture must outlive the handler, and prompts is only used with
// SaveAgainMoving and must then be non-null.
std::function<int(QDialog &)> saveElement(CatalogueFixture &c, int categoryId,
                                          ScriptedPrompts *prompts = nullptr,
                                          AfterFailure then = AfterFailure::GiveUp)
{
    return [&c, categoryId, prompts, then](QDialog &dialog) {
        child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("New name"));
        if (categoryId) {
            auto *tree = child<TreeWidget_Editable>(dialog, "treeWidget_category");
            tree->setCurrentItem(tree->itemById(categoryId));
        }
        auto *places = child<TreeWidget_Editable>(dialog, "treeWidget_location");
        places->setCurrentItem(places->itemById(c.locDrawer2));
        click(dialog, "pushButton_save");
        // A refused save leaves the dialog open with its inputs. SaveAgain and SaveAgainMoving
        // therefore press Save once more without filling anything in again.
        if (dialog.result() != QDialog::Accepted && then != AfterFailure::GiveUp) {
            // The second save asks the move question as well, so a second Yes is registered before
            // it. The act that opens the dialog registers the first one.
            if (then == AfterFailure::SaveAgainMoving)
                prompts->expectMessage(QMessageBox::Warning, QStringLiteral("will be moved"),
                                       QMessageBox::Yes);
            click(dialog, "pushButton_save");
        }
        // A dialog still not accepted after the tries is cancelled, so it does not stay open once
        // the handler returns.
        if (dialog.result() != QDialog::Accepted)
            click(dialog, "pushButton_cancel");
        return dialog.result();
    };
}

// The returned handler sets the spin box to amount, presses the button that applies it and reports
// the dialog's result. The Take row uses 2 and the Put row uses 5.
std::function<int(QDialog &)> changeStockBy(int amount)
{
    return [amount](QDialog &dialog) {
        child<QSpinBox>(dialog, "spinBox_SetGet")->setValue(amount);
        click(dialog, "pushButton_SetGet");
        return dialog.result();
    };
}

} // namespace

// Registers Path with Qt's meta-type system, which QTest::addColumn<Path> and QFETCH need in order
// to carry a Path in each data row.
Q_DECLARE_METATYPE(WriteFaults::Path)

// Every write path of the main window run with each of its writes refused in
// turn and against another connection's write lock (see writefaults.h), and
// the file outputs against folders that refuse them. A path is a table row:
// what it adds to the sample catalogue, where the user starts, what the user
// does.
// Every resistor shown and selected; with `needRoom`, each change of them
// needs new pages too.
Path::Prepare selectTheResistors(bool needRoom)
{
    // Returns the Prepare step. With needRoom, the note triggers are added first, so every change
    // the act then makes to element or parameter rows also writes a note.
    return [needRoom](CatalogueFixture &c, MainWindow &w, const Parts &p) {
        if (needRoom)
            needRoomForEveryChange(c);
        // Showing one resistor lists the whole category, and Select all then selects every listed
        // resistor, so the act works on all of them at once.
        showElement(p, c.catResistors, c.elements.at(1));
        action(w, "actionSelect_all")->trigger();
    };
}

// The resistors dropped on the capacitors, the move confirmed.
Path moveTheResistorsToACategory(bool needRoom = false)
{
    // The empty first field means no extra setup. The warning is registered before dropped is
    // emitted because the move question comes up while the drop is handled.
    return Path{{}, selectTheResistors(needRoom),
                [](CatalogueFixture &c, MainWindow &, const Parts &p, ScriptedPrompts &s) {
                    s.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved to category"),
                                    QMessageBox::Yes);
                    // The tree's dropped signal carries the target category's id, here the
                    // capacitors'. This puts the selected resistors where a drag onto that item
                    // would.
                    emit p.categories->dropped(QVariant(c.catCapacitors));
                }};
}

// The resistors deleted, the deletion confirmed.
Path deleteTheResistors(bool needRoom = false)
{
    // Same shape as the move path: no extra setup, every resistor selected, and the deletion
    // warning answered Yes before actionDelete_element is triggered.
    return Path{{}, selectTheResistors(needRoom),
                [](CatalogueFixture &, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                    s.expectMessage(QMessageBox::Warning, QStringLiteral("Elements will be deleted"),
                                    QMessageBox::Yes);
                    action(w, "actionDelete_element")->trigger();
                }};
}

// Each data-driven test function reads a Path column from its _data table and hands it to one
// WriteFaults routine. total sums the injection points reported over every swept row.
class TestWriteFaults : public QObject
{
    Q_OBJECT

    int total = 0;
    // The temporary folder lives as long as the test object, so a workbook written for one row is
    // found again by later rows and made only once. QTemporaryDir removes the folder and its files
    // when it is destroyed.
    QTemporaryDir sheets;

    // Sweeps the path of the current data row and counts its injection points.
    void sweepThisRow()
    {
        // QFETCH reads the current row's path column, which relies on the Path meta-type declared
        // above.
        QFETCH(Path, path);
        int points = 0;
        // sweep reports this path's injection-point count through points, and the running sum is
        // logged in cleanupTestCase.
        WriteFaults::sweep(path, &points);
        total += points;
    }

    // A workbook of three rows, two of them in new categories and locations.
    QString workbook()
    {
        // The file is made only when absent, so every row that asks for the workbook shares the
        // same file.
        const QString path = sheets.filePath(QStringLiteral("parts.xlsx"));
        if (QFileInfo::exists(path))
            return path;
        // The Python script uses openpyxl to write three rows of name, category and location, and
        // saves them to the path passed as its first argument.
        const char *script = R"(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
for row in [['R 1k', 'Resistors', 'Box'], ['R 2k', 'resistors', 'Box'], ['LED', 'Optics', 'Shelf']]:
    sheet.append(row)
book.save(sys.argv[1])
)";
        QByteArray output;
        // A failed run only logs a warning; the path is returned either way.
        if (!ExchangeTesting::runPython(QString::fromLatin1(script), {path}, &output))
            qWarning("cannot write the workbook");
        return path;
    }

    // A workbook of many rows naming many new categories, locations,
    // packages and providers.
    QString bigWorkbook()
    {
        // Cached the same way as workbook(), under its own file name.
        const QString path = sheets.filePath(QStringLiteral("many.xlsx"));
        if (QFileInfo::exists(path))
            return path;
        // Writes sixty rows whose names cycle: i % 15 gives 15 categories and 15 places, i % 10
        // ten packages and i % 5 five providers. Row 17, for example, reads "Part 17", "Category
        // 2", "Place 2", "Package 7", "Provider 2".
        const char *script = R"(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
for i in range(60):
    sheet.append(['Part %d' % i, 'Category %d' % (i % 15), 'Place %d' % (i % 15),
                  'Package %d' % (i % 10), 'Provider %d' % (i % 5)])
book.save(sys.argv[1])
)";
        QByteArray output;
        if (!ExchangeTesting::runPython(QString::fromLatin1(script), {path}, &output))
            qWarning("cannot write the workbook");
        return path;
    }

private slots:
    // GlobalSettings is cleared before and after every test function, so folders and behaviours
    // set by one row, such as the datasheet or backup folder, do not carry over to the next.
    void init() { GlobalSettings::clear(); }
    void cleanup() { GlobalSettings::clear(); }
    // Logs the number of injection points added up by sweepThisRow over all swept rows of the run.
    void cleanupTestCase() { qInfo("injection points held in all: %d", total); }

    void elementPaths_data()
    {
        // The fields of a Path, in order: catalogue setup (empty braces for none), the step that
        // brings the window to its start, the act, and optionally a flag, a check and a second
        // flag.
        QTest::addColumn<Path>("path");
        // Take and Put differ only in the element shown, the amount and the action triggered. Both
        // answer the stock dialog through changeStockBy.
        QTest::newRow("take") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catResistors, c.elements.at(1));
            },
            [](CatalogueFixture &, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                s.expectDialog(changeStockBy(2));
                action(w, "actionTake")->trigger();
            }};
        QTest::newRow("put") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(3));
            },
            [](CatalogueFixture &, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                s.expectDialog(changeStockBy(5));
                action(w, "actionPut")->trigger();
            }};
        QTest::newRow("delete elements") << deleteTheResistors();
        QTest::newRow("add element") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(2));
            },
            [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                s.expectDialog(saveElement(c, 0));
                action(w, "actionAdd_element")->trigger();
            }};
        // The datasheet is copied into its folder on save, and removed again
        // when the save fails.
        QTest::newRow("add element with a datasheet") << Path{
            [](CatalogueFixture &c) {
                // Setup makes the program's Datasheet folder and a downloads folder holding
                // sheet.pdf. It also points the default datasheet folder at Datasheet, so a copy
                // made on save lands in a known place.
                const QString folder = c.folders().programDir() + QStringLiteral("/Datasheet");
                QVERIFY(QDir().mkpath(folder));
                QVERIFY(QDir().mkpath(c.folders().path(QStringLiteral("downloads"))));
                QVERIFY(ExchangeTesting::writeFile(c.folders().path(QStringLiteral("downloads/sheet.pdf")),
                                                   "%PDF-1.4 datasheet"));
                GlobalSettings::defaultFolderDatasheet = folder;
            },
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(2));
            },
            [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                const QString source = c.folders().path(QStringLiteral("downloads/sheet.pdf"));
                // The file dialog's answer is registered inside the element dialog's handler,
                // before the button that opens that file dialog is clicked. The handler then goes
                // on like a plain add.
                s.expectDialog([&c, &s, source](QDialog &dialog) {
                    s.expectFileDialog(source);
                    child<QToolButton>(dialog, "toolButton_addDatasheet")->click();
                    return saveElement(c, 0)(dialog);
                });
                action(w, "actionAdd_element")->trigger();
            },
            false,
            [](CatalogueFixture &c, const Parts &, bool stored) {
                // The check is given whether the change was stored, and the copied datasheet must
                // exist exactly then. A failed save may not leave it behind, and a stored element
                // may not lack it.
                QCOMPARE(QFileInfo::exists(c.folders().programDir() + QStringLiteral("/Datasheet/sheet.pdf")),
                         stored);
            }};
        QTest::newRow("clone element")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catCapacitors, c.elements.at(2));
                    },
                    [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                        // Cloning into catSmdResistors gives the copy a category other than the
                        // source's, while the add path above keeps the category with 0.
                        s.expectDialog(saveElement(c, c.catSmdResistors));
                        action(w, "actionClone")->trigger();
                    }};
        QTest::newRow("edit element, moving it") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(2));
            },
            [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                // Saving into the SMD resistors moves the edited capacitor, so the move warning is
                // registered alongside the dialog handler.
                s.expectDialog(saveElement(c, c.catSmdResistors));
                s.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved"), QMessageBox::Yes);
                action(w, "actionEdit_element")->trigger();
            }};
        // A save that failed leaves the dialog ready for another try, which
        // stores exactly what a clean save stores.
        QTest::newRow("add element, saved again after a failure")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catCapacitors, c.elements.at(2));
                    },
                    [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                        // Only the three saved-again rows set the last Path field to true. Their
                        // check and flag fields stay at their defaults.
                        s.expectDialog(saveElement(c, 0, &s, AfterFailure::SaveAgain));
                        action(w, "actionAdd_element")->trigger();
                    },
                    false,
                    {},
                    true};
        QTest::newRow("clone element, saved again after a failure")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catCapacitors, c.elements.at(2));
                    },
                    [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                        s.expectDialog(saveElement(c, c.catSmdResistors, &s, AfterFailure::SaveAgain));
                        action(w, "actionClone")->trigger();
                    },
                    false,
                    {},
                    true};
        QTest::newRow("edit element moving it, saved again after a failure") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(2));
            },
            [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                // The move warning is registered twice in total: once by the act for the first
                // save, and once inside the handler through SaveAgainMoving, only when the first
                // save was refused.
                s.expectDialog(saveElement(c, c.catSmdResistors, &s, AfterFailure::SaveAgainMoving));
                s.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved"), QMessageBox::Yes);
                action(w, "actionEdit_element")->trigger();
            },
            false,
            {},
            true};
        QTest::newRow("move elements to a category") << moveTheResistorsToACategory();
        QTest::newRow("move elements to a location")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &w, const Parts &p) {
                        showElement(p, c.catResistors, c.elements.at(1));
                        action(w, "actionSelect_all")->trigger();
                    },
                    [](CatalogueFixture &c, MainWindow &, const Parts &p, ScriptedPrompts &s) {
                        s.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved to section"),
                                        QMessageBox::Yes);
                        // The same selection as selectTheResistors, without notes, is dropped on
                        // the locations tree with locDrawer2's id, and the section-move warning is
                        // answered Yes.
                        emit p.locations->dropped(QVariant(c.locDrawer2));
                    }};
        QTest::newRow("parameter value and unit in the table")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catSmdResistors, c.elements.at(0));
                    },
                    [](CatalogueFixture &, MainWindow &w, const Parts &p, ScriptedPrompts &) {
                        child<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
                        // The cell is derived from the view's current index, so it lies in the row
                        // showElement made current.
                        const QModelIndex cell =
                            p.params->currentIndex().siblingAtColumn(FirstParameterColumn);
                        p.params->setCurrentIndex(cell);
                        p.params->edit(cell);
                        auto *editor = p.params->findChild<ParameterEditor *>();
                        QVERIFY(editor);
                        auto *units = editor->findChild<QComboBox *>();
                        QVERIFY(units);
                        // From the stored kOhm to Ohm: the value and the unit change.
                        units->setCurrentIndex(units->findText(QStringLiteral("Ohm")));
                        // findText gives -1 when no item reads "Ohm", and setCurrentIndex(-1)
                        // empties the box. This comparison therefore also checks that the unit is
                        // offered at all.
                        QCOMPARE(units->currentText(), QStringLiteral("Ohm"));
                        // The value field is the editor's spin box. Focus and select-all let "47"
                        // replace the old value before Return commits it.
                        auto *field = editor->findChild<QAbstractSpinBox *>();
                        field->setFocus();
                        field->selectAll();
                        QTest::keyClicks(field, QStringLiteral("47"));
                        QTest::keyClick(field, Qt::Key_Return);
                    }};
    }
    void columnPaths_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("rename a column")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catCapacitors, c.elements.at(2));
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        QVERIFY(chooseFromMenu(
                            [&p] {
                                // The context menu is requested at a point 5 pixels into the
                                // Marking section, so the header's menu opens for that column.
                                // chooseFromMenu receives the emission to run and the entry to
                                // pick.
                                emit p.masterHeader->customContextMenuRequested(
                                    QPoint(p.masterHeader->sectionViewportPosition(MarkingColumn) + 5, 5));
                            },
                            QStringLiteral("Rename column")));
                        // The last renamer editor found is used, and it must start with the
                        // current title "Marking" before the new text is set.
                        p.masterHeader->showEditor();
                        const QList<PlainTextEdit_Renamer *> editors =
                            p.masterHeader->findChildren<PlainTextEdit_Renamer *>();
                        QVERIFY(!editors.isEmpty());
                        PlainTextEdit_Renamer *editor = editors.last();
                        QCOMPARE(editor->toPlainText(), QStringLiteral("Marking"));
                        editor->setPlainText(QStringLiteral("Part marking"));
                        // Emitting lostFocus ends the edit the way leaving the field would.
                        emit editor->lostFocus();
                    },
                    false,
                    [](CatalogueFixture &c, const Parts &p, bool) {
                        // Reads the stored title of MarkingColumn. The header must show that
                        // title, or the default "Marking" when no row exists, so window and file
                        // agree whether or not the rename was kept.
                        const QVariant stored =
                            c.scalar(QStringLiteral("SELECT Column_Name FROM Column_Names "
                                                    "WHERE Column_Number = ?"),
                                     {int(MarkingColumn)});
                        QCOMPARE(p.master->headerData(MarkingColumn, Qt::Horizontal).toString(),
                                 stored.isValid() ? stored.toString() : QStringLiteral("Marking"));
                    }};
        QTest::newRow("restore a column's default title")
            << Path{[](CatalogueFixture &c) {
                        // Setup stores a custom title first, so restoring the default has a stored
                        // row to work on.
                        QVERIFY(c.exec(QStringLiteral("INSERT INTO Column_Names (Column_Number, Column_Name) "
                                                      "VALUES (?, 'Part marking')"),
                                       {int(MarkingColumn)}));
                    },
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catCapacitors, c.elements.at(2));
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        QVERIFY(chooseFromMenu(
                            [&p] {
                                emit p.masterHeader->customContextMenuRequested(
                                    QPoint(p.masterHeader->sectionViewportPosition(MarkingColumn) + 5, 5));
                            },
                            QStringLiteral("Default column name"), Run::InsideTheLoop));
                    },
                    false,
                    [](CatalogueFixture &c, const Parts &p, bool) {
                        const QVariant stored =
                            c.scalar(QStringLiteral("SELECT Column_Name FROM Column_Names "
                                                    "WHERE Column_Number = ?"),
                                     {int(MarkingColumn)});
                        // The same agreement check as for the rename: with no stored row left, the
                        // header must show "Marking".
                        QCOMPARE(p.master->headerData(MarkingColumn, Qt::Horizontal).toString(),
                                 stored.isValid() ? stored.toString() : QStringLiteral("Marking"));
                    }};
        // The order of the links is the order of the columns.
        QTest::newRow("drag a parameter column")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catCapacitors, c.elements.at(2));
                        // The starting order is checked in Prepare, so the act's move is known to
                        // swap Capacitance and Voltage.
                        QCOMPARE(parameterColumnsShown(p), QStringList({"Capacitance", "Voltage"}));
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        // moveSection works on visual positions. The section shown second moves to
                        // the first parameter position, after which Voltage comes before
                        // Capacitance.
                        p.paramsHeader->moveSection(p.paramsHeader->visualIndex(FirstParameterColumn + 1),
                                                    FirstParameterColumn);
                    },
                    false,
                    [](CatalogueFixture &c, const Parts &p, bool) {
                        // Listed again, the columns come in the stored order.
                        const QStringList shown = parameterColumnsShown(p);
                        // Switching to the resistors and back lists the capacitors again. Their
                        // columns must then come in the order the window showed right after the
                        // act.
                        p.categories->setCurrentItem(p.categories->itemById(c.catResistors));
                        p.categories->setCurrentItem(p.categories->itemById(c.catCapacitors));
                        QCOMPARE(shown, parameterColumnsShown(p));
                    }};
    }
    // Both column and element rows go to sweepThisRow, which also adds their injection points to
    // total.
    void columnPaths() { sweepThisRow(); }

    void elementPaths() { sweepThisRow(); }

    // A backup or an export whose folder refuses the file: the file there
    // before stays as it was, nothing half-written is left, the user is told,
    // and the catalogue is untouched.
    void fileOutputsToAnUnwritableFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("folder"); // "read-only" (holding an older file) or "missing"
        QTest::addColumn<QString>("message");
        // Each row pairs a command and a folder kind with a text the expected warning must
        // contain.
        QTest::newRow("backup into a read-only folder") << "backup"
                                                        << "read-only"
                                                        << "Error creating backup!";
        // Its parent is read-only too: the folder cannot be made.
        QTest::newRow("backup into a missing folder") << "backup"
                                                      << "missing"
                                                      << "Can't create backup the specified path";
        QTest::newRow("export into a read-only folder") << "export"
                                                        << "read-only"
                                                        << "could not be written";
        QTest::newRow("export into a missing folder") << "export"
                                                      << "missing"
                                                      << "could not be written";
    }
    void fileOutputsToAnUnwritableFolder()
    {
        QFETCH(QString, command);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        // Each row starts from a fresh sample catalogue and a shown, exposed window with a
        // resistor listed.
        CatalogueFixture catalogue;
        QVERIFY(catalogue.isOpen());
        catalogue.fillSample();
        MainWindow window;
        const Parts parts(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        showElement(parts, catalogue.catResistors, catalogue.elements.at(1));

        const QString outputs = catalogue.folders().path(QStringLiteral("outputs"));
        QVERIFY(QDir().mkpath(outputs));
        // An older file goes into the folder first: older.zip for a backup, or export.xls for an
        // export, which is the very name the export is told to write.
        const QString older = outputs + (command == QLatin1String("backup") ? "/older.zip" : "/export.xls");
        QVERIFY(ExchangeTesting::writeFile(older, "the older file"));
        // For "missing", the target is a not-yet-existing subfolder inside outputs. With outputs
        // protected, that subfolder cannot be created.
        const QString target =
            folder == QLatin1String("missing") ? outputs + QStringLiteral("/missing") : outputs;
        // Protection is applied to outputs after the older file is written. When it does not take
        // effect, the row is skipped rather than passed.
        WriteProtection protection(outputs);
        if (!protection.isActive())
            QSKIP("write protection does not bind here");
        GlobalSettings::backupDir = target;
        // The catalogue's dump and the folder's listing, hidden entries included, are taken before
        // the command. A leftover temporary file would show up in the later listing.
        const QStringList before = CatalogueFixture::dump();
        const QStringList entries =
            QDir(outputs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        ScriptedPrompts prompts;
        if (command == QLatin1String("backup")) {
            // The backup dialog gets a name and Create, and a warning containing the row's message
            // is expected afterwards.
            prompts.expectDialog([](QDialog &dialog) {
                auto *name = child<QLineEdit>(dialog, "lineEdit_name");
                name->selectAll();
                QTest::keyClicks(name, QStringLiteral("before repair"));
                click(dialog, "pushButton_create");
                return dialog.result();
            });
            prompts.expectMessage(QMessageBox::Warning, message);
            action(window, "actionCreate_backup")->trigger();
        } else {
            // The export's file dialog is answered with export.xls in the target folder. In the
            // read-only case, that path is the older file itself.
            prompts.expectFileDialog(target + QStringLiteral("/export.xls"));
            prompts.expectMessage(QMessageBox::Warning, message);
            action(window, "actionAll_items")->trigger();
        }
        // VERIFY_PROMPTS checks the scripted prompts against what actually came up.
        VERIFY_PROMPTS(prompts);
        // Afterwards the listing and the older file must be unchanged, FaultInjection::soundness
        // empty, the dump unchanged, and the window still matching the file.
        QCOMPARE(QDir(outputs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
        QCOMPARE(ExchangeTesting::readFile(older), QByteArray("the older file"));
        QVERIFY(FaultInjection::soundness().isEmpty());
        QCOMPARE(CatalogueFixture::dump(), before);
        WriteFaults::checkWindowMatchesFile(parts, command);
    }

    void treePaths_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("new category")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        // The new category is made while the resistors are selected. The menu
                        // entry opens an in-place edit, which is closed with the name Fresh.
                        p.categories->selectItemById(c.catResistors);
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        chooseFromTreeMenu(p.categories, QStringLiteral("New category"));
                        finishTreeEdit(p.categories, QStringLiteral("Fresh"));
                    }};
        // A subcategory gets its parent's links in the same change.
        QTest::newRow("new subcategory")
            << Path{[](CatalogueFixture &c) {
                        // The SMD resistors get a package and a provider link first, so the new
                        // subcategory has parent links to take over.
                        c.linkCategoryPackage(c.catSmdResistors, c.pkg0805);
                        c.linkCategoryProvider(c.catSmdResistors, c.provShop);
                    },
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        p.categories->selectItemById(c.catSmdResistors);
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        chooseFromTreeMenu(p.categories, QStringLiteral("New subcategory"));
                        finishTreeEdit(p.categories, QStringLiteral("Fresh"));
                    }};
        QTest::newRow("rename location")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        // Edit opens the in-place editor on drawer 1, and finishTreeEdit closes it
                        // with Renamed.
                        p.locations->selectItemById(c.locDrawer1);
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        chooseFromTreeMenu(p.locations, QStringLiteral("Edit"));
                        finishTreeEdit(p.locations, QStringLiteral("Renamed"));
                    }};
        QTest::newRow("delete category")
            << Path{[](CatalogueFixture &c) {
                        // Setup gives the category to delete a child, Below, and a parameter link
                        // besides its own row.
                        const int empty = c.addCategory(QStringLiteral("Empty"), c.catCapacitors);
                        c.addCategory(QStringLiteral("Below"), empty);
                        c.linkCategoryParameter(empty, c.parVoltage);
                    },
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        // Expanding shows the nested item. Its id is queried by name because setup
                        // keeps no id past its own lambda.
                        p.categories->expandAll();
                        p.categories->selectItemById(
                            c.scalar(QStringLiteral("SELECT ID FROM Category WHERE Name = 'Empty'")).toInt());
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        chooseFromTreeMenu(p.categories, QStringLiteral("Delete"));
                    }};
    }
    void servicePaths_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("clear the catalogue")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catResistors, c.elements.at(1));
                    },
                    [](CatalogueFixture &, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                        s.expectDialog([](QDialog &dialog) {
                            // clickButton ticks the confirmation box before Clear is pressed, and
                            // the handler reports the dialog's result.
                            clickButton(child<QAbstractButton>(dialog, "checkBox_clear"));
                            clickButton(child<QAbstractButton>(dialog, "pushButton_clear"));
                            return dialog.result();
                        });
                        action(w, "actionClear_database")->trigger();
                    }};
        QTest::newRow("reference books: package renamed")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catSmdResistors, c.elements.at(0));
                    },
                    [](CatalogueFixture &, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                        s.expectDialog([](QDialog &dialog) {
                            // renamePackage returns -1 when the name could not be typed, Rejected
                            // when the save was refused and then cancelled, and Accepted on
                            // success.
                            return renamePackage(dialog, QStringLiteral("0805"), QStringLiteral("0805-X"));
                        });
                        action(w, "actionReference")->trigger();
                    }};
        // One session of the dialog touching each of its books.
        QTest::newRow("reference books: a session over every tab")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catSmdResistors, c.elements.at(0));
                    },
                    inReferenceBooks([](const ReferenceSession &session, const CatalogueFixture &c) {
                        // Any failed step returns early and leaves finish() to cancel. Tabs 1, 2
                        // and 3 are switched to before providers, parameters and units are
                        // touched.
                        if (!session.rename("tableView_packages", "THT", "THT-2") ||
                            !session.toggleCategory(c.catCapacitors))
                            return;
                        session.tab(1);
                        if (!session.add("tableView_providers", "Depot"))
                            return;
                        session.tab(2);
                        if (!session.add("tableView_parameters", "Tolerance"))
                            return;
                        session.tab(3);
                        if (!session.rename("tableView_units", "nF", "nanoF"))
                            return;
                        // Its result is not checked here; finish() sees any failure through
                        // fine().
                        session.toggle("tableView_params_left", "Voltage");
                    })};
        // Deleting definitions nobody uses, a parameter's value column with it.
        QTest::newRow("reference books: deletions")
            << Path{[](CatalogueFixture &c) {
                        // Setup adds a package, a parameter linked to the capacitors and to
                        // unitFarad, and a unit mF based on unitFarad. Each is made by this row
                        // alone, so each has something to delete.
                        c.addPackage(QStringLiteral("SOT-23"));
                        const int spare = c.addParameter(QStringLiteral("Spare"));
                        c.linkCategoryParameter(c.catCapacitors, spare);
                        c.linkParameterUnit(spare, c.unitFarad);
                        c.addUnit(QStringLiteral("mF"), c.unitFarad, -3, 6);
                    },
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catCapacitors, c.elements.at(2));
                    },
                    inReferenceBooks([](const ReferenceSession &session, const CatalogueFixture &) {
                        if (!session.remove("tableView_packages", "SOT-23"))
                            return;
                        session.tab(2);
                        if (!session.remove("tableView_parameters", "Spare"))
                            return;
                        session.tab(3);
                        session.remove("tableView_units", "mF");
                    })};
        QTest::newRow("import") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(2));
            },
            [this](CatalogueFixture &, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                s.expectFileDialog(workbook());
                s.expectDialog([](QDialog &dialog) {
                    dialog.show();
                    // Each mapping box carries its column in a "column" property. Column 0 gets
                    // index 1, column 1 gets index 6, and every other column gets index 5.
                    for (ComboBox_Unique *combo : dialog.findChildren<ComboBox_Unique *>()) {
                        const int column = combo->property("column").toInt();
                        // Name, Category, Location
                        combo->setCurrentIndex(column == 0 ? 1 : column == 1 ? 6 : 5);
                    }
                    auto *table = dialog.findChild<QTableView *>(QStringLiteral("tableView_import"));
                    table->setFocus();
                    // Ctrl+A on the focused table selects every row of the workbook before Import
                    // is pressed.
                    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
                    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_import")),
                                      Qt::LeftButton);
                    // A refused import may leave the dialog open. Rejecting it lets the handler
                    // return with the dialog closed.
                    if (dialog.result() != QDialog::Accepted && dialog.isVisible())
                        dialog.reject();
                    return dialog.result();
                });
                action(w, "actionImport")->trigger();
            },
            true};
    }
    void servicePaths() { sweepThisRow(); }

    // The write paths that change many rows at once, against a disk that
    // fills up part-way (see WriteFaults::sweepFullDisk).
    void fullDisk_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("import") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(2));
            },
            [this](CatalogueFixture &, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                s.expectFileDialog(bigWorkbook());
                s.expectDialog([](QDialog &dialog) {
                    dialog.show();
                    // The box whose column property is c gets fields[c]: column 1 gets 6 and
                    // column 4 gets 10.
                    const int fields[] = {1, 6, 5, 3, 10}; // Name, Category, Location, Package, Provider
                    for (ComboBox_Unique *combo : dialog.findChildren<ComboBox_Unique *>())
                        combo->setCurrentIndex(fields[combo->property("column").toInt()]);
                    auto *table = dialog.findChild<QTableView *>(QStringLiteral("tableView_import"));
                    table->setFocus();
                    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
                    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_import")),
                                      Qt::LeftButton);
                    if (dialog.result() != QDialog::Accepted && dialog.isVisible())
                        dialog.reject();
                    return dialog.result();
                });
                action(w, "actionImport")->trigger();
            }};
        // After a failure the user goes on editing as long as the dialog lets
        // them, then cancels: nothing of the session may stay.
        QTest::newRow("reference books: a session over every tab") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catSmdResistors, c.elements.at(0));
            },
            inReferenceBooks([](const ReferenceSession &session, const CatalogueFixture &c) {
                // The edits run in a lambda so that a failed step only leaves the lambda, and the
                // follow-up below still runs.
                [&] {
                    if (!session.rename("tableView_packages", "THT", "THT-2") ||
                        !session.toggleCategory(c.catCapacitors))
                        return;
                    // Long names need new pages of their own.
                    const QString longName(300, QLatin1Char('d'));
                    session.tab(1);
                    if (!session.add("tableView_providers", QStringLiteral("Depot ") + longName) ||
                        !session.add("tableView_providers", QStringLiteral("Store ") + longName))
                        return;
                    session.tab(2);
                    if (!session.add("tableView_parameters", QStringLiteral("Tolerance ") + longName))
                        return;
                    session.tab(3);
                    session.toggle("tableView_params_left", "Voltage");
                }();
                // Lets a pending message be met before fine() is consulted.
                QCoreApplication::processEvents();
                // After a failure, if the dialog is still open, the user goes back to the first
                // tab and renames 0805 as well. finish() then cancels because fine() is false.
                if (!session.fine() && session.dialog.isVisible()) {
                    session.tab(0);
                    session.rename("tableView_packages", "0805", "0805-late");
                }
            })};
        QTest::newRow("add element") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(2));
            },
            [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                s.expectDialog([&c](QDialog &dialog) {
                    // A long description needs new pages of its own.
                    child<QPlainTextEdit>(dialog, "plainTextEdit_description")
                        ->setPlainText(QString(600, QLatin1Char('d')));
                    // After the description is set, saveElement fills in the rest and saves into
                    // the SMD resistors as usual.
                    return saveElement(c, c.catSmdResistors)(dialog);
                });
                action(w, "actionAdd_element")->trigger();
            }};
        // Moving and deleting elements only shrink rows; here every changed
        // element also stores a note elsewhere, as a change that needs room.
        QTest::newRow("move elements to a category") << moveTheResistorsToACategory(true);
        // Both rows pass true, so the note triggers make each changed element need room.
        QTest::newRow("delete elements") << deleteTheResistors(true);
    }
    void fullDisk()
    {
        QFETCH(Path, path);
        // sweepFullDisk runs the path with the disk filling up part-way.
        WriteFaults::sweepFullDisk(path);
    }

    // The commands a user tries while another program is in the middle of
    // writing the catalogue, which it then can neither read nor change.
    void exclusiveLock_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("parameter value in the table")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catSmdResistors, c.elements.at(0));
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        // The cell is the first parameter column in the current row.
                        TableView_Master *view = p.params;
                        const QModelIndex cell =
                            p.proxy->index(view->currentIndex().row(), FirstParameterColumn);
                        view->setFocus();
                        view->setCurrentIndex(cell);
                        // F2 opens the editor on the chosen cell. The focus widget must then be
                        // that editor, not the view itself.
                        QTest::keyClick(view, Qt::Key_F2);
                        QWidget *editor = QApplication::focusWidget();
                        QVERIFY(editor && editor != view);
                        // Ctrl+A selects the editor's content so that "47" replaces it before
                        // Return commits.
                        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClicks(editor, QStringLiteral("47"));
                        QTest::keyClick(editor, Qt::Key_Return);
                    }};
        QTest::newRow("delete elements") << deleteTheResistors();
        QTest::newRow("edit element")
            << Path{{},
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        showElement(p, c.catCapacitors, c.elements.at(2));
                    },
                    [](CatalogueFixture &c, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                        // saveElement with 0 keeps the element's category, so no move warning is
                        // expected.
                        s.expectDialog(saveElement(c, 0));
                        action(w, "actionEdit_element")->trigger();
                    }};
        QTest::newRow("import") << Path{
            {},
            [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                showElement(p, c.catCapacitors, c.elements.at(2));
            },
            [this](CatalogueFixture &, MainWindow &w, const Parts &, ScriptedPrompts &s) {
                s.expectFileDialog(workbook());
                s.expectDialog([](QDialog &dialog) {
                    dialog.show();
                    for (ComboBox_Unique *combo : dialog.findChildren<ComboBox_Unique *>())
                        combo->setCurrentIndex(combo->property("column").toInt() == 0 ? 1 : 0);
                    auto *table = dialog.findChild<QTableView *>(QStringLiteral("tableView_import"));
                    table->setFocus();
                    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
                    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_import")),
                                      Qt::LeftButton);
                    if (dialog.result() != QDialog::Accepted && dialog.isVisible())
                        dialog.reject();
                    return dialog.result();
                });
                action(w, "actionImport")->trigger();
            }};
    }
    void exclusiveLock()
    {
        QFETCH(Path, path);
        // runAgainstALock receives the path, an empty second argument and an exclusive lock.
        WriteFaults::runAgainstALock(path, {}, WriteLock::Exclusive);
    }

    // Save while another program reads the catalogue: the session is not
    // lost. The user hears that the catalogue is busy, every edit stays, and
    // Save goes through once the reader has finished.
    void referenceBooksSaveWaitsForAReader()
    {
        CatalogueFixture catalogue;
        QVERIFY(catalogue.isOpen());
        catalogue.fillSample();
        MainWindow window;
        const Parts parts(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        showElement(parts, catalogue.catSmdResistors, catalogue.elements.at(0));
        const QStringList before = CatalogueFixture::dump();

        ScriptedPrompts prompts;
        // The capacitors' id and the database path are read before the handler, which captures
        // everything by reference and runs during the trigger.
        const int capacitors = catalogue.catCapacitors;
        const QString path = catalogue.folders().databasePath();
        bool keptOpen = false;
        QStringList whileBusy;
        // The handler returns -1 as soon as a step fails. keptOpen then stays false and the
        // QVERIFY below fails.
        prompts.expectDialog([&](QDialog &dialog) {
            if (!showActive(dialog))
                return -1;
            const ReferenceSession session{dialog, prompts};
            if (!session.rename("tableView_packages", "THT", "THT-2") || !session.toggleCategory(capacitors))
                return -1;
            session.tab(1);
            if (!session.add("tableView_providers", "Depot"))
                return -1;
            {
                // Holding the reader in a unique_ptr lets the lock be released at a chosen moment,
                // right after the first Save, instead of at the end of the block.
                auto reader = std::make_unique<ReadLock>(path);
                if (!reader->isHeld())
                    return -1;
                // The busy warning is expected for the first Save, which is made while the reader
                // holds the lock.
                prompts.expectMessage(QMessageBox::Warning, QStringLiteral("in use by another program"));
                QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
                // keptOpen is true only when the refused save left the dialog open and not
                // accepted, ready for another try.
                keptOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
                // The reader is released before the dump and before the second Save, so the second
                // Save is made with no reader left.
                reader.reset();
                whileBusy = CatalogueFixture::dump();
            }
            // The second Save's result becomes the handler's return value.
            QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
            return dialog.result();
        });
        action(window, "actionReference")->trigger();
        VERIFY_PROMPTS(prompts);
        QVERIFY(keptOpen);
        // The edits were still pending (seen from inside the session) ...
        QVERIFY(whileBusy != before);
        // ... and are now stored, all of them.
        QVERIFY(FaultInjection::soundness().isEmpty());
        // Each of the three edits must be in the file exactly once: the THT-2 package, the Depot
        // provider, and the capacitors' link to the THT package.
        QCOMPARE(
            catalogue.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages WHERE Name = 'THT-2'")).toInt(),
            1);
        QCOMPARE(
            catalogue.scalar(QStringLiteral("SELECT COUNT(*) FROM Providers WHERE Name = 'Depot'")).toInt(),
            1);
        QCOMPARE(
            catalogue
                .scalar(QStringLiteral("SELECT COUNT(*) FROM Category_Packages WHERE Category_ID = ? AND "
                                       "Package_ID = ?"),
                        {capacitors, catalogue.pkgTht})
                .toInt(),
            1);
        // The window must show what the file holds after the second save; the label names this
        // point in any report.
        WriteFaults::checkWindowMatchesFile(parts, QStringLiteral("after the second save"));
    }

    void treePathsOfLocations_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("delete location")
            << Path{[](CatalogueFixture &c) {
                        // Setup nests Empty under the cabinet and Below under Empty, so the
                        // deleted location has a child.
                        const int empty = c.addLocation(QStringLiteral("Empty"), c.locCabinet);
                        c.addLocation(QStringLiteral("Below"), empty);
                    },
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        p.locations->expandAll();
                        p.locations->selectItemById(
                            c.scalar(QStringLiteral("SELECT ID FROM Location WHERE Name = 'Empty'")).toInt());
                    },
                    [](CatalogueFixture &, MainWindow &, const Parts &p, ScriptedPrompts &) {
                        chooseFromTreeMenu(p.locations, QStringLiteral("Delete"));
                    }};
        QTest::newRow("add an image to a location")
            << Path{[](CatalogueFixture &c) {
                        // Setup writes an 8x8 picture to pictures/drawer.png and sets the location
                        // image folder and behaviour settings for this row. init and cleanup clear
                        // them again.
                        const QString source = c.folders().path(QStringLiteral("pictures/drawer.png"));
                        QVERIFY(QDir().mkpath(QFileInfo(source).absolutePath()));
                        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(source));
                        GlobalSettings::defaultFolderImagesLocation =
                            QStringLiteral("%AppDir%/Images_Location");
                        GlobalSettings::fileBehaviorImagesLocation = 0;
                    },
                    [](CatalogueFixture &c, MainWindow &, const Parts &p) {
                        // The drawer's element is listed, so its location mark shows too.
                        showElement(p, c.catCapacitors, c.elements.at(2));
                        p.locations->expandAll();
                        p.locations->selectItemById(c.locDrawer1);
                    },
                    [](CatalogueFixture &c, MainWindow &, const Parts &p, ScriptedPrompts &s) {
                        // The file dialog's answer is registered before the menu entry that asks
                        // for the image is chosen.
                        s.expectFileDialog(c.folders().path(QStringLiteral("pictures/drawer.png")));
                        chooseFromTreeMenu(p.locations, QStringLiteral("Add image"));
                    }};
    }
    void treePathsOfLocations() { sweepThisRow(); }

    void treePaths() { sweepThisRow(); }
};

// Provides the test's entry point for TestWriteFaults. The moc output included below supplies the
// meta-object code this Q_OBJECT class, declared in a .cpp, needs for its slots to be found.
TRELVIK_TEST_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
