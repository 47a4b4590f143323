#pragma once

#include <QString>

// The sort marks the element tables append to column titles: a blank, an
// arrow and the key's position, as in "Name ↑(1)".
namespace SortMarks {

inline const QChar up(0x2191);
inline const QChar down(0x2193);

// The title without its marks: cut before the first up arrow, then before the
// first down arrow, trimmed.
inline QString strip(const QString &title)
{
    QString text = title.left(title.indexOf(up));
    text = text.left(text.indexOf(down));
    return text.trimmed();
}

inline QString mark(const QString &title, bool ascending, int position)
{
    return title + QLatin1Char(' ') + (ascending ? up : down) + QLatin1Char('(') + QString::number(position)
           + QLatin1Char(')');
}

} // namespace SortMarks
