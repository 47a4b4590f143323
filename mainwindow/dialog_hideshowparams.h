#pragma once

#include <QDialog>
#include <QList>

class HeaderView_Master;
class QCheckBox;

// "Show columns" for the parameters table: one check box per common column its
// header offers, checked while the column is shown. Parameter columns are
// never listed. The caller applies checkedColumns().
class Dialog_HideShowParams : public QDialog
{
    Q_OBJECT

public:
    Dialog_HideShowParams(const QList<int> &shownColumns, const HeaderView_Master *header,
                          QWidget *parent = nullptr);

    QList<int> checkedColumns() const;

private:
    QList<QCheckBox *> m_checkBoxes;
};
