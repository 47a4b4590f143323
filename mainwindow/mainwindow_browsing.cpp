#include "mainwindow/mainwindow.h"

// The browsing, moving and search slots that the constructor connects. Their
// behaviour comes with the browsing issue (issue 10): until then they accept
// their signals and do nothing, so every connection is already in place.

void MainWindow::elementsRowChanged(const QModelIndex &, const QModelIndex &)
{}

void MainWindow::elementsParametersRowChanged(const QModelIndex &, const QModelIndex &)
{}

void MainWindow::updateSelectedCount(const QItemSelection &, const QItemSelection &)
{}

void MainWindow::elementsTableHeader_customContextMenuRequested(const QPoint &)
{}

void MainWindow::elementsTableHeaderParams_customContextMenuRequested(const QPoint &)
{}

void MainWindow::showDocument(const QString &)
{}

void MainWindow::showDocumentList(const QStringList &)
{}

void MainWindow::changeCategory(const QVariant &)
{}

void MainWindow::changeLocation(const QVariant &)
{}

void MainWindow::internalChangeLocation(const QVariant &)
{}

void MainWindow::deleteCategory()
{}

void MainWindow::deleteLocation()
{}

void MainWindow::startSearch()
{}
