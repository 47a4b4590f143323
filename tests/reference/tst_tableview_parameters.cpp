/*
 * Tests that adding and deleting parameter definitions through TableView_Parameters keeps the
 * value columns of "Parameters" in step with the rows of "Pointers". Each definition has one REAL
 * column, named by valueColumn(id). init() gives each test a fresh CatalogueFixture and cleanup()
 * discards it. The ReferenceTable wrapper shows the view, and the tests drive it with addRow,
 * typeAndConfirm, click and deleteSelected. ScriptedPrompts lists the message boxes a step must
 * raise, in order, and VERIFY_PROMPTS checks them. dump() snapshots taken before a step show that
 * a refused or failed step wrote nothing, and transactions opened on the fixture's database check
 * that a failure leaves the session's earlier work alone.
 */
#include "reference/tableview_parameters.h"
#include "tests/reference/referencetables.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <memory>

// The parameter definitions and the value columns of "Parameters" that go
// with them, inside a longer transaction as the reference-books dialog holds one.
class TestTableViewParameters : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> c;
    using Table = ReferenceTable<TableView_Parameters>;

    // Column names of Parameters in the order the table declares them, so last() is the column
    // added most recently. The tests compare whole lists, which checks both which columns exist
    // and their order.
    QStringList columns()
    {
        QStringList names;
        const QVariantList values =
            c->column(QStringLiteral("SELECT name FROM pragma_table_info('Parameters')"));
        for (const QVariant &value : values)
            names << value.toString();
        return names;
    }

    // Every row of "Parameters" in the given columns, as text.
    QStringList rows(const QStringList &columnNames)
    {
        QStringList result;
        // The outer brackets and the "],[" joins quote each name, e.g. {ID, Element_ID} gives
        // SELECT [ID],[Element_ID] FROM Parameters ORDER BY ID. Ordering by ID makes two snapshots
        // comparable line by line.
        QSqlQuery query(QStringLiteral("SELECT [%1] FROM Parameters ORDER BY ID")
                            .arg(columnNames.join(QStringLiteral("],["))));
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < columnNames.size(); ++i)
                cells << (query.isNull(i) ? QStringLiteral("-") : query.value(i).toString());
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }

    // Selects the first name with a plain click in column 1 and adds each further name with Ctrl
    // held, then deletes the selection. The prompts are scripted before deleteSelected(), which
    // raises them. The confirmation is answered Yes, and a second warning with the refusal text is
    // expected only when refusal is not empty.
    void deleteRows(Table &t, const QStringList &names, const QString &refusal = QString())
    {
        t.click(t.rowOf(names.first()), 1);
        for (const QString &name : names.mid(1))
            t.click(t.rowOf(name), 1, Qt::ControlModifier);
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        if (!refusal.isEmpty())
            prompts.expectMessage(QMessageBox::Warning, refusal);
        t.view->deleteSelected();
        VERIFY_PROMPTS(prompts);
    }

