#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class HeaderView_Master;
class QCheckBox;

namespace Ui {
class Dialog_HideShow;
}

// "Show columns" for an element table: one row per common column the table's
// header offers, its title and a check box, checked while the column is shown.
// The dialog changes nothing itself; its caller applies checkedColumns().
class Dialog_HideShow : public QDialog
{
    Q_OBJECT

public:
    Dialog_HideShow(const QList<int> &shownColumns, const HeaderView_Master *header,
                    QWidget *parent = nullptr);
    ~Dialog_HideShow() override;

    QList<int> checkedColumns() const;

private:
    std::unique_ptr<Ui::Dialog_HideShow> ui;
    QList<QCheckBox *> m_checkBoxes;
};
