#include "app/dialog_settings.h"

#include "app/apppaths.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "app/startup.h"
#include "app/textroom.h"
#include "ui_dialog_settings.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryFile>

#include <algorithm>

namespace {

// The behaviour chosen, or the stored one when no button is checked: a
// stored value the buttons cannot show (any but 0, 1 and 2 copies nothing)
// stays until the user picks a button.
int behaviorOf(QRadioButton *const (&buttons)[3], int stored)
{
    for (int behavior = 0; behavior < 3; ++behavior) {
        if (buttons[behavior]->isChecked())
            return behavior;
    }
    return stored;
}

// Whether files can be created in the folder: tried, since permissions alone
// do not tell (access lists, read-only file systems, a full disk).
bool takesFiles(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/~trelvik-probe-XXXXXX"));
    return probe.open();
}

// A stored switch as a check state; any value but 0 and 1 is on.
Qt::CheckState checkState(int stored)
{
    return stored == 0 ? Qt::Unchecked : stored == 1 ? Qt::PartiallyChecked : Qt::Checked;
}

} // namespace

Dialog_Settings::Dialog_Settings(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Dialog_Settings>())
{
    ui->setupUi(this);
    ui->listWidget->setCurrentRow(0);
    // The form may have left another page current.
    ui->stackedWidget->setCurrentIndex(0);

    m_color = GlobalSettings::minimumHighlightColor;
    showColor();
    ui->spinBox_elementsNumber->setValue(GlobalSettings::minimumQuantity);
    ui->groupBox_locationColumnFullPath->setChecked(GlobalSettings::locationFullPath);
    ui->lineEdit_fullPathSplitter->setText(GlobalSettings::locationSplitter);

    for (const FileKind &kind : fileKinds()) {
        kind.lineEdit->setText(*kind.folder);
        if (*kind.behavior >= 0 && *kind.behavior < 3)
            kind.buttons[*kind.behavior]->setChecked(true);
    }
    initGlobalPage();
    fitTexts();
}

Dialog_Settings::~Dialog_Settings() = default;

void Dialog_Settings::fitTexts()
{
    // The page list keeps the form's limit of 180 pixels only while its
    // entries fit in it.
    QListWidget *pages = ui->listWidget;
    const int entries =
        static_cast<const QAbstractItemView *>(pages)->sizeHintForColumn(0) + 2 * pages->frameWidth();
    pages->setMaximumWidth(qMax(pages->maximumWidth(), entries));
    pages->setMinimumWidth(entries);

    // A folder field is as wide as its path (a full path, typically), and
    // grows with a longer one, up to half the screen: the page list, the
    // labels and the buttons beside it must stay on the screen too, and a
    // longer path scrolls inside its field.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int widest = (screen ? screen->availableGeometry().width() : 1024) / 2;
    QList<QLineEdit *> folders{ui->lineEdit_backup};
    for (const FileKind &kind : fileKinds())
        folders << kind.lineEdit;
    for (QLineEdit *folder : qAsConst(folders)) {
        const auto fit = [folder, widest] {
            folder->setMinimumWidth(qMin(TextRoom::lineEditWidth(folder, folder->text()), widest));
        };
        fit();
        connect(folder, &QLineEdit::textChanged, folder, fit);
    }
}

QList<Dialog_Settings::FileKind> Dialog_Settings::fileKinds() const
{
    return {
        {&GlobalSettings::defaultFolderDatasheet,
         &GlobalSettings::fileBehaviorDatasheet,
         GlobalSettings::datasheetFolderDefault,
         ui->lineEdit_defaultFolderDatasheet,
         {ui->radioButton_autoCopyDatasheet, ui->radioButton_selectFolderDatasheet,
          ui->radioButton_doNotCopyDatasheet}},
        {&GlobalSettings::defaultFolderPreview,
         &GlobalSettings::fileBehaviorPreview,
         GlobalSettings::previewFolderDefault,
         ui->lineEdit_defaultFolderPreview,
         {ui->radioButton_autoCopyPreview, ui->radioButton_selectFolderPreview,
          ui->radioButton_doNotCopyPreview}},
        {&GlobalSettings::defaultFolderImagesLocation,
         &GlobalSettings::fileBehaviorImagesLocation,
         GlobalSettings::imagesLocationFolderDefault,
         ui->lineEdit_defaultFolderImage_Loc,
         {ui->radioButton_autoCopyImage_Loc, ui->radioButton_selectFolderImage_Loc,
          ui->radioButton_doNotCopyImage_Loc}},
        {&GlobalSettings::defaultFolderImagesPackage,
         &GlobalSettings::fileBehaviorImagesPackage,
         GlobalSettings::imagesPackageFolderDefault,
         ui->lineEdit_defaultFolderImage_Package,
         {ui->radioButton_autoCopyImage_Package, ui->radioButton_selectFolderImage_Package,
          ui->radioButton_doNotCopyImage_Package}},
    };
}

