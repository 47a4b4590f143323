/*
 * Tests the reference-books dialog through its widgets: Dialog finds the tree, tabs and tables by
 * object name and drives them with simulated clicks and keys, and links() reads link rows back
 * from the database, sorted by ID. init() gives every test a fresh CatalogueFixture with the
 * sample data, an extra "0402 resistors" category under SMD resistors, and commonDataLink reset to
 * false; cleanup() destroys that fixture. To tell whether a session left the database untouched,
 * tests compare CatalogueFixture::dump() before and after. Each expected warning must be handed to
 * ScriptedPrompts before the action that raises it, in the order the warnings appear.
 */
#include "app/globalsettings.h"
#include "reference/dialog_commondata.h"
#include "reference/lineedit_toolbutton.h"
#include "reference/sqltablemodel_checkable.h"
#include "reference/tableview_units.h"
#include "reference/uniteditor.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/treewidget_editable.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Stops the whole run with the missing name through qFatal, so a renamed widget is reported at the
// lookup instead of surfacing later as a null pointer.
template<typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// These values are used both as tab indices for setCurrentIndex and as indices into table()'s name
// array, so their order must match the dialog's tabs.
enum Tab { PackagesTab, ProvidersTab, ParametersTab, UnitsTab };

// The dialog as the user sees it: its tree, tables and buttons.
struct Dialog
{
    Dialog_CommonData dialog;
    // Members are initialised in declaration order, so dialog is constructed before these lookups
    // search it; moving dialog below them would search an object that does not exist yet.
    TreeWidget_Editable *tree = child<TreeWidget_Editable>(dialog, "treeWidget_category");
    QTabWidget *tabs = child<QTabWidget>(dialog, "tabWidget_common");
    TableView_Base *paramsLeft = child<TableView_Base>(dialog, "tableView_params_left");

    bool show()
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }

    // The array is indexed by Tab and has four entries, one for each enumerator.
    TableView_Base *table(Tab tab) const
    {
        static const char *const names[] = {"tableView_packages", "tableView_providers",
                                            "tableView_parameters", "tableView_units"};
        return child<TableView_Base>(dialog, names[tab]);
    }
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton); }

    // Scans column 1 of the view's own model, so the row number is in displayed order; returns -1
    // when no row has the name.
    static int rowOf(const QTableView *view, const QString &name)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 1).data().toString() == name)
                return row;
        }
        return -1;
    }
    // Defaults to column 1, the column rowOf reads names from.
    static QPoint cell(const QTableView *view, int row, int column = 1)
    {
        return view->visualRect(view->model()->index(row, column)).center();
    }
    static void clickRow(QTableView *view, const QString &name)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, rowOf(view, name)));
    }
    // Makes the row current and presses Space on its name, which toggles its mark.
    static void toggleRow(QTableView *view, const QString &name)
    {
        clickRow(view, name);
        QTest::keyClick(view, Qt::Key_Space);
    }
    // The click makes the item current, then Space toggles its check box.
    void toggleCategory(int categoryId)
    {
        QTreeWidgetItem *item = tree->itemById(categoryId);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QTest::keyClick(tree, Qt::Key_Space);
    }
    // Opens the cell's editor with a double click.
    static QWidget *openEditor(QTableView *view, int row, int column = 1)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, row, column));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell(view, row, column));
        return view->indexWidget(view->currentIndex());
    }
    // Replaces the text and confirms with Enter.
    static void type(QLineEdit *edit, const QString &text, bool confirm = true)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        if (confirm) {
            QTest::keyClick(edit, Qt::Key_Return);
            // The delegate commits and closes its editor through a queued call.
            QCoreApplication::processEvents();
        }
    }
    // A UnitEditor wraps its line edit, so its first QLineEdit child is taken; any other editor
    // must be a QLineEdit itself, or null is returned.
    static QLineEdit *nameField(QWidget *editor)
    {
        if (auto *unit = qobject_cast<UnitEditor *>(editor))
            return unit->findChild<QLineEdit *>();
        return qobject_cast<QLineEdit *>(editor);
    }
};

// Binds values positionally, collects the first column of every row and sorts it by integer value,
// so comparisons do not depend on the order the database returns; a failed query yields an empty
// list, the same as no links.
QVariantList links(const QString &statement, const QVariantList &values = {})
{
    QVariantList rows;
    QSqlQuery query;
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec()) {
        while (query.next())
            rows << query.value(0);
    }
    std::sort(rows.begin(), rows.end(),
              [](const QVariant &a, const QVariant &b) { return a.toInt() < b.toInt(); });
    return rows;
}

} // namespace

