#include "exchange/combobox_unique.h"
#include "exchange/dialog_import.h"
#include "exchange/elementimport.h"
#include "exchange/headerview_import.h"
#include "tests/exchange/exchangetesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace {
// Writes rows (JSON: strings, numbers, null for an empty cell) as the first
// sheet of a workbook made by an independent library: openpyxl for .xlsx,
// xlwt for .xls.
const char *const writerScript = R"(
import json, sys
path, kind, rows = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
if kind == 'xlsx':
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Parts'
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.cell(row=r + 1, column=c + 1, value=value)
    book.save(path)
else:
    import xlwt
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Parts')
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.write(r, c, value)
    book.save(path)
)";

bool writeWorkbook(const QString &path, const QString &kind, const QJsonArray &rows)
{
    QByteArray output;
    return ExchangeTesting::runPython(
        QString::fromLatin1(writerScript),
        {path, kind, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))}, &output);
}

QJsonArray parts()
{
    return {QJsonArray{QStringLiteral("name"), QStringLiteral("package"), QStringLiteral("qty"),
                       QStringLiteral("price")},
            QJsonArray{QStringLiteral("Резистор 4,7к"), QStringLiteral("0805"), 150, 0.01},
            QJsonArray{QStringLiteral("C 100n"), QStringLiteral("0603"), 20, QJsonValue()},
            QJsonArray{QStringLiteral("LED"), QJsonValue(), 3, 1.5}};
}

QTableView *table(Dialog_Import &dialog)
{
    return dialog.findChild<QTableView *>(QStringLiteral("tableView_import"));
}
HeaderView_Import *header(Dialog_Import &dialog)
{
    return qobject_cast<HeaderView_Import *>(table(dialog)->horizontalHeader());
}

ComboBox_Unique *combo(Dialog_Import &dialog, int column)
{
    const QList<ComboBox_Unique *> combos = dialog.findChildren<ComboBox_Unique *>();
    for (ComboBox_Unique *found : combos) {
        if (found->property("column").toInt() == column)
            return found;
    }
    return nullptr;
}

// Chooses a field in a column's combo the way a user does: opens its list
// and clicks the entry. Returns false when the entry cannot be clicked.
bool chooseField(Dialog_Import &dialog, int column, ElementImport::Field field)
{
    ComboBox_Unique *box = combo(dialog, column);
    if (!box)
        return false;
    box->showPopup();
    QAbstractItemView *list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    const QModelIndex entry = list->model()->index(field, 0);
    if (!(entry.flags() & Qt::ItemIsEnabled)) {
        box->hidePopup();
        return false;
    }
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }))
        return false;
    return box->currentIndex() == field;
}

// Ctrl+clicks the rows' numbers in the vertical header, in the given order.
void selectRows(Dialog_Import &dialog, const QList<int> &rows)
{
    QHeaderView *numbers = table(dialog)->verticalHeader();
    for (int row : rows) {
        const int y = numbers->sectionViewportPosition(row) + numbers->sectionSize(row) / 2;
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, y));
    }
}

void clickImport(Dialog_Import &dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_import")), Qt::LeftButton);
}
} // namespace

class tst_Dialog_Import : public QObject
{
    Q_OBJECT

private slots:
    void bothFormatsGiveTheSameTable();
    void aFieldIsOfferedToOneColumnOnly();
    void selectedRowsAreImportedInSheetOrder();
    void closingTheDialogChangesNothing_data();
    void closingTheDialogChangesNothing();
    void aFailedImportIsRolledBackAndTheDialogStays();
    void anUnreadableFileSaysWhy_data();
    void anUnreadableFileSaysWhy();
};

void tst_Dialog_Import::bothFormatsGiveTheSameTable()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const QString xls = db.folders().path(QStringLiteral("parts.xls"));
    const QString xlsx = db.folders().path(QStringLiteral("parts.xlsx"));
    QVERIFY(writeWorkbook(xls, QStringLiteral("xls"), parts()));
    QVERIFY(writeWorkbook(xlsx, QStringLiteral("xlsx"), parts()));

    Dialog_Import fromXls(xls);
    Dialog_Import fromXlsx(xlsx);
    QCOMPARE(fromXls.loadError(), QString());
    QCOMPARE(fromXlsx.loadError(), QString());
    const QAbstractItemModel *a = table(fromXls)->model();
    const QAbstractItemModel *b = table(fromXlsx)->model();
    QCOMPARE(a->rowCount(), 4); // from the sheet's first row on
    QCOMPARE(a->columnCount(), 4);
    QCOMPARE(b->rowCount(), a->rowCount());
    QCOMPARE(b->columnCount(), a->columnCount());
    for (int row = 0; row < a->rowCount(); ++row) {
        for (int column = 0; column < a->columnCount(); ++column) {
            const QVariant x = a->index(row, column).data();
            const QVariant y = b->index(row, column).data();
            QVERIFY2(ExchangeTesting::sameValue(x, y) || (!x.isValid() && !y.isValid()),
                     qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
        }
    }
    QCOMPARE(a->index(1, 3).data().toDouble(), 0.01);
    // One combo per column, each offering the empty entry and the ten fields.
    QCOMPARE(fromXls.findChildren<ComboBox_Unique *>().size(), 4);
    QCOMPARE(combo(fromXls, 0)->count(), ElementImport::FieldCount);
}

