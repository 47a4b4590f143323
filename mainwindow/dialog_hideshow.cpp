/*
 * Builds one grid row per offered column, with a title label and a check box that starts checked
 * when the column is in shownColumns. It then reads the boxes back through ColumnChoice.
 * m_checkBoxes keeps the boxes in ascending column order, which is the order checkedColumns
 * returns.
 */
#include "mainwindow/dialog_hideshow.h"

#include "app/textroom.h"
#include "mainwindow/columnchoice.h"
#include "ui_dialog_hideshow.h"

#include <QCheckBox>
#include <QLabel>

Dialog_HideShow::Dialog_HideShow(const QList<int> &shownColumns, const HeaderView_Master *header,
                                 QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Dialog_HideShow>())
{
    ui->setupUi(this);
    TextRoom::widenToWindowTitle(this);
    // With a null header the dialog shows only the form's contents, and checkedColumns returns an
    // empty list.
    if (!header)
        return;
    // Rows 0 and 1 hold the heading and the line under it.
    int row = 2;
    for (int column : ColumnChoice::offeredColumns(*header)) {
        auto *label = new QLabel(ColumnChoice::label(*header, column), this);
        // A user's title is shown as typed, never as markup.
        label->setTextFormat(Qt::PlainText);
        // The box gets no text of its own; the title sits in the label to its left, which is made
        // its buddy.
        QCheckBox *box = ColumnChoice::createCheckBox(column, shownColumns.contains(column), QString(), this);
        label->setBuddy(box);
        ui->gridLayout_checkboxes->addWidget(label, row, 0);
        ui->gridLayout_checkboxes->addWidget(box, row, 1);
        m_checkBoxes << box;
        ++row;
    }
    ColumnChoice::focusFirstBox(m_checkBoxes);
}

Dialog_HideShow::~Dialog_HideShow() = default;

QList<int> Dialog_HideShow::checkedColumns() const
{
    return ColumnChoice::checkedColumns(m_checkBoxes);
}
