#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// What the format readers hand to SpreadsheetReader: the first worksheet's
// name and its cells as they come, in file order. A cell later in the file
// overrides an earlier one at the same place.
struct SheetContent
{
    struct Cell
    {
        int row = 0;
        int column = 0;
        QVariant value;
    };

    // Beyond these the sheet is refused rather than read: the limits of the
    // larger format, and a bound on memory for files that claim more.
    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;
    static constexpr int maxCells = 4 * 1024 * 1024;

    QString sheetName;
    QVector<Cell> cells;

    // Keeps the value; false when the place is outside the larger format's
    // grid or the sheet already holds too many cells.
    bool add(int row, int column, const QVariant &value)
    {
        if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns || cells.size() >= maxCells)
            return false;
        cells.append({row, column, value});
        return true;
    }
};

// How a format reader ended. A failure carries a detail in plain words.
enum class SheetStatus { Ok, NotWorkbook, Encrypted, Unsupported, Damaged, TooLarge };

// The format readers, each given the whole file. A reader stops at the first
// fault and keeps nothing it read.
namespace XlsFormat {
SheetStatus read(const QByteArray &file, SheetContent *content, QString *detail);
}
namespace XlsxFormat {
SheetStatus read(const QByteArray &file, SheetContent *content, QString *detail);
}
