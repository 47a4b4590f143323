// Reads the first worksheet of an Office Open XML workbook (.xlsx): the
// package's relationships lead to the workbook part, its relationships to
// the sheet and the shared strings. Each part is parsed as it is inflated,
// so that no part is ever held whole.

#include "exchange/numberformat.h"
#include "exchange/sheetcontent.h"
#include "exchange/ziparchive.h"

#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The XML of all parts read, together. A whole catalogue written by a
// spreadsheet program takes under 40 MB; the limit also bounds the time the
// parsing takes, whatever the parts are made of.
constexpr qint64 maxInflated = 128 * 1024 * 1024;
// The longest text or tag between two "<": a cell's longest text with every
// character written as a character reference, and room to spare.
constexpr int maxRun = 512 * 1024;
// The elements of all parts read, together. A cell takes two or three (the
// cell, its value, maybe a formula), a shared string two or more.
constexpr qint64 maxElements = 8 * 1024 * 1024;
// Deeper than any part of a workbook nests its elements.
constexpr int maxDepth = 32;
// Sheets listed before the first worksheet (chart sheets may come first).
constexpr int maxSheets = 4096;

QString translated(const char *text)
{
    return QCoreApplication::translate("XlsxFormat", text);
}

// Where the XML of a part comes from: the inflated member, checked before
// QXmlStreamReader, which holds a text or tag whole while it reads it, gets
// it. The inflated bytes count against the workbook's limit, a run without
// "<" may not grow beyond a text's worth, no document type may declare
// entities to be expanded, and no start tag may carry more attributes than
// any element of a workbook has: the parser compares each attribute with
// every other of its tag, so that one tag of 50,000 attributes takes it
// seconds.
//
// The checks look at the characters the parser will see: the bytes of a part
// in UTF-8, their pairs in UTF-16, the two encodings a part may be in (the
// parser gets to know which the same way, from the first four bytes, and
// Package::parse refuses a declaration that would make it read others).
class PartDevice : public QIODevice
{
public:
    PartDevice(ZipArchive::Member *member, qint64 *inflated) : m_member(member), m_inflated(inflated)
    {
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

    // How the characters are stored, once the first four bytes are known.
    enum class Encoding { Unknown, Utf8, Utf16LE, Utf16BE };
    Encoding encoding() const { return m_encoding; }
    // The part starts with a byte order mark.
    bool hasByteOrderMark() const { return m_byteOrderMark; }

    SheetStatus status = SheetStatus::Ok;
    QString detail;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (status != SheetStatus::Ok)
            return -1;
        const qint64 count = m_member->read(data, maxSize);
        if (count < 0)
            return refuse(SheetStatus::Damaged, m_member->errorString());
        *m_inflated += count;
        if (*m_inflated > maxInflated)
            return refuse(SheetStatus::TooLarge,
                          translated(QT_TRANSLATE_NOOP("XlsxFormat", "more than %L1 MB of XML"))
                              .arg(maxInflated / (1024 * 1024)));
        for (qint64 i = 0; i < count; ++i) {
            if (!take(quint8(data[i])))
                return -1;
        }
        // A part shorter than the four bytes that tell its encoding.
        if (count == 0 && m_encoding == Encoding::Unknown && !decide())
            return -1;
        return count;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // The largest number of attributes of an element a workbook holds, with
    // room to spare: a sheet view or a page setup has about twenty.
    static constexpr int maxAttributes = 64;

    // Where the last character stands: in text, just after "<", just after
    // "<!", in a start tag, in one of its attribute values, or in some other
    // markup (an end tag, a comment, a processing instruction).
    enum class State { Text, Open, Bang, StartTag, Value, Other };

    qint64 refuse(SheetStatus why, const QString &text)
    {
        status = why;
        detail = text;
        return -1;
    }

    bool take(quint8 byte)
    {
        if (m_encoding == Encoding::Unknown) {
            m_head[m_headSize++] = byte;
            if (m_headSize < 4)
                return true;
            return decide();
        }
        if (m_encoding == Encoding::Utf8)
            return character(byte);
        if (m_pending < 0) {
            m_pending = byte;
            return true;
        }
        const ushort unit = m_encoding == Encoding::Utf16LE ? ushort(m_pending | (byte << 8))
                                                            : ushort((m_pending << 8) | byte);
        m_pending = -1;
        return character(unit);
    }

    // Tells the encoding from the first bytes as the parser does, then
    // reads them.
    bool decide()
    {
        const auto at = [&](int i) { return i < m_headSize ? m_head[i] : -1; };
        if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
            (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) ||
            (at(0) == '<' && at(1) == 0 && at(2) == 0 && at(3) == 0) ||
            (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<')) {
            refuse(SheetStatus::Damaged,
                   translated(QT_TRANSLATE_NOOP("XlsxFormat", "a part in an encoding other than UTF-8 or "
                                                              "UTF-16")));
            return false;
        }
        m_byteOrderMark = (at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF);
        if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0))
            m_encoding = Encoding::Utf16LE;
        else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<'))
            m_encoding = Encoding::Utf16BE;
        else
            m_encoding = Encoding::Utf8;
        for (int i = 0; i < m_headSize; ++i) {
            if (!take(m_head[i]))
                return false;
        }
        return true;
    }

    bool character(ushort c)
    {
        // No "<" stands inside a tag or an attribute value, so every one
        // starts something new: a text that only looks like a tag cannot
        // put the count out of step with the parser.
        if (c == '<') {
            m_state = State::Open;
            m_run = 0;
            return true;
        }
        if (++m_run > maxRun) {
            refuse(SheetStatus::TooLarge,
                   translated(QT_TRANSLATE_NOOP("XlsxFormat", "an XML text or tag of more than %L1 bytes"))
                       .arg(maxRun));
            return false;
        }
        switch (m_state) {
        case State::Text:
            break;
        case State::Open:
            m_state = c == '!' ? State::Bang : c == '?' || c == '/' ? State::Other : State::StartTag;
            m_attributes = 0;
            break;
        case State::Bang:
            // "<!" starts a comment ("<!--"), a CDATA section ("<![") or a declaration.
            if (c != '-' && c != '[') {
                refuse(SheetStatus::Damaged,
                       translated(QT_TRANSLATE_NOOP("XlsxFormat", "a document type declaration")));
                return false;
            }
            m_state = State::Other;
            break;
        case State::StartTag:
            if (c == '"' || c == '\'') {
                m_state = State::Value;
                m_quote = c;
                if (++m_attributes > maxAttributes) {
                    refuse(SheetStatus::TooLarge,
                           translated(QT_TRANSLATE_NOOP("XlsxFormat",
                                                        "an XML element with more than %L1 attributes"))
                               .arg(maxAttributes));
                    return false;
                }
            } else if (c == '>') {
                m_state = State::Text;
            }
            break;
        case State::Value:
            if (c == m_quote)
                m_state = State::StartTag;
            break;
        case State::Other:
            if (c == '>')
                m_state = State::Text;
            break;
        }
        return true;
    }

    ZipArchive::Member *m_member;
    qint64 *m_inflated;
    Encoding m_encoding = Encoding::Unknown;
    bool m_byteOrderMark = false;
    quint8 m_head[4] = {};
    int m_headSize = 0;
    int m_pending = -1;
    State m_state = State::Text;
    ushort m_quote = 0;
    qint64 m_run = 0;
    int m_attributes = 0;
};

