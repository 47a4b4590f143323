#include "app/startup.h"
#include "catalogue/dialog_editelement.h"
#include "mainwindow/mainwindow.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <QToolButton>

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

void writeFile(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file below the folder whose name says the program wrote it for a
// change in flight (scratch files, journals, locks).
QStringList inFlightFiles(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("~trelvik-*")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    return found;
}

// Runs the program with the command until it reaches the moment, and kills it
// there. Returns what it printed.
QString stopAndKill(const TempFolders &folders, const QString &moment, const QString &command,
                    const QStringList &files)
{
    QProcess writer;
    writer.setWorkingDirectory(folders.workDir());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    // The program's default language, and file names in it.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    writer.setProcessEnvironment(environment);
    writer.start(QStringLiteral(TRELVIK_STOPWRITER),
                 QStringList{folders.programDir(), moment, command} + files);
    if (!writer.waitForStarted())
        return writer.errorString();
    QString output;
    while (!output.contains(QLatin1Char('\n')) && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(1000);
        output += QString::fromUtf8(writer.readAllStandardOutput());
    }
    writer.kill();
    writer.waitForFinished();
    output += QString::fromUtf8(writer.readAllStandardOutput());
    // Why it ended by itself, if it did.
    if (!output.startsWith(QLatin1String("STOPPED")))
        output += QString::fromUtf8(writer.readAllStandardError());
    return output.trimmed();
}

// Starts the program again as the user does, runs use in its window and ends it.
void startAgain(const std::function<void(MainWindow &)> &use)
{
    constexpr int endedByTheTest = 7;
    const int code = runApplication(*qApp, [&use] {
        auto window = std::make_unique<MainWindow>(nullptr);
        QTimer::singleShot(0, window.get(), [&use, w = window.get()] {
            use(*w);
            QCoreApplication::exit(endedByTheTest);
        });
        return window;
    });
    QCOMPARE(code, endedByTheTest);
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

    // The program is stopped in the middle of a change that writes files, at
    // each moment after which other files lie on the disk, and started again:
    // then the files the catalogue names are there, and nothing else is.
    void aStoppedFileChangeLeavesOnlyWhatTheCatalogueNames_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("moment");
        // Whether the catalogue holds the change when the program stops.
        QTest::addColumn<bool>("committed");
        QTest::newRow("element: datasheet copied") << "element"
                                                   << "copied" << false;
        QTest::newRow("element: copies named") << "element"
                                               << "placed" << false;
        QTest::newRow("element: committed") << "element"
                                            << "committed" << true;
        QTest::newRow("location image: copied") << "location"
                                                << "copied" << false;
        QTest::newRow("location image: named") << "location"
                                               << "placed" << false;
        QTest::newRow("location image: committed") << "location"
                                                   << "committed" << true;
        // The reference-books dialog shows a package's new picture at once,
        // and is still open when the program stops.
        QTest::newRow("package image: copied") << "package"
                                               << "copied" << false;
        QTest::newRow("package image: named") << "package"
                                              << "placed" << false;
        QTest::newRow("package image: confirmed, not saved") << "package"
                                                             << "chosen" << false;
        QTest::newRow("package image: saved") << "package"
                                              << "committed" << true;
        QTest::newRow("export: workbook written") << "export"
                                                  << "written" << false;
    }

    void aStoppedFileChangeLeavesOnlyWhatTheCatalogueNames()
    {
        QFETCH(QString, command);
        QFETCH(QString, moment);
        QFETCH(bool, committed);
        CatalogueFixture catalogue;
        QVERIFY(catalogue.isOpen());
        catalogue.fillSample();
        closeCatalogue();
        const TempFolders &folders = catalogue.folders();
        const QString program = folders.programDir();
        // Large enough to be copied in several pieces, and named in Russian.
        const QString datasheet = folders.path(QStringLiteral("downloads/Справочник.pdf"));
        writeFile(datasheet, "%PDF-1.4\n" + QByteArray(3 << 20, 'd'));
        const QString image = folders.path(QStringLiteral("downloads/picture.png"));
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(image));
        const QString packageImage = folders.path(QStringLiteral("downloads/Корпус SOT-23.png"));
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(packageImage));
        const QString workbook = folders.path(QStringLiteral("exports/elements.xls"));
        writeFile(workbook, "the previous export");

        QStringList files{workbook};
        QString destination = folders.path(QStringLiteral("exports"));
        if (command == QLatin1String("element")) {
            files = QStringList{datasheet, image};
            destination = program + QStringLiteral("/Datasheet");
        } else if (command == QLatin1String("location")) {
            files = QStringList{image};
            destination = program + QStringLiteral("/Images_Location");
        } else if (command == QLatin1String("package")) {
            files = QStringList{packageImage};
            destination = program + QStringLiteral("/Images_Package");
        }
        const QString output = stopAndKill(folders, moment, command, files);
        QCOMPARE(output, QStringLiteral("STOPPED ") + moment);
        // Stopped where it should have: the copy under its scratch name, or
        // the copy under its own name.
        const QString expectedThere = moment == QLatin1String("copied") || moment == QLatin1String("written")
                                          ? QStringLiteral("~trelvik-scratch-")
                                          : QFileInfo(files.first()).fileName();
        QVERIFY2(entries(destination).join(QLatin1Char(',')).contains(expectedThere),
                 qPrintable(entries(destination).join(QLatin1Char(','))));

        ScriptedPrompts prompts;
        startAgain([](MainWindow &) {});
        VERIFY_PROMPTS(prompts);
        struct Closer
        {
            ~Closer() { closeCatalogue(); }
        } closer;
        QCOMPARE(inFlightFiles(folders.path(QString())), QStringList());
        const QStringList copied =
            committed ? QStringList(QFileInfo(files.first()).fileName()) : QStringList();
        if (command == QLatin1String("element")) {
            QCOMPARE(entries(destination), copied);
            QCOMPARE(entries(program + QStringLiteral("/Preview")),
                     committed ? QStringList(QStringLiteral("picture.png")) : QStringList());
            QCOMPARE(rows(QStringLiteral(
                         "SELECT Datasheet, Preview FROM elements WHERE Name = 'Stopped element'")),
                     committed ? QStringList(QStringLiteral("Справочник.pdf|picture.png")) : QStringList());
        } else if (command == QLatin1String("location")) {
            QCOMPARE(entries(destination), copied);
            QCOMPARE(rows(QStringLiteral("SELECT Image FROM Location WHERE Image IS NOT NULL")), copied);
        } else if (command == QLatin1String("package")) {
            QCOMPARE(entries(destination), copied);
            QCOMPARE(rows(QStringLiteral("SELECT Image FROM Packages WHERE Image <> ''")), copied);
        } else {
            QCOMPARE(entries(destination), QStringList(QStringLiteral("elements.xls")));
            QCOMPARE(readFile(workbook), QByteArray("the previous export"));
        }
        if (committed)
            return;
        if (command == QLatin1String("package")) {
            // Chosen again, the picture goes in as the first time: no question
            // about a file of the same name, which would be the lost copy.
            prompts.expectDialog([](QDialog &dialog) {
                if (!chooseFirstPackageImage(dialog))
                    return -1;
                QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_save")),
                                  Qt::LeftButton);
                return dialog.result();
            });
            prompts.expectFileDialog(packageImage);
            closeCatalogue();
            startAgain([](MainWindow &window) {
                window.findChild<QAction *>(QStringLiteral("actionReference"))->trigger();
            });
            VERIFY_PROMPTS(prompts);
            const QString name = QFileInfo(packageImage).fileName();
            QCOMPARE(rows(QStringLiteral("SELECT Image FROM Packages WHERE Image <> ''")), QStringList(name));
            QCOMPARE(entries(destination), QStringList(name));
            QCOMPARE(readFile(destination + QLatin1Char('/') + name), readFile(packageImage));
            QCOMPARE(inFlightFiles(folders.path(QString())), QStringList());
            return;
        }
        if (command != QLatin1String("element"))
            return;

        // Added again, the datasheet goes in as the first time: no question
        // about a file of the same name, which would be the lost copy.
        prompts.expectDialog([](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_name"))->setText(QStringLiteral("Again"));
            dialog.findChild<QToolButton *>(QStringLiteral("toolButton_addDatasheet"))->click();
            dialog.findChild<QToolButton *>(QStringLiteral("toolButton_addPreview"))->click();
            dialog.findChild<QPushButton *>(QStringLiteral("pushButton_save"))->click();
            return dialog.result();
        });
        prompts.expectFileDialog(datasheet);
        prompts.expectFileDialog(image);
        closeCatalogue();
        startAgain([](MainWindow &window) {
            window.findChild<QAction *>(QStringLiteral("actionAdd_element"))->trigger();
        });
        VERIFY_PROMPTS(prompts);
        QCOMPARE(rows(QStringLiteral("SELECT Datasheet, Preview FROM elements WHERE Name = 'Again'")),
                 QStringList(QStringLiteral("Справочник.pdf|picture.png")));
        QCOMPARE(readFile(destination + QStringLiteral("/Справочник.pdf")), readFile(datasheet));
        QCOMPARE(inFlightFiles(folders.path(QString())), QStringList());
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
