// trelvik-bench [--elements N] [--runs N] [--seed N] [--json]
// trelvik-bench --generate FILE [--elements N] [--seed N]
// Measures the program's costs on a generated catalogue against SQLite's own,
// or only writes the generated catalogue to FILE.

#include "bench/benchreport.h"
#include "bench/cataloguebenchmark.h"
#include "bench/cataloguegenerator.h"
#include "bench/viewerbenchmark.h"
#include "resources/resources.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The views need a GUI application; nothing is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window measured at start-up loads its icons, as the program does.
    initResources();
    QCoreApplication::setApplicationName(QStringLiteral("trelvik-bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures Trelvik on a generated catalogue."));
    parser.addHelpOption();
    const QCommandLineOption elementsOption(QStringLiteral("elements"), QStringLiteral("Number of elements."),
                                            QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs per measurement."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the generator."),
                                        QStringLiteral("N"),
                                        QString::number(CatalogueGenerator::defaultSeed));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print one JSON object."));
    const QCommandLineOption generateOption(QStringLiteral("generate"),
                                            QStringLiteral("Only write the catalogue to FILE."),
                                            QStringLiteral("FILE"));
    parser.addOptions({elementsOption, runsOption, seedOption, jsonOption, generateOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    const int elements = parser.value(elementsOption).toInt(&ok);
    const int runs = ok ? parser.value(runsOption).toInt(&ok) : 0;
    const quint64 seed = ok ? parser.value(seedOption).toULongLong(&ok) : 0;
    if (!ok || elements < 1 || runs < 1) {
        err << "--elements and --runs take a positive number, --seed a number.\n";
        return 2;
    }

    QString error;
    if (parser.isSet(generateOption)) {
        CatalogueGenerator generator(elements, seed);
        if (!generator.generate(parser.value(generateOption), &error)) {
            err << "cannot generate: " << error << '\n';
            return 1;
        }
        return 0;
    }

    BenchReport report(elements, runs);
#ifndef NDEBUG
    report.addInfo(QStringLiteral("Built without optimisation: configure with -DCMAKE_BUILD_TYPE=Release "
                                  "for figures that mean something."));
#endif
    {
        // First, so that the process's peak memory is the viewer's own.
        ViewerBenchmark viewer(runs, report);
        viewer.run();
    }
    {
        CatalogueBenchmark benchmark(elements, runs, seed, report);
        if (!benchmark.prepare(&error)) {
            err << "cannot prepare the catalogue: " << error << '\n';
            return 1;
        }
        benchmark.run();
    }
    if (parser.isSet(jsonOption))
        out << report.json() << '\n';
    else
        out << report.table();
    return report.anyFailed() ? 1 : 0;
}
