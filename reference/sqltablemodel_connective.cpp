/*
 * Works on a link table in two ways: pairCondition builds a WHERE clause from two integer IDs and
 * the table's own field names, and isLinked and removeLink run that clause against the database.
 * addLink appends a pending model row, which setLinked writes with submitAll and reverts with all
 * other pending changes on failure. The lookups through valuesFor read only the rows the model has
 * loaded and match IDs as integers.
 */
#include "reference/sqltablemodel_connective.h"

#include "app/errorhandler.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// An ID as the statements write it: a decimal integer, or nothing.
bool toId(const QVariant &value, qlonglong *id)
{
    // An invalid or null value gives no ID, so a null never reads as 0.
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    *id = value.toLongLong(&ok);
    return ok;
}

} // namespace

SqlTableModel_Connective::SqlTableModel_Connective(QObject *parent) : SqlTableModel_Base(parent)
{}

SqlTableModel_Connective::~SqlTableModel_Connective() = default;

QString SqlTableModel_Connective::pairCondition(const QVariant &firstId, const QVariant &secondId) const
{
    qlonglong first = 0;
    qlonglong second = 0;
    const QSqlRecord fields = record();
    // Without two key fields after the ID there is nothing to name, and the empty result tells
    // callers to give up.
    if (!toId(firstId, &first) || !toId(secondId, &second) || fields.count() < 3) {
        qWarning() << "SqlTableModel_Connective: no link between" << firstId << "and" << secondId << "in"
                   << tableName();
        return QString();
    }
    // The key columns are named by the table's own fields, so a header text
    // set on the model can never change the statement.
    const QSqlDriver *driver = database().driver();
    // For IDs 3 and 7 this gives " WHERE <field 1> = 3 AND <field 2> = 7", with the numbers
    // written by arg from the parsed integers rather than from the caller's values.
    return QStringLiteral(" WHERE %1 = %2 AND %3 = %4")
        .arg(driver->escapeIdentifier(fields.fieldName(1), QSqlDriver::FieldName))
        .arg(first)
        .arg(driver->escapeIdentifier(fields.fieldName(2), QSqlDriver::FieldName))
        .arg(second);
}

bool SqlTableModel_Connective::isLinked(const QVariant &firstId, const QVariant &secondId, bool *ok)
{
    if (ok)
        *ok = false;
    const QString condition = pairCondition(firstId, secondId);
    if (condition.isEmpty())
        return false;
    QSqlQuery query(database());
    const QString statement = QStringLiteral("SELECT 1 FROM ") +
                              database().driver()->escapeIdentifier(tableName(), QSqlDriver::TableName) +
                              condition + QStringLiteral(" LIMIT 1");
    if (!query.exec(statement)) {
        ErrorHandler::showSqlError(QStringLiteral("SqlTableModel_Connective::isLinked()"), query);
        return false;
    }
    if (ok)
        *ok = true;
    // The query asks the database, not the model, so an appended row not yet submitted does not
    // count, and one returned row means linked.
    return query.next();
}

bool SqlTableModel_Connective::addLink(const QVariant &firstId, const QVariant &secondId)
{
    bool ok = false;
    if (isLinked(firstId, secondId, &ok) || !ok)
        return false;
    const int row = rowCount();
    if (!insertRows(row, 1))
        return false;
    // Both IDs are stored as integers; if either fails, the half-filled row is taken back so no
    // pending row is left.
    if (setData(index(row, 1), firstId.toLongLong()) && setData(index(row, 2), secondId.toLongLong()))
        return true;
    revertRow(row);
    return false;
}

bool SqlTableModel_Connective::removeLink(const QVariant &firstId, const QVariant &secondId)
{
    const QString condition = pairCondition(firstId, secondId);
    if (condition.isEmpty())
        return false;
    const QString function = QStringLiteral("SqlTableModel_Connective::removeLink()");
    QSqlQuery query(database());
    const QString statement = QStringLiteral("DELETE FROM ") +
                              database().driver()->escapeIdentifier(tableName(), QSqlDriver::TableName) +
                              condition;
    if (!query.exec(statement)) {
        ErrorHandler::showSqlError(function, query);
        return false;
    }
    // A failed reread is reported with the model's own select statement and error, though the
    // delete has already happened.
    if (!select()) {
        ErrorHandler::showSqlError(function, selectStatement(), lastError());
        return false;
    }
    return true;
}

bool SqlTableModel_Connective::setLinked(const QVariant &firstId, const QVariant &secondId, int state)
{
    if (state == 0)
        return removeLink(firstId, secondId);

    bool ok = false;
    if (isLinked(firstId, secondId, &ok))
        return true;
    if (!ok || !addLink(firstId, secondId))
        return false;
    if (submitAll())
        return true;
    // The pending row must not stay behind as a link the table does not hold.
    const QSqlError error = lastError();
    revertAll();
    ErrorHandler::showSqlError(QStringLiteral("SqlTableModel_Connective::setLinked()"),
                               QStringLiteral("INSERT INTO ") + tableName(), error);
    return false;
}

QList<QVariant> SqlTableModel_Connective::firstColumnValuesFor(const QVariant &value) const
{
    // Column 2 is the key and column 1 the answer: with rows (1, 5, 9) and (2, 6, 9), value 9
    // gives [5, 6].
    return valuesFor(2, value, 1);
}

QList<QVariant> SqlTableModel_Connective::secondColumnValuesFor(const QVariant &value) const
{
    return valuesFor(1, value, 2);
}

QList<QVariant> SqlTableModel_Connective::valuesFor(int keyColumn, const QVariant &value,
                                                    int valueColumn) const
{
    QList<QVariant> values;
    qlonglong wanted = 0;
    if (!toId(value, &wanted))
        return values;
    for (int row = 0; row < rowCount(); ++row) {
        qlonglong key = 0;
        // EditRole reads the stored value, and a row whose key is not an integer is skipped rather
        // than matched.
        if (toId(index(row, keyColumn).data(Qt::EditRole), &key) && key == wanted)
            values << index(row, valueColumn).data(Qt::EditRole);
    }
    return values;
}
