#pragma once

#include "exchange/sheetcontent.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

// Reads the first worksheet of an Excel workbook: the legacy .xls format
// (BIFF8 in a compound file) or .xlsx (Office Open XML). The format is told
// by the content, never by the file's suffix. The file is untrusted input:
// whatever it holds, the reader either delivers the sheet or refuses with a
// message for the user, and it holds no more than a bounded amount in memory.
//
// Values come as the sheet holds them: text as QString, numbers as double,
// numbers whose cell format shows a date or time as SheetDate (the number
// and its ISO text), booleans as bool, error values as their text
// ("#DIV/0!"); a formula gives its cached result. Empty cells are invalid
// QVariants.
class SpreadsheetReader
{
    Q_DECLARE_TR_FUNCTIONS(SpreadsheetReader)

public:
    enum class Format { None, Xls, Xlsx };

    // Reads the whole sheet at once. False, with errorString(), when the path
    // is not a regular file (or a link to one), the file cannot be read, is
    // not a workbook, is encrypted, is damaged or holds more than a bounded
    // amount of memory would keep; the reader is then empty.
    bool open(const QString &path);
    // The same for a file's content already in memory.
    bool openData(const QByteArray &data);

    Format format() const { return m_format; }
    // The name of the workbook's first worksheet.
    QString sheetName() const { return m_sheetName; }
    // The highest column holding a value, plus one; 0 for an empty sheet.
    int columnCount() const { return m_columnCount; }
    // The highest row holding a value, plus one; 0 for an empty sheet.
    int rowCount() const { return m_rows.size(); }
    // Every row from the sheet's first one, each with columnCount() values.
    const QVector<QVariantList> &rows() const { return m_rows; }
    // Hands the rows over without a copy; the reader is empty afterwards.
    QVector<QVariantList> takeRows() { return std::exchange(m_rows, {}); }
    // Why open() failed, for the user.
    QString errorString() const { return m_error; }

    // The largest file open() reads. A whole catalogue exported to .xls
    // takes under 20 MB; the file is held in memory while it is read.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;
    // The most cells (rows times columns, empty ones included) a sheet may span.
    static constexpr qint64 maxGridCells = SheetContent::maxGridCells;

private:
    bool refuse(const QString &message);

    Format m_format = Format::None;
    QString m_sheetName;
    int m_columnCount = 0;
    QVector<QVariantList> m_rows;
    QString m_error;
};
