#pragma once

#include <QMetaType>
#include <QVariant>

// One column filter, sent by the parameters table's header to the filter
// proxy. "No unit" is always an invalid (or null) variant.
struct FILTER_DATA
{
    // Index in "=", "<>", ">", ">=", "<", "<=".
    int condition = 0;
    // The text typed by the user, "." as decimal separator; may be empty.
    QVariant value;
    // The chosen unit's ID.
    QVariant unitID;
    // The chosen unit's power-of-ten exponent against its base unit.
    QVariant factor;
    // The chosen unit's base unit; invalid when the unit is a base unit itself.
    QVariant baseUnitID;

    static bool hasUnit(const QVariant &unit) { return unit.isValid() && !unit.isNull(); }
    bool isEmpty() const { return value.toString().isEmpty() && !hasUnit(unitID); }
};

Q_DECLARE_METATYPE(FILTER_DATA)
