/*
 * Checks XlsWriter by writing a workbook, reading it back with SpreadsheetReader and, when the
 * Python module is installed, with xlrd, then comparing cell for cell. Each test builds rows,
 * feeds them through addRow and takes the bytes from workbook(). Header fields of those bytes show
 * whether the mini stream or DIFAT sectors were used. Other tests check that rows and sheet names
 * beyond the format's limits are refused with a message.
 */
#include "exchange/spreadsheetreader.h"
#include "exchange/xlswriter.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

using namespace ExchangeTesting;

namespace {

// Every test writes these three columns; a shorter row is padded with empty values in the expected
// content.
const QVector<XlsWriter::Column> columns = {{"Name", XlsWriter::Type::Text},
                                            {"Quantity", XlsWriter::Type::Number},
                                            {"Description", XlsWriter::Type::Text}};

// Emoji, each a surrogate pair, after prefix: records split a long text at
// both even and odd units, so that some split falls inside a pair.
QString emoji(int count, const QString &prefix)
{
    // mid((i % 3) * 2, 2) takes the three pairs in turn: i = 0 gives units 0–1, i = 4 gives units
    // 2–3. A prefix of "x" shifts every pair to an odd offset.
    QString text = prefix;
    for (int i = 0; i < count; ++i)
        text.append(QString::fromUcs4(U"\U0001F600\U0001F50C\U0001F4A1").mid((i % 3) * 2, 2));
    return text;
}

// The seed's digits, then length letters cycling through 64 code points from U+0410, starting at
// seed. For example, seed 1 and length 2 give "1" followed by U+0411 and U+0412, so rows with
// different seeds differ.
QString cyrillic(int length, int seed)
{
    QString text = QString::number(seed);
    for (int i = 0; i < length; ++i)
        text.append(QChar(0x410 + (seed + i) % 64));
    return text;
}

// The sheet as an independent reader sees it: xlrd, as JSON rows of
// [type, value], type 0 empty, 1 text, 2 number.
const char *xlrdDump = R"(
import json, sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
rows = [[[c.ctype, c.value] for c in sheet.row(r)] for r in range(sheet.nrows)]
json.dump({"name": sheet.name, "rows": rows}, sys.stdout)
)";

// sheetName must not be null, since it is written through unchecked. Each row keeps xlrd's cell
// count.
QVector<QVariantList> fromXlrd(const QByteArray &json, QString *sheetName)
{
    const QJsonObject dump = QJsonDocument::fromJson(json).object();
    *sheetName = dump.value("name").toString();
    QVector<QVariantList> rows;
    for (const QJsonValue &row : dump.value("rows").toArray()) {
        QVariantList values;
        for (const QJsonValue &cell : row.toArray()) {
            const QJsonArray pair = cell.toArray();
            const int type = pair.at(0).toInt();
            // Only types 1 and 2 keep a value; type 0 and any other type become an empty QVariant.
            values << (type == 1   ? QVariant(pair.at(1).toString())
                       : type == 2 ? QVariant(pair.at(1).toDouble())
                                   : QVariant());
        }
        rows << values;
    }
    return rows;
}

} // namespace

class TestXlsWriter : public QObject
{
    Q_OBJECT

private slots:
    void writtenWorkbookReadsBackCellForCell_data()
    {
        QTest::addColumn<QVector<QVariantList>>("rows");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<bool>("inMiniStream");
        QTest::addColumn<bool>("withDifat");
        const QVariant none;
        // These rows are small enough to be kept in the mini stream, as the true in the third
        // column expects.
        QTest::newRow("small") << QVector<QVariantList>{{QString("Резистор"), 10.0, QString("Чип, 0805")},
                                                        {QString("no quantity"), none, none},
                                                        {none, -1.5, QString("")},
                                                        {QString("é ü"), 1e10, QString("Latin-1")}}
                               << "elements" << true << false;
        // Longer than a record: the string goes on in CONTINUE records.
        QTest::newRow("20,000 characters")
            << QVector<QVariantList>{{"long", 1.0, cyrillic(20000, 1)}, {"after", 2.0, "the long one"}}
            << "Лист" << false << false;
        // A reader that decodes each record's piece on its own finds no half characters.
        QTest::newRow("emoji across records")
            << QVector<QVariantList>{{"even", 1.0, emoji(10000, QString())}, {"odd", 2.0, emoji(10000, "x")}}
            << "elements" << false << false;
        // Over 7 MB: the FAT no longer fits the header's list of its sectors.
        QVector<QVariantList> big;
        // With 420 rows of 10,000-character texts, the file becomes large enough to need DIFAT
        // sectors.
        for (int i = 0; i < 420; ++i)
            big << QVariantList{QString::number(i), double(i), cyrillic(10000, i)};
        QTest::newRow("over 7 MB") << big << "elements" << false << true;
    }

