#pragma once

#include <QSqlDatabase>
#include <QString>

// Brings a catalogue written by an older version to the current schema. Runs
// at every start: missing columns and tables are added, a database of the old
// form (no "Units_Pointers") is converted once, and a few data fix-ups run.
// Every conversion runs in its own transaction and keeps the old table unless
// its rows were copied; failures are reported and never stop the start. A
// start that needs no change writes nothing.
class DatabaseUpgrader
{
public:
    explicit DatabaseUpgrader(const QSqlDatabase &db = QSqlDatabase::database());

    // True when every step succeeded; each failure has been reported.
    bool upgrade();

private:
    bool addColumnsIfMissing(const QString &table, const QStringList &definitions);
    bool createTableIfMissing(const QString &table, const QString &function);

    // The one-time conversion of the old form.
    bool convertOldForm();
    bool recreateCategoryPointers();
    bool recreateCategoryPackages();
    bool recreateCategoryProviders();
    bool recreateLinkTable(const QString &table, const QString &linkedColumn, const QString &linkedTable,
                           const QString &function);
    bool upgradeParamsTable();
    bool replaceUnits();

    // Run at every start; each looks before it writes.
    bool addMissingParameterColumns();
    bool addMissingParametersRows();
    bool removeNullNames();
    bool ensureParametersIndex();

    bool hasTable(const QString &table) const;
    QList<qint64> pointerIds() const;
    // Runs the statements as one change: on the first failure it is reported
    // and everything is rolled back.
    bool runInTransaction(const QString &function, const QStringList &statements);
    bool run(const QString &function, const QString &statement);

    QSqlDatabase m_db;
};
