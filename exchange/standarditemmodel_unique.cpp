#include "exchange/standarditemmodel_unique.h"

#include "exchange/combobox_unique.h"
#include "exchange/combomanager.h"

StandardItemModel_Unique::StandardItemModel_Unique(ComboBox_Unique *combo)
    : QStandardItemModel(combo), m_combo(combo)
{}

Qt::ItemFlags StandardItemModel_Unique::flags(const QModelIndex &index) const
{
    const ComboManager *manager = m_combo->manager();
    if (index.isValid() && manager && manager->isTakenByOther(index.row(), m_combo))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
