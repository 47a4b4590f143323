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

// A folder setting with every "%AppDir%" replaced by the program's folder
// (written with "/" separators).
QString expandFolderSetting(const QString &setting);

// The reverse, for a folder the user chose: a path inside the program's folder
// (or the folder itself) starts with "%AppDir%" instead, so the setting follows
// the program when its folder moves. Any other path, including one that spells
// the program's folder in other letter case, stays as it is.
QString contractFolderSetting(const QString &path);

} // namespace AppPaths