// The reference-books dialog: its linking directions, and its one
// transaction through every way it ends.
class TestDialogCommonData : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so init() builds a fresh fixture for each test and cleanup() destroys it
    // before the next one.
    std::unique_ptr<CatalogueFixture> c;
    int catSmd0402 = 0;

private slots:
    void init()
    {
        // Reset so every test starts in the list-driven direction; marksNeedSomethingToLinkWith
        // sets it to true for the category-driven one.
        GlobalSettings::commonDataLink = false;
        c = std::make_unique<CatalogueFixture>();
        QVERIFY(c->isOpen());
        c->fillSample();
        // Adds a third level under catResistors, so the subtree tests reach a grandchild as well
        // as the children.
        catSmd0402 = c->addCategory(QStringLiteral("0402 resistors"), c->catSmdResistors);
    }
    void cleanup() { c.reset(); }

    // A name already in the same book is refused, told and not written:
    // pick lists would offer both, and the import, which matches packages
    // and providers whatever the case, would find two. Units keep their
    // case: mW and MW are different units.
    void aNameTakenInTheBookIsRefused_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("renamed"); // empty: a new row is added
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken"); // the name the refusal shows; empty: accepted
        // The trailing blank is ignored and package names match whatever the case, so "tht "
        // collides with THT.
        QTest::newRow("package, other case, trailing blank") << int(PackagesTab) << ""
                                                             << "tht "
                                                             << "THT";
        QTest::newRow("package renamed") << int(PackagesTab) << "THT"
                                         << "0805"
                                         << "0805";
        QTest::newRow("provider, other case") << int(ProvidersTab) << ""
                                              << "SHOP"
                                              << "Shop";
        // The leading blank is ignored; the case already matches, so the unit collides with Ohm.
        QTest::newRow("unit, same case") << int(UnitsTab) << ""
                                         << " Ohm"
                                         << "Ohm";
        QTest::newRow("unit renamed") << int(UnitsTab) << "uF"
                                      << "nF"
                                      << "nF";
        // Unit names keep their case, so OHM is a new unit and is accepted.
        QTest::newRow("unit, other case") << int(UnitsTab) << ""
                                          << "OHM"
                                          << "";
        // A row may take its own name in another case; it does not collide with itself.
        QTest::newRow("package renamed in other case") << int(PackagesTab) << "THT"
                                                       << "Tht"
                                                       << "";
    }
    // A new row is added through pushButton_add, whose editor opens on the new current row;
    // otherwise the named row's editor is opened. On refusal the dump and the listed names must be
    // unchanged and the current row must be the one that holds the name: the existing row named
    // taken after an add, the renamed row, still under its old name, after a rename.
    void aNameTakenInTheBookIsRefused()
    {
        QFETCH(int, tab);
        QFETCH(QString, renamed);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        Dialog d;
        QVERIFY(d.show());
        d.tabs->setCurrentIndex(tab);
        TableView_Base *table = d.table(Tab(tab));
        const auto names = [table] {
            QStringList shown;
            for (int row = 0; row < table->model()->rowCount(); ++row)
                shown << table->model()->index(row, 1).data().toString();
            return shown;
        };
        const QStringList namesBefore = names();
        const QStringList before = CatalogueFixture::dump();

        ScriptedPrompts prompts;
        // The warning quotes the name already in the book.
        if (!taken.isEmpty())
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("\"%1\" is already").arg(taken));
        QWidget *editor = nullptr;
        if (renamed.isEmpty()) {
            d.click("pushButton_add");
            editor = table->indexWidget(table->currentIndex());
        } else {
            editor = Dialog::openEditor(table, Dialog::rowOf(table, renamed));
        }
        QVERIFY(Dialog::nameField(editor));
        Dialog::type(Dialog::nameField(editor), typed);
        VERIFY_PROMPTS(prompts);

        if (!taken.isEmpty()) {
            QCOMPARE(CatalogueFixture::dump(), before);
            QCOMPARE(names(), namesBefore);
            // The row that holds the name is the one shown.
            QCOMPARE(table->currentIndex().siblingAtColumn(1).data().toString(),
                     renamed.isEmpty() ? taken : renamed);
        } else {
            QVERIFY(names().contains(typed));
            // Only the unit and package rows are accepted, so Units or Packages covers every row
            // that reaches here; exactly one stored row must carry the typed name.
            const QString stored =
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Name = ?")
                    .arg(tab == UnitsTab ? QStringLiteral("Units") : QStringLiteral("Packages"));
            QCOMPARE(c->scalar(stored, {typed}).toInt(), 1);
        }
    }

    // With THT current, toggling catResistors links THT to it and to its whole subtree, four IDs
    // including the grandchild; toggling it again removes all four, and the grandchild's box
    // follows both times.
    void listDrivenCategoryLinksItsWholeSubtree()
    {
        Dialog d;
        QVERIFY(d.show());
        Dialog::clickRow(d.table(PackagesTab), QStringLiteral("THT"));
        const QString linked =
            QStringLiteral("SELECT Category_ID FROM Category_Packages WHERE Package_ID = ?");
        d.toggleCategory(c->catResistors);
        QCOMPARE(links(linked, {c->pkgTht}),
                 (QVariantList{c->catResistors, c->catSmdResistors, c->catThtResistors, catSmd0402}));
        QCOMPARE(d.tree->itemById(catSmd0402)->checkState(0), Qt::Checked);
        d.toggleCategory(c->catResistors);
        QCOMPARE(links(linked, {c->pkgTht}), QVariantList());
        QCOMPARE(d.tree->itemById(catSmd0402)->checkState(0), Qt::Unchecked);

        // "Check all" links every category with the current row.
        d.click("pushButton_checked");
        // The test expects one link for each of the five categories the fixture holds after
        // init().
        QCOMPARE(links(linked, {c->pkgTht}).size(), 5);
    }

    // pushButton_change switches to the category-driven direction: the tree loses its check boxes,
    // and clicking SMD resistors makes it current so the table's marks show the packages linked to
    // it.
    void categoryDrivenRowLinksTheCategoryAndItsSubtree()
    {
        Dialog d;
        QVERIFY(d.show());
        d.click("pushButton_change");
        QVERIFY(d.tree->itemById(c->catResistors)->data(0, Qt::CheckStateRole).isNull());
        QTest::mouseClick(d.tree->viewport(), Qt::LeftButton, {},
                          d.tree->visualItemRect(d.tree->itemById(c->catSmdResistors)).center());
        TableView_Base *packages = d.table(PackagesTab);
        // SMD resistors show their package.
        QCOMPARE(packages->sourceModel()->checkedList(), (QList<QVariant>{c->pkg0805}));
        // The IDs of 0805's link rows are kept so Check all can be shown to leave them in place
        // rather than delete and recreate them.
        const QVariantList before0805 =
            links(QStringLiteral("SELECT ID FROM Category_Packages WHERE Package_ID = ?"), {c->pkg0805});

        // Marking THT links it to the current category and its subtree (the 0402 grandchild) but
        // not to the parent category.
        Dialog::toggleRow(packages, QStringLiteral("THT"));
        const QString linked =
            QStringLiteral("SELECT Category_ID FROM Category_Packages WHERE Package_ID = ?");
        QCOMPARE(links(linked, {c->pkgTht}), (QVariantList{c->catSmdResistors, catSmd0402}));

        // "Check all" links the rows not yet checked and leaves the checked ones alone.
        QVERIFY(c->exec(QStringLiteral("INSERT INTO Packages (Name) VALUES ('SOT-23')")));
        // select() reloads the source model, so the inserted SOT-23 row exists in the table before
        // Check all.
        packages->sourceModel()->select();
        d.click("pushButton_checked");
        QCOMPARE(links(QStringLiteral("SELECT Category_ID FROM Category_Packages WHERE Package_ID = "
                                      "(SELECT ID FROM Packages WHERE Name = 'SOT-23')")),
                 (QVariantList{c->catSmdResistors, catSmd0402}));
        QCOMPARE(links(QStringLiteral("SELECT ID FROM Category_Packages WHERE Package_ID = ?"), {c->pkg0805}),
                 before0805);
        QCOMPARE(links(linked, {c->pkgTht}), (QVariantList{c->catSmdResistors, catSmd0402}));

        // Uncheck all removes every link of the current category, so SMD resistors is left with
        // none.
        d.click("pushButton_unchecked");
        QCOMPARE(links(QStringLiteral("SELECT ID FROM Category_Packages WHERE Category_ID = ?"),
                       {c->catSmdResistors}),
                 QVariantList());
    }

    // On the units tab the left table lists parameters: in the list-driven direction the current
    // unit marks its parameters, and after pushButton_change the current parameter marks its
    // units; a mark in either direction writes a Units_Pointers row.
    void unitsTabLinksInBothDirections()
    {
        Dialog d;
        QVERIFY(d.show());
        d.tabs->setCurrentIndex(UnitsTab);
        QVERIFY(d.paramsLeft->isVisible());
        const QString unitsOf = QStringLiteral("SELECT Unit_ID FROM Units_Pointers WHERE Pointer_ID = ?");

        // List-driven: the unit's parameters are marked; a mark links the parameter.
        TableView_Base *units = d.table(UnitsTab);
        Dialog::clickRow(units, QStringLiteral("uF"));
        QCOMPARE(d.paramsLeft->sourceModel()->checkedList(), (QList<QVariant>{c->parCapacitance}));
        Dialog::toggleRow(d.paramsLeft, QStringLiteral("Voltage"));
        QCOMPARE(links(unitsOf, {c->parVoltage}), (QVariantList{c->unitMicroFarad}));

        // Category-driven: the parameter's units are marked; a mark links the unit.
        d.click("pushButton_change");
        Dialog::clickRow(d.paramsLeft, QStringLiteral("Resistance"));
        QCOMPARE(units->sourceModel()->checkedList(), (QList<QVariant>{c->unitOhm, c->unitKiloOhm}));
        Dialog::toggleRow(units, QStringLiteral("F"));
        QCOMPARE(links(unitsOf, {c->parResistance}),
                 (QVariantList{c->unitOhm, c->unitKiloOhm, c->unitFarad}));
        // Unmarking Ohm removes only that link and keeps the other two.
        Dialog::toggleRow(units, QStringLiteral("Ohm"));
        QCOMPARE(links(unitsOf, {c->parResistance}), (QVariantList{c->unitKiloOhm, c->unitFarad}));
    }

    // With no category at all, the category-driven direction has nothing to link a row with: the
    // name cell is not checkable, and neither Space nor Check all marks anything or writes to the
    // database.
    void marksNeedSomethingToLinkWith()
    {
        // No category at all: in the category-driven direction no row of the
        // table can take a mark.
        QVERIFY(c->exec(QStringLiteral("DELETE FROM Category")));
        // Set before the dialog is built, so it opens in the category-driven direction.
        GlobalSettings::commonDataLink = true;
        const QStringList before = CatalogueFixture::dump();
        Dialog d;
        QVERIFY(d.show());
        TableView_Base *packages = d.table(PackagesTab);
        QVERIFY(!(packages->model()->index(0, 1).flags() & Qt::ItemIsUserCheckable));
        Dialog::toggleRow(packages, QStringLiteral("THT"));
        d.click("pushButton_checked");
        QCOMPARE(packages->sourceModel()->checkedList(), QList<QVariant>());
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // With no packages there is no current row: edit and delete are disabled, and the tree boxes
    // are unchecked and cannot be checked.
    void anEmptyTableOffersNothingToEditOrLink()
    {
        QVERIFY(c->exec(QStringLiteral("DELETE FROM Packages")));
        Dialog d;
        QVERIFY(d.show());
        QVERIFY(!child<QPushButton>(d.dialog, "pushButton_edit")->isEnabled());
        QVERIFY(!child<QPushButton>(d.dialog, "pushButton_delete")->isEnabled());
        QTreeWidgetItem *resistors = d.tree->itemById(c->catResistors);
        QCOMPARE(resistors->checkState(0), Qt::Unchecked);
        QVERIFY(!(resistors->flags() & Qt::ItemIsUserCheckable));
    }

    void everyWayOutButSaveLeavesTheDatabaseAsItWas_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close button") << "close";
        QTest::newRow("Save") << "Save";
    }
    // One session edits all four tabs and ends in the given way; the block destroys the dialog
    // before the dump is compared, and every way but Save must leave the database exactly as it
    // was.
    void everyWayOutButSaveLeavesTheDatabaseAsItWas()
    {
        QFETCH(QString, way);
        const QStringList before = CatalogueFixture::dump();
        {
            Dialog d;
            QVERIFY(d.show());
            // Packages: a rename.
            TableView_Base *packages = d.table(PackagesTab);
            Dialog::type(Dialog::nameField(Dialog::openEditor(packages, Dialog::rowOf(packages, "THT"))),
                         QStringLiteral("THT-2"));
            d.toggleCategory(c->catCapacitors);
            // Providers: a new one.
            d.tabs->setCurrentIndex(ProvidersTab);
            d.click("pushButton_add");
            Dialog::type(
                Dialog::nameField(d.table(ProvidersTab)->indexWidget(d.table(ProvidersTab)->currentIndex())),
                QStringLiteral("Depot"));
            // Parameters: a new definition, which adds a value column.
            d.tabs->setCurrentIndex(ParametersTab);
            d.click("pushButton_add");
            Dialog::type(Dialog::nameField(
                             d.table(ParametersTab)->indexWidget(d.table(ParametersTab)->currentIndex())),
                         QStringLiteral("Tolerance"));
            // Units: a rename, and a link.
            d.tabs->setCurrentIndex(UnitsTab);
            TableView_Base *units = d.table(UnitsTab);
            Dialog::type(Dialog::nameField(Dialog::openEditor(units, Dialog::rowOf(units, "nF"))),
                         QStringLiteral("nanoF"));
            Dialog::toggleRow(d.paramsLeft, QStringLiteral("Voltage"));
            // Proves that edits reach the database during the session, so an equal dump afterwards
            // means they were undone, not that they were never written.
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE Name = 'nanoF'")).toInt(), 1);
            // An editor left open at the end: a unit's for Save (it sees no
            // focus leave), a package's otherwise (it would commit on hiding).
            if (way == QLatin1String("Save")) {
                Dialog::type(Dialog::nameField(Dialog::openEditor(units, Dialog::rowOf(units, "uF"))),
                             QStringLiteral("microF"), false);
            } else {
                d.tabs->setCurrentIndex(PackagesTab);
                packages->setFocus();
                Dialog::type(Dialog::nameField(Dialog::openEditor(packages, Dialog::rowOf(packages, "0805"))),
                             QStringLiteral("0805-2"), false);
            }

            if (way == QLatin1String("Cancel")) {
                d.click("pushButton_cancel");
            } else if (way == QLatin1String("Escape")) {
                // The first Escape closes the open editor; the second reaches the dialog and
                // rejects it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // closes the editor
                QTest::keyClick(&d.dialog, Qt::Key_Escape);
            } else if (way == QLatin1String("close")) {
                // Delivers the same close event the title-bar close button sends.
                QCloseEvent close;
                QApplication::sendEvent(&d.dialog, &close);
            } else {
                d.click("pushButton_save");
            }
            QVERIFY(!d.dialog.isVisible());
            QCOMPARE(d.dialog.result(),
                     way == QLatin1String("Save") ? int(QDialog::Accepted) : int(QDialog::Rejected));
        }
        // Unless Save was used, the dump must match; after Save, each edit, including the
        // uncommitted microF, must be stored at least once.
        if (way != QLatin1String("Save")) {
            QCOMPARE(CatalogueFixture::dump(), before);
            return;
        }
        // Everything saved, also what the open editor held, and shown on reopening.
        for (const char *statement : {"SELECT COUNT(*) FROM Packages WHERE Name = 'THT-2'",
                                      "SELECT COUNT(*) FROM Providers WHERE Name = 'Depot'",
                                      "SELECT COUNT(*) FROM Pointers WHERE Column_Name = 'Tolerance'",
                                      "SELECT COUNT(*) FROM Units WHERE Name IN ('nanoF', 'microF')"})
            QVERIFY2(c->scalar(QLatin1String(statement)).toInt() >= 1, statement);
        // A fresh dialog reads what was saved; reject() ends its session without writing anything.
        Dialog reopened;
        QVERIFY(Dialog::rowOf(reopened.table(PackagesTab), QStringLiteral("THT-2")) >= 0);
        QVERIFY(Dialog::rowOf(reopened.table(UnitsTab), QStringLiteral("microF")) >= 0);
        reopened.dialog.reject();
    }

    // Pictures copied into the package image folder during a session go
    // with the session when it is cancelled, and a copy that no package
    // kept goes when it is saved; a file that was there before stays.
    void copiedPackageImagesFollowTheSession_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("after"); // the folder's files afterwards
        QTest::newRow("Cancel") << false << QStringList{"old.png"};
        QTest::newRow("Save") << true << QStringList{"b.png", "old.png"};
    }
    // The folder starts with old.png, named by every package. THT first takes old.png from inside
    // the folder (not a session copy), then a.png and b.png are copied in, and 0805 is cleared.
    // Cancel removes both copies; Save removes only a.png, which no package keeps. old.png stays
    // either way, although 0805 no longer names it.
    void copiedPackageImagesFollowTheSession()
    {
        QFETCH(bool, save);
        QFETCH(QStringList, after);
        const QString folder = c->folders().programDir() + QStringLiteral("/Images_Package");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(folder + QStringLiteral("/old.png")));
        QVERIFY(c->exec(QStringLiteral("UPDATE Packages SET Image = 'old.png'")));
        GlobalSettings::defaultFolderImagesPackage = QStringLiteral("%AppDir%/Images_Package");
        GlobalSettings::fileBehaviorImagesPackage = 0;
        const QString pictures = c->folders().path(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(pictures));
        for (const char *name : {"a.png", "b.png"})
            QVERIFY(
                QImage(4, 4, QImage::Format_RGB32).save(pictures + QLatin1Char('/') + QLatin1String(name)));
        const QStringList before = CatalogueFixture::dump();
        // The folder's listing before the session, which Cancel must restore.
        const QStringList listed = QDir(folder).entryList(QDir::Files);

        {
            Dialog d;
            QVERIFY(d.show());
            TableView_Base *packages = d.table(PackagesTab);
            ScriptedPrompts prompts;
            // Opens the image column's editor, answers the file dialog with the picture, expects
            // only the file name in the text, and commits with Return.
            const auto choose = [&](const QString &package, const QString &picture) {
                auto *editor = qobject_cast<LineEdit_ToolButton *>(
                    Dialog::openEditor(packages, Dialog::rowOf(packages, package), 2));
                QVERIFY(editor);
                prompts.expectFileDialog(picture);
                QTest::mouseClick(editor->button(), Qt::LeftButton);
                QCOMPARE(editor->text(), QFileInfo(picture).fileName());
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::processEvents();
            };
            // A picture already in the folder is taken as it is: not the session's.
            choose(QStringLiteral("THT"), folder + QStringLiteral("/old.png"));
            choose(QStringLiteral("THT"), pictures + QStringLiteral("/a.png"));
            // Replaced before saving: the first copy is kept by nothing.
            choose(QStringLiteral("THT"), pictures + QStringLiteral("/b.png"));
            // Cleared: the file it named was there before and stays.
            Dialog::type(Dialog::nameField(Dialog::openEditor(packages, Dialog::rowOf(packages, "0805"), 2)),
                         QString());
            VERIFY_PROMPTS(prompts);
            // All three files exist mid-session: copies are made when a picture is chosen, not
            // when the session is saved.
            QCOMPARE(
                QDir(folder).entryList(QDir::Files),
                (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("old.png")}));
            d.click(save ? "pushButton_save" : "pushButton_cancel");
            QVERIFY(!d.dialog.isVisible());
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files), after);
        if (!save) {
            QCOMPARE(QDir(folder).entryList(QDir::Files), listed);
            QCOMPARE(CatalogueFixture::dump(), before);
            return;
        }
        QCOMPARE(c->scalar(QStringLiteral("SELECT Image FROM Packages WHERE ID = ?"), {c->pkgTht}).toString(),
                 QStringLiteral("b.png"));
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT Image FROM Packages WHERE ID = ?"), {c->pkg0805}).toString(),
            QString());
        // The pictures chosen are where they were.
        QCOMPARE(QDir(pictures).entryList(QDir::Files),
                 (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
    }

    // The trigger makes every insert into Pointers fail with "refused", and the warning shows that
    // message. The dialog stays open and the earlier THT-2 rename is still written, so the failed
    // statement undid only itself, and Cancel still undoes the whole session.
    void aFailedDefinitionLeavesTheRestOfTheSessionUndoable()
    {
        QVERIFY(c->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Pointers "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const QStringList before = CatalogueFixture::dump();
        Dialog d;
        QVERIFY(d.show());
        TableView_Base *packages = d.table(PackagesTab);
        Dialog::type(Dialog::nameField(Dialog::openEditor(packages, Dialog::rowOf(packages, "THT"))),
                     QStringLiteral("THT-2"));
        d.tabs->setCurrentIndex(ParametersTab);
        d.click("pushButton_add");
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("refused"));
        Dialog::type(
            Dialog::nameField(d.table(ParametersTab)->indexWidget(d.table(ParametersTab)->currentIndex())),
            QStringLiteral("Tolerance"));
        VERIFY_PROMPTS(prompts);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Packages WHERE Name = 'THT-2'")).toInt(), 1);
        d.click("pushButton_cancel");
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // A full disk makes SQLite undo the whole session. Edits after it are not
    // written on their own; a Save pressed before the dialog has closed says
    // the changes are gone and starts a new session on what the file holds.
    void aSessionUndoneByAFullDiskIsNotSaved()
    {
        const QStringList before = CatalogueFixture::dump();
        Dialog d;
        QVERIFY(d.show());
        TableView_Base *packages = d.table(PackagesTab);
        Dialog::type(Dialog::nameField(Dialog::openEditor(packages, Dialog::rowOf(packages, "THT"))),
                     QStringLiteral("THT-2"));
        // Capping max_page_count at the current page_count stops the file from growing by even one
        // page.
        QVERIFY(c->exec(QStringLiteral("PRAGMA max_page_count = %1")
                            .arg(c->scalar(QStringLiteral("PRAGMA page_count")).toInt())));
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("disk that holds the catalogue is full"));
        // A long name, pasted: it needs pages the file may not grow by.
        QLineEdit *name = Dialog::nameField(Dialog::openEditor(packages, Dialog::rowOf(packages, "0805")));
        // 6000 characters, pasted over the selected text, make the row too large to fit in the
        // pages the file already has.
        QApplication::clipboard()->setText(QString(6000, QLatin1Char('x')));
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Return);
        QCoreApplication::processEvents();
        VERIFY_PROMPTS(prompts);
        // The cap is lifted so that Save itself is able to write.
        QVERIFY(c->exec(QStringLiteral("PRAGMA max_page_count = 1073741823")));
        // Two warnings are expected, in this order, from the one Save click.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("earlier failure"));
        prompts.expectMessage(QMessageBox::Warning,
                              QStringLiteral("could not be saved and have been undone"));
        d.click("pushButton_save");
        VERIFY_PROMPTS(prompts);
        // The dialog stays open and is ready again, on a new session whose data matches the dump
        // taken before any edit.
        QVERIFY(d.dialog.isVisible());
        QVERIFY(d.dialog.isReady());
        QCOMPARE(CatalogueFixture::dump(), before);
        QVERIFY(Dialog::rowOf(packages, QStringLiteral("THT")) >= 0);
        // The closing that the failure asked for is not needed any more.
        QCoreApplication::processEvents();
        QVERIFY(d.dialog.isVisible());
        d.click("pushButton_cancel");
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // The direction chosen with pushButton_change survives even a cancelled session: the reopened
    // dialog has the button checked, its tooltip switched and no check boxes in the tree.
    void theDirectionSurvivesReopening()
    {
        {
            Dialog d;
            QVERIFY(!child<QPushButton>(d.dialog, "pushButton_change")->isChecked());
            QCOMPARE(child<QPushButton>(d.dialog, "pushButton_change")->toolTip(),
                     QStringLiteral("List to category"));
            QVERIFY(d.show());
            d.click("pushButton_change");
            d.click("pushButton_cancel");
        }
        Dialog reopened;
        auto *change = child<QPushButton>(reopened.dialog, "pushButton_change");
        QVERIFY(change->isChecked());
        QCOMPARE(change->toolTip(), QStringLiteral("Category to list"));
        // The tree carries no check boxes in this direction.
        QVERIFY(reopened.tree->itemById(c->catResistors)->data(0, Qt::CheckStateRole).isNull());
        reopened.dialog.reject();
    }

    // The connection is closed and pointed read-only at a file that does not exist, so the dialog
    // cannot begin its transaction: it warns, naming beginTransaction, and reports that it is not
    // ready.
    void aTransactionThatCannotBeginIsReported()
    {
        // A connection that cannot be opened again takes no savepoint.
        QSqlDatabase db = c->db();
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(c->folders().path(QStringLiteral("missing/store.sqlite")));
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Dialog_CommonData::beginTransaction()"));
        Dialog_CommonData dialog;
        QVERIFY(!dialog.isReady());
        VERIFY_PROMPTS(prompts);
    }
};

TRELVIK_TEST_MAIN(TestDialogCommonData)
#include "tst_dialog_commondata.moc"
