/*
 * Provider view: saving is hooked to the default delegate's editors, names must be unique
 * regardless of case, and deleteUnlessUsed refuses to delete while an element's Provider_ID points
 * at a selected provider.
 */
#include "reference/tableview_providers.h"

#include <QAbstractItemDelegate>

TableView_Providers::TableView_Providers(QWidget *parent) : TableView_Base(parent)
{
    connectSaving(itemDelegate());
    setNameRule(NameRule::UniqueIgnoringCase, tr("The provider \"%1\" is already in the list."));
}

TableView_Providers::~TableView_Providers() = default;

int TableView_Providers::isSelectedProvidersUsed(const QList<int> &rows)
{
    // usageOf puts the rows' ID list in %1, and LIMIT 1 stops the search at the first element that
    // uses one of them.
    return usageOf(QStringLiteral("SELECT 1 FROM [elements] WHERE [Provider_ID] IN (%1) LIMIT 1"), rows,
                   QStringLiteral("TableView_Providers::isSelectedProvidersUsed()"));
}

void TableView_Providers::deleteSelected()
{
    deleteUnlessUsed([this](const QList<int> &rows) { return isSelectedProvidersUsed(rows); },
                     tr("Can't delete. Provider used!"),
                     QStringLiteral("TableView_Providers::deleteFromProviders()"));
}
