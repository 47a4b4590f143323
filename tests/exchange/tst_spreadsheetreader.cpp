#include "exchange/numberformat.h"
#include "exchange/spreadsheetreader.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/support/fifo.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <limits>

using namespace ExchangeTesting;

Q_DECLARE_METATYPE(SpreadsheetReader::Format)

namespace {

// The text make_fixtures.py puts in the fourth column of the fifth row.
QString longText()
{
    QString text;
    for (int i = 0; i < 9000; ++i)
        text.append(QChar(0x410 + i % 64));
    return text;
}

// What every content fixture holds, whichever library wrote it.
QVector<QVariantList> expectedContent()
{
    const QVariant none;
    return {
        {"Name", "Quantity", "Price", "Description", "In stock", none, none},
        {QString("Резистор 10 кОм"), 100.0, 0.25, QString("Чип-резистор"), true, none, none},
        {QString("Конденсатор"), 5.0, 3.14159265358979, none, false, none, none},
        {none, none, none, none, none, none, none},
        {"Long", -7.0, 1e-300, longText(), none, none, none},
        {"x", 12.34, 1234567.89, none, none, none, "far"},
    };
}

QByteArray withFatLoop(QByteArray file)
{
    // The directory's first sector made to point at itself in the FAT.
    const quint32 firstFatSector = qFromLittleEndian<quint32>(file.constData() + 76);
    const quint32 directory = qFromLittleEndian<quint32>(file.constData() + 48);
    qToLittleEndian<quint32>(directory, file.data() + (firstFatSector + 1) * 512 + 4 * directory);
    return file;
}

// The xlsxwriter fixture with a piece of its sheet's XML replaced (the
// first match of a regular expression), zipped anew with matching check sums.
QByteArray withSheetXml(const QString &pattern, const QString &replacement)
{
    QByteArray output;
    const bool written = runPython(QStringLiteral(R"(
import io, re, sys, zipfile
source = zipfile.ZipFile(sys.argv[1])
out = io.BytesIO()
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for info in source.infolist():
        data = source.read(info)
        if info.filename == "xl/worksheets/sheet1.xml":
            data, count = re.subn(sys.argv[2].encode(), sys.argv[3].encode(), data, count=1)
            assert count == 1
        z.writestr(info.filename, data)
sys.stdout.buffer.write(out.getvalue())
)"),
                                   {fixture("content_xlsxwriter.xlsx"), pattern, replacement}, &output);
    return written ? output : QByteArray();
}

// The xlsxwriter fixture with its sheet's XML in another encoding (a Python
// codec name, "+mark" for a byte order mark before it), declared as the given
// one, after an optional change of a piece.
QByteArray withSheetEncoded(const QString &codec, const QString &declared, const QString &pattern = {},
                            const QString &replacement = {})
{
    QByteArray output;
    const bool written =
        runPython(QStringLiteral(R"(
import io, re, sys, zipfile
source = zipfile.ZipFile(sys.argv[1])
codec, declared, pattern, replacement = sys.argv[2:6]
out = io.BytesIO()
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for info in source.infolist():
        data = source.read(info)
        if info.filename == "xl/worksheets/sheet1.xml":
            text = data.decode("utf-8").replace('encoding="UTF-8"', 'encoding="%s"' % declared)
            if pattern:
                text = re.sub(pattern, replacement, text, count=1)
            # "+mark": with the byte order mark, which only "utf-16" writes itself.
            name = codec.replace("+mark", "")
            data = ("\ufeff" + text if codec != name else text).encode(name)
        z.writestr(info.filename, data)
sys.stdout.buffer.write(out.getvalue())
)"),
                  {fixture("content_xlsxwriter.xlsx"), codec, declared, pattern, replacement}, &output);
    return written ? output : QByteArray();
}

// The xlwt fixture with the shared string of its text cell A3 made one that
// the table does not hold.
QByteArray withMissingString()
{
    QByteArray file = readFile(fixture("content.xls"));
    // The LABELSST record of row 2, column 0: type, length, row, column,
    // format, then the string's index.
    const int at = file.indexOf(QByteArray("\xFD\x00\x0A\x00\x02\x00\x00\x00", 8));
    if (at >= 0)
        qToLittleEndian<quint32>(0xFFFF, file.data() + at + 10);
    return at >= 0 ? file : QByteArray();
}

} // namespace

