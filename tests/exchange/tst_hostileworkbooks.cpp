// Every workbook the fuzzers start from, and every input they ever found
// trouble with, opened the way the import command opens a file: through the
// import dialog's reader. Each must give a table or a message that says why
// not; never a crash, a hang or a half-filled table. Small files that claim
// gigabytes are refused, or read, within a bounded amount of memory.

#include "app/zipfilewriter.h"
#include "exchange/biffrecords.h"
#include "exchange/compoundfile.h"
#include "exchange/dialog_import.h"
#include "exchange/spreadsheetreader.h"
#include "exchange/xlswriter.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/localescope.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtEndian>

#include <functional>
#include <limits>
#include <memory>

namespace {

// The fuzzers' seeds, and the hostile inputs kept beside the fixtures.
QStringList workbookFolders()
{
    return {QStringLiteral(TRELVIK_FUZZ_CORPUS "/xls"), QStringLiteral(TRELVIK_FUZZ_CORPUS "/xlsx"),
            ExchangeTesting::fixture(QStringLiteral("hostile"))};
}

// Generated XML: a head, one unit repeated, a tail, read in pieces so that
// a part of hundreds of megabytes is never held.
class RepeatedBytes : public QIODevice
{
public:
    RepeatedBytes(const QByteArray &head, const QByteArray &unit, qint64 count, const QByteArray &tail)
        : m_head(head), m_unit(unit), m_count(count), m_tail(tail)
    {
        open(QIODevice::ReadOnly);
    }

