#include "app/globalsettings.h"
#include "catalogue/elementsearch.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>

using namespace Catalogue;

namespace {

// Runs a search the way the user does: text, mode, button.
void search(const MainWindow &window, const QString &text, int mode = ElementSearch::Everywhere)
{
    child<QComboBox>(window, "comboBox_searchValue")->setEditText(text);
    child<QComboBox>(window, "comboBox_searchType")->setCurrentIndex(mode);
    child<QPushButton>(window, "pushButton_search")->click();
}

QList<int> resultIds(const QTableView *table)
{
    QList<int> ids;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        ids << table->model()->index(row, ElementSearch::IdColumn).data().toInt();
    return ids;
}

} // namespace

class TestMainWindowSearch : public QObject
{
    Q_OBJECT

private slots:
    void init() { GlobalSettings::clear(); }

    // The elements, by their place in this list (IDs 1 to 5):
    //   1 "Резистор 10к"   "R1"  "Thin film"
    //   2 "РЕЗИСТОР SMD"   "r2"  "резистор, it's SMD"
    //   3 "Cap 100%"       "C_1" "it's ceramic"
    //   4 "Cap 100x"       "CX1" "ceramic"
    //   5 "Σίγμας"         "*?[" no description
    // Results come ordered by name: "Cap 100%", "Cap 100x", "Σίγμας" and the
    // Cyrillic names after the Latin ones, capitals first.
    void findsByModeAndText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("Cyrillic, lower case finds capitals")
            << int(ElementSearch::ByName) << "резистор" << QList<int>{2, 1};
        QTest::newRow("Cyrillic, capitals find lower case")
            << int(ElementSearch::ByDescription) << "РЕЗИСТОР" << QList<int>{2};
        QTest::newRow("everywhere lists each element once")
            << int(ElementSearch::Everywhere) << "Резистор" << QList<int>{2, 1};
        QTest::newRow("ASCII case") << int(ElementSearch::ByMarking) << "c_1" << QList<int>{3};
        // As wildcards, "%" and "_" would find "Cap 100x" and "CX1" too.
        QTest::newRow("percent sign") << int(ElementSearch::ByName) << "100%" << QList<int>{3};
        QTest::newRow("underscore") << int(ElementSearch::ByMarking) << "C_1" << QList<int>{3};
        QTest::newRow("quote") << int(ElementSearch::Everywhere) << "it's" << QList<int>{3, 2};
        QTest::newRow("glob characters") << int(ElementSearch::ByMarking) << "*?[" << QList<int>{5};
        // The final sigma and the capital meet only through case folding.
        QTest::newRow("Greek final sigma") << int(ElementSearch::ByName) << "ΣΊΓΜΑΣ" << QList<int>{5};
        QTest::newRow("empty text, every name")
            << int(ElementSearch::ByName) << "" << QList<int>{3, 4, 5, 2, 1};
        QTest::newRow("empty text, no NULL description")
            << int(ElementSearch::ByDescription) << "" << QList<int>{3, 4, 2, 1};
    }
    void findsByModeAndText()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        CatalogueFixture catalogue;
        const int category = catalogue.addCategory(QStringLiteral("Parts"));
        const QList<QStringList> elements = {
            {"Резистор 10к", "R1", "Thin film"}, {"РЕЗИСТОР SMD", "r2", "резистор, it's SMD"},
            {"Cap 100%", "C_1", "it's ceramic"}, {"Cap 100x", "CX1", "ceramic"},
            {"Σίγμας", "*?[", QString()},
        };
        for (const QStringList &fields : elements) {
            CatalogueFixture::Element element{fields[0], category};
            element.marking = fields[1];
            element.description = fields[2];
            catalogue.addElement(element);
        }
        QVERIFY(
            catalogue.exec(QStringLiteral("UPDATE elements SET Description = NULL WHERE Description = ''")));

        MainWindow window;
        ScriptedPrompts prompts;
        search(window, text, mode);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(resultIds(child<QTableView>(window, "tableView_search")), expected);
    }

    void noResultSaysSoAndEmptiesTheTable()
    {
        CatalogueFixture catalogue;
        catalogue.fillSample();
        MainWindow window;
        search(window, QStringLiteral("C 1"));
        QCOMPARE(resultIds(child<QTableView>(window, "tableView_search")).size(), 2);

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Information, QStringLiteral("Value is not found."));
        search(window, QStringLiteral("nothing like it"));
        VERIFY_PROMPTS(prompts);
        QVERIFY(resultIds(child<QTableView>(window, "tableView_search")).isEmpty());
        // The table keeps its columns, with ID and category hidden.
        QVERIFY(child<QTableView>(window, "tableView_search")->isColumnHidden(ElementSearch::CategoryColumn));
    }

    void doubleClickLeadsToTheElementOrSaysItIsGone_data()
    {
        QTest::addColumn<QString>("change"); // what happens to the element after the search
        QTest::newRow("unchanged") << "";
        QTest::newRow("moved to another category") << "UPDATE elements SET Category_ID = ? WHERE ID = ?";
        QTest::newRow("deleted") << "DELETE FROM elements WHERE ID = ? OR ID = ?";
    }
    void doubleClickLeadsToTheElementOrSaysItIsGone()
    {
        QFETCH(QString, change);
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const int capacitor = catalogue.elements[3]; // "C 10u" in drawer 2
        MainWindow window;
        const MainWindowParts parts(window);
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catSmdResistors));
        search(window, QStringLiteral("c 10u"));
        QCOMPARE(resultIds(parts.search), QList<int>({capacitor}));

        ScriptedPrompts prompts;
        if (!change.isEmpty()) {
            const QVariant other = change.startsWith(QLatin1String("UPDATE")) ? catalogue.catSmdResistors : 0;
            QVERIFY(catalogue.exec(change, {other, capacitor}));
            prompts.expectMessage(QMessageBox::Information, QStringLiteral("Value is not found."));
        }
        emit parts.search->doubleClicked(parts.search->model()->index(0, ElementSearch::NameColumn));
        VERIFY_PROMPTS(prompts);

        // The list is the result's category, whose other element is chosen
        // when the result's element is no longer there.
        const QList<int> listed = parts.listedIds();
        QCOMPARE(listed.contains(catalogue.elements[2]), true);
        QCOMPARE(listed.contains(capacitor), change.isEmpty());
        const int current = parts.currentElement(parts.common);
        QCOMPARE(current == capacitor, change.isEmpty());
        QCOMPARE(parts.currentElement(parts.params), current);
        QCOMPARE(MainWindowParts::currentId(parts.categories), catalogue.catCapacitors);
        QCOMPARE(MainWindowParts::currentId(parts.locations),
                 change.isEmpty() ? catalogue.locDrawer2 : catalogue.locDrawer1);
    }

    // The found element's row is brought into view in a list longer than the
    // view, in the common table and, once its tab is chosen, in the
    // parameters table; it used to stay below, with the tables at the top.
    void theFoundRowIsScrolledIntoView_data()
    {
        QTest::addColumn<bool>("listedBefore"); // the element's category was the one listed
        QTest::addColumn<int>("tab");           // shown during the search
        QTest::newRow("category listed before") << true << 0;
        QTest::newRow("another category listed before") << false << 0;
        QTest::newRow("parameters shown") << false << 1;
    }
    void theFoundRowIsScrolledIntoView()
    {
        QFETCH(bool, listedBefore);
        QFETCH(int, tab);
        CatalogueFixture catalogue;
        // Listed first at start: the trees are sorted by name.
        const int large = catalogue.addCategory(QStringLiteral("Large"));
        const int small = catalogue.addCategory(QStringLiteral("Small"));
        catalogue.linkCategoryParameter(large, catalogue.addParameter(QStringLiteral("Resistance")));
        catalogue.addElement({QStringLiteral("Alone"), small});
        QVERIFY(catalogue.exec(QStringLiteral("BEGIN")));
        int found = 0;
        for (int i = 0; i < 400; ++i) {
            const int id = catalogue.addElement({QStringLiteral("Part %1").arg(i), large});
            if (i == 300)
                found = id;
        }
        QVERIFY(
            catalogue.exec(QStringLiteral("UPDATE elements SET Marking = 'NEEDLE' WHERE ID = ?"), {found}));
        QVERIFY(catalogue.exec(QStringLiteral("COMMIT")));

        MainWindow window;
        window.resize(1000, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowParts parts(window);
        if (!listedBefore) {
            QTreeWidgetItem *entry = parts.categories->itemById(small);
            QTest::mouseClick(parts.categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                              parts.categories->visualItemRect(entry).center());
        }
        QCOMPARE(MainWindowParts::currentId(parts.categories), listedBefore ? large : small);
        auto *tabs = child<QTabWidget>(window, "tabWidget");
        const auto chooseTab = [tabs](int index) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        };
        chooseTab(tab);

        searchAndJump(window, parts, QStringLiteral("needle"));
        // The shown table, then the other one once its tab is chosen.
        for (const TableView_Master *table :
             {tab == 0 ? parts.common : parts.params, tab == 0 ? parts.params : parts.common}) {
            QCOMPARE(parts.currentElement(table), found);
            const QRect row = table->visualRect(table->currentIndex().siblingAtColumn(NameColumn));
            QVERIFY2(table->viewport()->rect().contains(row), qPrintable(table->objectName()));
            chooseTab(1 - tab);
        }
    }
};

TRELVIK_TEST_MAIN(TestMainWindowSearch)
#include "tst_mainwindowsearch.moc"