QList<Dialog_Settings::FolderField> Dialog_Settings::folderFields() const
{
    QList<FolderField> fields;
    for (const FileKind &kind : fileKinds())
        fields.append({kind.folder, kind.defaultFolder, kind.lineEdit});
    fields.append({&GlobalSettings::backupDir, GlobalSettings::backupDirDefault, ui->lineEdit_backup});
    return fields;
}

int Dialog_Settings::spinValueToStore(const QSpinBox *spinBox, int stored)
{
    // A stored value beyond the box's range is shown at its nearest end; it
    // stays as it was unless the user set another value.
    const int shown = qBound(spinBox->minimum(), stored, spinBox->maximum());
    return spinBox->value() == shown ? stored : spinBox->value();
}

QString Dialog_Settings::folderToStore(const FolderField &field)
{
    const QString text = field.lineEdit->text();
    if (text.trimmed().isEmpty())
        return QString::fromLatin1(field.defaultSetting);
    if (text == *field.setting)
        return *field.setting;
    return AppPaths::contractFolderSetting(text);
}

bool Dialog_Settings::checkFolder(const FolderField &field)
{
    const QString setting = folderToStore(field);
    // What the user left as it was, and the program's own folders, which it
    // makes itself when it needs them, are not in question.
    if (setting == *field.setting || setting == QLatin1String(field.defaultSetting))
        return true;
    return isUsableFolder(AppPaths::expandFolderSetting(setting), field.lineEdit);
}

bool Dialog_Settings::isUsableFolder(const QString &folder, QLineEdit *lineEdit)
{
    const bool exists = QFileInfo(folder).isDir();
    if (exists && takesFiles(folder))
        return true;
    for (int page = 0; page < ui->stackedWidget->count(); ++page) {
        if (ui->stackedWidget->widget(page)->isAncestorOf(lineEdit))
            ui->listWidget->setCurrentRow(page);
    }
    const QString shown = QDir::toNativeSeparators(folder);
    Prompt::warning(
        this, tr("Wrong folder"),
        (exists ? tr("The folder \"%1\" cannot be written.") : tr("The folder \"%1\" does not exist."))
                .arg(shown) +
            QLatin1Char('\n') +
            tr("Choose another folder, or leave the field empty for the default folder."));
    lineEdit->setFocus();
    lineEdit->selectAll();
    return false;
}

void Dialog_Settings::accept()
{
    for (const FolderField &field : folderFields()) {
        if (!checkFolder(field))
            return;
    }
    QDialog::accept();
}

