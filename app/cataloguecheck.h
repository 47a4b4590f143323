#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

class QSqlError;

// Decides, before anything is written, whether the file opened as the
// catalogue is one this program can work on: an SQLite database, complete and
// undamaged, holding the tables of the current form or of an older form the upgrade
// knows, writable in place and not held by another program. It reads only;
// its one write test is rolled back before it reaches the file.
class CatalogueCheck
{
    Q_DECLARE_TR_FUNCTIONS(CatalogueCheck)

public:
    // db is open on path. readEveryPage: look for damage in every page, not
    // only in the header and the tables' definitions.
    CatalogueCheck(const QSqlDatabase &db, const QString &path, bool readEveryPage = true);

    // What keeps the file from serving as the catalogue, as a message naming
    // it; empty when it can.
    QString problem() const;

private:
    QString contentProblem() const;
    QString headerProblem() const;
    QString tablesProblem() const;
    QString damageProblem() const;
    QString writingProblem() const;
    // The message for a statement that failed on the file.
    QString failure(const QSqlError &error) const;
    QString folderProblem(const QSqlError &error) const;

    QSqlDatabase m_db;
    QString m_path;
    bool m_readEveryPage;
};
