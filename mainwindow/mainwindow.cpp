#include "mainwindow/mainwindow.h"

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(tr("Trelvik"));
}

MainWindow::~MainWindow() = default;
