#include "exchange/spreadsheetreader.h"

#include "exchange/compoundfile.h"
#include "exchange/sheetcontent.h"
#include "exchange/ziparchive.h"

#include <QFile>
#include <QFileInfo>

bool SpreadsheetReader::refuse(const QString &message)
{
    *this = SpreadsheetReader();
    m_error = message;
    return false;
}

bool SpreadsheetReader::open(const QString &path)
{
    // Only a regular file, or a link to one, has an end: opening a FIFO waits
    // for a writer that may never come, and a device may never stop giving
    // bytes. So the kind is checked before the open, and once more after it
    // in case the name changed hands in between.
    const QString notAFile =
        tr("This is not a file but a folder, a device or a pipe; only files can be imported.");
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return refuse(notAFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(tr("The file %1 could not be opened: %2").arg(path, file.errorString()));
    if (file.isSequential())
        return refuse(notAFile);
    if (file.size() > maxFileSize)
        return refuse(tr("The file %1 is too large to import.").arg(path));
    // Never more than the size allows, even if the file grows meanwhile.
    const QByteArray data = file.read(maxFileSize + 1);
    if (file.error() != QFileDevice::NoError || data.size() != file.size())
        return refuse(tr("The file %1 could not be read: %2").arg(path, file.errorString()));
    return openData(data);
}

bool SpreadsheetReader::openData(const QByteArray &data)
{
    *this = SpreadsheetReader();
    Format format = Format::None;
    SheetContent content;
    QString detail;
    SheetStatus status = SheetStatus::NotWorkbook;
    if (CompoundFileReader::hasSignature(data)) {
        format = Format::Xls;
        status = XlsFormat::read(data, &content, &detail);
    } else if (ZipArchive::hasSignature(data)) {
        format = Format::Xlsx;
        status = XlsxFormat::read(data, &content, &detail);
    }
    switch (status) {
    case SheetStatus::Ok:
        break;
    case SheetStatus::NotWorkbook:
        return refuse(tr("The file is not an Excel workbook (.xls or .xlsx)."));
    case SheetStatus::Encrypted:
        return refuse(
            tr("The workbook is protected by a password. Save it without a password and try again."));
    case SheetStatus::Unsupported:
        return refuse(tr("The workbook is in a format this program does not read (%1). "
                         "Save it as an Excel 97-2003 or Excel workbook and try again.")
                          .arg(detail));
    case SheetStatus::Damaged:
        return refuse(tr("The workbook is damaged and cannot be read (%1).").arg(detail));
    case SheetStatus::TooLarge:
        return refuse(tr("The workbook is too large to import (%1).").arg(detail));
    }

    // The grid was checked as the cells came. Its rows share one empty row
    // until a value is written into them: a sparse sheet costs little more
    // than its values.
    const int rowCount = content.rowCount;
    const int columnCount = content.columnCount;
    QVariantList emptyRow;
    emptyRow.reserve(columnCount);
    for (int i = 0; i < columnCount; ++i)
        emptyRow.append(QVariant());
    m_rows.fill(emptyRow, rowCount);
    for (const SheetContent::Cell &cell : qAsConst(content.cells))
        m_rows[cell.row][cell.column] = cell.value;
    m_format = format;
    m_sheetName = content.sheetName;
    m_columnCount = columnCount;
    return true;
}
