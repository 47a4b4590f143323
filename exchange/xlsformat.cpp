// Reads the first worksheet of a BIFF8 workbook (Excel 97 to 2003): the
// records of the workbook globals up to the sheet list and the shared
// strings, then the cell records of the sheet's own substream.

#include "exchange/biffrecords.h"
#include "exchange/compoundfile.h"
#include "exchange/numberformat.h"
#include "exchange/sheetcontent.h"

#include <QHash>
#include <QtEndian>

#include <cmath>

using namespace Biff;

namespace {

// The byte sequence of one record and the CONTINUE records after it, read as
// one: a long string goes on in the next record, which then starts with a
// fresh flags byte that says how its characters are stored. Reads past the
// end give zeros and set the failure flag, which the caller checks once.
class ContinuedData
{
public:
    void append(const QByteArray &segment) { m_segments << segment; }
    bool failed() const { return m_failed; }
    bool atEnd() const
    {
        return m_segment >= m_segments.size() ||
               (m_segment == m_segments.size() - 1 && m_pos >= m_segments.last().size());
    }

    quint8 u8()
    {
        while (m_segment < m_segments.size() && m_pos >= m_segments[m_segment].size()) {
            ++m_segment;
            m_pos = 0;
        }
        if (m_segment >= m_segments.size()) {
            m_failed = true;
            return 0;
        }
        return quint8(m_segments[m_segment].at(m_pos++));
    }
    // Each byte in its own statement: the operands of | have no fixed order.
    quint16 u16()
    {
        const quint8 low = u8();
        return quint16(low | (u8() << 8));
    }
    quint32 u32()
    {
        const quint16 low = u16();
        return quint32(low) | (quint32(u16()) << 16);
    }
    void skip(qint64 count)
    {
        while (count > 0 && !m_failed) {
            if (m_segment >= m_segments.size()) {
                m_failed = true;
                return;
            }
            const qint64 step = qMin<qint64>(count, m_segments[m_segment].size() - m_pos);
            m_pos += int(step);
            count -= step;
            if (count > 0) {
                ++m_segment;
                m_pos = 0;
            }
        }
    }

    // Characters stored one byte each (Latin-1) or two (UTF-16LE).
    QString characters(int count, bool twoBytes)
    {
        QString text;
        text.reserve(count);
        while (count > 0 && !m_failed) {
            if (m_segment >= m_segments.size() || m_pos >= m_segments[m_segment].size()) {
                ++m_segment;
                m_pos = 0;
                if (m_segment >= m_segments.size()) {
                    m_failed = true;
                    break;
                }
                twoBytes = (u8() & 0x01) != 0;
                continue;
            }
            const QByteArray &segment = m_segments[m_segment];
            const int width = twoBytes ? 2 : 1;
            const int n = qMin(count, (segment.size() - m_pos) / width);
            if (n == 0) {
                m_failed = true; // half a character at a record's end
                break;
            }
            const char *p = segment.constData() + m_pos;
            for (int i = 0; i < n; ++i)
                text.append(twoBytes ? QChar(qFromLittleEndian<quint16>(p + 2 * i)) : QChar(quint8(p[i])));
            m_pos += n * width;
            count -= n;
        }
        return text;
    }

    // A string with a two-byte length, the form of cells and shared strings;
    // rich-text runs and phonetic data, where flagged, are skipped.
    QString unicodeString()
    {
        const int length = u16();
        const quint8 flags = u8();
        const int runs = (flags & 0x08) ? u16() : 0;
        const quint32 phonetic = (flags & 0x04) ? u32() : 0;
        const QString text = characters(length, flags & 0x01);
        skip(4 * qint64(runs));
        skip(phonetic);
        return text;
    }

private:
    QVector<QByteArray> m_segments;
    int m_segment = 0;
    int m_pos = 0;
    bool m_failed = false;
};

class RecordStream
{
public:
    explicit RecordStream(const QByteArray &data, int offset = 0) : m_data(data), m_pos(offset) {}

