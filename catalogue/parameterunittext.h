#pragma once

#include <QSet>
#include <QString>
#include <QStringView>
#include <QVariant>

// The unit of each parameter value of an element is kept in one text, the
// column "ParamID_UnitID" of "Parameters": one entry "p<parameter ID>=u<unit
// ID>;" per value that has a unit, in the order the units were first set.
// These helpers read and rewrite such texts; an entry that does not have that
// form is kept as it is and otherwise ignored.
namespace ParameterUnitText {

// Calls visit(parameterId, unitId) for every well-formed entry, in order.
template<typename Visit> void forEachEntry(QStringView text, Visit visit);

// The unit of the parameter, or -1 when the text holds no entry for it.
int unitOf(QStringView text, int parameterId);

// The text with the parameter's unit set: an existing entry is changed in
// place, a new one appended; a null unit removes the entry. A text left
// without entries is null (no value has a unit).
QString withUnit(const QString &text, int parameterId, const QVariant &unitId);

// Only the entries of the given parameters, in their order; null when none is left.
QString restrictedTo(const QString &text, const QSet<int> &parameterIds);

// The text without the entries of the given parameters; everything else,
// malformed entries included, stays as it is. Null when nothing is left.
QString without(const QString &text, const QSet<int> &parameterIds);

namespace Detail {
// Parses "p<digits>=u<digits>"; false for anything else.
bool parseEntry(QStringView entry, int *parameterId, int *unitId);
} // namespace Detail

template<typename Visit> void forEachEntry(QStringView text, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = text.size();
        int parameterId = 0;
        int unitId = 0;
        if (Detail::parseEntry(text.mid(start, end - start), &parameterId, &unitId))
            visit(parameterId, unitId);
        start = end + 1;
    }
}

} // namespace ParameterUnitText
