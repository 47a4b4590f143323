/*
 * Checks ErrorHandler::showSqlError for a failed query and for a default-constructed one. The
 * failed query must raise one warning box titled "Error" with the function name, the query text
 * and the driver's error. It must also append to Error.log a line with a fixed Clock time and the
 * function name, followed by the error but not the query.
 */
#include "app/clock.h"
#include "app/errorhandler.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QSqlQuery>

class TestErrorHandler : public QObject
{
    Q_OBJECT

private slots:
    // Restores the default clock source so the fixed time cannot leak into other tests.
    void cleanup() { Clock::setSource({}); }

    void boxAndLogEntry()
    {
        CatalogueFixture catalogue;
        QVERIFY(catalogue.isOpen());
        // A fixed clock makes the log's header line predictable: day, month and year, then the
        // time.
        Clock::setSource([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        {
            QFile log(QStringLiteral("Error.log"));
            QVERIFY(log.open(QIODevice::WriteOnly));
            // Existing content proves the handler appends to the log instead of overwriting it.
            log.write("earlier\n");
        }

        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("In query: SELECT * FROM [nowhere]"));
        QSqlQuery query;
        QVERIFY(!query.exec(QStringLiteral("SELECT * FROM [nowhere]")));
        ErrorHandler::showSqlError(QStringLiteral("Test::run()"), query);
        VERIFY_PROMPTS(prompts);

        const Prompt::Message box = prompts.messages().first();
        QCOMPARE(box.title, QStringLiteral("Error"));
        QVERIFY(box.text.startsWith(QStringLiteral("Error in function: Test::run()\nIn query: ")));
        QVERIFY(box.text.contains(QStringLiteral("\nError: no such table: nowhere")));

        QFile log(QStringLiteral("Error.log"));
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromLocal8Bit(log.readAll());
        // The header holds the time, two spaces and the function name followed by " :", and it
        // follows the earlier line directly.
        QVERIFY(text.startsWith(QStringLiteral("earlier\n04.03.2026 05:06:07  Test::run() :\n")));
        QVERIFY(text.contains(QStringLiteral("no such table: nowhere")));
        QVERIFY(!text.contains(QStringLiteral("SELECT")));
        QVERIFY(text.endsWith(QLatin1Char('\n')));
    }

    void unpreparedQueryShowsEmptyStatement()
    {
        TempFolders folders;
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("In query: \nError: "));
        // A default-constructed QSqlQuery has neither text nor error, so both parts of the box are
        // empty.
        ErrorHandler::showSqlError(QStringLiteral("Test::none()"), QSqlQuery());
        VERIFY_PROMPTS(prompts);
    }
};

TRELVIK_TEST_MAIN(TestErrorHandler)
#include "tst_errorhandler.moc"
