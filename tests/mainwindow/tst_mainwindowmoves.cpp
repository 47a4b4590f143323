/*
 * Tests how the main window moves selected elements to another category or location, stores a
 * location dragged in its tree, and deletes tree entries. Each test builds a small catalogue with
 * MoveCatalogue, opens a MainWindow, and picks a tree entry and a selection through
 * MainWindowParts. It then emits a tree's dropped or internalDrop signal, or invokes a delete
 * slot, while ScriptedPrompts answers the expected message boxes. Results are checked in the
 * database (state(), dump() or direct queries) and in what the list and the trees show afterwards.
 * init clears GlobalSettings so each test starts from the same settings.
 */
#include "app/globalsettings.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QCoreApplication>

using namespace Catalogue;

namespace {

// Categories A {p1, p2}, B {p2, p3} and C {p1, p3} below one parent "All"
// that has no parameter of its own, so choosing "All" lists the elements of
// both A and B.
struct MoveCatalogue
{
    // Builds the hierarchy the tests rely on: "All" above A and B, C at the top level, Box below
    // Shelf, and Other at the top level with no children. Every id is kept in a field.
    MoveCatalogue()
    {
        all = db.addCategory(QStringLiteral("All"));
        a = db.addCategory(QStringLiteral("A"), all);
        b = db.addCategory(QStringLiteral("B"), all);
        c = db.addCategory(QStringLiteral("C"));
        shelf = db.addLocation(QStringLiteral("Shelf"));
        box = db.addLocation(QStringLiteral("Box"), shelf);
        other = db.addLocation(QStringLiteral("Other"));
        // The loop writes through pointers so that one call serves all three parameters; the name
        // is picked by comparing addresses, giving "P1", "P2" and "P3".
        for (int *parameter : {&p1, &p2, &p3})
            *parameter = db.addParameter(QStringLiteral("P%1").arg(parameter == &p1   ? 1
                                                                   : parameter == &p2 ? 2
                                                                                      : 3));
        kilo = db.addUnit(QStringLiteral("k"));
        mega = db.addUnit(QStringLiteral("M"));
        // These links decide which parameters each category offers. A and B share only p2, A and C
        // share only p1, and B and C share only p3, so each move in the data rows keeps a
        // different value.
        const QList<QPair<int, int>> links = {{a, p1}, {a, p2}, {b, p2}, {b, p3}, {c, p1}, {c, p3}};
        for (const auto &[category, parameter] : links)
            db.linkCategoryParameter(category, parameter);
        elementA = db.addElement({QStringLiteral("Element A"), a, shelf, 1});
        elementB = db.addElement({QStringLiteral("Element B"), b, box, 1});
        // Each stored value is distinct (1 to 4), and the two elements use opposite units for p2.
        // A kept p2 on element A must therefore show 2 with M, never 3 with k.
        db.setValue(elementA, p1, 1, kilo);
        db.setValue(elementA, p2, 2, mega);
        db.setValue(elementB, p2, 3, kilo);
        db.setValue(elementB, p3, 4, mega);
    }

    // "category|p1|p2|p3|unit text" of an element.
    QString state(int element)
    {
        // The first field is the category id as text; an element without a category gives an empty
        // field.
        QStringList fields{
            db.scalar(QStringLiteral("SELECT Category_ID FROM elements WHERE ID = ?"), {element}).toString()};
        // Each parameter has its own column, named after its id. A value that was cleared reads as
        // a null QVariant and becomes an empty field, so element A moved to C gives
        // "<C>|1|||<units>".
        for (int parameter : {p1, p2, p3})
            fields << db.scalar(QStringLiteral("SELECT Parameter_%1 FROM Parameters WHERE Element_ID = ?")
                                    .arg(parameter),
                                {element})
                          .toString();
        fields << db.scalar(QStringLiteral("SELECT ParamID_UnitID FROM Parameters WHERE Element_ID = ?"),
                            {element})
                      .toString();
        return fields.join(QLatin1Char('|'));
    }
    QString units(std::initializer_list<QPair<int, int>> entries) const
    {
        QString text;
        for (const auto &[parameter, unit] : entries)
            text += QStringLiteral("p%1=u%2;").arg(parameter).arg(unit);
        return text;
    }

