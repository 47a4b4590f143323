#pragma once

#include <QStyledItemDelegate>

// The item delegate of the units table: the name cell opens a UnitEditor for
// the whole unit (name, base unit and factor); the description cell opens a
// plain line edit. An empty name is never written: a stored unit keeps its
// name, and a new unit without one is dropped by the view.
class Delegate_Units : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Columns of "Units".
    enum Column {
        IdColumn = 0,
        NameColumn = 1,
        DescriptionColumn = 2,
        IndxColumn = 3,
        ParentColumn = 4,
        FactorColumn = 5
    };

    explicit Delegate_Units(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // A unit's editor may reach over the description beside its name: it
    // never squeezes its fields below their texts.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    static void widenToFields(QWidget *editor);
};
