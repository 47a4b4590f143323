// trelvik-newcatalogue PATH [--sample]
// Creates a new, empty catalogue at PATH (never over an existing file); with
// --sample, fills it with a small example catalogue.

#include "app/catalogueschema.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Runs the bundled script on path within one transaction. A line whose trimmed text ends with ';'
// closes a statement. On failure, error holds the failed statement with the driver's message, or
// the database's last error if it is still empty, and false is returned.
bool fillSample(const QString &path, QString *error)
{
    QFile script(QStringLiteral(":/sample/sample.sql"));
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("The sample script is missing.");
        return false;
    }
    bool ok = true;
    {
        // A named connection, so that removeDatabase can drop it. db and query live in this block,
        // so both are gone before the removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample"));
        db.setDatabaseName(path);
        ok = db.open() && db.transaction();
        QSqlQuery query(db);
        QString statement;
        const QStringList lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (!ok)
                break;
            // Only lines that begin with "--" are skipped; an indented comment line becomes part
            // of the statement.
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("--")))
                continue;
            statement += line + QLatin1Char('\n');
            // Text after the last ';' never reaches exec.
            if (!line.trimmed().endsWith(QLatin1Char(';')))
                continue;
            if (!query.exec(statement)) {
                *error = statement + query.lastError().text();
                ok = false;
            }
            statement.clear();
        }
        query.finish();
        // After any failure the commit is skipped.
        ok = ok && db.commit();
        if (!ok && error->isEmpty())
            *error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sample"));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Q_INIT_RESOURCE(sample);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    // Exit codes: 2 for usage, 1 for failure, 0 for success.
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: trelvik-newcatalogue PATH [--sample]\n";
        return 2;
    }
    const QString path = args.first();
    // The catalogue is built under PATH.new and renamed only when complete, so PATH never names a
    // half-built file.
    const QString temporary = path + QStringLiteral(".new");
    QString error;
    // A leftover PATH.new from an earlier run is removed first.
    QFile::remove(temporary);
    if (QFile::exists(path)) {
        err << path << " exists already; nothing was changed.\n";
        return 1;
    }
    // Short-circuit order: the sample is filled only into a created schema, and the rename runs
    // only after both succeed.
    if (!CatalogueSchema::createCatalogue(temporary, &error)
        || (args.contains(QStringLiteral("--sample")) && !fillSample(temporary, &error))
        || !QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        err << "cannot create " << path << ": " << error << '\n';
        return 1;
    }
    return 0;
}
