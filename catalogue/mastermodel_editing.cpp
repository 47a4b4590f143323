// MasterModel: taking changes. Parameter values and unit texts go to
// "Parameters" at once; element fields wait in the pending-edit cache until
// submit() writes them, or inserts the pending new row.

#include "app/errorhandler.h"
#include "app/sqltransaction.h"
#include "catalogue/mastermodel.h"
#include "catalogue/parameterunittext.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Catalogue;

namespace {

bool isElementField(int column)
{
    return column > IdColumn && column < UnitTextColumn;
}

QSqlError noRowChanged()
{
    return QSqlError(MasterModel::tr("No row was changed: the element is no longer in the catalogue."),
                     QString(), QSqlError::StatementError);
}

} // namespace

bool MasterModel::execute(QSqlQuery &query, const QString &function, const QString &statement,
                          const QVariantList &values)
{
    if (!query.prepare(statement)) {
        ErrorHandler::showSqlError(function, statement, query.lastError());
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        ErrorHandler::showSqlError(function, query);
        return false;
    }
    return true;
}

bool MasterModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role)
    if (!index.isValid() || index.model() != this)
        return false;
    const int row = index.row();
    const int column = index.column();
    if (column < UnitTextColumn) {
        m_pendingEdits.insert(Cell{row, column}, value);
        // Only this cell: a widget mapper reloads every field a change covers,
        // and the fields it writes after the quantity would be lost. The row's
        // highlight follows with the reload that submit() does.
        emit dataChanged(index, index);
        return true;
    }
    return writeParameterCell(index, value);
}

bool MasterModel::writeParameterCell(const QModelIndex &index, const QVariant &value)
{
    const int row = index.row();
    const int column = index.column();
    const QString field = m_fieldNames.value(column);
    const QVariant elementId = row == m_pendingRow ? QVariant() : stored(row, IdColumn);
    if (field.isEmpty() || elementId.isNull())
        return false;

    const QString function = QStringLiteral("MasterModel::setData");
    const QString statement =
        QStringLiteral("UPDATE [Parameters] SET [%1] = ? WHERE [Element_ID] = ?").arg(field);
    QSqlQuery query;
    if (!execute(query, function, statement, {value, elementId}))
        return false;
    if (query.numRowsAffected() < 1) {
        ErrorHandler::showSqlError(function, statement, noRowChanged());
        return false;
    }

    m_writtenValues.insert(Cell{row, column}, value);
    if (column == UnitTextColumn) {
        indexRowUnits(row, value.toString());
        emit dataChanged(index, this->index(row, columnCount() - 1));
    } else {
        emit dataChanged(index, index);
    }
    return true;
}

void MasterModel::indexRowUnits(int row, const QString &unitText)
{
    const int parameterColumns = m_columnParameterIds.size();
    if (parameterColumns == 0 || row < 0 || row >= m_loadedRows)
        return;
    int *units = m_cellUnits.data() + row * parameterColumns;
    for (int i = 0; i < parameterColumns; ++i)
        units[i] = ParameterUnitText::unitOf(unitText, int(m_columnParameterIds.at(i)));
}

bool MasterModel::setParameterUnit(int column, const QModelIndex &index, const QVariant &parameterId,
                                   const QVariant &unitId)
{
    if (!index.isValid() || index.row() == m_pendingRow || parameterId.isNull())
        return false;
    const int row = index.row();
    QString text;
    const auto cached = m_writtenValues.constFind(Cell{row, UnitTextColumn});
    if (cached != m_writtenValues.constEnd()) {
        text = cached.value().toString();
    } else {
        // Changed from what the file holds now, so no other entry is lost.
        QSqlError error;
        text = unitText(row, &error).toString();
        if (error.isValid()) {
            ErrorHandler::showSqlError(QStringLiteral("MasterModel::setParameterUnit"),
                                       QStringLiteral("SELECT [ParamID_UnitID] FROM [Parameters]"), error);
            return false;
        }
    }
    const QString changed = ParameterUnitText::withUnit(text, parameterId.toInt(), unitId);
    if (changed == text && changed.isNull() == text.isNull())
        return true;
    const bool written = setData(this->index(row, UnitTextColumn), changed);
    if (column >= 0 && column < columnCount())
        emit dataChanged(this->index(row, column), this->index(row, column));
    return written;
}