    void writtenWorkbookReadsBackCellForCell()
    {
        QFETCH(QVector<QVariantList>, rows);
        QFETCH(QString, sheetName);
        QFETCH(bool, inMiniStream);
        QFETCH(bool, withDifat);
        XlsWriter writer(sheetName, columns);
        for (const QVariantList &row : qAsConst(rows))
            QVERIFY(writer.addRow(row));
        const QByteArray file = writer.workbook();
        QVERIFY2(!file.isEmpty(), qPrintable(writer.errorString()));
        // The header's first mini FAT sector and its DIFAT sector count.
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 60) != 0xFFFFFFFE, inMiniStream);
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 72) > 0, withDifat);
        QTemporaryDir dir;
        const QString path = dir.filePath("written.xls");
        QVERIFY(writeFile(path, file));

        // The reader gives the column names as the first row, and gives three cells for every row.
        QVector<QVariantList> expected{{"Name", "Quantity", "Description"}};
        for (QVariantList row : qAsConst(rows)) {
            while (row.size() < columns.size())
                row << QVariant();
            expected << row;
        }
        SpreadsheetReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QCOMPARE(reader.format(), SpreadsheetReader::Format::Xls);
        QCOMPARE(reader.sheetName(), sheetName);
        QVERIFY(sameRows(reader.rows(), expected));

        // The xlrd check runs only after the project's own reader has passed; without the module,
        // the test is skipped rather than failed.
        if (!hasPythonModule("xlrd"))
            QSKIP("python3-xlrd is not installed");
        QByteArray json;
        QVERIFY(runPython(QString::fromLatin1(xlrdDump), {path}, &json));
        QString xlrdName;
        const QVector<QVariantList> xlrdRows = fromXlrd(json, &xlrdName);
        QCOMPARE(xlrdName, sheetName);
        QVERIFY(sameRows(xlrdRows, expected));
    }

    // Beyond the format's limits nothing is cut: the row is refused.
    void refusesWhatTheFormatCannotHold()
    {
        XlsWriter writer("elements", columns);
        // Exactly maxTextLength characters fit. The refused row is not counted, so rowCount stays
        // 1.
        QVERIFY(writer.addRow({"fits", 1.0, QString(XlsWriter::maxTextLength, QChar(0x416))}));
        QVERIFY(!writer.addRow({"too long", 1.0, QString(XlsWriter::maxTextLength + 1, 'x')}));
        QVERIFY2(writer.errorString().contains("32767"), qPrintable(writer.errorString()));
        QCOMPARE(writer.rowCount(), 1);
        // Starting at 1 adds maxRows - 1 rows to the first one, reaching the limit; the next row
        // is refused.
        for (int i = 1; i < XlsWriter::maxRows; ++i)
            QVERIFY(writer.addRow({"row", double(i)}));
        QVERIFY(!writer.addRow({"one too many"}));
        QVERIFY2(writer.errorString().contains("65535"), qPrintable(writer.errorString()));
        QCOMPARE(writer.rowCount(), XlsWriter::maxRows);

        SpreadsheetReader reader;
        QVERIFY2(reader.openData(writer.workbook()), qPrintable(reader.errorString()));
        // The header row adds one. The last quantity is the loop's last i, which is maxRows - 1.
        QCOMPARE(reader.rowCount(), XlsWriter::maxRows + 1);
        QCOMPARE(reader.rows().last().at(1), QVariant(double(XlsWriter::maxRows - 1)));
    }

    void refusesASheetNameExcelRejects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("32 characters") << QString(32, 'a');
        QTest::newRow("slash") << "a/b";
        QTest::newRow("bracket") << "[a]";
    }

    void refusesASheetNameExcelRejects()
    {
        QFETCH(QString, name);
        XlsWriter writer(name, columns);
        // The constructor takes the name without complaint; the refusal shows as empty bytes from
        // workbook().
        QVERIFY(writer.workbook().isEmpty());
        QVERIFY(writer.errorString().contains("not allowed"));
    }
};

TRELVIK_TEST_MAIN(TestXlsWriter)
#include "tst_xlswriter.moc"
