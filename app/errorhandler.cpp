#include "app/errorhandler.h"

#include "app/clock.h"
#include "app/prompt.h"

#include <QFile>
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
    const QString message = QStringLiteral("Error in function: ") + function + QLatin1Char('\n')
                            + QStringLiteral("In query: ") + statement + QLatin1Char('\n') + QStringLiteral("Error: ")
                            + errorText;
    Prompt::warning(parent, tr("Error"), message);
    writeLog(function, errorText);
}

void ErrorHandler::writeLog(const QString &function, const QVariant &message)
{
    QFile log(QStringLiteral("Error.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&log);
    out << Clock::now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss  ")) << function << " :" << '\n'
        << message.toString() << '\n';
}
