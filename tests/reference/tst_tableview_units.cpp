/*
 * Tests TableView_Units on the "Units" table: adding a unit through UnitEditor, editing it in
 * place, reordering by drag and drop, and deleting. UnitsTable wires a SqlTableModel_Checkable
 * through a MySortFilterProxyModel into a DroppableUnits view, the same way the reference-books
 * dialog does. The helpers drive the editor's name field, factor spin box and base combo with
 * QTest input, and storedOrder() reads Units back by Indx to check what was written. Each test
 * starts from a fresh fixture filled with sample data. ScriptedPrompts checks the warnings, and
 * dump() comparisons check that refused actions wrote nothing.
 */
#include "catalogue/mysortfilterproxymodel.h"
#include "reference/sqltablemodel_checkable.h"
#include "reference/tableview_units.h"
#include "reference/uniteditor.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QSqlQuery>

namespace {

// Drops need a drag source, which only a real drag has.
class DroppableUnits : public TableView_Units
{
public:
    using TableView_Units::TableView_Units;
    // What dropSource() reports for every drop. It starts as nullptr, so drops count as coming
    // from outside the view until a test sets it.
    QObject *source = nullptr;

    // Enters the viewport, moves to the position and drops there, as a real
    // drag does: the enter makes the viewport the drop's target, and a drop
    // follows only when the view took the move. Returns the action the drop
    // took.
    Qt::DropAction drop(const QPoint &pos, const QMimeData *data)
    {
        // Both actions are offered, so the view chooses; the tests expect it to take CopyAction.
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        // A rejected move means the view refused the target, so no drop event is sent and the
        // result is IgnoreAction.
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent event(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }

protected:
    // The event is ignored; the answer depends only on source.
    QObject *dropSource(const QDropEvent *) const override { return source; }
};

// The units table as the reference-books dialog builds it.
struct UnitsTable
{
    UnitsTable()
    {
        // Manual submit means edits stay in the model until the view submits them, which is why
        // the tests check isDirty() afterwards.
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        model.setUserCheckable(true);
        proxy.setDynamicSortFilter(false);
        proxy.setSourceModel(&model);
        view.setModel(&proxy);
        model.setTable(QStringLiteral("Units"));
        // QSqlTableModel puts the filter into the WHERE clause, so the appended ORDER BY sorts the
        // rows by Indx, and units without a name are not shown.
        model.setFilter(QStringLiteral("[Name] IS NOT NULL ORDER BY [Indx]"));
        model.setDragDropEnabled(true);
        model.select();
        // Called after select(), once the model has its columns.
        view.setupColumns();
        view.resize(400, 300);
        view.show();
    }

    // Column 1 holds the unit name; the tests read and click names there.
    QModelIndex name(int row) const { return proxy.index(row, 1); }

    SqlTableModel_Checkable model;
    MySortFilterProxyModel proxy;
    DroppableUnits view;
};

// The unit names in their stored display order.
QStringList storedOrder(CatalogueFixture &c)
{
    QStringList names;
    // ID breaks ties between equal Indx values, so the order is fixed even before renumbering.
    for (const QVariant &name : c.column(QStringLiteral("SELECT Name FROM Units ORDER BY Indx, ID")))
        names << name.toString();
    return names;
}

UnitEditor *openEditor(const TableView_Units &view)
{
    // The editor exists only while an edit is open; otherwise this returns null, which the tests
    // check with QVERIFY.
    return view.findChild<UnitEditor *>();
}

// Enter and Escape end an edit through a queued call.
void endEdit(UnitEditor *editor, Qt::Key key)
{
    // Processing events afterwards runs the queued commit or close before the test checks the
    // result.
    QTest::keyClick(editor->findChild<QLineEdit *>(), key);
    QCoreApplication::processEvents();
}

// Opens the base popup, waits until its window is shown and clicks the entry in the popup model's
// column 1. Returns false when the popup never appears, or when the combo's current row is not the
// one clicked.
bool chooseBase(UnitEditor *editor, const QString &base)
{
    auto *combo = editor->findChild<QComboBox *>();
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    // The empty entry, no base, is the first.
    const int row = base.isEmpty() ? 0 : combo->findText(base);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 1)).center());
    return combo->currentIndex() == row;
}

} // namespace

