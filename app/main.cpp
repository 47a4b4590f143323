/*
 * Creates the application, records its version, loads resources, and hands runApplication a
 * factory that builds a parentless main window.
 */
#include "app/startup.h"
#include "mainwindow/mainwindow.h"
#include "resources/resources.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELVIK_VERSION));
    initResources();
    return runApplication(app, [] { return std::make_unique<MainWindow>(nullptr); });
}
