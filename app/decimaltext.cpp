#include "app/decimaltext.h"

#include <QLocale>

#include <cmath>

namespace DecimalText {

QValidator::State check(const QString &input, double *value, Form form)
{
    const QString text = input.trimmed();
    int i = 0;
    const int size = text.size();
    const auto isDigit = [&](int at) {
        return at < size && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
    };

    if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (form == Decimal && i < size && (text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char(','))) {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    bool exponentComplete = true;
    if (form == Decimal && digits > 0 && i < size &&
        (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            ++i;
        exponentComplete = isDigit(i);
        while (isDigit(i))
            ++i;
    }
    if (i < size)
        return QValidator::Invalid;
    if (digits == 0 || !exponentComplete)
        return QValidator::Intermediate;

    QString c = text;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = c.toDouble(&ok); // the C locale: no groups, "." only
    if (!ok || !std::isfinite(number))
        return QValidator::Invalid;
    if (value)
        *value = number;
    return QValidator::Acceptable;
}

std::optional<double> read(const QString &text, Form form)
{
    double value = 0;
    if (check(text, &value, form) != QValidator::Acceptable)
        return std::nullopt;
    return value;
}

QString show(double value)
{
    if (value == 0)
        value = 0; // no "-0"
    // Fixed notation where it stays readable: "1000000", not "1e+06".
    const double magnitude = std::abs(value);
    const bool fixed = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
    QString text = QString::number(value, fixed ? 'f' : 'g', QLocale::FloatingPointShortest);
    // Only the two separators every field reads: a locale with another one
    // gets the point, so that a shown number can always be typed back.
    if (QLocale().decimalPoint() == QLatin1Char(','))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString display(double value)
{
    if (!std::isfinite(value))
        return show(value);
    // The shortest text of the rounded value has at most those 15 digits.
    return show(QString::number(value, 'g', 15).toDouble());
}

} // namespace DecimalText
