#pragma once

#include <QObject>

// Operations on the catalogue as a whole. Clearing deletes every element and
// the category and location trees in one step and keeps the reference books
// (packages, providers, parameter definitions, units and their links).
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
};
