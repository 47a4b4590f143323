/*
 * Resolves the program folder, taken from the override that setProgramDir stores or else from the
 * executable's folder, and turns folder settings into and out of their "%AppDir%" form. Every
 * function reads that one override, so changing it changes each path formed afterwards.
 */
#include "app/apppaths.h"

#include <QCoreApplication>
#include <QDir>

namespace AppPaths {
namespace {
QString overriddenDir;
}

QString programDir()
{
    return overriddenDir.isEmpty() ? QCoreApplication::applicationDirPath() : overriddenDir;
}

void setProgramDir(const QString &path)
{
    overriddenDir = path;
}

QString inProgramDir(const QString &relative)
{
    return programDir() + QDir::separator() + relative;
}

QString expandFolderSetting(const QString &setting)
{
    QString expanded = setting;
    return expanded.replace(QLatin1String("%AppDir%"), QDir::fromNativeSeparators(programDir()));
}

QString contractFolderSetting(const QString &path)
{
    const QString folder = QDir::fromNativeSeparators(path);
    const QString program = QDir::fromNativeSeparators(programDir());
    // Only a whole leading folder: "/opt/trelvik-data" is not inside "/opt/trelvik".
    if (program.isEmpty() || !folder.startsWith(program))
        return path;
    const QString rest = folder.mid(program.size());
    // Rest is empty for the folder itself or starts with "/"; for example, program "/opt/trelvik"
    // and folder "/opt/trelvik/b" give rest "/b" and so "%AppDir%/b".
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        return path;
    return QStringLiteral("%AppDir%") + rest;
}

} // namespace AppPaths
