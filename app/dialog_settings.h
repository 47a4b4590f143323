#pragma once

#include <QColor>
#include <QDialog>

#include <memory>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace Ui {
class Dialog_Settings;
}

// Edits the settings record on three pages: the tables' highlight and location
// column, the folders and copy behaviour of the four kinds of attached file,
// and the language, backups, PDF viewer and prices. Save stores every page
// into the record; a folder chosen with a "..." button is stored at once.
// A folder the user gives must exist and take files; an empty field stands
// for the folder's default. What the user left as it was keeps its stored
// value. "config.ini" is written at shutdown, and a new language applies at
// the next start.
class Dialog_Settings : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_Settings(QWidget *parent = nullptr);
    ~Dialog_Settings() override;

    // The translations offered: one "trelvik_*.qm" per entry of the program's
    // "Language" folder, the language's own name with the file name as user
    // data, sorted by name.
    static QList<QPair<QString, QString>> availableLanguages();
    // "trelvik_ru.qm" -> "Русский": the language's own name, capitalised.
    static QString languageName(const QString &languageFile);

public slots:
    // Save: closes the dialog only when every folder given can be used.
    void accept() override;

private slots:
    void on_listWidget_currentRowChanged(int row);
    void on_pushButton_color_clicked();
    void on_toolButton_defaultFolderDatasheet_clicked();
    void on_toolButton_defaultFolderPreview_clicked();
    void on_toolButton_defaultFolderImage_Loc_clicked();
    void on_toolButton_defaultFolderImage_Package_clicked();
    void on_toolButton_backup_clicked();
    void on_pushButton_restoreDefaults_clicked();
    void on_pushButton_save_clicked();

private:
    // One kind of attached file on the page "Files and folders".
    struct FileKind
    {
        QString *folder;
        int *behavior;
        const char *defaultFolder;
        QLineEdit *lineEdit;
        QRadioButton *buttons[3];
    };
    QList<FileKind> fileKinds() const;

    // A folder field: the four kinds' and the backup folder.
    struct FolderField
    {
        QString *setting;
        const char *defaultSetting;
        QLineEdit *lineEdit;
    };
    QList<FolderField> folderFields() const;
    // What Save stores for the field: the default for a blank field, the
    // stored value for an untouched one.
    static QString folderToStore(const FolderField &field);
    // What Save stores for a number box: the stored value while the box
    // shows it as it was (clamped to the box's range, perhaps).
    static int spinValueToStore(const QSpinBox *spinBox, int stored);
    // False (the user told, the field shown) when the field names a folder
    // that does not exist or cannot be written.
    bool checkFolder(const FolderField &field);
    // True when the folder exists and takes files; otherwise says why it
    // cannot be used and shows the field.
    bool isUsableFolder(const QString &folder, QLineEdit *lineEdit);

    void initGlobalPage();
    // Every page name and every folder reads whole.
    void fitTexts();
    void showColor();
    // The folder dialog, starting at the record's value; empty when cancelled.
    QString selectFolder(const QString &setting, const QString &fallback);
    void chooseFolder(QString &setting, QLineEdit *lineEdit, const QString &fallback = QString());

    std::unique_ptr<Ui::Dialog_Settings> ui;
    QColor m_color;
};
