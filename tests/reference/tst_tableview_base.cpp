/*
 * Tests the packages, providers and parameters table views through ReferenceTable, which shows a
 * view over a sorted proxy of the reference table and drives clicks, editors and typing. init()
 * builds a new fixture filled with sample rows before each test, and cleanup() destroys it after.
 * Tests script each message box answer with ScriptedPrompts, then compare database dumps, ID lists
 * and view names to show which writes happened. They cover confirming and refusing deletes,
 * writing and refusing new rows, how the selection follows a row the sort moves, committing edits
 * by Tab or focus loss, check marks and the per-column editors.
 */
#include "app/globalsettings.h"
#include "reference/lineedit_toolbutton.h"
#include "reference/tableview_packages.h"
#include "reference/tableview_parameters.h"
#include "reference/tableview_providers.h"
#include "tests/reference/referencetables.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlRecord>
#include <QToolButton>

#include <memory>

// QMessageBox::StandardButton has to be a registered metatype for addColumn and QFETCH to carry it
// in the data table of deleteNeedsAYes.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// Adds a row named typed, then renames the first row to typed with " b"
// after the name (packages and providers take a name once), as the user
// does; stored is what the added name must become (empty: refused both
// times, and nothing written).
template<class View> void nameRows(const QString &table, const QString &typed, const QString &stored)
{
    ReferenceTable<View> t(table);
    QVERIFY(t.show());
    // The name is field 1 of the record, whatever the column is called in each table, so one query
    // works for Packages, Providers and Pointers.
    const QString nameColumn = t.model.record().fieldName(1);
    // Counts the rows with an exact name, giving -1 if the query fails. The table and column names
    // are bracketed into the SQL, and the name is bound.
    const auto count = [&](const QString &name) {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(table, nameColumn));
        query.addBindValue(name);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    };
    const QStringList before = CatalogueFixture::dump();
    // The proxy row count before adding, so a refused add must bring the view back to exactly this
    // count.
    const int rows = t.proxy.rowCount();

    t.view->addRow();
    QVERIFY(t.editor());
    ReferenceTable<View>::typeAndConfirm(t.editor(), typed);
    QVERIFY(!t.model.isDirty());
    if (stored.isEmpty()) {
        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(t.proxy.rowCount(), rows);
    } else {
        QCOMPARE(count(stored), 1);
        QCOMPARE(t.proxy.rowCount(), rows + 1);
    }

    // The first name in view order, used to show that the rename replaced it or left it unchanged.
    const QString first = t.names().first();
    const QString suffix = QStringLiteral(" b");
    ReferenceTable<View>::typeAndConfirm(
        t.openEditor(0, 1), stored.isEmpty() ? typed : QString(typed).replace(stored, stored + suffix));
    if (stored.isEmpty()) {
        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(t.names().first(), first);
    } else {
        QCOMPARE(count(stored + suffix), 1);
        QVERIFY(!t.names().contains(first));
    }
}

} // namespace

// The packages and providers tables: adding, editing and deleting rows, the
// usage refusal, check marks, and the handbook delegate with its image editor.
class TestTableViewBase : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> c;

    // Reads a package's name from the database rather than the view, giving an empty string when
    // no row has that ID.
    QString packageName(int id)
    {
        return c->scalar(QStringLiteral("SELECT Name FROM Packages WHERE ID = ?"), {id}).toString();
    }

