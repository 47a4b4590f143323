#pragma once

#include <QString>

// The program's folder, where the database, the translations and the data
// folders live. It is the executable's folder unless a test points it at a
// temporary one.
namespace AppPaths {

QString programDir();
// An empty path restores the executable's folder.
void setProgramDir(const QString &path);

// Program folder + native separator + relative path, as start-up forms its paths.
QString inProgramDir(const QString &relative);

} // namespace AppPaths
