/*
 * Tests ParameterEditor and its DoubleSpinBox_Nullable field against the sample catalogue the
 * fixture fills once. Each test builds an editor for a column and a parameter and sets a stored
 * value and unit. It then works the editor through its child widgets: typed keys, the field's
 * button, and the unit combo box's activated signal. The checks read back the value, unit,
 * modified flag and refusal text, fixing when a cell becomes empty rather than zero and that an
 * untouched value is not rounded to the field's three decimals.
 */
#include "catalogue/doublespinbox_nullable.h"
#include "catalogue/parametereditor.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class TestParameterEditor : public QObject
{
    Q_OBJECT

private:
    // initTestCase fills it with the sample parameters and units the tests name, such as
    // parResistance and unitKiloOhm.
    CatalogueFixture c;

    // Finds the field by its object name, so every test here depends on that name.
    static DoubleSpinBox_Nullable *spinBox(ParameterEditor &editor)
    {
        return editor.findChild<DoubleSpinBox_Nullable *>(QStringLiteral("spinBox_nullable"));
    }
    // Takes the first QComboBox child, which these tests treat as the unit selector.
    static QComboBox *combo(ParameterEditor &editor) { return editor.findChild<QComboBox *>(); }

private slots:
    void initTestCase()
    {
        QVERIFY(c.isOpen());
        c.fillSample();
    }

    void listsTheParameterUnitsAfterTheEmptyEntry()
    {
        // The first argument is the column, which column() gives back, as choosingAUnitIsAnEdit
        // checks.
        ParameterEditor editor(16, c.parCapacitance);
        QComboBox *units = combo(editor);
        // An empty first entry followed by capacitance's three units, F first and nF last.
        QCOMPARE(units->count(), 4);
        QCOMPARE(units->itemText(0), QString());
        QCOMPARE(units->itemText(1), QStringLiteral("F"));
        QCOMPARE(units->itemText(3), QStringLiteral("nF"));
        QCOMPARE(units->width(), 20);

        // With no parameter only the empty entry is listed.
        ParameterEditor withoutParameter(16, QVariant());
        QCOMPARE(combo(withoutParameter)->count(), 1);
    }

    // Each row: what the cell holds, the keys typed, what the editor gives back.
    void keysDriveTheNullState_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("clearFirst");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("modified");

        QTest::newRow("empty cell, nothing typed stays empty") << QVariant() << false << "" << QVariant() << false;
        QTest::newRow("empty cell, Enter stays empty") << QVariant() << false << "\n" << QVariant() << false;
        QTest::newRow("empty cell, typed value") << QVariant() << false << "12.5\n" << QVariant(12.5) << true;
        // The field's button empties it, and Return then commits an empty cell, which counts as a
        // change.
        QTest::newRow("clear then Enter empties") << QVariant(4.7) << true << "\n" << QVariant() << true;
        QTest::newRow("clear then digits") << QVariant(4.7) << true << "3.3\n" << QVariant(3.3) << true;
        // 0.0004 has more than three decimals, yet it comes back unchanged while nothing is typed.
        QTest::newRow("untouched tiny value kept exactly") << QVariant(0.0004) << false << "" << QVariant(0.0004)
                                                             << false;
        // Not rounded to the three decimals kept: refused, the cell keeps what it had.
        QTest::newRow("more than three decimals") << QVariant(5.0) << false << "*1.23456\n"
                                                  << QVariant(5.0) << true;
        // A step of the arrow keys is an edit too.
        QTest::newRow("arrow up on a value") << QVariant(5.0) << false << "^" << QVariant(6.0) << true;
        // One step up from an empty cell gives 1.
        QTest::newRow("arrow up on an empty cell") << QVariant() << false << "^" << QVariant(1.0) << true;
    }
    void keysDriveTheNullState()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, clearFirst);
        QFETCH(QString, typed);
        QFETCH(QVariant, expected);
        QFETCH(bool, modified);

        ParameterEditor editor(16, c.parResistance);
        editor.setValue(stored);
        // No unit means no suffix, so the typed text is the field's whole content.
        editor.setUnitID(QVariant());
        DoubleSpinBox_Nullable *field = spinBox(editor);
        // Clicks the field's first QPushButton child, which empties the field.
        if (clearFirst)
            QTest::mouseClick(field->findChild<QPushButton *>(), Qt::LeftButton);
        // The typed string is a small script: a newline presses Return, * selects all with Ctrl+A,
        // ^ presses Up, and any other character is typed as that key.
        for (const QChar ch : typed) {
            if (ch == QLatin1Char('\n'))
                QTest::keyClick(field, Qt::Key_Return);
            else if (ch == QLatin1Char('*'))
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); // select all
            else if (ch == QLatin1Char('^'))
                QTest::keyClick(field, Qt::Key_Up);
            else
                QTest::keyClick(field, ch.toLatin1());
        }
        QCOMPARE(editor.isModified(), modified);
        const QVariant value = editor.value();
        // Null state is compared first, because a null value has no double worth comparing.
        QCOMPARE(value.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(value.toDouble(), expected.toDouble());
    }

    // Unlike clearing with the button, erasing the text while a unit suffix is shown does not make
    // the cell empty, and the unit stays.
    void aUnitSuffixKeepsEnterFromEmptying()
    {
        ParameterEditor editor(16, c.parResistance);
        editor.setValue(4.7);
        editor.setUnitID(c.unitKiloOhm);
        DoubleSpinBox_Nullable *field = spinBox(editor);
        QCOMPARE(field->suffix(), QStringLiteral(" kOhm"));
        field->findChild<QLineEdit *>()->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!editor.value().isNull());
        QCOMPARE(editor.unitID().toInt(), c.unitKiloOhm);
    }

    // Qt writes the last value it read into the field when its suffix
    // changes: "1e13" became "10 kOhm" when a unit was chosen after it.
    void aRefusedTextStaysWhenAUnitIsChosen()
    {
        ParameterEditor editor(16, c.parResistance);
        editor.setValue(4.7);
        editor.setUnitID(QVariant());
        DoubleSpinBox_Nullable *field = spinBox(editor);
        field->findChild<QLineEdit *>()->selectAll();
        // 1e13 lies above the field's maximum of 999999999999.999, checked in rangeIsLimited.
        QTest::keyClicks(field, QStringLiteral("1e13"));
        QComboBox *units = combo(editor);
        // setCurrentIndex alone does not emit activated, so the test emits it as a user's choice
        // would; index 2 is kOhm here, as the suffix shows.
        units->setCurrentIndex(2);
        emit units->activated(2);
        QCOMPARE(field->text(), QStringLiteral("1e13 kOhm"));
        // The refusal quotes the rejected text.
        QVERIFY(editor.refusal().contains(QStringLiteral("\"1e13\"")));
        QCOMPARE(editor.value().toDouble(), 4.7); // the cell's own value
    }

    void rangeIsLimited()
    {
        DoubleSpinBox_Nullable field;
        // Defaults of a bare field: three decimals, twelve integer digits either way, and no arrow
        // buttons.
        QCOMPARE(field.decimals(), 3);
        QCOMPARE(field.maximum(), 999999999999.999);
        QCOMPARE(field.minimum(), -999999999999.999);
        QCOMPARE(field.buttonSymbols(), QAbstractSpinBox::NoButtons);
        // 5e15 is clamped to the maximum rather than refused.
        field.setValue(5e15);
        QCOMPARE(field.value(), 999999999999.999);
    }

    void anUnlinkedUnitStaysSelected()
    {
        // The cell's unit is a capacitance unit, which resistance does not offer.
        ParameterEditor editor(16, c.parResistance);
        editor.setValue(10);
        editor.setUnitID(c.unitMicroFarad);
        QCOMPARE(editor.unitID().toInt(), c.unitMicroFarad);
        QCOMPARE(combo(editor)->currentText(), QStringLiteral("uF"));
        // The kept unit is appended after the parameter's own entries.
        QCOMPARE(combo(editor)->count(), 4); // empty, Ohm, kOhm and the kept unit
        // Showing a unit that is not linked is not an edit.
        QVERIFY(!editor.isModified());
    }

    void choosingAUnitIsAnEdit()
    {
        ParameterEditor editor(17, c.parCapacitance);
        editor.setValue(0.0004);
        editor.setUnitID(c.unitFarad);
        QComboBox *units = combo(editor);
        // Index 2 is uF for capacitance, after the empty entry and F.
        units->setCurrentIndex(2);
        emit units->activated(2);
        QVERIFY(editor.isModified());
        QCOMPARE(editor.unitID().toInt(), c.unitMicroFarad);
        QCOMPARE(editor.value().toDouble(), 0.0004); // the untouched value is not rounded
        // Column and pointer ID come back exactly as given to the constructor.
        QCOMPARE(editor.column(), 17);
        QCOMPARE(editor.pointerID().toInt(), c.parCapacitance);
    }
};

TRELVIK_TEST_MAIN(TestParameterEditor)
#include "tst_parametereditor.moc"
