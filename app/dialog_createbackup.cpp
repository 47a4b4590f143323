#include "app/dialog_createbackup.h"

#include "app/apppaths.h"
#include "app/autobackup.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "ui_dialog_createbackup.h"

Dialog_CreateBackup::Dialog_CreateBackup(QWidget *parent) : QDialog(parent), ui(new Ui::Dialog_CreateBackup)
{
    ui->setupUi(this);
    ui->lineEdit_name->setText(AutoBackup::suggestedManualName());
    ui->lineEdit_backupPath->setText(AppPaths::expandFolderSetting(GlobalSettings::backupDir));
}

Dialog_CreateBackup::~Dialog_CreateBackup() = default;

void Dialog_CreateBackup::on_pushButton_create_clicked()
{
    const QString name = ui->lineEdit_name->text().trimmed();
    if (!AutoBackup::isValidName(name)) {
        // Kept open, so that the user can correct the name.
        Prompt::warning(this, tr("Error!"), tr("A backup name may not contain \"/\", \"\\\" or \"..\"."));
        ui->lineEdit_name->setFocus();
        return;
    }
    // Closed first: an error box of the backup then stands on its own.
    accept();
    AutoBackup(name).checkBackup();
}
