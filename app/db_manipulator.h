#pragma once

#include <QObject>

// Operations on the catalogue as a whole. Clearing deletes every element and
// the category and location trees in one step and keeps the reference books
// (packages, providers, parameter definitions, units and their links). The
// export writes every element into a spreadsheet file; it is defined with the
// spreadsheet code (exchange/), which this folder does not otherwise know.
class DB_Manipulator : public QObject
{
    Q_OBJECT

public:
    explicit DB_Manipulator(QObject *parent = nullptr);

    // Deletes in one transaction, then compacts the file. False, after a
    // report, when nothing was deleted: the caller then shows what the
    // database still holds. Statements that models left unfinished are
    // finalized on the way, so the caller reloads its models afterwards.
    bool clearDatabase();

    // Writes every element into an .xls workbook at the path: one sheet
    // "elements", the column names in its first row, one element per row,
    // related rows by name. A previous file at the path is replaced only
    // once the new workbook is complete. False, after a warning, when
    // nothing was written: the query failed, the catalogue does not fit the
    // format, or the file could not be written.
    bool exportToXls(const QString &path);
};
