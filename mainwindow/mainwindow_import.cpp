// The import command of the File menu.

#include "app/apppaths.h"
#include "app/prompt.h"
#include "catalogue/mastermodel.h"
#include "exchange/dialog_import.h"
#include "mainwindow/mainwindow.h"
#include "trees/treewidget_editable.h"
#include "ui_mainwindow.h"

#include <QDir>

void MainWindow::on_actionImport_triggered()
{
    // The workbook is read by the program itself, so there is nothing to
    // probe before the file is chosen.
    const QString fileName = Prompt::openFileName(this, tr("Select excel file"), AppPaths::programDir(),
                                                  QStringLiteral("*.xls *.xlsx"));
    if (fileName.isEmpty())
        return;
    Dialog_Import dialog(fileName, this);
    if (!dialog.loadError().isEmpty()) {
        Prompt::warning(
            this, tr("Import error"),
            tr("Cannot read \"%1\":\n%2").arg(QDir::toNativeSeparators(fileName), dialog.loadError()));
        return;
    }
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return;

    // The import adds entries to both trees: load them afresh and keep the
    // entries the user was on.
    for (auto [tree, table] : {std::pair{ui->treeWidget_category, QStringLiteral("Category")},
                               std::pair{ui->treeWidget_location, QStringLiteral("Location")}}) {
        const int current =
            tree->currentItem() ? tree->currentItem()->data(0, TreeWidget_Editable::IdRole).toInt() : 0;
        const QSignalBlocker blocker(tree);
        tree->clearTree();
        loadTree(tree, table);
        tree->selectItemById(current);
    }
    // New packages and providers need their names in the lists too.
    masterModel->selectRelations();
    masterModel->refresh();
    updateStatusBar();
    initMainMenu();
}
