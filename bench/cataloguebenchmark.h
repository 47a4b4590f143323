#pragma once

#include "bench/benchreport.h"
#include "bench/cataloguegenerator.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Runs every measurement on a generated catalogue in a temporary program
// folder, through the program's own classes, and the raw counterparts through
// SQLite's C interface. Each figure is the median of several runs after one
// warm-up; work that changes the file starts from a fresh copy each run.
class CatalogueBenchmark
{
public:
    CatalogueBenchmark(int elements, int runs, quint64 seed, BenchReport &report);
    ~CatalogueBenchmark();

    // Generates the catalogue and opens it the way start-up does.
    bool prepare(QString *errorMessage);
    void run();

private:
    // The median of the timed bodies in milliseconds, or a negative value when
    // a run failed. setup runs untimed before every run, the warm-up included.
    double median(const std::function<bool()> &body, const std::function<bool()> &setup = {});
    // The same for runs that time themselves: each returns its milliseconds,
    // or a negative value when it failed.
    double medianOf(const std::function<double()> &run, const std::function<bool()> &setup = {});
    // Reports name with the median of body, or as failed.
    bool measure(const QString &name, const std::function<bool()> &body,
                 const std::function<bool()> &setup = {}, const QString &note = QString());

    bool openDefaultConnection();
    void closeDefaultConnection();
    // Replaces the working catalogue with the generated one and reopens it.
    bool restoreCatalogue();

    // cataloguebenchmark_database.cpp
    void measureOpenUpgrade();
    void measureClear();
    void measureBackup();
    void measureExport();
    void measureStartup();
    // cataloguebenchmark_catalogue.cpp
    void measureLoads();
    void measureSearch();
    void measureDelete();
    // cataloguebenchmark_import.cpp
    void measureImport();

    // The catalogue's models, built as the main window builds them.
    struct Models;
    std::unique_ptr<Models> makeModels();

    QString programDir() const;
    QString catalogueFile() const;

    CatalogueGenerator m_generator;
    int m_runs;
    BenchReport &m_report;
    QTemporaryDir m_root;
    QString m_pristine;
    QString m_previousWorkDir;
    class Prompts;
    std::unique_ptr<Prompts> m_prompts;
};
