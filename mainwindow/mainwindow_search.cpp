#include "app/errorhandler.h"
#include "app/prompt.h"
#include "app/sqlquerymodel_base.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/elementsearch.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/mainwindow.h"
#include "trees/treewidget_editable.h"
#include "ui_mainwindow.h"

#include <QSqlError>
#include <QSqlQuery>

void MainWindow::startSearch()
{
    // The modes are told apart by their place in the list, which holds in
    // every language.
    const int mode = ui->comboBox_searchType->currentIndex();
    if (mode < ElementSearch::Everywhere || mode > ElementSearch::ByDescription)
        return;
    QSqlQuery query;
    if (!ElementSearch::exec(query, ElementSearch::Field(mode), ui->comboBox_searchValue->currentText())) {
        ErrorHandler::showSqlError(QStringLiteral("MainWindow::startSearch()"), query, this);
        // The table keeps its columns, and shows no result of an earlier search.
        searchModel->setQuery(ElementSearch::emptyStatement());
        return;
    }
    searchModel->setQuery(query);
    if (searchModel->lastError().isValid())
        return; // the model has reported it
    if (searchModel->rowCount() == 0)
        Prompt::information(this, tr("Search"), tr("Value is not found."));
}

void MainWindow::on_tableView_search_doubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const qint64 elementId = index.siblingAtColumn(ElementSearch::IdColumn).data().toLongLong();
    const QVariant categoryId = index.siblingAtColumn(ElementSearch::CategoryColumn).data();
    if (QTreeWidgetItem *entry = ui->treeWidget_category->itemById(categoryId))
        on_treeWidget_category_currentItemChanged(entry, nullptr);

    TableView_Master *common = ui->tableView_elementsCommon;
    common->selectElement(elementId);
    const QModelIndex current = common->currentIndex();
    // The two tables share the row; the parameters table shows it too.
    ui->tableView_elementsParameters->scrollToRow(current);
    // Both trees and the other table follow the row, whichever it is.
    elementsRowChanged(current, QModelIndex());
    // The element may have been moved or deleted since the search: then the
    // row is another element's, and saying so beats pretending.
    if (!current.isValid() || current.siblingAtColumn(Catalogue::IdColumn).data().toLongLong() != elementId)
        Prompt::information(this, tr("Search"), tr("Value is not found."));
}