// The XML of one part. Every token is read through next(), which keeps the
// depth, since QXmlStreamReader keeps each open element, and counts the
// elements of all parts together, since the time parsing takes grows with
// them more than with the bytes.
class Part
{
public:
    Part(QIODevice *device, qint64 *elements) : xml(device), m_elements(elements) {}

    // The next token; false at the end of the part or on a fault.
    bool next()
    {
        if (xml.atEnd())
            return false;
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++*m_elements > maxElements) {
                tooLarge = translated(QT_TRANSLATE_NOOP("XlsxFormat", "more than %L1 XML elements"))
                               .arg(maxElements);
                xml.raiseError(tooLarge);
                return false;
            }
            if (++m_depth > maxDepth) {
                xml.raiseError(
                    translated(QT_TRANSLATE_NOOP("XlsxFormat", "elements nested more than %1 deep"))
                        .arg(maxDepth));
                return false;
            }
        }
        if (token == QXmlStreamReader::EndElement)
            --m_depth;
        return token != QXmlStreamReader::Invalid;
    }

    // How many elements are open, the one the reader stands on included.
    int depth() const { return m_depth; }

    // Reads on to the end of the element the reader stands on.
    void skipElement()
    {
        const int depth = m_depth;
        while (next() && m_depth >= depth) {
        }
    }

    // The text of the element the reader stands on, at most limit characters
    // of it (and what the last piece brought beyond them); its elements are
    // left out.
    QString elementText(int limit)
    {
        QString text;
        const int depth = m_depth;
        while (next() && m_depth >= depth) {
            if ((xml.isCharacters() || xml.isEntityReference()) && m_depth == depth && text.size() <= limit)
                text += xml.text();
        }
        return text;
    }

    QXmlStreamReader xml;
    // Set when the elements of the workbook grew too many.
    QString tooLarge;

