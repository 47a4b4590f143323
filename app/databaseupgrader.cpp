#include "app/databaseupgrader.h"

#include "app/catalogueschema.h"
#include "app/errorhandler.h"
#include "app/sqltransaction.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The statement of the new-catalogue schema that creates a table, so that a
// converted file gets exactly the definitions a new one has.
QString schemaCreateStatement(const QString &table)
{
    const QString prefix = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (");
    const QStringList statements = CatalogueSchema::statements();
    for (const QString &statement : statements) {
        if (statement.startsWith(prefix))
            return statement;
    }
    return QString();
}

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// A column name read from the file, written into a statement as a quoted
// identifier: whatever it holds, it stays one name.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString valueColumn(qint64 pointerId)
{
    return QStringLiteral("Parameter_") + QString::number(pointerId);
}

} // namespace

DatabaseUpgrader::DatabaseUpgrader(const QSqlDatabase &db) : m_db(db)
{}

bool DatabaseUpgrader::upgrade()
{
    bool ok = true;
    // Elements gain Preview, Note and Note_FileID in this order: the catalogue
    // addresses them as its columns 12 to 14. Note is TEXT, so that a note
    // such as "007" is kept as typed.
    ok = addColumnsIfMissing(
             QStringLiteral("elements"),
             {QStringLiteral("Preview TEXT"), QStringLiteral("Note TEXT"),
              QStringLiteral("Note_FileID INTEGER REFERENCES Files (ID) ON DELETE SET NULL")}) &&
         ok;
    ok = addColumnsIfMissing(QStringLiteral("Providers"), {QStringLiteral("Link TEXT")}) && ok;
    ok = addColumnsIfMissing(QStringLiteral("Location"), {QStringLiteral("Image TEXT")}) && ok;
    ok = addColumnsIfMissing(QStringLiteral("Category"), {QStringLiteral("Image TEXT")}) && ok;
    ok = addColumnsIfMissing(QStringLiteral("Pointers"), {QStringLiteral("Description TEXT")}) && ok;
    ok = addColumnsIfMissing(QStringLiteral("Packages"), {QStringLiteral("Image TEXT")}) && ok;

    ok = convertOldForm() && ok;

    // An unconverted "Units" is the old form and must not look like a current
    // one, or the next start would keep it.
    if (hasTable(QStringLiteral("Units_Pointers"))) {
        ok = addColumnsIfMissing(QStringLiteral("Units"), {QStringLiteral("Parent_ID INTEGER"),
                                                           QStringLiteral("Factor INTEGER DEFAULT (0)")}) &&
             ok;
    }
    ok = addMissingParameterColumns() && ok;
    ok = addMissingParametersRows() && ok;
    ok = removeNullNames() && ok;
    ok =
        createTableIfMissing(QStringLiteral("Column_Names"), QStringLiteral("DatabaseUpgrader::upgrade()")) &&
        ok;
    ok = createTableIfMissing(QStringLiteral("Files"), QStringLiteral("DatabaseUpgrader::upgrade()")) && ok;
    ok = ensureParametersIndex() && ok;
    return ok;
}

bool DatabaseUpgrader::addColumnsIfMissing(const QString &table, const QStringList &definitions)
{
    const QSqlRecord record = m_db.record(table);
    if (record.isEmpty())
        return true; // no such table: nothing to extend
    bool ok = true;
    for (const QString &definition : definitions) {
        const QString column = definition.section(QLatin1Char(' '), 0, 0);
        if (record.contains(column))
            continue;
        ok = run(QStringLiteral("DatabaseUpgrader::addColumnsIfMissing()"),
                 QStringLiteral("ALTER TABLE ") + bracketed(table) + QStringLiteral(" ADD COLUMN ") +
                     definition) &&
             ok;
    }
    return ok;
}

bool DatabaseUpgrader::createTableIfMissing(const QString &table, const QString &function)
{
    return hasTable(table) || run(function, schemaCreateStatement(table));
}

bool DatabaseUpgrader::convertOldForm()
{
    if (hasTable(QStringLiteral("Units_Pointers")))
        return true;
    // "Units_Pointers" is created last and only after every rebuild succeeded:
    // it marks the conversion as done, so a failed one is tried again at the
    // next start. Repeating a rebuild that did succeed changes nothing.
    return recreateCategoryPointers() && recreateCategoryPackages() && recreateCategoryProviders() &&
           upgradeParamsTable() && replaceUnits();
}

bool DatabaseUpgrader::recreateCategoryPointers()
{
    return recreateLinkTable(QStringLiteral("Category_Pointers"), QStringLiteral("Pointer_ID"),
                             QStringLiteral("Pointers"),
                             QStringLiteral("DatabaseUpgrader::recreateCategoryPointers()"));
}

