/*
 * Tests TreeWidget_Editable against a throwaway catalogue database. Most tests insert rows with
 * fixed IDs, load them into a tree, act on it as a user or host would, and then compare four
 * things: the tree's shape as text, the table's rows, the count of database writes, and the
 * signals emitted. init builds a fresh CatalogueFixture before each test and cleanup drops it, so
 * no rows carry over between tests. ScriptedPrompts answers message boxes and file dialogs as
 * scripted, and VERIFY_PROMPTS checks that the expected ones came. Helpers in the anonymous
 * namespace print a tree as text and end in-place edits, while DropTree sends synthetic drag
 * events with a chosen source.
 */
#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/pendingfiles.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/elementdrag.h"
#include "trees/treewidget_editable.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

// Lets QVariant hold QTreeWidgetItem pointers, so the QSignalSpy on currentItemChanged can record
// them and the tests can read them back with value<QTreeWidgetItem *>().
Q_DECLARE_METATYPE(QTreeWidgetItem *)

namespace {

// The tree as text: each entry's name, its children in brackets, siblings
// separated by commas ("A(B,C(D)),E").
QString shapeOf(QTreeWidgetItem *parent)
{
    // Recurses depth-first over the children. For example, a parent holding B and C, where C holds
    // D, yields "B,C(D)".
    QStringList parts;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        // A leaf is written as its bare name, so brackets appear only where an entry has children;
        // a parent with no children yields an empty string.
        parts << (child->childCount() ? child->text(0) + QLatin1Char('(') + shapeOf(child) + QLatin1Char(')')
                                      : child->text(0));
    }
    return parts.join(QLatin1Char(','));
}

QString shapeOf(QTreeWidget &tree)
{
    // The invisible root holds the top-level entries, so the text lists them without a name for
    // the root itself.
    return shapeOf(tree.invisibleRootItem());
}

// Ends the open in-place edit as the user does: optionally types a name, then Enter.
bool finishEditing(QTreeWidget &tree, const QString *typed)
{
    // The in-place editor is the index widget on the current index; if no edit is open there, this
    // returns false so the caller's QVERIFY fails instead of going on.
    auto *editor = qobject_cast<QLineEdit *>(tree.indexWidget(tree.currentIndex()));
    if (!editor)
        return false;
    // A null pointer leaves the editor's text untouched, which covers both Enter on the proposed
    // name and closing a rename unchanged.
    if (typed)
        editor->setText(*typed);
    // The key goes to the editor itself, so the delegate sees the same Return a user would press.
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes its editor through a queued call.
    QCoreApplication::processEvents();
    return true;
}

// A drag cannot run in a test, so the test names the widget it comes from.
class DropTree : public TreeWidget_Editable
{
public:
    // Returned by dropSource, so the tree takes this object as the drag's origin; null stands for
    // a drag from outside the program.
    QObject *source = nullptr;

    // Turns on the view's drag and drop handling, so the synthetic events below reach the tree
    // instead of being ignored.
    DropTree() { setDragDropMode(QAbstractItemView::DragDrop); }

    // Enters the viewport, moves and drops there; the enter makes the
    // viewport the drop's target, as a real drag does. By default the drag
    // carries what an item view's drag of the tree's own entries carries.
    // Returns whether the tree took the drag on (or a drop would be refused
    // before it happens).
    bool drop(const QPoint &pos, Qt::DropAction action,
              const QString &format = QStringLiteral("application/x-qabstractitemmodeldatalist"))
    {
        // The mime data lives on the stack; it outlives all three events because sendEvent
        // delivers each of them before returning.
        QMimeData data;
        data.setData(format, QByteArray("2\n3\n"));
        // Both copy and move are offered, so the action set on each event decides which one the
        // tree sees.
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(action);
        // Enter, then move, then drop, in the order a real drag delivers them; each event carries
        // the same proposed action.
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        move.setDropAction(action);
        QApplication::sendEvent(viewport(), &move);
        QDropEvent event(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        event.setDropAction(action);
        QApplication::sendEvent(viewport(), &event);
        // Only the enter and move acceptance is returned. The drop's outcome is checked by the
        // callers through signals and the tree's shape.
        return enter.isAccepted() && move.isAccepted();
    }

protected:
    // The event is ignored; every drop reports the widget stored in source.
    QObject *dropSource(const QDropEvent *) const override { return source; }
};

} // namespace

// Private slots run as test functions in declaration order, with init before and cleanup after
// each one; the _data slots feed rows to the test of the same name.
class TestTreeWidgetEditable : public QObject
{
    Q_OBJECT

private:
    // Owned here and rebuilt for every test, so each test starts from an empty catalogue.
    std::unique_ptr<CatalogueFixture> catalogue;

    // Rows with fixed IDs, in the order given, as "ID:Name:Parent" ("-" for NULL).
    void insertLocations(const QStringList &rows, const QString &table = QStringLiteral("Location"))
    {
        // Rows are inserted one by one in the given order with explicit IDs, so a child may be
        // stored before its parent exists.
        for (const QString &row : rows) {
            // Fields are ID, name and parent; names must not contain ':' or the fields shift.
            const QStringList f = row.split(QLatin1Char(':'));
            // The table name is pasted into the SQL text while the values are bound. For example,
            // "2:B:1" binds (2, "B", 1), and a "-" parent binds a null QVariant, which stores
            // NULL.
            QVERIFY(catalogue->exec(
                QStringLiteral("INSERT INTO %1 (ID, Name, Parent_ID) VALUES (?, ?, ?)").arg(table),
                {f[0].toInt(), f[1], f[2] == QLatin1String("-") ? QVariant() : f[2].toInt()}));
        }
    }

