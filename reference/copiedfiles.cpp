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

void CopiedFiles::add(const QString &path)
{
    if (!path.isEmpty() && !m_paths.contains(path))
        m_paths << path;
}

void CopiedFiles::discardAll()
{
    remove(m_paths);
}

void CopiedFiles::discardUnused()
{
    if (m_paths.isEmpty())
        return;
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT [Image] FROM [Packages]"))) {
        ErrorHandler::writeLog(QStringLiteral("CopiedFiles::discardUnused()"), query.lastError().text());
        m_paths.clear();
        return;
    }
    QList<QFileInfo> named;
    while (query.next()) {
        const QString path =
            FilesAndFolders::resolve(query.value(0).toString(), GlobalSettings::defaultFolderImagesPackage);
        if (!path.isEmpty())
            named << QFileInfo(path);
    }
    QStringList unused;
    for (const QString &path : qAsConst(m_paths)) {
        // Compared as files, so that another spelling of the same path counts.
        if (!named.contains(QFileInfo(path)))
            unused << path;
    }
    remove(unused);
}

void CopiedFiles::remove(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (QFile::exists(path) && !QFile::remove(path))
            qDebug() << "CopiedFiles: cannot remove" << path;
    }
    m_paths.clear();
}
