#include "app/autobackup.h"
#include "app/databaseupgrader.h"
#include "app/db_manipulator.h"
#include "app/processmemory.h"
#include "app/startup.h"
#include "bench/cataloguebenchmark.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

// The whole-file operations: opening with the schema upgrade, clearing,
// backing up and exporting. No model holds the connection while they run, as at start-up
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
    const auto backup = [] { return AutoBackup(QStringLiteral("bench_backup")).checkBackup(); };
    if (!measure(QStringLiteral("backup"), backup))
        return;

    // The most memory the backup holds beyond what the process held before.
    if (!ProcessMemory::resetPeak()) {
        m_report.skip(QStringLiteral("backup_peak_mb"),
                      QStringLiteral("the system does not tell peak memory"));
        return;
    }
    const double before = ProcessMemory::residentMegabytes();
    if (!backup()) {
        m_report.fail(QStringLiteral("backup_peak_mb"), QStringLiteral("the backup failed"));
        return;
    }
    m_report.add(
        QStringLiteral("backup_peak_mb"), BenchReport::Kind::Megabytes,
        ProcessMemory::peakResidentMegabytes() - before,
        QStringLiteral("peak resident memory during one backup, less that before it; catalogue %1 MB")
            .arg(QFileInfo(catalogueFile()).size() / (1024.0 * 1024.0), 0, 'f', 1));
}

void CatalogueBenchmark::measureExport()
{
    // "All items": the whole catalogue into an .xls file, which every run
    // replaces.
    const QString target = m_root.filePath(QStringLiteral("export.xls"));
    measure(QStringLiteral("export_xls"), [target] { return DB_Manipulator().exportToXls(target); });
}

void CatalogueBenchmark::measureStartup()
{
    // What main() does once the application object exists, up to the first
    // turn of the event loop with the window shown; then the window closes as
    // at shutdown (not timed). The application object itself cannot be made
    // twice in one process and is left out.
    const double ms = medianOf(
        [] {
            QElapsedTimer clock;
            clock.start();
            double shownAfter = -1;
            const int result = runApplication(*qApp, [&] {
                auto window = std::make_unique<MainWindow>(nullptr);
                QTimer::singleShot(0, qApp, [&] {
                    shownAfter = clock.nsecsElapsed() / 1e6;
                    QCoreApplication::quit();
                });
                return window;
            });
            return result == 0 ? shownAfter : -1.0;
        },
        [this] {
            closeDefaultConnection();
            return true;
        });
    if (ms < 0)
        m_report.fail(QStringLiteral("startup"),
                      QStringLiteral("the program reported a failure (see above)"));
    else
        m_report.add(QStringLiteral("startup"), BenchReport::Kind::Milliseconds, ms,
                     QStringLiteral("from runApplication() to the window shown, without QApplication"));
    closeDefaultConnection();
    openDefaultConnection();
}
