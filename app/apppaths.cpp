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

void setProgramDir(const QString &path) { overriddenDir = path; }

QString inProgramDir(const QString &relative) { return programDir() + QDir::separator() + relative; }

QString expandFolderSetting(const QString &setting)
{
    QString expanded = setting;
    return expanded.replace(QLatin1String("%AppDir%"), QDir::fromNativeSeparators(programDir()));
}

} // namespace AppPaths
