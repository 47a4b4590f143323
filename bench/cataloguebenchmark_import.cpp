/*
 * Writes a workbook of generated parts, then times the import dialog reading it, mapping every
 * column, selecting all rows and importing them. Importing inserts elements, so the catalogue is
 * restored before every run and again after the last one. The workbook is written once, untimed,
 * in the temporary program folder.
 */
#include "bench/cataloguebenchmark.h"
#include "exchange/combobox_unique.h"
#include "exchange/dialog_import.h"
#include "exchange/elementimport.h"
#include "exchange/xlswriter.h"

#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>

// The spreadsheet import of as many rows as the catalogue has elements: the
// workbook read into the dialog's table, the columns mapped, every row
// selected and imported with its look-ups.

namespace {
// Ten columns in field order, three of them typed as numbers. The fixed seed 42 makes the
// workbook's content the same whatever the benchmark's seed. A rejected row, an empty workbook, a
// failed open or a short write each return false.
bool writeImportWorkbook(const QString &path, int rows)
{
    XlsWriter writer(QStringLiteral("Parts"), {{QStringLiteral("Name")},
                                               {QStringLiteral("Marking")},
                                               {QStringLiteral("Package")},
                                               {QStringLiteral("Description")},
                                               {QStringLiteral("Location")},
                                               {QStringLiteral("Category")},
                                               {QStringLiteral("Quantity"), XlsWriter::Type::Number},
                                               {QStringLiteral("Input price"), XlsWriter::Type::Number},
                                               {QStringLiteral("Output price"), XlsWriter::Type::Number},
                                               {QStringLiteral("Provider")}});
    QRandomGenerator random(42);
    for (int row = 0; row < rows; ++row) {
        const QVariantList values{
            QStringLiteral("Imported part %1").arg(row),
            QStringLiteral("M%1").arg(random.bounded(100000)),
            QStringLiteral("Package %1").arg(random.bounded(300)),
            QStringLiteral("An imported element with a description of some length, number %1").arg(row),
            QStringLiteral("Shelf %1").arg(random.bounded(40)),
            QStringLiteral("Family %1").arg(random.bounded(60)),
            random.bounded(1000),
            random.bounded(10000) / 100.0,
            random.bounded(20000) / 100.0,
            QStringLiteral("Provider %1").arg(random.bounded(25))};
        if (!writer.addRow(values))
            return false;
    }
    const QByteArray workbook = writer.workbook();
    QFile file(path);
    return !workbook.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(workbook) == workbook.size();
}
} // namespace

void CatalogueBenchmark::measureImport()
{
    // The row count is capped at the writer's row limit, so a large catalogue imports fewer rows
    // than it has elements.
    const int rows = qMin(m_generator.elements(), XlsWriter::maxRows);
    const QString workbook = m_root.filePath(QStringLiteral("import.xls"));
    if (!writeImportWorkbook(workbook, rows)) {
        m_report.fail(QStringLiteral("import"), QStringLiteral("the workbook could not be written"));
        return;
    }
    measure(
        QStringLiteral("import"),
        [&] {
            // A fresh dialog each run reads the workbook anew, so the read counts in every timing.
            // A non-empty load error fails the run.
            Dialog_Import dialog(workbook);
            if (!dialog.loadError().isEmpty())
                return false;
            // The sheet's columns are in the order of the fields.
            for (ComboBox_Unique *combo : dialog.findChildren<ComboBox_Unique *>())
                combo->setCurrentIndex(combo->property("column").toInt() + 1);
            // Every table row is selected, so the button imports them all.
            dialog.findChild<QTableView *>()->selectAll();
            dialog.findChild<QPushButton *>(QStringLiteral("pushButton_import"))->click();
            // The run counts only when the import closes the dialog as accepted.
            return dialog.result() == QDialog::Accepted;
        },
        [this] { return restoreCatalogue(); },
        QStringLiteral("%1 rows of 10 columns from an .xls file: read, mapped, looked up and inserted")
            .arg(rows));
    // Removes the last run's imported elements.
    restoreCatalogue();
}
