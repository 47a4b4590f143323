#include "mainwindow/dialog_puttakeelement.h"

#include "app/prompt.h"
#include "ui_dialog_puttakeelement.h"

#include <QtGlobal>

Dialog_PutTakeElement::Dialog_PutTakeElement(const QString &element, int maximum, QWidget *parent, bool take)
    : QDialog(parent), ui(std::make_unique<Ui::Dialog_PutTakeElement>())
{
    ui->setupUi(this);
    ui->label_element->setText(element);

    // Taking offers 1 up to the stock. An element with nothing in stock (or a
    // stored negative quantity) offers only 0, never a negative number, which
    // taken out would raise the stock instead.
    const int stock = qMax(0, maximum);
    ui->spinBox_SetGet->setRange(qMin(1, stock), stock);
    if (!take) {
        ui->pushButton_SetGet->setText(tr("Put"));
        ui->spinBox_SetGet->setMaximum(maximumPut);
    }
    ui->spinBox_SetGet->setValue(1);
}

Dialog_PutTakeElement::~Dialog_PutTakeElement() = default;

void Dialog_PutTakeElement::accept()
{
    SpinBox_Whole *field = ui->spinBox_SetGet;
    const QString refusal = field->refusal();
    if (!refusal.isEmpty()) {
        Prompt::warning(this, windowTitle(), refusal);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return;
    }
    field->interpretText();
    QDialog::accept();
}

void Dialog_PutTakeElement::on_pushButton_SetGet_clicked()
{
    // The button also runs accept(), which may have refused the text.
    if (result() == QDialog::Accepted)
        m_quantity = ui->spinBox_SetGet->value();
}
