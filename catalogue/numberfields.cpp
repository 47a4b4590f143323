#include "catalogue/numberfields.h"

#include "app/decimaltext.h"

#include <algorithm>
#include <cmath>

namespace {

// The number between the field's prefix and suffix, within the field's range.
QValidator::State checkField(QString text, const QString &prefix, const QString &suffix, double minimum,
                             double maximum, int decimals, DecimalText::Form form, double *value)
{
    if (!prefix.isEmpty() && text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    // A blank typed after a number would stand for a group, and the digits
    // after it would be refused: the number would quietly be what came before.
    if (text != text.trimmed())
        return QValidator::Invalid;
    double number = 0;
    QValidator::State state = DecimalText::check(text, &number, form);
    if (state == QValidator::Intermediate && minimum >= 0 && text.startsWith(QLatin1Char('-')))
        return QValidator::Invalid;
    if (state == QValidator::Acceptable && (number < minimum || number > maximum)) {
        // More digits only take a number further from zero; an exponent, or
        // a number still short of a positive minimum, can come back in range.
        const bool beyond = (number > maximum && number > 0) || (number < minimum && number < 0);
        state = beyond && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive) ? QValidator::Invalid
                                                                                : QValidator::Intermediate;
    }
    if (state == QValidator::Acceptable) {
        // A digit beyond the field's decimals is refused as it is typed, as
        // Qt's own field does, rather than rounded away unseen.
        const double scaled = number * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, std::abs(scaled)))
            return QValidator::Invalid;
    }
    if (state == QValidator::Acceptable && value)
        *value = number;
    return state;
}

} // namespace

DoubleSpinBox_Decimal::DoubleSpinBox_Decimal(QWidget *parent) : QDoubleSpinBox(parent)
{}

QValidator::State DoubleSpinBox_Decimal::validate(QString &text, int &) const
{
    return checkField(text, prefix(), suffix(), minimum(), maximum(), decimals(), DecimalText::Decimal,
                      nullptr);
}

double DoubleSpinBox_Decimal::valueFromText(const QString &text) const
{
    double number = value();
    checkField(text, prefix(), suffix(), minimum(), maximum(), decimals(), DecimalText::Decimal, &number);
    return number;
}

QString DoubleSpinBox_Decimal::textFromValue(double value) const
{
    // The value is already rounded to the field's decimals.
    return DecimalText::show(value);
}

SpinBox_Whole::SpinBox_Whole(QWidget *parent) : QSpinBox(parent)
{}

QValidator::State SpinBox_Whole::validate(QString &text, int &) const
{
    return checkField(text, prefix(), suffix(), minimum(), maximum(), 0, DecimalText::Whole, nullptr);
}

int SpinBox_Whole::valueFromText(const QString &text) const
{
    double number = value();
    checkField(text, prefix(), suffix(), minimum(), maximum(), 0, DecimalText::Whole, &number);
    return int(number);
}

QString SpinBox_Whole::textFromValue(int value) const
{
    return QString::number(value);
}