private:
    qint64 *m_elements;
    int m_depth = 0;
};

class Package
{
public:
    explicit Package(const ZipArchive &zip) : m_zip(zip) {}

    // Walks the XML of a part, handing each start element to the visitor,
    // which may read on from there. A visitor that returns false has set
    // the failure.
    bool parse(const QString &partName, const std::function<bool(Part &)> &visitStart)
    {
        ZipArchive::Member member;
        if (!m_zip.openMember(partName, &member))
            return fail(SheetStatus::Damaged, m_zip.errorString());
        PartDevice device(&member, &m_inflated);
        Part part(&device, &m_elements);
        while (part.next()) {
            if (part.xml.isStartDocument() && !declaresWhatItIs(device, part.xml.documentEncoding()))
                return fail(SheetStatus::Damaged,
                            translated(QT_TRANSLATE_NOOP("XlsxFormat", "a part in an encoding other than "
                                                                       "UTF-8 or UTF-16")));
            // The device stops a declaration; this is in case it ever missed one.
            if (part.xml.isDTD())
                return fail(SheetStatus::Damaged,
                            translated(QT_TRANSLATE_NOOP("XlsxFormat", "a document type declaration")));
            if (part.xml.isStartElement() && !visitStart(part))
                return false;
        }
        // The check sum covers the whole member: what follows the document's
        // end is read too, so that the member is checked however it ends.
        if (device.status == SheetStatus::Ok && !part.xml.hasError()) {
            char rest[4096];
            while (device.read(rest, sizeof rest) > 0) {
            }
        }
        // The device's fault first: the parser sees only the data ending.
        if (device.status != SheetStatus::Ok)
            return fail(device.status, device.detail);
        if (!part.tooLarge.isEmpty())
            return fail(SheetStatus::TooLarge, part.tooLarge);
        if (part.xml.hasError())
            return fail(SheetStatus::Damaged, partName + QStringLiteral(": ") + part.xml.errorString());
        return true;
    }

