#include "exchange/xlswriter.h"

#include "exchange/biffrecords.h"
#include "exchange/binaryio.h"
#include "exchange/compoundfile.h"
#include "exchange/spreadsheetreader.h"

#include <QSet>
#include <QtEndian>

using namespace Biff;
using namespace BinaryIo;

namespace {

constexpr quint16 utf16CodePage = 1200;

void putRecord(QByteArray &out, quint16 type, const QByteArray &body)
{
    put16(out, type);
    put16(out, quint16(body.size()));
    out.append(body);
}

QByteArray bof(quint16 substream)
{
    QByteArray body;
    put16(body, version8);
    put16(body, substream);
    put16(body, 0x0DBB); // build and year of the Excel version that reads it
    put16(body, 0x07CC);
    put32(body, 0);
    put32(body, 0x00000006);
    return body;
}

// Latin-1 text is stored a byte per character, the rest as UTF-16.
bool fitsLatin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

void putCharacters(QByteArray &out, const QString &text, int from, int count, bool wide)
{
    const int start = out.size();
    out.resize(start + count * (wide ? 2 : 1));
    char *target = out.data() + start;
    const ushort *source = text.utf16() + from;
    if (wide) {
        qToLittleEndian<quint16>(source, count, target);
    } else {
        for (int i = 0; i < count; ++i)
            target[i] = char(source[i]);
    }
}

// How many UTF-16 units of text, from from on, fit into room units without
// parting a surrogate pair: readers decode each record's piece on its own, and
// half a character there is no character at all.
int unitsUpTo(const QString &text, int from, int room)
{
    int count = qMin(room, text.size() - from);
    if (count > 0 && from + count < text.size() && text.at(from + count - 1).isHighSurrogate() &&
        text.at(from + count).isLowSurrogate())
        --count;
    return count;
}

// The shared string table: the SST record and as many CONTINUE records as
// the strings need. A string that does not fit goes on in the next record,
// which then starts with the flags byte of its characters' width.
QByteArray sharedStrings(const QVector<QString> &strings, quint32 references)
{
    QByteArray records;
    QByteArray body;
    put32(body, references);
    put32(body, quint32(strings.size()));
    quint16 type = Sst;
    auto flush = [&] {
        putRecord(records, type, body);
        body.clear();
        type = Continue;
    };
    for (const QString &text : strings) {
        const bool wide = !fitsLatin1(text);
        const int width = wide ? 2 : 1;
        // The length, the flags and the first character (one or two units)
        // stay together.
        const bool pairFirst = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
        const int first = pairFirst ? 2 : qMin(text.size(), 1);
        if (body.size() + 3 + first * width > maxRecordBody)
            flush();
        put16(body, quint16(text.size()));
        put8(body, wide ? 0x01 : 0x00);
        int written = 0;
        while (written < text.size()) {
            const int count = unitsUpTo(text, written, (maxRecordBody - body.size()) / width);
            if (count == 0) {
                flush();
                put8(body, wide ? 0x01 : 0x00);
                continue;
            }
            putCharacters(body, text, written, count, wide);
            written += count;
        }
    }
    flush();
    return records;
}

QByteArray font()
{
    QByteArray body;
    put16(body, 200); // 10 points
    put16(body, 0);
    put16(body, 0x7FFF); // the window text colour
    put16(body, 400);    // normal weight
    put16(body, 0);
    put8(body, 0);
    put8(body, 0);
    put8(body, 1);
    put8(body, 0);
    const QString name = QStringLiteral("Arial");
    put8(body, quint8(name.size()));
    put8(body, 0);
    putCharacters(body, name, 0, name.size(), false);
    return body;
}

// A cell format: the general number format and font 0. Style formats have
// no parent (0xFFF); the cell format's parent is the Normal style.
QByteArray xf(bool style)
{
    QByteArray body;
    put16(body, 0);
    put16(body, 0);
    put16(body, style ? 0xFFF5 : 0x0001);
    put8(body, 0x20); // aligned to the bottom
    put8(body, 0);
    put8(body, 0);
    put8(body, style ? 0xF4 : 0xF8);
    put32(body, 0);
    put32(body, 0);
    put16(body, 0x20C0);
    return body;
}

} // namespace

XlsWriter::XlsWriter(const QString &sheetName, const QVector<Column> &columns)
    : m_sheetName(sheetName), m_columns(columns)
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!m_stringIndex.contains(m_columns[c].name))
            m_account.takeText(m_columns[c].name.size());
        addCell(0, c, Type::Text, m_columns[c].name);
    }
}

int XlsWriter::stringIndex(const QString &text)
{
    ++m_stringReferences;
    const auto it = m_stringIndex.constFind(text);
    if (it != m_stringIndex.constEnd())
        return it.value();
    m_strings.append(text);
    m_stringIndex.insert(text, m_strings.size() - 1);
    return m_strings.size() - 1;
}

void XlsWriter::addCell(int row, int column, Type type, const QVariant &value)
{
    if (value.isNull())
        return;
    put16(m_cells, quint16(type == Type::Text ? LabelSst : Number));
    put16(m_cells, type == Type::Text ? 10 : 14);
    put16(m_cells, quint16(row));
    put16(m_cells, quint16(column));
    put16(m_cells, 15); // the cell format
    if (type == Type::Text) {
        put32(m_cells, quint32(stringIndex(value.toString())));
    } else {
        const double number = value.toDouble();
        quint64 bits;
        memcpy(&bits, &number, sizeof bits);
        char bytes[8];
        qToLittleEndian(bits, bytes);
        m_cells.append(bytes, 8);
    }
}

