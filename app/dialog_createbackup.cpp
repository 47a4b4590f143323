#include "app/dialog_createbackup.h"

#include "app/autobackup.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "ui_dialog_createbackup.h"

#include <QDir>
#include <QLocale>

Dialog_CreateBackup::Dialog_CreateBackup(QWidget *parent) : QDialog(parent), ui(new Ui::Dialog_CreateBackup)
{
    ui->setupUi(this);
    ui->lineEdit_name->setText(AutoBackup::suggestedManualName());
    ui->lineEdit_backupPath->setText(QDir::toNativeSeparators(AutoBackup::folder()));
}

Dialog_CreateBackup::~Dialog_CreateBackup() = default;

void Dialog_CreateBackup::on_pushButton_create_clicked()
{
    const QString name = ui->lineEdit_name->text().trimmed();
    const QString problem = AutoBackup::nameProblem(name);
    if (!problem.isEmpty()) {
        // Kept open, so that the user can correct the name.
        Prompt::warning(this, tr("Error!"), problem);
        ui->lineEdit_name->setFocus();
        return;
    }
    // A failure is reported by the backup itself, over this dialog, which
    // stays open with the name typed: the user may correct it, or make room
    // and try again.
    AutoBackup backup(name, this);
    if (!backup.checkBackup()) {
        ui->lineEdit_name->setFocus();
        return;
    }
    accept();
    QWidget *owner = parentWidget();
    if (!backup.archivePath().isEmpty()) {
        Prompt::information(
            owner, tr("Backup created"),
            tr("The backup was written to:\n%1").arg(QDir::toNativeSeparators(backup.archivePath())));
        return;
    }
    // Only an empty name leaves the choice to the automatic rule.
    const QDate newest = backup.newestBackup();
    const QLocale locale;
    Prompt::information(
        owner, tr("No backup created"),
        tr("No backup was made: the newest backup in the folder\n%1\nis of %2, and the next one "
           "is due on %3.\nGive the backup a name to make one now.")
            .arg(QDir::toNativeSeparators(AutoBackup::folder()),
                 locale.toString(newest, QLocale::ShortFormat),
                 locale.toString(newest.addDays(qMax(GlobalSettings::backupPeriod, 1)),
                                 QLocale::ShortFormat)));
}