    // A declared encoding makes the parser read the part's bytes anew in
    // it: only the one the device found them in is taken, so that the
    // parser and the device's checks read the same characters.
    static bool declaresWhatItIs(const PartDevice &device, QStringView declared)
    {
        if (declared.isEmpty())
            return true;
        const auto is = [&](const char *name) {
            return declared.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        switch (device.encoding()) {
        case PartDevice::Encoding::Utf8:
            return is("UTF-8");
        case PartDevice::Encoding::Utf16LE:
            return is("UTF-16LE") || (device.hasByteOrderMark() && is("UTF-16"));
        case PartDevice::Encoding::Utf16BE:
            return is("UTF-16BE") || (device.hasByteOrderMark() && is("UTF-16"));
        case PartDevice::Encoding::Unknown:
            break;
        }
        return false;
    }

    // Hands the relationships of a part to the visitor: the type, the ID and
    // the target made into a part name.
    bool relationships(const QString &partName,
                       const std::function<void(QStringView, QStringView, const QString &)> &visit)
    {
        const int slash = partName.lastIndexOf(QLatin1Char('/'));
        const QString folder = partName.left(slash + 1);
        const QString relsPart =
            folder + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
        return parse(relsPart, [&](Part &part) {
            const QXmlStreamAttributes attributes = part.xml.attributes();
            if (part.xml.name() == QLatin1String("Relationship") &&
                attributes.value(QLatin1String("TargetMode")) != QLatin1String("External"))
                visit(attributes.value(QLatin1String("Type")), attributes.value(QLatin1String("Id")),
                      resolve(folder, attributes.value(QLatin1String("Target")).toString()));
            return true;
        });
    }

    // Targets are URIs: relative to the source's folder, or absolute from
    // the package's root, as several writers make them.
    static QString resolve(const QString &folder, const QString &target)
    {
        const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
        const QString path =
            decoded.startsWith(QLatin1Char('/')) ? decoded : QLatin1Char('/') + folder + decoded;
        return QDir::cleanPath(path).mid(1);
    }

    bool fail(SheetStatus why, const QString &text)
    {
        status = why;
        detail = text;
        return false;
    }

    SheetStatus status = SheetStatus::Ok;
    QString detail;

private:
    const ZipArchive &m_zip;
    qint64 m_inflated = 0;
    qint64 m_elements = 0;
};

bool typeIs(QStringView type, const char *kind)
{
    return type.endsWith(QLatin1Char('/') + QLatin1String(kind));
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Excel writes a character XML cannot hold (a carriage return, a control
// character) as _xHHHH_, the UTF-16 unit in hex, and a text that only looks
// like that with its underscore escaped: "_x005F_x000D_" is "_x000D_". One
// pass from the left, as other readers decode it.
QString decodeEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            int code = 0;
            for (int k = i + 2; k < i + 6 && code >= 0; ++k)
                code = hexDigit(text[k]) < 0 ? -1 : code * 16 + hexDigit(text[k]);
            if (code >= 0) {
                decoded.append(QChar(ushort(code)));
                i += 6;
                continue;
            }
        }
        decoded.append(text[i]);
    }
    return decoded;
}

// The text of a string item: its own text or its runs' texts in order,
// leaving out phonetic guides, with Excel's escapes decoded. The reader
// stands on the item's start. The text counts against the workbook's
// limits; false when it is over them.
bool itemText(Part &part, SheetContent *content, QString *text, int row = -1, int column = -1)
{
    text->clear();
    const int depth = part.depth();
    while (part.next() && part.depth() >= depth) {
        if (!part.xml.isStartElement())
            continue;
        if (part.xml.name() == QLatin1String("t")) {
            *text += decodeEscapes(part.elementText(SheetContent::maxTextLength));
            if (text->size() > SheetContent::maxTextLength)
                break;
        } else if (part.xml.name() == QLatin1String("rPh")) {
            part.skipElement();
        }
    }
    return content->takeText(text->size(), row, column);
}

// "AB12" to column 27 and row 11, counted from 0; false when malformed.
bool parseReference(QStringView reference, int *row, int *column)
{
    int i = 0;
    qint64 c = 0;
    while (i < reference.size() && reference[i] >= QLatin1Char('A') && reference[i] <= QLatin1Char('Z') &&
           c <= SheetContent::maxColumns)
        c = c * 26 + (reference[i++].unicode() - 'A' + 1);
    bool ok = false;
    const qint64 r = reference.mid(i).toLongLong(&ok);
    if (i == 0 || !ok || r < 1)
        return false;
    *column = int(qMin<qint64>(c - 1, SheetContent::maxColumns));
    *row = int(qMin<qint64>(r - 1, SheetContent::maxRows));
    return true;
}

