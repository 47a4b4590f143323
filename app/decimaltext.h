#pragma once

#include <QString>
#include <QValidator>

#include <optional>

// Numbers as the user types and reads them, the same in every field and every
// locale: a typed number may use "." or "," as its decimal separator (a
// Russian or German user types a comma, anyone may paste a point), never has
// digit groups, and may have an exponent ("1e-3"). A number is shown with the
// decimal separator of the program's locale and without digit groups, so
// that what is shown can be typed back.
namespace DecimalText {

enum Form {
    Decimal, // sign, digits, one decimal separator, exponent
    Whole,   // sign and digits only: a separator in a count is a mistake, not a group
};

// Acceptable when the whole text (surrounding blanks aside) is a finite
// number of the form, Intermediate when typing more can make it one (an empty
// text, "-", "1e"), Invalid otherwise. The value is set when Acceptable.
QValidator::State check(const QString &text, double *value = nullptr, Form form = Decimal);

// The number the text holds, if it holds one.
std::optional<double> read(const QString &text, Form form = Decimal);

// The shortest text that reads back as the same number, with the locale's
// decimal separator (a comma where the locale uses one, else a point), no
// digit groups, and an exponent only for very large or
// very small magnitudes.
QString show(double value);

// The text a stored value is shown as where it is read, not edited (a
// table's cell, its tooltip, a printed page): as show() does, but rounded to
// 15 significant digits, the most that every decimal keeps through a double.
// So the noise of binary arithmetic (220.00000000000003 from a conversion of
// units) is not shown and does not push the unit out of a cell; the stored
// value itself stays exact for editing and sorting.
QString display(double value);

} // namespace DecimalText
