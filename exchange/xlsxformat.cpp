// Reads the first worksheet of an Office Open XML workbook (.xlsx): the
// package's relationships lead to the workbook part, its relationships to
// the sheet and the shared strings.

#include "exchange/sheetcontent.h"
#include "exchange/ziparchive.h"

#include <QDir>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <functional>

namespace {

// No part of a workbook this program would import comes near this; a zip
// bomb does.
constexpr qint64 maxPartSize = 256 * 1024 * 1024;

struct Relationship
{
    QString type;
    QString target;
};

class Package
{
public:
    explicit Package(ZipArchive &zip) : m_zip(zip) {}

    // The part's bytes; false, with the status and detail set, when missing,
    // damaged or too large.
    bool read(const QString &part, QByteArray *content)
    {
        if (m_zip.read(part, maxPartSize, content))
            return true;
        status = m_zip.overLimit() ? SheetStatus::TooLarge : SheetStatus::Damaged;
        detail = m_zip.errorString();
        return false;
    }

    // Walks the XML of a part, handing each start element to the visitor,
    // which may read on from there. Documents with a type declaration are
    // refused, so that no entity can be declared and expanded.
    bool parse(const QString &part, const std::function<bool(QXmlStreamReader &)> &visitStart)
    {
        QByteArray content;
        if (!read(part, &content))
            return false;
        QXmlStreamReader xml(content);
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::DTD:
                return failXml(QStringLiteral("a document type declaration in ") + part);
            case QXmlStreamReader::StartElement:
                if (!visitStart(xml))
                    return false;
                break;
            default:
                break;
            }
        }
        if (xml.hasError())
            return failXml(part + QStringLiteral(": ") + xml.errorString());
        return true;
    }

    // The relationships of a part, by ID, with their targets made into part names.
    bool relationships(const QString &part, QHash<QString, Relationship> *result)
    {
        const int slash = part.lastIndexOf(QLatin1Char('/'));
        const QString folder = part.left(slash + 1);
        const QString relsPart =
            folder + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
        return parse(relsPart, [&](QXmlStreamReader &xml) {
            if (xml.name() != QLatin1String("Relationship") ||
                xml.attributes().value(QLatin1String("TargetMode")) == QLatin1String("External"))
                return true;
            const QXmlStreamAttributes attributes = xml.attributes();
            result->insert(attributes.value(QLatin1String("Id")).toString(),
                           {attributes.value(QLatin1String("Type")).toString(),
                            resolve(folder, attributes.value(QLatin1String("Target")).toString())});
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

    bool failXml(const QString &text)
    {
        status = SheetStatus::Damaged;
        detail = text;
        return false;
    }

    SheetStatus status = SheetStatus::Ok;
    QString detail;

private:
    ZipArchive &m_zip;
};

bool typeIs(const Relationship &relationship, const char *kind)
{
    return relationship.type.endsWith(QLatin1Char('/') + QLatin1String(kind));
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
// stands on the item's start.
QString itemText(QXmlStreamReader &xml)
{
    QString text;
    const QString item = xml.name().toString();
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == item)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("t"))
            text += decodeEscapes(xml.readElementText());
        else if (xml.name() == QLatin1String("rPh"))
            xml.skipCurrentElement();
    }
    return text;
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

bool readSheet(Package &package, const QString &part, const QVector<QString> &strings, SheetContent *content)
{
    int row = -1;
    int column = -1;
    return package.parse(part, [&](QXmlStreamReader &xml) {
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
                return package.failXml(QStringLiteral("a row without a valid number"));
            return true;
        }
        if (xml.name() != QLatin1String("c"))
            return true;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView reference = attributes.value(QLatin1String("r"));
        int cellRow = qMax(row, 0);
        if (reference.isEmpty())
            ++column;
        else if (!parseReference(reference, &cellRow, &column))
            return package.failXml(QStringLiteral("a cell with a malformed reference"));
        const QString type = attributes.value(QLatin1String("t")).toString();
        QString value;
        bool hasValue = false;
        QString inlineText;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = itemText(xml);
            } else {
                xml.skipCurrentElement(); // the formula, extensions
            }
        }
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
                return package.failXml(QStringLiteral("a text cell refers to a missing string"));
            cell = strings.at(index);
        } else if (type == QLatin1String("b")) {
            cell = value.trimmed() != QLatin1String("0");
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            cell = value;
        } else {
            bool ok = false;
            const double number = value.trimmed().toDouble(&ok);
            if (!ok)
                return package.failXml(QStringLiteral("a number cell that holds no number"));
            cell = number;
        }
        if (!content->add(cellRow, column, cell)) {
            package.status = SheetStatus::TooLarge;
            package.detail = QStringLiteral("too many cells");
            return false;
        }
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
        *detail = QStringLiteral("encrypted archive members");
        return SheetStatus::Encrypted;
    }
    Package package(zip);
    auto failed = [&] {
        *detail = package.detail;
        return package.status;
    };
    if (!zip.contains(QStringLiteral("_rels/.rels"))) {
        *detail = QStringLiteral("not an Office document");
        return SheetStatus::NotWorkbook;
    }
    QHash<QString, Relationship> rootRelationships;
    if (!package.relationships(QString(), &rootRelationships))
        return failed();
    QString workbookPart;
    for (const Relationship &relationship : qAsConst(rootRelationships)) {
        if (typeIs(relationship, "officeDocument"))
            workbookPart = relationship.target;
    }
    if (workbookPart.isEmpty() || !workbookPart.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
        *detail = QStringLiteral("no workbook in the package");
        return SheetStatus::NotWorkbook;
    }

    // The sheets in their order, each with its relationship ID.
    QVector<QPair<QString, QString>> sheets;
    bool isWorkbook = false;
    if (!package.parse(workbookPart, [&](QXmlStreamReader &xml) {
            if (xml.name() == QLatin1String("workbook"))
                isWorkbook = true;
            if (xml.name() != QLatin1String("sheet"))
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
    if (!isWorkbook) {
        *detail = QStringLiteral("the document is not a workbook");
        return SheetStatus::NotWorkbook;
    }
    QHash<QString, Relationship> relationships;
    if (!package.relationships(workbookPart, &relationships))
        return failed();

    SheetContent sheet;
    QString sheetPart;
    for (const auto &entry : qAsConst(sheets)) {
        const Relationship relationship = relationships.value(entry.second);
        if (typeIs(relationship, "worksheet")) {
            sheet.sheetName = entry.first;
            sheetPart = relationship.target;
            break;
        }
    }
    if (sheetPart.isEmpty()) {
        *detail = QStringLiteral("the workbook holds no worksheet");
        return SheetStatus::Damaged;
    }
    QVector<QString> strings;
    for (const Relationship &relationship : qAsConst(relationships)) {
        if (!typeIs(relationship, "sharedStrings"))
            continue;
        if (!package.parse(relationship.target, [&](QXmlStreamReader &xml) {
                if (xml.name() == QLatin1String("si"))
                    strings << itemText(xml);
                return true;
            }))
            return failed();
    }
    if (!readSheet(package, sheetPart, strings, &sheet))
        return failed();
    *content = sheet;
    return SheetStatus::Ok;
}
