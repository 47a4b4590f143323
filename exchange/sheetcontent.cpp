/*
 * Keeps the account of a workbook's content as a format reader hands it over, checking each value
 * against the fixed limits. Every failed check stores a reason for the user in overLimit through
 * refuse() and returns false, so the reader can stop at once. add() also keeps the spanned grid,
 * and takeText() keeps the sum of text lengths.
 */
#include "exchange/sheetcontent.h"

bool SheetContent::refuse(const QString &reason)
{
    overLimit = reason;
    return false;
}

bool SheetContent::add(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns)
        return refuse(atCell(row, column, tr("a cell outside the sheet")));
    if (cells.size() >= maxCells)
        return refuse(tr("more than %L1 cells with a value").arg(maxCells));
    // Checked as the cells come, before anything is built on them: one cell
    // far out makes a grid of millions.
    const int rows = qMax(rowCount, row + 1);
    const int columns = qMax(columnCount, column + 1);
    // The product is taken in qint64 because the largest grid is 2^34 cells. For example, a cell
    // at row 1048575 and column 2 spans 1048576 × 3 = 3145728 cells, which is more than 2097152,
    // so it is refused.
    if (qint64(rows) * columns > maxGridCells)
        return refuse(tr("a sheet of more than %L1 cells from A1 to its last cell").arg(maxGridCells));
    // The counts grow only after every check has passed, so a refused cell leaves them as they
    // were.
    rowCount = rows;
    columnCount = columns;
    cells.append({row, column, value});
    return true;
}

bool SheetContent::takeText(qint64 length, int row, int column)
{
    if (length > maxTextLength) {
        const QString reason = tr("a text of more than %L1 characters").arg(maxTextLength);
        return refuse(row >= 0 ? atCell(row, column, reason) : reason);
    }
    // A refused text is not added to textLength.
    if (textLength + length > maxTotalText)
        return refuse(tr("more than %L1 characters of text").arg(maxTotalText));
    textLength += length;
    return true;
}

bool SheetContent::takeSharedStrings(qint64 total)
{
    if (total > maxSharedStrings)
        return refuse(tr("more than %L1 shared texts").arg(maxSharedStrings));
    return true;
}

QString SheetContent::cellName(int row, int column)
{
    QString letters;
    // Columns are numbered in base 26 with no zero digit. For example, column 27 gives c = 28,
    // which yields "B" and then "A", so the name is "AB".
    for (qint64 c = qint64(column) + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + int((c - 1) % 26)));
    return letters + QString::number(qint64(row) + 1);
}

QString SheetContent::atCell(int row, int column, const QString &reason)
{
    return tr("cell %1: %2").arg(cellName(row, column), reason);
}
