/*
 * Builds a new catalogue file from the schema script in the library's resources. statements()
 * splits the script into single statements, fillNewFile runs them all in one transaction on its
 * own connection, and createCatalogue does this on a ".partial" file that is renamed to the target
 * only once the commit succeeded. On any failure the partial file is removed, and the reason goes
 * into errorMessage when one is given.
 */
#include "app/catalogueschema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// The schema script is a resource of this static library; nothing else would
// pull its object file in.
static void initSchemaResource()
{
    // The static initialiser runs Q_INIT_RESOURCE once per process, however often statements() is
    // called.
    static const bool registered = [] {
        Q_INIT_RESOURCE(app);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace CatalogueSchema {

QStringList statements()
{
    initSchemaResource();
    QFile script(QStringLiteral(":/sql/schema.sql"));
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList result;
    QString current;
    const QStringList lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // Only whole lines that start with "--" are skipped; a comment after code on the same line
        // stays in the statement.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        // Lines are joined with one space, and a statement ends only where a line ends with ";".
        // For example, "CREATE TABLE a (" and "x);" give "CREATE TABLE a ( x)". Text after the
        // last ";" is dropped.
        current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + trimmed;
        if (current.endsWith(QLatin1Char(';'))) {
            current.chop(1);
            result << current;
            current.clear();
        }
    }
    return result;
}

namespace {

bool fail(QString *errorMessage, const QString &text)
{
    if (errorMessage)
        *errorMessage = text;
    return false;
}

bool fillNewFile(const QString &path, QString *errorMessage)
{
    const QString connection = QStringLiteral("trelvik-create-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            ok = fail(errorMessage, db.lastError().text());
        } else {
            const QStringList all = statements();
            if (all.isEmpty())
                ok = fail(errorMessage, QStringLiteral("The schema script is missing."));
            QSqlQuery query(db);
            // When the script is empty, ok is already false, so no transaction is begun and the
            // loop runs nothing.
            ok = ok && db.transaction();
            for (const QString &statement : all) {
                if (!ok)
                    break;
                if (!query.exec(statement))
                    ok = fail(errorMessage, statement + QStringLiteral(": ") + query.lastError().text());
            }
            query.finish();
            if (ok && !db.commit())
                ok = fail(errorMessage, db.lastError().text());
            if (!ok)
                db.rollback();
            db.close();
        }
    }
    // The inner block has destroyed the QSqlDatabase handle, so the connection can be removed
    // here.
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

bool createCatalogue(const QString &path, QString *errorMessage)
{
    if (QFileInfo::exists(path))
        return fail(errorMessage, QStringLiteral("%1 exists already.").arg(path));
    const QString partial = path + QStringLiteral(".partial");
    // A partial file left by an earlier attempt is removed, so the script runs on a fresh file.
    QFile::remove(partial);
    if (!fillNewFile(partial, errorMessage)) {
        QFile::remove(partial);
        return false;
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return fail(errorMessage, QStringLiteral("Cannot create %1.").arg(path));
    }
    return true;
}

} // namespace CatalogueSchema