bool MasterModel::setParameterValue(const QModelIndex &index, const QVariant &parameterId,
                                    const QVariant &value, const QVariant &unitId)
{
    if (!index.isValid() || index.row() == m_pendingRow || index.column() < FirstParameterColumn)
        return false;
    const QString function = QStringLiteral("MasterModel::setParameterValue");
    const int row = index.row();
    const Cell cells[] = {{row, index.column()}, {row, UnitTextColumn}};
    QHash<Cell, QVariant> written;
    for (const Cell &cell : cells) {
        if (m_writtenValues.contains(cell))
            written.insert(cell, m_writtenValues.value(cell));
    }
    // The row's units as shown, which are those the file keeps if the change fails.
    const int parameterColumns = m_columnParameterIds.size();
    const QVector<int> unitsBefore = m_cellUnits.mid(row * parameterColumns, parameterColumns);

    SqlTransaction transaction;
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
        return false;
    }
    // The writes report their own failures; a refused commit is reported here.
    if (setData(index, value) && setParameterUnit(index.column(), index, parameterId, unitId)) {
        if (transaction.commit())
            return true;
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
    }
    transaction.rollback();
    // A value written before the unit failed is gone from the file: the cell
    // and its unit show the stored ones again.
    for (const Cell &cell : cells) {
        if (written.contains(cell))
            m_writtenValues.insert(cell, written.value(cell));
        else
            m_writtenValues.remove(cell);
    }
    std::copy(unitsBefore.cbegin(), unitsBefore.cend(), m_cellUnits.begin() + row * parameterColumns);
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return false;
}

QVariant MasterModel::parameterUnit(int row, int column) const
{
    const int unitId = cellUnit(row, column);
    return unitId < 0 ? QVariant() : QVariant(unitId);
}

bool MasterModel::insertNewRow(int row, const QModelIndex &parent)
{
    Q_UNUSED(row)
    Q_UNUSED(parent)
    dropPendingRow();
    clearPendingEdits();
    // The new row always follows the loaded ones, whatever row is asked for,
    // so the rows of the loaded elements never move.
    const int at = m_loadedRows;
    beginInsertRows(QModelIndex(), at, at);
    m_pendingRow = at;
    endInsertRows();
    return true;
}

void MasterModel::dropPendingRow()
{
    if (m_pendingRow < 0)
        return;
    beginRemoveRows(QModelIndex(), m_pendingRow, m_pendingRow);
    m_pendingRow = -1;
    endRemoveRows();
}

