/*
 * Tests TreeWidget_Editable against rows written into the Location table of a fresh
 * CatalogueFixture, which init creates and cleanup drops for each test. The tests cover loading
 * children stored before their parents, showing orphans and loops at the top level with one
 * warning, lookups by ID, full paths, pre-order descendants, selecting without signals, removing a
 * subtree, clearing and check boxes. shapeOf turns the tree into a string so whole structures are
 * compared in one step.
 */
#include "mainwindow/treewidget_editable.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

// Together with the registration in initTestCase, this lets QSignalSpy store the item pointers
// carried by the tree's signals.
Q_DECLARE_METATYPE(QTreeWidgetItem *)

namespace {

// The tree as text: each entry's name, its children in brackets, siblings
// separated by commas ("A(B,C(D)),E").
QString shapeOf(QTreeWidgetItem *parent)
{
    // Recursion adds each child's children in brackets after its name; an entry without children
    // is just its name, and an empty parent gives an empty string.
    QStringList parts;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        parts << (child->childCount() ? child->text(0) + QLatin1Char('(') + shapeOf(child) + QLatin1Char(')')
                                      : child->text(0));
    }
    return parts.join(QLatin1Char(','));
}

QString shapeOf(QTreeWidget &tree)
{
    // The invisible root makes the top-level entries siblings at the outermost level.
    return shapeOf(tree.invisibleRootItem());
}

} // namespace

class TestTreeWidgetEditable : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CatalogueFixture> catalogue;

    // Rows with fixed IDs, in the order given, as "ID:Name:Parent" ("-" for NULL).
    void insertLocations(const QStringList &rows)
    {
        for (const QString &row : rows) {
            // Fields are split on ':', so names here cannot contain one; "-" becomes a null
            // QVariant, stored as NULL.
            const QStringList f = row.split(QLatin1Char(':'));
            QVERIFY(catalogue->exec(
                QStringLiteral("INSERT INTO Location (ID, Name, Parent_ID) VALUES (?, ?, ?)"),
                {f[0].toInt(), f[1], f[2] == QLatin1String("-") ? QVariant() : f[2].toInt()}));
        }
    }

