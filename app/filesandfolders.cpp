#include "app/filesandfolders.h"

#include "app/apppaths.h"
#include "app/imagethumbnail.h"
#include "app/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Folders are compared as paths: letter case matters except on Windows, whose
// file systems ignore it.
constexpr Qt::CaseSensitivity pathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(path)).absolutePath());
}

// A folder as the comparisons and stored names need it: absolute, clean, "/" at the end.
QString normalFolder(const QString &folder)
{
    QString normal = cleanAbsolute(folder);
    if (!normal.endsWith(QLatin1Char('/')))
        normal += QLatin1Char('/');
    return normal;
}

bool sameFolder(const QString &a, const QString &b)
{
    return normalFolder(a).compare(normalFolder(b), pathCase) == 0;
}

} // namespace

FilesAndFolders::FilesAndFolders(QWidget *parent, const QString &lastDir, const QString &folderSetting)
    : QWidget(parent), m_lastDir(lastDir), m_baseFolder(folderFromSetting(folderSetting))
{
    // Explicitly hidden, so a visible parent never shows it as a stray child.
    hide();
}

FilesAndFolders::~FilesAndFolders() = default;

void FilesAndFolders::setBaseFolder(const QString &folderSetting)
{
    m_baseFolder = folderFromSetting(folderSetting);
}

QString FilesAndFolders::selectFile(const QString &caption, int mode, const QString &filter)
{
    // Every choice starts a fresh plan, so no copy of an earlier choice is left over.
    m_sourceFile.clear();
    m_destinationFile.clear();

    const QString chosen = Prompt::openFileName(this, caption, m_lastDir, filter);
    if (chosen.isEmpty())
        return QString();
    const QString file = cleanAbsolute(chosen);
    m_lastDir = QFileInfo(file).absolutePath();

    // Only a leading base folder is cut off; the same text further inside the
    // path is part of the name.
    const auto relativeToBase = [this](const QString &path) {
        return path.startsWith(m_baseFolder, pathCase) ? path.mid(m_baseFolder.size()) : path;
    };

    switch (mode) {
    case 0:
        return planCopy(file, m_baseFolder);
    case 1: {
        const QString chosenFolder = Prompt::existingDirectory(this, tr("Select folder"), m_baseFolder);
        if (chosenFolder.isEmpty())
            return QString();
        const QString folder = normalFolder(chosenFolder);
        const QString name = planCopy(file, folder);
        return name.isEmpty() ? QString() : relativeToBase(folder) + name;
    }
    default:
        return relativeToBase(file);
    }
}

QString FilesAndFolders::planCopy(const QString &file, const QString &folder)
{
    const QFileInfo info(file);
    const QString target = folder + info.fileName();
    if (sameFolder(info.absolutePath(), folder) || !QFileInfo::exists(target)) {
        m_sourceFile = file;
        m_destinationFile = target;
        return info.fileName();
    }
    return askForNewName(file, folder);
}

