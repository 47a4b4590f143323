/*
 * Builds the confirmation dialog in code: the check box spans the top row, with "Clear" on the
 * left and Cancel on the right below it. "Clear" starts disabled, and only the check box slot
 * enables it. Clear accepts and Cancel rejects, so the caller learns from the dialog's result
 * whether to clear.
 */
#include "app/dialog_clearwarning.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

Dialog_ClearWarning::Dialog_ClearWarning(QWidget *parent)
    : QDialog(parent)
    , m_checkBoxClear(new QCheckBox(tr("Delete all elements from database?"), this))
    , m_pushButtonClear(new QPushButton(tr("Clear"), this))
{
    setObjectName(QStringLiteral("Dialog_ClearWarning"));
    setWindowTitle(tr("Clear database"));
    resize(278, 66);

    m_checkBoxClear->setObjectName(QStringLiteral("checkBox_clear"));
    m_pushButtonClear->setObjectName(QStringLiteral("pushButton_clear"));
    m_pushButtonClear->setEnabled(false);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    // Enter must never clear: only a click on "Clear" does.
    m_pushButtonClear->setAutoDefault(false);
    cancel->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_checkBoxClear, 0, 0, 1, 3);
    layout->addWidget(m_pushButtonClear, 1, 0);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    layout->addWidget(cancel, 1, 2);

    connect(m_pushButtonClear, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This ties on_checkBox_clear_clicked to the check box through the object name set above, so
    // that name must keep matching the slot. It runs after the names are set.
    QMetaObject::connectSlotsByName(this);
}

void Dialog_ClearWarning::on_checkBox_clear_clicked(bool checked)
{
    m_pushButtonClear->setEnabled(checked);
}
