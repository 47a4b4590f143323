#include "app/autobackup.h"
#include "app/databaseupgrader.h"
#include "app/db_manipulator.h"
#include "bench/cataloguebenchmark.h"

// The whole-file operations: opening with the schema upgrade, clearing and
// backing up. No model holds the connection while they run, as at start-up
// and behind the main window's modal commands.

void CatalogueBenchmark::measureOpenUpgrade()
{
    measure(
        QStringLiteral("open_upgrade"),
        [this] { return openDefaultConnection() && DatabaseUpgrader().upgrade(); },
        [this] {
            closeDefaultConnection();
            return true;
        });
}

void CatalogueBenchmark::measureClear()
{
    measure(
        QStringLiteral("clear"), [] { return DB_Manipulator().clearDatabase(); },
        [this] { return restoreCatalogue(); });
    restoreCatalogue();
}

void CatalogueBenchmark::measureBackup()
{
    // A named backup is made at once, whatever the folder holds already.
    measure(QStringLiteral("backup"),
            [] { return AutoBackup(QStringLiteral("bench_backup")).checkBackup(); });
}
