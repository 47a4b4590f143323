/*
 * Packs items into consecutive spans in one pass, closing a span when the next item would bring it
 * to room or beyond.
 */
#include "catalogue/printpagination.h"

namespace PrintPagination {

QVector<Span> groups(const QVector<int> &sizes, int room)
{
    QVector<Span> result;
    int start = -1;
    int used = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const int size = sizes.at(i);
        // Sizes 30, 40, 50 with room 100: 70 + 50 reaches 100, so the spans are 0–1 and 2–2; empty
        // sizes give no span.
        if (start >= 0 && used + size >= room) {
            result.append({start, i - 1});
            start = -1;
        }
        if (start < 0) {
            start = i;
            used = size;
        } else {
            used += size;
        }
    }
    if (start >= 0)
        result.append({start, int(sizes.size()) - 1});
    return result;
}

} // namespace PrintPagination
