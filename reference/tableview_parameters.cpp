/*
 * Keeps each parameter definition and its REAL value column in Parameters in step. writeNewRow
 * adds the column once the base class has written the row, and deleteSelected drops the deleted
 * definitions' columns along with their rows. Each runs in a SqlTransaction on the source model's
 * database and, on failure, rolls back and reads the table again. A delete is refused while any
 * Parameters row holds a value in those columns.
 */
#include "reference/tableview_parameters.h"

#include "app/errorhandler.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "reference/sqltablemodel_checkable.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
const char saveFunction[] = "TableView_Parameters::saveData()";
const char deleteFunction[] = "TableView_Parameters::deleteFromPointers()";
} // namespace

TableView_Parameters::TableView_Parameters(QWidget *parent) : TableView_Base(parent)
{}

TableView_Parameters::~TableView_Parameters() = default;

// ID 12 gives Parameter_12; this same name is used to add, test for and drop the column.
QString TableView_Parameters::valueColumn(qlonglong parameterId)
{
    return QStringLiteral("Parameter_") + QString::number(parameterId);
}

QList<qlonglong> TableView_Parameters::idsOf(const QList<int> &rows) const
{
    QList<qlonglong> ids;
    for (int row : rows) {
        bool ok = false;
        // Reads through the view's model, so these are view rows; a row whose ID is not a number
        // is left out.
        const qlonglong id = model()->index(row, IdColumn).data().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

QStringList TableView_Parameters::existingValueColumns() const
{
    // Every field name of Parameters, not only the value columns; callers only ask whether a
    // Parameter_<ID> name is among them.
    const QSqlRecord record = sourceModel()->database().record(QStringLiteral("Parameters"));
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}

bool TableView_Parameters::writeNewRow()
{
    const QString function = QLatin1String(saveFunction);
    // The definition and its value column are written together or not at all;
    // a failure takes back only these two, never the dialog's other work.
    SqlTransaction transaction(sourceModel()->database());
    // Without the transaction the column could not be added together with the row, so the pending
    // new row is taken back instead.
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), this);
        sourceModel()->revertAll();
        clearNewRow();
        return false;
    }
    // submitNewRow reports its own failure and drops the row. On success the remembered ID is the
    // written row's ID, which names the column.
    if (!submitNewRow(function))
        return false;
    bool ok = false;
    const qlonglong id = rememberedId().toLongLong(&ok);
    QSqlQuery query(sourceModel()->database());
    bool written =
        ok &&
        query.exec(QStringLiteral("ALTER TABLE [Parameters] ADD COLUMN [%1] REAL").arg(valueColumn(id)));
    if (!written)
        ErrorHandler::showSqlError(function, query, this);
    else if (!(written = transaction.commit()))
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), this);
    if (written)
        return true;
    // Reached when the ID was not a number, the ALTER failed or the commit failed, and each has
    // been reported.
    transaction.rollback();
    // The model showed the definition the rollback took back.
    sourceModel()->select();
    clearNewRow();
    return false;
}

QString TableView_Parameters::createQueryIsParamsUsed(const QList<int> &rows) const
{
    const QStringList existing = existingValueColumns();
    QStringList columns;
    QStringList conditions;
    const QList<qlonglong> ids = idsOf(rows);
    for (qlonglong id : ids) {
        const QString column = valueColumn(id);
        // A definition without a column can hold no value, and naming a missing column would make
        // the query fail. With IDs 3 and 7 and only Parameter_3 present, the result is SELECT
        // [Parameter_3] FROM [Parameters] WHERE [Parameter_3] IS NOT NULL LIMIT 1.
        if (!existing.contains(column))
            continue;
        columns << QLatin1Char('[') + column + QLatin1Char(']');
        conditions << QLatin1Char('[') + column + QStringLiteral("] IS NOT NULL");
    }
    if (columns.isEmpty())
        return QString();
    return QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
           QStringLiteral(" FROM [Parameters] WHERE ") + conditions.join(QStringLiteral(" OR ")) +
           QStringLiteral(" LIMIT 1");
}

int TableView_Parameters::isSelectedParamsUsed(const QList<int> &rows)
{
    const QString statement = createQueryIsParamsUsed(rows);
    // No value column among the rows means no value can be stored for them, so they count as
    // unused without a query.
    if (statement.isEmpty())
        return 0;
    QSqlQuery query(sourceModel()->database());
    if (!query.exec(statement)) {
        ErrorHandler::showSqlError(QStringLiteral("TableView_Parameters::isSelectedParamsUsed()"), query,
                                   this);
        return -1;
    }
    return query.next() ? 1 : 0;
}

void TableView_Parameters::deleteSelected()
{
    const QString function = QLatin1String(deleteFunction);
    if (!sourceModel() || !submitPendingEdits(function))
        return;
    if (confirmDelete() != QMessageBox::Yes)
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const int used = isSelectedParamsUsed(rows);
    if (used > 0)
        Prompt::warning(this, tr("Error deleting"), tr("Can't delete. Parameter used!"));
    // A -1 was already reported by the check, so it ends the delete without a further message, as
    // a use does after its warning.
    if (used != 0)
        return;

    // Taken before removeRows, which reads the table again; after that, these view rows no longer
    // lead to the same IDs.
    const QList<qlonglong> ids = idsOf(rows);
    const QStringList existing = existingValueColumns();
    // The definitions (with their links, by the cascades) and exactly their
    // value columns go together. Every other column, row, value and unit
    // text of "Parameters" stays as it is, and so does its index.
    SqlTransaction transaction(sourceModel()->database());
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), this);
        return;
    }
    bool done = removeRows(rows, function);
    QSqlQuery query(sourceModel()->database());
    for (qlonglong id : ids) {
        // After the first failure the remaining columns are skipped, and a column that never
        // existed is not dropped.
        if (!done || !existing.contains(valueColumn(id)))
            continue;
        if (!query.exec(QStringLiteral("ALTER TABLE [Parameters] DROP COLUMN [%1]").arg(valueColumn(id)))) {
            ErrorHandler::showSqlError(function, query, this);
            done = false;
        }
    }
    if (done && !transaction.commit()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), this);
        done = false;
    }
    if (done)
        return;
    transaction.rollback();
    // The definitions are back: so must the rows be.
    sourceModel()->select();
}
