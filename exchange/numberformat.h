#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// A number that the cell's format shows as a date or a time, as a
// spreadsheet program hands it over: the number itself, kept for a field
// that takes numbers, and the date or time as ISO text ("2024-03-15",
// "2024-03-15 13:45", "12:30"), shown and kept in a field that takes text.
struct SheetDate
{
    double number = 0;
    QString text;
};
Q_DECLARE_METATYPE(SheetDate)

// What a cell's number format makes of its number. Workbooks store dates and
// times as numbers of days (from 1899-12-30, or from 1904-01-01 in workbooks
// that say so) and tell them apart only by the format: one of the built-in
// ones, by its number, or a format code of the workbook's own.
namespace NumberFormat {

enum class Kind : quint8 {
    Number,
    Date,     // "yyyy-mm-dd", "d-mmm-yy"
    Time,     // "h:mm", "mm:ss", AM/PM
    DateTime, // "m/d/yyyy h:mm"
    Hours,    // "[h]:mm:ss": hours past 24
};

// The kind of a built-in format, by its number.
Kind builtIn(int id);
// The kind of a format code ("yyyy-mm-dd;@", "0.00", "[h]:mm").
Kind ofCode(const QString &code);
// The cell's value: the number, or a SheetDate where the kind shows a date
// or time and the number is one that can be shown so.
QVariant value(double number, Kind kind, bool from1904);

} // namespace NumberFormat
