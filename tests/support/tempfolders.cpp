/*
 * Creates program/Base and work below one QTemporaryDir, points AppPaths at the program folder and
 * makes work the current folder; the destructor restores both.
 */
#include "tests/support/tempfolders.h"

#include "app/apppaths.h"

#include <QDir>

TempFolders::TempFolders()
    : m_previousWorkDir(QDir::currentPath())
{
    QDir root(m_root.path());
    root.mkpath(QStringLiteral("program/Base"));
    root.mkpath(QStringLiteral("work"));
    AppPaths::setProgramDir(programDir());
    QDir::setCurrent(workDir());
}

TempFolders::~TempFolders()
{
    // The body runs before m_root is destroyed, so the current folder has already left the
    // temporary tree when that tree is removed.
    QDir::setCurrent(m_previousWorkDir);
    AppPaths::setProgramDir(QString());
}

QString TempFolders::programDir() const { return m_root.path() + QStringLiteral("/program"); }

QString TempFolders::workDir() const { return m_root.path() + QStringLiteral("/work"); }

QString TempFolders::databasePath() const { return programDir() + QStringLiteral("/Base/store.sqlite"); }

QString TempFolders::path(const QString &relative) const { return m_root.path() + QLatin1Char('/') + relative; }
