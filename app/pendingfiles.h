#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <system_error>

class QLockFile;
class QSqlDatabase;

// The files of one change that is not finished yet: copies into the data
// folders, an exported workbook. Each is written under a scratch name in its
// target's folder and gets its name only when complete. A copy that a record
// of the catalogue names gets its name inside the transaction that writes the
// record, just before the commit, so a name the catalogue holds never lacks
// its file. While the change runs, its files are listed in a journal beside
// the catalogue; the next start removes what a stopped program left there:
// scratch files, and copies whose record was never committed. A change may
// also go on while its copies already have their names (a dialog session that
// shows them at once): its journal then lists them until it keeps or discards
// them.
class PendingFiles
{
    Q_DECLARE_TR_FUNCTIONS(PendingFiles)

public:
    // Where the catalogue names a copy, so that the next start can tell a
    // committed copy from one whose change never was.
    enum class Record { None, Datasheet, Preview, LocationImage, PackageImage };

    struct Failure
    {
        QString source;
        QString target;
        QString reason;
    };

    PendingFiles();
    // Discards whatever was not kept.
    ~PendingFiles();

    PendingFiles(const PendingFiles &) = delete;
    PendingFiles &operator=(const PendingFiles &) = delete;

    // A new scratch path in target's folder, listed in the journal before the
    // caller creates the file. Empty when the journal cannot be written.
    QString scratchFor(const QString &target, QString *reason);
    // Copies source under a scratch name beside target, which is to be named
    // by storedName in record (Record::None: by nothing).
    bool copy(const QString &source, const QString &target, Record record, const QString &storedName,
              Failure *failure);
    // Gives every copy that has none yet its name, never replacing a file. On
    // failure none of those keeps its name; copies placed by an earlier call
    // keep theirs.
    bool place(Failure *failure);
    // Puts a finished scratch file in place of target, replacing it.
    bool replace(const QString &scratch, const QString &target, QString *reason);
    // The change is committed: the copies keep their names, the rest goes.
    void keep();
    // The change failed: every file it wrote goes.
    void discard();
    // One step of a change that goes on failed: its scratch files and the
    // copies without a name go, the placed copies stay the change's.
    void discardUnplaced();

    // Start-up: removes what stopped programs left, asking the catalogue open
    // on db which copies it names.
    static void removeLeftovers(const QSqlDatabase &db);

    // Renames from over to, replacing a file there in one step (QFile::rename
    // never replaces). On failure *code, when given, holds the system's code.
    static bool replaceFile(const QString &from, const QString &to, QString *reason,
                            std::error_code *code = nullptr);

    // The program's own temporary files are named with a prefix, a fresh id
    // (newId()) and a suffix. isOwnName tells such a name, exactly, from
    // anything else, a name a user gave with the same prefix included:
    // clean-ups remove nothing else.
    static QString newId();
    static bool isOwnName(const QString &name, const QString &prefix, const QStringList &suffixes);

    // Tests that stop the program at a chosen moment hook in here; the
    // moments are "copied", "placed", "committed" and "written".
    using Checkpoint = std::function<void(const QString &moment)>;
    static void setCheckpoint(const Checkpoint &checkpoint);

private:
    struct Copy
    {
        QString source;
        QString scratch;
        QString target;
        Record record = Record::None;
        QString storedName;
        bool placed = false;
    };

    static QString existsAlready();
    bool list(const QByteArray &entry, QString *reason);
    void finish(bool keepPlaced);

    std::unique_ptr<QLockFile> m_lock;
    QFile m_journal;
    QList<Copy> m_copies;
    QStringList m_scratch;
};
