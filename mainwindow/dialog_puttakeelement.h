#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Dialog_PutTakeElement;
}

// Asks how many pieces of one element to take out of stock or to put back.
// The ranges keep the stock from going below 0: taking offers at most what
// is there, and no mode offers a number below 0.
class Dialog_PutTakeElement : public QDialog
{
    Q_OBJECT

public:
    static constexpr int maximumPut = 10000;

    Dialog_PutTakeElement(const QString &element, int maximum, QWidget *parent, bool take);
    ~Dialog_PutTakeElement() override;

    // The number chosen when the dialog was accepted; 1 until then.
    int quantity() const { return m_quantity; }

    // Closes only on a number the field takes, else says why and stays open.
    void accept() override;

private slots:
    void on_pushButton_SetGet_clicked();

private:
    std::unique_ptr<Ui::Dialog_PutTakeElement> ui;
    int m_quantity = 1;
};
