#pragma once

#include <QComboBox>
#include <QPointer>

class ComboManager;

// The field chooser above one column of an imported sheet. Its entries come
// from a StandardItemModel_Unique; its manager tells which are taken.
class ComboBox_Unique : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox_Unique(ComboManager *manager, QWidget *parent = nullptr);

    ComboManager *manager() const;

private:
    QPointer<ComboManager> m_manager;
};
