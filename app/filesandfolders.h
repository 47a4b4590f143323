#pragma once

#include "app/pendingfiles.h"

#include <QString>
#include <QWidget>

// Attaching a file to an element, a location or a package: lets the user choose
// the file, plans by the kind's file-behaviour mode where it is copied and which
// name is stored, carries out the planned copy, and resolves stored names
// against the kind's folder. It is a widget only to own its dialogs; never shown.
//
// Modes: 0 copies into the kind's folder and stores the file name; 1 copies
// into a folder the user chooses and stores its path relative to the kind's
// folder (absolute outside it); 2 (and any other value) copies nothing and
// stores the file's path, relative when it lies below the kind's folder.
class FilesAndFolders : public QWidget
{
    Q_OBJECT

public:
    // folderSetting may start with "%AppDir%".
    FilesAndFolders(QWidget *parent, const QString &lastDir, const QString &folderSetting);
    ~FilesAndFolders() override;

    QString lastDir() const { return m_lastDir; }
    void setLastDir(const QString &dir) { m_lastDir = dir; }
    void setBaseFolder(const QString &folderSetting);
    // The kind's folder, absolute and clean, ending in "/".
    QString baseFolder() const { return m_baseFolder; }

    // Lets the user choose a file and plans its copy. Returns the name to store,
    // or an empty text when the user cancelled anywhere on the way. A planned
    // destination never names an existing file other than the chosen one.
    QString selectFile(const QString &caption, int mode, const QString &filter);
    QString sourceFile() const { return m_sourceFile; }
    // Empty when nothing is to be copied.
    QString destinationFile() const { return m_destinationFile; }

    // Carries out the copy planned by the last selectFile().
    bool copySelectedFile();
    // Copies source to destination at once unless they are the same file,
    // creating the destination's folder when it is missing and never
    // overwriting a file; the copy has its name only once it is complete. A
    // failure is reported to the user (owned by parent); the caller then stores
    // no name. True when the destination now holds the file (or nothing was to
    // be copied).
    static bool copyPlannedFile(const QString &source, const QString &destination, QWidget *parent);
    // The same for a change that goes on after the copy: it has its name at
    // once but stays one of files until they are kept or discarded, so that
    // after a stop the next start removes it unless record names it by
    // storedName.
    static bool copyPlannedFile(PendingFiles &files, const QString &source, const QString &destination,
                                PendingFiles::Record record, const QString &storedName, QWidget *parent);
    // The same in two steps, for a copy that a record names: stageCopy copies
    // the file under a scratch name, placeCopies gives the staged copies their
    // names inside the transaction that writes the record, just before its
    // commit. Failures are reported as above.
    static bool stageCopy(PendingFiles &files, const QString &source, const QString &destination,
                          PendingFiles::Record record, const QString &storedName, QWidget *parent);
    static bool placeCopies(PendingFiles &files, QWidget *parent);

    // The full path of a stored name when that file exists, else an empty text.
    static QString fullPath(const QString &storedName, const QString &folderSetting);
    // The path a stored name stands for, whether the file exists or not: a
    // relative name below the kind's folder, an absolute one unchanged.
    static QString resolve(const QString &storedName, const QString &folderSetting);
    // Whether a relative stored name leads out of the kind's folder through
    // "..". The program never stores such a name; a catalogue written by
    // someone else may, to reach any file of the user's. Absolute names,
    // stored when a file is kept where it lies, lead where they say.
    static bool leavesFolder(const QString &storedName, const QString &folderSetting);
    // The kind's folder for a folder setting: expanded, absolute, ending in "/".
    static QString folderFromSetting(const QString &folderSetting);
    // Rich text that shows the image at path in a tooltip, scaled down and
    // read within a bound on memory, or says why it cannot; empty for an
    // empty path (see ImageThumbnail).
    static QString imageToolTip(const QString &path);

private:
    QString planCopy(const QString &file, const QString &folder);
    QString askForNewName(const QString &file, const QString &folder);
    static void reportCopyFailure(const PendingFiles::Failure &failure, QWidget *parent);

    QString m_lastDir;
    QString m_baseFolder;
    QString m_sourceFile;
    QString m_destinationFile;
};