    qint64 size() const override { return m_head.size() + m_unit.size() * m_count + m_tail.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize && pos() + done < size()) {
            const qint64 at = pos() + done;
            const qint64 body = m_unit.size() * m_count;
            const char *from = nullptr;
            qint64 available = 0;
            if (at < m_head.size()) {
                from = m_head.constData() + at;
                available = m_head.size() - at;
            } else if (at < m_head.size() + body) {
                const qint64 inUnit = (at - m_head.size()) % m_unit.size();
                from = m_unit.constData() + inUnit;
                available = m_unit.size() - inUnit;
            } else {
                from = m_tail.constData() + (at - m_head.size() - body);
                available = size() - at;
            }
            const qint64 step = qMin(available, maxSize - done);
            memcpy(data + done, from, size_t(step));
            done += step;
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    QByteArray m_unit;
    qint64 m_count;
    QByteArray m_tail;
};

const QByteArray sheetHead = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                             "spreadsheetml/2006/main\"><sheetData>";
const QByteArray sheetTail = "</sheetData></worksheet>";
const QByteArray stringsHead =
    "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
const QByteArray stringsTail = "</sst>";
// One cell that shows the first shared string.
const QByteArray firstString = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";

// A package of one sheet and its shared strings (none when not given).
bool writeXlsx(const QString &path, QIODevice *sheet, QIODevice *strings = nullptr)
{
    const QByteArray relationships =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships\">";
    const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QList<QPair<QString, QByteArray>> parts{
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
                                "package/2006/content-types\"/>"},
        {"_rels/.rels", relationships + "<Relationship Id=\"rId1\" Type=\"" + type +
                            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
         "spreadsheetml/2006/main\" xmlns:r=\"" +
             type.chopped(1) +
             "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         relationships + "<Relationship Id=\"rId1\" Type=\"" + type +
             "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + type +
             "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    ZipFileWriter zip(&file);
    const QDateTime time(QDate(2024, 1, 1), QTime(0, 0));
    for (const auto &part : qAsConst(parts)) {
        QBuffer buffer;
        buffer.setData(part.second);
        buffer.open(QIODevice::ReadOnly);
        if (!zip.addFile(part.first, &buffer, QFile::ReadOwner, time))
            return false;
    }
    if (!zip.addFile("xl/worksheets/sheet1.xml", sheet, QFile::ReadOwner, time))
        return false;
    RepeatedBytes noStrings(stringsHead, QByteArray(), 0, stringsTail);
    if (!zip.addFile("xl/sharedStrings.xml", strings ? strings : &noStrings, QFile::ReadOwner, time))
        return false;
    return zip.close();
}

bool writeSheet(const QString &path, const QByteArray &unit, qint64 count,
                const QByteArray &head = QByteArray(), const QByteArray &tail = QByteArray())
{
    RepeatedBytes sheet(sheetHead + head, unit, count, tail + sheetTail);
    return writeXlsx(path, &sheet);
}

bool writeStrings(const QString &path, const QByteArray &unit, qint64 count,
                  const QByteArray &head = QByteArray(), const QByteArray &tail = QByteArray())
{
    RepeatedBytes sheet(sheetHead + firstString, QByteArray(), 0, sheetTail);
    RepeatedBytes strings(stringsHead + head, unit, count, tail + stringsTail);
    return writeXlsx(path, &sheet, &strings);
}

QByteArray biffRecord(quint16 type, const QByteArray &body)
{
    QByteArray record(4, Qt::Uninitialized);
    qToLittleEndian<quint16>(type, record.data());
    qToLittleEndian<quint16>(quint16(body.size()), record.data() + 2);
    return record + body;
}

QByteArray biffBof(quint16 substream)
{
    QByteArray body(16, '\0');
    qToLittleEndian<quint16>(Biff::version8, body.data());
    qToLittleEndian<quint16>(substream, body.data() + 2);
    return biffRecord(Biff::Bof, body);
}

// An .xls whose shared string table holds count strings of one character,
// and whose sheet shows the first of them.
bool writeTinyStringsXls(const QString &path, qint64 count)
{
    QByteArray table(8, '\0');
    qToLittleEndian<quint32>(quint32(count), table.data());
    qToLittleEndian<quint32>(quint32(count), table.data() + 4);
    QByteArray records;
    const QByteArray string("\x01\x00\x00"
                            "a",
                            4);
    QByteArray body = table;
    quint16 type = Biff::Sst;
    for (qint64 i = 0; i < count; ++i) {
        if (body.size() + string.size() > Biff::maxRecordBody) {
            records += biffRecord(type, body);
            body.clear();
            type = Biff::Continue;
        }
        body += string;
    }
    records += biffRecord(type, body);
    const auto globals = [&](quint32 sheetOffset) {
        QByteArray sheet(8, '\0');
        qToLittleEndian<quint32>(sheetOffset, sheet.data());
        sheet.append("\x01\x00"
                     "S",
                     3);
        return biffBof(Biff::globalsSubstream) + biffRecord(Biff::BoundSheet, sheet) + records +
               biffRecord(Biff::Eof, QByteArray());
    };
    const QByteArray cell("\0\0\0\0\0\0\0\0\0\0", 10);
    const QByteArray stream = globals(quint32(globals(0).size())) + biffBof(Biff::worksheetSubstream) +
                              biffRecord(Biff::LabelSst, cell) + biffRecord(Biff::Eof, QByteArray());
    records.clear();
    return ExchangeTesting::writeFile(path, CompoundFileWriter::build("Workbook", stream));
}

// The export's workbook of a whole catalogue: every row full, every text its own.
bool writeCatalogue(const QString &path)
{
    const QVector<XlsWriter::Column> columns{
        {"Name", XlsWriter::Type::Text},           {"Marking", XlsWriter::Type::Text},
        {"Package", XlsWriter::Type::Text},        {"Description", XlsWriter::Type::Text},
        {"Location", XlsWriter::Type::Text},       {"Category", XlsWriter::Type::Text},
        {"Quantity", XlsWriter::Type::Number},     {"Input_price", XlsWriter::Type::Number},
        {"Output_price", XlsWriter::Type::Number}, {"Provider", XlsWriter::Type::Text}};
    XlsWriter writer("elements", columns);
    for (int i = 0; i < XlsWriter::maxRows; ++i) {
        const QString n = QString::number(i);
        if (!writer.addRow({"Резистор " + n, "R-" + n, "0805-" + n, "Описание элемента номер " + n,
                            "Шкаф " + n, "Категория " + n, double(i), i * 0.01, i * 0.02, "Поставщик " + n}))
            return false;
    }
    return ExchangeTesting::writeFile(path, writer.workbook());
}

// A sheet of six cells, each carrying 50,000 attributes of its own: a few
// kilobytes of them per cell would do, yet each is a tag the parser takes in
// time that grows with the square of its attributes.
bool writeAttributeFlood(const QString &path)
{
    QByteArray cells = "<row r=\"1\">";
    for (int cell = 0; cell < 6; ++cell) {
        cells += "<c r=\"" + QByteArray(1, char('A' + cell)) + "1\"";
        for (int i = 0; i < 50000; ++i)
            cells += " a" + QByteArray::number(i) + "=\"\"";
        cells += "><v>1</v></c>";
    }
    cells += "</row>";
    return writeSheet(path, cells, 1);
}

// A 64 MB .xls of one long sector chain, on which the directory, the mini
// stream and the mini FAT all start: each read whole would copy the file
// several times over.
bool writeSharedChains(const QString &path)
{
    constexpr int sectorSize = 4096; // version 4: the FAT fits the header's list
    constexpr int fatSectors = 16;
    constexpr quint32 sectors = SpreadsheetReader::maxFileSize / sectorSize - 1;
    constexpr quint32 first = fatSectors;
    const auto put32 = [](QByteArray &data, int at, quint32 value) {
        qToLittleEndian(value, data.data() + at);
    };
    QByteArray file(int(SpreadsheetReader::maxFileSize), '\0');
    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    for (const auto &[at, value] :
         {std::pair<int, quint16>{24, 0x3E}, {26, 4}, {28, 0xFFFE}, {30, 12}, {32, 6}})
        qToLittleEndian(value, file.data() + at);
    put32(file, 44, fatSectors);
    put32(file, 48, first); // the directory,
    put32(file, 56, 4096);
    put32(file, 60, first); // the mini FAT
    put32(file, 64, sectors - first);
    put32(file, 68, 0xFFFFFFFE); // no DIFAT
    for (int i = 0; i < 109; ++i)
        put32(file, 76 + 4 * i, i < fatSectors ? quint32(i) : 0xFFFFFFFF);
    for (quint32 i = 0; i < sectors; ++i) {
        const quint32 next = i < first ? 0xFFFFFFFD : i + 1 < sectors ? i + 1 : 0xFFFFFFFE;
        put32(file, sectorSize + int(4 * i), next);
    }
    // and the root entry's mini stream, with a workbook stream, all on it.
    const int directory = (int(first) + 1) * sectorSize;
    const quint32 length = (sectors - first) * sectorSize;
    const auto entry = [&](int index, const QString &name, quint8 type) {
        const int at = directory + 128 * index;
        for (int i = 0; i < name.size(); ++i)
            qToLittleEndian(name.at(i).unicode(), file.data() + at + 2 * i);
        qToLittleEndian(quint16((name.size() + 1) * 2), file.data() + at + 64);
        file[at + 66] = char(type);
        put32(file, at + 116, first);
        put32(file, at + 120, length);
    };
    entry(0, "Root Entry", 5);
    entry(1, "Workbook", 2);
    return ExchangeTesting::writeFile(path, file);
}

// A plain sheet as large as the attribute flood: one ordinary cell a row.
bool writePlainCells(const QString &path)
{
    return writeSheet(path, "<row><c s=\"1\" t=\"n\"><v>1</v></c></row>", 75000);
}

// A plain .xls as large as the shared chains: a workbook stream of 63 MB of
// records the reader passes over, in a compound file of ordinary chains.
bool writePlainRecords(const QString &path)
{
    const auto globals = [](quint32 sheetOffset) {
        QByteArray sheet(8, '\0');
        qToLittleEndian<quint32>(sheetOffset, sheet.data());
        sheet.append("\x01\x00S", 3);
        return biffBof(Biff::globalsSubstream) + biffRecord(Biff::BoundSheet, sheet) +
               biffRecord(Biff::Eof, QByteArray());
    };
    const QByteArray filler = biffRecord(0x0208, QByteArray(Biff::maxRecordBody, 'r'));
    const QByteArray stream = globals(quint32(globals(0).size())) + biffBof(Biff::worksheetSubstream) +
                              filler.repeated(63 * 1024 * 1024 / filler.size()) +
                              biffRecord(Biff::Eof, QByteArray());
    return ExchangeTesting::writeFile(path, CompoundFileWriter::build("Workbook", stream));
}

struct HostileCase
{
    const char *name;
    // What the refusal names; empty when the workbook is read.
    const char *reason;
    std::function<bool(const QString &path)> write;
    // Where time is what the file attacks: a plain workbook of its size,
    // which the hostile one may take no longer than four times as long as.
    std::function<bool(const QString &path)> plain = nullptr;
};

const QVector<HostileCase> &hostileCases()
{
    static const QVector<HostileCase> cases{
        {"many tiny shared strings and blank cells", "shared texts",
         [](const QString &path) {
             RepeatedBytes sheet(sheetHead,
                                 "<row><c t=\"s\"><v>0</v></c>" + QByteArray("<c s=\"1\"/>").repeated(40) +
                                     "</row>",
                                 20000, sheetTail);
             RepeatedBytes strings(stringsHead, "<si><t>a</t></si>", 3000000, stringsTail);
             return writeXlsx(path, &sheet, &strings);
         }},
        {"one string of 200 million characters", "XML text or tag",
         [](const QString &path) {
             return writeStrings(path, QByteArray(1000, 'a'), 200000, "<si><t>", "</t></si>");
         }},
        {"one string in a hundred thousand runs", "a text of more than",
         [](const QString &path) {
             return writeStrings(path, "<r><t>abcdefghij</t></r>", 100000, "<si>", "</si>");
         }},
        {"cells at A1 and H1048576", "from A1",
         [](const QString &path) {
             return writeSheet(path,
                               "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1048576\"><c "
                               "r=\"H1048576\"><v>2</v></c></row>",
                               1);
         }},
        {"the same cell a million times over", "cells with a value",
         [](const QString &path) {
             return writeSheet(path, "<c r=\"A1\"><v>1</v></c>", 1100000, "<row r=\"1\">", "</row>");
         }},
        {"long texts that together grow too long", "characters of text",
         [](const QString &path) {
             return writeSheet(
                 path, "<row><c t=\"inlineStr\"><is><t>" + QByteArray(30000, 'a') + "</t></is></c></row>",
                 1200);
         }},
        {"elements nested three million deep", "nested",
         [](const QString &path) { return writeSheet(path, "<a>", 3000000); }},
        {"nine million blank cells", "XML elements",
         [](const QString &path) {
             return writeSheet(path, "<c s=\"1\"/>", 9000000, "<row r=\"1\">", "</row>");
         }},
        {"130 MB of text in elements nobody reads", "MB of XML",
         [](const QString &path) { return writeSheet(path, "<x>" + QByteArray(400000, 'a') + "</x>", 340); }},
        {".xls of two million one-character strings", "shared texts",
         [](const QString &path) { return writeTinyStringsXls(path, 2000000); }},
        {"80 MB .xls of one-character strings", "too large",
         [](const QString &path) { return writeTinyStringsXls(path, 20000000); }},
        // No writer stores these: the catalogue could hold neither.
        {"a number cell holding infinity", "cell A2: a number cell that holds no number",
         [](const QString &path) {
             return writeSheet(path, "<row><c><v>1</v></c></row><row><c><v>-inf</v></c></row>", 1);
         }},
        {".xls number cell holding NaN", "cell A2: a number cell that holds no number",
         [](const QString &path) {
             XlsWriter writer("elements", {{"Quantity", XlsWriter::Type::Number}});
             return writer.addRow({std::numeric_limits<double>::quiet_NaN()}) &&
                    ExchangeTesting::writeFile(path, writer.workbook());
         }},
        {"50,000 attributes in each of six cells", "attributes", writeAttributeFlood, writePlainCells},
        {"64 MB .xls of one chain shared by its tables", "not an Excel workbook", writeSharedChains,
         writePlainRecords},
        // Read, not refused: the limits leave room for what the program writes itself,
        // and for a sparse sheet as large as the grid allows.
        {"a whole catalogue exported", "", writeCatalogue},
        {"as many texts as a sheet may hold", "",
         [](const QString &path) {
             return writeSheet(
                 path,
                 "<row>" + QByteArray("<c t=\"inlineStr\"><is><t>abcdefghijkl</t></is></c>").repeated(16) +
                     "</row>",
                 65536);
         }},
        {"cells at A1 and B1048576", "",
         [](const QString &path) {
             return writeSheet(path,
                               "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1048576\"><c "
                               "r=\"B1048576\"><v>2</v></c></row>",
                               1);
         }},
    };
    return cases;
}

} // namespace

class tst_HostileWorkbooks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CatalogueFixture> m_db;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<CatalogueFixture>();
        QVERIFY(m_db->isOpen());
    }
    void cleanupTestCase() { m_db.reset(); }