void MasterModel::clearPendingEdits()
{
    if (m_pendingEdits.isEmpty())
        return;
    QSet<int> rows;
    for (auto it = m_pendingEdits.cbegin(); it != m_pendingEdits.cend(); ++it)
        rows.insert(it.key().row);
    m_pendingEdits.clear();
    for (int row : qAsConst(rows)) {
        if (row < m_loadedRows)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

// The views call submit() and revert() whenever their current row moves or
// an editor closes, also while the element dialog is open and the new row is
// theirs to show. A half-filled new row must not be stored then, nor taken
// from the dialog under its feet: only submitNewRow() and revertNewRow() end it.
void MasterModel::revert()
{
    if (m_pendingRow < 0)
        clearPendingEdits();
}

bool MasterModel::submit()
{
    if (m_pendingRow >= 0 || m_pendingEdits.isEmpty())
        return false;
    return writePendingEdits();
}

bool MasterModel::submitNewRow()
{
    return m_pendingRow >= 0 && insertPendingRow();
}

void MasterModel::revertNewRow()
{
    dropPendingRow();
    clearPendingEdits();
}

bool MasterModel::insertPendingRow()
{
    const int row = m_pendingRow;
    QStringList fields;
    QStringList placeholders;
    QVariantList values;
    for (auto it = m_pendingEdits.cbegin(); it != m_pendingEdits.cend(); ++it) {
        if (it.key().row != row || !isElementField(it.key().column))
            continue;
        const QString field = m_fieldNames.value(it.key().column);
        if (field.isEmpty())
            continue;
        fields << QLatin1Char('[') + field + QLatin1Char(']');
        placeholders << QStringLiteral("?");
        values << it.value();
    }
    m_lastInsertId = QVariant();
    m_lastParametersRowId = QVariant();
    dropPendingRow();
    clearPendingEdits();

    const QString function = QStringLiteral("MasterModel::submit");
    // The element and its parameter row exist together or not at all: an
    // element without one would never be listed.
    SqlTransaction transaction;
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
        return false;
    }
    const QString insertElement =
        fields.isEmpty() ? QStringLiteral("INSERT INTO [elements] DEFAULT VALUES")
                         : QStringLiteral("INSERT INTO [elements] (%1) VALUES (%2)")
                               .arg(fields.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    QSqlQuery element;
    if (!execute(element, function, insertElement, values))
        return false;
    const QVariant elementId = element.lastInsertId();
    QSqlQuery parameters;
    if (!execute(parameters, function, QStringLiteral("INSERT INTO [Parameters] ([Element_ID]) VALUES (?)"),
                 {elementId}))
        return false;
    const QVariant parametersRowId = parameters.lastInsertId();
    if (!transaction.commit()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
        return false;
    }
    m_lastInsertId = elementId;
    m_lastParametersRowId = parametersRowId;
    refresh();
    return true;
}

bool MasterModel::writePendingEdits()
{
    const int row = m_pendingEdits.firstKey().row;
    const bool oneRow = m_pendingEdits.lastKey().row == row;
    const bool quantityOnly =
        m_pendingEdits.size() == 1 && m_pendingEdits.firstKey().column == QuantityColumn;
    bool fieldsOnly = true;
    QStringList assignments;
    QVariantList values;
    for (auto it = m_pendingEdits.cbegin(); it != m_pendingEdits.cend(); ++it) {
        const QString field = m_fieldNames.value(it.key().column);
        fieldsOnly = fieldsOnly && isElementField(it.key().column) && !field.isEmpty();
        assignments << QStringLiteral("[%1] = ?").arg(field);
        values << it.value();
    }
    const QVariant elementId = stored(row, IdColumn);
    // One form writes the fields of one element; a single value can only be a
    // new quantity (taking and putting back). Anything else is a caller's
    // mistake, and writing it would put values into the wrong fields.
    if (!oneRow || !fieldsOnly || (m_pendingEdits.size() == 1 && !quantityOnly) || elementId.isNull()) {
        qWarning("MasterModel::submit: refusing %d cached values that do not form one element's fields",
                 int(m_pendingEdits.size()));
        clearPendingEdits();
        return false;
    }

    const QString function = QStringLiteral("MasterModel::submit");
    const QString statement =
        QStringLiteral("UPDATE [elements] SET %1 WHERE [ID] = ?").arg(assignments.join(QLatin1Char(',')));
    values << elementId;
    QSqlQuery query;
    bool written = execute(query, function, statement, values);
    if (written && query.numRowsAffected() < 1) {
        ErrorHandler::showSqlError(function, statement, noRowChanged());
        written = false;
    }
    if (!written) {
        clearPendingEdits();
        return false;
    }
    refresh();
    return true;
}

bool MasterModel::cloneParam(const QVariant &initialCategoryId, const QVariant &categoryId,
                             const QVariant &sourceElementId)
{
    const QString function = QStringLiteral("MasterModel::cloneParam");
    if (m_lastParametersRowId.isNull() || categoryId.isNull() || sourceElementId.isNull()) {
        qWarning("MasterModel::cloneParam: no inserted element, category or source to clone");
        return false;
    }

    QSqlQuery pointers;
    if (!execute(pointers, function,
                 QStringLiteral(
                     "SELECT [Pointer_ID] FROM [Category_Pointers] WHERE [Category_ID] = ? ORDER BY [ID]"),
                 {categoryId}))
        return false;
    QStringList selected;
    QStringList assignments;
    QSet<int> parameterIds;
    while (pointers.next()) {
        const int id = pointers.value(0).toInt();
        selected << QStringLiteral("[Parameter_%1]").arg(id);
        assignments << QStringLiteral("[Parameter_%1] = ?").arg(id);
        parameterIds.insert(id);
    }
    if (selected.isEmpty())
        return true;

    QSqlQuery source;
    if (!execute(source, function,
                 QStringLiteral("SELECT [ParamID_UnitID],%1 FROM [Parameters] WHERE [Element_ID] = ?")
                     .arg(selected.join(QLatin1Char(','))),
                 {sourceElementId}))
        return false;
    if (!source.next()) {
        ErrorHandler::showSqlError(
            function, source.lastQuery(),
            QSqlError(tr("The source element has no parameter row."), QString(), QSqlError::StatementError));
        return false;
    }

    // Within the category the units are copied as they are; into another
    // category only the entries of the parameters copied, so every value
    // keeps its unit and no entry is left without its value.
    QVariantList values;
    const QVariant unitText = source.value(0);
    const bool sameCategory =
        !initialCategoryId.isNull() && initialCategoryId.toLongLong() == categoryId.toLongLong();
    if (sameCategory || unitText.isNull())
        values << unitText;
    else
        values << ParameterUnitText::restrictedTo(unitText.toString(), parameterIds);
    for (int i = 1; i <= selected.size(); ++i)
        values << source.value(i);
    values << m_lastParametersRowId;

    const QString statement = QStringLiteral("UPDATE [Parameters] SET [ParamID_UnitID] = ?,%1 WHERE [ID] = ?")
                                  .arg(assignments.join(QLatin1Char(',')));
    QSqlQuery update;
    if (!execute(update, function, statement, values))
        return false;
    if (update.numRowsAffected() < 1) {
        ErrorHandler::showSqlError(function, statement, noRowChanged());
        return false;
    }
    return true;
}
