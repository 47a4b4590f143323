/*
 * Checks that GlobalSettings reads an INI-format config.ini into its static fields and a returned
 * WindowSettings, and writes both back. Each test builds a TempFolders first. The relative name
 * config.ini then resolves inside folders.workDir(), where the write test reopens it by absolute
 * path. init() clears the static fields before every test, so no value set by one test reaches
 * another. The language goes its own way: readLanguage returns it, and write() takes it from
 * GlobalSettings::language.
 */
#include "app/globalsettings.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QSettings>

class TestGlobalSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function; without it the statics set by valuesSurviveARoundTrip would
    // carry into whichever test runs next.
    void init() { GlobalSettings::clear(); }

    void missingFileGivesDefaults()
    {
        TempFolders folders;
        QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
        // No file exists yet, so every value checked here is a default; the language is read apart
        // from read().
        QCOMPARE(GlobalSettings::readLanguage(settings), QStringLiteral("trelvik_ru.qm"));
        // read() fills the static fields as a side effect; only the window and splitter state
        // comes back in the returned WindowSettings.
        const WindowSettings window = GlobalSettings::read(settings);

        QVERIFY(window.mainWindowGeometry.isEmpty());
        QVERIFY(window.commonDataSplitterSizes.isEmpty());
        QCOMPARE(GlobalSettings::minimumQuantity, 5);
        QCOMPARE(GlobalSettings::minimumHighlightColor, QColor(Qt::red));
        QCOMPARE(GlobalSettings::locationFullPath, false);
        QCOMPARE(GlobalSettings::locationSplitter, QStringLiteral("->"));
        QCOMPARE(GlobalSettings::defaultFolderDatasheet, QStringLiteral("%AppDir%/Datasheet"));
        QCOMPARE(GlobalSettings::defaultFolderPreview, QStringLiteral("%AppDir%/Preview"));
        QCOMPARE(GlobalSettings::defaultFolderImagesLocation, QStringLiteral("%AppDir%/Images_Location"));
        QCOMPARE(GlobalSettings::defaultFolderImagesPackage, QStringLiteral("%AppDir%/Images_Package"));
        QCOMPARE(GlobalSettings::fileBehaviorDatasheet, 0);
        QCOMPARE(GlobalSettings::backupDir, QStringLiteral("%AppDir%/Backup"));
        QCOMPARE(GlobalSettings::backupPeriod, 7);
        QCOMPARE(GlobalSettings::useInternalPdfViewer, 0);
        QCOMPARE(GlobalSettings::hidePrices, 0);
        QCOMPARE(GlobalSettings::previewOn, false);
        // Each last-folder key falls back to the working directory.
        QCOMPARE(GlobalSettings::currentPreviewPath, folders.workDir());
        QCOMPARE(GlobalSettings::currentImagesPackagePath, folders.workDir());
    }

    void writeProducesAllKeysInSixGroups()
    {
        TempFolders folders;
        {
            QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
            // write() is handed only the window state and takes everything else from the statics,
            // so the language must be stored there first for Global/Language to be written.
            GlobalSettings::language = GlobalSettings::readLanguage(settings);
            WindowSettings window = GlobalSettings::read(settings);
            // One window field is set so the test can see WindowSettings values reach the Tables
            // group.
            window.elementsTableState = "header";
            GlobalSettings::write(settings, window);
        }
        // The writing QSettings was destroyed at the closing brace, which flushes it to disk, so a
        // fresh QSettings on the absolute path sees everything written.
        QSettings written(folders.workDir() + QStringLiteral("/config.ini"), QSettings::IniFormat);
        // Expects 35 keys in the six groups Tables, FilesAndFolders, Splitters, Dialogs,
        // MainWindow and Global; adding or dropping a key in write() changes these counts.
        QCOMPARE(written.allKeys().size(), 35);
        QCOMPARE(written.childGroups().size(), 6);
        // Key names are checked exactly as spelled, because read() looks values up under the same
        // spelling.
        for (const char *key :
             {"Tables/MinimumHighlihgtColor", "FilesAndFolders/FileBehavorDatasheet", "Splitters/Splitter_2Sizes",
              "Dialogs/SplitterSizes", "Dialogs/CommonDataGeometry", "MainWindow/MainWindowState",
              "Global/UseInternalPDFviewer", "Global/Language"})
            QVERIFY2(written.contains(QLatin1String(key)), key);
        QCOMPARE(written.value("Tables/ElementsTable").toByteArray(), QByteArray("header"));
        QCOMPARE(written.value("Global/Language").toString(), QStringLiteral("trelvik_ru.qm"));
        // A last-folder path that was never chosen is written out as the working directory it
        // defaulted to.
        QCOMPARE(written.value("Dialogs/CurrentDatasheetPath").toString(), folders.workDir());
    }

    void valuesSurviveARoundTrip()
    {
        TempFolders folders;
        WindowSettings window;
        // Eleven bytes with a zero in the middle; the explicit length keeps the bytes after the
        // zero, so the test shows binary geometry survives the INI file.
        window.mainWindowGeometry = QByteArray("\x01\x02\x00geometry", 11);
        window.commonDataGeometry = "common";
        window.commonDataSplitterSizes = "split";
        {
            QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
            // Read first so every static not set below holds its default, which write() then
            // stores.
            GlobalSettings::read(settings);
            GlobalSettings::language = QStringLiteral("english.qm");
            GlobalSettings::minimumQuantity = 12;
            GlobalSettings::minimumHighlightColor = QColor(10, 20, 30);
            GlobalSettings::locationFullPath = true;
            // A Cyrillic path checks that non-ASCII text survives the INI encoding.
            GlobalSettings::defaultFolderPreview = QStringLiteral("D:/Картинки/preview");
            GlobalSettings::fileBehaviorImagesPackage = 2;
            GlobalSettings::hidePrices = 2;
            GlobalSettings::commonDataLink = true;
            GlobalSettings::write(settings, window);
        }
        // Clearing before the second read proves the values come from the file, not from statics
        // left over from the write.
        GlobalSettings::clear();
        QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
        QCOMPARE(GlobalSettings::readLanguage(settings), QStringLiteral("english.qm"));
        const WindowSettings read = GlobalSettings::read(settings);
        QCOMPARE(read.mainWindowGeometry, window.mainWindowGeometry);
        QCOMPARE(read.commonDataGeometry, window.commonDataGeometry);
        QCOMPARE(read.commonDataSplitterSizes, window.commonDataSplitterSizes);
        QCOMPARE(GlobalSettings::minimumQuantity, 12);
        QCOMPARE(GlobalSettings::minimumHighlightColor, QColor(10, 20, 30));
        QCOMPARE(GlobalSettings::locationFullPath, true);
        QCOMPARE(GlobalSettings::defaultFolderPreview, QStringLiteral("D:/Картинки/preview"));
        QCOMPARE(GlobalSettings::fileBehaviorImagesPackage, 2);
        QCOMPARE(GlobalSettings::hidePrices, 2);
        QCOMPARE(GlobalSettings::commonDataLink, true);
    }

    void unconvertibleValues()
    {
        TempFolders folders;
        {
            QFile file(QStringLiteral("config.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The keys are present but cannot be parsed. The colour comes back invalid and the
            // quantity as 0, not the defaults red and 5, so a bad value is not treated like a
            // missing one.
            file.write("[Tables]\nMinimumHighlihgtColor=not a colour\nMinimumQuantity=many\n");
        }
        QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
        GlobalSettings::read(settings);
        QVERIFY(!GlobalSettings::minimumHighlightColor.isValid());
        QCOMPARE(GlobalSettings::minimumQuantity, 0);
    }

    // A folder key left blank by hand means the program's own folder, as a
    // missing one does: no path is ever built on an empty folder.
    void blankFoldersReadAsTheirDefaults()
    {
        TempFolders folders;
        {
            QFile file(QStringLiteral("config.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The quoted run of spaces shows that a value holding only whitespace counts as blank,
            // just like an empty one.
            file.write("[FilesAndFolders]\nDefaultFolderDatasheet=\nDefaultFolderPreview=\"   \"\n"
                       "DefaultFolderImagesLocation=\nDefaultFolderImagesPackage=\n[Global]\nBackupDir=\n");
        }
        QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
        GlobalSettings::read(settings);
        QCOMPARE(GlobalSettings::defaultFolderDatasheet, QStringLiteral("%AppDir%/Datasheet"));
        QCOMPARE(GlobalSettings::defaultFolderPreview, QStringLiteral("%AppDir%/Preview"));
        QCOMPARE(GlobalSettings::defaultFolderImagesLocation, QStringLiteral("%AppDir%/Images_Location"));
        QCOMPARE(GlobalSettings::defaultFolderImagesPackage, QStringLiteral("%AppDir%/Images_Package"));
        QCOMPARE(GlobalSettings::backupDir, QStringLiteral("%AppDir%/Backup"));
    }
};

TRELVIK_TEST_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