    // All ids stay 0 until the constructor has filled the fixture.
    CatalogueFixture db;
    int all = 0, a = 0, b = 0, c = 0, shelf = 0, box = 0, other = 0;
    int p1 = 0, p2 = 0, p3 = 0, kilo = 0, mega = 0;
    int elementA = 0, elementB = 0;
};

} // namespace

class TestMainWindowMoves : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so settings stored by one test do not carry over to the
    // next.
    void init() { GlobalSettings::clear(); }

    // A value stays where the new category shares its parameter with the old
    // category of a moved element; the unit of a kept value stays with it.
    void categoryMoveClearsWhatTheNewCategoryLacks_data()
    {
        QTest::addColumn<QString>("moved");        // "A", "B" or "AB"
        QTest::addColumn<QString>("target");       // "A", "C", "B" or "none" (a drop on empty space)
        QTest::addColumn<QStringList>("expected"); // state() of element A, then element B, by names
        // C holds p1 and p3. Element A keeps p1=1 with k and loses p2; element B keeps p3=4 with M
        // and loses p2.
        QTest::newRow("A and B at once to C") << "AB"
                                              << "C" << QStringList{"C|1||| p1=k", "C|||4| p3=M"};
        // Dropping A onto its own category still asks for confirmation, but it changes neither
        // element.
        QTest::newRow("onto its own category")
            << "A"
            << "A" << QStringList{"A|1|2|| p1=k p2=M", "B||3|4| p2=k p3=M"};
        // Only p2 is shared, so element A keeps 2 with its own unit M and loses p1. Element B is
        // not selected and stays as it was.
        QTest::newRow("A to B keeps the shared value's unit")
            << "A"
            << "B" << QStringList{"B||2|| p2=M", "B||3|4| p2=k p3=M"};
        // The map has no "none" key, so value() gives 0 and the drop carries QVariant(0). No
        // prompt is expected and nothing changes.
        QTest::newRow("drop on empty space")
            << "AB"
            << "none" << QStringList{"A|1|2|| p1=k p2=M", "B||3|4| p2=k p3=M"};
    }
    void categoryMoveClearsWhatTheNewCategoryLacks()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        QFETCH(QStringList, expected);
        MoveCatalogue catalogue;
        // These maps turn the names used in the data rows into the ids that this run of the
        // fixture produced.
        const QMap<QString, int> categories{{"A", catalogue.a}, {"B", catalogue.b}, {"C", catalogue.c}};
        const QMap<QString, int> units{{"k", catalogue.kilo}, {"M", catalogue.mega}};
        const QMap<QString, int> parameters{{"p1", catalogue.p1}, {"p2", catalogue.p2}, {"p3", catalogue.p3}};
        MainWindow window;
        const MainWindowParts parts(window);
        // With "All" current, the list shows both elements, so either of them can be selected.
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.all));
        QList<int> selected;
        if (moved.contains(QLatin1Char('A')))
            selected << catalogue.elementA;
        if (moved.contains(QLatin1Char('B')))
            selected << catalogue.elementB;
        parts.selectElements(selected);

        ScriptedPrompts prompts;
        // A real target must bring a confirmation naming that category, answered Yes. A drop on
        // empty space must bring no prompt at all.
        if (target != QLatin1String("none"))
            prompts.expectMessage(QMessageBox::Warning,
                                  QStringLiteral("will be moved to category '") + target, QMessageBox::Yes);
        // Emitting the signal stands in for the drop itself; the payload is the target category's
        // id.
        emit parts.categories->dropped(QVariant(categories.value(target)));
        // Fails when a scripted prompt did not appear or an unexpected one did.
        VERIFY_PROMPTS(prompts);

        // "C|1||| p1=k": category, the values of p1 to p3, then the unit entries.
        for (int i = 0; i < 2; ++i) {
            const QString wanted = expected.at(i);
            // "C|1||| p1=k" becomes the parts before the first space, split on '|': "C", "1", "",
            // "", "". The last, empty part is then replaced by the unit text.
            QStringList fields = wanted.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('|'));
            fields[0] = QString::number(categories.value(fields[0]));
            QString unitText;
            // Each "p1=k" entry becomes "p<id of p1>=u<id of k>;". SkipEmptyParts makes a row
            // without unit entries yield empty text.
            for (const QString &entry :
                 wanted.section(QLatin1Char(' '), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                unitText += QStringLiteral("p%1=u%2;")
                                .arg(parameters.value(entry.section('=', 0, 0)))
                                .arg(units.value(entry.section('=', 1)));
            fields.last() = unitText;
            QCOMPARE(catalogue.state(i == 0 ? catalogue.elementA : catalogue.elementB),
                     fields.join(QLatin1Char('|')));
        }
        // Moved elements leave the list, which starts again at its first row.
        for (int element : {catalogue.elementA, catalogue.elementB}) {
            // An element stays listed when nothing moved, when it was not selected, or when its
            // new category A or B still lies under the current "All". Only a move to C takes it
            // out of the list.
            const bool stillHere = target == QLatin1String("none") || target == QLatin1String("A") ||
                                   target == QLatin1String("B") || !selected.contains(element);
            QCOMPARE(parts.listedIds().contains(element), stillHere);
        }
        // The trees mark where the current row belongs, as after a click on
        // it; they used to stay on the moved elements' entries.
        if (target == QLatin1String("none") || parts.listedIds().isEmpty()) {
            QCOMPARE(MainWindowParts::currentId(parts.categories), catalogue.all);
        } else {
            QCOMPARE(parts.common->currentIndex().row(), 0);
            // Otherwise the first remaining row is current, and both trees must point at that
            // element's own category and location as stored in the table.
            const int current = parts.currentElement(parts.common);
            QCOMPARE(MainWindowParts::currentId(parts.categories),
                     catalogue.db
                         .scalar(QStringLiteral("SELECT Category_ID FROM elements WHERE ID = ?"), {current})
                         .toInt());
            QCOMPARE(MainWindowParts::currentId(parts.locations),
                     catalogue.db
                         .scalar(QStringLiteral("SELECT Location_ID FROM elements WHERE ID = ?"), {current})
                         .toInt());
        }
    }

    void aFailedMoveChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("to a category") << "category";
        QTest::newRow("to a location") << "location";
    }
    // A trigger aborts the UPDATE of the chosen column, so the move fails after it has been
    // confirmed. The whole database, values included, must then match the dump taken before.
    void aFailedMoveChangesNothing()
    {
        QFETCH(QString, kind);
        MoveCatalogue catalogue;
        const bool toCategory = kind == QLatin1String("category");
        // The values are cleared first; the aborted UPDATE must take them back.
        QVERIFY(catalogue.db.exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF %1 ON elements "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(toCategory ? QStringLiteral("Category_ID") : QStringLiteral("Location_ID"))));
        // The dump is taken after the trigger exists, so only what the window does can make the
        // two dumps differ.
        const QStringList before = CatalogueFixture::dump();
        MainWindow window;
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.all));
        parts.selectElements({catalogue.elementA, catalogue.elementB});

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved to"), QMessageBox::Yes);
        // The second warning comes from the failing store and is expected to name the method that
        // reports the error.
        prompts.expectMessage(QMessageBox::Warning, toCategory
                                                        ? QStringLiteral("MainWindow::changeCategory")
                                                        : QStringLiteral("MainWindow::changeLocation"));
        if (toCategory)
            emit parts.categories->dropped(QVariant(catalogue.c));
        else
            emit parts.locations->dropped(QVariant(catalogue.other));
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), before);
        // Both elements are still listed, because neither was moved.
        QCOMPARE(parts.listedIds().size(), 2);
    }

    // Element B loses its category, so a category move of B must be refused with a warning after
    // the confirmation, and it must leave the database untouched.
    void anElementWithoutCategoryIsNotMoved()
    {
        MoveCatalogue catalogue;
        QVERIFY(catalogue.db.exec(QStringLiteral("UPDATE elements SET Category_ID = NULL WHERE ID = ?"),
                                  {catalogue.elementB}));
        const QStringList before = CatalogueFixture::dump();
        MainWindow window;
        const MainWindowParts parts(window);
        // Choosing Box lists element B even though B now has no category.
        parts.locations->setCurrentItem(parts.locations->itemById(catalogue.box));
        QCOMPARE(parts.listedIds(), QList<int>({catalogue.elementB}));
        parts.selectElements({catalogue.elementB});

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved to"), QMessageBox::Yes);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("without a category"));
        emit parts.categories->dropped(QVariant(catalogue.c));
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // The first drop is answered No and must store nothing. The second is answered Yes and moves
    // element B to Other.
    void locationMoveStoresTheLocation()
    {
        MoveCatalogue catalogue;
        MainWindow window;
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.all));
        parts.selectElements({catalogue.elementB});

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved to section 'Other'"),
                              QMessageBox::No);
        emit parts.locations->dropped(QVariant(catalogue.other));
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("will be moved to section 'Other'"),
                              QMessageBox::Yes);
        emit parts.locations->dropped(QVariant(catalogue.other));
        VERIFY_PROMPTS(prompts);
        // Ordered by id, element A keeps Shelf and element B now holds Other.
        QCOMPARE(catalogue.db.column(QStringLiteral("SELECT Location_ID FROM elements ORDER BY ID")),
                 QVariantList({catalogue.shelf, catalogue.other}));
        // The category tree still shows "All", so both elements remain listed after the location
        // move.
        QCOMPARE(parts.statusBar->shownText(), QStringLiteral("Shown elements:  2\t"));
    }

    // The tree emits internalDrop and then moves its entry; a parent that
    // cannot be stored brings the tree back to what the table holds.
    void locationDragStoresTheParent_data()
    {
        QTest::addColumn<QString>("newParent");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QVariant>("storedParent"); // "Box"'s parent afterwards
        QTest::newRow("to the top level") << "top" << false << QVariant();
        QTest::newRow("below another") << "Other" << false << QVariant(QStringLiteral("Other"));
        QTest::newRow("refused by the database") << "Other" << true << QVariant(QStringLiteral("Shelf"));
    }
    // A refused row puts a trigger on every UPDATE of Location, so storing the new parent fails
    // and the window must show what the table still holds.
    void locationDragStoresTheParent()
    {
        QFETCH(QString, newParent);
        QFETCH(bool, refused);
        QFETCH(QVariant, storedParent);
        MoveCatalogue catalogue;
        if (refused)
            QVERIFY(catalogue.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Location "
                                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        MainWindow window;
        const MainWindowParts parts(window);
        QTreeWidgetItem *box = parts.locations->itemById(catalogue.box);
        parts.locations->setCurrentItem(box);
        QTreeWidgetItem *parent =
            newParent == QLatin1String("top") ? nullptr : parts.locations->itemById(catalogue.other);

        ScriptedPrompts prompts;
        if (refused)
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("MainWindow::internalChangeLocation"));
        // A drop to the top level carries a null QVariant instead of an id.
        emit parts.locations->internalDrop(parent ? parent->data(0, TreeWidget_Editable::IdRole)
                                                  : QVariant());
        // The test moves the item itself after the signal, in the order the tree uses.
        box->parent()->removeChild(box);
        if (parent)
            parent->addChild(box);
        else
            parts.locations->addTopLevelItem(box);
        // Lets posted events run before the prompts and the tree are checked.
        QCoreApplication::processEvents();
        VERIFY_PROMPTS(prompts);

        // The LEFT JOIN yields a null name when Box has no parent, that is, when it sits at the
        // top level.
        const QVariant stored = catalogue.db.scalar(
            QStringLiteral(
                "SELECT p.Name FROM Location l LEFT JOIN Location p ON p.ID = l.Parent_ID WHERE l.ID = ?"),
            {catalogue.box});
        // Null state and text are compared separately, so the check does not depend on which
        // QVariant type the query returns.
        QCOMPARE(stored.isNull(), storedParent.isNull());
        QCOMPARE(stored.toString(), storedParent.toString());
        // Box is looked up again, not through the old pointer, because the tree may have been
        // rebuilt from the table.
        QTreeWidgetItem *shown = parts.locations->itemById(catalogue.box);
        QCOMPARE(shown->parent() ? QVariant(shown->parent()->text(0)) : QVariant(), storedParent);
    }

    void deletionsRefuseEntriesWithElementsBelow_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("refusal"); // empty: deleted
        QTest::newRow("location with elements in a sub-location")
            << "location"
            << "Shelf"
            << "Error deleting location: Shelf\nLocation contains elements!";
        QTest::newRow("location without elements") << "location"
                                                   << "Other"
                                                   << "";
        QTest::newRow("category with elements below")
            << "category"
            << "All"
            << "Error deleting category: All\nCategory contains elements!";
        QTest::newRow("category without elements") << "category"
                                                   << "C"
                                                   << "";
    }
    // Shelf holds no element itself, but Box below it holds element B, so Shelf is refused. "All"
    // is refused because A and B hold elements. Other and C are empty and are deleted together
    // with the entries added below them.
    void deletionsRefuseEntriesWithElementsBelow()
    {
        QFETCH(QString, tree);
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        MoveCatalogue catalogue;
        // Gives C a package link and a child, and gives Other a child, so the deletions also have
        // links and entries below to remove.
        const int package = catalogue.db.addPackage(QStringLiteral("0805"));
        catalogue.db.linkCategoryPackage(catalogue.c, package);
        const int sub = catalogue.db.addLocation(QStringLiteral("Sub"), catalogue.other);
        const int subCategory = catalogue.db.addCategory(QStringLiteral("C sub"), catalogue.c);
        const QStringList before = CatalogueFixture::dump();
        MainWindow window;
        const MainWindowParts parts(window);
        const bool locations = tree == QLatin1String("location");
        TreeWidget_Editable *widget = locations ? parts.locations : parts.categories;
        // Each entry name must occur exactly once anywhere in the tree, so the id taken next is
        // unambiguous.
        const QList<QTreeWidgetItem *> found =
            widget->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        const int id = found.first()->data(0, TreeWidget_Editable::IdRole).toInt();
        widget->setCurrentItem(found.first());

        ScriptedPrompts prompts;
        if (!refusal.isEmpty())
            prompts.expectMessage(QMessageBox::Warning, refusal);
        // invokeMethod returns false when no slot of that name exists, which fails the test.
        QVERIFY(QMetaObject::invokeMethod(&window, locations ? "deleteLocation" : "deleteCategory"));
        VERIFY_PROMPTS(prompts);

        // A refusal must leave the whole database as it was and keep the entry in the tree.
        if (!refusal.isEmpty()) {
            QCOMPARE(CatalogueFixture::dump(), before);
            QVERIFY(widget->itemById(id));
            return;
        }
        // The deleted entry and the child created below it must be gone both from the tree and
        // from their table.
        const int below = locations ? sub : subCategory;
        for (int gone : {id, below}) {
            QVERIFY(!widget->itemById(gone));
            QCOMPARE(
                catalogue.db
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE ID = ?")
                                .arg(locations ? QStringLiteral("Location") : QStringLiteral("Category")),
                            {gone})
                    .toInt(),
                0);
        }
        // C had parameter links from MoveCatalogue and the package link added above; every row
        // naming C must go.
        if (!locations) {
            // The links go with the category, and the list shows the category now current.
            for (const char *table : {"Category_Pointers", "Category_Packages"})
                QCOMPARE(catalogue.db
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Category_ID = ?")
                                         .arg(QLatin1String(table)),
                                     {catalogue.c})
                             .toInt(),
                         0);
            QVERIFY(parts.categories->currentItem());
            // The window must have loaded the category that became current after the deletion.
            QCOMPARE(window.loadedTreeItem(), parts.categories->currentItem());
        }
    }
};

TRELVIK_TEST_MAIN(TestMainWindowMoves)
#include "tst_mainwindowmoves.moc"
