#pragma once

#include "catalogue/sqlquerymodel_units.h"

// The base units a unit may be derived from, for the unit editor's combo:
// the empty first row ("no base unit", the unit is a base unit itself), then
// every named base unit in display order except the edited unit. Columns are
// those of "Units": 0 ID, 1 Name, 2 Description, 3 Indx, 4 Parent_ID, 5 Factor.
class UnitsModel : public SqlQueryModel_Units
{
    Q_OBJECT

public:
    static constexpr int IdColumn = 0;
    static constexpr int NameColumn = 1;

    explicit UnitsModel(QObject *parent = nullptr);

    // Lists the base units; a null ID (a unit not stored yet) excludes none.
    // A failed query is reported and leaves only the empty row.
    void loadBaseUnits(const QVariant &unitId);
    // The row of the unit with this ID; 0 (the empty row) for a null or unknown ID.
    int rowOfId(const QVariant &unitId) const;
};