void tst_Dialog_Import::aFieldIsOfferedToOneColumnOnly()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const QString path = db.folders().path(QStringLiteral("parts.xlsx"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), parts()));
    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QVERIFY(chooseField(dialog, 2, ElementImport::Name));
    QCOMPARE(header(dialog)->columnText(2), QStringLiteral("Name"));
    // Taken everywhere else; the other fields and the empty entry stay free.
    QVERIFY(!chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(!chooseField(dialog, 3, ElementImport::Name));
    QVERIFY(chooseField(dialog, 0, ElementImport::Marking));
    QVERIFY(chooseField(dialog, 3, ElementImport::None));

    // Given back: column 2 returns to the empty entry, Name is free again.
    QVERIFY(chooseField(dialog, 2, ElementImport::None));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(!chooseField(dialog, 2, ElementImport::Name));
    QVector<int> expected(ElementImport::FieldCount, -1);
    expected[ElementImport::Name] = 0;
    QCOMPARE(dialog.mapColumns(), expected);
}

void tst_Dialog_Import::selectedRowsAreImportedInSheetOrder()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    QJsonArray rows;
    for (int i = 0; i < 12; ++i)
        rows.append(QJsonArray{QStringLiteral("E%1").arg(i), i * 10});
    const QString path = db.folders().path(QStringLiteral("rows.xls"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xls"), rows));

    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(chooseField(dialog, 1, ElementImport::Quantity));
    selectRows(dialog, {5, 2, 9});
    QCOMPARE(dialog.selectedRows(), (QList<int>{2, 5, 9}));
    clickImport(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QSqlQuery query(QStringLiteral("SELECT Name, Quantity FROM elements ORDER BY ID"));
    QStringList imported;
    while (query.next())
        imported << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    QCOMPARE(imported,
             (QStringList{QStringLiteral("E2=20"), QStringLiteral("E5=50"), QStringLiteral("E9=90")}));
}

void tst_Dialog_Import::closingTheDialogChangesNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close button") << 2;
}

void tst_Dialog_Import::closingTheDialogChangesNothing()
{
    QFETCH(int, how);
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    db.fillSample();
    const QStringList before = CatalogueFixture::dump();
    const QString path = db.folders().path(QStringLiteral("parts.xlsx"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), parts()));

    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(chooseField(dialog, 1, ElementImport::Package));
    selectRows(dialog, {1, 2});
    if (how == 0)
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_cancel")),
                          Qt::LeftButton);
    else if (how == 1)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(CatalogueFixture::dump(), before);
}

void tst_Dialog_Import::aFailedImportIsRolledBackAndTheDialogStays()
{
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    QVERIFY(db.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON elements BEGIN SELECT RAISE(ABORT, 'disk says no'); END")));
    const QStringList before = CatalogueFixture::dump();
    const QString path = db.folders().path(QStringLiteral("parts.xlsx"));
    QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), parts()));

    Dialog_Import dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(chooseField(dialog, 0, ElementImport::Name));
    QVERIFY(chooseField(dialog, 1, ElementImport::Package));
    selectRows(dialog, {1, 3});
    ScriptedPrompts prompts;
    prompts.expectMessage(QMessageBox::Warning, QStringLiteral("No row could be imported"));
    clickImport(dialog);
    VERIFY_PROMPTS(prompts);
    // Not even the roots or the new package stay behind.
    QCOMPARE(CatalogueFixture::dump(), before);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_Dialog_Import::anUnreadableFileSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a workbook") << QStringLiteral("zip") << QString();
    // One value far to the right would make a table of thousands of empty cells per row.
    QTest::newRow("too wide") << QStringLiteral("wide") << QStringLiteral("too large");
}

void tst_Dialog_Import::anUnreadableFileSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    CatalogueFixture db;
    QVERIFY(db.isOpen());
    const QString path = db.folders().path(QStringLiteral("sheet.xlsx"));
    if (kind == QLatin1String("zip")) {
        QVERIFY(ExchangeTesting::writeFile(path, QByteArray("PK\x03\x04") + QByteArray(" this is no workbook")));
    } else {
        QJsonArray row{QStringLiteral("first")};
        for (int column = 1; column < 1100; ++column)
            row.append(QJsonValue());
        row.append(QStringLiteral("far away"));
        QVERIFY(writeWorkbook(path, QStringLiteral("xlsx"), QJsonArray{row}));
    }
    Dialog_Import dialog(path);
    QVERIFY(!dialog.loadError().isEmpty());
    QVERIFY2(dialog.loadError().contains(reason), qPrintable(dialog.loadError()));
    QCOMPARE(table(dialog)->model()->rowCount(), 0);
    QCOMPARE(dialog.findChildren<ComboBox_Unique *>().size(), 0);
}

TRELVIK_TEST_MAIN(tst_Dialog_Import)
#include "tst_dialog_import.moc"