    // The table's rows in ID order as "Name:Parent" ("-" for NULL).
    QString rowsOf(const QString &table)
    {
        // IFNULL prints a NULL parent as "-", and the inner ORDER BY makes the list follow IDs.
        // For example, rows A (1, NULL) and B (2, 1) give "A:-,B:1"; an empty table gives a null
        // value and so an empty string.
        return catalogue
            ->scalar(QStringLiteral("SELECT group_concat(Name || ':' || IFNULL(Parent_ID, '-'), ',') FROM "
                                    "(SELECT * FROM %1 ORDER BY ID)")
                         .arg(table))
            .toString();
    }

    // total_changes counts rows changed on this connection since it opened, so tests take the
    // difference around an action; a difference of 0 means nothing was written.
    int writes() { return catalogue->scalar(QStringLiteral("SELECT total_changes()")).toInt(); }

private slots:
    // Registered once at runtime, before any spy records a QTreeWidgetItem pointer.
    void initTestCase() { qRegisterMetaType<QTreeWidgetItem *>(); }

    void init()
    {
        catalogue = std::make_unique<CatalogueFixture>();
        // Every test relies on an open database; a failure here stops that test before it runs.
        QVERIFY(catalogue->isOpen());
    }
    void cleanup() { catalogue.reset(); }