class TestSpreadsheetReader : public QObject
{
    Q_OBJECT

private slots:
    void readsTheSameContentFromEveryWriter_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<SpreadsheetReader::Format>("format");
        // xlwt: MULRK, RK, NUMBER, BOOLERR and a shared string continued over
        // three records, in a stream kept in ordinary sectors.
        QTest::newRow("xlwt .xls") << "content.xls"
                                   << "a.xls" << SpreadsheetReader::Format::Xls;
        // openpyxl: inline strings, absolute targets, cells without reference.
        QTest::newRow("openpyxl .xlsx") << "content_openpyxl.xlsx"
                                        << "a.xlsx" << SpreadsheetReader::Format::Xlsx;
        // xlsxwriter: shared strings, relative targets.
        QTest::newRow("xlsxwriter .xlsx") << "content_xlsxwriter.xlsx"
                                          << "a.xlsx" << SpreadsheetReader::Format::Xlsx;
        // The content decides, not the suffix.
        QTest::newRow(".xls named .xlsx") << "content.xls"
                                          << "a.xlsx" << SpreadsheetReader::Format::Xls;
        QTest::newRow(".xlsx named .xls") << "content_xlsxwriter.xlsx"
                                          << "a.xls" << SpreadsheetReader::Format::Xlsx;
    }

    void readsTheSameContentFromEveryWriter()
    {
        QFETCH(QString, file);
        QFETCH(QString, savedAs);
        QFETCH(SpreadsheetReader::Format, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(savedAs);
        QVERIFY(QFile::copy(fixture(file), path));

        SpreadsheetReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.sheetName(), QString("Детали"));
        QCOMPARE(reader.columnCount(), 7);
        QCOMPARE(reader.rowCount(), 6);
        QVERIFY(sameRows(reader.rows(), expectedContent()));
    }

    void formulasGiveTheirCachedResults_data()
    {
        QTest::addColumn<QString>("file");
        // A stream under 4,096 bytes, kept in the compound file's mini stream.
        QTest::newRow(".xls") << "formulas.xls";
        QTest::newRow(".xlsx") << "formulas.xlsx";
    }

    void formulasGiveTheirCachedResults()
    {
        QFETCH(QString, file);
        SpreadsheetReader reader;
        QVERIFY2(reader.open(fixture(file)), qPrintable(reader.errorString()));
        QCOMPARE(reader.sheetName(), QString("Formulas"));
        QCOMPARE(reader.columnCount(), 4);
        QVERIFY(reader.rowCount() >= 2);
        const QVector<QVariantList> rows = reader.rows().mid(0, 2);
        QVERIFY(sameRows(
            rows, {{2.0, 3.0, QVariant(), QVariant()}, {6.0, QString("Омм"), false, QString("#DIV/0!")}}));
        if (reader.format() == SpreadsheetReader::Format::Xlsx) {
            // A shared string made of rich-text runs.
            QCOMPARE(reader.rows().at(2).at(0), QVariant(QString("Rich жирный text")));
        }
    }

    void datesAndTimesComeAsTheSheetShowsThem_data()
    {
        QTest::addColumn<QString>("file");
        // xlwt: XF and FORMAT records; openpyxl: the styles' cellXfs and numFmts.
        QTest::newRow(".xls") << "dates.xls";
        QTest::newRow(".xlsx") << "dates_openpyxl.xlsx";
    }

    // A number in a date or time format is a date or time, as ISO text, with
    // the number it is stored as; a number in another format is a number.
    void datesAndTimesComeAsTheSheetShowsThem()
    {
        QFETCH(QString, file);
        SpreadsheetReader reader;
        QVERIFY2(reader.open(fixture(file)), qPrintable(reader.errorString()));
        QCOMPARE(reader.rowCount(), 2);
        const QVariantList values = reader.rows().at(1);
        const QList<QPair<QString, double>> dates{{"2024-03-15", 45366},
                                                  {"2024-03-15 13:45", 45366 + 13.75 / 24},
                                                  {"12:30", 12.5 / 24},
                                                  {"2024-03-15", 45366}, // the workbook's own format
                                                  {"2024-02-29 23:59:59", 45351 + 86399.0 / 86400}};
        for (int column = 0; column < dates.size(); ++column) {
            QCOMPARE(values.at(column).userType(), qMetaTypeId<SheetDate>());
            const SheetDate date = values.at(column).value<SheetDate>();
            QCOMPARE(date.text, dates.at(column).first);
            QVERIFY2(qAbs(date.number - dates.at(column).second) < 1e-9,
                     qPrintable(QString::number(date.number)));
        }
        QVERIFY(sameValue(values.at(5), 45366.0));
        QVERIFY(sameValue(values.at(6), 3.5));
    }

    // openpyxl writes every formula with an empty cached value; such a cell
    // is empty, and the rest of the sheet is read.
    void formulasWithoutACachedResultAreEmpty()
    {
        SpreadsheetReader reader;
        QVERIFY2(reader.open(fixture("formulas_openpyxl.xlsx")), qPrintable(reader.errorString()));
        QCOMPARE(reader.sheetName(), QString("Formulas"));
        const QVariant none;
        QVERIFY(sameRows(reader.rows(), {{2.0, 3.0, none, none, none, QString("Омм")}}));
    }

    void decodesExcelEscapes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("shared strings") << "escapes_xlsxwriter.xlsx";
        QTest::newRow("inline strings") << "escapes_inline_xlsxwriter.xlsx";
    }

    // The texts make_fixtures.py wrote, as they were before the writer escaped them.
    void decodesExcelEscapes()
    {
        QFETCH(QString, file);
        SpreadsheetReader reader;
        QVERIFY2(reader.open(fixture(file)), qPrintable(reader.errorString()));
        const QStringList expected{"line1\r\nline2",
                                   "_x000D_",
                                   "a\x01"
                                   "b",
                                   "_x005F_",
                                   "tab\tend",
                                   "x_x0041_y",
                                   "_x41_",
                                   QString(QChar(0xFFFF))};
        QCOMPARE(reader.rowCount(), expected.size());
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(reader.rows().at(row).at(0).toString(), expected.at(row));
    }

    // Over 109 FAT sectors (about 7 MB) the compound file lists the rest in
    // DIFAT sectors; a reader that knows only the header's list loses them.
    void readsAWorkbookWithDifatSectors()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.xls");
        const char *script = R"(