    // The next record; false at the end of the stream or when a record runs
    // past it (truncated set).
    bool next(quint16 *type, QByteArray *body)
    {
        if (m_pos < 0 || m_pos + 4 > m_data.size())
            return false;
        const char *p = m_data.constData() + m_pos;
        *type = qFromLittleEndian<quint16>(p);
        const int length = qFromLittleEndian<quint16>(p + 2);
        if (m_pos + 4 + length > m_data.size()) {
            m_truncated = true;
            return false;
        }
        *body = QByteArray::fromRawData(p + 4, length);
        m_pos += 4 + length;
        return true;
    }
    quint16 peekType() const
    {
        return m_pos + 4 <= m_data.size() ? qFromLittleEndian<quint16>(m_data.constData() + m_pos) : 0;
    }
    // The record and the CONTINUE records that follow it.
    ContinuedData continued(const QByteArray &first)
    {
        ContinuedData data;
        data.append(first);
        quint16 type = 0;
        QByteArray body;
        while (peekType() == Continue && next(&type, &body))
            data.append(body);
        return data;
    }
    bool truncated() const { return m_truncated; }

private:
    const QByteArray &m_data;
    int m_pos;
    bool m_truncated = false;
};

quint16 u16(const QByteArray &body, int offset)
{
    return qFromLittleEndian<quint16>(body.constData() + offset);
}

quint32 u32(const QByteArray &body, int offset)
{
    return qFromLittleEndian<quint32>(body.constData() + offset);
}

// A number packed into 30 bits: an integer or the high bits of a double,
// either possibly in hundredths.
double rkValue(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

double doubleAt(const QByteArray &body, int offset)
{
    const quint64 bits = qFromLittleEndian<quint64>(body.constData() + offset);
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#GETTING_DATA");
    }
}

struct Globals
{
    QString sheetName;
    qint64 sheetOffset = -1;
    QVector<QString> strings;
    // How each cell format (XF record) shows numbers, and from which day
    // dates count.
    QVector<NumberFormat::Kind> cellFormats;
    bool from1904 = false;
};

SheetStatus fail(QString *detail, SheetStatus status, const QString &text)
{
    *detail = text;
    return status;
}

SheetStatus fail(QString *detail, SheetStatus status, const char *text)
{
    return fail(detail, status, QCoreApplication::translate("XlsFormat", text));
}

SheetStatus readGlobals(const QByteArray &stream, Globals *globals, SheetContent *content, QString *detail)
{
    RecordStream records(stream);
    quint16 type = 0;
    QByteArray body;
    if (!records.next(&type, &body) || (type & 0xFF) != 0x09 || body.size() < 4)
        return fail(detail, SheetStatus::NotWorkbook, QT_TRANSLATE_NOOP("XlsFormat", "no workbook stream"));
    if (type != Bof || u16(body, 0) != version8)
        return fail(detail, SheetStatus::Unsupported,
                    QT_TRANSLATE_NOOP("XlsFormat", "a workbook older than Excel 97"));
    if (u16(body, 2) != globalsSubstream)
        return fail(detail, SheetStatus::Damaged,
                    QT_TRANSLATE_NOOP("XlsFormat", "the workbook does not start with its globals"));
    // The number format of each XF record; the FORMAT records' own codes,
    // which replace the built-in format of their number.
    QVector<quint16> formatOfXf;
    QHash<int, NumberFormat::Kind> codes;
    while (records.next(&type, &body)) {
        switch (type) {
        case Eof:
            if (globals->sheetOffset < 0)
                return fail(detail, SheetStatus::Damaged,
                            QT_TRANSLATE_NOOP("XlsFormat", "the workbook holds no worksheet"));
            globals->cellFormats.reserve(formatOfXf.size());
            for (quint16 id : qAsConst(formatOfXf))
                globals->cellFormats << codes.value(id, NumberFormat::builtIn(id));
            return SheetStatus::Ok;
        case DateMode:
            globals->from1904 = body.size() >= 2 && u16(body, 0) == 1;
            break;
        case Xf:
            if (body.size() >= 4)
                formatOfXf << u16(body, 2);
            break;
        case Format:
            if (body.size() >= 5) {
                ContinuedData data = records.continued(body.mid(2));
                const int length = data.u16();
                const QString code = data.characters(length, data.u8() & 0x01);
                if (!data.failed())
                    codes.insert(u16(body, 0), NumberFormat::ofCode(code));
            }
            break;
        case FilePass:
            return fail(detail, SheetStatus::Encrypted,
                        QT_TRANSLATE_NOOP("XlsFormat", "a password protects the workbook"));
        case BoundSheet:
            // The first worksheet; chart and macro sheets do not count.
            if (globals->sheetOffset < 0 && body.size() >= 8 && body.at(5) == 0) {
                ContinuedData name;
                name.append(body.mid(6));
                const int length = name.u8();
                globals->sheetName = name.characters(length, name.u8() & 0x01);
                if (name.failed())
                    return fail(detail, SheetStatus::Damaged,
                                QT_TRANSLATE_NOOP("XlsFormat", "a damaged sheet name"));
                globals->sheetOffset = u32(body, 0);
            }
            break;
        case Sst: {
            ContinuedData data = records.continued(body);
            data.u32(); // total references, not needed
            const quint32 unique = data.u32();
            // The count comes from the file: the loop ends with the data, and
            // the strings are counted as they come.
            while (quint32(globals->strings.size()) < unique && !data.atEnd() && !data.failed()) {
                globals->strings << data.unicodeString();
                if (!content->takeSharedStrings(globals->strings.size()) ||
                    !content->takeText(globals->strings.constLast().size()))
                    return fail(detail, SheetStatus::TooLarge, content->overLimit);
            }
            if (data.failed())
                return fail(detail, SheetStatus::Damaged,
                            QT_TRANSLATE_NOOP("XlsFormat", "a damaged shared string table"));
            break;
        }
        default:
            break;
        }
    }
    return fail(detail, SheetStatus::Damaged,
                QT_TRANSLATE_NOOP("XlsFormat", "the workbook globals end early"));
}

SheetStatus readSheet(const QByteArray &stream, const Globals &globals, SheetContent *content,
                      QString *detail)
{
    if (globals.sheetOffset >= stream.size())
        return fail(detail, SheetStatus::Damaged,
                    QT_TRANSLATE_NOOP("XlsFormat", "the sheet lies outside the workbook"));
    RecordStream records(stream, int(globals.sheetOffset));
    quint16 type = 0;
    QByteArray body;
    if (!records.next(&type, &body) || type != Bof || body.size() < 4 || u16(body, 2) != worksheetSubstream)
        return fail(detail, SheetStatus::Damaged,
                    QT_TRANSLATE_NOOP("XlsFormat", "the sheet does not start where the list says"));
    // A formula that yields text keeps it in the STRING record after it.
    int pendingRow = -1, pendingColumn = -1;
    // Excel writes no infinity or NaN (it has error values for them); such a
    // number is a damaged cell, never a value the catalogue cannot hold.
    int notANumberRow = -1, notANumberColumn = -1;
    // A number comes with the index of its cell format, which may show it as
    // a date or a time.
    const auto addNumber = [&](int row, int column, double value, quint16 format) {
        if (std::isfinite(value))
            return content->add(
                row, column,
                NumberFormat::value(value, globals.cellFormats.value(format, NumberFormat::Kind::Number),
                                    globals.from1904));
        notANumberRow = row, notANumberColumn = column;
        return true;
    };
    while (records.next(&type, &body)) {
        const bool placed = body.size() >= 4;
        const int row = placed ? u16(body, 0) : 0;
        const int column = placed ? u16(body, 2) : 0;
        // A fault of a cell names the cell, where the record is long enough
        // to say which it is.
        const auto damaged = [&](const char *reason) {
            const QString text = QCoreApplication::translate("XlsFormat", reason);
            return fail(detail, SheetStatus::Damaged,
                        placed ? SheetContent::atCell(row, column, text) : text);
        };
        bool added = true;
        switch (type) {
        case Eof:
            return SheetStatus::Ok;
        case LabelSst: {
            if (body.size() < 10)
                return damaged(QT_TRANSLATE_NOOP("XlsFormat", "a short text cell"));
            const quint32 index = u32(body, 6);
            if (index >= quint32(globals.strings.size()))
                return damaged(QT_TRANSLATE_NOOP("XlsFormat", "a text cell refers to a missing string"));
            added = content->add(row, column, globals.strings.at(int(index)));
            break;
        }
        case Label:
        case RString: {
            ContinuedData data;
            data.append(body.mid(6));
            const int length = data.u16();
            const QString text = data.characters(length, data.u8() & 0x01);
            if (body.size() < 6 || data.failed())
                return damaged(QT_TRANSLATE_NOOP("XlsFormat", "a damaged text cell"));
            added = content->takeText(text.size(), row, column) && content->add(row, column, text);
            break;
        }
        case Number:
            if (body.size() < 14)
                return damaged(QT_TRANSLATE_NOOP("XlsFormat", "a short number cell"));
            added = addNumber(row, column, doubleAt(body, 6), u16(body, 4));
            break;
        case Rk:
            if (body.size() < 10)
                return damaged(QT_TRANSLATE_NOOP("XlsFormat", "a short number cell"));
            added = addNumber(row, column, rkValue(u32(body, 6)), u16(body, 4));
            break;
        case MulRk: {
            // Row, first column, then six bytes (format, value) per column,
            // then the last column.
            if (body.size() < 6 || (body.size() - 6) % 6 != 0)
                return damaged(QT_TRANSLATE_NOOP("XlsFormat", "a damaged run of number cells"));
            const int count = (body.size() - 6) / 6;
            for (int i = 0; i < count && added; ++i)
                added = addNumber(row, column + i, rkValue(u32(body, 4 + 6 * i + 2)), u16(body, 4 + 6 * i));
            break;
        }
        case BoolErr:
            if (body.size() < 8)
                return damaged(QT_TRANSLATE_NOOP("XlsFormat", "a short cell"));
            added = body.at(7) ? content->add(row, column, errorText(quint8(body.at(6))))
                               : content->add(row, column, body.at(6) != 0);
            break;
        case Formula:
            if (body.size() < 20)
                return damaged(QT_TRANSLATE_NOOP("XlsFormat", "a short formula cell"));
            pendingRow = -1;
            // The cached result: a double, unless its last two bytes are
            // all ones, when the first byte says what it is.
            if (u16(body, 12) != 0xFFFF) {
                added = addNumber(row, column, doubleAt(body, 6), u16(body, 4));
            } else {
                switch (body.at(6)) {
                case 0:
                    pendingRow = row, pendingColumn = column;
                    break;
                case 1:
                    added = content->add(row, column, body.at(8) != 0);
                    break;
                case 2:
                    added = content->add(row, column, errorText(quint8(body.at(8))));
                    break;
                case 3:
                    added = content->add(row, column, QString(QLatin1String("")));
                    break;
                default:
                    break;
                }
            }
            break;
        case String: {
            ContinuedData data = records.continued(body);
            const int length = data.u16();
            const QString text = data.characters(length, data.u8() & 0x01);
            if (data.failed()) {
                const QString reason = QCoreApplication::translate("XlsFormat", "a damaged formula result");
                return fail(detail, SheetStatus::Damaged,
                            pendingRow >= 0 ? SheetContent::atCell(pendingRow, pendingColumn, reason)
                                            : reason);
            }
            if (pendingRow >= 0)
                added = content->takeText(text.size(), pendingRow, pendingColumn) &&
                        content->add(pendingRow, pendingColumn, text);
            pendingRow = -1;
            break;
        }
        default:
            break;
        }
        if (notANumberRow >= 0)
            return fail(detail, SheetStatus::Damaged,
                        SheetContent::atCell(
                            notANumberRow, notANumberColumn,
                            QCoreApplication::translate("XlsFormat", "a number cell that holds no number")));
        if (!added)
            return fail(detail, SheetStatus::TooLarge, content->overLimit);
    }
    return fail(detail, SheetStatus::Damaged, QT_TRANSLATE_NOOP("XlsFormat", "the sheet ends early"));
}

} // namespace

