/*
 * Tests the settings dialog against the process-wide GlobalSettings record. Each test starts from
 * fillRecord's non-default values in a fresh TempFolders tree, builds a Dialog_Settings and drives
 * its widgets, found by object name. It then checks what the widgets show and what the record
 * holds after Save or Cancel. Before the click that raises them, ScriptedPrompts queues the
 * message boxes, file dialogs and other dialogs a step must raise, and VERIFY_PROMPTS checks the
 * outcome. The tests choose pages through the listWidget rows: row 0 is page_tables, where the
 * dialog opens, and row 2 is page_global.
 */
#include "app/dialog_settings.h"
#include "app/globalsettings.h"
#include "tests/support/buttonclick.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"
#include "tests/support/writeprotection.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Looks the widget up by object name with findChild and stops the whole run with qFatal when it is
// absent. A renamed widget in the form therefore fails at once instead of handing a null pointer
// to the test.
template<typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

void click(const QDialog &dialog, const char *name)
{
    // Resolving as QAbstractButton lets one helper press push, tool, radio and check buttons
    // alike.
    clickButton(child<QAbstractButton>(dialog, name));
}

// Only the names matter here, so the files are left empty. A failing QVERIFY returns from this
// helper only, and the calling test goes on with the failure recorded.
void createFiles(const QString &folder, const QStringList &names)
{
    QDir().mkpath(folder);
    for (const QString &name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

// A record that differs from every default, to see what a dialog keeps.
void fillRecord()
{
    GlobalSettings::minimumQuantity = 12;
    GlobalSettings::minimumHighlightColor = QColor(Qt::blue);
    GlobalSettings::locationFullPath = true;
    GlobalSettings::locationSplitter = QStringLiteral(" / ");
    GlobalSettings::defaultFolderDatasheet = QStringLiteral("/data/sheets");
    GlobalSettings::defaultFolderPreview = QStringLiteral("/data/previews");
    GlobalSettings::defaultFolderImagesLocation = QStringLiteral("/data/places");
    GlobalSettings::defaultFolderImagesPackage = QStringLiteral("/data/packages");
    // The expectations below show these as radio buttons: 2 as the "do not copy" choice, 1 as
    // "select folder", and 0, after Restore Defaults, as "auto copy".
    GlobalSettings::fileBehaviorDatasheet = 2;
    GlobalSettings::fileBehaviorPreview = 1;
    GlobalSettings::fileBehaviorImagesLocation = 2;
    GlobalSettings::fileBehaviorImagesPackage = 1;
    GlobalSettings::language = QStringLiteral("trelvik_ru.qm");
    GlobalSettings::backupDir = QStringLiteral("/data/backup");
    GlobalSettings::backupPeriod = 30;
    // 2 is shown as a checked box and 0 as an unchecked one.
    GlobalSettings::useInternalPdfViewer = 2;
    GlobalSettings::hidePrices = 0;
}

// Every field the dialog edits, to compare two states of the record.
QStringList record()
{
    // The colour is compared by name() (#rrggbb) and numbers as text, so a failing QCOMPARE of two
    // lists points at the field that changed.
    return {QString::number(GlobalSettings::minimumQuantity),
            GlobalSettings::minimumHighlightColor.name(),
            QString::number(GlobalSettings::locationFullPath),
            GlobalSettings::locationSplitter,
            GlobalSettings::defaultFolderDatasheet,
            GlobalSettings::defaultFolderPreview,
            GlobalSettings::defaultFolderImagesLocation,
            GlobalSettings::defaultFolderImagesPackage,
            QString::number(GlobalSettings::fileBehaviorDatasheet),
            QString::number(GlobalSettings::fileBehaviorPreview),
            QString::number(GlobalSettings::fileBehaviorImagesLocation),
            QString::number(GlobalSettings::fileBehaviorImagesPackage),
            GlobalSettings::language,
            GlobalSettings::backupDir,
            QString::number(GlobalSettings::backupPeriod),
            QString::number(GlobalSettings::useInternalPdfViewer),
            QString::number(GlobalSettings::hidePrices)};
}

} // namespace

// Each slot builds its own dialog. Only the temporary folders and the shared record carry over
// between init, the test and cleanup.
class TestDialogSettings : public QObject
{
    Q_OBJECT

private slots:
    // The record is cleared before it is refilled, so nothing an earlier test stored can leak into
    // this one.
    void init()
    {
        GlobalSettings::clear();
        folders = std::make_unique<TempFolders>();
        fillRecord();
    }
    // The temporary tree goes first, then the record is cleared so the next test class or run
    // starts empty.
    void cleanup()
    {
        folders.reset();
        GlobalSettings::clear();
    }

    void languagesAreOfferedByTheirOwnNames_data()
    {
        QTest::addColumn<QString>("current");
        // The expected combo index after sorting, or -1 when no item is to be selected.
        QTest::addColumn<int>("chosen"); // -1: none
        QTest::newRow("Russian in use") << "trelvik_ru.qm" << 2;
        QTest::newRow("English in use") << "trelvik_en.qm" << 0;
        // A hand-edited name of a file that is not there.
        QTest::newRow("missing file") << "trelvik_fr.qm" << -1;
        QTest::newRow("empty setting") << "" << -1;
    }
    // Five files are created and three carry the program's prefix. Only those three are offered,
    // hence count 3; the qtbase and other files are ignored.
    void languagesAreOfferedByTheirOwnNames()
    {
        QFETCH(QString, current);
        QFETCH(int, chosen);
        // Files of other programs and of Qt share the folder.
        createFiles(folders->programDir() + QStringLiteral("/Language"),
                    {QStringLiteral("trelvik_ru.qm"), QStringLiteral("trelvik_en.qm"),
                     QStringLiteral("trelvik_de.qm"), QStringLiteral("qtbase_ru.qm"),
                     QStringLiteral("other_fr.qm")});
        GlobalSettings::language = current;
        Dialog_Settings dialog;
        const QComboBox *languages = child<QComboBox>(dialog, "comboBox_language");
        QCOMPARE(languages->count(), 3);
        // Sorted by the name shown, which is the language's own, not by file name.
        QCOMPARE(languages->itemText(0), QLocale(QLocale::English).nativeLanguageName());
        QCOMPARE(languages->itemData(0).toString(), QStringLiteral("trelvik_en.qm"));
        QCOMPARE(languages->itemText(1), QStringLiteral("Deutsch"));
        QCOMPARE(languages->itemText(2), QStringLiteral("Русский"));
        QCOMPARE(languages->itemData(2).toString(), QStringLiteral("trelvik_ru.qm"));
        // With "trelvik_ru.qm" in use this is 2. A missing file or an empty setting matches no
        // item and leaves the combo at -1.
        QCOMPARE(languages->currentIndex(), chosen);

        // Saving without a choice keeps the language in use, silently; an
        // empty setting would start the program untranslated.
        dialog.show();
        // Nothing is queued, so the Save is expected to raise no prompt.
        ScriptedPrompts prompts;
        click(dialog, "pushButton_save");
        VERIFY_PROMPTS(prompts);
        QCOMPARE(GlobalSettings::language, current);
    }

    // Only en and ru exist, sorted as en at 0 and ru at 1. The record's ru selects index 1, so
    // Key_Up moves to en.
    void anotherLanguageAsksForARestartOnSave()
    {
        createFiles(folders->programDir() + QStringLiteral("/Language"),
                    {QStringLiteral("trelvik_ru.qm"), QStringLiteral("trelvik_en.qm")});
        Dialog_Settings dialog;
        dialog.show();
        // Row 2 shows the page holding the language combo, so the focused key press reaches it.
        child<QListWidget>(dialog, "listWidget")->setCurrentRow(2);
        auto *languages = child<QComboBox>(dialog, "comboBox_language");
        languages->setFocus();
        QTest::keyClick(languages, Qt::Key_Up);
        QCOMPARE(languages->currentData().toString(), QStringLiteral("trelvik_en.qm"));
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Restart program to change language."));
        click(dialog, "pushButton_save");
        VERIFY_PROMPTS(prompts);
        // A language change still accepts the dialog; the restart warning does not turn the Save
        // into a refusal.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible()); // the message comes after the dialog closed
        QCOMPARE(GlobalSettings::language, QStringLiteral("trelvik_en.qm"));
    }

    // No Language folder is created in this test, so the combo is expected to stay empty.
    void noLanguageFolderOffersNothing()
    {
        Dialog_Settings dialog;
        QCOMPARE(child<QComboBox>(dialog, "comboBox_language")->count(), 0);
    }

    void chosenFolderIsStoredAtOnce_data()
    {
        // Paths below the temporary root; "APP" stands for the program folder
        // and "UPPER" for its name in capitals.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        // A folder inside the program folder is stored with "%AppDir%" in place of the program
        // folder's path.
        QTest::newRow("inside the program folder") << "APP/sheets"
                                                   << "%AppDir%/sheets";
        QTest::newRow("the program folder itself") << "APP"
                                                   << "%AppDir%";
        QTest::newRow("outside") << "elsewhere/sheets"
                                 << "elsewhere/sheets";
        // Only a whole folder name is the program folder.
        QTest::newRow("sibling with a longer name") << "APP-data/sheets"
                                                    << "program-data/sheets";
        // A name that differs only in letter case is not taken as the program folder either.
        QTest::newRow("other letter case") << "UPPER/sheets"
                                           << "PROGRAM/sheets";
    }
    void chosenFolderIsStoredAtOnce()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        // Expectations that already start with '%' stay as they are. Other paths have APP and
        // UPPER substituted and are made absolute below the temporary root. For example,
        // "APP/sheets" becomes folders->path("program/sheets"), which relies on the program folder
        // being "program" below that root.
        const auto resolve = [this](QString path) {
            if (path.startsWith(QLatin1Char('%')))
                return path;
            path.replace(QLatin1String("UPPER"), QStringLiteral("PROGRAM"));
            path.replace(QLatin1String("APP"), QStringLiteral("program"));
            return folders->path(path);
        };
        // A placeholder setting, so the check below can see that the dialog expands it to
        // programDir()/Datasheet for the folder dialog's start.
        GlobalSettings::defaultFolderDatasheet = QStringLiteral("%AppDir%/Datasheet");
        // The chosen folder must exist for the dialog to accept it.
        QVERIFY(QDir().mkpath(resolve(chosen)));
        Dialog_Settings dialog;
        dialog.show();
        child<QListWidget>(dialog, "listWidget")->setCurrentRow(1);

        ScriptedPrompts prompts;
        prompts.expectFileDialog(resolve(chosen));
        click(dialog, "toolButton_defaultFolderDatasheet");
        VERIFY_PROMPTS(prompts);
        // The dialog starts where the setting points.
        QCOMPARE(prompts.fileRequests().first().directory,
                 folders->programDir() + QStringLiteral("/Datasheet"));
        // The field shows the stored form at once, for example "%AppDir%/sheets" for a folder
        // inside the program folder.
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_defaultFolderDatasheet")->text(), resolve(stored));

        // Cancel keeps a folder chosen with the button.
        click(dialog, "pushButton_cancel");
        // The button writes the record immediately, and Cancel does not roll it back.
        QCOMPARE(GlobalSettings::defaultFolderDatasheet, resolve(stored));
    }

    void cancelledFolderDialogChangesNothing()
    {
        Dialog_Settings dialog;
        dialog.show();
        child<QListWidget>(dialog, "listWidget")->setCurrentRow(2);
        ScriptedPrompts prompts;
        // An empty answer list stands for a cancelled folder dialog. The field and the record keep
        // fillRecord's "/data/backup".
        prompts.expectFileDialog(QStringList());
        click(dialog, "toolButton_backup");
        VERIFY_PROMPTS(prompts);
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_backup")->text(), QStringLiteral("/data/backup"));
        QCOMPARE(GlobalSettings::backupDir, QStringLiteral("/data/backup"));
    }

    void restoreDefaults_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("then Save") << true;
        QTest::newRow("then Cancel") << false;
    }
    // Restore Defaults is expected to reset only the folder page. The four folders become
    // "%AppDir%/<kind>" and the four behaviours become 0 (the auto-copy radio buttons). Save
    // stores this; Cancel must leave the record equal to before.
    void restoreDefaults()
    {
        QFETCH(bool, save);
        const QStringList before = record();
        Dialog_Settings dialog;
        dialog.show();
        child<QListWidget>(dialog, "listWidget")->setCurrentRow(1);
        click(dialog, "pushButton_restoreDefaults");
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_defaultFolderImage_Package")->text(),
                 QStringLiteral("%AppDir%/Images_Package"));
        QVERIFY(child<QRadioButton>(dialog, "radioButton_autoCopyDatasheet")->isChecked());

        ScriptedPrompts prompts;
        click(dialog, save ? "pushButton_save" : "pushButton_cancel");
        VERIFY_PROMPTS(prompts);
        if (!save) {
            QCOMPARE(record(), before);
            return;
        }
        QCOMPARE(GlobalSettings::defaultFolderDatasheet, QStringLiteral("%AppDir%/Datasheet"));
        QCOMPARE(GlobalSettings::defaultFolderPreview, QStringLiteral("%AppDir%/Preview"));
        QCOMPARE(GlobalSettings::defaultFolderImagesLocation, QStringLiteral("%AppDir%/Images_Location"));
        QCOMPARE(GlobalSettings::defaultFolderImagesPackage, QStringLiteral("%AppDir%/Images_Package"));
        // Each of the four behaviours that fillRecord set to 1 or 2 must be back at 0.
        for (int behavior :
             {GlobalSettings::fileBehaviorDatasheet, GlobalSettings::fileBehaviorPreview,
              GlobalSettings::fileBehaviorImagesLocation, GlobalSettings::fileBehaviorImagesPackage})
            QCOMPARE(behavior, 0);
        // The other pages are saved as they were shown.
        QCOMPARE(GlobalSettings::backupDir, QStringLiteral("/data/backup"));
        QCOMPARE(GlobalSettings::minimumQuantity, 12);
    }

    void opensOnTablesWithTheRecordShown()
    {
        // 150 is beyond the spin box's range. The box shows 99, but the record must still hold 150
        // after a Save that did not touch it.
        GlobalSettings::minimumQuantity = 150; // hand-edited beyond the range
        GlobalSettings::hidePrices = 1;        // a partly checked box as stored
        Dialog_Settings dialog;
        dialog.show();
        QCOMPARE(child<QStackedWidget>(dialog, "stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("page_tables"));
        QCOMPARE(child<QSpinBox>(dialog, "spinBox_elementsNumber")->value(), 99);
        QVERIFY(child<QGroupBox>(dialog, "groupBox_locationColumnFullPath")->isChecked());
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_fullPathSplitter")->text(), QStringLiteral(" / "));
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit_defaultFolderPreview")->text(),
                 QStringLiteral("/data/previews"));
        QVERIFY(child<QRadioButton>(dialog, "radioButton_doNotCopyDatasheet")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, "radioButton_selectFolderPreview")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, "radioButton_doNotCopyImage_Loc")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, "radioButton_selectFolderImage_Package")->isChecked());
        QCOMPARE(child<QSpinBox>(dialog, "spinBox_backupPeriod")->value(), 30);
        // useInternalPdfViewer 2 is shown as Checked, and hidePrices 1 as PartiallyChecked, just
        // as stored.
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_useInternalPDFviewer")->checkState(), Qt::Checked);
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_hidePrices")->checkState(), Qt::PartiallyChecked);

        // Choosing a page in the list shows it.
        auto *list = child<QListWidget>(dialog, "listWidget");
        // A real mouse click at the centre of item 2 tests the list's own signal to the stacked
        // widget, not just setCurrentRow.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(child<QStackedWidget>(dialog, "stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("page_global"));

        ScriptedPrompts prompts;
        click(dialog, "pushButton_save");
        VERIFY_PROMPTS(prompts);
        // Shown at the end of the box's range, kept as stored while untouched.
        QCOMPARE(GlobalSettings::minimumQuantity, 150);
        QCOMPARE(GlobalSettings::hidePrices, 1);
        QCOMPARE(GlobalSettings::useInternalPdfViewer, 2);
    }

    void saveStoresWhatTheUserChanged()
    {
        const QString backupFolder = folders->path(QStringLiteral("elsewhere/backup"));
        QVERIFY(QDir().mkpath(backupFolder));
        QVERIFY(QDir().mkpath(folders->programDir() + QStringLiteral("/typed")));
        Dialog_Settings dialog;
        dialog.show();
        // Waiting for an active window lets the key clicks below reach the focused widgets.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *quantity = child<QSpinBox>(dialog, "spinBox_elementsNumber");
        // The selected text is replaced by the typed "7".
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("7"));
        auto *splitter = child<QLineEdit>(dialog, "lineEdit_fullPathSplitter");
        splitter->selectAll();
        QTest::keyClicks(splitter, QStringLiteral(">"));
        // The group box's own check box sits in its title.
        auto *fullPath = child<QGroupBox>(dialog, "groupBox_locationColumnFullPath");
        fullPath->setFocus();
        // Space toggles the checkable title, turning locationFullPath from true to false.
        QTest::keyClick(fullPath, Qt::Key_Space);

        child<QListWidget>(dialog, "listWidget")->setCurrentRow(1);
        auto *preview = child<QLineEdit>(dialog, "lineEdit_defaultFolderPreview");
        preview->selectAll();
        QTest::keyClicks(preview, folders->programDir() + QStringLiteral("/typed"));
        // Behaviours are stored by choice: auto copy gives 0 for location images, and do not copy
        // gives 2 for previews.
        click(dialog, "radioButton_autoCopyImage_Loc");
        click(dialog, "radioButton_doNotCopyPreview");

        child<QListWidget>(dialog, "listWidget")->setCurrentRow(2);
        auto *backup = child<QLineEdit>(dialog, "lineEdit_backup");
        backup->selectAll();
        QTest::keyClicks(backup, backupFolder);
        // Clicking a Checked box gives useInternalPdfViewer 0, and clicking the unchecked
        // hidePrices box gives 2.
        click(dialog, "checkBox_useInternalPDFviewer");
        click(dialog, "checkBox_hidePrices");

        ScriptedPrompts prompts;
        click(dialog, "pushButton_save");
        VERIFY_PROMPTS(prompts);
        QCOMPARE(GlobalSettings::minimumQuantity, 7);
        QCOMPARE(GlobalSettings::locationSplitter, QStringLiteral(">"));
        QVERIFY(!GlobalSettings::locationFullPath);
        // A folder typed inside the program folder is stored relative to it too.
        QCOMPARE(GlobalSettings::defaultFolderPreview, QStringLiteral("%AppDir%/typed"));
        QCOMPARE(GlobalSettings::fileBehaviorPreview, 2);
        QCOMPARE(GlobalSettings::fileBehaviorImagesLocation, 0);
        QCOMPARE(GlobalSettings::backupDir, backupFolder);
        QCOMPARE(GlobalSettings::useInternalPdfViewer, 0);
        QCOMPARE(GlobalSettings::hidePrices, 2);
    }

    // An empty folder field stands for the program's own folder of that kind;
    // a folder that is not there keeps the dialog open until it is corrected.
    void folderFieldsTakeOnlyUsableFolders_data()
    {
        // The object name of the line edit under test; the matching record field is chosen after
        // the save.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // MISSING: no such folder; FILE: a file of that name
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("defaultFolder");
        QTest::newRow("backup cleared") << "lineEdit_backup"
                                        << "" << false << "%AppDir%/Backup";
        // A field holding only spaces counts as empty and takes the default.
        QTest::newRow("backup blank") << "lineEdit_backup"
                                      << "   " << false << "%AppDir%/Backup";
        QTest::newRow("datasheets cleared") << "lineEdit_defaultFolderDatasheet"
                                            << "" << false << "%AppDir%/Datasheet";
        QTest::newRow("package images cleared") << "lineEdit_defaultFolderImage_Package"
                                                << "" << false << "%AppDir%/Images_Package";
        QTest::newRow("backup missing") << "lineEdit_backup"
                                        << "MISSING" << true << "%AppDir%/Backup";
        QTest::newRow("previews missing") << "lineEdit_defaultFolderPreview"
                                          << "MISSING" << true << "%AppDir%/Preview";
        // A plain file in place of a folder gets the same "does not exist" refusal.
        QTest::newRow("backup is a file") << "lineEdit_backup"
                                          << "FILE" << true << "%AppDir%/Backup";
    }
    void folderFieldsTakeOnlyUsableFolders()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, defaultFolder);
        // Gives the FILE case a real file, notes.txt in the temporary root.
        createFiles(folders->path(QString()), {QStringLiteral("notes.txt")});
        if (typed == QLatin1String("MISSING"))
            typed = folders->path(QStringLiteral("no/such/folder"));
        else if (typed == QLatin1String("FILE"))
            typed = folders->path(QStringLiteral("notes.txt"));
        const QStringList before = record();

        Dialog_Settings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The backup field sits on row 2 and the other folder fields on row 1.
        const bool backup = field == QLatin1String("lineEdit_backup");
        auto *list = child<QListWidget>(dialog, "listWidget");
        list->setCurrentRow(backup ? 2 : 1);
        auto *edit = child<QLineEdit>(dialog, qPrintable(field));
        edit->setFocus();
        edit->selectAll();
        // Selecting all and deleting empties the field, so an empty typed value leaves it empty.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        // The user goes to another page before saving: a refusal shows the field again.
        list->setCurrentRow(0);

        ScriptedPrompts prompts;
        // On refusal the warning names the typed path with native separators. The dialog stays
        // open, the record is unchanged, and the field is shown and focused again.
        if (refused) {
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("does not exist"));
            click(dialog, "pushButton_save");
            VERIFY_PROMPTS(prompts);
            QVERIFY(dialog.isVisible());
            QCOMPARE(record(), before);
            QVERIFY(prompts.messages().first().text.contains(QDir::toNativeSeparators(typed)));
            QVERIFY(edit->isVisible());
            QVERIFY(edit->hasFocus());
            // Emptied, it is the default folder.
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        // The second Save, or the only one, must close the dialog with the default stored.
        click(dialog, "pushButton_save");
        VERIFY_PROMPTS(prompts);
        QVERIFY(!dialog.isVisible());
        // Picks the record field that belongs to the edited line edit.
        const QString stored = backup ? GlobalSettings::backupDir
                               : field == QLatin1String("lineEdit_defaultFolderPreview")
                                   ? GlobalSettings::defaultFolderPreview
                               : field == QLatin1String("lineEdit_defaultFolderDatasheet")
                                   ? GlobalSettings::defaultFolderDatasheet
                                   : GlobalSettings::defaultFolderImagesPackage;
        QCOMPARE(stored, defaultFolder);
    }

    // A folder that cannot be written is refused both ways: through the folder button, which
    // leaves the field alone, and through Save after typing, which keeps the dialog open.
    void aFolderThatTakesNoFilesIsRefused()
    {
        const QString locked = folders->path(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        WriteProtection protection(locked);
        // On some systems, for example as root, the protection has no effect, so the test is
        // skipped rather than failed.
        if (!protection.isActive())
            QSKIP("Write protection does not bind here (root without an immutable flag).");
        const QStringList before = record();
        Dialog_Settings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        child<QListWidget>(dialog, "listWidget")->setCurrentRow(2);
        auto *backup = child<QLineEdit>(dialog, "lineEdit_backup");

        // Chosen with the folder button: not taken, not even into the record.
        ScriptedPrompts prompts;
        prompts.expectFileDialog(locked);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("cannot be written"));
        click(dialog, "toolButton_backup");
        VERIFY_PROMPTS(prompts);
        QCOMPARE(backup->text(), QStringLiteral("/data/backup"));
        QCOMPARE(record(), before);

        // Typed: Save refuses it.
        backup->selectAll();
        QTest::keyClicks(backup, locked);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("cannot be written"));
        click(dialog, "pushButton_save");
        VERIFY_PROMPTS(prompts);
        QVERIFY(dialog.isVisible());
        QCOMPARE(record(), before);
        // Whatever check found the folder unwritable left nothing in it, not even a hidden entry.
        QCOMPARE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Values the dialog cannot show as they are written (a behaviour other
    // than 0, 1 and 2 copies nothing), or shows the same in other words,
    // survive a Save that did not touch them.
    // A folder field grows with its path, but the dialog never outgrows the
    // screen: Save and Cancel stay within reach.
    void aLongFolderKeepsTheDialogOnTheScreen()
    {
        // Appends segments until the path has at least 300 characters, then creates it so the
        // setting names a real folder.
        QString folder = folders->programDir();
        while (folder.size() < 300)
            folder += QStringLiteral("/a folder with a long name");
        QVERIFY(QDir().mkpath(folder));
        GlobalSettings::defaultFolderDatasheet = folder;
        Dialog_Settings dialog;
        dialog.show();
        child<QListWidget>(dialog, "listWidget")->setCurrentRow(1);
        // The dialog's minimum width is compared with the available width of the primary screen.
        const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
        QVERIFY2(dialog.minimumSizeHint().width() <= screen,
                 qPrintable(QStringLiteral("%1 > %2").arg(dialog.minimumSizeHint().width()).arg(screen)));
        // A path of ordinary length is shown whole.
        QVERIFY(child<QLineEdit>(dialog, "lineEdit_defaultFolderPreview")->minimumWidth() >=
                QFontMetrics(dialog.font()).horizontalAdvance(GlobalSettings::defaultFolderPreview));
    }

    // A settings file is written, read, saved through an untouched dialog and written back.
    // Behaviours 3 and -1, quantity 150 and backup period 1000 lie outside what the widgets can
    // show, and must come out as they went in.
    void untouchedSettingsKeepTheirStoredValues()
    {
        const QString previews = folders->programDir() + QStringLiteral("/Preview");
        {
            // A relative name, so the file lands in the current directory. It is read back below
            // as workDir()/config.ini.
            QFile file(QStringLiteral("config.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[FilesAndFolders]\nFileBehavorDatasheet=3\nFileBehavorPreview=-1\n"
                       "FileBehavorImagesPackage=1\nDefaultFolderPreview=" +
                       previews.toUtf8() +
                       "\n[Tables]\nMinimumQuantity=150\n[Global]\nBackupDir=\nBackupPeriod=1000\n");
        }
        // Clears fillRecord's values, so the record holds only what the file provides.
        GlobalSettings::clear();
        QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
        GlobalSettings::language = GlobalSettings::readLanguage(settings);
        // The window part returned here is handed back unchanged to write().
        const WindowSettings window = GlobalSettings::read(settings);
        {
            Dialog_Settings dialog;
            dialog.show();
            ScriptedPrompts prompts;
            click(dialog, "pushButton_save");
            VERIFY_PROMPTS(prompts);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        GlobalSettings::write(settings, window);

        const QSettings written(folders->workDir() + QStringLiteral("/config.ini"), QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("FilesAndFolders/FileBehavorDatasheet")).toInt(), 3);
        QCOMPARE(written.value(QStringLiteral("FilesAndFolders/FileBehavorPreview")).toInt(), -1);
        QCOMPARE(written.value(QStringLiteral("FilesAndFolders/FileBehavorImagesPackage")).toInt(), 1);
        QCOMPARE(written.value(QStringLiteral("FilesAndFolders/DefaultFolderPreview")).toString(), previews);
        // Numbers beyond their boxes' ranges, shown at the ends of the ranges.
        QCOMPARE(written.value(QStringLiteral("Tables/MinimumQuantity")).toInt(), 150);
        QCOMPARE(written.value(QStringLiteral("Global/BackupPeriod")).toInt(), 1000);
        // A blank folder was read as the default, and is written so.
        QCOMPARE(written.value(QStringLiteral("Global/BackupDir")).toString(),
                 QStringLiteral("%AppDir%/Backup"));
    }

    // fillRecord's highlight colour is blue, #0000ff. Only the first row, where the colour is both
    // accepted and saved, stores green.
    void colourIsStoredOnlyOnSave_data()
    {
        QTest::addColumn<bool>("acceptColour");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("stored");
        QTest::newRow("chosen and saved") << true << true << "#00ff00";
        QTest::newRow("chosen, dialog cancelled") << true << false << "#0000ff";
        QTest::newRow("colour dialog cancelled") << false << true << "#0000ff";
    }
    void colourIsStoredOnlyOnSave()
    {
        QFETCH(bool, acceptColour);
        QFETCH(bool, save);
        QFETCH(QString, stored);
        Dialog_Settings dialog;
        dialog.show();
        ScriptedPrompts prompts;
        // The callback answers the colour dialog. It rejects any other dialog, and it rejects if
        // the dialog does not start at the record's blue.
        prompts.expectDialog([&](QDialog &shown) {
            auto *colours = qobject_cast<QColorDialog *>(&shown);
            if (!colours)
                return int(QDialog::Rejected);
            // It starts at the colour in use.
            if (colours->currentColor() != QColor(Qt::blue))
                return int(QDialog::Rejected);
            colours->setCurrentColor(Qt::green);
            if (acceptColour)
                colours->accept();
            else
                colours->reject();
            // The dialog's own result is returned as its exec() value, Accepted or Rejected.
            return colours->result();
        });
        click(dialog, "pushButton_color");
        // The button's icon shows the chosen colour at once, read at the centre pixel (8, 8) of a
        // 16x16 pixmap, even though the record changes only on Save.
        const QImage swatch = child<QPushButton>(dialog, "pushButton_color")->icon().pixmap(16, 16).toImage();
        QCOMPARE(swatch.pixelColor(8, 8), acceptColour ? QColor(Qt::green) : QColor(Qt::blue));
        click(dialog, save ? "pushButton_save" : "pushButton_cancel");
        VERIFY_PROMPTS(prompts);
        QCOMPARE(GlobalSettings::minimumHighlightColor.name(), stored);
    }

private:
    // Replaced in every init and reset in cleanup, so each test gets an empty tree.
    std::unique_ptr<TempFolders> folders;
};

TRELVIK_TEST_MAIN(TestDialogSettings)
#include "tst_dialog_settings.moc"
