#pragma once

#include <QHash>
#include <QMetaObject>
#include <QString>
#include <QVariant>

class SqlTableModel_Base;

// One related table ("Packages", "Providers", "Units") held in memory, so that
// the elements model turns a stored ID into the related row's name or other
// columns with a hash lookup instead of a query or a search.
class SqlRelation_Lookup
{
public:
    // Takes ownership of the table model, sets its table, sorts it by the key
    // column and selects it at once.
    SqlRelation_Lookup(SqlTableModel_Base *model, const QString &tableName, const QString &keyColumn,
                       const QString &displayColumn);
    ~SqlRelation_Lookup();

    SqlRelation_Lookup(const SqlRelation_Lookup &) = delete;
    SqlRelation_Lookup &operator=(const SqlRelation_Lookup &) = delete;

    // Selects the table again; false when the select failed.
    bool select();

    // The model row of the ID, or -1 for a null ID or one not in the table.
    int rowOfId(const QVariant &id) const;
    // The display column of the ID's row; an invalid variant when not found.
    QVariant displayValue(const QVariant &id) const;
    // Any column of the ID's row; an invalid variant when not found.
    QVariant value(const QVariant &id, int column) const;

    SqlTableModel_Base *model() const { return m_model; }
    QString tableName() const { return m_tableName; }

private:
    void rebuildIndex();

    SqlTableModel_Base *m_model;
    QString m_tableName;
    int m_keyColumn = -1;
    int m_displayColumn = -1;
    QHash<qint64, int> m_rowOfKey;
    QList<QMetaObject::Connection> m_connections;
};
