#pragma once

#include <QStandardItemModel>

class ComboBox_Unique;

// The entries of one field combo. An entry another column has already chosen
// is shown disabled, so each field can be given to one column only.
class StandardItemModel_Unique : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit StandardItemModel_Unique(ComboBox_Unique *combo);

    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    ComboBox_Unique *m_combo;
};