bool DatabaseUpgrader::recreateCategoryPackages()
{
    return recreateLinkTable(QStringLiteral("Category_Packages"), QStringLiteral("Package_ID"),
                             QStringLiteral("Packages"),
                             QStringLiteral("DatabaseUpgrader::recreateCategoryPackages()"));
}

bool DatabaseUpgrader::recreateCategoryProviders()
{
    return recreateLinkTable(QStringLiteral("Category_Providers"), QStringLiteral("Provider_ID"),
                             QStringLiteral("Providers"),
                             QStringLiteral("DatabaseUpgrader::recreateCategoryProviders()"));
}

bool DatabaseUpgrader::recreateLinkTable(const QString &table, const QString &linkedColumn,
                                         const QString &linkedTable, const QString &function)
{
    if (!hasTable(table))
        return run(function, schemaCreateStatement(table));
    // Rows are copied in their old order, so they are renumbered in it and
    // every category keeps the order of its parameter columns. A link whose
    // category or linked row is gone cannot be shown anywhere and would break
    // the new references, so it is left behind on purpose.
    const QString copy =
        QStringLiteral("INSERT INTO %1 (Category_ID,%2) SELECT Category_ID,%2 FROM temp_table "
                       "WHERE Category_ID IN (SELECT ID FROM Category) "
                       "AND %2 IN (SELECT ID FROM %3) ORDER BY rowid")
            .arg(table, linkedColumn, linkedTable);
    return runInTransaction(function,
                            {QStringLiteral("ALTER TABLE %1 RENAME TO temp_table").arg(table),
                             schemaCreateStatement(table), copy, QStringLiteral("DROP TABLE temp_table")});
}

bool DatabaseUpgrader::upgradeParamsTable()
{
    const QString function = QStringLiteral("DatabaseUpgrader::upgradeParamsTable()");
    QString create = schemaCreateStatement(QStringLiteral("Parameters"));
    QStringList statements;
    QStringList unplaced;
    if (hasTable(QStringLiteral("Parameters"))) {
        QSet<QString> definedColumns;
        for (const qint64 id : pointerIds())
            definedColumns.insert(valueColumn(id).toLower());
        // The driver reads the columns with a statement of its own that is
        // finished here, before the table is renamed and dropped.
        const QSqlRecord old = m_db.record(QStringLiteral("Parameters"));
        QStringList copied = {QStringLiteral("[ID]"), QStringLiteral("[Element_ID]")};
        if (old.contains(QStringLiteral("ParamID_UnitID")))
            copied << QStringLiteral("[ParamID_UnitID]");
        QStringList definitions;
        for (int i = 0; i < old.count(); ++i) {
            const QString name = old.fieldName(i);
            if (copied.contains(bracketed(name), Qt::CaseInsensitive))
                continue;
            copied << quoted(name);
            if (definedColumns.contains(name.toLower())) {
                definitions << quoted(name) + QStringLiteral(" REAL");
            } else {
                // No parameter shows these values; they are kept as they are
                // (no declared type converts them), for the user to recover.
                definitions << quoted(name);
                unplaced << name;
            }
        }
        create.chop(1);
        for (const QString &definition : qAsConst(definitions))
            create += QStringLiteral(", ") + definition;
        create += QLatin1Char(')');
        const QString columns = copied.join(QLatin1Char(','));
        // A row of a deleted element cannot be shown and would break the new
        // reference to "elements"; it is left behind on purpose.
        statements << QStringLiteral("ALTER TABLE Parameters RENAME TO Parameters_backup") << create
                   << QStringLiteral("INSERT INTO Parameters (%1) SELECT %1 FROM Parameters_backup "
                                     "WHERE Element_ID IN (SELECT ID FROM elements)")
                          .arg(columns)
                   << QStringLiteral("DROP TABLE Parameters_backup");
    } else {
        statements << create;
    }
    // The renamed table took the index with it; the drop removed it.
    statements << CatalogueSchema::parametersIndexStatement;

    if (!runInTransaction(function, statements))
        return false;
    for (const QString &name : qAsConst(unplaced)) {
        ErrorHandler::writeLog(function, QStringLiteral("The column \"%1\" of \"Parameters\" belongs to no "
                                                        "parameter definition. Its values are kept in that "
                                                        "column but not shown.")
                                             .arg(name));
    }
    return true;
}

bool DatabaseUpgrader::replaceUnits()
{
    const QString function = QStringLiteral("DatabaseUpgrader::replaceUnits()");
    const QSqlRecord units = m_db.record(QStringLiteral("Units"));
    QStringList statements;
    // Units of the old form have no base units and factors and cannot be used;
    // they go, and so do the unit entries that named them, or a new unit that
    // reuses an old ID would be attached to values it never described. A table
    // that already has the current form is kept with what refers to it.
    if (!units.contains(QStringLiteral("Parent_ID")) || !units.contains(QStringLiteral("Factor"))) {
        if (!units.isEmpty())
            statements << QStringLiteral("DROP TABLE Units");
        statements << schemaCreateStatement(QStringLiteral("Units"))
                   << QStringLiteral(
                          "UPDATE Parameters SET ParamID_UnitID = NULL WHERE ParamID_UnitID IS NOT NULL");
    }
    statements << schemaCreateStatement(QStringLiteral("Units_Pointers"));

    return runInTransaction(function, statements);
}

