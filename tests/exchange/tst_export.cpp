/*
 * Tests the export of the element catalogue to an .xls workbook by DB_Manipulator::exportToXls.
 * Each written file is read back twice, by the program's SpreadsheetReader and by Python's xlrd
 * through runPython, and both must yield the same sheet and rows. Elements are inserted straight
 * into the table, so stored forms the program would not produce, such as NULLs and text
 * quantities, can be exported. Other tests check replacing an existing file, keeping its
 * permissions, and failures that must leave the previous file untouched with a warning. Two more
 * check that a large export reads back within a memory bound and that the main-window command asks
 * for the file through scripted prompts.
 */
#include "app/db_manipulator.h"
#include "app/globalsettings.h"
#include "exchange/dialog_import.h"
#include "exchange/spreadsheetreader.h"
#include "mainwindow/mainwindow.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/peakmemory.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>

#include <memory>

using namespace ExchangeTesting;

namespace {

// Every export starts with this row. Its order of columns is what each expected data row follows,
// unlike the order of table columns used by addElement().
const QVariantList header = {"Name",     "Marking",  "Package",     "Description",  "Location",
                             "Category", "Quantity", "Input_price", "Output_price", "Provider"};

// The sheet as Debian's python3-xlrd reads it: its name, then the rows, text
// as strings, numbers as numbers, empty cells as null.
const char *xlrdDump = R"(
import json, sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
rows = [[None if c.ctype == 0 else c.value for c in sheet.row(r)] for r in range(sheet.nrows)]
json.dump({"name": sheet.name, "rows": rows}, sys.stdout)
)";

// On a failed Python run the result is empty and sheetName is left as it was. Since every expected
// list has a header row, the comparison then fails.
QVector<QVariantList> readWithXlrd(const QString &path, QString *sheetName)
{
    QByteArray json;
    if (!runPython(QString::fromLatin1(xlrdDump), {path}, &json))
        return {};
    const QJsonObject dump = QJsonDocument::fromJson(json).object();
    *sheetName = dump.value("name").toString();
    QVector<QVariantList> rows;
    for (const QJsonValue &row : dump.value("rows").toArray()) {
        QVariantList values;
        for (const QJsonValue &cell : row.toArray())
            values << (cell.isDouble()   ? QVariant(cell.toDouble())
                       : cell.isString() ? QVariant(cell.toString())
                                         : QVariant());
        rows << values;
    }
    return rows;
}

// Both readers see the same sheet "elements" holding these rows.
void verifyWorkbook(const QString &path, const QVector<QVariantList> &expected)
{
    // The first reader must also recognise the file as the old binary Xls format and find the
    // sheet named "elements".
    SpreadsheetReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.format(), SpreadsheetReader::Format::Xls);
    QCOMPARE(reader.sheetName(), QString("elements"));
    QVERIFY(sameRows(reader.rows(), expected));
    QString xlrdName;
    const QVector<QVariantList> xlrdRows = readWithXlrd(path, &xlrdName);
    QCOMPARE(xlrdName, QString("elements"));
    QVERIFY(sameRows(xlrdRows, expected));
}

QString longDescription()
{
    // Twenty thousand characters cycling through the 32 Cyrillic small letters from U+0430. It
    // stays well below the 32,768 characters of the "long text" failure case.
    QString text;
    for (int i = 0; i < 20000; ++i)
        text.append(QChar(0x430 + i % 32));
    return text;
}

// Elements inserted straight into the table, so that every stored form is
// possible: nulls, and a quantity stored as text.
void addElement(CatalogueFixture &c, const QVariantList &values)
{
    // Values are bound in the order of this column list, with Package_ID, Location_ID, Category_ID
    // and Provider_ID as ids. A failed QVERIFY here returns only from this helper.
    QVERIFY(c.exec("INSERT INTO elements (Name, Marking, Package_ID, Description, Location_ID, Category_ID, "
                   "Quantity, Price_Input, Price_Output, Provider_ID) VALUES (?,?,?,?,?,?,?,?,?,?)",
                   values));
}

