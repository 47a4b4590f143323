#include "app/globalsettings.h"
#include "app/prompt.h"
#include "app/widgetstate.h"
#include "catalogue/headerview_master.h"
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "viewer/datasheetpreviewwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// Opened by relative name: the file lives in the working directory.
const QString configFile = QStringLiteral("config.ini");
} // namespace

void MainWindow::readSettings()
{
    QSettings settings(configFile, QSettings::IniFormat);
    const WindowSettings window = GlobalSettings::read(settings);
    WidgetState::restoreGeometry(this, window.mainWindowGeometry);
    WidgetState::restoreMainWindow(this, window.mainWindowState, 0);
    WidgetState::restoreSplitter(ui->splitter_vertical, GlobalSettings::splitterSizes);
    WidgetState::restoreSplitter(ui->splitter_horizontal, GlobalSettings::splitter2Sizes);
    commonDataGeometry = window.commonDataGeometry;
    commonDataSplitterSizes = window.commonDataSplitterSizes;
}

void MainWindow::writeSettings()
{
    // The viewer keeps its geometry when it is hidden; one still open now
    // would otherwise lose a move made since it was shown.
    if (previewWindow && previewWindow->isVisible())
        GlobalSettings::previewGeometry = previewWindow->saveGeometry();

    WindowSettings window;
    window.mainWindowGeometry = saveGeometry();
    window.mainWindowState = saveState(0);
    window.commonDataGeometry = commonDataGeometry;
    window.commonDataSplitterSizes = commonDataSplitterSizes;
    // Live headers still holding parameter columns are not saved: they exist
    // only when the database was lost before the tables could be emptied.
    window.elementsTableState = databaseLost ? GlobalSettings::elementsTableState
                                             : ui->tableView_elementsCommon->horizontalHeader()->saveState();
    window.elementsParametersTableState =
        databaseLost ? GlobalSettings::elementsParametersTableState
                     : ui->tableView_elementsParameters->horizontalHeader()->saveState();
    window.searchTableState = ui->tableView_search->horizontalHeader()->saveState();
    window.splitterSizes = ui->splitter_vertical->saveState();
    window.splitter2Sizes = ui->splitter_horizontal->saveState();

    QSettings settings(configFile, QSettings::IniFormat);
    GlobalSettings::write(settings, window);
    // The window is going away: without a word the layout and the settings
    // changed in this run would be lost unnoticed.
    if (settings.status() != QSettings::NoError) {
        Prompt::warning(
            nullptr, tr("Error"),
            tr("The settings could not be saved: the file \"%1\" cannot be written. The layout of "
               "the windows and the settings changed in this session are lost.")
                .arg(QDir::toNativeSeparators(QFileInfo(configFile).absoluteFilePath())));
    }
}
