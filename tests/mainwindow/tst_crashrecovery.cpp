#include "app/startup.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace {

// What the file must hold after a kill: for each fact the values it may have.
// A change reported done allows its value only; the change in flight when the
// process died may or may not have reached the file, so it adds its value.
class Expectations
{
public:
    // Reads one line of the writer (see crashwriter.cpp).
    void take(const QString &line)
    {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() < 2 || (f[0] != QLatin1String("BEGIN") && f[0] != QLatin1String("DONE")))
            return;
        const bool done = f[0] == QLatin1String("DONE");
        ++(done ? m_done : m_begun);
        m_inFlight.clear();
        const QString kind = f[1];
        const auto rest = [&f](int from) { return f.mid(from).join(QLatin1Char(' ')); };
        QList<QPair<QString, QString>> facts;
        if (kind == QLatin1String("ADD") && done) {
            facts = {{QStringLiteral("elements.Name.") + f[2], rest(3)},
                     {QStringLiteral("elements.Description.") + f[2],
                      QStringLiteral("first text of ") + f.last()}};
        } else if (kind == QLatin1String("EDIT")) {
            facts = {{QStringLiteral("elements.Description.") + f[2], rest(3)}};
        } else if (kind == QLatin1String("QTY")) {
            facts = {{QStringLiteral("elements.Quantity.") + f[2], f[3]}};
        } else if ((kind == QLatin1String("CATEGORY") || kind == QLatin1String("LOCATION")) && done) {
            const QString table =
                kind == QLatin1String("CATEGORY") ? QStringLiteral("Category") : QStringLiteral("Location");
            facts = {{table + QStringLiteral(".Name.") + f[2], rest(4)},
                     {table + QStringLiteral(".Parent_ID.") + f[2],
                      f[3] == QLatin1String("0") ? QString() : f[3]}};
        }
        for (const auto &fact : facts) {
            if (done)
                m_allowed[fact.first] = {fact.second};
            else
                m_inFlight.append(fact);
        }
    }

    // The process died: the change it had begun may have been committed.
    void processDied()
    {
        for (const auto &fact : qAsConst(m_inFlight)) {
            if (m_allowed.contains(fact.first))
                m_allowed[fact.first].insert(fact.second);
        }
        m_inFlight.clear();
    }

    // "table.column.id" -> allowed values (a null value stands for NULL).
    const QHash<QString, QSet<QString>> &allowed() const { return m_allowed; }
    int done() const { return m_done; }

private:
    QHash<QString, QSet<QString>> m_allowed;
    QList<QPair<QString, QString>> m_inFlight;
    int m_done = 0;
    int m_begun = 0;
};

QStringList rows(const QString &statement)
{
    QStringList result;
    QSqlQuery query;
    if (!query.exec(statement))
        return {QStringLiteral("failed: ") + statement};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

} // namespace

