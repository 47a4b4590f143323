#include "reference/copiedfiles.h"

#include "app/errorhandler.h"
#include "app/filesandfolders.h"
#include "app/globalsettings.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

CopiedFiles::CopiedFiles(QObject *parent) : QObject(parent)
{}

bool CopiedFiles::copy(const QString &source, const QString &destination, const QString &storedName,
                       QWidget *parent)
{
    // A picture already in the folder is not copied, and not the session's.
    const bool created = !destination.isEmpty() && !QFileInfo::exists(destination);
    if (!FilesAndFolders::copyPlannedFile(m_files, source, destination, PendingFiles::Record::PackageImage,
                                          storedName, parent))
        return false;
    if (created)
        m_paths << destination;
    return true;
}

void CopiedFiles::discardAll()
{
    m_files.discard();
    m_paths.clear();
}

void CopiedFiles::discardUnused()
{
    // The list beside the catalogue goes last, once the folder holds only
    // what the packages name: a stop before then leaves the rest to the next
    // start.
    const QStringList copies = m_paths;
    m_paths.clear();
    if (copies.isEmpty()) {
        m_files.keep();
        return;
    }
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT [Image] FROM [Packages]"))) {
        ErrorHandler::writeLog(QStringLiteral("CopiedFiles::discardUnused()"), query.lastError().text());
        m_files.keep();
        return;
    }
    QList<QFileInfo> named;
    while (query.next()) {
        const QString path =
            FilesAndFolders::resolve(query.value(0).toString(), GlobalSettings::defaultFolderImagesPackage);
        if (!path.isEmpty())
            named << QFileInfo(path);
    }
    for (const QString &path : copies) {
        // Compared as files, so that another spelling of the same path counts.
        if (!named.contains(QFileInfo(path)) && QFile::exists(path) && !QFile::remove(path))
            qDebug() << "CopiedFiles: cannot remove" << path;
    }
    m_files.keep();
}