import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Big")
for r in range(500):
    sheet.write(r, 0, r)
    sheet.write(r, 1, str(r) + "".join(chr(0x410 + (r + i) % 64) for i in range(8000)))
book.save(sys.argv[1])
)";
        QByteArray output;
        QVERIFY(runPython(QString::fromLatin1(script), {path}, &output));
        const QByteArray file = readFile(path);
        QVERIFY(file.size() > 7 * 1024 * 1024);
        QVERIFY2(qFromLittleEndian<quint32>(file.constData() + 72) > 0, "no DIFAT sectors in the file");

        SpreadsheetReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QCOMPARE(reader.sheetName(), QString("Big"));
        QCOMPARE(reader.rowCount(), 500);
        QCOMPARE(reader.columnCount(), 2);
        for (int r : {0, 1, 250, 499}) {
            QString text = QString::number(r);
            for (int i = 0; i < 8000; ++i)
                text.append(QChar(0x410 + (r + i) % 64));
            QCOMPARE(reader.rows().at(r).at(0), QVariant(double(r)));
            QVERIFY(reader.rows().at(r).at(1).toString() == text);
        }
    }

    void refusesWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QByteArray xls = readFile(fixture("content.xls"));
        const QByteArray xlsx = readFile(fixture("content_xlsxwriter.xlsx"));
        QVERIFY(!xls.isEmpty() && !xlsx.isEmpty());
        QTest::newRow("encrypted .xls") << readFile(fixture("encrypted.xls")) << "password";
        QTest::newRow("encrypted .xlsx") << readFile(fixture("encrypted.xlsx")) << "password";
        QTest::newRow("zip of other files")
            << readFile(fixture("not_workbook.xlsx")) << "not an Excel workbook";
        QTest::newRow("text") << QByteArray("Name;Quantity\n") << "not an Excel workbook";
        QTest::newRow("empty file") << QByteArray() << "not an Excel workbook";
        // Entity declarations could expand a few bytes into gigabytes.
        QTest::newRow("declared entities") << readFile(fixture("entities.xlsx")) << "damaged";
        QTest::newRow("truncated .xls") << xls.left(3000) << "damaged";
        QTest::newRow("sector chain loop") << withFatLoop(xls) << "loops";
        QTest::newRow("truncated .xlsx") << xlsx.left(xlsx.size() / 2) << "damaged";
        // One bit flipped in the compressed sheet: it still inflates, to a
        // sheet whose 0.25 reads as 25. The member's check sum tells.
        QTest::newRow("one flipped bit") << readFile(fixture("flipped_bit.xlsx"))
                                         << "\"xl/worksheets/sheet1.xml\" does not match its check sum";
        QByteArray noSheet = xlsx;
        noSheet.replace("worksheets/sheet1.xml", "worksheets/sheet9.xml");
        QTest::newRow(".xlsx without its sheet") << noSheet << "damaged";
        // A fault of one cell names it, so that the user can find it.
        QTest::newRow(".xlsx missing string") << withSheetXml(R"((<c r="A3" t="s"><v>)7)", R"(\g<1>99)")
                                              << "(cell A3: a text cell refers to a missing string)";
        QTest::newRow(".xls missing string")
            << withMissingString() << "(cell A3: a text cell refers to a missing string)";
        // Named by where it stands, after the cell before it.
        QTest::newRow(".xlsx malformed reference") << withSheetXml(R"(<c r="C5">)", R"(<c r="5C">)")
                                                   << "(cell C5: a cell with a malformed reference)";
    }

    // A part may be in UTF-8 or UTF-16. Whichever it is, the reader's own
    // checks see the characters the XML parser sees: a tag of too many
    // attributes is refused in UTF-16 too, and a part that declares another
    // encoding, which the parser would switch to, is refused.
    void readsPartsInUtf8AndUtf16_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("refusal"); // empty: read as the fixture is
        QTest::newRow("UTF-16LE with its mark") << withSheetEncoded("utf-16", "UTF-16") << "";
        QTest::newRow("UTF-16BE with its mark") << withSheetEncoded("utf-16-be+mark", "UTF-16") << "";
        QTest::newRow("UTF-16LE without a mark") << withSheetEncoded("utf-16-le", "UTF-16LE") << "";
        // Each value holds U+3C00, whose bytes in UTF-16 hold that of "<".
        QString attributes;
        for (int i = 0; i < 100; ++i)
            attributes += QStringLiteral(" a%1=\"\u3C00\"").arg(i);
        QTest::newRow("UTF-16 tag of 100 attributes")
            << withSheetEncoded("utf-16", "UTF-16", R"(<c r="B2")", R"(<c r="B2")" + attributes)
            << "an XML element with more than 64 attributes";
        QTest::newRow("Latin-1") << withSheetEncoded("latin-1", "ISO-8859-1") << "encoding other than UTF-8";
        QTest::newRow("UTF-16 declared in UTF-8")
            << withSheetEncoded("utf-8", "UTF-16") << "encoding other than UTF-8";
        QTest::newRow("UTF-32") << withSheetEncoded("utf-32", "UTF-32") << "encoding other than UTF-8";
    }

    void readsPartsInUtf8AndUtf16()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, refusal);
        QVERIFY(!content.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xlsx");
        QVERIFY(writeFile(path, content));
        SpreadsheetReader reader;
        const bool read = reader.open(path);
        if (!refusal.isEmpty()) {
            QVERIFY(!read);
            QVERIFY2(reader.errorString().contains(refusal), qPrintable(reader.errorString()));
            return;
        }
        QVERIFY2(read, qPrintable(reader.errorString()));
        QVERIFY(sameRows(reader.rows(), expectedContent()));
    }

    // Writers print the largest number with fewer digits than it has, which
    // rounds it up past the range: it is still that number. Beyond it a
    // number is refused, naming its cell; below the smallest one it is 0.
    void numbersAtTheEndsOfTheRange_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("refusal"); // empty: read as the number
        const double largest = std::numeric_limits<double>::max();
        QTest::newRow("openpyxl's largest") << "1.797693134862316e+308" << largest << "";
        QTest::newRow("its negative") << "-1.797693134862316e+308" << -largest << "";
        QTest::newRow("Excel's fifteen digits") << "1.79769313486232E+308" << largest << "";
        QTest::newRow("every digit") << "1.7976931348623157e308" << largest << "";
        QTest::newRow("beyond, sixteen digits")
            << "1.797693134862317e+308" << 0.0 << "cell B2: a number beyond";
        QTest::newRow("beyond, two digits") << "1.8e308" << 0.0 << "cell B2: a number beyond";
        QTest::newRow("beyond by far") << "-1e99999" << 0.0 << "cell B2: a number beyond";
        QTest::newRow("the smallest") << "4.9e-324" << std::numeric_limits<double>::denorm_min() << "";
        QTest::newRow("below the smallest") << "1e-400" << 0.0 << "";
        QTest::newRow("no number") << "1e+" << 0.0 << "cell B2: a number cell that holds no number";
    }

    void numbersAtTheEndsOfTheRange()
    {
        QFETCH(QString, written);
        QFETCH(double, number);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("range.xlsx");
        QVERIFY(writeFile(path, withSheetXml("<v>100</v>", "<v>" + written + "</v>")));
        SpreadsheetReader reader;
        const bool read = reader.open(path);
        if (!refusal.isEmpty()) {
            QVERIFY(!read);
            QVERIFY2(reader.errorString().contains(refusal), qPrintable(reader.errorString()));
            return;
        }
        QVERIFY2(read, qPrintable(reader.errorString()));
        QCOMPARE(reader.rows().at(1).at(1), QVariant(number));
    }

    void refusesWhatItCannotRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xls");
        QVERIFY(writeFile(path, content));
        SpreadsheetReader reader;
        QVERIFY(!reader.open(path));
        QVERIFY2(reader.errorString().contains(message), qPrintable(reader.errorString()));
        QCOMPARE(reader.rowCount(), 0);
        QCOMPARE(reader.columnCount(), 0);
        QCOMPARE(reader.sheetName(), QString());
    }

    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
