#pragma once

// What a drag of elements out of an element table carries: their IDs as
// decimal numbers, one per line, in the table's order. The trees take it and
// move the selected elements; the cells themselves never travel.
namespace ElementDrag {
constexpr const char *MimeType = "application/x-trelvik-element-ids";
}