SheetStatus XlsFormat::read(const QByteArray &file, SheetContent *content, QString *detail)
{
    QByteArray stream;
    {
        // The container goes before the records are read: it may hold a copy
        // of the mini stream as large as the file.
        CompoundFileReader container;
        if (!container.open(file))
            return fail(detail, SheetStatus::Damaged, container.errorString());
        // A workbook saved with a password in the newer format is a compound
        // file too, holding the encrypted package.
        if (container.hasStream(QStringLiteral("EncryptedPackage")))
            return fail(detail, SheetStatus::Encrypted,
                        QT_TRANSLATE_NOOP("XlsFormat", "a password protects the workbook"));
        if (!container.hasStream(QStringLiteral("Workbook"))) {
            if (container.hasStream(QStringLiteral("Book")))
                return fail(detail, SheetStatus::Unsupported,
                            QT_TRANSLATE_NOOP("XlsFormat", "a workbook older than Excel 97"));
            return fail(detail, SheetStatus::NotWorkbook,
                        QT_TRANSLATE_NOOP("XlsFormat", "no workbook stream"));
        }
        if (!container.readStream(QStringLiteral("Workbook"), &stream))
            return fail(detail, SheetStatus::Damaged, container.errorString());
    }
    Globals globals;
    SheetContent sheet;
    const SheetStatus status = readGlobals(stream, &globals, &sheet, detail);
    if (status != SheetStatus::Ok)
        return status;
    sheet.sheetName = globals.sheetName;
    const SheetStatus sheetStatus = readSheet(stream, globals, &sheet, detail);
    if (sheetStatus == SheetStatus::Ok)
        *content = sheet;
    return sheetStatus;
}
