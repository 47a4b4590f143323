/*
 * Turns a failed SQL statement into one warning box and one log entry. showSqlError uses
 * plainMessage's wording when there is one; otherwise it builds a technical message from the
 * function, the statement and the driver's text. After the box it logs the raw text, notes the
 * failure with CatalogueCloseMark, and lets SqlTransaction check the connection. The disk-full
 * helpers give catalogue writes and file writes the same wording.
 */
#include "app/errorhandler.h"

#include "app/catalogueclosemark.h"
#include "app/clock.h"
#include "app/prompt.h"
#include "app/sqlitecodes.h"
#include "app/sqlitehandle.h"
#include "app/sqltransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

void ErrorHandler::showSqlError(const QString &function, const QSqlQuery &query, QWidget *parent)
{
    showSqlError(function, query.lastQuery(), query.lastError(), parent);
}

void ErrorHandler::showSqlError(const QString &function, const QString &statement, const QSqlError &error,
                                QWidget *parent)
{
    const QString errorText = error.text();
    QString message = plainMessage(error);
    // An empty result means the failure has no plain wording, so the user sees the technical
    // details instead.
    if (message.isEmpty()) {
        message = QStringLiteral("Error in function: ") + function + QLatin1Char('\n') +
                  QStringLiteral("In query: ") + statement + QLatin1Char('\n') + QStringLiteral("Error: ") +
                  errorText;
    }
    Prompt::warning(parent, tr("Error"), message);
    // The log gets the driver's own text even when the box showed the plain words.
    writeLog(function, errorText);
    CatalogueCloseMark::noteFailure(error);
    // A window whose transaction the failure has undone closes now.
    SqlTransaction::checkConnection();
}

QString ErrorHandler::busyMessage()
{
    return tr("The catalogue is in use by another program, which keeps it locked, so it could not be read or "
              "changed just now. Try again when that program has finished.");
}

QString ErrorHandler::plainMessage(const QSqlError &error)
{
    if (SqlTransaction::isLostError(error))
        return tr("The change could not be written: an earlier failure has already undone the changes it "
                  "belonged to.");
    // A model that could not read the table's columns reports no SQLite code
    // of its own; a lock held by another program is the likeliest cause.
    const int code = SqliteCode::primary(error) != 0 || !SqliteHandle::isLockedByAnother()
                         ? SqliteCode::primary(error)
                         : int(SqliteCode::Busy);
    // For example, primary code 0 while another program holds the lock is treated as Busy. Code 0
    // with no such lock reaches default and yields an empty string.
    switch (code) {
    case SqliteCode::Busy:
    case SqliteCode::Locked:
        return busyMessage();
    case SqliteCode::Full:
        return diskFullMessage(tr("the catalogue"),
                               tr("the change could not be written and has not been made"));
    case SqliteCode::Corrupt:
    case SqliteCode::NotADatabase:
        return tr("The catalogue file is damaged (%1). Close the program and restore the catalogue from a "
                  "backup.")
            .arg(error.databaseText());
    case SqliteCode::IoError:
    case SqliteCode::NoMemory:
        return tr("The catalogue could not be written (%1): the change has not been made.")
            .arg(error.databaseText());
    default:
        return QString();
    }
}

QString ErrorHandler::diskFullMessage(const QString &holder, const QString &consequence)
{
    return tr("The disk that holds %1 is full: %2. Make room on the disk, then try again.")
        .arg(holder, consequence);
}

QString ErrorHandler::folderFullMessage(const QString &folder)
{
    return diskFullMessage(tr("the folder \"%1\"").arg(QDir::toNativeSeparators(folder)),
                           tr("the file could not be written"));
}

bool ErrorHandler::isDiskFull(const QFileDevice &file)
{
    // After a short write, NoError means the system cut the write short. Both that and
    // ResourceError get the full-disk wording.
    return file.error() == QFileDevice::NoError || file.error() == QFileDevice::ResourceError;
}

QString ErrorHandler::writeFailure(const QFileDevice &file)
{
    if (isDiskFull(file))
        return folderFullMessage(QFileInfo(file.fileName()).absolutePath());
    return file.errorString();
}

void ErrorHandler::writeLog(const QString &function, const QVariant &message)
{
    // The relative name puts the log in the current working directory. If opening fails, nothing
    // is logged, and the report that called this still goes ahead.
    QFile log(QStringLiteral("Error.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&log);
    // Each entry is a timestamp, the function name, and then the message on its own line. Append
    // keeps the earlier entries.
    out << Clock::now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss  ")) << function << " :" << '\n'
        << message.toString() << '\n';
}
