#pragma once

#include <QVariant>
#include <QWidget>

class QComboBox;
class QCompleter;
class QLineEdit;
class QSpinBox;
class UnitsModel;

// The in-place editor of a unit: its name, and for a derived unit its base
// unit and power-of-ten factor. It gives back the stored base and factor
// unless the user changed them, so a unit whose base is not offered (no
// longer a base unit, say) keeps its scale. A unit that other units derive
// from stays a base unit: its base and factor cannot be chosen.
class UnitEditor : public QWidget
{
    Q_OBJECT

public:
    // unitId is null for a unit not stored yet.
    explicit UnitEditor(const QVariant &unitId, QWidget *parent = nullptr);

    void setName(const QString &name);
    QString name() const;
    // The stored base unit (null for a base unit) and factor.
    void setBase(const QVariant &parentUnitId, int factor);
    // What to store: a base unit has a null base and factor 0; a unit is
    // derived only with a base unit and a factor other than 0.
    QVariant parentUnitId() const;
    int factor() const;
    // True once the user chose a base unit or changed the factor.
    bool isBaseEdited() const { return m_baseEdited; }
    bool hasDerivedUnits() const { return m_hasDerivedUnits; }

public slots:
    // The empty entry (no base unit) resets the factor to 0.
    void setSpinBoxValue(int index);

private:
    void loadUnits();
    void adjustPopupWidth();
    bool readHasDerivedUnits();

    QVariant m_unitId;
    QLineEdit *m_name;
    QSpinBox *m_factor;
    QComboBox *m_base;
    QCompleter *m_completer;
    // Made after the combo and its completer, so that it outlives both.
    UnitsModel *m_units;
    QVariant m_storedParentId;
    int m_storedFactor = 0;
    bool m_baseEdited = false;
    bool m_hasDerivedUnits = false;
};
