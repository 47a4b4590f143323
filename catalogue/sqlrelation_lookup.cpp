/*
 * Keeps a hash from key to row of a related table model. The hash is rebuilt whenever the model
 * signals a change, so rowOfId, displayValue and value answer by lookup. The lookup deletes the
 * model in its destructor.
 */
#include "catalogue/sqlrelation_lookup.h"

#include "app/sqltablemodel_base.h"

#include <QSqlRecord>

SqlRelation_Lookup::SqlRelation_Lookup(SqlTableModel_Base *model, const QString &tableName,
                                       const QString &keyColumn, const QString &displayColumn)
    : m_model(model), m_tableName(tableName)
{
    m_model->setTable(tableName);
    // Columns are found by name. A missing key column leaves the index empty, so every lookup
    // gives -1; a missing display column makes displayValue invalid.
    m_keyColumn = m_model->record().indexOf(keyColumn);
    m_displayColumn = m_model->record().indexOf(displayColumn);
    if (m_keyColumn >= 0)
        m_model->setSort(m_keyColumn, Qt::AscendingOrder);
    // Whoever changes the table model (a delegate's combo box, a reselect),
    // the index follows, so a row number found here always fits the model.
    const auto rebuild = [this] { rebuildIndex(); };
    m_connections << QObject::connect(m_model, &QAbstractItemModel::modelReset, rebuild)
                  << QObject::connect(m_model, &QAbstractItemModel::layoutChanged, rebuild)
                  << QObject::connect(m_model, &QAbstractItemModel::rowsInserted, rebuild)
                  << QObject::connect(m_model, &QAbstractItemModel::rowsRemoved, rebuild)
                  << QObject::connect(m_model, &QAbstractItemModel::dataChanged, rebuild);
    select();
}

SqlRelation_Lookup::~SqlRelation_Lookup()
{
    // Disconnected before the model is deleted, so no signal from it reaches rebuildIndex of a
    // lookup being destroyed.
    for (const QMetaObject::Connection &connection : qAsConst(m_connections))
        QObject::disconnect(connection);
    delete m_model;
}

bool SqlRelation_Lookup::select()
{
    // The reset at the end of the select rebuilds the index.
    return m_model->select();
}

void SqlRelation_Lookup::rebuildIndex()
{
    m_rowOfKey.clear();
    if (m_keyColumn < 0)
        return;
    const int rows = m_model->rowCount();
    m_rowOfKey.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QVariant key = m_model->data(m_model->index(row, m_keyColumn));
        // Null keys are skipped; of two rows with the same key, the later one wins.
        if (!key.isNull())
            m_rowOfKey.insert(key.toLongLong(), row);
    }
}

int SqlRelation_Lookup::rowOfId(const QVariant &id) const
{
    if (id.isNull())
        return -1;
    bool ok = false;
    // A number or a numeric text such as "12" gives key 12; anything not convertible yields -1.
    const qint64 key = id.toLongLong(&ok);
    return ok ? m_rowOfKey.value(key, -1) : -1;
}

QVariant SqlRelation_Lookup::displayValue(const QVariant &id) const
{
    return value(id, m_displayColumn);
}

QVariant SqlRelation_Lookup::value(const QVariant &id, int column) const
{
    const int row = rowOfId(id);
    if (row < 0 || column < 0)
        return QVariant();
    return m_model->data(m_model->index(row, column));
}
