#include "app/db_manipulator.h"

#include "app/errorhandler.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

namespace {

const QString clearFunction = QStringLiteral("DB_Manipulator::clearDatabase()");

// Shrinks the file to its content. SQLite refuses while any statement of the
// connection is unfinished, as one a model has not read to its end; closing
// the connection finalizes them all, so that case is retried once reopened.
bool compact(QSqlDatabase &db, QWidget *parent)
{
    const QString vacuum = QStringLiteral("VACUUM");
    if (QSqlQuery(db).exec(vacuum))
        return true;
    db.close();
    if (!db.open()) {
        ErrorHandler::showSqlError(clearFunction, QString(), db.lastError(), parent);
        return false;
    }
    QSqlQuery query(db);
    // Foreign keys are a setting of the connection, not of the file.
    if (query.exec(QStringLiteral("PRAGMA FOREIGN_KEYS=ON")) && query.exec(vacuum))
        return true;
    ErrorHandler::showSqlError(clearFunction, query, parent);
    return false;
}

} // namespace

DB_Manipulator::DB_Manipulator(QObject *parent) : QObject(parent)
{}

bool DB_Manipulator::clearDatabase()
{
    QWidget *parentWidget = qobject_cast<QWidget *>(parent());
    QSqlDatabase db = QSqlDatabase::database();
    QSqlQuery query(db);
    // A transaction of its own rather than a savepoint: the compaction cannot
    // run inside an outer transaction, and a clearing nested in one would be
    // undone by its rollback. BEGIN fails when one is open.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        ErrorHandler::showSqlError(clearFunction, query, parentWidget);
        return false;
    }
    // Parameter rows and the category links go with their parents (cascades).
    const QStringList statements = {QStringLiteral("DELETE FROM elements"),
                                    QStringLiteral("DELETE FROM Category"),
                                    QStringLiteral("DELETE FROM Location"), QStringLiteral("COMMIT")};
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            const QSqlError error = query.lastError();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            ErrorHandler::showSqlError(clearFunction, statement, error, parentWidget);
            return false;
        }
    }
    query.finish();
    // The catalogue is empty now whatever the compaction does; its failure
    // only leaves the file at its old size.
    compact(db, parentWidget);
    return true;
}
