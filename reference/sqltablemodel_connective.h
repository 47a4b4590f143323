#pragma once

#include "app/sqltablemodel_base.h"

#include <QList>
#include <QVariant>

// One link table ("Category_Packages", "Units_Pointers", ...): column 0 the
// link's ID, columns 1 and 2 the two linked IDs. Answers whether two IDs are
// linked, links and unlinks them, and lists the IDs linked with one. Every
// change is written at once and the rows are read again, so the model always
// shows what the table holds. A failed statement is reported to the user.
class SqlTableModel_Connective : public SqlTableModel_Base
{
    Q_OBJECT

public:
    explicit SqlTableModel_Connective(QObject *parent = nullptr);
    ~SqlTableModel_Connective() override;

    // Whether the pair is stored. When the question cannot be answered (an
    // ID that is not an integer, a failed query) the result is false and *ok,
    // when given, is set to false.
    bool isLinked(const QVariant &firstId, const QVariant &secondId, bool *ok = nullptr);
    // Appends the pair as a pending row; false when it is linked already or
    // the row could not be added. submitAll() writes it.
    bool addLink(const QVariant &firstId, const QVariant &secondId);
    // Deletes every row holding the pair and reads the rows again.
    bool removeLink(const QVariant &firstId, const QVariant &secondId);
    // State 0 unlinks, any other state links; a pair is never stored twice.
    // True when the table now holds what the state asks for.
    bool setLinked(const QVariant &firstId, const QVariant &secondId, int state);

    // The column-1 IDs of the rows whose column 2 holds value, in row order.
    QList<QVariant> firstColumnValuesFor(const QVariant &value) const;
    // The column-2 IDs of the rows whose column 1 holds value, in row order.
    QList<QVariant> secondColumnValuesFor(const QVariant &value) const;

private:
    QList<QVariant> valuesFor(int keyColumn, const QVariant &value, int valueColumn) const;
    // "WHERE <column 1> = first AND <column 2> = second", or empty when an ID is not an integer.
    QString pairCondition(const QVariant &firstId, const QVariant &secondId) const;
};
