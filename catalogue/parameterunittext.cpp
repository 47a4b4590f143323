/*
 * Reads and rewrites the unit text entry by entry. parseEntry and readNumber accept only ASCII
 * digits that fit an int. unitOf and restrictedTo see parsed numbers through forEachEntry, while
 * withUnit edits the raw text with regular expressions and without keeps entries verbatim.
 */
#include "catalogue/parameterunittext.h"

#include <QRegularExpression>

#include <limits>

namespace ParameterUnitText {

namespace Detail {

namespace {
// Reads a run of decimal digits at pos; false when there is none or it overflows.
bool readNumber(QStringView text, qsizetype *pos, int *number)
{
    const qsizetype begin = *pos;
    qint64 value = 0;
    // isDigit alone would accept the decimal digits of other scripts; the check below 128 keeps to
    // '0' to '9', so subtracting '0' gives the digit.
    while (*pos < text.size() && text.at(*pos).isDigit() && text.at(*pos).unicode() < 128) {
        value = value * 10 + (text.at(*pos).unicode() - '0');
        // The running value is 64-bit and checked after every digit, so it cannot wrap; an
        // overflowing run refuses the whole entry.
        if (value > std::numeric_limits<int>::max())
            return false;
        ++*pos;
    }
    *number = int(value);
    return *pos > begin;
}
} // namespace

bool parseEntry(QStringView entry, int *parameterId, int *unitId)
{
    qsizetype pos = 0;
    if (!entry.startsWith(QLatin1Char('p')))
        return false;
    pos = 1;
    if (!readNumber(entry, &pos, parameterId))
        return false;
    if (entry.mid(pos, 2) != QLatin1String("=u"))
        return false;
    pos += 2;
    // Example: "p12=u7" reads 12, finds "=u" at 3, reads 7 and stops at 6, the size; "p12=u7x"
    // fails because pos stops at 6 of 7.
    return readNumber(entry, &pos, unitId) && pos == entry.size();
}

} // namespace Detail

int unitOf(QStringView text, int parameterId)
{
    int found = -1;
    forEachEntry(text, [&](int parameter, int unit) {
        // Of several entries for the parameter, only the first counts.
        if (parameter == parameterId && found < 0)
            found = unit;
    });
    return found;
}

QString withUnit(const QString &text, int parameterId, const QVariant &unitId)
{
    const QString key = QLatin1Char('p') + QString::number(parameterId) + QLatin1String("=u");
    // The key ends in "=u", so the entry of parameter 13 never matches parameter 3.
    QString result = text;
    if (unitId.isNull()) {
        result.remove(QRegularExpression(QRegularExpression::escape(key) + QLatin1String("\\d+;")));
    } else {
        const QString entry = key + QString::number(unitId.toInt());
        const QRegularExpression existing(QRegularExpression::escape(key) + QLatin1String("\\d+"));
        // Every existing entry of the parameter is rewritten: "p3=u7;p5=u2;" with unit 9 for
        // parameter 3 becomes "p3=u9;p5=u2;".
        if (result.contains(existing))
            result.replace(existing, entry);
        else
            result += entry + QLatin1Char(';');
    }
    return result.isEmpty() ? QString() : result;
}

QString restrictedTo(const QString &text, const QSet<int> &parameterIds)
{
    QString result;
    forEachEntry(text, [&](int parameter, int unit) {
        if (parameterIds.contains(parameter))
            result += QStringLiteral("p%1=u%2;").arg(parameter).arg(unit);
    });
    return result;
}

QString without(const QString &text, const QSet<int> &parameterIds)
{
    QString result;
    const QStringView view(text);
    qsizetype start = 0;
    while (start < view.size()) {
        qsizetype end = view.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = view.size();
        const QStringView entry = view.mid(start, end - start);
        int parameterId = 0;
        int unitId = 0;
        const bool dropped =
            Detail::parseEntry(entry, &parameterId, &unitId) && parameterIds.contains(parameterId);
        // Empty pieces from ";;" are dropped, and a semicolon follows only where the source had
        // one: "p1=u2;x;p3=u4" without {1} gives "x;p3=u4".
        if (!dropped && !entry.isEmpty()) {
            result += entry;
            if (end < view.size())
                result += QLatin1Char(';');
        }
        start = end + 1;
    }
    return result.isEmpty() ? QString() : result;
}

} // namespace ParameterUnitText
