#include "catalogue/numberfields.h"

#include "app/decimaltext.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The texts of a refusal, in one translation context for both fields.
class NumberField
{
    Q_DECLARE_TR_FUNCTIONS(NumberField)

public:
    enum Reason {
        Taken,
        Foreign, // a character no number holds: refused as it is typed
        Empty,
        NotANumber, // a number's characters, not in a number's order ("1e", "1.2.3")
        Grouped,    // "1,000" where the locale groups digits with the comma
        NotWhole,
        OutOfRange,
        TooManyDecimals,
    };

    struct Reading
    {
        Reason reason = Taken;
        double value = 0;
        QString text; // the number's text, without prefix and suffix
    };

    // What the field's text holds.
    static Reading read(QString text, const QString &prefix, const QString &suffix, double minimum,
                        double maximum, int decimals, bool whole);

    static QString refusal(const Reading &reading, double minimum, double maximum, int decimals, bool whole);
};

bool isNumberCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           c == QLatin1Char(',') || c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('+') ||
           c == QLatin1Char('-');
}

// A text that reads as a decimal number here and as a number with a digit
// group in the locale ("1,000" in English, "1.000" in German): the reader of
// either habit means another number, so neither is taken.
bool looksGrouped(const QString &text)
{
    const QChar group = QLocale().groupSeparator();
    if (group != QLatin1Char('.') && group != QLatin1Char(','))
        return false;
    QString digits = text;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    const int at = digits.indexOf(group);
    if (at < 1 || at > 3 || digits.size() != at + 4 || digits.at(0) == QLatin1Char('0'))
        return false;
    for (int i = 0; i < digits.size(); ++i) {
        if (i != at && !digits.at(i).isDigit())
            return false;
    }
    return true;
}

NumberField::Reading NumberField::read(QString text, const QString &prefix, const QString &suffix,
                                       double minimum, double maximum, int decimals, bool whole)
{
    if (!prefix.isEmpty() && text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    Reading reading;
    reading.text = text;
    // No blank either: accepted after "1", it would let the "000" typed next
    // be refused, and "1 000" would quietly become 1.
    if (!std::all_of(text.cbegin(), text.cend(), isNumberCharacter)) {
        reading.reason = Foreign;
        return reading;
    }
    if (text.isEmpty()) {
        reading.reason = Empty;
        return reading;
    }
    double number = 0;
    if (DecimalText::check(text, &number, DecimalText::Decimal) != QValidator::Acceptable) {
        reading.reason = NotANumber;
        return reading;
    }
    reading.value = number;
    const bool separator = text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','));
    if (looksGrouped(text))
        reading.reason = Grouped;
    else if (whole && (separator || number != std::trunc(number)))
        reading.reason = NotWhole;
    else if (number < minimum || number > maximum)
        reading.reason = OutOfRange;
    else {
        // A digit beyond the field's decimals would be rounded away unseen.
        const double scaled = number * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, std::abs(scaled)))
            reading.reason = TooManyDecimals;
    }
    return reading;
}

QString NumberField::refusal(const Reading &reading, double minimum, double maximum, int decimals, bool whole)
{
    const QString typed = reading.text;
    QString why;
    switch (reading.reason) {
    case Taken:
        return QString();
    case Empty:
        why = tr("The field is empty.");
        break;
    case Foreign:
    case NotANumber:
        why = tr("\"%1\" is not a number.").arg(typed);
        break;
    case Grouped: {
        QString digits = typed;
        digits.remove(QLocale().groupSeparator());
        why = tr("\"%1\" could be read as %2 or as %3.").arg(typed, digits, DecimalText::show(reading.value));
        break;
    }
    case NotWhole:
        why = tr("\"%1\" is not a whole number.").arg(typed);
        break;
    case OutOfRange:
        why = tr("\"%1\" is outside the range of the field.").arg(typed);
        break;
    case TooManyDecimals:
        why = tr("\"%1\" has more decimals than the field keeps.").arg(typed);
        break;
    }
    const QString takes =
        whole ? tr("It takes whole numbers from %1 to %2, without digit groups.")
                    .arg(DecimalText::show(minimum), DecimalText::show(maximum))
              : tr("It takes numbers from %1 to %2 with at most %3 decimals, with \".\" or \",\" as the "
                   "decimal separator and without digit groups.")
                    .arg(DecimalText::show(minimum), DecimalText::show(maximum))
                    .arg(decimals);
    return why + QLatin1Char(' ') + takes;
}

QValidator::State stateOf(NumberField::Reason reason)
{
    switch (reason) {
    case NumberField::Taken:
        return QValidator::Acceptable;
    case NumberField::Foreign:
        return QValidator::Invalid;
    default:
        // Kept as typed, so that nothing typed is quietly lost; refused when
        // the field is to commit it.
        return QValidator::Intermediate;
    }
}

} // namespace

DoubleSpinBox_Decimal::DoubleSpinBox_Decimal(QWidget *parent) : NumberFieldBase<QDoubleSpinBox>(parent)
{}

QValidator::State DoubleSpinBox_Decimal::validate(QString &text, int &) const
{
    return stateOf(
        NumberField::read(text, prefix(), suffix(), minimum(), maximum(), decimals(), false).reason);
}

double DoubleSpinBox_Decimal::valueFromText(const QString &text) const
{
    const NumberField::Reading reading =
        NumberField::read(text, prefix(), suffix(), minimum(), maximum(), decimals(), false);
    return reading.reason == NumberField::Taken ? reading.value : value();
}

QString DoubleSpinBox_Decimal::textFromValue(double value) const
{
    // The value is already rounded to the field's decimals.
    return DecimalText::show(value);
}

QString DoubleSpinBox_Decimal::refusal() const
{
    const NumberField::Reading reading =
        NumberField::read(lineEdit()->text(), prefix(), suffix(), minimum(), maximum(), decimals(), false);
    return NumberField::refusal(reading, minimum(), maximum(), decimals(), false);
}

SpinBox_Whole::SpinBox_Whole(QWidget *parent) : NumberFieldBase<QSpinBox>(parent)
{}

QValidator::State SpinBox_Whole::validate(QString &text, int &) const
{
    return stateOf(NumberField::read(text, prefix(), suffix(), minimum(), maximum(), 0, true).reason);
}

int SpinBox_Whole::valueFromText(const QString &text) const
{
    const NumberField::Reading reading =
        NumberField::read(text, prefix(), suffix(), minimum(), maximum(), 0, true);
    return reading.reason == NumberField::Taken ? int(reading.value) : value();
}

QString SpinBox_Whole::textFromValue(int value) const
{
    return QString::number(value);
}

QString SpinBox_Whole::refusal() const
{
    const NumberField::Reading reading =
        NumberField::read(lineEdit()->text(), prefix(), suffix(), minimum(), maximum(), 0, true);
    return NumberField::refusal(reading, minimum(), maximum(), 0, true);
}
