#pragma once

#include <QStringList>
#include <QTest>

#include <cmath>
#include <initializer_list>
#include <limits>

// What a number typed into each number field of the program stores: one row
// for each text typed (in the C and the Russian locale), one column for each
// field. The tests of the element table, the element dialog and the stock
// dialog type the texts with the keyboard and end the edit as a user does.
namespace NumberTyping {

enum Field {
    Parameter, // a parameter cell: -999999999999.999 to 999999999999.999, 3 decimals
    Price,     // the element dialog's prices: 0 to 1000000, 2 decimals
    Quantity,  // the element dialog's quantity: a whole number, 0 to 1000000
    Take,      // the stock dialog taking from a stock of 5: a whole number, 1 to 5
};

// Stands for a text that is refused with a message and stores nothing.
constexpr double refused = std::numeric_limits<double>::quiet_NaN();

inline bool isRefused(double stored)
{
    return std::isnan(stored);
}

// The columns "field" (int), "locale", "typed", "ending" ("return": Return
// is pressed in the field; "focus": the focus moves away to the button or
// widget that ends the edit) and "stored" (refused: nothing is stored), and a
// row for each of the fields and locales given.
inline void addRows(std::initializer_list<Field> fields,
                    const QStringList &locales = {QStringLiteral("C"), QStringLiteral("ru_RU")})
{
    struct Row
    {
        const char *locales; // those the row is for, separated by blanks; null: every one
        const char *typed;
        const char *ending;
        double stored[4]; // by field
        const char *why;
    };
    constexpr double no = refused;
    static const Row rows[] = {
        {nullptr, "3", "return", {3, 3, 3, 3}, "a plain number"},
        {nullptr, "4,5", "focus", {4.5, 4.5, no, no}, "either decimal separator; no fraction in a count"},
        {nullptr, "4.5", "return", {4.5, 4.5, no, no}, "either decimal separator; no fraction in a count"},
        {nullptr, "1e3", "focus", {1000, 1000, 1000, no}, "an exponent"},
        {nullptr, "1e-3", "return", {0.001, no, no, no}, "once stored 1: \"1e-\" was read as 1"},
        {nullptr, "1e13", "return", {no, no, no, no}, "once stored 10: \"1e1\" was read on the way"},
        {nullptr, "1e40", "focus", {no, no, no, no}, "once stored 10000"},
        {nullptr, "5000000000000", "return", {no, no, no, no}, "once 500000000000: the last 0 refused"},
        {nullptr, "2.2e-3", "focus", {no, no, no, no}, "once 2.2: the 3 refused as a fourth decimal"},
        {nullptr, "1.23456", "return", {no, no, no, no}, "once 1.234: the last digits refused"},
        {nullptr, "-0.5", "focus", {-0.5, no, no, no}, "once 0.5 for a price: the minus refused"},
        {nullptr, "7", "return", {7, 7, 7, no}, "beyond the stock of 5"},
        {nullptr, "999999999999.999", "focus", {999999999999.999, no, no, no}, "the largest parameter"},
        {nullptr, "1 000", "return", {1000, 1000, 1000, no}, "a blank is refused as it is typed"},
        // English groups digits with the comma and German with the point:
        // "1,000" is a thousand in English and 1 in Russian or German; neither
        // reading is taken where both are possible.
        {"C", "1,000", "return", {no, no, no, no}, "a thousand or one"},
        {"ru_RU de_DE", "1,000", "focus", {1, 1, no, no}, "one; no separator in a count"},
        {"C ru_RU", "1.000", "return", {1, 1, no, no}, "one; no separator in a count"},
        {"de_DE", "1.000", "focus", {no, no, no, no}, "a thousand or one"},
    };

    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<double>("stored");
    static const char *const names[] = {"parameter", "price", "quantity", "take"};
    for (const Field field : fields) {
        for (const Row &row : rows) {
            for (const QString &locale : locales) {
                if (row.locales && !QString::fromLatin1(row.locales).split(QLatin1Char(' ')).contains(locale))
                    continue;
                QTest::addRow("%s %s %s, %s (%s)", names[field], qPrintable(locale), row.typed, row.ending,
                              row.why)
                    << int(field) << locale << QString::fromLatin1(row.typed)
                    << QString::fromLatin1(row.ending) << row.stored[field];
            }
        }
    }
}

} // namespace NumberTyping
