#pragma once

#include <QString>

#include <functional>
#include <memory>

class QApplication;
class QWidget;

// Start-up: the library path, the translations, the one database connection,
// the data folders and the removal of what a stopped run left behind, then
// the main window and the event loop.

// A start that could not open the catalogue ends with this code.
constexpr int failedStartExitCode = 1;

// "trelvik_ru.qm" -> "ru": cut at the last ".", then drop up to the first "_".
QString languageCode(const QString &languageFile);

// The catalogue file: program folder + "Base/store.sqlite".
QString databaseFilePath();

// Opens the default connection on the existing catalogue file (a missing file
// is never created), makes sure it is a catalogue the program can change, and
// switches foreign keys on. A refused file is reported and left as it was.
bool connectDatabase();

// Notes the catalogue as closed cleanly once nothing of this run writes it
// any more, so that the next start need not read all of it (see
// CatalogueCloseMark).
void noteCleanShutdown();

// Creates the fixed data folders of the program folder where missing.
void createDataFolders();

using MainWindowFactory = std::function<std::unique_ptr<QWidget>()>;

// Everything main() does once the application object exists; returns the
// process exit code. The window is built by the factory once the database is open.
int runApplication(QApplication &app, const MainWindowFactory &makeMainWindow);
