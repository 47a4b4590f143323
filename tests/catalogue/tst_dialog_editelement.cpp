/*
 * Qt Test cases for Dialog_EditElement that cover adding, editing and cloning catalogue elements,
 * every way the dialog can end, and how datasheet files are chosen, shown and copied. Before each
 * test, init() builds a fresh CatalogueFixture with sample data, points the global datasheet,
 * preview and package image folders into its program directory, and selects a master model on the
 * three resistor categories. After each test, cleanup() releases these in reverse order and clears
 * the settings. Each test drives a dialog through widgets found by object name. ScriptedPrompts
 * answers the file dialogs and message boxes, and VERIFY_PROMPTS checks that each expected prompt
 * appeared. Assertions on stored data go through read() and readValue().
 */
#include "app/globalsettings.h"
#include "app/pendingfiles.h"
#include "catalogue/dialog_editelement.h"
#include "catalogue/listview_datasheet.h"
#include "tests/catalogue/mastermodeltesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/localescope.h"
#include "tests/support/numbertyping.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "tests/support/testpdf.h"
#include "trees/treewidget_editable.h"
#include "viewer/label_datasheet.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QToolButton>

namespace {

// Connection name of the second SQLite connection opened in init(). read() looks the connection up
// by this name, and cleanup() removes it under the same name.
const QString readerName = QStringLiteral("reader");

// Creates any missing parent folders first, so tests can write into subfolders such as downloads/.
// A failed QVERIFY here records the failure and returns from this helper only.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content instead of aborting the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks a widget up by object name among all descendants of the dialog. qFatal ends the whole run,
// because every later step would use the missing widget.
template<typename T> T *child(QDialog &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

void save(QDialog &dialog)
{
    // click() emits clicked() at once, so the checks that follow see the outcome of the save.
    child<QPushButton>(dialog, "pushButton_save")->click();
}

// The user names a new element and picks its datasheet in the file dialog.
void nameAndChooseDatasheet(QDialog &dialog, ScriptedPrompts &prompts, const QString &source)
{
    child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("with datasheet"));
    // The file dialog opens inside the click below, so its scripted answer has to be queued first.
    prompts.expectFileDialog(source);
    child<QToolButton>(dialog, "toolButton_addDatasheet")->click();
}

// Tests count rows in this model and edit it directly to reorder or remove entries.
QStandardItemModel *datasheets(QDialog &dialog)
{
    return qobject_cast<QStandardItemModel *>(
        child<ListView_Datasheet>(dialog, "listView_datasheet")->model());
}

} // namespace