#ifdef Q_OS_UNIX
        // Opening a FIFO waits for a writer; reading /dev/zero never ends.
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
#endif
    }

    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xlsx");
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
        if (kind == "fifo")
            QVERIFY(makeFifo(path));
        if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        const FifoUnblocker unblocker(kind == "fifo" ? path : QString());
#endif
        SpreadsheetReader reader;
        QVERIFY(!reader.open(path));
        QVERIFY2(reader.errorString().contains("not a file"), qPrintable(reader.errorString()));
        QCOMPARE(reader.rowCount(), 0);
    }

    // A symbolic link to a workbook is read like the workbook.
    void followsALinkToAWorkbook()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows makes a shortcut, not a symbolic link");
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath("link.xlsx");
        QVERIFY(QFile::link(fixture("content_xlsxwriter.xlsx"), path));
        SpreadsheetReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QVERIFY(sameRows(reader.rows(), expectedContent()));
    }

    void refusesAMissingFile()
    {
        SpreadsheetReader reader;
        QVERIFY(!reader.open(QTemporaryDir().filePath("gone.xls")));
        QVERIFY2(reader.errorString().contains("could not be opened"), qPrintable(reader.errorString()));
    }

    // One cell far down and right would make a grid of billions of cells.
    void refusesASheetTooLargeToHold()
    {
        QByteArray output;
        QTemporaryDir dir;
        const QString path = dir.filePath("far.xlsx");
        QVERIFY(runPython(QStringLiteral(R"(
import sys, zipfile
source = zipfile.ZipFile(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    for info in source.infolist():
        data = source.read(info)
        if info.filename == "xl/worksheets/sheet1.xml":
            data = data.replace(b'r="G6"', b'r="XFD1048576"')
        z.writestr(info.filename, data)
)"),
                          {fixture("content_xlsxwriter.xlsx"), path}, &output));
        SpreadsheetReader reader;
        QVERIFY(!reader.open(path));
        QVERIFY2(reader.errorString().contains("too large"), qPrintable(reader.errorString()));
    }
};

TRELVIK_TEST_MAIN(TestSpreadsheetReader)
#include "tst_spreadsheetreader.moc"
