#pragma once

#include "reference/tableview_base.h"

#include <QVariant>

class QDropEvent;

// The units table of the reference-books dialog, in display order. A unit is
// added where the current row is, edited as a whole (name, base unit, factor)
// by its delegate, moved by dragging it onto another row, and deleted only
// when no element value and no other unit depends on it. While element
// values use a unit, its base and factor stay as they are. Every change is
// written at once, as one statement or savepoint, inside the dialog's
// transaction.
class TableView_Units : public TableView_Base
{
    Q_OBJECT

public:
    explicit TableView_Units(QWidget *parent = nullptr);

    // Hides ID, Indx, Parent_ID and Factor; the name column is 170 pixels wide.
    void setupColumns();

    // A new row at the current row, with its editor open.
    void addRow() override;
    void deleteSelected() override;

    // 1 when an element value has one of the rows' units, 0 when none has,
    // -1 when the query failed (reported).
    int isSelectedParamsUsed(const QList<int> &rows);
    // 1 when a unit outside the rows is derived from one of them, 0 when none
    // is, -1 when the query failed (reported).
    int isSelectedUnitsBase(const QList<int> &rows);

public slots:
    // Stores the unit the delegate has just written into the model: a new one
    // is inserted at its row and every unit numbered again in the shown
    // order. A new unit without a name is dropped.
    void saveData(QWidget *editor) override;

protected:
    void dropEvent(QDropEvent *event) override;
    // The widget a drag comes from. Tests, which cannot run a real drag, stand
    // in another source here.
    virtual QObject *dropSource(const QDropEvent *event) const;

private:
    // The IDs of the rows, in the order shown; null for a row not stored yet.
    QVariantList shownIds() const;
    QVariantList idsOfRows(const QList<int> &rows) const;
    // A unit that element values are given in keeps its base and factor: the
    // values would otherwise change their meaning. A change of them in the
    // row's pending edit is refused (the user told) and taken back; its name
    // and description go through.
    void keepScaleOfUsedUnit(int row);
    // Reads the units again and makes the unit with this ID current.
    void reselect(const QVariant &id);
    void moveUnit(int from, int to);
};
