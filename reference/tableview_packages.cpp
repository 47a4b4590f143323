/*
 * Package view: saving is hooked to the default delegate's editors, names must be unique
 * regardless of case, and deleteUnlessUsed refuses to delete while an element's Package_ID points
 * at a selected package.
 */
#include "reference/tableview_packages.h"

#include <QAbstractItemDelegate>

TableView_Packages::TableView_Packages(QWidget *parent) : TableView_Base(parent)
{
    connectSaving(itemDelegate());
    setNameRule(NameRule::UniqueIgnoringCase, tr("The package \"%1\" is already in the list."));
}

TableView_Packages::~TableView_Packages() = default;

int TableView_Packages::isSelectedPackagesUsed(const QList<int> &rows)
{
    // usageOf puts the rows' ID list in %1, and LIMIT 1 stops the search at the first element that
    // uses one of them.
    return usageOf(QStringLiteral("SELECT 1 FROM [elements] WHERE [Package_ID] IN (%1) LIMIT 1"), rows,
                   QStringLiteral("TableView_Packages::isSelectedPackagesUsed()"));
}

void TableView_Packages::deleteSelected()
{
    deleteUnlessUsed([this](const QList<int> &rows) { return isSelectedPackagesUsed(rows); },
                     tr("Can't delete. Package used!"),
                     QStringLiteral("TableView_Packages::deleteFromPackages()"));
}
