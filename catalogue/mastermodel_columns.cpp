// MasterModel: the user's column titles, kept in "Column_Names", and the
// order of a category's parameter columns, kept as its link order.

#include "app/errorhandler.h"
#include "app/sqltransaction.h"
#include "catalogue/mastermodel.h"
#include "catalogue/sortmarks.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

using namespace Catalogue;

void MasterModel::updateParametersSequence(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    Q_UNUSED(logicalIndex)
    auto *header = qobject_cast<QHeaderView *>(sender());
    if (!header || m_undoingSectionMove || !canStoreParametersSequence(*header))
        return;
    if (storeParametersSequence(*header))
        return;
    // The order was not stored (and the user was told): the column goes back
    // to where the file has it, so the next load does not move it.
    m_undoingSectionMove = true;
    header->moveSection(newVisualIndex, oldVisualIndex);
    m_undoingSectionMove = false;
}

bool MasterModel::canStoreParametersSequence(const QHeaderView &header) const
{
    // Only the parameters of the current load can be ordered, and only through
    // a header that shows them.
    const int count = m_parameters.size();
    return count > 0 && m_columnParameterIds.size() == count &&
           header.count() >= FirstParameterColumn + count;
}

bool MasterModel::storeParametersSequence(const QHeaderView &header)
{
    const int count = m_parameters.size();
    if (!canStoreParametersSequence(header))
        return false;

    // The parameters in the order the header shows them get the loaded links'
    // IDs in ascending order, so that link order is that column order. The
    // links keep their IDs; only what they point to moves.
    QVector<int> shown(count);
    std::iota(shown.begin(), shown.end(), 0);
    std::stable_sort(shown.begin(), shown.end(), [&header](int a, int b) {
        return header.visualIndex(FirstParameterColumn + a) < header.visualIndex(FirstParameterColumn + b);
    });
    QVector<qint64> linkIds;
    for (const Parameter &parameter : qAsConst(m_parameters))
        linkIds << parameter.linkId;
    std::sort(linkIds.begin(), linkIds.end());

    const QString function = QStringLiteral("MasterModel::updateParametersSequence");
    SqlTransaction transaction;
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
        return false;
    }
    for (int position = 0; position < count; ++position) {
        const Parameter &parameter = m_parameters.at(shown.at(position));
        const QString statement =
            QStringLiteral(
                "UPDATE [Category_Pointers] SET [Pointer_ID] = %1, [Category_ID] = %2 WHERE [ID] = %3")
                .arg(parameter.pointerId)
                .arg(parameter.categoryId)
                .arg(linkIds.at(position));
        QSqlQuery query;
        if (!execute(query, function, statement))
            return false; // the transaction rolls back
    }
    if (!transaction.commit()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
        return false;
    }
    return true;
}

bool MasterModel::saveColumnName(int column)
{
    const QString title = SortMarks::strip(headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    const QString function = QStringLiteral("MasterModel::saveColumnName");
    SqlTransaction transaction;
    QSqlQuery update;
    if (!execute(update, function,
                 QStringLiteral("UPDATE Column_Names SET Column_Name = ? WHERE Column_Number = ?"),
                 {title, column}))
        return false;
    if (update.numRowsAffected() < 1) {
        QSqlQuery insert;
        if (!execute(insert, function,
                     QStringLiteral("INSERT INTO Column_Names(Column_Number,Column_Name) VALUES(?,?)"),
                     {column, title}))
            return false;
    }
    if (!transaction.commit()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
        return false;
    }
    return true;
}

bool MasterModel::renameColumn(int column, const QVariant &title)
{
    const QVariant previous = headerData(column, Qt::Horizontal, Qt::EditRole);
    {
        // The views hear of the title only once it is stored: a title the
        // file refused must not have widened its column on the way.
        const QSignalBlocker blocker(this);
        if (!setHeaderData(column, Qt::Horizontal, title, Qt::EditRole))
            return false;
        if (!saveColumnName(column)) {
            setHeaderData(column, Qt::Horizontal, previous, Qt::EditRole);
            return false;
        }
    }
    emit headerDataChanged(Qt::Horizontal, column, column);
    return true;
}

bool MasterModel::loadColumnNames()
{
    QSqlQuery query;
    if (!execute(query, QStringLiteral("MasterModel::loadColumnNames"),
                 QStringLiteral("SELECT Column_Number, Column_Name FROM Column_Names ORDER BY ID")))
        return false;
    while (query.next()) {
        bool ok = false;
        const int column = query.value(0).toInt(&ok);
        // Sections the model does not have are refused by setHeaderData.
        if (ok)
            setHeaderData(column, Qt::Horizontal, query.value(1).toString(), Qt::EditRole);
    }
    return true;
}

void MasterModel::resetColumnName(int column)
{
    setHeaderData(column, Qt::Horizontal, headerData(column, Qt::Horizontal, DefaultTitleRole), Qt::EditRole);
    emit columnNameChanged();
}

bool MasterModel::isDefaultColumnName(int column) const
{
    return SortMarks::strip(headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) ==
           headerData(column, Qt::Horizontal, DefaultTitleRole).toString();
}
