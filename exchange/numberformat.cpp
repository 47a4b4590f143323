#include "exchange/numberformat.h"

#include <QDate>

#include <cmath>

namespace NumberFormat {

Kind builtIn(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return Kind::Date;
    if ((id >= 18 && id <= 21) || id == 32 || id == 33 || id == 45 || id == 47)
        return Kind::Time;
    if (id == 22)
        return Kind::DateTime;
    if (id == 46)
        return Kind::Hours;
    return Kind::Number;
}

Kind ofCode(const QString &code)
{
    // The first section decides (the others are for negative numbers, zero
    // and text). Quoted and escaped characters, fills, paddings, colours,
    // conditions and locales are no part of the date; "[h]", "[mm]" and
    // "[ss]" are elapsed time.
    bool date = false;
    bool time = false;
    bool hours = false;
    QString letters; // the date and time letters, in order, one per run
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('"')) {
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                break;
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && (inside.count(inside.at(0)) == inside.size()) &&
                (inside.at(0) == QLatin1Char('h') || inside.at(0) == QLatin1Char('m') ||
                 inside.at(0) == QLatin1Char('s'))) {
                hours = true;
                letters += inside.at(0);
            }
            i = end;
            continue;
        }
        const QString rest = code.mid(i, 5).toLower();
        if (rest.startsWith(QLatin1String("am/pm")) || rest.startsWith(QLatin1String("a/p"))) {
            time = true;
            i += rest.startsWith(QLatin1String("am/pm")) ? 4 : 2;
            continue;
        }
        if (rest.startsWith(QLatin1String("gener"))) { // "General"
            i += 6;
            continue;
        }
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('y') || lower == QLatin1Char('d') || lower == QLatin1Char('m') ||
            lower == QLatin1Char('h') || lower == QLatin1Char('s')) {
            if (letters.isEmpty() || letters.back() != lower || (i > 0 && code.at(i - 1).toLower() != lower))
                letters += lower;
        }
    }
    // An "m" is minutes after an hour or before seconds, otherwise a month.
    for (int i = 0; i < letters.size(); ++i) {
        const QChar l = letters.at(i);
        if (l == QLatin1Char('y') || l == QLatin1Char('d'))
            date = true;
        else if (l == QLatin1Char('h') || l == QLatin1Char('s'))
            time = true;
        else if ((i > 0 && letters.at(i - 1) == QLatin1Char('h')) ||
                 (i + 1 < letters.size() && letters.at(i + 1) == QLatin1Char('s')))
            time = true;
        else
            date = true;
    }
    if (hours && !date)
        return Kind::Hours;
    if (date && time)
        return Kind::DateTime;
    if (date)
        return Kind::Date;
    if (time)
        return Kind::Time;
    return Kind::Number;
}

namespace {

// The day a whole number of days stands for; invalid for the days the
// 1900 system has but the calendar has not (0, "1900-01-00", and 60,
// "1900-02-29", which Excel keeps from an old program's leap year).
QDate dayOf(qint64 days, bool from1904)
{
    if (from1904)
        return QDate(1904, 1, 1).addDays(days);
    if (days <= 0 || days == 60)
        return QDate();
    return QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);
}

} // namespace

QVariant value(double number, Kind kind, bool from1904)
{
    // The days up to 9999-12-31; a negative one shows as "####".
    if (kind == Kind::Number || !(number >= 0) || number >= 2958466)
        return number;
    qint64 days = qint64(std::floor(number));
    qint64 seconds = std::llround((number - double(days)) * 86400);
    if (seconds == 86400 && kind != Kind::Date) {
        ++days;
        seconds = 0;
    }
    const auto clock = [&](qint64 hours) {
        QString text = QStringLiteral("%1:%2")
                           .arg(hours, 2, 10, QLatin1Char('0'))
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
        if (seconds % 60 != 0)
            text += QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
        return text;
    };
    const QDate day = dayOf(days, from1904);
    QString text;
    switch (kind) {
    case Kind::Number:
        break;
    case Kind::Date:
        text = day.toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case Kind::Time:
        text = clock(seconds / 3600);
        break;
    case Kind::DateTime:
        // A time of no day (the 1900 system's day 0) is the time alone.
        if (days == 0 && !from1904)
            text = clock(seconds / 3600);
        else if (day.isValid())
            text = day.toString(QStringLiteral("yyyy-MM-dd ")) + clock(seconds / 3600);
        break;
    case Kind::Hours:
        text = clock(days * 24 + seconds / 3600);
        break;
    }
    if (text.isEmpty())
        return number;
    return QVariant::fromValue(SheetDate{number, text});
}

} // namespace NumberFormat
