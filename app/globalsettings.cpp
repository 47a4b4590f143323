/*
 * Moves the settings record between a QSettings file and the static fields. read fills the fields
 * and returns the window values that the main window applies itself. write stores fields and
 * window values in six groups, then syncs. readLanguage and readFolders read their keys apart from
 * read, and read calls readFolders again. Only the four folders and the backup directory replace a
 * blank value by their default; every other key uses its default only when missing.
 */
#include "app/globalsettings.h"

#include <QDir>
#include <QSettings>

// read never sets language, so after clear it stays empty until something assigns it.
void GlobalSettings::clear()
{
    elementsTableState.clear();
    elementsParametersTableState.clear();
    searchTableState.clear();
    minimumQuantity = 0;
    // A default QColor is invalid, unlike the red that read falls back to for a missing key.
    minimumHighlightColor = QColor();
    locationFullPath = false;
    locationSplitter.clear();
    defaultFolderDatasheet.clear();
    defaultFolderPreview.clear();
    defaultFolderImagesLocation.clear();
    defaultFolderImagesPackage.clear();
    fileBehaviorDatasheet = 0;
    fileBehaviorPreview = 0;
    fileBehaviorImagesLocation = 0;
    fileBehaviorImagesPackage = 0;
    splitterSizes.clear();
    splitter2Sizes.clear();
    commonDataLink = false;
    addElementGeometry.clear();
    mainDataSplitterSizes.clear();
    previewOn = false;
    previewGeometry.clear();
    currentPreviewPath.clear();
    currentDatasheetPath.clear();
    currentImagesLocationPath.clear();
    currentImagesPackagePath.clear();
    language.clear();
    backupDir.clear();
    backupPeriod = 0;
    useInternalPdfViewer = 0;
    hidePrices = 0;
}

// Only the test trims: a setting of spaces gives the default, while a non-blank setting comes back
// with its spaces, e.g. " /data " stays " /data ".
QString GlobalSettings::folderOrDefault(const QString &setting, const char *defaultSetting)
{
    return setting.trimmed().isEmpty() ? QString::fromLatin1(defaultSetting) : setting;
}

QString GlobalSettings::readLanguage(QSettings &settings)
{
    // A missing key gives defaultLanguage, but a present empty one gives empty text, unlike the
    // folder settings.
    return settings.value(QStringLiteral("Global/Language"), QString::fromLatin1(defaultLanguage)).toString();
}

void GlobalSettings::readFolders(QSettings &s)
{
    // A key present but blank (or not a text) means the default as much as a missing one.
    const auto folder = [&s](const char *key, const char *defaultSetting) {
        return folderOrDefault(s.value(QLatin1String(key)).toString(), defaultSetting);
    };
    // Keys carry their group in the path, so s must have no group open here; write's
    // FilesAndFolders group produces the same keys.
    defaultFolderDatasheet = folder("FilesAndFolders/DefaultFolderDatasheet", datasheetFolderDefault);
    defaultFolderPreview = folder("FilesAndFolders/DefaultFolderPreview", previewFolderDefault);
    defaultFolderImagesLocation =
        folder("FilesAndFolders/DefaultFolderImagesLocation", imagesLocationFolderDefault);
    defaultFolderImagesPackage =
        folder("FilesAndFolders/DefaultFolderImagesPackage", imagesPackageFolderDefault);
}