private slots:
    // The sample data gives packages 0805 and THT, provider Shop and category capacitors, with
    // 0805 and Shop in use; the tests below refer to these.
    void init()
    {
        c = std::make_unique<CatalogueFixture>();
        QVERIFY(c->isOpen());
        c->fillSample();
    }
    void cleanup() { c.reset(); }

    // The two answers that are not Yes: a plain No, and NoButton for a box closed by Escape or by
    // its close button.
    void deleteNeedsAYes_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("No") << QMessageBox::No;
        QTest::newRow("Escape or closed") << QMessageBox::NoButton;
    }

    // Whatever is selected, only Yes may delete; the box also has to be titled "Warning!" and
    // treat Escape as No.
    void deleteNeedsAYes()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        c->addPackage(QStringLiteral("SOT-23"));
        ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
        QVERIFY(t.show());
        const QStringList before = CatalogueFixture::dump();
        t.click(t.rowOf(QStringLiteral("SOT-23")), 1);

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"), answer);
        t.view->deleteSelected();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(prompts.messages().first().title, QStringLiteral("Warning!"));
        QCOMPARE(prompts.messages().first().escapeButton, QMessageBox::No);
        QCOMPARE(CatalogueFixture::dump(), before);

        // Yes with nothing selected deletes nothing either.
        t.view->clearSelection();
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        t.view->deleteSelected();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // d is only used through its name in the view, which is why it is marked unused below.
    void selectedCellsDeleteTheirRowsOnceWithTheirLinks()
    {
        const int a = c->addPackage(QStringLiteral("A-pack")), b = c->addPackage(QStringLiteral("B-pack"));
        const int d = c->addPackage(QStringLiteral("D-pack"));
        c->linkCategoryPackage(c->catCapacitors, a);
        ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
        QVERIFY(t.show());
        // Two cells of one row and one cell of another.
        t.click(t.rowOf(QStringLiteral("A-pack")), 1);
        t.click(t.rowOf(QStringLiteral("A-pack")), 2, Qt::ControlModifier);
        t.click(t.rowOf(QStringLiteral("D-pack")), 2, Qt::ControlModifier);
        // Three selected cells on two rows give each row once in selectedRows.
        QCOMPARE(t.view->selectedRows(),
                 (QList<int>{t.rowOf(QStringLiteral("A-pack")), t.rowOf(QStringLiteral("D-pack"))}));

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        t.view->deleteSelected();
        VERIFY_PROMPTS(prompts);
        // A-pack and D-pack are both deleted, and A-pack's category link goes with it, so no link
        // row points to the removed package.
        QCOMPARE(c->column(QStringLiteral("SELECT ID FROM Packages ORDER BY ID")),
                 (QVariantList{c->pkg0805, c->pkgTht, b}));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Category_Packages WHERE Package_ID = ?"), {a})
                     .toInt(),
                 0);
        // The view lists the remaining names in sort order, not in ID order.
        QCOMPARE(t.names(),
                 (QStringList{QStringLiteral("0805"), QStringLiteral("B-pack"), QStringLiteral("THT")}));
        Q_UNUSED(d)
    }

    // When any selected row is in use, a second warning names the refusal and none of the selected
    // rows is deleted, not even the unused ones.
    void aUsedRowAmongTheSelectedDeletesNone()
    {
        const int spare = c->addPackage(QStringLiteral("Spare"));
        const int spareProvider = c->addProvider(QStringLiteral("Spare shop"));
        {
            ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
            QVERIFY(t.show());
            t.click(t.rowOf(QStringLiteral("Spare")), 1);
            t.click(t.rowOf(QStringLiteral("0805")), 1, Qt::ControlModifier);
            ScriptedPrompts prompts;
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                                  QMessageBox::Yes);
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Can't delete. Package used!"));
            t.view->deleteSelected();
            VERIFY_PROMPTS(prompts);
            // All three packages remain: 0805, THT and Spare.
            QCOMPARE(t.proxy.rowCount(), 3);
        }
        ReferenceTable<TableView_Providers> t(QStringLiteral("Providers"));
        QVERIFY(t.show());
        t.click(t.rowOf(QStringLiteral("Shop")), 1);
        // Shift-click selects the range from Shop to Spare shop, so both providers are selected.
        t.click(t.rowOf(QStringLiteral("Spare shop")), 2, Qt::ShiftModifier);
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Can't delete. Provider used!"));
        t.view->deleteSelected();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(c->column(QStringLiteral("SELECT ID FROM Providers ORDER BY ID")),
                 (QVariantList{c->provShop, spareProvider}));
        QCOMPARE(c->column(QStringLiteral("SELECT ID FROM Packages ORDER BY ID")),
                 (QVariantList{c->pkg0805, c->pkgTht, spare}));

        // The unused one alone goes.
        t.click(t.rowOf(QStringLiteral("Spare shop")), 1);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        t.view->deleteSelected();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(c->column(QStringLiteral("SELECT ID FROM Providers")), (QVariantList{c->provShop}));
    }

    void aNewRowIsWrittenOnlyWithAName()
    {
        ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
        QVERIFY(t.show());
        const QStringList before = CatalogueFixture::dump();

        // An empty name: no row, in the table or on screen.
        t.view->addRow();
        QVERIFY(t.editor());
        QCOMPARE(t.proxy.rowCount(), 3);
        // Confirming an empty name drops the pending row without writing anything.
        ReferenceTable<TableView_Packages>::typeAndConfirm(t.editor(), QString());
        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(t.proxy.rowCount(), 2);
        QVERIFY(!t.model.isDirty());

        // A name: written at once, found by its new ID where the sort put it,
        // and current.
        t.view->addRow();
        ReferenceTable<TableView_Packages>::typeAndConfirm(t.editor(), QStringLiteral("1206"));
        const QVariant id = c->scalar(QStringLiteral("SELECT ID FROM Packages WHERE Name = '1206'"));
        QVERIFY(id.isValid());
        QCOMPARE(t.view->rememberedId().toInt(), id.toInt());
        QCOMPARE(t.names(),
                 (QStringList{QStringLiteral("0805"), QStringLiteral("1206"), QStringLiteral("THT")}));
        QCOMPARE(t.view->currentIndex().row(), 1);
        QCOMPARE(t.view->selectedRows(), QList<int>{1});
        QVERIFY(t.view->selectionModel()->isRowSelected(1, QModelIndex()));
        QVERIFY(!t.view->isNewRow());
        QVERIFY(!t.model.isDirty());
    }

    void aRefusedNewRowIsReportedAndDropped()
    {
        // Another table's insert leaves the connection's last insert ID behind:
        // it must not be taken for the refused row's ID.
        c->addCategory(QStringLiteral("Decoy"));
        // The trigger refuses only the name 'bad', so the later add of 'good' shows that the view
        // recovered.
        QVERIFY(
            c->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Packages WHEN NEW.Name = 'bad' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
        QVERIFY(t.show());
        t.click(t.rowOf(QStringLiteral("THT")), 1);
        const QStringList before = CatalogueFixture::dump();
        ScriptedPrompts prompts;
        // The message box carries the database's error text from RAISE.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("refused"));
        t.view->addRow();
        ReferenceTable<TableView_Packages>::typeAndConfirm(t.editor(), QStringLiteral("bad"));
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(t.names(), (QStringList{QStringLiteral("0805"), QStringLiteral("THT")}));
        QVERIFY(!t.model.isDirty());
        // No ID is remembered after the refused insert.
        QVERIFY(!t.view->rememberedId().isValid());

        // The table goes on working.
        t.view->addRow();
        ReferenceTable<TableView_Packages>::typeAndConfirm(t.editor(), QStringLiteral("good"));
        QCOMPARE(t.names().size(), 3);
    }

    void anEditLeftByFocusLossIsKeptWhenAnotherRowIsDeleted()
    {
        const int spare = c->addPackage(QStringLiteral("Spare"));
        ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
        QVERIFY(t.show());
        QLineEdit *editor = t.openEditor(t.rowOf(QStringLiteral("THT")), 1);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("DIP-8"));
        // Leaving the cell for another widget commits the edit without Enter.
        QTest::mouseClick(t.elsewhere, Qt::LeftButton);
        // Lets the events from the click run, so the focus change closes the editor and commits
        // the text before the check.
        QCoreApplication::processEvents();
        QVERIFY(!t.editor());

        t.click(t.rowOf(QStringLiteral("Spare")), 1);
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        // Deleting another row must not drop the DIP-8 edit committed by focus loss.
        t.view->deleteSelected();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(packageName(c->pkgTht), QStringLiteral("DIP-8"));
        QVERIFY(!c->scalar(QStringLiteral("SELECT ID FROM Packages WHERE ID = ?"), {spare}).isValid());
        QCOMPARE(t.names(), (QStringList{QStringLiteral("0805"), QStringLiteral("DIP-8")}));
    }

    void editingARowSelectsItAgainWhereTheSortPutsIt()
    {
        ReferenceTable<TableView_Providers> t(QStringLiteral("Providers"));
        c->addProvider(QStringLiteral("Acme"));
        // Acme was added after the table model was built, so it is selected again to pick the row
        // up.
        t.model.select();
        QVERIFY(t.show());
        t.click(t.rowOf(QStringLiteral("Acme")), 1);
        // editRow opens the name editor on the current row. Renaming Acme to Zeta sorts it after
        // Shop, and the current and selected row follows it to row 1.
        t.view->editRow();
        ReferenceTable<TableView_Providers>::typeAndConfirm(t.editor(), QStringLiteral("Zeta"));
        QCOMPARE(t.names(), (QStringList{QStringLiteral("Shop"), QStringLiteral("Zeta")}));
        QCOMPARE(t.view->currentIndex().row(), 1);
        QVERIFY(t.view->selectionModel()->isRowSelected(1, QModelIndex()));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Providers WHERE Name = 'Zeta'")).toInt(), 1);
    }

    // Tab saves the edit, then edits the next cell of the same row, wherever
    // the sort has put it; Shift+Tab goes back the same way.
    void tabSavesAndMovesOnWithTheRow()
    {
        ReferenceTable<TableView_Providers> t(QStringLiteral("Providers"));
        c->addProvider(QStringLiteral("Acme"));
        t.model.select();
        QVERIFY(t.show());
        QLineEdit *editor = t.openEditor(t.rowOf(QStringLiteral("Acme")), 1);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Zeta"));
        // Tab writes Zeta at once; the row moves to index 1 and the editor opens on its link
        // column.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Providers WHERE Name = 'Zeta'")).toInt(), 1);
        QCOMPARE(t.names(), (QStringList{QStringLiteral("Shop"), QStringLiteral("Zeta")}));
        QVERIFY(t.editor());
        QCOMPARE(t.view->currentIndex(), t.proxy.index(1, 2));

        QTest::keyClicks(t.editor(), QStringLiteral("zeta.example"));
        // Backtab writes the link and returns to the name column of the same row, whose editor
        // shows the stored name.
        QTest::keyClick(t.editor(), Qt::Key_Backtab);
        QCoreApplication::processEvents();
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Providers WHERE Name = 'Zeta' AND "
                                          "[Link] = 'zeta.example'"))
                     .toInt(),
                 1);
        QVERIFY(t.editor());
        QCOMPARE(t.view->currentIndex(), t.proxy.index(1, 1));
        QCOMPARE(t.editor()->text(), QStringLiteral("Zeta"));
    }

    void checkedItemsAreShown()
    {
        ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
        // Checking is switched on in the model before the view sets its checked items; the view is
        // never shown for these checks.
        t.model.setCheckable(true);
        // 12345 matches no package and leaves every row unchecked except THT.
        t.view->setCheckedItems({c->pkgTht, 12345});
        QCOMPARE(t.proxy.index(t.rowOf(QStringLiteral("THT")), 1).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        QCOMPARE(t.proxy.index(t.rowOf(QStringLiteral("0805")), 1).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Unchecked));
        // createQuerySuffix_IN takes view rows and joins their IDs with ", "; rows 0 and 1 are
        // 0805 and THT in sort order.
        QCOMPARE(t.view->createQuerySuffix_IN({0, 1}),
                 QStringLiteral("%1, %2").arg(c->pkg0805).arg(c->pkgTht));
    }

    // A package, provider or parameter is named by its text without the
    // spaces around it; a name of spaces alone is no name.
    void blankNamesAreRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        // Pointers is the table behind TableView_Parameters, as the dispatch in the test below
        // shows.
        for (const char *table : {"Packages", "Providers", "Pointers"}) {
            QTest::addRow("%s, spaces", table) << table << "   "
                                               << "";
            QTest::addRow("%s, padded", table) << table << "  Reel 7  "
                                               << "Reel 7";
        }
    }
    // Picks the view type from the table name, since nameRows is a template over the view class.
    void blankNamesAreRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ScriptedPrompts prompts;
        if (table == QLatin1String("Packages"))
            nameRows<TableView_Packages>(table, typed, stored);
        else if (table == QLatin1String("Providers"))
            nameRows<TableView_Providers>(table, typed, stored);
        else
            nameRows<TableView_Parameters>(table, typed, stored);
        VERIFY_PROMPTS(prompts);
    }

    void theDelegateKeepsNamesAndClearsSecondColumns()
    {
        // Every package gets an image name first, so the one cleared below stands apart from those
        // kept.
        QVERIFY(c->exec(QStringLiteral("UPDATE Packages SET Image = 'old.png'")));
        ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
        QVERIFY(t.show());
        const int row = t.rowOf(QStringLiteral("THT"));

        // The name column uses a plain line edit, and confirming it empty keeps the stored name
        // THT.
        QLineEdit *name = t.openEditor(row, 1);
        QVERIFY(name);
        QVERIFY(!qobject_cast<LineEdit_ToolButton *>(name));
        ReferenceTable<TableView_Packages>::typeAndConfirm(name, QString());
        QCOMPARE(packageName(c->pkgTht), QStringLiteral("THT"));

        // The image column's editor is a LineEdit_ToolButton; confirming it empty clears only
        // THT's image, while 0805 keeps old.png.
        QLineEdit *image = t.openEditor(row, 2);
        QVERIFY(qobject_cast<LineEdit_ToolButton *>(image));
        ReferenceTable<TableView_Packages>::typeAndConfirm(image, QString());
        QCOMPARE(c->scalar(QStringLiteral("SELECT Image FROM Packages WHERE ID = ?"), {c->pkgTht}).toString(),
                 QString());
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT Image FROM Packages WHERE ID = ?"), {c->pkg0805}).toString(),
            QStringLiteral("old.png"));

        // The providers' link is a plain line edit.
        ReferenceTable<TableView_Providers> p(QStringLiteral("Providers"));
        QVERIFY(p.show());
        QLineEdit *link = p.openEditor(0, 2);
        QVERIFY(link);
        QVERIFY(!qobject_cast<LineEdit_ToolButton *>(link));
    }
};

// TestTableViewBase is declared in this .cpp, so its moc output is included below the main macro.
TRELVIK_TEST_MAIN(TestTableViewBase)
#include "tst_tableview_base.moc"
