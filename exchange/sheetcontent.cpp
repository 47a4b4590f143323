#include "exchange/sheetcontent.h"

bool SheetContent::refuse(const QString &reason)
{
    overLimit = reason;
    return false;
}

bool SheetContent::add(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns)
        return refuse(tr("a cell outside the sheet"));
    if (cells.size() >= maxCells)
        return refuse(tr("more than %L1 cells with a value").arg(maxCells));
    // Checked as the cells come, before anything is built on them: one cell
    // far out makes a grid of millions.
    const int rows = qMax(rowCount, row + 1);
    const int columns = qMax(columnCount, column + 1);
    if (qint64(rows) * columns > maxGridCells)
        return refuse(tr("a sheet of more than %L1 cells from A1 to its last cell").arg(maxGridCells));
    rowCount = rows;
    columnCount = columns;
    cells.append({row, column, value});
    return true;
}

bool SheetContent::takeText(qint64 length)
{
    if (length > maxTextLength)
        return refuse(tr("a text of more than %L1 characters").arg(maxTextLength));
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