// Sets every field but language. The table states and splitter sizes go both into fields and into
// the returned WindowSettings.
WindowSettings GlobalSettings::read(QSettings &s)
{
    WindowSettings window;
    window.mainWindowGeometry = s.value(QStringLiteral("MainWindow/MainWindowGeometry")).toByteArray();
    window.mainWindowState = s.value(QStringLiteral("MainWindow/MainWindowState")).toByteArray();

    elementsTableState = s.value(QStringLiteral("Tables/ElementsTable")).toByteArray();
    elementsParametersTableState = s.value(QStringLiteral("Tables/ElementsParametersTable")).toByteArray();
    searchTableState = s.value(QStringLiteral("Tables/SearchTable")).toByteArray();

    splitterSizes = s.value(QStringLiteral("Splitters/SplitterSizes")).toByteArray();
    splitter2Sizes = s.value(QStringLiteral("Splitters/Splitter_2Sizes")).toByteArray();
    // write takes the table states and splitter sizes from the window record, not from these
    // fields, so the window record decides what is stored.
    window.splitterSizes = splitterSizes;
    window.splitter2Sizes = splitter2Sizes;
    window.elementsTableState = elementsTableState;
    window.elementsParametersTableState = elementsParametersTableState;
    window.searchTableState = searchTableState;

    // Each last-folder key falls back to the working directory as it is when read.
    window.commonDataGeometry = s.value(QStringLiteral("Dialogs/CommonDataGeometry")).toByteArray();
    commonDataLink = s.value(QStringLiteral("Dialogs/CommonDataLink"), false).toBool();
    addElementGeometry = s.value(QStringLiteral("Dialogs/AddElementGeometry")).toByteArray();
    previewOn = s.value(QStringLiteral("Dialogs/PreviewOn"), false).toBool();
    mainDataSplitterSizes = s.value(QStringLiteral("Dialogs/MainDataSplitterSizes")).toByteArray();
    previewGeometry = s.value(QStringLiteral("Dialogs/PreviewGeometry")).toByteArray();
    currentPreviewPath = s.value(QStringLiteral("Dialogs/CurrentPreviewPath"), QDir::currentPath()).toString();
    currentDatasheetPath = s.value(QStringLiteral("Dialogs/CurrentDatasheetPath"), QDir::currentPath()).toString();
    currentImagesLocationPath =
        s.value(QStringLiteral("Dialogs/CurrentImagesLocationPath"), QDir::currentPath()).toString();
    currentImagesPackagePath =
        s.value(QStringLiteral("Dialogs/CurrentImagesPackagePath"), QDir::currentPath()).toString();
    // Dialogs/SplitterSizes is a different key from Splitters/SplitterSizes and lives only in the
    // window record, never in a field.
    window.commonDataSplitterSizes = s.value(QStringLiteral("Dialogs/SplitterSizes")).toByteArray();

    // Missing gives 5; a stored value that is not a number converts to 0.
    minimumQuantity = s.value(QStringLiteral("Tables/MinimumQuantity"), 5).toInt();
    // A stored value that is not a colour gives an invalid colour, not the default.
    minimumHighlightColor =
        s.value(QStringLiteral("Tables/MinimumHighlihgtColor"), QColor(Qt::red)).value<QColor>();
    locationFullPath = s.value(QStringLiteral("Tables/LocationFullPath"), false).toBool();
    // Missing gives "->"; a stored empty text stays empty.
    locationSplitter = s.value(QStringLiteral("Tables/LocationSplitter"), QStringLiteral("->")).toString();

    // Start-up may have read these already; reading the same file again gives the same values.
    readFolders(s);
    // Any integer is accepted, including values no mode names; FilesAndFolders treats everything
    // but 0 and 1 as mode 2.
    fileBehaviorDatasheet = s.value(QStringLiteral("FilesAndFolders/FileBehavorDatasheet"), 0).toInt();
    fileBehaviorPreview = s.value(QStringLiteral("FilesAndFolders/FileBehavorPreview"), 0).toInt();
    fileBehaviorImagesLocation = s.value(QStringLiteral("FilesAndFolders/FileBehavorImagesLocation"), 0).toInt();
    fileBehaviorImagesPackage = s.value(QStringLiteral("FilesAndFolders/FileBehavorImagesPackage"), 0).toInt();

    // A blank backup directory takes backupDirDefault, just as a blank data folder takes its
    // default.
    backupDir = folderOrDefault(s.value(QStringLiteral("Global/BackupDir")).toString(), backupDirDefault);
    // Missing gives 7.
    backupPeriod = s.value(QStringLiteral("Global/BackupPeriod"), 7).toInt();
    // Both switches default to 0, which is off.
    useInternalPdfViewer = s.value(QStringLiteral("Global/UseInternalPDFviewer"), 0).toInt();
    hidePrices = s.value(QStringLiteral("Global/HidePrices"), 0).toInt();
    return window;
}