private slots:
    void initTestCase() { qRegisterMetaType<QTreeWidgetItem *>(); }

    void init()
    {
        catalogue = std::make_unique<CatalogueFixture>();
        QVERIFY(catalogue->isOpen());
    }
    void cleanup() { catalogue.reset(); }

    void loadsChildrenStoredBeforeTheirParents()
    {
        // Each child is stored before its parent, and Box comes before Shelf, so loading must not
        // depend on row order; one row gets an image and another an empty image text.
        insertLocations({"3:Shelf:2", "1:Box:3", "2:Cabinet:-", "4:Desk:-"});
        QVERIFY(catalogue->exec(QStringLiteral("UPDATE Location SET Image = 'box.png' WHERE ID = 1")));
        QVERIFY(catalogue->exec(QStringLiteral("UPDATE Location SET Image = '' WHERE ID = 4")));
        TreeWidget_Editable tree;
        // Checks the model's consistency through every change made by the load.
        QAbstractItemModelTester tester(tree.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ScriptedPrompts prompts;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        QCOMPARE(shapeOf(tree), QStringLiteral("Cabinet(Shelf(Box)),Desk"));

        QTreeWidgetItem *box = tree.itemById(1);
        QVERIFY(box);
        QCOMPARE(box->data(0, TreeWidget_Editable::IdRole), QVariant(1));
        QCOMPARE(box->data(0, TreeWidget_Editable::ImageRole).toString(), QStringLiteral("box.png"));
        // No image and an empty image text stay apart: only the first is null.
        QVERIFY(tree.itemById(2)->data(0, TreeWidget_Editable::ImageRole).isNull());
        QVERIFY(!tree.itemById(4)->data(0, TreeWidget_Editable::ImageRole).isNull());
        // The string form of an ID finds the same entry as the number.
        QCOMPARE(tree.itemById(QStringLiteral("3")), tree.itemById(3));
        QVERIFY(!tree.itemById(99));
        VERIFY_PROMPTS(prompts);
    }

    void showsOrphansAndLoopsAtTheTopLevelAndReportsThemOnce()
    {
        // 3's parent is missing, 4 is its own parent, 5 and 6 are each other's
        // parent; 7 hangs below a loop member and stays there.
        insertLocations(
            {"1:Root:-", "2:Child:1", "3:Orphan:99", "4:Self:4", "5:LoopA:6", "6:LoopB:5", "7:Leaf:5"});
        TreeWidget_Editable tree;
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Orphan, Self, LoopA, LoopB"));
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        QCOMPARE(shapeOf(tree), QStringLiteral("Root(Child),Orphan,Self,LoopA(Leaf),LoopB"));
        QCOMPARE(tree.fullPath(7, QStringLiteral("/")), QStringLiteral("LoopA/Leaf"));
        VERIFY_PROMPTS(prompts);
    }

    void failsOnATableItCannotRead()
    {
        TreeWidget_Editable tree;
        QVERIFY(!tree.loadTree(QStringLiteral("NoSuchTable")));
        // A table name carrying brackets fails to load as well, and the Location table still
        // answers a count afterwards.
        QVERIFY(!tree.loadTree(QStringLiteral("Location]; DROP TABLE [Location")));
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM Location")).isValid());
    }

    void listsDescendantsInPreOrderAndBuildsPaths()
    {
        insertLocations({"1:A:-", "2:B:1", "3:C:2", "4:D:1", "5:E:-"});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        QStringList names;
        for (QTreeWidgetItem *item : tree.itemWithDescendants(tree.itemById(1)))
            names << item->text(0);
        QCOMPARE(names, QStringList({"A", "B", "C", "D"}));
        // A null item gives an empty list.
        QVERIFY(tree.itemWithDescendants(nullptr).isEmpty());

        QCOMPARE(tree.fullPath(3, QStringLiteral("->")), QStringLiteral("A->B->C"));
        QCOMPARE(tree.fullPath(5, QStringLiteral("->")), QStringLiteral("E"));
        // An unknown ID gives an empty path.
        QCOMPARE(tree.fullPath(42, QStringLiteral("->")), QString());
    }

    void selectsByIdWithoutTellingTheHost()
    {
        insertLocations({"1:A:-", "2:B:1", "3:C:-"});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        // The spy shows that none of the selection calls below emits currentItemChanged.
        QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);
        tree.selectItemById(2);
        QCOMPARE(tree.currentItem(), tree.itemById(2));
        // An unknown ID leaves the current entry where it is.
        tree.selectItemById(77);
        QCOMPARE(tree.currentItem(), tree.itemById(2));
        // Top-level index 1 is C, the second top-level entry after A.
        tree.selectTopLevelItem(1);
        QCOMPARE(tree.currentItem(), tree.itemById(3));

        tree.selectItemById(1);
        QCOMPARE(tree.rememberCurrentItem(), tree.itemById(1));
        tree.selectItemById(3);
        tree.restoreCurrentItem();
        QCOMPARE(tree.currentItem(), tree.itemById(1));
        QCOMPARE(changes.count(), 0);
    }

    void removingASubtreeForgetsEveryIdInIt()
    {
        insertLocations({"1:A:-", "2:B:1", "3:C:2", "4:D:-"});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        tree.selectItemById(3);
        tree.rememberCurrentItem();
        QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);
        // Removing A also takes its child B and grandchild C, and their IDs no longer resolve.
        tree.removeItem(tree.itemById(1));
        for (int id : {1, 2, 3})
            QVERIFY2(!tree.itemById(id), qPrintable(QString::number(id)));
        QVERIFY(tree.itemById(4));
        QCOMPARE(shapeOf(tree), QStringLiteral("D"));
        QCOMPARE(changes.count(), 0);
        tree.restoreCurrentItem(); // the remembered entry was removed with the subtree
        QCOMPARE(tree.fullPath(3, QStringLiteral("/")), QString());
    }

    void clearingEmptiesTheTreeForAReload()
    {
        insertLocations({"1:A:-", "2:B:1"});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        tree.selectItemById(2);
        tree.rememberCurrentItem();
        tree.clearTree();
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(!tree.itemById(1));
        // After a clear, restoring leaves no current entry.
        tree.restoreCurrentItem();
        QVERIFY(!tree.currentItem());
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        QCOMPARE(shapeOf(tree), QStringLiteral("A(B)"));
    }

    void checkBoxesChangeSilentlyExceptCheckAllAndUncheckAll()
    {
        insertLocations({"1:A:-", "2:B:1", "3:C:-"});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        QSignalSpy itemChanges(&tree, &QTreeWidget::itemChanged);
        const auto state = [&tree](int id) { return tree.itemById(id)->data(0, Qt::CheckStateRole); };

        // The unknown ID 55 is ignored, and setting the checks emits no itemChanged.
        tree.setCheckedItems({2, 55});
        QCOMPARE(state(1).toInt(), int(Qt::Unchecked));
        QCOMPARE(state(2).toInt(), int(Qt::Checked));
        QCOMPARE(itemChanges.count(), 0);

        tree.checkAll();
        QCOMPARE(state(1).toInt(), int(Qt::Checked));
        QCOMPARE(state(3).toInt(), int(Qt::Checked));
        QCOMPARE(itemChanges.count(), 2); // the one already checked is left alone
        tree.uncheckAll();
        // All three entries were checked, so each changes and the count rises from 2 to 5.
        QCOMPARE(itemChanges.count(), 5);

        tree.setItemsCheckable(false);
        QVERIFY(!(tree.itemById(1)->flags() & Qt::ItemIsUserCheckable));
        tree.setItemsCheckable(true);
        QVERIFY(tree.itemById(1)->flags() & Qt::ItemIsUserCheckable);

        // Removing the check boxes clears the check-state data; showing them again sets Unchecked,
        // and neither step emits itemChanged.
        tree.removeCheckBoxes();
        QVERIFY(!state(1).isValid());
        tree.showCheckBoxes();
        QCOMPARE(state(3).toInt(), int(Qt::Unchecked));
        QCOMPARE(itemChanges.count(), 5);
    }
};

TRELVIK_TEST_MAIN(TestTreeWidgetEditable)
#include "tst_treewidget_editable.moc"
