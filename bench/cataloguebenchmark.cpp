/*
 * Runs the catalogue measurements against a scratch copy of the program's folder layout. The
 * constructor installs a Prompts handler so that message boxes, file dialogs and dialogs during a
 * run are counted and not shown; the destructor removes it and puts back the program folder and
 * working folder. prepare() builds the folders under m_root, generates a catalogue once and copies
 * it into place, and restoreCatalogue() brings back that pristine copy. medianOf() runs one
 * warm-up round plus m_runs timed rounds, and measure() files the result in the report.
 */
#include "bench/cataloguebenchmark.h"

#include "app/apppaths.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "app/startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

// A message box during a measurement means the program reported a failure:
// it is printed and the measurement fails, instead of a box waiting for a
// click nobody will give. Questions (such as a confirmation to delete) are
// answered Yes.
class CatalogueBenchmark::Prompts : public Prompt::Handler
{
public:
    // Questions return Yes so that confirmations go ahead; anything else is printed to stderr and
    // counted, and Ok lets the caller carry on as if dismissed.
    QMessageBox::StandardButton message(QWidget *, const Prompt::Message &message) override
    {
        if (message.icon == QMessageBox::Question)
            return QMessageBox::Yes;
        QTextStream(stderr) << "message box: " << message.title << ": " << message.text << '\n';
        ++unexpected;
        return QMessageBox::Ok;
    }
    // An empty list is what a cancelled dialog returns; the request still counts as unexpected.
    QStringList fileDialog(QWidget *, const Prompt::FileRequest &request) override
    {
        QTextStream(stderr) << "file dialog: " << request.caption << '\n';
        ++unexpected;
        return {};
    }
    // Returns 0, the value of QDialog::Rejected, and counts the dialog.
    int exec(QDialog &) override
    {
        ++unexpected;
        return 0;
    }

    // Only ever increases; medianOf compares it before and after each round to catch a prompt
    // raised during that round.
    int unexpected = 0;
};

CatalogueBenchmark::CatalogueBenchmark(int elements, int runs, quint64 seed, BenchReport &report)
    : m_generator(elements, seed)
    , m_runs(runs)
    , m_report(report)
    , m_previousWorkDir(QDir::currentPath())
    , m_prompts(std::make_unique<Prompts>())
{
    // The handler stays owned by m_prompts; the destructor clears it in its body, before members
    // are destroyed.
    Prompt::setHandler(m_prompts.get());
}

CatalogueBenchmark::~CatalogueBenchmark()
{
    // The connection is closed first, while the program folder still points at the scratch
    // catalogue, and the global paths are put back afterwards.
    closeDefaultConnection();
    Prompt::setHandler(nullptr);
    AppPaths::setProgramDir(QString());
    QDir::setCurrent(m_previousWorkDir);
}

QString CatalogueBenchmark::programDir() const
{
    return m_root.filePath(QStringLiteral("program"));
}

QString CatalogueBenchmark::catalogueFile() const
{
    return databaseFilePath();
}

bool CatalogueBenchmark::prepare(QString *errorMessage)
{
    if (!m_root.isValid()) {
        *errorMessage = QStringLiteral("No temporary folder.");
        return false;
    }
    // The program folder with its catalogue, and a working folder of its own
    // for "Error.log", as the program keeps them.
    const QString work = m_root.filePath(QStringLiteral("work"));
    // Making work the current folder sends files the program writes relative to it, such as
    // "Error.log", into m_root.
    if (!QDir().mkpath(programDir() + QStringLiteral("/Base")) || !QDir().mkpath(work) ||
        !QDir::setCurrent(work)) {
        *errorMessage = QStringLiteral("Cannot lay out the program folder in %1.").arg(m_root.path());
        return false;
    }
    AppPaths::setProgramDir(programDir());
    GlobalSettings::backupDir = QStringLiteral("%AppDir%/Backup");

    // Kept outside the program folder as the pristine copy that restoreCatalogue() copies from.
    m_pristine = m_root.filePath(QStringLiteral("generated.sqlite"));
    QElapsedTimer timer;
    timer.start();
    if (!m_generator.generate(m_pristine, errorMessage))
        return false;
    m_report.addInfo(QStringLiteral("Generated in %1 s: %2 MB, seed %3.")
                         .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                         .arg(QFileInfo(m_pristine).size() / 1048576.0, 0, 'f', 1)
                         .arg(m_generator.seed()));
    if (!restoreCatalogue()) {
        *errorMessage = QStringLiteral("Cannot open the generated catalogue.");
        return false;
    }
    return true;
}

bool CatalogueBenchmark::openDefaultConnection()
{
    return connectDatabase();
}

void CatalogueBenchmark::closeDefaultConnection()
{
    // As the program leaves it at shutdown.
    noteCleanShutdown();
    {
        // Passing false looks up the connection without opening it, and the scope ends the handle
        // before removeDatabase, so no copy of the connection is still alive when it is removed.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

bool CatalogueBenchmark::restoreCatalogue()
{
    closeDefaultConnection();
    // QFile::copy does not overwrite an existing file, so the old catalogue is removed first,
    // after its connection was closed above.
    QFile::remove(catalogueFile());
    return QFile::copy(m_pristine, catalogueFile()) && openDefaultConnection();
}

double CatalogueBenchmark::median(const std::function<bool()> &body, const std::function<bool()> &setup)
{
    return medianOf(
        [&body] {
            QElapsedTimer timer;
            timer.start();
            const bool ok = body();
            // A failed body turns into -1, which medianOf treats as a failure of the whole
            // measurement; nsecsElapsed gives fractional milliseconds.
            return ok ? timer.nsecsElapsed() / 1e6 : -1.0;
        },
        setup);
}

double CatalogueBenchmark::medianOf(const std::function<double()> &run, const std::function<bool()> &setup)
{
    QList<double> times;
    // Round 0 is the warm-up: it is set up and checked like the others but its time is dropped, so
    // m_runs = 5 gives six runs and a median of five.
    for (int round = 0; round <= m_runs; ++round) {
        if (setup && !setup())
            return -1;
        const int unexpectedBefore = m_prompts->unexpected;
        const double ms = run();
        // A negative time or any prompt counted during the round fails the whole measurement, not
        // just the round.
        if (ms < 0 || m_prompts->unexpected != unexpectedBefore)
            return -1;
        if (round > 0)
            times << ms;
    }
    return BenchReport::median(times);
}

bool CatalogueBenchmark::measure(const QString &name, const std::function<bool()> &body,
                                 const std::function<bool()> &setup, const QString &note)
{
    const double ms = median(body, setup);
    // medianOf returns -1 both for a failed round and for no rounds, and either way it is reported
    // as a failure.
    if (ms < 0) {
        m_report.fail(name, QStringLiteral("the program reported a failure (see above)"));
        return false;
    }
    m_report.add(name, BenchReport::Kind::Milliseconds, ms, note);
    return true;
}

void CatalogueBenchmark::run()
{
    measureOpenUpgrade();
    measureLoads();
    measureSearch();
    measureDelete();
    measureExport();
    measureClear();
    measureBackup();
    measureImport();
    measureStartup();
}
