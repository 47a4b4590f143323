/*
 * Drives the File menu's import end to end through MainWindow with scripted prompts. One case
 * builds a workbook with a Python script, maps its columns in the import dialog, and checks four
 * things: the new rows are stored, each tree lists every stored row once, both trees keep their
 * selection, and new categories land below "Import". The other case feeds an unreadable file and
 * expects a warning that names it, with the catalogue dump unchanged. The helpers compare a tree's
 * item IDs with a table's IDs.
 */
#include "app/globalsettings.h"
#include "exchange/combobox_unique.h"
#include "exchange/dialog_import.h"
#include "mainwindow/mainwindow.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/treewidget_editable.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>

namespace {
// Collects the IdRole value of column 0 from every item at any depth, not only the top level.
QList<int> treeIds(const QTreeWidget *tree)
{
    QList<int> ids;
    // The iterator takes a non-const tree, hence the const_cast; it only reads.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        ids << (*it)->data(0, TreeWidget_Editable::IdRole).toInt();
    return ids;
}

QList<int> tableIds(const QString &table)
{
    QList<int> ids;
    // Runs on QSqlQuery's default connection.
    QSqlQuery query(QStringLiteral("SELECT ID FROM [%1]").arg(table));
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

// Every stored entry listed exactly once.
bool listsEveryEntryOnce(const QTreeWidget *tree, const QString &table)
{
    QList<int> listed = treeIds(tree);
    QList<int> stored = tableIds(table);
    // Sorting makes the check ignore tree order, yet a duplicated or missing item still fails:
    // listed [1,3,3] against stored [1,3] compares unequal.
    std::sort(listed.begin(), listed.end());
    std::sort(stored.begin(), stored.end());
    return listed == stored;
}
} // namespace

// The File menu's import, from the file choice to the window brought up to date.
class tst_ImportCommand : public QObject
{
    Q_OBJECT

private slots:
    void init() { GlobalSettings::clear(); }
    void cleanup() { GlobalSettings::clear(); }
    void anImportShowsItsEntriesAndKeepsTheCurrentOnes();
    void anUnreadableWorkbookIsNamedAndNothingOpens();
};

void tst_ImportCommand::anImportShowsItsEntriesAndKeepsTheCurrentOnes()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    db.fillSample();
    const QString path = db.folders().path(QStringLiteral("new parts.xlsx"));
    // The sheet's "Resistors" exists elsewhere: a new one goes below "Import".
    const char *script = R"(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
for row in [['Part', 'Group', 'Place'], ['R 1k', 'Resistors', 'Box'], ['R 2k', 'resistors', 'Box'],
            ['LED', 'Optics', 'Shelf']]:
    sheet.append(row)
book.save(sys.argv[1])
)";
    QByteArray output;
    QVERIFY(ExchangeTesting::runPython(QString::fromLatin1(script), {path}, &output));

    MainWindow window;
    MainWindowParts parts(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    parts.categories->selectItemById(db.catCapacitors);
    parts.locations->selectItemById(db.locDrawer2);

    ScriptedPrompts prompts;
    prompts.expectFileDialog(path);
    prompts.expectDialog([](QDialog &dialog) {
        dialog.show();
        const QList<ComboBox_Unique *> combos = dialog.findChildren<ComboBox_Unique *>();
        for (ComboBox_Unique *combo : combos) {
            const int column = combo->property("column").toInt();
            combo->setCurrentIndex(column == 0 ? 1 : column == 1 ? 6 : 5); // Name, Category, Location
        }
        auto *table = dialog.findChild<QTableView *>(QStringLiteral("tableView_import"));
        table->setFocus();
        // Ctrl+A selects every row of the import table before the import button is pressed.
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_import")),
                          Qt::LeftButton);
        // The dialog's result is passed back so the scripted prompt sees how it closed.
        return dialog.result();
    });
    action(window, "actionImport")->trigger();
    VERIFY_PROMPTS(prompts);

    // The four elements present before, plus the sheet's three data rows; the header row adds
    // none.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 4 + 3);
    QVERIFY(listsEveryEntryOnce(parts.categories, QStringLiteral("Category")));
    QVERIFY(listsEveryEntryOnce(parts.locations, QStringLiteral("Location")));
    // The import must leave the selections made before it was triggered in place.
    QCOMPARE(MainWindowParts::currentId(parts.categories), db.catCapacitors);
    QCOMPARE(MainWindowParts::currentId(parts.locations), db.locDrawer2);
    const int importRoot = db.scalar(QStringLiteral("SELECT ID FROM Category WHERE Name = 'Import'")).toInt();
    QTreeWidgetItem *root = parts.categories->itemById(importRoot);
    QVERIFY(root);
    // The sheet spells resistors with two cases, yet only two children appear, so both rows share
    // one new category.
    QCOMPARE(root->childCount(), 2); // "Resistors" and "Optics"
}

void tst_ImportCommand::anUnreadableWorkbookIsNamedAndNothingOpens()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    db.fillSample();
    const QStringList before = CatalogueFixture::dump();
    const QString path = db.folders().path(QStringLiteral("notes.xls"));
    // Eighteen bytes: an eight-byte header followed by the ten characters " truncated".
    QVERIFY(ExchangeTesting::writeFile(path, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 truncated", 18)));

    MainWindow window;
    ScriptedPrompts prompts;
    prompts.expectFileDialog(path);
    prompts.expectMessage(QMessageBox::Warning, QStringLiteral("notes.xls"));
    action(window, "actionImport")->trigger();
    VERIFY_PROMPTS(prompts);
    // An identical dump shows the failed import wrote nothing to the catalogue.
    QCOMPARE(CatalogueFixture::dump(), before);
}

TRELVIK_TEST_MAIN(tst_ImportCommand)
#include "tst_importcommand.moc"