QString Dialog_Settings::languageName(const QString &languageFile)
{
    const QString code = languageCode(languageFile);
    QString name = QLocale(code).nativeLanguageName();
    // A code Qt does not know falls back to the C locale, which has no name.
    if (name.isEmpty() || QLocale(code).language() == QLocale::C)
        name = code;
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

QList<QPair<QString, QString>> Dialog_Settings::availableLanguages()
{
    const QDir folder(AppPaths::programDir() + QStringLiteral("/Language"));
    QList<QPair<QString, QString>> languages;
    for (const QString &file : folder.entryList({QStringLiteral("trelvik_*.qm")}, QDir::Files))
        languages.append({languageName(file), file});
    std::stable_sort(languages.begin(), languages.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return languages;
}

void Dialog_Settings::initGlobalPage()
{
    const QString current = languageName(GlobalSettings::language);
    for (const auto &[name, file] : availableLanguages())
        ui->comboBox_language->addItem(name, file);
    ui->comboBox_language->setCurrentIndex(
        GlobalSettings::language.isEmpty() ? -1
                                           : ui->comboBox_language->findText(current, Qt::MatchFixedString));

    ui->lineEdit_backup->setText(GlobalSettings::backupDir);
    ui->spinBox_backupPeriod->setValue(GlobalSettings::backupPeriod);
    // The switches hold a check state as it stands: 1 shows a partly checked box.
    ui->checkBox_useInternalPDFviewer->setCheckState(checkState(GlobalSettings::useInternalPdfViewer));
    ui->checkBox_hidePrices->setCheckState(checkState(GlobalSettings::hidePrices));
}

void Dialog_Settings::on_listWidget_currentRowChanged(int row)
{
    ui->stackedWidget->setCurrentIndex(row);
}

void Dialog_Settings::showColor()
{
    QPixmap swatch(16, 16);
    swatch.fill(m_color);
    ui->pushButton_color->setIcon(QIcon(swatch));
}

void Dialog_Settings::on_pushButton_color_clicked()
{
    QColorDialog dialog(m_color, this);
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return;
    m_color = dialog.selectedColor();
    showColor();
}

QString Dialog_Settings::selectFolder(const QString &setting, const QString &fallback)
{
    const QString start = setting.isEmpty() ? fallback : AppPaths::expandFolderSetting(setting);
    const QString chosen = Prompt::existingDirectory(this, tr("Select folder"), start);
    return chosen.isEmpty() ? QString() : AppPaths::contractFolderSetting(chosen);
}

void Dialog_Settings::chooseFolder(QString &setting, QLineEdit *lineEdit, const QString &fallback)
{
    const QString folder = selectFolder(setting, fallback.isEmpty() ? AppPaths::programDir() : fallback);
    if (folder.isEmpty())
        return;
    if (!isUsableFolder(AppPaths::expandFolderSetting(folder), lineEdit))
        return;
    lineEdit->setText(folder);
    // Kept even when the dialog is then cancelled: the user chose it explicitly.
    setting = folder;
}

void Dialog_Settings::on_toolButton_defaultFolderDatasheet_clicked()
{
    chooseFolder(GlobalSettings::defaultFolderDatasheet, ui->lineEdit_defaultFolderDatasheet);
}

void Dialog_Settings::on_toolButton_defaultFolderPreview_clicked()
{
    chooseFolder(GlobalSettings::defaultFolderPreview, ui->lineEdit_defaultFolderPreview);
}

void Dialog_Settings::on_toolButton_defaultFolderImage_Loc_clicked()
{
    chooseFolder(GlobalSettings::defaultFolderImagesLocation, ui->lineEdit_defaultFolderImage_Loc);
}

void Dialog_Settings::on_toolButton_defaultFolderImage_Package_clicked()
{
    chooseFolder(GlobalSettings::defaultFolderImagesPackage, ui->lineEdit_defaultFolderImage_Package);
}

void Dialog_Settings::on_toolButton_backup_clicked()
{
    chooseFolder(GlobalSettings::backupDir, ui->lineEdit_backup,
                 AppPaths::programDir() + QStringLiteral("/Backup"));
}

void Dialog_Settings::on_pushButton_restoreDefaults_clicked()
{
    for (const FileKind &kind : fileKinds()) {
        kind.lineEdit->setText(QLatin1String(kind.defaultFolder));
        kind.buttons[0]->setChecked(true);
    }
}

// The form closes the dialog first (accept() is connected before this slot),
// so a message below stands on its own and the record is complete when the
// dialog's run returns.
void Dialog_Settings::on_pushButton_save_clicked()
{
    // accept() kept the dialog open: a folder is to be corrected first.
    if (result() != QDialog::Accepted)
        return;
    GlobalSettings::minimumHighlightColor = m_color;
    GlobalSettings::minimumQuantity =
        spinValueToStore(ui->spinBox_elementsNumber, GlobalSettings::minimumQuantity);
    GlobalSettings::locationFullPath = ui->groupBox_locationColumnFullPath->isChecked();
    GlobalSettings::locationSplitter = ui->lineEdit_fullPathSplitter->text();

    for (const FileKind &kind : fileKinds())
        *kind.behavior = behaviorOf(kind.buttons, *kind.behavior);
    for (const FolderField &field : folderFields())
        *field.setting = folderToStore(field);

    // With no language to choose, the one in use stays: an empty setting
    // would start the program untranslated.
    const QVariant chosen = ui->comboBox_language->currentData();
    if (chosen.isValid()) {
        const QString language = chosen.toString();
        if (language != GlobalSettings::language)
            Prompt::warning(this, tr("Attention!"), tr("Restart program to change language."));
        GlobalSettings::language = language;
    }

    GlobalSettings::backupPeriod = spinValueToStore(ui->spinBox_backupPeriod, GlobalSettings::backupPeriod);
    GlobalSettings::useInternalPdfViewer = ui->checkBox_useInternalPDFviewer->checkState();
    GlobalSettings::hidePrices = ui->checkBox_hidePrices->checkState();
}
