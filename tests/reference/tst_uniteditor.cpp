/*
 * Checks the unit editor against a fresh sample catalogue that is built before each test function
 * and dropped after it. It covers the reordering arithmetic of UnitOrder, storing an order in the
 * Units table and leaving the database as it was when one update is refused, and the base-unit
 * list in UnitsModel and in the editor's combo box. It also checks what the editor returns after
 * real clicks and key presses, and what Delegate_Units writes back into a QSqlTableModel row. The
 * helpers find the base list and the factor box with findChild, so they assume the first QComboBox
 * and QSpinBox under the editor are those two.
 */
#include "reference/delegate_units.h"
#include "reference/uniteditor.h"
#include "reference/unitorder.h"
#include "reference/unitsmodel.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlTableModel>

// The unit editor, its base-unit list and delegate, and the arithmetic of
// the display order.
class TestUnitEditor : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and freed in cleanup, so every test function starts from the untouched
    // sample data.
    std::unique_ptr<CatalogueFixture> c;

    static QComboBox *baseCombo(UnitEditor &editor) { return editor.findChild<QComboBox *>(); }
    static QSpinBox *factorBox(UnitEditor &editor) { return editor.findChild<QSpinBox *>(); }
    // Reads the texts in row order, including the empty first entry that stands for a unit without
    // a base.
    static QStringList baseNames(UnitEditor &editor)
    {
        QStringList names;
        for (int row = 0; row < baseCombo(editor)->count(); ++row)
            names << baseCombo(editor)->itemText(row);
        return names;
    }

