#pragma once

#include <QVector>

// How the rows and columns of a printed table are dealt out over pages.
namespace PrintPagination {

struct Span
{
    int first = 0;
    int last = 0;
    bool operator==(const Span &other) const { return first == other.first && last == other.last; }
};

// Groups consecutive items (column widths or row heights) so that each group
// stays strictly below room. An item too large for a page gets a group of its
// own; no group is ever empty.
QVector<Span> groups(const QVector<int> &sizes, int room);

} // namespace PrintPagination