// The program is killed while it saves, again and again, on the same
// catalogue. Each time the file must open at start-up as it did before, be
// sound, and hold every change the program had finished.
class TestCrashRecovery : public QObject
{
    Q_OBJECT

private slots:
    void everyFinishedChangeSurvivesAKill()
    {
        const quint32 seed = qEnvironmentVariableIsSet("TRELVIK_CRASH_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("TRELVIK_CRASH_SEED"))
                                 : QRandomGenerator::global()->generate();
        qInfo("seed %u (set TRELVIK_CRASH_SEED to repeat)", seed);
        QRandomGenerator random(seed);

        CatalogueFixture catalogue;
        QVERIFY(catalogue.isOpen());
        catalogue.fillSample();
        closeCatalogue();

        Expectations expected;
        constexpr int rounds = 6;
        for (int round = 0; round < rounds; ++round) {
            QProcess writer;
            writer.setWorkingDirectory(catalogue.folders().workDir());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
            writer.setProcessEnvironment(environment);
            // Every fourth round on average dies while it starts; the others
            // after a number of finished changes, somewhere inside the next.
            const bool duringStart = random.bounded(4) == 0;
            const int killAfter = int(random.bounded(2u, 40u));
            const QString roundSeed = QString::number(random.generate());
            writer.start(QStringLiteral(TRELVIK_CRASHWRITER),
                         {catalogue.folders().programDir(), roundSeed, QStringLiteral("100000")});
            QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));

            int done = 0;
            QByteArray pending;
            const auto readLines = [&] {
                pending += writer.readAllStandardOutput();
                int end;
                while ((end = pending.indexOf('\n')) >= 0) {
                    const QString line = QString::fromUtf8(pending.left(end));
                    pending.remove(0, end + 1);
                    expected.take(line);
                    if (line.startsWith(QLatin1String("DONE")))
                        ++done;
                }
            };
            QElapsedTimer clock;
            clock.start();
            if (duringStart) {
                QThread::msleep(random.bounded(400u));
            } else {
                while (done < killAfter && writer.state() == QProcess::Running && clock.elapsed() < 120000) {
                    writer.waitForReadyRead(100);
                    readLines();
                }
                QThread::usleep(random.bounded(20000u));
            }
            QVERIFY2(writer.state() == QProcess::Running,
                     qPrintable(QStringLiteral("the writer ended by itself: ") +
                                QString::fromUtf8(writer.readAllStandardError())));
            writer.kill();
            QVERIFY(writer.waitForFinished());
            readLines();
            expected.processDied();
            qInfo("round %d: killed after %d finished changes%s", round, done,
                  duringStart ? " (while starting)" : "");

            checkCatalogue(expected);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d rounds, %d changes reported done", rounds, expected.done());
        QVERIFY(expected.done() > 0);
    }

private:
    static void closeCatalogue()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }

    void checkCatalogue(const Expectations &expected)
    {
        // Opened as the program opens it at start-up, which must accept it
        // without a word.
        ScriptedPrompts prompts;
        QVERIFY(connectDatabase());
        VERIFY_PROMPTS(prompts);
        struct Closer
        {
            ~Closer() { closeCatalogue(); }
        } closer;

        QCOMPARE(rows(QStringLiteral("PRAGMA integrity_check")), QStringList(QStringLiteral("ok")));
        QCOMPARE(rows(QStringLiteral("PRAGMA foreign_key_check")), QStringList());
        // An element is written with its parameters row in one step.
        QCOMPARE(rows(QStringLiteral("SELECT ID FROM elements e WHERE (SELECT COUNT(*) FROM Parameters p "
                                     "WHERE p.Element_ID = e.ID) <> 1")),
                 QStringList());
        // A new sub-category is written with its parent's links in one step
        // (nothing here changes the links of an existing category).
        QCOMPARE(rows(QStringLiteral(
                     "SELECT c.ID FROM Category c WHERE c.Name LIKE 'Category %' AND c.Parent_ID IS NOT NULL "
                     "AND (SELECT COUNT(*) FROM Category_Pointers l WHERE l.Category_ID = c.ID) <> "
                     "(SELECT COUNT(*) FROM Category_Pointers l WHERE l.Category_ID = c.Parent_ID)")),
                 QStringList());

        for (auto fact = expected.allowed().cbegin(); fact != expected.allowed().cend(); ++fact) {
            const QStringList key = fact.key().split(QLatin1Char('.'));
            QSqlQuery query;
            QVERIFY(query.prepare(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(key[1], key[0])));
            query.addBindValue(key[2].toLongLong());
            QVERIFY(query.exec());
            QVERIFY2(query.next(), qPrintable(fact.key() + QStringLiteral(" is gone")));
            const QString stored = query.isNull(0) ? QString() : query.value(0).toString();
            QVERIFY2(fact.value().contains(stored),
                     qPrintable(QStringLiteral("%1 holds \"%2\"").arg(fact.key(), stored)));
        }
    }
};

TRELVIK_TEST_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