// Adding, editing and cloning elements, and every way the dialog ends. The
// database is read through a second connection, which sees only what the
// dialog committed.
class TestDialogEditElement : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetCatalogueSettings();
        db = std::make_unique<CatalogueFixture>();
        QVERIFY(db->isOpen());
        db->fillSample();
        // A lock held by the reader must refuse a commit at once, not after a wait.
        QSqlDatabase main = db->db();
        // Qt applies connect options only when a connection opens, so the fixture's connection is
        // closed and reopened with a zero busy timeout.
        main.close();
        main.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(main.open());
        QVERIFY(db->exec(QStringLiteral("PRAGMA foreign_keys = ON")));
        // The reader opens the same database file, also with a zero busy timeout. When the dialog
        // holds a lock, a write through the reader fails at once instead of stalling the test.
        QSqlDatabase second = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), readerName);
        second.setDatabaseName(db->folders().databasePath());
        second.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(second.open());

        // The Datasheet folder is created and made the default, so copied datasheets land where
        // the tests look for them. The preview and package image folders are only pointed at, not
        // created.
        datasheetFolder = db->folders().programDir() + QStringLiteral("/Datasheet");
        QVERIFY(QDir().mkpath(datasheetFolder));
        GlobalSettings::defaultFolderDatasheet = datasheetFolder;
        GlobalSettings::defaultFolderPreview = db->folders().programDir() + QStringLiteral("/Preview");
        GlobalSettings::defaultFolderImagesPackage =
            db->folders().programDir() + QStringLiteral("/Images_Package");

        // The model lists the resistor categories, so rowOfId can find the sample elements the
        // tests edit.
        model = makeMasterModel();
        QVERIFY(model->selectByCategories({db->catResistors, db->catSmdResistors, db->catThtResistors}));
    }

    void cleanup()
    {
        // The model is released before the fixture that owns its database. The reader connection
        // is removed by name while no QSqlDatabase handle to it is held.
        model.reset();
        QSqlDatabase::removeDatabase(readerName);
        db.reset();
        GlobalSettings::clear();
    }

    // A new element saved with no package or provider chosen must store NULL in both foreign keys,
    // store Datasheet as an empty string, and get exactly one Parameters row.
    void addWithoutPackageOrProviderStoresNulls()
    {
        ScriptedPrompts prompts;
        const int rows = model->rowCount();
        Dialog_EditElement dialog(db->catCapacitors, db->locDrawer1, model.get());
        QCOMPARE(model->rowCount(), rows + 1); // the pending row
        child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("C 1u"));
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);

        QSqlQuery query = read(QStringLiteral("SELECT ID, Package_ID, Provider_ID, Category_ID, Location_ID, "
                                              "Datasheet FROM elements WHERE Name = 'C 1u'"));
        QVERIFY(query.next());
        // The committed ID must equal the model's lastInsertId, which ties the database row to the
        // model's pending row.
        QCOMPARE(query.value(0), model->lastInsertId());
        QVERIFY(query.isNull(1));
        QVERIFY(query.isNull(2));
        QCOMPARE(query.value(3).toInt(), db->catCapacitors);
        QCOMPARE(query.value(4).toInt(), db->locDrawer1);
        // Unlike the package and provider columns, Datasheet must be non-null and empty.
        QVERIFY(!query.isNull(5));
        QCOMPARE(query.value(5).toString(), QString());
        QCOMPARE(readValue(QStringLiteral("SELECT COUNT(*) FROM Parameters WHERE Element_ID = ?"),
                           {model->lastInsertId()})
                     .toInt(),
                 1);
    }

    void everyOtherEndingLeavesNothing_data()
    {
        QTest::addColumn<QString>("ending");
        // Each row ends the dialog in a way other than Save.
        QTest::newRow("cancel button") << QStringLiteral("cancel");
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("close button") << QStringLiteral("close");
    }

    // Whatever the ending, the pending row leaves the model, the element count stays the same, and
    // the write lock is released.
    void everyOtherEndingLeavesNothing()
    {
        QFETCH(QString, ending);
        ScriptedPrompts prompts;
        const int rows = model->rowCount();
        const QVariant count = readValue(QStringLiteral("SELECT COUNT(*) FROM elements"));
        {
            Dialog_EditElement dialog(db->catCapacitors, db->locDrawer1, model.get());
            // The dialog is shown and exposed, so the Escape key press and close() act on a
            // visible window.
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("never saved"));
            if (ending == QLatin1String("cancel"))
                child<QPushButton>(dialog, "pushButton_cancel")->click();
            else if (ending == QLatin1String("escape"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(model->rowCount(), rows);
        QCOMPARE(readValue(QStringLiteral("SELECT COUNT(*) FROM elements")), count);
        // No transaction is left open: another connection can write.
        QVERIFY(QSqlQuery(QSqlDatabase::database(readerName))
                    .exec(QStringLiteral("UPDATE Category SET Name = Name WHERE ID = 1")));
        VERIFY_PROMPTS(prompts);
    }

    // Moving an element to another category asks for confirmation. On Yes, the save clears only
    // the parameter values the new category does not define and keeps the others with their units.
    void moveToAnotherCategoryClearsOnlyWhatItDoesNotDefine()
    {
        // THT resistors define Resistance and Power; trimmers only Resistance.
        const int trimmers = db->addCategory(QStringLiteral("Trimmers"), db->catResistors);
        db->linkCategoryParameter(trimmers, db->parResistance);
        // The selection is run again after the category is added, so the model reflects the
        // changed data.
        QVERIFY(model->selectByCategories({db->catResistors, db->catSmdResistors, db->catThtResistors}));
        const int element = db->elements[1];

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(model->rowOfId(element), db->catCapacitors, db->locCabinet, model.get());
        dialog.show();
        auto *tree = child<TreeWidget_Editable>(dialog, "treeWidget_category");
        QCOMPARE(dialog.currentCategoryID().toInt(), db->catThtResistors); // its own, not the one given
        tree->setCurrentItem(tree->itemById(trimmers));

        // Cancel changes nothing and keeps the dialog open for another try.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("moved to category 'Trimmers'"),
                              QMessageBox::Cancel);
        save(dialog);
        // After Cancel the dialog is still open and the reader still sees THT resistors, so
        // nothing from the cancelled attempt was committed.
        QVERIFY(dialog.isVisible());
        QCOMPARE(
            readValue(QStringLiteral("SELECT Category_ID FROM elements WHERE ID = ?"), {element}).toInt(),
            db->catThtResistors);

        // The same prompt appears on the second Save, so the cancelled attempt left the move
        // pending in the dialog.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("moved to category 'Trimmers'"),
                              QMessageBox::Yes);
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);

        // Parameters has one column per parameter, named Parameter_<id>, so the column names are
        // built from the fixture's parameter IDs.
        QSqlQuery query =
            read(QStringLiteral("SELECT e.Category_ID, p.Parameter_%1, p.Parameter_%2, p.ParamID_UnitID "
                                "FROM elements e JOIN Parameters p ON p.Element_ID = e.ID "
                                "WHERE e.ID = %3")
                     .arg(db->parResistance)
                     .arg(db->parPower)
                     .arg(element));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), trimmers);
        // Resistance is defined by Trimmers, so its value of 100 survives the move.
        QCOMPARE(query.value(1).toDouble(), 100.0);
        // Power is cleared to NULL, and the exact unit string checked next holds no entry for it
        // either.
        QVERIFY(query.isNull(2));
        // The kept value keeps its unit.
        QCOMPARE(query.value(3).toString(),
                 QStringLiteral("p%1=u%2;").arg(db->parResistance).arg(db->unitOhm));
    }

    // A failure while finding the values to clear must stop the whole save instead of clearing
    // anything.
    void anUnreadableParameterListStopsTheMove()
    {
        const int element = db->elements[1];
        ScriptedPrompts prompts;
        Dialog_EditElement dialog(model->rowOfId(element), db->catThtResistors, db->locCabinet, model.get());
        dialog.show();
        auto *tree = child<TreeWidget_Editable>(dialog, "treeWidget_category");
        tree->setCurrentItem(tree->itemById(db->catCapacitors));
        // Inside the dialog's transaction, so the failed save's rollback restores it.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE Category_Pointers RENAME TO Category_Pointers_gone")));
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("moved to category 'Capacitors'"),
                              QMessageBox::Yes);
        // The second warning must name Dialog_EditElement::changeCategory as the step that failed.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Dialog_EditElement::changeCategory"));
        save(dialog);
        VERIFY_PROMPTS(prompts);

        // Nothing was cleared on a guess; the element stays where it was.
        QVERIFY(dialog.isVisible());
        // Power is still 0.25 and the unit string is not empty, so no value was cleared.
        QSqlQuery query =
            read(QStringLiteral("SELECT e.Category_ID, p.Parameter_%1, p.ParamID_UnitID FROM elements e "
                                "JOIN Parameters p ON p.Element_ID = e.ID WHERE e.ID = %2")
                     .arg(db->parPower)
                     .arg(element));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), db->catThtResistors);
        QCOMPARE(query.value(1).toDouble(), 0.25);
        QVERIFY(!query.value(2).toString().isEmpty());
        // The tree still shows Capacitors, so the user's choice remains for another try.
        QCOMPARE(dialog.currentCategoryID().toInt(), db->catCapacitors);
    }

    // The checkable Show button and the viewer window stay in step both ways. Checking the button
    // shows the viewer, closing the viewer unchecks the button, and unchecking the button hides
    // the viewer.
    void theViewerFollowsTheShowButton()
    {
        ScriptedPrompts prompts;
        Dialog_EditElement dialog(model->rowOfId(db->elements[0]), db->catSmdResistors, db->locDrawer1,
                                  model.get());
        dialog.show();
        auto *button = child<QPushButton>(dialog, "pushButton_showDatasheet");
        // findChild without a name returns the first QMainWindow descendant, taken here as the
        // viewer, which must start hidden.
        QMainWindow *viewer = dialog.findChild<QMainWindow *>();
        QVERIFY(viewer);
        QVERIFY(!viewer->isVisible());
        // No datasheet is selected: the viewer shows without a file.
        button->setChecked(true);
        QVERIFY(viewer->isVisible());
        viewer->close();
        QVERIFY(!button->isChecked());
        button->setChecked(true);
        button->setChecked(false);
        QVERIFY(!viewer->isVisible());
        dialog.reject();
        VERIFY_PROMPTS(prompts);
    }

    // Passing true as the last constructor argument makes a clone: the form starts filled from the
    // source, R 100, and Save inserts a new element.
    void cloneCopiesValuesAndUnits()
    {
        ScriptedPrompts prompts;
        const int source = db->elements[1];
        Dialog_EditElement dialog(model->rowOfId(source), db->catCapacitors, db->locCabinet, model.get(),
                                  true);
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_name")->text(), QStringLiteral("R 100"));
        child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("R 100 clone"));
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);

        QSqlQuery query =
            read(QStringLiteral("SELECT e.Category_ID, e.Package_ID, e.Quantity, p.Parameter_%1, "
                                "p.Parameter_%2, p.ParamID_UnitID FROM elements e "
                                "JOIN Parameters p ON p.Element_ID = e.ID WHERE e.Name = 'R 100 clone'")
                     .arg(db->parResistance)
                     .arg(db->parPower));
        QVERIFY(query.next());
        // The clone takes the source's category, package and quantity of 3, not the Capacitors
        // category passed in. Its parameter row copies both values and the unit string.
        QCOMPARE(query.value(0).toInt(), db->catThtResistors);
        QCOMPARE(query.value(1).toInt(), db->pkgTht);
        QCOMPARE(query.value(2).toInt(), 3);
        QCOMPARE(query.value(3).toDouble(), 100.0);
        QCOMPARE(query.value(4).toDouble(), 0.25);
        QCOMPARE(query.value(5).toString(),
                 QStringLiteral("p%1=u%2;").arg(db->parResistance).arg(db->unitOhm));
        // Exactly one Parameters row joins the clone.
        QVERIFY(!query.next());
    }

    void editKeepsWhatTheUserDidNotTouch_data()
    {
        QTest::addColumn<int>("hidePrices");
        // Both rows run the same edit, so prices hidden from view must still be written back
        // unchanged.
        QTest::newRow("prices shown") << 0;
        QTest::newRow("prices hidden") << 1;
    }

    void editKeepsWhatTheUserDidNotTouch()
    {
        QFETCH(int, hidePrices);
        GlobalSettings::hidePrices = hidePrices;
        // Values the widgets cannot show exactly, and a package and provider
        // the element's category is not linked to.
        const int element = db->elements[0];
        QVERIFY(db->exec(QStringLiteral("UPDATE elements SET Price_Input = 1.2345, Price_Output = NULL, "
                                        "Quantity = 2000000, Package_ID = ? WHERE ID = ?"),
                         {db->pkgTht, element}));
        const int otherShop = db->addProvider(QStringLiteral("Other shop"));
        QVERIFY(db->exec(QStringLiteral("UPDATE elements SET Provider_ID = ? WHERE ID = ?"),
                         {otherShop, element}));
        // refresh() reloads the model, so the dialog is built from the row as just changed.
        QVERIFY(model->refresh());

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(model->rowOfId(element), db->catSmdResistors, db->locDrawer1, model.get());
        dialog.show();
        // The input price box is visible only when prices are not hidden.
        QCOMPARE(child<QDoubleSpinBox>(dialog, "doubleSpinBox_inputPrice")->isVisible(), hidePrices == 0);
        // The unlinked package is still shown as current, so saving does not drop it.
        QCOMPARE(child<QComboBox>(dialog, "comboBox_package")->currentText(), QStringLiteral("THT"));
        // Only the marking changes; every other column must read back as it was set above.
        child<QLineEdit>(dialog, "lineEdit_Marking")->setText(QStringLiteral("473"));
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);

        QSqlQuery query =
            read(QStringLiteral("SELECT Marking, Price_Input, Price_Output, Quantity, Package_ID, "
                                "Provider_ID FROM elements WHERE ID = %1")
                     .arg(element));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("473"));
        // 1.2345 reads back exactly, the NULL output price stays NULL, and the quantity of
        // 2000000, the package and the provider are unchanged.
        QCOMPARE(query.value(1).toDouble(), 1.2345);
        QVERIFY(query.isNull(2));
        QCOMPARE(query.value(3).toInt(), 2000000);
        QCOMPARE(query.value(4).toInt(), db->pkgTht);
        QCOMPARE(query.value(5).toInt(), otherShop);
    }

    void aQuantityEditKeepsEveryOtherFieldAsStored()
    {
        // What the widgets show of these differs from what is stored: NULL
        // texts are shown empty, and a line edit once held 32767 characters.
        const int element = db->elements[0];
        // The name must be written back whole, all 40000 characters.
        const QString longName(40000, QLatin1Char('R'));
        QVERIFY(db->exec(QStringLiteral("UPDATE elements SET Name = ?, Marking = NULL, Description = NULL, "
                                        "Preview = NULL, Note = NULL, Datasheet = NULL WHERE ID = ?"),
                         {longName, element}));
        QVERIFY(model->refresh());

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(model->rowOfId(element), db->catSmdResistors, db->locDrawer1, model.get());
        dialog.show();
        // The dialog must be active so that the focus and the typed keys below reach the spin box.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *quantity = child<QSpinBox>(dialog, "spinBox_quantity");
        quantity->setFocus();
        // With the text selected, the typed 7 replaces the stored quantity instead of joining it.
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("7"));
        // A mouse click on Save takes the same event path as a user's click.
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);

        QSqlQuery query =
            read(QStringLiteral("SELECT Name, Marking, Description, Preview, Note, Datasheet, Quantity "
                                "FROM elements WHERE ID = ?"),
                 {element});
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), longName);
        // Columns 1 to 5, Marking through Datasheet, must stay NULL rather than become empty
        // strings.
        for (int field = 1; field <= 5; ++field)
            QVERIFY2(query.isNull(field), qPrintable(QString::number(field)));
        QCOMPARE(query.value(6).toInt(), 7);
    }

    // Typed into a price or the quantity, ended with Return or by the click
    // on Save: the field stores exactly the text typed, or the dialog says
    // why and stays open with the text.
    void typedNumbersAreStoredAsTypedOrRefused_data()
    {
        // NumberTyping supplies the field, locale, typed text, ending and expected stored value
        // for each row.
        NumberTyping::addRows({NumberTyping::Price, NumberTyping::Quantity});
    }
    void typedNumbersAreStoredAsTypedOrRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(double, stored);
        // The locale stays switched while scope lives, so separators in the typed text are read by
        // that locale's rules.
        LocaleScope scope(locale);
        const int element = db->elements[0];
        const QString column =
            field == NumberTyping::Price ? QStringLiteral("Price_Input") : QStringLiteral("Quantity");
        const QString select = QStringLiteral("SELECT %1 FROM elements WHERE ID = ?").arg(column);
        // The value before the dialog opens, used to prove that a refused number leaves the column
        // untouched.
        const QVariant before = readValue(select, {element});
        // NumberTyping::isRefused tells from the expected stored value whether this row's text
        // must be refused.
        const bool refused = NumberTyping::isRefused(stored);

        ScriptedPrompts prompts;
        // The message names the text as the field holds it: a blank is refused as it is typed.
        if (refused)
            prompts.expectMessage(QMessageBox::Warning,
                                  QStringLiteral("\"%1\"").arg(QString(typed).remove(QLatin1Char(' '))));
        Dialog_EditElement dialog(model->rowOfId(element), db->catSmdResistors, db->locDrawer1, model.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Both box types are handled through QAbstractSpinBox, which provides selectAll() and
        // text() for either one.
        auto *box =
            field == NumberTyping::Price
                ? static_cast<QAbstractSpinBox *>(child<QDoubleSpinBox>(dialog, "doubleSpinBox_inputPrice"))
                : child<QSpinBox>(dialog, "spinBox_quantity");
        box->setFocus();
        box->selectAll();
        // keyClicks types one character at a time, so each key goes through the spin box's own
        // input handling.
        QTest::keyClicks(box, typed);
        // With the Return ending, Return ends the input before Save is clicked; otherwise the
        // click on Save ends it.
        if (ending == QLatin1String("return"))
            QTest::keyClick(box, Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
        VERIFY_PROMPTS(prompts);
        if (refused) {
            QVERIFY(dialog.isVisible());
            // The box must still hold the typed text with blanks removed, the same form the
            // expected message quotes. remove() changes typed itself, which is not used again.
            QCOMPARE(box->text(), typed.remove(QLatin1Char(' '))); // kept to be mended
            // Only the first recorded message is checked: the one expected before the dialog
            // opened.
            const QString message = prompts.messages().constFirst().text;
            QVERIFY2(message.startsWith(field == NumberTyping::Price ? QStringLiteral("Input price")
                                                                     : QStringLiteral("Quantity")) &&
                         message.contains(QStringLiteral("1000000")),
                     qPrintable(message));
            QCOMPARE(readValue(select, {element}), before);
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // An accepted number must be stored as the row's expected value, compared as a double
            // for both columns.
            QCOMPARE(readValue(select, {element}).toDouble(), stored);
        }
    }

    void editOpensOnTheElementsOwnEntriesAndStoresWhatItShows()
    {
        // Its own location wins over the one the window passes; a category it
        // does not have is the window's, and Save stores what the tree shows.
        const int element = db->elements[0];
        QVERIFY(db->exec(QStringLiteral("UPDATE elements SET Category_ID = NULL WHERE ID = ?"), {element}));
        // Selecting by location keeps the element in the model after its Category_ID is cleared,
        // which the resistor category selection would no longer include.
        QVERIFY(model->selectByLocations({db->locDrawer1}));

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(model->rowOfId(element), db->catCapacitors, db->locDrawer2, model.get());
        dialog.show();
        // Reads the ID stored under IdRole of a tree's current item, or 0 when no item is current.
        const auto currentId = [&](const char *tree) {
            QTreeWidgetItem *item = child<TreeWidget_Editable>(dialog, tree)->currentItem();
            return item ? item->data(0, TreeWidget_Editable::IdRole).toInt() : 0;
        };
        QCOMPARE(currentId("treeWidget_location"), db->locDrawer1);
        QCOMPARE(currentId("treeWidget_category"), db->catCapacitors);
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);
        QSqlQuery query =
            read(QStringLiteral("SELECT Category_ID, Location_ID FROM elements WHERE ID = %1").arg(element));
        QVERIFY(query.next());
        // Save stored the category the tree showed and kept the element's own location, Drawer 1,
        // instead of the Drawer 2 that was passed in.
        QCOMPARE(query.value(0).toInt(), db->catCapacitors);
        QCOMPARE(query.value(1).toInt(), db->locDrawer1);
    }

    // Choosing a datasheet whose file is gone replaces the one on show with a
    // note naming the file, instead of leaving the other one there.
    void aMissingDatasheetReplacesTheOneShown()
    {
        // Only present.pdf is written; gone.pdf in the stored list has no file.
        QVERIFY(writeTestPdf(datasheetFolder + QStringLiteral("/present.pdf"), {QSizeF(200, 300)}));
        const int element = db->elements[0];
        QVERIFY(db->exec(QStringLiteral("UPDATE elements SET Datasheet = ? WHERE ID = ?"),
                         {QStringLiteral("present.pdf;gone.pdf"), element}));
        QVERIFY(model->refresh());

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(model->rowOfId(element), db->catSmdResistors, db->locDrawer1, model.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *list = child<ListView_Datasheet>(dialog, "listView_datasheet");
        // Clicks the centre of a row's rectangle in the viewport, the way a user selects an entry.
        auto clickRow = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualRect(list->model()->index(row, 0)).center());
        };
        clickRow(0);
        // With row 0 selected, opening the viewer shows the present file's page in the child named
        // picture.
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton_showDatasheet"), Qt::LeftButton);
        auto *picture = dialog.findChild<Label_Datasheet *>(QStringLiteral("picture"));
        QVERIFY(picture);
        QVERIFY(picture->hasPage());

        clickRow(1);
        QVERIFY(!picture->hasPage());
        // The note must contain the full native path, the datasheet folder plus gone.pdf, so a
        // stored bare name is resolved against that folder.
        QVERIFY2(
            picture->text().contains(QDir::toNativeSeparators(datasheetFolder + QStringLiteral("/gone.pdf"))),
            qPrintable(picture->text()));
        // Selecting the present file again brings its page back, so the note does not stay.
        clickRow(0);
        QVERIFY(picture->hasPage());
        dialog.reject();
        VERIFY_PROMPTS(prompts);
    }

    // A datasheet chosen while the viewer is open is shown at once, whether
    // it is to be copied or stays where it is. Not copied, it once read
    // "The file is missing:" with no name: the viewer opened the copy's
    // source, which that mode leaves empty.
    void aChosenDatasheetIsShownAtOnce_data()
    {
        QTest::addColumn<int>("behaviour");
        QTest::newRow("copied into the folder") << 0;
        QTest::newRow("not copied") << 2;
    }
    void aChosenDatasheetIsShownAtOnce()
    {
        QFETCH(int, behaviour);
        GlobalSettings::fileBehaviorDatasheet = behaviour;
        // The chosen file lies outside the datasheet folder, so the two behaviours differ in
        // whether it gets copied.
        const QString chosen = db->folders().workDir() + QStringLiteral("/elsewhere/chosen.pdf");
        QVERIFY(QDir().mkpath(QFileInfo(chosen).absolutePath()));
        QVERIFY(writeTestPdf(chosen, {QSizeF(200, 300)}));

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(db->catSmdResistors, db->locDrawer1, model.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton_showDatasheet"), Qt::LeftButton);
        auto *picture = dialog.findChild<Label_Datasheet *>(QStringLiteral("picture"));
        QVERIFY(picture);
        // A new element has no datasheet, so the viewer opens without a page.
        QVERIFY(!picture->hasPage());

        prompts.expectFileDialog(chosen);
        QTest::mouseClick(child<QToolButton>(dialog, "toolButton_addDatasheet"), Qt::LeftButton);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(datasheets(dialog)->rowCount(), 1);
        // The page must appear right after the choice, without selecting the entry again; on
        // failure the label's text is printed.
        QVERIFY2(picture->hasPage(), qPrintable(picture->text()));
        dialog.reject();
    }

    void datasheetListIsSavedAsListed_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty entry kept")
            << QStringLiteral("a.pdf;;b.pdf") << QString() << QStringLiteral("a.pdf;;b.pdf");
        QTest::newRow("reordered") << QStringLiteral("a.pdf;b.pdf;c.pdf")
                                   << QStringLiteral("move last to top")
                                   << QStringLiteral("c.pdf;a.pdf;b.pdf");
        QTest::newRow("emptied") << QStringLiteral("a.pdf;b.pdf") << QStringLiteral("remove all")
                                 << QString();
        QStringList many;
        // Each name has 21 characters, such as TI/datasheet_0042.pdf, so 3000 names joined by 2999
        // semicolons make 65999 characters.
        for (int i = 0; i < 3000; ++i)
            many << QStringLiteral("TI/datasheet_%1.pdf").arg(i, 4, 10, QLatin1Char('0'));
        // Longer than a line edit's default limit of 32767 characters.
        QTest::newRow("long list") << many.join(QLatin1Char(';')) << QString() << many.join(QLatin1Char(';'));
    }

    void datasheetListIsSavedAsListed()
    {
        QFETCH(QString, stored);
        QFETCH(QString, change);
        QFETCH(QString, expected);
        const int element = db->elements[0];
        QVERIFY(
            db->exec(QStringLiteral("UPDATE elements SET Datasheet = ? WHERE ID = ?"), {stored, element}));
        QVERIFY(model->refresh());

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(model->rowOfId(element), db->catSmdResistors, db->locDrawer1, model.get());
        QStandardItemModel *list = datasheets(dialog);
        // The list shows one row per entry as splitDatasheetList counts them, empty entries
        // included.
        QCOMPARE(list->rowCount(), Dialog_EditElement::splitDatasheetList(stored).size());
        if (change == QLatin1String("move last to top"))
            list->insertRow(0, list->takeRow(list->rowCount() - 1));
        else if (change == QLatin1String("remove all"))
            list->removeRows(0, list->rowCount());
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);

        const QVariant saved =
            readValue(QStringLiteral("SELECT Datasheet FROM elements WHERE ID = ?"), {element});
        // Even an emptied list is stored as an empty string, never as NULL.
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.toString(), expected);
    }

    void filesAreCopiedOnlyOnSave_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("save") << true;
        QTest::newRow("cancel") << false;
    }

    void filesAreCopiedOnlyOnSave()
    {
        // A chosen datasheet is copied into the datasheet folder only by a successful Save;
        // rejecting the dialog leaves no file.
        QFETCH(bool, saved);
        const QString source = db->folders().path(QStringLiteral("downloads/datasheet.pdf"));
        writeFile(source, "%PDF-1.4 datasheet");
        const QString destination = datasheetFolder + QStringLiteral("/datasheet.pdf");

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(db->catCapacitors, db->locDrawer1, model.get());
        nameAndChooseDatasheet(dialog, prompts, source);
        QCOMPARE(datasheets(dialog)->rowCount(), 1);
        // Choosing the file alone must not create the copy.
        QVERIFY(!QFileInfo::exists(destination));
        if (saved)
            save(dialog);
        else
            dialog.reject();
        VERIFY_PROMPTS(prompts);

        QCOMPARE(QFileInfo::exists(destination), saved);
        if (saved) {
            // The copy holds the source's bytes, and the element stores only the bare file name.
            QCOMPARE(readFile(destination), QByteArray("%PDF-1.4 datasheet"));
            QCOMPARE(
                readValue(QStringLiteral("SELECT Datasheet FROM elements WHERE Name = 'with datasheet'")),
                QVariant(QStringLiteral("datasheet.pdf")));
        }
    }

    // The stored list is joined with ';', so a file name containing it would read back as two
    // entries. The dialog refuses such a name with a warning.
    void aFileNameWithTheSeparatorIsRefused()
    {
        const QString source = db->folders().path(QStringLiteral("downloads/a;b.pdf"));
        writeFile(source, "%PDF-1.4");
        ScriptedPrompts prompts;
        Dialog_EditElement dialog(db->catCapacitors, db->locDrawer1, model.get());
        // Both prompts are queued before the click, in the order they appear: first the file
        // dialog, then the warning.
        prompts.expectFileDialog(source);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("contains ';'"));
        child<QToolButton>(dialog, "toolButton_addDatasheet")->click();
        VERIFY_PROMPTS(prompts);
        // The refused file is not added to the list.
        QCOMPARE(datasheets(dialog)->rowCount(), 0);
    }

    // Another file takes the datasheet's planned name before the save, or
    // while the datasheet is copied (the copy gets its name only inside the
    // transaction, right before the commit). Nothing is saved: the element
    // never names a file that is not its copy, the copy does not stay behind,
    // and the dialog stays open with the input.
    void aNameTakenBeforeTheCommitStopsTheSave_data()
    {
        QTest::addColumn<bool>("duringTheCopy");
        QTest::addColumn<QString>("told");
        QTest::newRow("before the save") << false << "exists already";
        QTest::newRow("during the copy") << true << "Cannot copy the file";
    }
    void aNameTakenBeforeTheCommitStopsTheSave()
    {
        QFETCH(bool, duringTheCopy);
        QFETCH(QString, told);
        const QString source = db->folders().path(QStringLiteral("downloads/datasheet.pdf"));
        writeFile(source, "%PDF-1.4 new");
        const QString destination = datasheetFolder + QStringLiteral("/datasheet.pdf");
        const QVariant count = readValue(QStringLiteral("SELECT COUNT(*) FROM elements"));

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(db->catCapacitors, db->locDrawer1, model.get());
        dialog.show();
        nameAndChooseDatasheet(dialog, prompts, source);
        if (duringTheCopy) {
            // PendingFiles calls this hook with a named moment. At "copied" another file takes the
            // destination name before the copy gets it.
            PendingFiles::setCheckpoint([destination](const QString &moment) {
                if (moment == QLatin1String("copied"))
                    writeFile(destination, "someone else's");
            });
        } else {
            writeFile(destination, "someone else's");
        }
        prompts.expectMessage(QMessageBox::Warning, told);
        save(dialog);
        // The hook is cleared right after the save, so later tests run without it.
        PendingFiles::setCheckpoint({});
        VERIFY_PROMPTS(prompts);

        QVERIFY(dialog.isVisible());
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_name")->text(), QStringLiteral("with datasheet"));
        QCOMPARE(readValue(QStringLiteral("SELECT COUNT(*) FROM elements")), count);
        // Only the other program's file remains in the folder, hidden files included, so no copy
        // of the datasheet was left behind.
        QCOMPARE(QDir(datasheetFolder).entryList(QDir::Files | QDir::Hidden), QStringList("datasheet.pdf"));
        QCOMPARE(readFile(destination), QByteArray("someone else's"));
        // The Base folder holds only store.sqlite, so no other file, such as a journal, is left
        // beside the database.
        QCOMPARE(
            QDir(db->folders().programDir() + QStringLiteral("/Base")).entryList(QDir::Files | QDir::Hidden),
            QStringList("store.sqlite"));
    }

    // The disk fills up while the datasheet is copied: the user is told so,
    // not "Unknown error" (Qt's text for a write cut short), and nothing is
    // saved or left behind.
    void aFullDiskDuringTheCopyIsSaidInPlainWords()
    {
        const QString source = db->folders().path(QStringLiteral("downloads/large.pdf"));
        // The file holds the 9-byte header plus 64 KiB, more than the 16385-byte limit set below,
        // so the copy cannot be completed.
        writeFile(source, "%PDF-1.4\n" + QByteArray(64 * 1024, 'd'));
        const QVariant count = readValue(QStringLiteral("SELECT COUNT(*) FROM elements"));

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(db->catCapacitors, db->locDrawer1, model.get());
        dialog.show();
        nameAndChooseDatasheet(dialog, prompts, source);
        prompts.expectMessage(QMessageBox::Warning,
                              QStringLiteral("The disk that holds the folder \"") + datasheetFolder +
                                  QStringLiteral("\" is full: the file could not be written"));
        {
            // The save runs while the size limit is in force. The test is skipped where no limit
            // can be set.
            FileSizeLimit full(16 * 1024 + 1);
            if (!full.isActive())
                QSKIP("No file size limit on this platform.");
            save(dialog);
        }
        VERIFY_PROMPTS(prompts);

        QVERIFY(dialog.isVisible());
        QCOMPARE(readValue(QStringLiteral("SELECT COUNT(*) FROM elements")), count);
        // The datasheet folder is empty, hidden files included, so the partial copy was removed.
        QCOMPARE(QDir(datasheetFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(
            QDir(db->folders().programDir() + QStringLiteral("/Base")).entryList(QDir::Files | QDir::Hidden),
            QStringList("store.sqlite"));
    }

    void aRefusedCommitUndoesTheSaveAndKeepsTheInput()
    {
        const QString source = db->folders().path(QStringLiteral("downloads/datasheet.pdf"));
        writeFile(source, "%PDF-1.4 datasheet");
        const QString destination = datasheetFolder + QStringLiteral("/datasheet.pdf");
        const int rows = model->rowCount();
        const QVariant count = readValue(QStringLiteral("SELECT COUNT(*) FROM elements"));

        ScriptedPrompts prompts;
        Dialog_EditElement dialog(db->catSmdResistors, db->locDrawer1, model.get());
        dialog.show();
        child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("R 1k"));
        child<QSpinBox>(dialog, "spinBox_quantity")->setValue(7);
        child<QComboBox>(dialog, "comboBox_package")->setCurrentIndex(1);
        prompts.expectFileDialog(source);
        child<QToolButton>(dialog, "toolButton_addDatasheet")->click();

        // A reader in the middle of a transaction keeps the file locked.
        QSqlDatabase reader = QSqlDatabase::database(readerName);
        // An open read transaction with a stepped query holds a SQLite shared lock. The dialog's
        // commit cannot get the lock it needs and, with a zero busy timeout, fails at once.
        QVERIFY(reader.transaction());
        QSqlQuery hold(reader);
        QVERIFY(hold.exec(QStringLiteral("SELECT COUNT(*) FROM elements")) && hold.next());
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("in use by another program"));
        save(dialog);
        VERIFY_PROMPTS(prompts);
        // The statement is finished before the rollback, so the reader lets go of the lock.
        hold.finish();
        QVERIFY(reader.rollback());

        QVERIFY(dialog.isVisible());
        // The refused commit left neither a copied file nor a new row.
        QVERIFY(!QFileInfo::exists(destination));
        QCOMPARE(readValue(QStringLiteral("SELECT COUNT(*) FROM elements")), count);
        // The table shows the database again, with a new pending row for the retry.
        QCOMPARE(model->rowCount(), rows + 1);
        // Every field keeps its input, including the package chosen at index 1, which is 0805 for
        // this category.
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_name")->text(), QStringLiteral("R 1k"));
        QCOMPARE(child<QSpinBox>(dialog, "spinBox_quantity")->value(), 7);
        QCOMPARE(child<QComboBox>(dialog, "comboBox_package")->currentText(), QStringLiteral("0805"));

        // With the lock released, saving the same input again succeeds.
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);
        QVERIFY(QFileInfo::exists(destination));
        QSqlQuery query =
            read(QStringLiteral("SELECT Quantity, Package_ID, Datasheet FROM elements WHERE Name = 'R 1k'"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 7);
        QCOMPARE(query.value(1).toInt(), db->pkg0805);
        QCOMPARE(query.value(2).toString(), QStringLiteral("datasheet.pdf"));
        // Only one element has that name, so the refused attempt left no duplicate.
        QVERIFY(!query.next());
    }

    void categoryLinksFilterTheListsAlsoFromTheKeyboard()
    {
        ScriptedPrompts prompts;
        Dialog_EditElement dialog(db->catCapacitors, db->locDrawer1, model.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *packages = child<QComboBox>(dialog, "comboBox_package");
        auto *providers = child<QComboBox>(dialog, "comboBox_provider");
        // Capacitors have no links: everything, after the empty entry.
        QCOMPARE(packages->count(), 3);
        QCOMPARE(providers->count(), 2);

        auto *tree = child<TreeWidget_Editable>(dialog, "treeWidget_category");
        // Expanding the tree makes the child category the next visible item, so Key_Down moves
        // onto it.
        tree->expandAll();
        // The tree gets focus, so the key press reaches it as a user's would.
        tree->setFocus();
        tree->setCurrentItem(tree->itemById(db->catResistors));
        QTest::keyClick(tree, Qt::Key_Down); // "SMD resistors", linked to 0805 and Shop
        QCOMPARE(dialog.currentCategoryID().toInt(), db->catSmdResistors);
        // After the move, only 0805 follows the empty entry.
        QCOMPARE(packages->count(), 2);
        QCOMPARE(packages->itemText(1), QStringLiteral("0805"));
        // The category line edit holds the new category's ID as text.
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_category")->text(), QString::number(db->catSmdResistors));
        // Picks the only linked package, so Save stores it together with the category chosen from
        // the keyboard.
        packages->setCurrentIndex(1);

        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        VERIFY_PROMPTS(prompts);
        QCOMPARE(readValue(QStringLiteral("SELECT Category_ID FROM elements WHERE ID = ?"),
                           {model->lastInsertId()})
                     .toInt(),
                 db->catSmdResistors);
    }

private:
    // Prepares the statement on the reader connection and binds the values by position. On failure
    // it only logs a warning and returns the query, whose next() then fails the caller's check.
    QSqlQuery read(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database(readerName));
        query.prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qWarning() << "reader:" << query.lastError().text();
        return query;
    }

    // Returns the first column of the first row, or an invalid QVariant when there is no row or
    // the query failed, so a comparison with a stored count fails visibly.
    QVariant readValue(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query = read(statement, values);
        return query.next() ? query.value(0) : QVariant();
    }

    // Created in init() and released in cleanup(), so each test starts from fresh sample data.
    std::unique_ptr<CatalogueFixture> db;
    // Built by makeMasterModel() in init(). Each dialog gets its raw pointer and works with it, as
    // the row counts show: a new element's pending row appears as the dialog opens and goes away
    // when it is cancelled.
    std::unique_ptr<MasterModel> model;
    // The Datasheet folder under the program directory, also set as
    // GlobalSettings::defaultFolderDatasheet.
    QString datasheetFolder;
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
TRELVIK_TEST_MAIN(TestDialogEditElement)
#include "tst_dialog_editelement.moc"
