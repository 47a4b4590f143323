/*
 * Builds the parameters table's column dialog in code. A vertical list of check boxes sits above a
 * stretching spacer and a row with Save and Cancel, which accept and reject. Each offered column
 * gets one box, labelled with its title and checked when the column is in shownColumns.
 * checkedColumns reads the boxes back in the same order.
 */
#include "mainwindow/dialog_hideshowparams.h"

#include "app/textroom.h"
#include "mainwindow/columnchoice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

Dialog_HideShowParams::Dialog_HideShowParams(const QList<int> &shownColumns, const HeaderView_Master *header,
                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog_HideShowParams"));
    setWindowTitle(tr("Show columns"));
    // Only the starting size; the layouts can grow it to fit the boxes added below.
    resize(176, 120);
    TextRoom::widenToWindowTitle(this);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *checkBoxes = new QVBoxLayout;
    checkBoxes->setObjectName(QStringLiteral("verticalLayout_checkboxes"));
    outer->addLayout(checkBoxes);
    // The spacer takes the spare height, so in a taller dialog the boxes stay at the top and the
    // buttons at the bottom.
    outer->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    auto *save = new QPushButton(tr("Save"), this);
    save->setObjectName(QStringLiteral("pushButton_save"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    // Cancel is not auto-default, so it never becomes the button that Return presses.
    cancel->setAutoDefault(false);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Without a header the dialog keeps only its buttons, and checkedColumns returns an empty
    // list.
    if (!header)
        return;
    for (int column : ColumnChoice::offeredColumns(*header)) {
        // Here the title is the box's own text, so createCheckBox doubles any "&" in it.
        QCheckBox *box = ColumnChoice::createCheckBox(column, shownColumns.contains(column),
                                                      ColumnChoice::label(*header, column), this);
        checkBoxes->addWidget(box);
        m_checkBoxes << box;
    }
    // The boxes were made after the buttons, so without this call the focus would start on Save.
    ColumnChoice::focusFirstBox(m_checkBoxes);
}

QList<int> Dialog_HideShowParams::checkedColumns() const
{
    return ColumnChoice::checkedColumns(m_checkBoxes);
}