enum class Number { Read, TooLarge, None };

// The significant digits of a decimal number's text and the power of ten of
// its first one: "0.0120e3" gives "12" and 1.
bool decimalDigits(const QString &text, QString *digits, int *exponent)
{
    static const QRegularExpression form(
        QStringLiteral("^[+-]?([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch() || match.capturedLength(1) + match.capturedLength(2) == 0)
        return false;
    const QString whole = match.captured(1);
    QString all = whole + match.captured(2);
    int leading = 0;
    while (leading < all.size() && all.at(leading) == QLatin1Char('0'))
        ++leading;
    // Far beyond either end of the range, an exponent counts only as far.
    const int written = qBound(-100000, match.captured(3).left(8).toInt(), 100000);
    *exponent = written + whole.size() - 1 - leading;
    all = all.mid(leading);
    while (all.endsWith(QLatin1Char('0')))
        all.chop(1);
    *digits = all;
    return true;
}

// A number as a cell's XML writes it. Beyond the range of numbers, a text is
// refused, but not the largest number written with fewer digits than it has,
// which rounds up past the range ("1.797693134862316e+308", as writers print
// it with sixteen digits, Excel with fifteen): that is the largest number.
// Below the range a number is 0, as the nearest there is.
Number readNumber(const QString &value, double *number)
{
    const QString text = value.trimmed();
    bool ok = false;
    *number = text.toDouble(&ok);
    if (ok)
        return std::isfinite(*number) ? Number::Read : Number::None; // "inf", "nan"
    QString digits;
    int exponent = 0;
    if (!decimalDigits(text, &digits, &exponent))
        return Number::None;
    if (digits.isEmpty() || !std::isinf(*number)) {
        *number = text.startsWith(QLatin1Char('-')) ? -0.0 : 0.0;
        return Number::Read;
    }
    constexpr int printedDigits = 15;
    QString largest;
    int largestExponent = 0;
    if (digits.size() >= printedDigits &&
        decimalDigits(QString::number(std::numeric_limits<double>::max(), 'e', digits.size() - 1), &largest,
                      &largestExponent) &&
        largest == digits && largestExponent == exponent) {
        *number = std::copysign(std::numeric_limits<double>::max(), *number);
        return Number::Read;
    }
    return Number::TooLarge;
}

// How the workbook's cell formats show numbers, by the index a cell's "s"
// gives, and from which day its dates count.
struct Formats
{
    QVector<NumberFormat::Kind> cells;
    bool from1904 = false;
};

// The number formats of the cell formats: the styles part's numFmt codes, and
// the numFmtId of each xf of its cellXfs, a built-in one where no code is
// given for it.
bool readStyles(Package &package, const QString &partName, Formats *formats)
{
    // Excel allows some 64,000 cell formats and 250 codes of a workbook's own.
    constexpr int maxFormats = 65536;
    QHash<int, NumberFormat::Kind> codes;
    QVector<int> ids;
    const bool read = package.parse(partName, [&](Part &part) {
        const QXmlStreamReader &xml = part.xml;
        if (xml.name() == QLatin1String("numFmt") && codes.size() < maxFormats) {
            const QXmlStreamAttributes attributes = xml.attributes();
            codes.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                         NumberFormat::ofCode(attributes.value(QLatin1String("formatCode")).toString()));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            const int depth = part.depth();
            while (part.next() && part.depth() >= depth) {
                if (xml.isStartElement() && part.depth() == depth + 1 && xml.name() == QLatin1String("xf") &&
                    ids.size() < maxFormats)
                    ids << xml.attributes().value(QLatin1String("numFmtId")).toInt();
            }
        }
        return true;
    });
    for (int id : qAsConst(ids))
        formats->cells << codes.value(id, NumberFormat::builtIn(id));
    return read;
}

bool readSheet(Package &package, const QString &partName, const QVector<QString> &strings,
               const Formats &formats, SheetContent *content)
{
    int row = -1;
    int column = -1;
    const auto tooLarge = [&] { return package.fail(SheetStatus::TooLarge, content->overLimit); };
    return package.parse(partName, [&](Part &part) {
        QXmlStreamReader &xml = part.xml;
        if (xml.name() == QLatin1String("row")) {
            // Rows and cells may leave out their reference: they then follow the previous one.
            const QStringView number = xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const qint64 r = number.toLongLong(&ok);
            row = number.isEmpty() ? row + 1
                  : ok && r >= 1   ? int(qMin<qint64>(r - 1, SheetContent::maxRows))
                                   : -1;
            column = -1;
            if (row < 0)
                return package.fail(SheetStatus::Damaged, translated(QT_TRANSLATE_NOOP(
                                                              "XlsxFormat", "a row without a valid number")));
            return true;
        }
        if (xml.name() != QLatin1String("c"))
            return true;
        int cellRow = qMax(row, 0);
        QString type;
        NumberFormat::Kind kind = NumberFormat::Kind::Number;
        {
            // Taken before the reader moves on, which would otherwise copy
            // the attributes for every cell while this copy lives.
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView reference = attributes.value(QLatin1String("r"));
            if (reference.isEmpty()) {
                ++column;
            } else if (!parseReference(reference, &cellRow, &column)) {
                // Named by where it stands: after the cell before it.
                return package.fail(
                    SheetStatus::Damaged,
                    SheetContent::atCell(
                        cellRow, column + 1,
                        translated(QT_TRANSLATE_NOOP("XlsxFormat", "a cell with a malformed reference"))));
            }
            type = attributes.value(QLatin1String("t")).toString();
            bool styled = false;
            const int style = attributes.value(QLatin1String("s")).toInt(&styled);
            kind = styled && style >= 0 && style < formats.cells.size() ? formats.cells.at(style)
                                                                        : NumberFormat::Kind::Number;
        }
        QString value;
        bool hasValue = false;
        QString inlineText;
        const int depth = part.depth();
        while (part.next() && part.depth() >= depth) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = part.elementText(SheetContent::maxTextLength);
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                if (!itemText(part, content, &inlineText, cellRow, column))
                    return tooLarge();
            } else {
                part.skipElement(); // the formula, extensions
            }
        }
        const auto damaged = [&](const char *reason) {
            return package.fail(SheetStatus::Damaged,
                                SheetContent::atCell(cellRow, column, translated(reason)));
        };
        QVariant cell;
        if (type == QLatin1String("inlineStr")) {
            cell = inlineText;
        } else if (!hasValue || value.isEmpty() ||
                   (type != QLatin1String("str") && value.trimmed().isEmpty())) {
            // A formatted empty cell, or a formula without a cached result:
            // some writers leave the value out, others write it empty.
            return true;
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= strings.size())
                return damaged(QT_TRANSLATE_NOOP("XlsxFormat", "a text cell refers to a missing string"));
            cell = strings.at(index);
        } else if (type == QLatin1String("b")) {
            cell = value.trimmed() != QLatin1String("0");
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            if (!content->takeText(value.size(), cellRow, column))
                return tooLarge();
            cell = value;
        } else {
            double number = 0;
            switch (readNumber(value, &number)) {
            case Number::Read:
                break;
            case Number::TooLarge:
                return damaged(
                    QT_TRANSLATE_NOOP("XlsxFormat", "a number beyond the largest one the program can hold"));
            case Number::None:
                return damaged(QT_TRANSLATE_NOOP("XlsxFormat", "a number cell that holds no number"));
            }
            cell = NumberFormat::value(number, kind, formats.from1904);
        }
        if (!content->add(cellRow, column, cell))
            return tooLarge();
        return true;
    });
}

} // namespace

