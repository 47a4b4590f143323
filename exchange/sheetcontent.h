#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVariant>
#include <QVector>

// What the format readers hand to SpreadsheetReader: the first worksheet's
// name and its cells as they come, in file order. A cell later in the file
// overrides an earlier one at the same place.
//
// It also keeps the account of what the workbook may hold. The limits hold
// for the whole workbook, whatever its parts claim, so that a small file
// cannot take gigabytes: a sheet of a whole catalogue (65,535 elements of ten
// fields) stays well within them.
struct SheetContent
{
    Q_DECLARE_TR_FUNCTIONS(SheetContent)

public:
    struct Cell
    {
        int row = 0;
        int column = 0;
        QVariant value;
    };

    // The grid of the larger format.
    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;
    // Values kept, a place given twice counting twice.
    static constexpr int maxCells = 1024 * 1024;
    // Cells the sheet spans from A1, empty ones included: the table shows
    // every one of them.
    static constexpr qint64 maxGridCells = 2 * 1024 * 1024;
    // The characters of one text: what a cell of either format holds.
    static constexpr int maxTextLength = 32767;
    // The characters of all texts together, shared strings counted once:
    // what a workbook of the largest size read (64 MB) holds in UTF-16, the
    // form of a text that is not Latin-1. They take twice that in memory.
    static constexpr qint64 maxTotalText = 32 * 1024 * 1024;
    static constexpr int maxSharedStrings = 1024 * 1024;

    QString sheetName;
    QVector<Cell> cells;
    // The grid spanned by the cells so far.
    int rowCount = 0;
    int columnCount = 0;
    // Characters of the texts taken so far.
    qint64 textLength = 0;
    // Which limit a failed add() or takeText() met, for the user.
    QString overLimit;

    // Keeps the value; false when the place lies outside the grid, or the
    // sheet would hold too many values or span too many cells.
    bool add(int row, int column, const QVariant &value);
    // Counts a text read from the file; false when it is longer than a cell
    // holds or the texts together grow too long. A text of one cell names
    // the cell when it is too long.
    bool takeText(qint64 length, int row = -1, int column = -1);
    // Checks the number of shared strings read so far; false when the
    // workbook holds too many.
    bool takeSharedStrings(qint64 total);

    // A cell's name as the spreadsheet shows it: "C17" for row 16, column 2.
    static QString cellName(int row, int column);
    // Why a workbook is refused, for a fault found in one cell: the cell's
    // name first, so that the user can find it.
    static QString atCell(int row, int column, const QString &reason);

private:
    bool refuse(const QString &reason);
};
Q_DECLARE_TYPEINFO(SheetContent::Cell, Q_MOVABLE_TYPE);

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