// Each beginGroup is closed before the next one opens; otherwise the next group's keys would nest
// inside it.
void GlobalSettings::write(QSettings &s, const WindowSettings &window)
{
    s.beginGroup(QStringLiteral("Tables"));
    // These three come from window, not from the fields that read set.
    s.setValue(QStringLiteral("ElementsTable"), window.elementsTableState);
    s.setValue(QStringLiteral("ElementsParametersTable"), window.elementsParametersTableState);
    s.setValue(QStringLiteral("SearchTable"), window.searchTableState);
    s.setValue(QStringLiteral("MinimumQuantity"), minimumQuantity);
    // Once written, the key exists, so even an invalid colour reads back as itself rather than as
    // red.
    s.setValue(QStringLiteral("MinimumHighlihgtColor"), minimumHighlightColor);
    s.setValue(QStringLiteral("LocationFullPath"), locationFullPath);
    s.setValue(QStringLiteral("LocationSplitter"), locationSplitter);
    s.endGroup();

    s.beginGroup(QStringLiteral("FilesAndFolders"));
    s.setValue(QStringLiteral("DefaultFolderDatasheet"), defaultFolderDatasheet);
    s.setValue(QStringLiteral("DefaultFolderPreview"), defaultFolderPreview);
    s.setValue(QStringLiteral("DefaultFolderImagesLocation"), defaultFolderImagesLocation);
    s.setValue(QStringLiteral("DefaultFolderImagesPackage"), defaultFolderImagesPackage);
    s.setValue(QStringLiteral("FileBehavorDatasheet"), fileBehaviorDatasheet);
    s.setValue(QStringLiteral("FileBehavorPreview"), fileBehaviorPreview);
    s.setValue(QStringLiteral("FileBehavorImagesLocation"), fileBehaviorImagesLocation);
    s.setValue(QStringLiteral("FileBehavorImagesPackage"), fileBehaviorImagesPackage);
    s.endGroup();

    s.beginGroup(QStringLiteral("Splitters"));
    s.setValue(QStringLiteral("SplitterSizes"), window.splitterSizes);
    s.setValue(QStringLiteral("Splitter_2Sizes"), window.splitter2Sizes);
    s.endGroup();

    s.beginGroup(QStringLiteral("Dialogs"));
    s.setValue(QStringLiteral("CommonDataGeometry"), window.commonDataGeometry);
    s.setValue(QStringLiteral("CommonDataLink"), commonDataLink);
    // The key has the same name as one in Splitters, and the group keeps the two apart.
    s.setValue(QStringLiteral("SplitterSizes"), window.commonDataSplitterSizes);
    s.setValue(QStringLiteral("AddElementGeometry"), addElementGeometry);
    s.setValue(QStringLiteral("MainDataSplitterSizes"), mainDataSplitterSizes);
    s.setValue(QStringLiteral("PreviewOn"), previewOn);
    s.setValue(QStringLiteral("PreviewGeometry"), previewGeometry);
    s.setValue(QStringLiteral("CurrentPreviewPath"), currentPreviewPath);
    s.setValue(QStringLiteral("CurrentDatasheetPath"), currentDatasheetPath);
    s.setValue(QStringLiteral("CurrentImagesLocationPath"), currentImagesLocationPath);
    s.setValue(QStringLiteral("CurrentImagesPackagePath"), currentImagesPackagePath);
    s.endGroup();

    s.beginGroup(QStringLiteral("MainWindow"));
    s.setValue(QStringLiteral("MainWindowGeometry"), window.mainWindowGeometry);
    s.setValue(QStringLiteral("MainWindowState"), window.mainWindowState);
    s.endGroup();

    s.beginGroup(QStringLiteral("Global"));
    // language is written whatever it holds; after clear it is empty, and readLanguage then
    // returns that empty text, not defaultLanguage.
    s.setValue(QStringLiteral("Language"), language);
    s.setValue(QStringLiteral("BackupDir"), backupDir);
    s.setValue(QStringLiteral("BackupPeriod"), backupPeriod);
    s.setValue(QStringLiteral("UseInternalPDFviewer"), useInternalPdfViewer);
    s.setValue(QStringLiteral("HidePrices"), hidePrices);
    s.endGroup();

    // sync writes pending changes to storage now and reloads any that another process made.
    s.sync();
}