bool XlsWriter::addRow(const QVariantList &values)
{
    if (m_rows >= maxRows) {
        m_error = tr("A sheet holds at most %1 rows.").arg(maxRows);
        return false;
    }
    for (int c = 0; c < m_columns.size() && c < values.size(); ++c) {
        if (m_columns[c].type == Type::Text && values[c].toString().size() > maxTextLength) {
            m_error = tr("A cell holds at most %1 characters.").arg(maxTextLength);
            return false;
        }
    }
    // The row's new texts, counted as the reader counts the shared strings
    // (each once) against the same limits, on a copy of the account, so that
    // a refused row leaves it as it was.
    SheetContent account = m_account;
    QSet<QString> added;
    for (int c = 0; c < m_columns.size() && c < values.size(); ++c) {
        if (m_columns[c].type != Type::Text || values[c].isNull())
            continue;
        const QString text = values[c].toString();
        if (m_stringIndex.contains(text) || added.contains(text))
            continue;
        added.insert(text);
        if (!account.takeSharedStrings(m_strings.size() + added.size()) || !account.takeText(text.size())) {
            m_error =
                tr("The workbook would hold %1, more than can be imported again.").arg(account.overLimit);
            return false;
        }
    }
    m_account.textLength = account.textLength;
    ++m_rows;
    for (int c = 0; c < m_columns.size() && c < values.size(); ++c)
        addCell(m_rows, c, m_columns[c].type, values[c]);
    return true;
}

QByteArray XlsWriter::workbook()
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (m_sheetName.isEmpty() || m_sheetName.size() > 31 || m_columns.size() > 256 ||
        std::any_of(m_sheetName.cbegin(), m_sheetName.cend(),
                    [](QChar c) { return forbidden.contains(c); })) {
        m_error = tr("The sheet name \"%1\" is not allowed.").arg(m_sheetName);
        return QByteArray();
    }
    for (const Column &column : qAsConst(m_columns)) {
        if (column.name.size() > maxTextLength) {
            m_error = tr("A cell holds at most %1 characters.").arg(maxTextLength);
            return QByteArray();
        }
    }

    QByteArray globals;
    putRecord(globals, Bof, bof(globalsSubstream));
    QByteArray codePage;
    put16(codePage, utf16CodePage);
    putRecord(globals, InterfaceHdr, codePage);
    putRecord(globals, Mms, QByteArray(2, '\0'));
    putRecord(globals, InterfaceEnd, QByteArray());
    putRecord(globals, CodePage, codePage);
    QByteArray window;
    for (quint16 value : {0, 0, 0x25BC, 0x1572, 0x0038, 0, 0, 1, 0x0258})
        put16(window, value);
    putRecord(globals, Window1, window);
    // Font index 4 does not exist in this format; five records make 0 to 5.
    for (int i = 0; i < 5; ++i)
        putRecord(globals, Font, font());
    for (int i = 0; i < 15; ++i)
        putRecord(globals, Xf, xf(true));
    putRecord(globals, Xf, xf(false));
    QByteArray normalStyle;
    put16(normalStyle, 0x8000); // built-in style, format 0
    put8(normalStyle, 0x00);    // Normal
    put8(normalStyle, 0xFF);
    putRecord(globals, Style, normalStyle);

    QByteArray sheetList;
    put32(sheetList, 0); // the sheet's offset, set below
    put8(sheetList, 0);  // visible
    put8(sheetList, 0);  // a worksheet
    const bool wideName = !fitsLatin1(m_sheetName);
    put8(sheetList, quint8(m_sheetName.size()));
    put8(sheetList, wideName ? 0x01 : 0x00);
    putCharacters(sheetList, m_sheetName, 0, m_sheetName.size(), wideName);
    const int sheetListOffset = globals.size() + 4;
    putRecord(globals, BoundSheet, sheetList);
    globals += sharedStrings(m_strings, m_stringReferences);
    putRecord(globals, Eof, QByteArray());
    qToLittleEndian<quint32>(quint32(globals.size()), globals.data() + sheetListOffset);

    QByteArray sheet;
    sheet.reserve(m_cells.size() + 128);
    putRecord(sheet, Bof, bof(worksheetSubstream));
    QByteArray dimensions;
    put32(dimensions, 0);
    put32(dimensions, quint32(m_rows + 1));
    put16(dimensions, 0);
    put16(dimensions, quint16(m_columns.size()));
    put16(dimensions, 0);
    putRecord(sheet, Dimensions, dimensions);
    QByteArray window2;
    for (quint16 value : {0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0})
        put16(window2, value);
    putRecord(sheet, Window2, window2);
    sheet += m_cells;
    putRecord(sheet, Eof, QByteArray());

    QByteArray file = CompoundFileWriter::build(QStringLiteral("Workbook"), globals + sheet);
    if (file.size() > SpreadsheetReader::maxFileSize) {
        m_error = tr("The workbook would take %L1 MB, more than the %L2 MB a workbook to import may take.")
                      .arg((file.size() + 1024 * 1024 - 1) / (1024 * 1024))
                      .arg(SpreadsheetReader::maxFileSize / (1024 * 1024));
        return QByteArray();
    }
    return file;
}