    void givesATableOrSaysWhy_data()
    {
        QTest::addColumn<QString>("path");
        int found = 0;
        for (const QString &folder : workbookFolders()) {
            const QFileInfoList files = QDir(folder).entryInfoList(
                {QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.bin")}, QDir::Files,
                QDir::Name);
            for (const QFileInfo &file : files) {
                QTest::newRow(qPrintable(QDir(folder).dirName() + QLatin1Char('/') + file.fileName()))
                    << file.filePath();
                ++found;
            }
        }
        // A moved folder must not leave the test with nothing to do.
        QVERIFY(found >= 10);
    }

    void givesATableOrSaysWhy()
    {
        QFETCH(QString, path);
        // The reader alone first: the dialog must agree with it.
        SpreadsheetReader reader;
        const bool read = reader.open(path);
        if (read) {
            QVERIFY(reader.errorString().isEmpty());
            for (const QVariantList &row : reader.rows())
                QCOMPARE(row.size(), reader.columnCount());
        } else {
            QVERIFY(!reader.errorString().isEmpty());
            QCOMPARE(reader.rowCount(), 0);
        }

        Dialog_Import dialog(path);
        const QAbstractItemModel *table =
            dialog.findChild<QTableView *>(QStringLiteral("tableView_import"))->model();
        const QString error = dialog.loadError();
        if (error.isEmpty()) {
            QVERIFY(read);
            // The first row holding anything gives the titles; the rows below it are the table.
            int titles = 0;
            while (titles < reader.rowCount() &&
                   std::none_of(reader.rows().at(titles).cbegin(), reader.rows().at(titles).cend(),
                                [](const QVariant &value) { return value.isValid(); }))
                ++titles;
            QCOMPARE(table->rowCount(), qMax(0, reader.rowCount() - titles - 1));
            QCOMPARE(table->columnCount(), reader.columnCount());
        } else {
            // A message for the user, whole: no placeholder left unfilled.
            QVERIFY2(!error.contains(QRegularExpression(QStringLiteral("%[0-9]"))), qPrintable(error));
            QVERIFY2(!read || error.contains(QLatin1String("too large")), qPrintable(error));
            QCOMPARE(table->rowCount(), 0);
        }
    }

    void saysWhyInRussian_data() { givesATableOrSaysWhy_data(); }

    // The program speaks Russian by default: why a workbook is refused is
    // said in Russian too, the readers' details included, with numbers as
    // Russian writes them.
    void saysWhyInRussian()
    {
        QFETCH(QString, path);
        const LocaleScope locale(QStringLiteral("ru_RU"));
        QTranslator program;
        QVERIFY(program.load(QStringLiteral(TRELVIK_LANGUAGE_DIR "/trelvik_ru.qm")));
        QCoreApplication::installTranslator(&program);
        // Qt's own texts (the XML parser's) where the system has them.
        QTranslator qt;
        const bool qtRussian = qt.load(QStringLiteral(TRELVIK_LANGUAGE_DIR "/qtbase_ru.qm"));
        if (qtRussian)
            QCoreApplication::installTranslator(&qt);
        SpreadsheetReader reader;
        const bool read = reader.open(path);
        QCoreApplication::removeTranslator(&qt);
        QCoreApplication::removeTranslator(&program);
        if (read)
            return;
        const QString error = reader.errorString();
        QVERIFY2(error.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))), qPrintable(error));
        // Two English words in a row are an untranslated text; single ones
        // are names (XML, zip, a part's name).
        const QRegularExpression english(QStringLiteral("\\b[A-Za-z]{2,}[ ,]+[A-Za-z]{2,}\\b"));
        if (!qtRussian && error.contains(QLatin1String(".xml:")))
            return;
        QVERIFY2(!error.contains(english), qPrintable(error));
    }

    void refusedOrReadInBoundedMemory_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < hostileCases().size(); ++i)
            QTest::newRow(hostileCases().at(i).name) << i;
    }

    // Each of these files is small or made of little, yet read as it comes
    // it would take gigabytes. The import dialog refuses each, saying which
    // limit it met, or reads it, and memory grows by at most 256 MB.
    void refusedOrReadInBoundedMemory()
    {
        QFETCH(int, index);
        const HostileCase &hostile = hostileCases().at(index);
        QTemporaryDir dir;
        const QString path = dir.filePath("hostile.xlsx");
        QVERIFY(hostile.write(path));

        QString error;
        int rows = 0;
        qint64 milliseconds = 0;
        const double growth = peakGrowthMb([&] {
            QElapsedTimer timer;
            timer.start();
            Dialog_Import dialog(path);
            milliseconds = timer.elapsed();
            error = dialog.loadError();
            rows = dialog.findChild<QTableView *>(QStringLiteral("tableView_import"))->model()->rowCount();
        });
        if (hostile.plain) {
            // Measured here and now, so that a slow or busy machine slows both.
            const QString plainPath = dir.filePath("plain.xlsx");
            QVERIFY(hostile.plain(plainPath));
            QElapsedTimer timer;
            timer.start();
            Dialog_Import plain(plainPath);
            const qint64 plainMilliseconds = timer.elapsed();
            QVERIFY2(plain.loadError().isEmpty(), qPrintable(plain.loadError()));
            qInfo("%lld ms, the plain workbook %lld ms", milliseconds, plainMilliseconds);
            QVERIFY2(milliseconds <= 4 * plainMilliseconds,
                     qPrintable(QStringLiteral("%1 ms, the plain workbook %2 ms")
                                    .arg(milliseconds)
                                    .arg(plainMilliseconds)));
        }
        if (*hostile.reason) {
            QVERIFY2(error.contains(QLatin1String(hostile.reason)), qPrintable(error));
            QCOMPARE(rows, 0);
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // The first row gives the titles and is not a row of the table.
            QVERIFY(rows == XlsWriter::maxRows || rows == 65535 || rows == SheetContent::maxRows - 1);
        }
        if (growth >= 0) {
            qInfo("peak memory grew by %.0f MB", growth);
            QVERIFY2(growth <= 256, qPrintable(QStringLiteral("%1 MB").arg(growth)));
        }
    }
};

TRELVIK_TEST_MAIN(tst_HostileWorkbooks)
#include "tst_hostileworkbooks.moc"