bool DatabaseUpgrader::addMissingParameterColumns()
{
    // Every category load names the value column of each of its parameters;
    // one missing column would make every such load fail.
    if (!hasTable(QStringLiteral("Parameters")))
        return true;
    const QSqlRecord record = m_db.record(QStringLiteral("Parameters"));
    QStringList statements;
    for (const qint64 id : pointerIds()) {
        if (!record.contains(valueColumn(id)))
            statements
                << QStringLiteral("ALTER TABLE [Parameters] ADD COLUMN [%1] REAL").arg(valueColumn(id));
    }
    return statements.isEmpty() ||
           runInTransaction(QStringLiteral("DatabaseUpgrader::addMissingParameterColumns()"), statements);
}

bool DatabaseUpgrader::addMissingParametersRows()
{
    // The catalogue lists elements joined with their "Parameters" row; an
    // element without one would be invisible. Looked for first, so that a
    // start that needs no change writes nothing.
    const QString function = QStringLiteral("DatabaseUpgrader::addMissingParametersRows()");
    const QString missing =
        QStringLiteral("SELECT [ID] FROM [elements] EXCEPT SELECT [Element_ID] FROM [Parameters]");
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT EXISTS (") + missing + QLatin1Char(')')) || !query.next()) {
        ErrorHandler::showSqlError(function, query);
        return false;
    }
    if (!query.value(0).toBool())
        return true;
    query.finish();
    return run(function, QStringLiteral("INSERT INTO [Parameters] ([Element_ID]) SELECT [ID] FROM [elements] "
                                        "WHERE [ID] IN (") +
                             missing + QLatin1Char(')'));
}

QList<qint64> DatabaseUpgrader::pointerIds() const
{
    QList<qint64> ids;
    QSqlQuery query(m_db);
    if (query.exec(QStringLiteral("SELECT [ID] FROM [Pointers] ORDER BY [ID]"))) {
        while (query.next())
            ids << query.value(0).toLongLong();
    }
    return ids;
}

bool DatabaseUpgrader::removeNullNames()
{
    const QString function = QStringLiteral("DatabaseUpgrader::removeNullNames()");
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM Packages WHERE Name IS NULL"))) {
        ErrorHandler::showSqlError(function, query);
        return false;
    }
    if (!query.next() || query.value(0).toInt() == 0)
        return true;
    query.finish();
    // Nameless packages cannot be chosen or shown; their elements are left
    // without a package. Nameless providers are cleared along with them.
    const QStringList statements = {
        QStringLiteral("UPDATE elements SET Package_ID = NULL "
                       "WHERE Package_ID IN (SELECT ID FROM Packages WHERE Name IS NULL)"),
        QStringLiteral("UPDATE elements SET Provider_ID = NULL "
                       "WHERE Provider_ID IN (SELECT ID FROM Providers WHERE Name IS NULL)"),
        QStringLiteral("DELETE FROM [Packages] WHERE Name IS NULL"),
        QStringLiteral("DELETE FROM [Providers] WHERE Name IS NULL")};
    return runInTransaction(function, statements);
}

bool DatabaseUpgrader::ensureParametersIndex()
{
    // Without it every deletion of an element scans the whole of "Parameters".
    if (!hasTable(QStringLiteral("Parameters")))
        return true;
    QSqlQuery query(m_db);
    if (query.exec(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'Parameters_Element_ID'")) &&
        query.next())
        return true;
    query.finish();
    return run(QStringLiteral("DatabaseUpgrader::ensureParametersIndex()"),
               CatalogueSchema::parametersIndexStatement);
}

bool DatabaseUpgrader::hasTable(const QString &table) const
{
    return m_db.tables().contains(table, Qt::CaseInsensitive);
}

bool DatabaseUpgrader::runInTransaction(const QString &function, const QStringList &statements)
{
    SqlTransaction transaction(m_db);
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
        return false;
    }
    for (const QString &statement : statements) {
        if (!run(function, statement))
            return false; // rolled back by the guard
    }
    if (transaction.commit())
        return true;
    ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError());
    return false;
}

bool DatabaseUpgrader::run(const QString &function, const QString &statement)
{
    QSqlQuery query(m_db);
    if (query.exec(statement))
        return true;
    ErrorHandler::showSqlError(function, query);
    return false;
}