QStringList folderEntries(const QString &folder)
{
    // Hidden files are listed too, and the list is sorted by name, so any temporary file left
    // beside the export shows up in a comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void writesEveryElementWithItsRelatedNames()
    {
        CatalogueFixture c;
        const int resistors = c.addCategory("Резисторы");
        const int smd = c.addCategory("SMD", resistors);
        const int cabinet = c.addLocation("Шкаф");
        const int drawer = c.addLocation("Ящик 1", cabinet);
        const int pkg = c.addPackage("0805");
        const int shop = c.addProvider("Магазин", "https://example.com");
        const QVariant none;
        // An element with every related row set: the workbook must show the package, location,
        // category and provider names, not their ids.
        addElement(c, {"R1", "10k", pkg, "Резистор 10 кОм", drawer, smd, 100, 0.5, 1.25, shop});
        // No package, location, category or provider: empty cells, the rest written.
        addElement(c, {"bare", none, none, none, none, none, 3, none, none, none});
        // A missing quantity and price stay empty; a quantity stored as text
        // that is no number is 0.
        addElement(c, {"no stock", "", pkg, "", cabinet, resistors, none, none, 2.0, none});
        // The quantity "many" is text that is no number, and the input price is the text "1.5",
        // which is exported as the number 1.5.
        addElement(c, {"text quantity", none, none, longDescription(), none, smd, "many", "1.5", none, shop});

        const QString path = c.folders().path("export.xls");
        ScriptedPrompts prompts;
        QVERIFY(DB_Manipulator().exportToXls(path));
        VERIFY_PROMPTS(prompts);
        // Quantities come back as doubles, since the workbook's numbers are doubles. Empty strings
        // stay empty text, distinct from the nulls of missing values.
        verifyWorkbook(
            path, {header,
                   {"R1", "10k", "0805", QString("Резистор 10 кОм"), QString("Ящик 1"), "SMD", 100.0, 0.5,
                    1.25, QString("Магазин")},
                   {"bare", none, none, none, none, none, 3.0, none, none, none},
                   {"no stock", "", "0805", "", QString("Шкаф"), QString("Резисторы"), none, none, 2.0, none},
                   {"text quantity", none, none, longDescription(), none, "SMD", 0.0, 1.5, none,
                    QString("Магазин")}});
    }

    // A quantity is written whole; one beyond the range of a 64-bit whole
    // number is written as the number it is, not as what its rounding gave.
    void quantityIsWrittenAsTheNumberItIs_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("written");
        QTest::newRow("1e20") << QVariant(1e20) << 1e20;    // not -9.22e18
        QTest::newRow("-1e19") << QVariant(-1e19) << -1e19; // not +8.4e18
        QTest::newRow("1e300") << QVariant(1e300) << 1e300;
        QTest::newRow("-9e18") << QVariant(-9e18) << -9e18; // still within the range
        // A fractional quantity is rounded to the nearest whole number: 2.6 becomes 3.
        QTest::newRow("fraction") << QVariant(2.6) << 3.0;
        // A quantity stored as text that reads as a number is written as that number.
        QTest::newRow("text 1e20") << QVariant("1e20") << 1e20;
    }

    void quantityIsWrittenAsTheNumberItIs()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, written);
        CatalogueFixture c;
        const int category = c.addCategory("C");
        addElement(c, {"many", none(), none(), none(), none(), category, stored, none(), none(), none()});
        const QString path = c.folders().path("export.xls");
        QVERIFY(DB_Manipulator().exportToXls(path));
        verifyWorkbook(
            path, {header, {"many", none(), none(), none(), none(), "C", written, none(), none(), none()}});
    }

    void emptyCatalogueGivesTheHeaderRow()
    {
        CatalogueFixture c;
        const QString path = c.folders().path("empty.xls");
        QVERIFY(DB_Manipulator().exportToXls(path));
        verifyWorkbook(path, {header});
    }

    // The new workbook replaces the old file whole, whatever it held.
    void exportOverAnExistingFileReplacesIt_data()
    {
        QTest::addColumn<QByteArray>("old");
        // An empty value means the old file is made by an earlier export. Otherwise it is 100,000
        // bytes of 'x', more than the new workbook.
        QTest::newRow("older export") << QByteArray();
        QTest::newRow("larger file of other content") << QByteArray(100000, 'x');
    }

    void exportOverAnExistingFileReplacesIt()
    {
        QFETCH(QByteArray, old);
        CatalogueFixture c;
        const int category = c.addCategory("C");
        addElement(c, {"first", none(), none(), none(), none(), category, 1, none(), none(), none()});
        const QString path = c.folders().path("export.xls");
        if (old.isEmpty())
            QVERIFY(DB_Manipulator().exportToXls(path));
        else
            QVERIFY(writeFile(path, old));
        // The changed name tells the second export's content from the first.
        QVERIFY(c.exec("UPDATE elements SET Name = 'second'"));

        QVERIFY(DB_Manipulator().exportToXls(path));
        verifyWorkbook(
            path, {header, {"second", none(), none(), none(), none(), "C", 1.0, none(), none(), none()}});
        // Nothing is left beside it.
        QCOMPARE(folderEntries(c.folders().path(QString())), QStringList({"export.xls", "program", "work"}));
    }

    // A workbook the user keeps private stays private when exported again.
    void exportOverAnExistingFileKeepsItsPermissions()
    {
        CatalogueFixture c;
        const QString path = c.folders().path("export.xls");
        QVERIFY(DB_Manipulator().exportToXls(path));
        // Read and write for the owner only. The User flags describe the current user's access and
        // are masked out of the comparison, so only owner, group and other bits are compared.
        const QFile::Permissions owner =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QVERIFY(QFile::setPermissions(path, owner));
        QVERIFY(DB_Manipulator().exportToXls(path));
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 owner & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
    }

    void failureKeepsThePreviousFileAndSaysSo_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        // Each row names the failure to provoke and a fragment the warning text must contain.
        QTest::newRow("target cannot be replaced") << "directory"
                                                   << "could not be written";
        QTest::newRow("query fails") << "query"
                                     << "no such table";
        QTest::newRow("text longer than a cell") << "long text"
                                                 << "\"long one\"";
        // One existing element plus 65,535 inserted ones, with the header, needs 65,537 rows, one
        // more than an .xls sheet holds.
        QTest::newRow("more elements than rows") << "rows"
                                                 << "65536 elements";
        // The disk fills up part-way through the workbook: said in plain
        // words, not as the "Unknown error" of a write cut short.
        QTest::newRow("disk full") << "full"
                                   << "is full: the file could not be written";
        // What the import would refuse is not exported: texts beyond the
        // characters it reads, or a file beyond its size.
        QTest::newRow("more text than the import reads")
            << "text"
            << "characters of text, more than can be imported again";
        QTest::newRow("a file larger than the import reads")
            << "file"
            << "more than the 64 MB a workbook to import may take";
    }

    void failureKeepsThePreviousFileAndSaysSo()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        CatalogueFixture c;
        const int category = c.addCategory("C");
        addElement(c, {"kept", none(), none(), none(), none(), category, 1, none(), none(), none()});
        // Not const: the "directory" case points the export at another path, while the original
        // export.xls must stay as it was.
        QString path = c.folders().path("export.xls");
        QVERIFY(DB_Manipulator().exportToXls(path));
        const QByteArray before = readFile(path);
        QVERIFY(!before.isEmpty());

        if (failure == "directory") {
            // A folder where the file should go cannot be replaced by a file.
            path = c.folders().path("folder.xls");
            // The folder has content, so it cannot simply be replaced, and it must still be there
            // afterwards.
            QVERIFY(QDir().mkpath(path + "/inside"));
        } else if (failure == "query") {
            QVERIFY(c.exec("ALTER TABLE Providers RENAME TO Suppliers"));
        } else if (failure == "long text") {
            // One character over the 32,767 an .xls cell may hold. The warning is expected to
            // quote the element's name.
            addElement(c, {"long one", none(), none(), QString(32768, 'x'), none(), category, 1, none(),
                           none(), none()});
        } else if (failure == "rows") {
            // x runs from 2 to 65,536, so with "kept" there are 65,536 elements.
            QVERIFY(
                c.exec("INSERT INTO elements (Name, Category_ID) WITH RECURSIVE n(x) AS "
                       "(SELECT 2 UNION ALL SELECT x + 1 FROM n WHERE x < 65536) SELECT 'e' || x, ? FROM n",
                       {category}));
        } else if (failure == "text" || failure == "file") {
            // Each description its own: a shared string counts once. 1,100 of
            // 30,600 Latin letters are 33.7 million characters; of 30,400
            // Cyrillic ones 33.4 million, within the count but 67 MB in UTF-16.
            const bool latin = failure == "text";
            // hex(zeroblob(n)) is 2n zeros, so replacing each "00" gives n copies of the pair. For
            // example, 15,297 pairs of "ab" plus six digits make 30,600 characters.
            QVERIFY(c.exec(
                QStringLiteral("INSERT INTO elements (Name, Description, Category_ID) WITH RECURSIVE "
                               "n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1100) "
                               "SELECT 'e' || x, printf('%06d', x) || replace(hex(zeroblob(%1)), '00', "
                               "'%2'), ? FROM n")
                    .arg(latin ? 15297 : 15197)
                    .arg(latin ? "ab" : "яб"),
                {category}));
        }
        // Taken after the setup and before the failing export, so the comparison below shows that
        // the failure left no new file beside it.
        const QStringList entries = folderEntries(c.folders().path(QString()));

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, message);
        {
            std::unique_ptr<FileSizeLimit> full;
            if (failure == "full") {
                // Files may grow only to half the size of the good export, so writing the new
                // workbook stops part-way.
                full = std::make_unique<FileSizeLimit>(before.size() / 2);
                if (!full->isActive())
                    QSKIP("No file size limit on this platform.");
            }
            // The limit is released when the block ends, before the file is read back.
            QVERIFY(!DB_Manipulator().exportToXls(path));
        }
        VERIFY_PROMPTS(prompts);
        if (failure == "full")
            QVERIFY2(
                prompts.messages().first().text.contains('"' + c.folders().path(QString()).chopped(1) + '"'),
                qPrintable(prompts.messages().first().text));
        // The original export.xls is read, not path, which points at the folder in the "directory"
        // case.
        QCOMPARE(readFile(c.folders().path("export.xls")), before);
        QCOMPARE(folderEntries(c.folders().path(QString())), entries);
        if (failure == "directory")
            QVERIFY(QFileInfo(path + "/inside").isDir());
    }

    // A catalogue of the size the import once refused as too large: 9,000
    // elements with descriptions of 1,900 Cyrillic characters, 17.1 million
    // characters in all. What the export writes, the import reads, within
    // its memory bound.
    void aLargeExportImportsAgain()
    {
        CatalogueFixture c;
        const int category = c.addCategory("C");
        // 947 pairs of "Яя" plus six digits give 1,900 characters per description.
        QVERIFY(c.exec("INSERT INTO elements (Name, Description, Category_ID) WITH RECURSIVE n(x) AS "
                       "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 9000) SELECT 'e' || x, "
                       "printf('%06d', x) || replace(hex(zeroblob(947)), '00', 'Яя'), ? FROM n",
                       {category}));
        const QString path = c.folders().path("large.xls");
        ScriptedPrompts prompts;
        QVERIFY(DB_Manipulator().exportToXls(path));
        VERIFY_PROMPTS(prompts);

        QString error;
        int rows = 0;
        QString description;
        // peakGrowthMb returns a negative value where growth cannot be measured, and then only the
        // contents are checked.
        const double growth = peakGrowthMb([&] {
            Dialog_Import dialog(path);
            error = dialog.loadError();
            const QAbstractItemModel *table = dialog.findChild<QTableView *>("tableView_import")->model();
            rows = table->rowCount();
            // Table row 4499 holds element 4,500, so the header is not a row of the import table
            // and the 9,000 rows are all elements.
            description = table->index(4499, 3).data().toString();
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows, 9000);
        QCOMPARE(description, "004500" + QString("Яя").repeated(947));
        if (growth >= 0) {
            qInfo("peak memory grew by %.0f MB", growth);
            QVERIFY2(growth <= 256, qPrintable(QStringLiteral("%1 MB").arg(growth)));
        }
    }

    // The "All items" command of the main window's export menu.
    void exportCommandAsksForTheFile_data()
    {
        QTest::addColumn<QString>("typed");   // empty: the dialog is cancelled
        QTest::addColumn<bool>("exists");     // the .xls file is there before
        QTest::addColumn<int>("replace");     // the answer to "replace?", -1 when not asked
        QTest::addColumn<QString>("written"); // the file holding the export afterwards
        QTest::newRow("cancelled") << "" << false << -1 << "";
        QTest::newRow("bare name") << "out" << false << -1 << "out.xls";
        QTest::newRow("bare name of an existing file, replaced")
            << "out" << true << int(QMessageBox::Yes) << "out.xls";
        QTest::newRow("bare name of an existing file, kept") << "out" << true << int(QMessageBox::No) << "";
        // The dialog itself asks about the name it was given.
        QTest::newRow("name with suffix") << "out.xls" << true << -1 << "out.xls";
    }

    void exportCommandAsksForTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        QFETCH(int, replace);
        QFETCH(QString, written);
        // Cleared settings leave the save dialog at its default folder, which is checked below.
        GlobalSettings::clear();
        CatalogueFixture c;
        c.fillSample();
        const QString folder = c.folders().path("exports");
        QVERIFY(QDir().mkpath(folder));
        if (exists)
            QVERIFY(writeFile(folder + "/out.xls", "old"));
        MainWindow window;

        ScriptedPrompts prompts;
        // A null answer cancels the dialog; otherwise the typed name in the exports folder is
        // chosen.
        prompts.expectFileDialog(typed.isEmpty() ? QString() : folder + "/" + typed);
        // The replace question is expected only in rows that give an answer; it must mention
        // "out.xls".
        if (replace >= 0)
            prompts.expectMessage(QMessageBox::Question, "out.xls", QMessageBox::StandardButton(replace));
        window.findChild<QAction *>("actionAll_items")->trigger();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(prompts.fileRequests().size(), 1);
        const Prompt::FileRequest request = prompts.fileRequests().first();
        QCOMPARE(request.kind, Prompt::FileDialogKind::SaveFile);
        QCOMPARE(request.caption, QString("Save file as"));
        // The dialog opens in the program folder's "elements" subfolder.
        QCOMPARE(request.directory, c.folders().programDir() + "/elements");
        QCOMPARE(request.filter, QString("*.xls"));

        // An existing out.xls is always listed, replaced or kept. A new file appears only when
        // none was there.
        QStringList expected = exists ? QStringList{"out.xls"} : QStringList();
        if (!written.isEmpty() && !exists)
            expected << written;
        QCOMPARE(folderEntries(folder), expected);
        SpreadsheetReader reader;
        if (written.isEmpty()) {
            // When nothing was written, an existing file must still hold the "old" bytes.
            if (exists)
                QCOMPARE(readFile(folder + "/out.xls"), QByteArray("old"));
            return;
        }
        QVERIFY2(reader.open(folder + "/" + written), qPrintable(reader.errorString()));
        // One header row plus one row per element of the sample catalogue.
        QCOMPARE(reader.rowCount(), 1 + c.scalar("SELECT COUNT(*) FROM elements").toInt());
    }

private:
    // Stands for an empty cell or a NULL column. writesEveryElementWithItsRelatedNames uses a
    // local variable of the same name instead.
    static QVariant none() { return QVariant(); }
};

TRELVIK_TEST_MAIN(TestExport)
#include "tst_export.moc"
