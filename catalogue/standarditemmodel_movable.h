#pragma once

#include <QStandardItemModel>

// The datasheet list's model: its entries can be dragged to a new place in the
// list and dropped between entries, never onto one (which would replace it).
class StandardItemModel_Movable : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit StandardItemModel_Movable(QObject *parent = nullptr);
    ~StandardItemModel_Movable() override;

    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
