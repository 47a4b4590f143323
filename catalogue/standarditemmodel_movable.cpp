#include "catalogue/standarditemmodel_movable.h"

StandardItemModel_Movable::StandardItemModel_Movable(QObject *parent) : QStandardItemModel(parent)
{}

StandardItemModel_Movable::~StandardItemModel_Movable() = default;

Qt::DropActions StandardItemModel_Movable::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::ItemFlags StandardItemModel_Movable::flags(const QModelIndex &index) const
{
    // Only the list itself accepts drops, so entries land between others; an
    // entry dropped onto another would replace it.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
}
