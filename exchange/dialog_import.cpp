#include "exchange/dialog_import.h"

#include "app/errorhandler.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "exchange/elementimport.h"
#include "exchange/headerview_import.h"
#include "exchange/spreadsheetreader.h"
#include "exchange/styleditemdelegate_importcell.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>

namespace {
constexpr int maxColumns = 1024;
constexpr qint64 maxTableCells = 4 * 1000 * 1000;

// The rows below a sheet's title row, numbered as the sheet numbers them, so
// that the table and Error.log name the rows the user sees in the workbook.
class SheetRows : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    void setFirstSheetRow(int number) { m_firstSheetRow = number; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section + m_firstSheetRow;
        return QStandardItemModel::headerData(section, orientation, role);
    }

private:
    int m_firstSheetRow = 1;
};

bool isEmptyRow(const QVariantList &row)
{
    return std::none_of(row.cbegin(), row.cend(), [](const QVariant &value) { return value.isValid(); });
}
} // namespace

Dialog_Import::Dialog_Import(const QString &filePath, QWidget *parent) : QDialog(parent), m_filePath(filePath)
{
    buildWidgets();
    m_cells = new SheetRows(m_table);
    if (!loadSpreadsheet())
        m_cells->clear();
    m_table->setModel(m_cells);
    m_table->setItemDelegate(new StyledItemDelegate_ImportCell(m_table));
    m_header = new HeaderView_Import(m_table);
    m_table->setHorizontalHeader(m_header);
    m_header->generateFilters();
}

void Dialog_Import::buildWidgets()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Dialog_Import"));
    resize(944, 557);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableView_import"));
    grid->addWidget(m_table, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_import = new QPushButton(this);
    m_import->setObjectName(QStringLiteral("pushButton_import"));
    buttons->addWidget(m_import);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 1, 0);

    setWindowTitle(tr("Import database"));
    m_import->setText(tr("Import"));
    m_cancel->setText(tr("Cancel"));
    connect(m_import, &QPushButton::clicked, this, &Dialog_Import::on_pushButton_import_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool Dialog_Import::loadSpreadsheet()
{
    SpreadsheetReader reader;
    if (!reader.open(m_filePath)) {
        m_loadError = reader.errorString();
        return false;
    }
    // The first row holding anything gives the columns' titles, as a table's
    // first row does; it is not a row to import. Rows above it are empty.
    const QVector<QVariantList> &sheet = reader.rows();
    int titleRow = 0;
    while (titleRow < sheet.size() && isEmptyRow(sheet.at(titleRow)))
        ++titleRow;
    const int rows = qMax(0, sheet.size() - titleRow - 1);
    const int columns = reader.columnCount();
    // A table cell costs far more than a sheet cell: one cell far out in an
    // otherwise small sheet must not make millions of them.
    if (columns > maxColumns || qint64(rows) * columns > maxTableCells) {
        m_loadError =
            tr("The sheet is too large to import: %1 rows by %2 columns (at most %3 columns and %4 cells).")
                .arg(rows)
                .arg(columns)
                .arg(maxColumns)
                .arg(maxTableCells);
        return false;
    }
    m_cells->setRowCount(rows);
    m_cells->setColumnCount(columns);
    static_cast<SheetRows *>(m_cells)->setFirstSheetRow(titleRow + 2);
    if (titleRow < sheet.size()) {
        const QVariantList &titles = sheet.at(titleRow);
        for (int column = 0; column < columns && column < titles.size(); ++column) {
            if (titles.at(column).isValid())
                m_cells->setHeaderData(column, Qt::Horizontal, ElementImport::cellText(titles.at(column)));
        }
    }
    for (int row = 0; row < rows; ++row) {
        const QVariantList &values = sheet.at(titleRow + 1 + row);
        for (int column = 0; column < columns && column < values.size(); ++column) {
            const QVariant &value = values.at(column);
            if (!value.isValid())
                continue;
            // Numbers stay numbers: the import stores them as such.
            auto *item = new QStandardItem;
            item->setData(value, Qt::DisplayRole);
            m_cells->setItem(row, column, item);
        }
    }
    return true;
}

QVector<int> Dialog_Import::mapColumns() const
{
    QVector<int> columnOfField(ElementImport::FieldCount, -1);
    const QStringList &fields = ElementImport::fieldTexts();
    for (int column = 0; column < m_cells->columnCount(); ++column) {
        const int field = fields.indexOf(m_header->columnText(column));
        if (field > ElementImport::None)
            columnOfField[field] = column;
    }
    return columnOfField;
}

QList<int> Dialog_Import::selectedRows() const
{
    QList<int> rows;
    if (m_cells->columnCount() == 0)
        return rows;
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    rows.reserve(selected.size());
    for (const QModelIndex &index : selected)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Dialog_Import::on_pushButton_import_clicked()
{
    const QList<int> rows = selectedRows();
    ElementImport import(m_cells, mapColumns());

    SqlTransaction transaction;
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(QStringLiteral("Dialog_Import::on_pushButton_import_clicked()"),
                                   transaction.lastStatement(), transaction.lastError(), this);
        return;
    }
    if (!import.run(rows)) {
        transaction.rollback();
        ErrorHandler::showSqlError(QStringLiteral("Dialog_Import::on_pushButton_import_clicked()"),
                                   import.statement(), import.error(), this);
        return;
    }
    const ElementImport::Outcome &outcome = import.outcome();
    if (!rows.isEmpty() && outcome.imported == 0) {
        transaction.rollback();
        Prompt::warning(this, tr("Import error"),
                        tr("No row could be imported; nothing was changed. Error.log says why."));
        return;
    }
    if (!transaction.commit()) {
        ErrorHandler::showSqlError(QStringLiteral("Dialog_Import::on_pushButton_import_clicked()"),
                                   transaction.lastStatement(), transaction.lastError(), this);
        return;
    }
    if (outcome.skipped > 0 || outcome.unresolvedNames > 0) {
        QStringList lines{tr("Imported %n element(s).", nullptr, outcome.imported)};
        if (outcome.skipped > 0)
            lines << tr("%n row(s) could not be imported and were skipped.", nullptr, outcome.skipped);
        if (outcome.unresolvedNames > 0)
            lines << tr("%n name(s) could not be created; their elements were imported without them.",
                        nullptr, outcome.unresolvedNames);
        lines << tr("Error.log says why.");
        Prompt::warning(this, tr("Import"), lines.join(QLatin1Char('\n')));
    }
    accept();
}
