#pragma once

#include <QObject>
#include <QVariant>

class QFileDevice;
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

    // A full disk, in the words every such message uses: holder is what lies
    // on the disk ("the catalogue", "the folder ..."), consequence what could
    // not be done.
    static QString diskFullMessage(const QString &holder, const QString &consequence);
    // A file could not be written into folder for lack of room.
    static QString folderFullMessage(const QString &folder);
    // Whether a write to file that returned less than it was given failed for
    // lack of room. Qt 5 sets no error for
    // a write that the system cut short, which is how a full disk (or a file
    // size limit) stops an unbuffered write part-way; that and the system's
    // own "no space left" count.
    static bool isDiskFull(const QFileDevice &file);
    // Why such a write failed, in plain words: the full-disk message
    // naming the file's folder, or the system's text.
    static QString writeFailure(const QFileDevice &file);
};
