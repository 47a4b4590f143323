#include "app/startup.h"

#include "app/apppaths.h"
#include "app/cataloguecheck.h"
#include "app/catalogueclosemark.h"
#include "app/globalsettings.h"
#include "app/pendingfiles.h"
#include "app/prompt.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTranslator>
#include <QUrl>
#include <QWidget>

QString languageCode(const QString &languageFile)
{
    const int dot = languageFile.lastIndexOf(QLatin1Char('.'));
    QString code = dot < 0 ? QString() : languageFile.left(dot);
    const int underscore = code.indexOf(QLatin1Char('_'));
    if (underscore >= 0)
        code.remove(0, underscore + 1);
    return code;
}

QString databaseFilePath()
{
    return AppPaths::inProgramDir(QStringLiteral("Base/store.sqlite"));
}

bool connectDatabase()
{
    const CatalogueCloseMark closeMark(databaseFilePath());
    // Decided before the first read, which rolls back what a stopped run left.
    const bool closedCleanly = closeMark.matches();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    // "mode=rw" opens an existing file only: when the file is missing the open
    // fails instead of leaving an empty database behind.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(databaseFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    if (!db.open()) {
        Prompt::critical(nullptr, QStringLiteral("Error!"), db.lastError().text());
        return false;
    }
    // Nothing may write into a file that is not a catalogue, nor start on one
    // whose every later change would fail.
    const QString problem = CatalogueCheck(db, databaseFilePath(), !closedCleanly).problem();
    if (!problem.isEmpty()) {
        db.close();
        Prompt::critical(nullptr, QStringLiteral("Error!"), problem);
        return false;
    }
    closeMark.forget();
    qDebug() << "Database connect success: " << db.connectionName();
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA FOREIGN_KEYS=ON"));
}

void noteCleanShutdown()
{
    // The mark only records the file as it is: should anything still write
    // it, the next start finds it changed and checks it whole.
    if (QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen())
        CatalogueCloseMark(databaseFilePath()).write();
}

void createDataFolders()
{
    const QString programDir = AppPaths::programDir();
    for (const char *folder : {"/Preview", "/Images_Location", "/Images_Package", "/Backup"}) {
        const QString path = programDir + QLatin1String(folder);
        if (!QDir(path).exists())
            QDir().mkpath(path);
    }
}

int runApplication(QApplication &app, const MainWindowFactory &makeMainWindow)
{
    QCoreApplication::addLibraryPath(AppPaths::inProgramDir(QStringLiteral("plugins")));
    QCoreApplication::addLibraryPath(AppPaths::inProgramDir(QStringLiteral("lib")));

    // Declared in this order so that they are destroyed after the window, in reverse.
    QTranslator programTranslator;
    QTranslator baseTranslator;
    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    GlobalSettings::language = GlobalSettings::readLanguage(settings);

    const QString languageDir = AppPaths::inProgramDir(QStringLiteral("Language/"));
    programTranslator.load(languageDir + GlobalSettings::language);
    QCoreApplication::installTranslator(&programTranslator);

    const QString code = languageCode(GlobalSettings::language);
    if (baseTranslator.load(QStringLiteral("qtbase_") + code + QStringLiteral(".qm"), languageDir))
        QCoreApplication::installTranslator(&baseTranslator);
    QTranslator reportTranslator;
    if (reportTranslator.load(QStringLiteral("limereport_") + code + QStringLiteral(".qm"), languageDir))
        QCoreApplication::installTranslator(&reportTranslator);

    if (!connectDatabase()) {
        Prompt::critical(nullptr, QStringLiteral("Error!"),
                         QStringLiteral("No base connection! Exiting program"));
        return failedStartExitCode;
    }
    createDataFolders();
    // Before anything writes: files of a change the last run did not finish,
    // each looked for only in the folder its kind uses.
    GlobalSettings::readFolders(settings);
    PendingFiles::removeLeftovers(QSqlDatabase::database());

    std::unique_ptr<QWidget> window = makeMainWindow();
    window->show();
    const int result = app.exec();
    window.reset();
    noteCleanShutdown();
    return result;
}
