// MainWindow: the export of the whole catalogue into a spreadsheet file.

#include "app/apppaths.h"
#include "app/db_manipulator.h"
#include "app/prompt.h"
#include "mainwindow/mainwindow.h"

#include <QDir>
#include <QFileInfo>

void MainWindow::on_actionAll_items_triggered()
{
    QString path =
        Prompt::saveFileName(this, tr("Save file as"), AppPaths::programDir() + QStringLiteral("/elements"),
                             QStringLiteral("*.xls"));
    if (path.isEmpty())
        return;
    // Not every file dialog adds the filter's suffix to a bare name. The
    // dialog asked about replacing the name it was given, not this one.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".xls");
        if (QFileInfo::exists(path) &&
            Prompt::question(
                this, tr("Save file as"),
                tr("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path))) !=
                QMessageBox::Yes)
            return;
    }
    // Failures are reported to the user by the export itself.
    DB_Manipulator manipulator(this);
    manipulator.exportToXls(path);
}
