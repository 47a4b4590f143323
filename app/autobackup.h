#pragma once

#include <QDate>
#include <QObject>
#include <QString>

// Backs the catalogue up as a zip archive in the backup folder: automatically
// when the newest backup there is old enough, or at once under a name the
// user gave. The archive holds one consistent snapshot of the database and
// only appears once it is complete. A failure is shown with the folder and
// its reason, owned by the parent when that is a widget.
class AutoBackup : public QObject
{
    Q_OBJECT

public:
    // An empty name makes the automatic backup, only when one is due.
    explicit AutoBackup(const QString &backupName, QObject *parent = nullptr);

    // Makes the backup when one is due. False only when a due backup failed
    // (the failure has been reported).
    bool checkBackup();
    // Writes the archive into the (expanded) folder.
    bool createBackup(const QString &folder);

    // After a check: the archive written, empty when none was.
    QString archivePath() const { return m_archivePath; }
    // After a check that found a backup recent enough: the day of the newest
    // backup in the folder; invalid otherwise.
    QDate newestBackup() const { return m_newestBackup; }

    // The backup folder of the settings, expanded; a blank setting stands for
    // the program's own "Backup" folder.
    static QString folder();

    // A backup name names a file inside the backup folder, nothing else, and
    // is never one of the names the program keeps for its own temporary
    // files. The empty name (the automatic backup) is valid. nameProblem says
    // what is wrong with a name, in words for the user; empty when nothing is.
    static bool isValidName(const QString &name);
    static QString nameProblem(const QString &name);
    // "store_manual_" and the current date and time: the suggested name.
    static QString suggestedManualName();

private:
    // Why a backup failed, as far as the user can act on it.
    enum class Cause { Other, Busy, ReadOnly, DiskFull, NameTooLong };
    struct Failure
    {
        Cause cause = Cause::Other;
        QString detail; // the system's words, for the log and the other causes
    };

    bool isDue(const QString &folder);
    static bool writeArchive(const QString &folder, const QString &path, Failure *failure);
    bool fail(const QString &folder, const Failure &failure) const;

    QString m_backupName;
    QString m_archivePath;
    QDate m_newestBackup;
};