private slots:
    // Qt Test calls this before each test function. A failed QVERIFY here skips that test before
    // fillSample adds the sample rows.
    void init()
    {
        c = std::make_unique<CatalogueFixture>();
        QVERIFY(c->isOpen());
        c->fillSample();
    }
    // Destroying the fixture closes and removes the default connection before the next init adds
    // it again.
    void cleanup() { c.reset(); }

    // Rows counted from 0 here; the Indx is the position + 1.
    void movesRenumberInTheNewOrder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QVariantList>("expected");
        // The unchanged order, expected for the two rows where nothing moves.
        const QVariantList ids{11, 12, 13, 14, 15, 16};
        // Worked example: ID 15 is taken from index 4 and put before index 1, so 12, 13 and 14
        // each shift one place later.
        QTest::newRow("row 5 onto row 2: rows 2 to 4 move down")
            << 4 << 1 << QVariantList{11, 15, 12, 13, 14, 16};
        // ID 12 leaves index 1, so 13, 14 and 15 shift one place earlier, and 12 takes index 4,
        // where 15 was.
        QTest::newRow("row 2 onto row 5: rows 3 to 5 move up")
            << 1 << 4 << QVariantList{11, 13, 14, 15, 12, 16};
        // Dropped below the last row: to the end, never to the top.
        QTest::newRow("below the last row") << 1 << -1 << QVariantList{11, 13, 14, 15, 16, 12};
        QTest::newRow("onto itself") << 2 << 2 << ids;
        // A source of -1 means nothing was dragged, so the list comes back as given.
        QTest::newRow("no dragged row") << -1 << 2 << ids;
    }
    void movesRenumberInTheNewOrder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QVariantList, expected);
        QCOMPARE(UnitOrder::afterMove({11, 12, 13, 14, 15, 16}, from, to), expected);
    }

    // Ohm and F both get Indx 7 first, so the result cannot just echo the old numbers. Reading
    // back by Indx must give exactly the listed order with Indx 1 to 5.
    void storingTheOrderNumbersEveryUnitFromOne()
    {
        // Gaps and ties from earlier deletions go away.
        QVERIFY(c->exec(QStringLiteral("UPDATE Units SET Indx = 7 WHERE ID IN (?, ?)"),
                        {c->unitOhm, c->unitFarad}));
        const QVariantList order{c->unitNanoFarad, c->unitOhm, c->unitKiloOhm, c->unitFarad,
                                 c->unitMicroFarad};
        QVERIFY(UnitOrder::store(order, QStringLiteral("test")));
        QCOMPARE(c->column(QStringLiteral("SELECT ID FROM Units ORDER BY Indx")), order);
        QCOMPARE(c->column(QStringLiteral("SELECT Indx FROM Units ORDER BY Indx")),
                 (QVariantList{1, 2, 3, 4, 5}));
    }

    // The trigger makes SQLite abort any Indx update of F, so store must fail. The text given to
    // RAISE is expected in a warning box.
    void aFailedOrderChangesNothing()
    {
        QVERIFY(
            c->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Indx ON Units WHEN NEW.ID = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(c->unitFarad)));
        // Taken after the trigger exists, so the trigger is in both dumps. Only a change of rows
        // can make them differ.
        const QStringList before = CatalogueFixture::dump();
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("refused"));
        QVERIFY(
            !UnitOrder::store({c->unitFarad, c->unitOhm, c->unitKiloOhm, c->unitMicroFarad, c->unitNanoFarad},
                              QStringLiteral("test")));
        // Checks that the scripted warning was actually shown.
        VERIFY_PROMPTS(prompts);
        // The whole schema and every row must match, so no Indx change from the failed store may
        // remain.
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // The tester checks the model's signals and indexes while it loads.
    void theBaseListHoldsOtherBaseUnitsOnly()
    {
        UnitsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.loadBaseUnits(c->unitFarad);
        // Two rows: the empty entry and Ohm. F itself and the derived units kOhm, uF and nF are
        // left out.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, UnitsModel::NameColumn).data().toString(), QStringLiteral("Ohm"));
        QCOMPARE(model.rowOfId(c->unitOhm), 1);
        QCOMPARE(model.rowOfId(c->unitFarad), 0);
        // An ID that is not listed, or a null ID, maps to row 0, the empty entry.
        QCOMPARE(model.rowOfId(QVariant()), 0);

        // The editor of a stored unit: never the unit itself, never a derived unit.
        UnitEditor farad(c->unitFarad);
        QCOMPARE(baseNames(farad), (QStringList{QString(), QStringLiteral("Ohm")}));
        UnitEditor kiloOhm(c->unitKiloOhm);
        // kOhm may take either base unit, listed by Indx: Ohm (1) before F (3).
        QCOMPARE(baseNames(kiloOhm), (QStringList{QString(), QStringLiteral("Ohm"), QStringLiteral("F")}));
        // A unit not stored yet may take any base unit.
        UnitEditor newUnit{QVariant()};
        QCOMPARE(baseNames(newUnit), (QStringList{QString(), QStringLiteral("Ohm"), QStringLiteral("F")}));
    }

    void theCompleterFindsNamesInDisplayOrder()
    {
        // The list is in display order (Ohm before F): a completer searching it
        // as if sorted by name would find no "F".
        UnitEditor editor(c->unitNanoFarad);
        // The combo must provide its own completer for typing a base name.
        QCompleter *completer = baseCombo(editor)->completer();
        QVERIFY(completer);
        completer->setCompletionPrefix(QStringLiteral("F"));
        QCOMPARE(completer->currentCompletion(), QStringLiteral("F"));
        completer->setCompletionPrefix(QStringLiteral("O"));
        QCOMPARE(completer->currentCompletion(), QStringLiteral("Ohm"));
    }

    // What the editor gives back after the user's changes. The editor is
    // opened on kOhm (base Ohm, factor 3) unless the row says otherwise.
    void whatTheEditorGivesBack_data()
    {
        QTest::addColumn<QString>("chosenBase");   // "-" leaves the combo alone
        QTest::addColumn<int>("factorSteps");      // arrow-key steps in the factor box
        QTest::addColumn<QString>("expectedBase"); // empty: a base unit
        QTest::addColumn<int>("expectedFactor");

        QTest::newRow("untouched keeps base and factor") << "-" << 0 << "Ohm" << 3;
        QTest::newRow("another base keeps the factor") << "F" << 0 << "F" << 3;
        QTest::newRow("a factor step") << "-" << 1 << "Ohm" << 4;
        QTest::newRow("the empty base resets the factor") << "" << 0 << "" << 0;
        QTest::newRow("a base with factor 0 is a base unit") << "-" << -3 << "" << 0;
    }
    void whatTheEditorGivesBack()
    {
        QFETCH(QString, chosenBase);
        QFETCH(int, factorSteps);
        QFETCH(QString, expectedBase);
        QFETCH(int, expectedFactor);

        UnitEditor editor(c->unitKiloOhm);
        editor.setName(QStringLiteral("kOhm"));
        // Sets the starting state every data row works from. The two QCOMPAREs below confirm that
        // the combo shows Ohm and the box shows 3.
        editor.setBase(c->unitOhm, 3);
        // The editor is shown and exposed so that the popup and the mouse click work on real
        // on-screen geometry.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QComboBox *combo = baseCombo(editor);
        QCOMPARE(combo->currentText(), QStringLiteral("Ohm"));
        QCOMPARE(factorBox(editor)->value(), 3);

        if (chosenBase != QLatin1String("-")) {
            // The user picks the entry from the list.
            combo->showPopup();
            QAbstractItemView *list = combo->view();
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            // An empty choice means row 0, the empty entry. Otherwise the named unit must be in
            // the list.
            const int row = chosenBase.isEmpty() ? 0 : combo->findText(chosenBase);
            QVERIFY(row >= 0);
            // Clicks the centre of the popup cell in column 1 of the chosen row, as a user would.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, 1)).center());
            QCOMPARE(combo->currentIndex(), row);
        }
        for (int step = 0; step < qAbs(factorSteps); ++step)
            QTest::keyClick(factorBox(editor), factorSteps > 0 ? Qt::Key_Up : Qt::Key_Down);

        // Looks up the expected ID by name, so the test does not depend on which IDs were
        // generated.
        const QVariant expectedId =
            expectedBase.isEmpty()
                ? QVariant()
                : c->scalar(QStringLiteral("SELECT ID FROM Units WHERE Name = ?"), {expectedBase});
        QCOMPARE(editor.parentUnitId().isNull(), expectedBase.isEmpty());
        if (!expectedBase.isEmpty())
            QCOMPARE(editor.parentUnitId().toInt(), expectedId.toInt());
        QCOMPARE(editor.factor(), expectedFactor);
        // The box shows what is stored.
        QCOMPARE(factorBox(editor)->value(), expectedFactor);
    }

    void aBaseThatIsNotListedIsKept()
    {
        // kOhm's base has since become a derived unit: it is not offered, and
        // saving the name alone must not turn kOhm into a base unit (its values
        // would change a thousandfold).
        QVERIFY(c->exec(QStringLiteral("UPDATE Units SET Parent_ID = ?, Factor = 6 WHERE ID = ?"),
                        {c->unitFarad, c->unitOhm}));
        UnitEditor editor(c->unitKiloOhm);
        editor.setBase(c->unitOhm, 3);
        // The combo falls back to the empty entry, yet parentUnitId and factor still report Ohm
        // and 3. The unlisted base is kept until the user picks another.
        QCOMPARE(baseCombo(editor)->currentIndex(), 0);
        QCOMPARE(editor.parentUnitId().toInt(), c->unitOhm);
        QCOMPARE(editor.factor(), 3);
    }

    void aUnitOthersDeriveFromStaysABaseUnit()
    {
        // kOhm derives from Ohm, so Ohm's base and factor controls are disabled. kOhm has no
        // derived units and keeps its combo enabled.
        UnitEditor ohm(c->unitOhm);
        QVERIFY(ohm.hasDerivedUnits());
        QVERIFY(!baseCombo(ohm)->isEnabled());
        QVERIFY(!factorBox(ohm)->isEnabled());
        UnitEditor kiloOhm(c->unitKiloOhm);
        QVERIFY(!kiloOhm.hasDerivedUnits());
        QVERIFY(baseCombo(kiloOhm)->isEnabled());
    }

    void theDelegateWritesTheWholeUnitButNoEmptyName()
    {
        QSqlTableModel model;
        model.setTable(QStringLiteral("Units"));
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        // Fixes the row order. The test relies on nF landing at row 4, which the next QCOMPARE
        // confirms.
        model.setSort(3, Qt::AscendingOrder);
        QVERIFY(model.select());
        Delegate_Units delegate;
        const QModelIndex nanoFarad = model.index(4, Delegate_Units::NameColumn);
        QCOMPARE(nanoFarad.data().toString(), QStringLiteral("nF"));

        // No parent is given, so the unique_ptr owns the editor.
        std::unique_ptr<QWidget> editor(delegate.createEditor(nullptr, QStyleOptionViewItem(), nanoFarad));
        auto *unitEditor = qobject_cast<UnitEditor *>(editor.get());
        QVERIFY(unitEditor);
        delegate.setEditorData(unitEditor, nanoFarad);
        QCOMPARE(unitEditor->name(), QStringLiteral("nF"));
        QCOMPARE(unitEditor->factor(), -9);
        QCOMPARE(unitEditor->parentUnitId().toInt(), c->unitFarad);

        // The name becomes two spaces and the factor goes from -9 to -8. setModelData keeps "nF"
        // but writes the factor and keeps the parent. OnManualSubmit leaves these writes in the
        // model's cache only.
        unitEditor->findChild<QLineEdit *>()->clear();
        QTest::keyClicks(unitEditor->findChild<QLineEdit *>(), QStringLiteral("  "));
        QTest::keyClick(factorBox(*unitEditor), Qt::Key_Up);
        delegate.setModelData(unitEditor, &model, nanoFarad);
        QCOMPARE(nanoFarad.data().toString(), QStringLiteral("nF"));
        QCOMPARE(nanoFarad.siblingAtColumn(Delegate_Units::FactorColumn).data().toInt(), -8);
        QCOMPARE(nanoFarad.siblingAtColumn(Delegate_Units::ParentColumn).data().toInt(), c->unitFarad);

        // The description is an ordinary text.
        const QModelIndex description = nanoFarad.siblingAtColumn(Delegate_Units::DescriptionColumn);
        // Any column other than the name gets a plain line edit.
        std::unique_ptr<QWidget> lineEdit(
            delegate.createEditor(nullptr, QStyleOptionViewItem(), description));
        QVERIFY(qobject_cast<QLineEdit *>(lineEdit.get()));
    }
};

TRELVIK_TEST_MAIN(TestUnitEditor)
#include "tst_uniteditor.moc"
