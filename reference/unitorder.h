#pragma once

#include <QString>
#include <QVariantList>

class QWidget;

// The display order of the units is their "Indx", 1 for the first unit. When
// the user moves or adds a unit, every unit is numbered again from 1 in the
// new order, so gaps and ties left by earlier deletions disappear.
namespace UnitOrder {

// The IDs after moving the unit at row `from` to row `to`: the rows between
// move by one towards the old place. A `to` outside the list (a drop below
// the last row) moves the unit to the end. An invalid `from` changes nothing.
QVariantList afterMove(const QVariantList &ids, int from, int to);

// Writes "Indx" = position + 1 for every ID of the list, all or nothing. A
// failure is reported with the function name and false is returned.
bool store(const QVariantList &ids, const QString &function, QWidget *parent = nullptr);

} // namespace UnitOrder
