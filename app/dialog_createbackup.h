#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Dialog_CreateBackup;
}

// Lets the user name a backup made at once. The archive goes to the backup
// folder of the settings, which the dialog only shows; an empty name makes
// the automatic backup, when one is due.
class Dialog_CreateBackup : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_CreateBackup(QWidget *parent = nullptr);
    ~Dialog_CreateBackup() override;

private slots:
    void on_pushButton_create_clicked();

private:
    std::unique_ptr<Ui::Dialog_CreateBackup> ui;
};