private slots:
    void init()
    {
        c = std::make_unique<CatalogueFixture>();
        QVERIFY(c->isOpen());
    }
    void cleanup() { c.reset(); }

    // An empty name stores nothing. A named definition gets an ID above parVoltage, and its REAL
    // value column is appended last and is NULL in every element's row.
    void aNewDefinitionGetsAnEmptyRealColumn()
    {
        c->fillSample();
        Table t(QStringLiteral("Pointers"));
        QVERIFY(t.show());
        QVERIFY(c->db().transaction());
        const QStringList before = CatalogueFixture::dump();

        t.view->addRow();
        Table::typeAndConfirm(t.editor(), QString());
        QCOMPARE(CatalogueFixture::dump(), before);

        t.view->addRow();
        Table::typeAndConfirm(t.editor(), QStringLiteral("Tolerance"));
        const int id =
            c->scalar(QStringLiteral("SELECT ID FROM Pointers WHERE Column_Name = 'Tolerance'")).toInt();
        QVERIFY(id > c->parVoltage);
        const QString column = TableView_Parameters::valueColumn(id);
        QCOMPARE(columns().last(), column);
        QCOMPARE(c->scalar(QStringLiteral("SELECT type FROM pragma_table_info('Parameters') WHERE name = ?"),
                           {column})
                     .toString(),
                 QStringLiteral("REAL"));
        // Adding a column adds no rows: the row count still equals the number of sample elements.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Parameters")).toInt(), c->elements.size());
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT COUNT(*) FROM Parameters WHERE [%1] IS NOT NULL").arg(column))
                .toInt(),
            0);
        QCOMPARE(t.view->currentIndex().data().toString(), QStringLiteral("Tolerance"));
        QVERIFY(c->db().commit());
    }

    // sqlite_sequence holds the last ID that AUTOINCREMENT handed out, so next is the ID the new
    // definition will get. For example, seq 6 gives next 7, and the column for 7 already exists,
    // so the column the save tries to add collides with it.
    void aFailedColumnTakesBackOnlyTheNewDefinition()
    {
        c->fillSample();
        // An old database left a column behind under the ID the new definition gets.
        const int next =
            c->scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Pointers'")).toInt() + 1;
        QVERIFY(c->exec(QStringLiteral("ALTER TABLE Parameters ADD COLUMN [%1] REAL")
                            .arg(TableView_Parameters::valueColumn(next))));
        Table t(QStringLiteral("Pointers"));
        QVERIFY(t.show());
        QVERIFY(c->db().transaction());
        const int earlier = c->addPackage(QStringLiteral("made earlier in the session"));
        const QStringList before = CatalogueFixture::dump();

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("TableView_Parameters::saveData()"));
        t.view->addRow();
        Table::typeAndConfirm(t.editor(), QStringLiteral("Tolerance"));
        VERIFY_PROMPTS(prompts);
        // The dump, which already holds the earlier package, is unchanged. The table shows only
        // its four sample rows again, and the model holds nothing unsubmitted.
        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(t.proxy.rowCount(), 4);
        QVERIFY(!t.model.isDirty());

        // The session's transaction is still open: its earlier work is there
        // until the dialog itself rolls back.
        QVERIFY(c->db().rollback());
        QVERIFY(!c->scalar(QStringLiteral("SELECT ID FROM Packages WHERE ID = ?"), {earlier}).isValid());
    }

    // Deleting two definitions drops only their two value columns. The orphan row, the column
    // without a definition, every other value, the elements and the Element_ID index must all come
    // through unchanged, and the two definitions lose their category and unit links.
    void deletingUnusedDefinitionsKeepsEveryOtherValue()
    {
        c->fillSample();
        const int unusedA = c->addParameter(QStringLiteral("Unused A"));
        const int unusedB = c->addParameter(QStringLiteral("Unused B"));
        c->linkCategoryParameter(c->catCapacitors, unusedA);
        c->linkParameterUnit(unusedB, c->unitOhm);
        // A row whose element is gone, and a value column without a definition.
        QVERIFY(c->exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
        QVERIFY(c->exec(
            QStringLiteral(
                "INSERT INTO Parameters (Element_ID, ParamID_UnitID, [%1]) VALUES (999, 'p%2=u%3;', 5)")
                .arg(TableView_Parameters::valueColumn(c->parResistance))
                .arg(c->parResistance)
                .arg(c->unitOhm)));
        QVERIFY(c->exec(QStringLiteral("PRAGMA foreign_keys = ON")));
        // Named like a value column but with no Pointers row. It is filled with ID * 1.5 so its
        // values show up in the row snapshot.
        QVERIFY(c->exec(QStringLiteral("ALTER TABLE Parameters ADD COLUMN Parameter_777 REAL")));
        QVERIFY(c->exec(QStringLiteral("UPDATE Parameters SET Parameter_777 = ID * 1.5")));

        // The columns expected after the delete: every current column in its current order, less
        // the two that belong to the deleted definitions.
        QStringList kept = columns();
        kept.removeAll(TableView_Parameters::valueColumn(unusedA));
        kept.removeAll(TableView_Parameters::valueColumn(unusedB));
        const QStringList keptRows = rows(kept);
        const QVariantList elements = c->column(QStringLiteral("SELECT ID FROM elements ORDER BY ID"));

        Table t(QStringLiteral("Pointers"));
        QVERIFY(t.show());
        QVERIFY(c->db().transaction());
        deleteRows(t, {QStringLiteral("Unused A"), QStringLiteral("Unused B")});
        QVERIFY(c->db().commit());

        QCOMPARE(columns(), kept);
        QCOMPARE(rows(kept), keptRows);
        QCOMPARE(c->column(QStringLiteral("SELECT ID FROM elements ORDER BY ID")), elements);
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pointers WHERE ID IN (?, ?)"), {unusedA, unusedB})
                .toInt(),
            0);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Category_Pointers WHERE Pointer_ID = ?"),
                           {unusedA})
                     .toInt(),
                 0);
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pointers WHERE Pointer_ID = ?"), {unusedB})
                .toInt(),
            0);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name "
                                          "= 'Parameters_Element_ID'"))
                     .toInt(),
                 1);
        QCOMPARE(t.names().size(), 4);
    }

    // Starts without fillSample: one category, one definition and one element. Deleting the only
    // definition leaves the three fixed columns, and the element's row stays.
    void deletingTheLastDefinitionLeavesThreeColumns()
    {
        const int cat = c->addCategory(QStringLiteral("Misc"));
        c->addParameter(QStringLiteral("Only"));
        CatalogueFixture::Element element;
        element.name = QStringLiteral("Thing");
        element.categoryId = cat;
        const int id = c->addElement(element);
        Table t(QStringLiteral("Pointers"));
        QVERIFY(t.show());
        deleteRows(t, {QStringLiteral("Only")});
        QCOMPARE(columns(), (QStringList{QStringLiteral("ID"), QStringLiteral("Element_ID"),
                                         QStringLiteral("ParamID_UnitID")}));
        QCOMPARE(c->column(QStringLiteral("SELECT Element_ID FROM Parameters")), QVariantList{id});
        QCOMPARE(t.proxy.rowCount(), 0);
    }

    // Power holds values, so the whole selection is refused, Unused included, and all five
    // definitions stay. The usage query looks for any non-NULL value in the row's value column,
    // and LIMIT 1 stops it at the first one found.
    void aUsedDefinitionRefusesTheWholeSelection()
    {
        c->fillSample();
        c->addParameter(QStringLiteral("Unused"));
        Table t(QStringLiteral("Pointers"));
        QVERIFY(t.show());
        const QStringList before = CatalogueFixture::dump();
        deleteRows(t, {QStringLiteral("Unused"), QStringLiteral("Power")},
                   QStringLiteral("Can't delete. Parameter used!"));
        QCOMPARE(CatalogueFixture::dump(), before);
        QCOMPARE(t.proxy.rowCount(), 5);
        QCOMPARE(
            t.view->createQueryIsParamsUsed({t.rowOf(QStringLiteral("Power"))}),
            QStringLiteral("SELECT [Parameter_%1] FROM [Parameters] WHERE [Parameter_%1] IS NOT NULL LIMIT 1")
                .arg(c->parPower));
    }

    // The drop fails on the indexed column, and the warning names deleteFromPointers. The dump is
    // unchanged and Unused is still listed. The rollback then shows the session's transaction was
    // still open and held the earlier package.
    void aFailedDropTakesBackOnlyTheDeletion()
    {
        c->fillSample();
        const int unused = c->addParameter(QStringLiteral("Unused"));
        // An index on the column: SQLite refuses to drop it.
        QVERIFY(c->exec(QStringLiteral("CREATE INDEX blocker ON Parameters ([%1])")
                            .arg(TableView_Parameters::valueColumn(unused))));
        Table t(QStringLiteral("Pointers"));
        QVERIFY(t.show());
        QVERIFY(c->db().transaction());
        const int earlier = c->addPackage(QStringLiteral("made earlier in the session"));
        const QStringList before = CatalogueFixture::dump();

        deleteRows(t, {QStringLiteral("Unused")},
                   QStringLiteral("TableView_Parameters::deleteFromPointers()"));
        QCOMPARE(CatalogueFixture::dump(), before);
        QVERIFY(t.rowOf(QStringLiteral("Unused")) >= 0);
        QVERIFY(c->db().rollback());
        QVERIFY(!c->scalar(QStringLiteral("SELECT ID FROM Packages WHERE ID = ?"), {earlier}).isValid());
    }
};

TRELVIK_TEST_MAIN(TestTableViewParameters)
#include "tst_tableview_parameters.moc"
