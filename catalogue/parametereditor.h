#pragma once

#include <QVariant>
#include <QWidget>

class DoubleSpinBox_Nullable;
class QComboBox;
class SqlQueryModel_Units;

// The in-place editor of a parameter cell: a nullable number field and a
// narrow combo of the units linked to the cell's parameter. It remembers what
// the cell held, so that a value the user did not touch is given back exactly
// (the field itself shows only three decimals).
class ParameterEditor : public QWidget
{
    Q_OBJECT

public:
    ParameterEditor(int column, const QVariant &pointerID, QWidget *parent = nullptr);

    // Null when the field is in its null state; the value the cell had when
    // the field holds a text it does not take.
    QVariant value() const;
    // Why the typed text is not taken as the cell's value, with the range and
    // decimals the field takes; empty when it is taken.
    QString refusal() const;
    // The chosen unit's ID; null for the empty entry.
    QVariant unitID() const;
    QVariant pointerID() const { return m_pointerID; }
    int column() const { return m_column; }
    // True once the user changed the value, emptied it, or chose a unit.
    bool isModified() const { return m_valueEdited || m_unitEdited; }

    // A null value opens the field empty, in its null state.
    void setValue(const QVariant &value);
    // Selects the unit; a unit no longer linked to the parameter is listed
    // anyway, so that the cell's unit is never silently dropped.
    void setUnitID(const QVariant &unitID);

signals:
    void clearClicked();

private slots:
    void setSpinBoxSuffix(int row);
    void fieldLostFocus(Qt::FocusReason reason);

private:
    void loadUnits(const QVariant &extraUnitID = QVariant());
    int rowOfUnit(const QVariant &unitID) const;

    int m_column;
    QVariant m_pointerID;
    QVariant m_originalValue;
    bool m_valueEdited = false;
    bool m_unitEdited = false;
    SqlQueryModel_Units *m_units;
    DoubleSpinBox_Nullable *m_spinBox;
    QComboBox *m_combo;
};
