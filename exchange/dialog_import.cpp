/*
 * Reads the sheet that SpreadsheetReader returns, skips leading empty rows, takes the first row
 * holding anything as the columns' titles, and keeps the rows below it in a light table model that
 * the view edits in place. The constructor builds the widgets and the model first, loads the sheet
 * into the model, and only then sets the model on the table and creates the header view that
 * generates its filters. On Import, the selected rows and the column-to-field map read from the
 * header go to ElementImport inside one SQL transaction. A failed run, or one that imports none of
 * the chosen rows, is rolled back and the dialog stays open; otherwise the dialog is accepted.
 */
#include "exchange/dialog_import.h"

#include "app/errorhandler.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "exchange/elementimport.h"
#include "exchange/headerview_import.h"
#include "exchange/spreadsheetreader.h"
#include "exchange/styleditemdelegate_importcell.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>

namespace {
// A sheet is refused past 1,024 columns or past 4,000,000 table cells: 100,000 rows by 50 columns
// gives 5,000,000 cells and is refused, while 3,900 rows by 1,024 columns fits.
constexpr int maxColumns = 1024;
constexpr qint64 maxTableCells = 4 * 1000 * 1000;

// A row counts as empty when none of its values is valid, so an empty list is empty too, since
// none_of over no values is true.
bool isEmptyRow(const QVariantList &row)
{
    return std::none_of(row.cbegin(), row.cend(), [](const QVariant &value) { return value.isValid(); });
}
} // namespace

// The rows below a sheet's title row, numbered as the sheet numbers them, so
// that the table and Error.log name the rows the user sees in the workbook.
// The cells stay in the reader's rows (empty rows share one list) rather than
// in an item each, which would take several times the sheet's own memory.
class Dialog_Import::SheetRows : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The sheet's rows from its first one; those from firstRow on are shown.
    void setSheet(QVector<QVariantList> sheet, int firstRow, int columns, QVector<QVariant> titles)
    {
        beginResetModel();
        m_sheet = std::move(sheet);
        m_firstRow = firstRow;
        // A first row past the sheet's end (a sheet holding only its title row, or nothing) gives
        // 0 rows, never a negative count.
        m_rows = qMax(0, m_sheet.size() - firstRow);
        m_columns = columns;
        m_titles = std::move(titles);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        // value() gives an invalid QVariant past a row's end, so short rows and shared empty rows
        // read as empty cells; the table row is shifted by m_firstRow to reach the sheet row.
        return m_sheet.at(m_firstRow + index.row()).value(index.column());
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole)
            return false;
        // Indexing without const detaches the vector and then the row, so an edit to a row that
        // shares its list with other empty rows changes only this row; the row is padded with
        // invalid values up to the edited column.
        QVariantList &row = m_sheet[m_firstRow + index.row()];
        while (row.size() <= index.column())
            row.append(QVariant());
        row[index.column()] = value;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Every valid cell is editable, so a value the import refuses can be corrected in the
        // table before importing again.
        return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (orientation == Qt::Vertical)
            return section >= 0 && section < m_rows ? QVariant(section + m_firstRow + 1) : QVariant();
        const QVariant title = m_titles.value(section);
        // A column without a title in the title row shows its 1-based column number instead.
        return title.isValid() ? QVariant(ElementImport::cellText(title)) : QVariant(section + 1);
    }

private:
    QVector<QVariantList> m_sheet;
    int m_firstRow = 0;
    int m_rows = 0;
    int m_columns = 0;
    QVector<QVariant> m_titles;
};

Dialog_Import::Dialog_Import(const QString &filePath, QWidget *parent) : QDialog(parent), m_filePath(filePath)
{
    buildWidgets();
    // The model is parented to the table, and it exists before loadSpreadsheet, which fills it.
    m_cells = new SheetRows(m_table);
    loadSpreadsheet();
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
    // On failure the model stays empty and the constructor goes on; the caller learns of it
    // through loadError().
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
    // The title row is not counted: a sheet of 10 rows whose title is at index 0 gives 9 rows.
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
    QVector<QVariant> titles;
    if (titleRow < sheet.size())
        titles = sheet.at(titleRow).toVector();
    // The titles were already copied out of sheet, which refers to the reader's rows that takeRows
    // hands over to the model.
    m_cells->setSheet(reader.takeRows(), titleRow + 1, columns, titles);
    return true;
}

QVector<int> Dialog_Import::mapColumns() const
{
    QVector<int> columnOfField(ElementImport::FieldCount, -1);
    const QStringList &fields = ElementImport::fieldTexts();
    for (int column = 0; column < m_cells->columnCount(); ++column) {
        // A header text that matches no field gives -1, and a match must lie past
        // ElementImport::None, so neither maps a field; when two columns name the same field, the
        // later column wins.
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
    // The selection comes in no set order, so the rows are sorted to reach the import in sheet
    // order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Dialog_Import::on_pushButton_import_clicked()
{
    const QList<int> rows = selectedRows();
    ElementImport import(m_cells, mapColumns());

    SqlTransaction transaction;
    // Without an open transaction nothing is imported; the error is shown and the dialog stays
    // open.
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(QStringLiteral("Dialog_Import::on_pushButton_import_clicked()"),
                                   transaction.lastStatement(), transaction.lastError(), this);
        return;
    }
    if (!import.run(rows)) {
        // The rollback comes first, so that nothing from a run stopped part-way stays in the
        // database.
        transaction.rollback();
        if (!import.refusal().isEmpty()) {
            // The cell is made current where it can be corrected in place;
            // the rows chosen stay chosen.
            m_table->selectionModel()->setCurrentIndex(import.refusedCell(), QItemSelectionModel::NoUpdate);
            m_table->scrollTo(import.refusedCell());
            Prompt::warning(this, tr("Import error"),
                            tr("Nothing was imported. Correct the text in the table and import again.") +
                                QStringLiteral("\n\n") + import.refusal());
            return;
        }
        ErrorHandler::showSqlError(QStringLiteral("Dialog_Import::on_pushButton_import_clicked()"),
                                   import.statement(), import.error(), this);
        return;
    }
    const ElementImport::Outcome &outcome = import.outcome();
    // Rows were chosen but every one was skipped, so the transaction is rolled back rather than
    // committed as an empty change; an empty selection goes on to commit.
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
    // Only a partial result gets a summary before the dialog closes; an import without skipped
    // rows or unresolved names closes silently.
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
