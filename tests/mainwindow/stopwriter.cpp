// A program that starts the way the real one does, runs one command that
// writes files through the main window, and stops at a chosen moment of it,
// for a test that kills it there and then starts the program again.
//
//   stopwriter <program folder> <moment> <command> <file> [<file>]
//
// The working directory is the caller's (config.ini lies there). Commands:
//   element <datasheet> <preview>  adds the element "Stopped element" with the
//                                  datasheet and the preview image
//   location <image>               gives the first location the image
//   package <image>                gives the first package the image in the
//                                  reference-books dialog, and saves it
//   export <workbook>              exports the catalogue to the workbook
// The moment is one the program's pending files report ("copied", "placed",
// "committed", "written"), or "chosen": the package's new image confirmed in
// the reference-books dialog, before Save. When it comes the program prints
// "STOPPED <moment>", flushed at once, and waits to be killed. A command that
// ends without the moment prints "FINISHED"; any message box ends the program
// with code 3, as nothing here should fail.

#include "app/apppaths.h"
#include "app/pendingfiles.h"
#include "app/prompt.h"
#include "app/startup.h"
#include "catalogue/dialog_editelement.h"
#include "mainwindow/mainwindow.h"
#include "reference/dialog_commondata.h"
#include "resources/resources.h"
#include "tests/mainwindow/childprogram.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "trees/treewidget_editable.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

using ChildProgram::fail;
using ChildProgram::say;

// Waits to be killed when the moment it is given is the one asked for.
PendingFiles::Checkpoint stopAt;

// Gives the first package an image, stops if asked to, and saves.
int choosePackageImage(QDialog &dialog)
{
    if (!chooseFirstPackageImage(dialog))
        fail(QStringLiteral("the package's image file could not be edited"));
    stopAt(QStringLiteral("chosen"));
    QTest::mouseClick(ChildProgram::child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
    return dialog.result();
}

// Answers the file dialogs with the files given, fills the element dialog
// and the reference-books dialog as the user would, and refuses every box.
class Answers : public Prompt::Handler
{
public:
    QQueue<QString> files;

    QMessageBox::StandardButton message(QWidget *, const Prompt::Message &message) override
    {
        fail(QStringLiteral("unexpected box: ") + message.title + QStringLiteral(": ") + message.text);
    }
    QStringList fileDialog(QWidget *, const Prompt::FileRequest &request) override
    {
        if (files.isEmpty())
            fail(QStringLiteral("unexpected file dialog: ") + request.caption);
        return {files.dequeue()};
    }
    int exec(QDialog &dialog) override
    {
        if (qobject_cast<Dialog_CommonData *>(&dialog))
            return choosePackageImage(dialog);
        if (!qobject_cast<Dialog_EditElement *>(&dialog))
            fail(QStringLiteral("unexpected dialog ") + QLatin1String(dialog.metaObject()->className()));
        ChildProgram::child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("Stopped element"));
        ChildProgram::child<QToolButton>(dialog, "toolButton_addDatasheet")->click();
        ChildProgram::child<QToolButton>(dialog, "toolButton_addPreview")->click();
        ChildProgram::child<QPushButton>(dialog, "pushButton_save")->click();
        return dialog.result();
    }
};

void run(MainWindow &window, const QString &command)
{
    if (command == QLatin1String("element")) {
        ChildProgram::child<QAction>(window, "actionAdd_element")->trigger();
    } else if (command == QLatin1String("location")) {
        auto *locations = ChildProgram::child<TreeWidget_Editable>(window, "treeWidget_location");
        if (!locations->topLevelItemCount())
            fail(QStringLiteral("no location"));
        locations->setCurrentItem(locations->topLevelItem(0));
        locations->addImage();
    } else if (command == QLatin1String("package")) {
        ChildProgram::child<QAction>(window, "actionReference")->trigger();
    } else if (command == QLatin1String("export")) {
        ChildProgram::child<QAction>(window, "actionAll_items")->trigger();
    } else {
        fail(QStringLiteral("unknown command ") + command);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    initResources();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5)
        fail(QStringLiteral("usage: stopwriter <program folder> <moment> <command> <file> [<file>]"));
    AppPaths::setProgramDir(arguments.at(1));
    const QString moment = arguments.at(2);
    const QString command = arguments.at(3);
    // Installed before start-up: a box there would otherwise wait for a user.
    Answers answers;
    for (const QString &file : arguments.mid(4))
        answers.files.enqueue(file);
    Prompt::setHandler(&answers);
    stopAt = [moment](const QString &reached) {
        if (reached != moment)
            return;
        say(QStringLiteral("STOPPED ") + moment);
        for (;;)
            QThread::sleep(1);
    };
    PendingFiles::setCheckpoint(stopAt);

    return runApplication(app, [command] {
        auto window = std::make_unique<MainWindow>(nullptr);
        QTimer::singleShot(0, window.get(), [command, w = window.get()] {
            run(*w, command);
            say(QStringLiteral("FINISHED"));
            QCoreApplication::quit();
        });
        return window;
    });
}