// Adding, editing, moving and deleting units in their table.
class TestTableViewUnits : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CatalogueFixture> c;

private slots:
    void init()
    {
        c = std::make_unique<CatalogueFixture>();
        QVERIFY(c->isOpen());
        c->fillSample();
    }
    void cleanup() { c.reset(); }

    // With F (row 2) current, addRow puts the new unit at row 2. It is named mF, based on F, and
    // stepped down to factor -3. It is stored at once, F and everything after it shift one row
    // down, and Indx is renumbered 1 to 6.
    void aNewUnitLandsWhereItWasAdded()
    {
        UnitsTable table;
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        table.view.setCurrentIndex(table.name(2)); // F
        table.view.addRow();
        UnitEditor *editor = openEditor(table.view);
        QVERIFY(editor);
        QTest::keyClicks(editor->findChild<QLineEdit *>(), QStringLiteral("mF"));
        QVERIFY(chooseBase(editor, QStringLiteral("F")));
        // Three steps down give the factor of -3 that the checks below expect.
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(editor->findChild<QSpinBox *>(), Qt::Key_Down);
        endEdit(editor, Qt::Key_Return);

        // Stored at once, every unit numbered from 1 in the order shown.
        QCOMPARE(storedOrder(*c), (QStringList{"Ohm", "kOhm", "mF", "F", "uF", "nF"}));
        QCOMPARE(c->column(QStringLiteral("SELECT Indx FROM Units ORDER BY Indx")),
                 (QVariantList{1, 2, 3, 4, 5, 6}));
        QCOMPARE(c->scalar(QStringLiteral("SELECT Parent_ID FROM Units WHERE Name = 'mF'")).toInt(),
                 c->unitFarad);
        QCOMPARE(c->scalar(QStringLiteral("SELECT Factor FROM Units WHERE Name = 'mF'")).toInt(), -3);
        QCOMPARE(table.view.currentIndex().row(), 2);
        QCOMPARE(table.view.currentIndex().data().toString(), QStringLiteral("mF"));
        QVERIFY(!table.model.isDirty());
    }

    void aNewUnitWithoutANameIsNotStored_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    // Runs once with Enter and once with Escape. A name of only spaces is treated as no name, so
    // the added row disappears without being stored.
    void aNewUnitWithoutANameIsNotStored()
    {
        QFETCH(int, key);
        const QStringList before = CatalogueFixture::dump();
        UnitsTable table;
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        table.view.setCurrentIndex(table.name(1));
        table.view.addRow();
        UnitEditor *editor = openEditor(table.view);
        QVERIFY(editor);
        QTest::keyClicks(editor->findChild<QLineEdit *>(), QStringLiteral("  "));
        endEdit(editor, Qt::Key(key));
        QCOMPARE(table.proxy.rowCount(), 5);
        QVERIFY(!table.model.isDirty());

        // Nothing pending is written with the next edit either.
        QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {},
                          table.view.visualRect(table.name(0)).center());
        QTest::mouseDClick(table.view.viewport(), Qt::LeftButton, {},
                           table.view.visualRect(table.name(0)).center());
        editor = openEditor(table.view);
        QVERIFY(editor);
        endEdit(editor, Qt::Key_Return);
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // kOhm is renamed to kR and its factor is stepped up from 3 to 4. Its base, Ohm, and its
    // place, Indx 2, stay, and so does the current row.
    void anEditWritesTheWholeUnitInPlace()
    {
        // No value is given in kOhm, so its factor may change.
        QVERIFY(c->exec(QStringLiteral("UPDATE Parameters SET ParamID_UnitID = NULL")));
        UnitsTable table;
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        // The first click selects the cell and the double click opens the editor on it.
        QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {},
                          table.view.visualRect(table.name(1)).center());
        QTest::mouseDClick(table.view.viewport(), Qt::LeftButton, {},
                           table.view.visualRect(table.name(1)).center());
        UnitEditor *editor = openEditor(table.view);
        QVERIFY(editor);
        auto *name = editor->findChild<QLineEdit *>();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("kR"));
        QTest::keyClick(editor->findChild<QSpinBox *>(), Qt::Key_Up);
        endEdit(editor, Qt::Key_Return);

        QSqlQuery query(QStringLiteral("SELECT Name, Parent_ID, Factor, Indx FROM Units WHERE ID = %1")
                            .arg(c->unitKiloOhm));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("kR"));
        QCOMPARE(query.value(1).toInt(), c->unitOhm);
        QCOMPARE(query.value(2).toInt(), 4);
        QCOMPARE(query.value(3).toInt(), 2);
        QCOMPARE(table.view.currentIndex().row(), 1);
    }

    // Rows counted from 0; the sample's order is Ohm, kOhm, F, uF, nF.
    void dropsMoveUnits_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to"); // -1: below the last row
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("5th onto 2nd") << 4 << 1 << QStringList{"Ohm", "nF", "kOhm", "F", "uF"};
        QTest::newRow("2nd onto 5th") << 1 << 4 << QStringList{"Ohm", "F", "uF", "nF", "kOhm"};
        QTest::newRow("1st below the last") << 0 << -1 << QStringList{"kOhm", "F", "uF", "nF", "Ohm"};
    }
    void dropsMoveUnits()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        UnitsTable table;
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        table.view.setCurrentIndex(table.name(from));
        // For -1, the point is near the bottom of the viewport, below the last row, where indexAt
        // gives an invalid index whose row is -1.
        const QPoint position = to >= 0 ? table.view.visualRect(table.name(to)).center()
                                        : QPoint(20, table.view.viewport()->height() - 5);
        // Checks that the point lands on the intended row, or on no row at all for -1.
        QVERIFY(table.view.indexAt(position).row() == to);
        std::unique_ptr<QMimeData> data(table.proxy.mimeData({table.name(from)}));

        // A drop from anywhere else changes nothing.
        QCOMPARE(table.view.drop(position, data.get()), Qt::IgnoreAction);
        QCOMPARE(storedOrder(*c), (QStringList{"Ohm", "kOhm", "F", "uF", "nF"}));

        // Once the drop comes from the view itself, it is accepted.
        table.view.source = &table.view;
        // Taken as a copy: the drag removes nothing when it ends.
        QCOMPARE(table.view.drop(position, data.get()), Qt::CopyAction);
        QCOMPARE(storedOrder(*c), expected);
        QCOMPARE(c->column(QStringLiteral("SELECT Indx FROM Units ORDER BY Indx")),
                 (QVariantList{1, 2, 3, 4, 5}));
        QStringList shown;
        for (int row = 0; row < table.proxy.rowCount(); ++row)
            shown << table.name(row).data().toString();
        QCOMPARE(shown, expected);
        // The current index follows the moved unit: it sits at row to, or at row 4 when the first
        // unit went below the last.
        QCOMPARE(table.view.currentIndex().data().toString(), storedOrder(*c).value(from == 0 ? 4 : to));
    }

    // kOhm (from Ohm, x10^3) edited while an element has a resistance in it,
    // or not: its name and description may change, but not what its values
    // mean, so its base and factor stay while values use it.
    void aUsedUnitKeepsItsScale_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("name");    // as stored afterwards
        QTest::addColumn<QVariant>("parent"); // 0: no base
        QTest::addColumn<int>("factor");
        QTest::addColumn<QString>("description");
        // IDs of Ohm and F in the sample data.
        const int ohm = 1, farad = 3;
        for (bool used : {false, true}) {
            const char *use = used ? "used" : "unused";
            QTest::addRow("name, %s", use) << "name" << used << "kR" << QVariant(ohm) << 3 << "";
            QTest::addRow("description, %s", use)
                << "description" << used << "kOhm" << QVariant(ohm) << 3 << "thousand ohms";
            QTest::addRow("factor, %s", use)
                << "factor" << used << "kOhm" << QVariant(ohm) << (used ? 3 : 4) << "";
            QTest::addRow("no base, %s", use)
                << "no base" << used << "kOhm" << QVariant(used ? ohm : 0) << (used ? 3 : 0) << "";
            QTest::addRow("other base, %s", use)
                << "other base" << used << "kOhm" << QVariant(used ? ohm : farad) << 3 << "";
            // The name goes in even when the scale is refused.
            QTest::addRow("name and factor, %s", use)
                << "name and factor" << used << "kR" << QVariant(ohm) << (used ? 3 : 2) << "";
        }
    }
    void aUsedUnitKeepsItsScale()
    {
        QFETCH(QString, edit);
        QFETCH(bool, used);
        QFETCH(QString, name);
        QFETCH(QVariant, parent);
        QFETCH(int, factor);
        QFETCH(QString, description);
        // When used, every Parameters row gives parameter 1 in kOhm.
        QVERIFY(c->exec(QStringLiteral("UPDATE Parameters SET ParamID_UnitID = ?"),
                        {used ? QStringLiteral("p1=u%1;").arg(c->unitKiloOhm) : QString()}));
        UnitsTable table;
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        const int row = 1; // kOhm
        // Descriptions are edited in column 2 through a plain line edit; every other edit goes
        // through UnitEditor in column 1.
        const int column = edit == QLatin1String("description") ? 2 : 1;
        const QPoint cell = table.view.visualRect(table.proxy.index(row, column)).center();
        QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(table.view.viewport(), Qt::LeftButton, {}, cell);
        ScriptedPrompts prompts;
        // Only changes to base or factor alter what stored values mean, so only they expect the
        // warning, and only when the unit is used.
        const bool scale = edit != QLatin1String("name") && edit != QLatin1String("description");
        if (used && scale)
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Units are used!"));
        if (column == 2) {
            // The description editor is the cell's index widget, not a UnitEditor.
            auto *text = qobject_cast<QLineEdit *>(table.view.indexWidget(table.proxy.index(row, column)));
            QVERIFY(text);
            QTest::keyClicks(text, description);
            QTest::keyClick(text, Qt::Key_Return);
            QCoreApplication::processEvents();
        } else {
            UnitEditor *editor = openEditor(table.view);
            QVERIFY(editor);
            auto *nameField = editor->findChild<QLineEdit *>();
            if (edit.startsWith(QLatin1String("name"))) {
                nameField->selectAll();
                QTest::keyClicks(nameField, QStringLiteral("kR"));
            }
            if (edit == QLatin1String("factor"))
                QTest::keyClick(editor->findChild<QSpinBox *>(), Qt::Key_Up);
            if (edit == QLatin1String("name and factor"))
                QTest::keyClick(editor->findChild<QSpinBox *>(), Qt::Key_Down);
            if (edit == QLatin1String("no base"))
                QVERIFY(chooseBase(editor, QString()));
            if (edit == QLatin1String("other base"))
                QVERIFY(chooseBase(editor, QStringLiteral("F")));
            endEdit(editor, Qt::Key_Return);
        }
        VERIFY_PROMPTS(prompts);

        QSqlQuery stored(
            QStringLiteral("SELECT Name, Parent_ID, Factor, Description FROM Units WHERE ID = %1")
                .arg(c->unitKiloOhm));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), name);
        QCOMPARE(stored.value(1).toInt(), parent.toInt());
        QCOMPARE(stored.value(2).toInt(), factor);
        QCOMPARE(stored.value(3).toString(), description);
        // The table shows what is stored.
        QCOMPARE(table.name(row).data().toString(), name);
        // Column 5 shows the factor.
        QCOMPARE(table.proxy.index(row, 5).data().toInt(), factor);
        // Whether the edit was taken or refused, nothing is left pending in the model.
        QVERIFY(!table.model.isDirty());
    }

    // The sample's units are Ohm (1), kOhm (2, from Ohm), F (3), uF and nF
    // (from F). Unit 12 is added; element 0 has a resistance in the unit named.
    void deletionIsRefusedForUnitsInUse_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<QString>("refusal"); // empty: deleted

        QTest::newRow("unused") << QStringList{"kOhm"} << "p1=u12;"
                                << "";
        QTest::newRow("unit 2 while unit 12 is used") << QStringList{"kOhm"} << "p1=u12;"
                                                      << "";
        QTest::newRow("used") << QStringList{"kOhm"} << "p1=u2;"
                              << "Units are used";
        QTest::newRow("used in a last entry without ';'") << QStringList{"kOhm"} << "p3=u4;p1=u2"
                                                          << "Units are used";
        QTest::newRow("one of several used") << QStringList{"kOhm", "V"} << "p1=u12;"
                                             << "Units are used";
        QTest::newRow("a base of other units") << QStringList{"V"} << ""
                                               << "derived";
        QTest::newRow("a base with all its units") << QStringList{"V", "mV"} << ""
                                                   << "";
    }
    void deletionIsRefusedForUnitsInUse()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, unitText);
        QFETCH(QString, refusal);
        // V (12) has no base; mV (13) derives from V with factor -3. Both come after the sample
        // units in Indx.
        QVERIFY(c->exec(QStringLiteral("INSERT INTO Units (ID, Name, Indx, Factor) VALUES (12, 'V', 6, 0)")));
        QVERIFY(c->exec(QStringLiteral("INSERT INTO Units (ID, Name, Indx, Parent_ID, Factor) "
                                       "VALUES (13, 'mV', 7, 12, -3)")));
        // Only element 0's row gets the usage text; an empty text stores NULL.
        QVERIFY(c->exec(QStringLiteral("UPDATE Parameters SET ParamID_UnitID = ? WHERE Element_ID = ?"),
                        {unitText.isEmpty() ? QVariant() : unitText, c->elements[0]}));
        const QStringList before = CatalogueFixture::dump();

        UnitsTable table;
        // The rows are selected through the selection model, with no clicks, so the view need not
        // be shown first.
        for (int row = 0; row < table.proxy.rowCount(); ++row) {
            if (selected.contains(table.name(row).data().toString()))
                table.view.selectionModel()->select(table.name(row), QItemSelectionModel::Select);
        }
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        if (!refusal.isEmpty())
            prompts.expectMessage(QMessageBox::Warning, refusal);
        table.view.deleteSelected();
        VERIFY_PROMPTS(prompts);

        if (!refusal.isEmpty()) {
            QCOMPARE(CatalogueFixture::dump(), before);
            return;
        }
        // All units in Indx order, less the deleted ones.
        QStringList expected{"Ohm", "kOhm", "F", "uF", "nF", "V", "mV"};
        for (const QString &name : selected)
            expected.removeAll(name);
        QCOMPARE(storedOrder(*c), expected);
        QCOMPARE(table.proxy.rowCount(), expected.size());
        // Their parameter links went with them.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pointers WHERE Unit_ID NOT IN "
                                          "(SELECT ID FROM Units)"))
                     .toInt(),
                 0);
    }

    void aFailedUsageQueryRefusesTheDelete()
    {
        // Renaming the column makes the usage query fail. The failure is reported, counted as a
        // use and followed by the refusal, and nothing is deleted.
        QVERIFY(c->exec(QStringLiteral("ALTER TABLE Parameters RENAME COLUMN ParamID_UnitID TO Units_Text")));
        const QStringList before = CatalogueFixture::dump();
        UnitsTable table;
        table.view.selectionModel()->select(table.name(1), QItemSelectionModel::Select);
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Delete selected entries?"),
                              QMessageBox::Yes);
        prompts.expectMessage(QMessageBox::Warning,
                              QStringLiteral("TableView_Units::isSelectedParamsUsed()"));
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Units are used"));
        table.view.deleteSelected();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(CatalogueFixture::dump(), before);
    }
};

TRELVIK_TEST_MAIN(TestTableViewUnits)
#include "tst_tableview_units.moc"
