#pragma once

#include <QObject>
#include <QVariant>

class QSqlError;
class QSqlQuery;
class QWidget;

// Reports a failed SQL statement the same way everywhere: a warning box naming
// the function, the statement and the driver's error (or, where the user can
// act on it, the cause in plain words), then a dated entry in "Error.log" in
// the working directory. It keeps no state; it is a QObject only
// for its translation context.
class ErrorHandler : public QObject
{
    Q_OBJECT

public:
    ErrorHandler() = delete;

    // Call right after the failed execution, before the query runs anything else.
    static void showSqlError(const QString &function, const QSqlQuery &query, QWidget *parent = nullptr);
    // For failures that have no query object of their own (a model's select, a commit).
    static void showSqlError(const QString &function, const QString &statement, const QSqlError &error,
                             QWidget *parent = nullptr);
    static void writeLog(const QString &function, const QVariant &message);
    // The failure in plain words when the user can act on it (another program
    // holds the catalogue, the disk is full); empty for any other failure.
    static QString plainMessage(const QSqlError &error);
    // What the user is told when another program keeps the catalogue locked.
    static QString busyMessage();
};
