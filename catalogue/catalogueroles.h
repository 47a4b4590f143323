#pragma once

#include <Qt>

// The fixed layout of the elements model that its proxy, views, headers and
// delegates share: column numbers, the item-data roles of its cells and the
// roles of its horizontal header.
namespace Catalogue {

// Columns 0 to 14 are those of "elements" in the table's own order, column 15
// the element's parameter-unit text, and every column from 16 on holds one
// parameter of the loaded categories.
enum Column : int {
    IdColumn = 0,
    NameColumn = 1,
    MarkingColumn = 2,
    PackageColumn = 3,
    DescriptionColumn = 4,
    LocationColumn = 5,
    CategoryColumn = 6,
    QuantityColumn = 7,
    PriceInputColumn = 8,
    PriceOutputColumn = 9,
    ProviderColumn = 10,
    DatasheetColumn = 11,
    PreviewColumn = 12,
    NoteColumn = 13,
    NoteFileColumn = 14,
    UnitTextColumn = 15,
    FirstParameterColumn = 16,
};

// Item-data roles of the elements model.
enum ItemRole : int {
    // The related row's third column: a package's image file name, a provider's address.
    RelatedRowRole = Qt::UserRole,            // 256
    PackageImagePathRole = Qt::UserRole + 1,  // 257
    LocationImagePathRole = Qt::UserRole + 2, // 258
    // Unit data of a parameter cell; 0 when the cell has no unit.
    UnitOrderRole = Qt::UserRole + 3,  // 259
    UnitFactorRole = Qt::UserRole + 5, // 261, power-of-ten exponent against the base unit
    UnitBaseRole = Qt::UserRole + 6,   // 262, the base unit's ID (0 for a base unit)
    // What the common columns sort by: numbers as numbers (the display role
    // shows them as text), names for the related rows and locations.
    SortValueRole = Qt::UserRole + 7, // 263
};

// Roles of the horizontal header.
enum HeaderRole : int {
    // Parameter sections: the category-parameter link ("Category_Pointers"."ID").
    LinkIdRole = Qt::UserRole, // 256
    // Common sections: the default title, to restore a title the user changed.
    DefaultTitleRole = Qt::UserRole + 1, // 257
    // Parameter sections: the link's category, the first of the loaded set.
    LinkCategoryRole = Qt::UserRole + 1, // 257
    // Parameter sections: the parameter definition ("Pointers"."ID").
    ParameterIdRole = Qt::UserRole + 2, // 258
};

} // namespace Catalogue