    // Box (1) names Shelf (3) as parent, and Shelf names Cabinet (2), yet all are inserted before
    // their parents; loading must still nest them.
    void loadsChildrenStoredBeforeTheirParents()
    {
        insertLocations({"3:Shelf:2", "1:Box:3", "2:Cabinet:-", "4:Desk:-"});
        // Box gets an image name and Desk gets empty text, while Cabinet and Shelf keep NULL, so
        // the role checks below can tell the three apart.
        QVERIFY(catalogue->exec(QStringLiteral("UPDATE Location SET Image = 'box.png' WHERE ID = 1")));
        QVERIFY(catalogue->exec(QStringLiteral("UPDATE Location SET Image = '' WHERE ID = 4")));
        TreeWidget_Editable tree;
        // Checks the model's consistency as rows are inserted during the load, and reports
        // breaches as test failures.
        QAbstractItemModelTester tester(tree.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No prompt is scripted, so a warning raised during this load would fail VERIFY_PROMPTS.
        ScriptedPrompts prompts;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        QCOMPARE(shapeOf(tree), QStringLiteral("Cabinet(Shelf(Box)),Desk"));

        QTreeWidgetItem *box = tree.itemById(1);
        QVERIFY(box);
        // IdRole carries the table ID of each entry.
        QCOMPARE(box->data(0, TreeWidget_Editable::IdRole), QVariant(1));
        QCOMPARE(box->data(0, TreeWidget_Editable::ImageRole).toString(), QStringLiteral("box.png"));
        // No image and an empty image text stay apart: only the first is null.
        QVERIFY(tree.itemById(2)->data(0, TreeWidget_Editable::ImageRole).isNull());
        QVERIFY(!tree.itemById(4)->data(0, TreeWidget_Editable::ImageRole).isNull());
        // itemById also takes the ID as text and finds the same entry.
        QCOMPARE(tree.itemById(QStringLiteral("3")), tree.itemById(3));
        // An unknown ID yields null rather than an entry.
        QVERIFY(!tree.itemById(99));
        VERIFY_PROMPTS(prompts);
    }

    // Expects one warning that names every broken entry, while each broken entry still shows at
    // the top level.
    void showsOrphansAndLoopsAtTheTopLevelAndReportsThemOnce()
    {
        // 3's parent is missing, 4 is its own parent, 5 and 6 are each other's
        // parent; 7 hangs below a loop member and stays there. 8 is stored
        // top-level with Parent_ID 0, as other tools write it: no fault.
        insertLocations({"1:Root:-", "2:Child:1", "3:Orphan:99", "4:Self:4", "5:LoopA:6", "6:LoopB:5",
                         "7:Leaf:5", "8:Zero:0", "9:UnderZero:8"});
        TreeWidget_Editable tree;
        ScriptedPrompts prompts;
        // The names are expected in ID order (3 to 6). Leaf and UnderZero are not listed, since
        // their own parents exist.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Orphan, Self, LoopA, LoopB"));
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        // Root and Zero come first with their children, and then the broken entries in ID order;
        // Leaf stays under LoopA, whose link to LoopB is not followed.
        QCOMPARE(shapeOf(tree), QStringLiteral("Root(Child),Zero(UnderZero),Orphan,Self,LoopA(Leaf),LoopB"));
        // Leaf's path starts at LoopA, because LoopA now sits at the top level.
        QCOMPARE(tree.fullPath(7, QStringLiteral("/")), QStringLiteral("LoopA/Leaf"));
        VERIFY_PROMPTS(prompts);
        // The list of names is expected to end the message text, after a newline.
        QVERIFY2(prompts.messages().constFirst().text.endsWith(QLatin1String("\nOrphan, Self, LoopA, LoopB")),
                 qPrintable(prompts.messages().constFirst().text));
    }

    void failsOnATableItCannotRead()
    {
        TreeWidget_Editable tree;
        // An unknown table fails the load rather than giving an empty tree.
        QVERIFY(!tree.loadTree(QStringLiteral("NoSuchTable")));
        // A name that would close the bracket and add a second statement must also fail, and the
        // check below confirms that the Location table still answers a query.
        QVERIFY(!tree.loadTree(QStringLiteral("Location]; DROP TABLE [Location")));
        // The failed loads leave no entries behind.
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM Location")).isValid());
    }

    void listsDescendantsInPreOrderAndBuildsPaths()
    {
        insertLocations({"1:A:-", "2:B:1", "3:C:2", "4:D:1", "5:E:-"});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        QStringList names;
        // itemWithDescendants returns the entry followed by its subtree in pre-order: A, then B,
        // then B's child C, then D; E lies outside A and is not listed.
        for (QTreeWidgetItem *item : tree.itemWithDescendants(tree.itemById(1)))
            names << item->text(0);
        QCOMPARE(names, QStringList({"A", "B", "C", "D"}));
        QVERIFY(tree.itemWithDescendants(nullptr).isEmpty());

        // fullPath joins the names from the top level down with the given separator. A top-level
        // entry gives its own name, and an unknown ID gives a null QString.
        QCOMPARE(tree.fullPath(3, QStringLiteral("->")), QStringLiteral("A->B->C"));
        QCOMPARE(tree.fullPath(5, QStringLiteral("->")), QStringLiteral("E"));
        QCOMPARE(tree.fullPath(42, QStringLiteral("->")), QString());
    }

    void selectsByIdWithoutTellingTheHost()
    {
        insertLocations({"1:A:-", "2:B:1", "3:C:-"});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        // Every selection call below must leave this count at zero, which is checked at the end;
        // the host is not told of these changes.
        QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);
        tree.selectItemById(2);
        QCOMPARE(tree.currentItem(), tree.itemById(2));
        // An unknown ID leaves the current entry where it is.
        tree.selectItemById(77);
        QCOMPARE(tree.currentItem(), tree.itemById(2));
        // Takes a row among the top-level entries, not an ID: the rows are A and C, so row 1 is C
        // (ID 3).
        tree.selectTopLevelItem(1);
        QCOMPARE(tree.currentItem(), tree.itemById(3));

        tree.selectItemById(1);
        // rememberCurrentItem returns the entry it stored, here A.
        QCOMPARE(tree.rememberCurrentItem(), tree.itemById(1));
        tree.selectItemById(3);
        // Returns to A even though C was made current after the remembering.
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
        // The remembered entry, C, lies inside the subtree removed next.
        tree.rememberCurrentItem();
        QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);
        // Removing A also removes B and C, so none of the three IDs may still resolve, while D
        // survives.
        tree.removeItem(tree.itemById(1));
        for (int id : {1, 2, 3})
            QVERIFY2(!tree.itemById(id), qPrintable(QString::number(id)));
        QVERIFY(tree.itemById(4));
        QCOMPARE(shapeOf(tree), QStringLiteral("D"));
        // Removal moves the current entry without a signal to the host.
        QCOMPARE(changes.count(), 0);
        tree.restoreCurrentItem(); // the remembered entry was removed with the subtree
        // C's path is gone as well, since its ID is no longer known.
        QCOMPARE(tree.fullPath(3, QStringLiteral("/")), QString());
    }

    void clearingEmptiesTheTreeForAReload()
    {
        insertLocations({"1:A:-", "2:B:1"});
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        tree.selectItemById(2);
        tree.rememberCurrentItem();
        // Clearing drops the entries and their IDs; restoring afterwards must leave no current
        // entry, and a later load must rebuild the same tree.
        tree.clearTree();
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(!tree.itemById(1));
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
        // Reads the check-state role; an invalid QVariant means the entry has no checkbox at all.
        const auto state = [&tree](int id) { return tree.itemById(id)->data(0, Qt::CheckStateRole); };

        // The unknown ID 55 is skipped, and the states are set without any itemChanged signal.
        tree.setCheckedItems({2, 55});
        QCOMPARE(state(1).toInt(), int(Qt::Unchecked));
        QCOMPARE(state(2).toInt(), int(Qt::Checked));
        QCOMPARE(itemChanges.count(), 0);

        tree.checkAll();
        QCOMPARE(state(1).toInt(), int(Qt::Checked));
        QCOMPARE(state(3).toInt(), int(Qt::Checked));
        // Of A, B and C only A and C change state here, which gives two signals.
        QCOMPARE(itemChanges.count(), 2); // the one already checked is left alone
        tree.uncheckAll();
        // All three entries go from checked to unchecked, adding three signals for a total of 5.
        QCOMPARE(itemChanges.count(), 5);

        // Only the user-checkable flag is toggled; the check state stays as it is.
        tree.setItemsCheckable(false);
        QVERIFY(!(tree.itemById(1)->flags() & Qt::ItemIsUserCheckable));
        tree.setItemsCheckable(true);
        QVERIFY(tree.itemById(1)->flags() & Qt::ItemIsUserCheckable);

        // removeCheckBoxes clears the role so no box is drawn, and showCheckBoxes brings every box
        // back unchecked; neither emits itemChanged, so the count stays at 5.
        tree.removeCheckBoxes();
        QVERIFY(!state(1).isValid());
        tree.showCheckBoxes();
        QCOMPARE(state(3).toInt(), int(Qt::Unchecked));
        QCOMPARE(itemChanges.count(), 5);
    }

    void savingAnEntry_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed"); // "<default>": Enter on the proposed name
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("writes");
        // Counts currentItemChanged signals, which is what the host hears.
        QTest::addColumn<int>("hostChanges");

        // Every row starts from the Category table holding A (1) and B (2) under A, with B
        // current.
        QTest::newRow("rename to empty restores the name") << "rename"
                                                           << ""
                                                           << "A(B)"
                                                           << "A:-,B:1" << 0 << 0;
        QTest::newRow("rename to the same name writes nothing") << "rename"
                                                                << "B"
                                                                << "A(B)"
                                                                << "A:-,B:1" << 0 << 0;
        QTest::newRow("rename") << "rename"
                                << "C"
                                << "A(C)"
                                << "A:-,C:1" << 1 << 0;
        // The host hears of the new entry once when it is added, once when saved.
        QTest::newRow("new top-level entry") << "add"
                                             << "N"
                                             << "A(B),N"
                                             << "A:-,B:1,N:-" << 1 << 2;
        // Enter without typing keeps the proposed name, which for this tree is expected to be "New
        // category".
        QTest::newRow("new entry under the proposed name") << "add"
                                                           << "<default>"
                                                           << "A(B),New category"
                                                           << "A:-,B:1,New category:-" << 1 << 2;
        // The child is added under B, so its row names 2 as its parent.
        QTest::newRow("new child") << "addChild"
                                   << "N"
                                   << "A(B(N))"
                                   << "A:-,B:1,N:2" << 1 << 2;
        // The host lists the entry chosen before again; it used to be left
        // on the removed one while the tree showed another.
        QTest::newRow("empty new top-level entry removed, the one before current again")
            << "add"
            << ""
            << "A(B)"
            << "A:-,B:1" << 0 << 2;
        // The emptied child goes away, and B, its parent, is current again.
        QTest::newRow("empty new child removed, parent current again") << "addChild"
                                                                       << ""
                                                                       << "A(B)"
                                                                       << "A:-,B:1" << 0 << 2;
    }

    void savingAnEntry()
    {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QString, shape);
        QFETCH(QString, rows);
        QFETCH(int, writes);
        QFETCH(int, hostChanges);

        // The same helper fills the Category table instead of Location.
        insertLocations({"1:A:-", "2:B:1"}, QStringLiteral("Category"));
        TreeWidget_Editable tree;
        tree.setObjectName(QStringLiteral("treeWidget_category"));
        QVERIFY(tree.loadTree(QStringLiteral("Category")));
        // Expanding and showing the tree before editing lets the in-place editor open on a visible
        // row and take keys.
        tree.expandAll();
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // B is the entry renamed, the one a new entry is added beside, and the parent of a new
        // child.
        tree.selectItemById(2);
        ScriptedPrompts prompts;
        QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);
        // Taken after setup, so the fixture's own inserts are not counted.
        const int writesBefore = this->writes();

        if (action == QLatin1String("rename"))
            tree.editSection();
        else if (action == QLatin1String("add"))
            tree.addSection();
        else
            tree.addSubsection();
        // "<default>" passes null so the proposed text is kept; every other row types its name.
        QVERIFY(finishEditing(tree, typed == QLatin1String("<default>") ? nullptr : &typed));

        QCOMPARE(shapeOf(tree), shape);
        QCOMPARE(rowsOf(QStringLiteral("Category")), rows);
        QCOMPARE(this->writes() - writesBefore, writes);
        QCOMPARE(changes.count(), hostChanges);
        // No write after an add means the new entry was dropped, and the host's last signal must
        // name B.
        if (action != QLatin1String("rename") && !writes) {
            // A removed new entry leaves the host on the entry it was added from.
            QCOMPARE(tree.currentItem(), tree.itemById(2));
            QCOMPARE(changes.last().at(0).value<QTreeWidgetItem *>(), tree.itemById(2));
        }
        if (action != QLatin1String("rename") && writes) {
            // The saved entry is known by its new ID, and the host was told of it.
            const int id = catalogue->scalar(QStringLiteral("SELECT MAX(ID) FROM Category")).toInt();
            QTreeWidgetItem *item = tree.itemById(id);
            QVERIFY(item);
            QCOMPARE(item->data(0, TreeWidget_Editable::IdRole).toInt(), id);
            QCOMPARE(changes.last().at(0).value<QTreeWidgetItem *>(), item);
            // The final signal is expected to carry no previous entry.
            QVERIFY(!changes.last().at(1).value<QTreeWidgetItem *>());
        }
        VERIFY_PROMPTS(prompts);
    }

    // However the user ends an in-place edit, what the table holds is what
    // the tree shows, and the edited entry stays current.
    void anEditIsSavedHoweverItEnds_data()
    {
        QTest::addColumn<QString>("action"); // "rename" C, or "add" a top-level entry; "Cx" is typed
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("current"); // the current entry afterwards; empty: not checked
        // Renaming C keeps its ID, so Cx stays in C's place in ID order; a new entry gets ID 4 and
        // comes last.
        const QString renamed = QStringLiteral("A:-,Cx:-,E:-");
        const QString added = QStringLiteral("A:-,C:-,E:-,Cx:-");
        // Tab and Shift+Tab used to make the neighbour current first, so the
        // save read the neighbour: the rename was shown but not stored, and
        // the new entry stayed with ID 0.
        for (const char *ending : {"Return", "Tab", "Shift+Tab", "click elsewhere"}) {
            // Each of the four endings runs once for a rename and once for an add, and Cx must end
            // up current.
            QTest::addRow("rename, %s", ending) << "rename" << ending << renamed << "Cx";
            QTest::addRow("new entry, %s", ending) << "add" << ending << added << "Cx";
        }
        // E keeps its row while the edited entry sorts into place.
        QTest::newRow("rename, click on another entry") << "rename"
                                                        << "click E" << renamed << "E";
        // Clicking E makes E current while the typed name is still stored.
        QTest::newRow("new entry, click on another entry") << "add"
                                                           << "click E" << added << "E";
        // Escape stores nothing. A rename keeps C, and a new entry is discarded with C, the entry
        // it was added from, current again.
        QTest::newRow("rename, Escape") << "rename"
                                        << "Escape"
                                        << "A:-,C:-,E:-"
                                        << "C";
        QTest::newRow("new entry, Escape") << "add"
                                           << "Escape"
                                           << "A:-,C:-,E:-"
                                           << "C";
    }
    void anEditIsSavedHoweverItEnds()
    {
        QFETCH(QString, action);
        QFETCH(QString, ending);
        QFETCH(QString, rows);
        QFETCH(QString, current);
        insertLocations({"1:A:-", "2:C:-", "3:E:-"});
        // A real window with a second widget gives the "click elsewhere" ending a place to move
        // the focus to.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The layout hands the tree and the line edit to the window, so they are deleted with it.
        auto *tree = new TreeWidget_Editable;
        auto *elsewhere = new QLineEdit;
        layout->addWidget(tree);
        layout->addWidget(elsewhere);
        QVERIFY(tree->loadTree(QStringLiteral("Location")));
        // Sorted as in the main window: a new entry, empty at first, starts at the top.
        tree->setSortingEnabled(true);
        tree->sortByColumn(0, Qt::AscendingOrder);
        window.show();
        // The window must be active, or keys and focus changes never reach the editor.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        tree->setFocus();
        // C is the entry renamed, or the one the new entry is added beside.
        tree->selectItemById(2);
        ScriptedPrompts prompts;

        if (action == QLatin1String("rename"))
            tree->editSection();
        else
            tree->addSection();
        // QPointer turns null if the editor is deleted when the edit closes, so the later wait can
        // test it without touching freed memory.
        const QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
        QVERIFY(editor);
        // Without the focus, neither a key nor a click elsewhere would reach the editor as a user's does.
        QTRY_VERIFY(editor->hasFocus());
        // The expected rows show the typed text replacing the old name, not adding to it.
        QTest::keyClicks(editor, QStringLiteral("Cx"));

        if (ending == QLatin1String("click elsewhere")) {
            QTest::mouseClick(elsewhere, Qt::LeftButton);
        } else if (ending == QLatin1String("click E")) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree->visualItemRect(tree->itemById(3)).center());
        } else {
            // Parses the ending into a key and its modifiers by masking the first combination. For
            // example, "Shift+Tab" gives Key_Tab with ShiftModifier, and "Escape" gives Key_Escape
            // with none.
            const QKeySequence keys(ending);
            QTest::keyClick(editor, Qt::Key(keys[0] & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(keys[0] & Qt::KeyboardModifierMask));
        }
        // Return closes the editor through a queued call.
        QTRY_VERIFY(!editor || !editor->isVisible());

        // Compared only after the editor is gone, since the save happens as the edit closes.
        QCOMPARE(rowsOf(QStringLiteral("Location")), rows);
        // An empty expectation skips the check on the current entry.
        if (!current.isEmpty())
            QCOMPARE(tree->currentItem() ? tree->currentItem()->text(0) : QString(), current);
        // Every entry shown is known by the ID it has in the table.
        for (const QString &row : rows.split(QLatin1Char(','))) {
            const QString name = row.section(QLatin1Char(':'), 0, 0);
            const QVariant id =
                catalogue->scalar(QStringLiteral("SELECT ID FROM Location WHERE Name = ?"), {name});
            QVERIFY(tree->itemById(id));
            QCOMPARE(tree->itemById(id)->text(0), name);
        }
        // All rows here are top-level, so the count is the commas plus one: the "added" list has 3
        // commas and gives 4 entries.
        QCOMPARE(tree->topLevelItemCount(), rows.count(QLatin1Char(',')) + 1);
        VERIFY_PROMPTS(prompts);
    }

    void aNewSubCategoryGetsItsParentsLinksInOrder()
    {
        const int parent = catalogue->addCategory(QStringLiteral("Parent"));
        const int other = catalogue->addCategory(QStringLiteral("Other"));
        const int p1 = catalogue->addParameter(QStringLiteral("P1"));
        const int p2 = catalogue->addParameter(QStringLiteral("P2"));
        const int p3 = catalogue->addParameter(QStringLiteral("P3"));
        // Parent's parameter links are made in the order P3, P1, P2, so the child must keep that
        // link order rather than the parameter ID order.
        for (int p : {p3, p1, p2})
            catalogue->linkCategoryParameter(parent, p);
        // Other's link to P1 must not be copied to the child.
        catalogue->linkCategoryParameter(other, p1);
        catalogue->linkCategoryPackage(parent, catalogue->addPackage(QStringLiteral("0805")));
        catalogue->linkCategoryProvider(parent, catalogue->addProvider(QStringLiteral("Shop")));

        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Category")));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.selectItemById(parent);
        tree.addSubsection();
        const QString name = QStringLiteral("Child");
        QVERIFY(finishEditing(tree, &name));

        const QVariant child =
            catalogue->scalar(QStringLiteral("SELECT ID FROM Category WHERE Name = 'Child'"));
        QVERIFY(child.isValid());
        const QString links = QStringLiteral("SELECT %1 FROM %2 WHERE Category_ID = ? ORDER BY ID");
        // The child's parameter links, in ID order, must follow Parent's order.
        QCOMPARE(catalogue->column(links.arg("Pointer_ID", "Category_Pointers"), {child}),
                 QVariantList({p3, p1, p2}));
        // Parent's single package link and single provider link are copied once each.
        QCOMPARE(catalogue->column(links.arg("Package_ID", "Category_Packages"), {child}).size(), 1);
        QCOMPARE(catalogue->column(links.arg("Provider_ID", "Category_Providers"), {child}).size(), 1);

        // A new sub-location gets no links.
        const int cabinet = catalogue->addLocation(QStringLiteral("Cabinet"));
        TreeWidget_Editable locations;
        QVERIFY(locations.loadTree(QStringLiteral("Location")));
        locations.show();
        QVERIFY(QTest::qWaitForWindowExposed(&locations));
        locations.selectItemById(cabinet);
        locations.addSubsection();
        // Counted before the save, so the location's save can be shown to add no parameter links.
        const int linksBefore =
            catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM Category_Pointers")).toInt();
        QVERIFY(finishEditing(locations, &name));
        // The new location is stored under Cabinet's ID and nothing else changes.
        QCOMPARE(rowsOf(QStringLiteral("Location")), QStringLiteral("Cabinet:-,Child:%1").arg(cabinet));
        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM Category_Pointers")).toInt(),
                 linksBefore);
    }

    void failedWritesAreReportedAndUndone_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("hostChanges");
        // A failed INSERT leaves no entry behind and no made-up ID; the host
        // is back on the entry chosen before.
        QTest::newRow("insert of a top-level entry") << "BEFORE INSERT ON Category"
                                                     << "add"
                                                     << "A(B)"
                                                     << "A:-,B:1" << 2;
        QTest::newRow("insert of a child") << "BEFORE INSERT ON Category"
                                           << "addChild"
                                           << "A(B)"
                                           << "A:-,B:1" << 2;
        // The link copy and the entry are one change: the entry goes too.
        QTest::newRow("link copy") << "BEFORE INSERT ON Category_Providers"
                                   << "addChild"
                                   << "A(B)"
                                   << "A:-,B:1" << 2;
        // A failed UPDATE leaves the old name on screen, as in the table.
        QTest::newRow("rename") << "BEFORE UPDATE ON Category"
                                << "rename"
                                << "A(B)"
                                << "A:-,B:1" << 0;
    }

    void failedWritesAreReportedAndUndone()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, action);
        QFETCH(QString, shape);
        QFETCH(QString, rows);
        QFETCH(int, hostChanges);

        insertLocations({"1:A:-", "2:B:1"}, QStringLiteral("Category"));
        // B gets a provider and a package, so a new child under B copies both links, and the
        // provider trigger has something to refuse.
        catalogue->linkCategoryProvider(2, catalogue->addProvider(QStringLiteral("Shop")));
        catalogue->linkCategoryPackage(2, catalogue->addPackage(QStringLiteral("0805")));
        // The trigger aborts every statement it matches with "refused"; for example, "BEFORE
        // INSERT ON Category" refuses every insert into Category.
        QVERIFY(catalogue->exec(
            QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(trigger)));
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Category")));
        tree.expandAll();
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.selectItemById(2);
        QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);

        ScriptedPrompts prompts;
        // The warning is expected to name the saving method.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("void TreeWidget_Editable::saveItem()"));
        if (action == QLatin1String("rename"))
            tree.editSection();
        else if (action == QLatin1String("add"))
            tree.addSection();
        else
            tree.addSubsection();
        const QString name = QStringLiteral("N");
        QVERIFY(finishEditing(tree, &name));
        VERIFY_PROMPTS(prompts);

        QCOMPARE(shapeOf(tree), shape);
        QCOMPARE(rowsOf(QStringLiteral("Category")), rows);
        QCOMPARE(changes.count(), hostChanges);
        // After any refused write, B is current again.
        QCOMPARE(tree.currentItem(), tree.itemById(2));
        // Neither an unsaved ID 0 nor the next table ID 3 may name an entry.
        QVERIFY(!tree.itemById(0));
        QVERIFY(!tree.itemById(3));
        // Still one package link: the child's copied package link was undone along with the
        // refused provider link.
        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM Category_Packages")).toInt(), 1);
    }

    void locationImagesAreCopiedStoredAndRemoved()
    {
        insertLocations({"1:Cabinet:-"});
        // The source picture is made inside the fixture's folders and later chosen through the
        // scripted file dialog.
        const QString source = catalogue->folders().path(QStringLiteral("pictures/cab.png"));
        QVERIFY(QDir().mkpath(QFileInfo(source).absolutePath()));
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(source));
        // The copy is expected under the program folder, as the file check below shows for
        // "%AppDir%".
        GlobalSettings::defaultFolderImagesLocation = QStringLiteral("%AppDir%/Images_Location");
        GlobalSettings::fileBehaviorImagesLocation = 0;
        // After a successful add, this setting is expected to hold the folder the picture came
        // from.
        GlobalSettings::currentImagesLocationPath = catalogue->folders().workDir();

        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.selectItemById(1);
        QSignalSpy removed(&tree, &TreeWidget_Editable::imageRemoved);
        const QString image = QStringLiteral("SELECT Image FROM Location WHERE ID = 1");

        // Opened for renaming and closed unchanged: the image is still stored.
        tree.editSection();
        // Null keeps the name, so the rename closes unchanged and must not clear the stored image.
        QVERIFY(finishEditing(tree, nullptr));
        ScriptedPrompts prompts;
        prompts.expectFileDialog(source);
        tree.addImage();
        VERIFY_PROMPTS(prompts);
        // Only the file name is stored, not the path it was copied from.
        QCOMPARE(catalogue->scalar(image).toString(), QStringLiteral("cab.png"));
        QCOMPARE(tree.itemById(1)->data(0, TreeWidget_Editable::ImageRole).toString(),
                 QStringLiteral("cab.png"));
        QVERIFY(
            QFile::exists(catalogue->folders().programDir() + QStringLiteral("/Images_Location/cab.png")));
        QCOMPARE(GlobalSettings::currentImagesLocationPath, QFileInfo(source).absolutePath());

        // A copy that fails is reported, and the entry keeps its image.
        const QString blocker = catalogue->folders().path(QStringLiteral("blocker"));
        QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
        GlobalSettings::defaultFolderImagesLocation = blocker + QStringLiteral("/images");
        prompts.expectFileDialog(source);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Cannot copy the file"));
        tree.addImage();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(catalogue->scalar(image).toString(), QStringLiteral("cab.png"));
        QCOMPARE(tree.itemById(1)->data(0, TreeWidget_Editable::ImageRole).toString(),
                 QStringLiteral("cab.png"));

        // Another file takes the name while the image is copied: the entry
        // keeps its image, and the copy does not stay behind.
        GlobalSettings::defaultFolderImagesLocation = QStringLiteral("%AppDir%/Images_Location");
        const QString folder = catalogue->folders().programDir() + QStringLiteral("/Images_Location");
        const QString other = catalogue->folders().path(QStringLiteral("pictures/shelf.png"));
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(other));
        // The hook is called at named moments; at "copied" it writes another file under the name
        // shelf.png in the target folder, so the name is taken once the copy is done.
        PendingFiles::setCheckpoint([folder](const QString &moment) {
            QFile taken(folder + QStringLiteral("/shelf.png"));
            if (moment == QLatin1String("copied") && taken.open(QIODevice::WriteOnly))
                taken.write("someone else's");
        });
        prompts.expectFileDialog(other);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Cannot copy the file"));
        tree.addImage();
        // Cleared right away, so later copies run without the hook.
        PendingFiles::setCheckpoint({});
        VERIFY_PROMPTS(prompts);
        QCOMPARE(catalogue->scalar(image).toString(), QStringLiteral("cab.png"));
        QCOMPARE(tree.itemById(1)->data(0, TreeWidget_Editable::ImageRole).toString(),
                 QStringLiteral("cab.png"));
        // Hidden files are listed too, so a leftover temporary copy would show up here; only the
        // earlier image and the other file may remain.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"cab.png", "shelf.png"}));
        QFile taken(folder + QStringLiteral("/shelf.png"));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("someone else's"));

        // Removing clears the column to NULL and the role to null, and signals once, while the
        // copied file stays on disk.
        tree.removeImage();
        QVERIFY(catalogue->scalar(image).isNull());
        QVERIFY(tree.itemById(1)->data(0, TreeWidget_Editable::ImageRole).isNull());
        QCOMPARE(removed.count(), 1);
        QVERIFY(
            QFile::exists(catalogue->folders().programDir() + QStringLiteral("/Images_Location/cab.png")));
        VERIFY_PROMPTS(prompts);
        // The settings are static and shared across tests, so they are reset before the next test.
        GlobalSettings::clear();
    }

    void theMarkerShowsTheImageAsATooltip()
    {
        insertLocations({"1:Cabinet:-", "2:Shelf:-"});
        // The doubled quote stores the name it's.png; the tooltip path below must carry the
        // apostrophe as stored.
        QVERIFY(catalogue->exec(QStringLiteral("UPDATE Location SET Image = 'it''s.png' WHERE ID = 1")));
        QVERIFY(catalogue->exec(QStringLiteral("UPDATE Location SET Image = '' WHERE ID = 2")));
        GlobalSettings::defaultFolderImagesLocation = QStringLiteral("%AppDir%/Images_Location");
        TreeWidget_Editable tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // Sends a plain mouse move dx pixels from the left edge of the entry's row, at the row's
        // vertical centre.
        const auto hover = [&tree](int id, int dx) {
            const QRect rect = tree.visualItemRect(tree.itemById(id));
            const QPoint pos(rect.left() + dx, rect.center().y());
            QMouseEvent move(QEvent::MouseMove, pos, tree.viewport()->mapToGlobal(pos), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree.viewport(), &move);
        };

        // A hidden tooltip fades out on a timer, so the cases that show none come first.
        hover(2, 8); // a marker, but an empty image name
        QVERIFY(!QToolTip::isVisible());
        // Sixty pixels in lies past the marker, so no tooltip shows there.
        hover(1, 60); // beside the marker
        QVERIFY(!QToolTip::isVisible());
        hover(1, 8);
        QVERIFY(QToolTip::isVisible());
        // The text must be the same one FilesAndFolders builds for the image's full path under the
        // program folder.
        QCOMPARE(QToolTip::text(),
                 FilesAndFolders::imageToolTip(catalogue->folders().programDir() +
                                               QStringLiteral("/Images_Location/it's.png")));
        GlobalSettings::clear();
    }

    void dropsFromAnElementTableReachTheHost()
    {
        insertLocations({"1:A:-", "2:B:-"});
        DropTree tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        tree.resize(300, 400);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QSignalSpy dropped(&tree, &TreeWidget_Editable::dropped);
        QSignalSpy moved(&tree, &TreeWidget_Editable::internalDrop);
        // onB is the centre of B's row; empty is a point near the bottom of a 400-pixel view that
        // holds only two rows.
        const QPoint onB = tree.visualItemRect(tree.itemById(2)).center();
        const QPoint empty(10, tree.viewport()->height() - 10);

        QWidget elementTable;
        // Marks the widget as an element table, which is what the tree checks on a drop's source.
        elementTable.setProperty(TreeWidget_Editable::ElementTableProperty, true);
        tree.source = &elementTable;
        // An element table's drag carries the element IDs alone; the tree
        // takes it on, or the drop would never come.
        const QString elements = QLatin1String(ElementDrag::MimeType);
        // Both a move and a copy are taken on. The drop on B signals 2, and the drop on the empty
        // area signals 0.
        QVERIFY(tree.drop(onB, Qt::MoveAction, elements));
        QVERIFY(tree.drop(empty, Qt::CopyAction, elements));
        QCOMPARE(dropped.count(), 2);
        QCOMPARE(dropped.at(0).at(0), QVariant(2));
        QCOMPARE(dropped.at(1).at(0), QVariant(0));

        // Another tree's entry, or a drag from outside the program, does nothing.
        TreeWidget_Editable otherTree;
        // Drags from another tree and from outside are both tried; neither may emit a signal or
        // move an entry.
        for (QObject *source : {static_cast<QObject *>(&otherTree), static_cast<QObject *>(nullptr)}) {
            tree.source = source;
            tree.drop(onB, Qt::MoveAction);
        }
        QCOMPARE(dropped.count(), 2);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(shapeOf(tree), QStringLiteral("A,B"));
    }

    void movingAnEntryInsideTheTree_data()
    {
        QTest::addColumn<int>("moved");
        QTest::addColumn<QString>("target"); // an ID, or "empty" for the empty area
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QVariantList>("signalled"); // internalDrop's argument, when emitted

        // D goes under C after the question is answered Yes, and internalDrop carries C's ID.
        QTest::newRow("below another entry")
            << 4 << "3" << int(Qt::MoveAction) << int(QMessageBox::Yes) << "A(B(C(D)))" << QVariantList{3};
        // B moves to the top level with its child C and is placed after D, and internalDrop
        // carries a null QVariant.
        QTest::newRow("to the top level") << 2 << "empty" << int(Qt::MoveAction) << int(QMessageBox::Yes)
                                          << "A,D,B(C)" << QVariantList{QVariant()};
        QTest::newRow("question answered No")
            << 4 << "3" << int(Qt::MoveAction) << int(QMessageBox::No) << "A(B(C)),D" << QVariantList();
        // No question is asked when the entry already sits below the target, and nothing moves.
        QTest::newRow("onto its own parent")
            << 3 << "2" << int(Qt::MoveAction) << 0 << "A(B(C)),D" << QVariantList();
        // Below itself would write a loop of parents into the table.
        QTest::newRow("into its own subtree")
            << 1 << "3" << int(Qt::MoveAction) << 0 << "A(B(C)),D" << QVariantList();
        // A Ctrl-drag inside the tree is refused without a question.
        QTest::newRow("a copy (Ctrl-drag) moves nothing")
            << 1 << "4" << int(Qt::CopyAction) << 0 << "A(B(C)),D" << QVariantList();
    }

    void movingAnEntryInsideTheTree()
    {
        QFETCH(int, moved);
        QFETCH(QString, target);
        QFETCH(int, action);
        QFETCH(int, answer);
        QFETCH(QString, shape);
        QFETCH(QVariantList, signalled);

        insertLocations({"1:A:-", "2:B:1", "3:C:2", "4:D:-"});
        DropTree tree;
        QVERIFY(tree.loadTree(QStringLiteral("Location")));
        tree.expandAll();
        tree.resize(300, 400);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // The tree itself is the source, so each drop counts as a move inside the tree.
        tree.source = &tree;
        // The moved entry is made current before the spies start, so this change is not counted.
        tree.setCurrentItem(tree.itemById(moved));
        QSignalSpy internalDrops(&tree, &TreeWidget_Editable::internalDrop);
        QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);

        ScriptedPrompts prompts;
        // Only rows that expect a move script the warning, answered with the row's button; an
        // unexpected question fails VERIFY_PROMPTS.
        if (answer)
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Selected section will be moved to '"),
                                  QMessageBox::StandardButton(answer));
        const QPoint pos = target == QLatin1String("empty")
                               ? QPoint(10, tree.viewport()->height() - 10)
                               : tree.visualItemRect(tree.itemById(target)).center();
        tree.drop(pos, Qt::DropAction(action));
        VERIFY_PROMPTS(prompts);

        QCOMPARE(shapeOf(tree), shape);
        QCOMPARE(internalDrops.count(), signalled.size());
        // With no move, the host must not hear of any change.
        if (signalled.isEmpty()) {
            QCOMPARE(changes.count(), 0);
            return;
        }
        // The new parent's ID, or a null QVariant for the top level.
        QCOMPARE(internalDrops.first().first(), signalled.first());
        QCOMPARE(tree.currentItem(), tree.itemById(moved));
        // A completed move tells the host exactly once, naming the moved entry.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().value<QTreeWidgetItem *>(), tree.itemById(moved));
    }
};

// Defines main for this test class; the moc include that follows is needed because the Q_OBJECT
// class is declared in this .cpp file.
TRELVIK_TEST_MAIN(TestTreeWidgetEditable)
#include "tst_treewidget_editable.moc"
