// Every workbook the fuzzers start from, and every input they ever found
// trouble with, opened the way the import command opens a file: through the
// import dialog's reader. Each must give a table or a message that says why
// not; never a crash, a hang or a half-filled table.

#include "exchange/dialog_import.h"
#include "exchange/spreadsheetreader.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QRegularExpression>
#include <QTableView>

#include <memory>

namespace {

// The fuzzers' seeds, and the hostile inputs kept beside the fixtures.
QStringList workbookFolders()
{
    return {QStringLiteral(TRELVIK_FUZZ_CORPUS "/xls"), QStringLiteral(TRELVIK_FUZZ_CORPUS "/xlsx"),
            ExchangeTesting::fixture(QStringLiteral("hostile"))};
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
};

TRELVIK_TEST_MAIN(tst_HostileWorkbooks)
#include "tst_hostileworkbooks.moc"