QString FilesAndFolders::askForNewName(const QString &file, const QString &folder)
{
    const QFileInfo info(file);
    const QString title = tr("Error copy file");
    // One text with its placeholders: a translation places the names and
    // their quotation marks as its language needs.
    const QString question =
        tr("Warning!\nFile: '%1' exist in directory '%2'\nRename file?").arg(info.fileName(), folder);
    if (Prompt::question(this, title, question, QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return QString();

    // The stored name is the new file's name alone (or relative to the folder),
    // so the copy must land in that folder and must not replace another file:
    // otherwise the stored name would lead to a file the user did not choose.
    for (;;) {
        QString given =
            Prompt::saveFileName(this, tr("Save file as"), folder, QStringLiteral("*.") + info.suffix());
        if (given.isEmpty())
            return QString();
        // The copy keeps the type of the file it copies: without its suffix
        // it would show no icon and open in no viewer that knows it.
        const QString suffix = QLatin1Char('.') + info.suffix();
        if (!info.suffix().isEmpty() && !given.endsWith(suffix, Qt::CaseInsensitive))
            given += suffix;
        const QString destination = cleanAbsolute(given);
        const QFileInfo destinationInfo(destination);
        if (!sameFolder(destinationInfo.absolutePath(), folder)) {
            Prompt::warning(
                this, title,
                tr("The copy must be saved in the folder '%1'.").arg(QDir::toNativeSeparators(folder)));
            continue;
        }
        if (destinationInfo.exists()) {
            Prompt::warning(
                this, title,
                tr("The file '%1' exists already. Choose another name.").arg(destinationInfo.fileName()));
            continue;
        }
        m_sourceFile = file;
        m_destinationFile = destination;
        return destinationInfo.fileName();
    }
}

bool FilesAndFolders::copySelectedFile()
{
    return copyPlannedFile(m_sourceFile, m_destinationFile, this);
}

bool FilesAndFolders::copyPlannedFile(const QString &source, const QString &destination, QWidget *parent)
{
    PendingFiles files;
    if (!copyPlannedFile(files, source, destination, PendingFiles::Record::None, QString(), parent))
        return false;
    files.keep();
    return true;
}

bool FilesAndFolders::copyPlannedFile(PendingFiles &files, const QString &source, const QString &destination,
                                      PendingFiles::Record record, const QString &storedName, QWidget *parent)
{
    if (stageCopy(files, source, destination, record, storedName, parent) && placeCopies(files, parent))
        return true;
    files.discardUnplaced();
    return false;
}

bool FilesAndFolders::stageCopy(PendingFiles &files, const QString &source, const QString &destination,
                                PendingFiles::Record record, const QString &storedName, QWidget *parent)
{
    if (destination.isEmpty())
        return true;
    const QFileInfo destinationInfo(destination);
    // Compares the files themselves, so a name that differs only in letter case
    // on Windows, or a path through a link, still counts as the same file.
    if (destinationInfo.exists() && QFileInfo(source) == destinationInfo)
        return true;
    PendingFiles::Failure failure{source, destination, QString()};
    if (!QDir().mkpath(destinationInfo.absolutePath()))
        failure.reason = tr("The folder cannot be created.");
    else if (files.copy(source, destination, record, storedName, &failure))
        return true;
    reportCopyFailure(failure, parent);
    return false;
}

bool FilesAndFolders::placeCopies(PendingFiles &files, QWidget *parent)
{
    PendingFiles::Failure failure;
    if (files.place(&failure))
        return true;
    reportCopyFailure(failure, parent);
    return false;
}

void FilesAndFolders::reportCopyFailure(const PendingFiles::Failure &failure, QWidget *parent)
{
    Prompt::warning(
        parent, tr("Error copy file"),
        tr("Cannot copy the file '%1' to '%2'.")
                .arg(QDir::toNativeSeparators(failure.source), QDir::toNativeSeparators(failure.target)) +
            QLatin1Char('\n') + failure.reason);
}

QString FilesAndFolders::fullPath(const QString &storedName, const QString &folderSetting)
{
    const QString path = resolve(storedName, folderSetting);
    return QFileInfo(path).isFile() ? path : QString();
}

QString FilesAndFolders::resolve(const QString &storedName, const QString &folderSetting)
{
    if (storedName.isEmpty())
        return QString();
    return QDir::isRelativePath(storedName) ? folderFromSetting(folderSetting) + storedName : storedName;
}

bool FilesAndFolders::leavesFolder(const QString &storedName, const QString &folderSetting)
{
    if (storedName.isEmpty() || !QDir::isRelativePath(storedName))
        return false;
    const QString folder = folderFromSetting(folderSetting);
    const QString cleaned = QDir::cleanPath(folder + QDir::fromNativeSeparators(storedName));
    return !(cleaned + QLatin1Char('/')).startsWith(folder, pathCase);
}

QString FilesAndFolders::folderFromSetting(const QString &folderSetting)
{
    return normalFolder(AppPaths::expandFolderSetting(folderSetting));
}

QString FilesAndFolders::imageToolTip(const QString &path)
{
    return ImageThumbnail::toolTip(path);
}