SheetStatus XlsxFormat::read(const QByteArray &file, SheetContent *content, QString *detail)
{
    ZipArchive zip;
    if (!zip.open(file)) {
        *detail = zip.errorString();
        return SheetStatus::Damaged;
    }
    if (zip.hasEncryptedMember()) {
        *detail = translated(QT_TRANSLATE_NOOP("XlsxFormat", "encrypted archive members"));
        return SheetStatus::Encrypted;
    }
    Package package(zip);
    const auto failed = [&] {
        *detail = package.detail;
        return package.status;
    };
    const auto refuse = [&](SheetStatus status, const char *text) {
        *detail = translated(text);
        return status;
    };
    if (!zip.contains(QStringLiteral("_rels/.rels")))
        return refuse(SheetStatus::NotWorkbook, QT_TRANSLATE_NOOP("XlsxFormat", "not an Office document"));
    QString workbookPart;
    if (!package.relationships(QString(), [&](QStringView type, QStringView, const QString &target) {
            if (typeIs(type, "officeDocument"))
                workbookPart = target;
        }))
        return failed();
    if (workbookPart.isEmpty() || !workbookPart.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return refuse(SheetStatus::NotWorkbook,
                      QT_TRANSLATE_NOOP("XlsxFormat", "no workbook in the package"));

    // The sheets in their order, each with its relationship ID.
    QVector<QPair<QString, QString>> sheets;
    Formats formats;
    bool isWorkbook = false;
    if (!package.parse(workbookPart, [&](Part &part) {
            const QXmlStreamReader &xml = part.xml;
            if (xml.name() == QLatin1String("workbook"))
                isWorkbook = true;
            if (xml.name() == QLatin1String("workbookPr")) {
                const QStringView date1904 = xml.attributes().value(QLatin1String("date1904"));
                formats.from1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
            }
            if (xml.name() != QLatin1String("sheet") || sheets.size() >= maxSheets)
                return true;
            QString id;
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                    id = attribute.value().toString();
            }
            sheets.append({attributes.value(QLatin1String("name")).toString(), id});
            return true;
        }))
        return failed();
    if (!isWorkbook)
        return refuse(SheetStatus::NotWorkbook,
                      QT_TRANSLATE_NOOP("XlsxFormat", "the document is not a workbook"));
    // Only the relationships that lead to a listed sheet or to the shared
    // strings are kept.
    QHash<QString, int> sheetOfId;
    for (int i = sheets.size() - 1; i >= 0; --i)
        sheetOfId.insert(sheets.at(i).second, i);
    int firstWorksheet = sheets.size();
    QString sheetPart;
    QString stringsPart;
    QString stylesPart;
    if (!package.relationships(workbookPart, [&](QStringView type, QStringView id, const QString &target) {
            const int sheet = sheetOfId.value(id.toString(), -1);
            if (sheet >= 0 && sheet < firstWorksheet && typeIs(type, "worksheet")) {
                firstWorksheet = sheet;
                sheetPart = target;
            }
            if (stringsPart.isEmpty() && typeIs(type, "sharedStrings"))
                stringsPart = target;
            if (stylesPart.isEmpty() && typeIs(type, "styles"))
                stylesPart = target;
        }))
        return failed();
    if (sheetPart.isEmpty())
        return refuse(SheetStatus::Damaged,
                      QT_TRANSLATE_NOOP("XlsxFormat", "the workbook holds no worksheet"));

    SheetContent sheet;
    sheet.sheetName = sheets.at(firstWorksheet).first;
    QVector<QString> strings;
    if (!stringsPart.isEmpty() && !package.parse(stringsPart, [&](Part &part) {
            if (part.xml.name() != QLatin1String("si"))
                return true;
            QString text;
            if (!sheet.takeSharedStrings(strings.size() + 1) || !itemText(part, &sheet, &text))
                return package.fail(SheetStatus::TooLarge, sheet.overLimit);
            strings << text;
            return true;
        }))
        return failed();
    // Without the styles, every number is a number.
    if (!stylesPart.isEmpty() && zip.contains(stylesPart) && !readStyles(package, stylesPart, &formats))
        return failed();
    if (!readSheet(package, sheetPart, strings, formats, &sheet))
        return failed();
    *content = sheet;
    return SheetStatus::Ok;
}
