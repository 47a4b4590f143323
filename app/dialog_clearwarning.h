#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// Asks for confirmation before the catalogue is cleared: "Clear" can be
// pressed only while the check box is ticked.
class Dialog_ClearWarning : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_ClearWarning(QWidget *parent = nullptr);

private slots:
    void on_checkBox_clear_clicked(bool checked);

private:
    QCheckBox *m_checkBoxClear;
    QPushButton *m_pushButtonClear;
};
