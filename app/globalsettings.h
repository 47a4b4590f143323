#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

class QSettings;

// Values of "config.ini" that are not held in the record: the main window keeps
// them itself, or takes them from its live widgets when it writes the file.
struct WindowSettings
{
    QByteArray mainWindowGeometry;
    QByteArray mainWindowState;
    QByteArray commonDataGeometry;
    QByteArray commonDataSplitterSizes;
    // Written from the live headers and splitters at shutdown.
    QByteArray elementsTableState;
    QByteArray elementsParametersTableState;
    QByteArray searchTableState;
    QByteArray splitterSizes;
    QByteArray splitter2Sizes;
};

// The process-wide settings record: one field per "config.ini" key. Read once
// at start-up and written back once at shutdown; in between every subsystem
// reads and assigns the fields directly, and nothing touches the file.
struct GlobalSettings
{
    // "Tables"
    static inline QByteArray elementsTableState;
    static inline QByteArray elementsParametersTableState;
    static inline QByteArray searchTableState;
    static inline int minimumQuantity = 0;
    static inline QColor minimumHighlightColor;
    static inline bool locationFullPath = false;
    static inline QString locationSplitter;

    // "FilesAndFolders": folders may start with "%AppDir%"; behaviours are
    // 0 = copy into the kind's folder, 1 = copy where the user chooses, 2 = no copy.
    static inline QString defaultFolderDatasheet;
    static inline QString defaultFolderPreview;
    static inline QString defaultFolderImagesLocation;
    static inline QString defaultFolderImagesPackage;
    static inline int fileBehaviorDatasheet = 0;
    static inline int fileBehaviorPreview = 0;
    static inline int fileBehaviorImagesLocation = 0;
    static inline int fileBehaviorImagesPackage = 0;

    // "Splitters"
    static inline QByteArray splitterSizes;
    static inline QByteArray splitter2Sizes;

    // "Dialogs"
    static inline bool commonDataLink = false;
    static inline QByteArray addElementGeometry;
    static inline QByteArray mainDataSplitterSizes;
    static inline bool previewOn = false;
    static inline QByteArray previewGeometry;
    static inline QString currentPreviewPath;
    static inline QString currentDatasheetPath;
    static inline QString currentImagesLocationPath;
    static inline QString currentImagesPackagePath;

    // "Global": the two switches hold a check-box state; any non-zero value is on.
    static inline QString language;
    static inline QString backupDir;
    static inline int backupPeriod = 0;
    static inline int useInternalPdfViewer = 0;
    static inline int hidePrices = 0;

    static constexpr const char *defaultLanguage = "trelvik_ru.qm";

    // The folder settings' defaults: folders of the program's own. A blank
    // folder setting stands for its default, so that no path is ever built on
    // an empty folder (which would put files into the working directory or
    // the file system's root).
    static constexpr const char *datasheetFolderDefault = "%AppDir%/Datasheet";
    static constexpr const char *previewFolderDefault = "%AppDir%/Preview";
    static constexpr const char *imagesLocationFolderDefault = "%AppDir%/Images_Location";
    static constexpr const char *imagesPackageFolderDefault = "%AppDir%/Images_Package";
    static constexpr const char *backupDirDefault = "%AppDir%/Backup";
    // The setting, or the default when the setting is blank.
    static QString folderOrDefault(const QString &setting, const char *defaultSetting);

    // Back to the state before anything was read: empty, 0, false, invalid.
    static void clear();

    // "Global/Language" only, as start-up needs it before the translations.
    static QString readLanguage(QSettings &settings);
    // The four data folders only, as start-up needs them to clear up after a
    // stopped run before the main window reads the rest.
    static void readFolders(QSettings &settings);
    // Every other key, each with its default when missing. Returns the values
    // the main window applies or keeps itself.
    static WindowSettings read(QSettings &settings);
    // All 35 keys, in the file's group order, then syncs the file.
    static void write(QSettings &settings, const WindowSettings &window);
};
