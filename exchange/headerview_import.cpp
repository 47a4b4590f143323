/*
 * Builds the header for an imported sheet's table, with one combo above each model column. Each
 * combo offers ElementImport::fieldTexts(), with the empty entry first, and every combo shares one
 * new ComboManager that is told of each change of selection. generateFilters() can be called again
 * to replace all combos and their old manager; columnText() reads back a column's choice.
 */
#include "exchange/headerview_import.h"

#include "exchange/combobox_unique.h"
#include "exchange/combomanager.h"
#include "exchange/elementimport.h"
#include "exchange/standarditemmodel_unique.h"

#include <QTableView>

HeaderView_Import::HeaderView_Import(QTableView *parent) : HeaderView_Master(parent)
{
    // The combos map fields to logical columns; reordering would only confuse.
    setSectionsMovable(false);
    setSortIndicatorShown(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void HeaderView_Import::generateFilters()
{
    auto *manager = new ComboManager(this);
    // A header without a model counts zero columns, so no combos are made.
    const int columns = model() ? model()->columnCount() : 0;
    QList<QWidget *> combos;
    combos.reserve(columns);
    for (int column = 0; column < columns; ++column) {
        auto *combo = new ComboBox_Unique(manager, this);
        auto *entries = new StandardItemModel_Unique(combo);
        for (const QString &text : ElementImport::fieldTexts())
            entries->appendRow(new QStandardItem(text));
        combo->setModel(entries);
        combo->setObjectName(QStringLiteral("comboColumns"));
        combo->setProperty("column", column);
        combo->setCursor(Qt::ArrowCursor);
        // currentIndexChanged carries only the index, so the lambda adds the combo that changed.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), manager,
                [manager, combo](int entry) { manager->changeItemState(combo, entry); });
        combo->show();
        combos << combo;
    }
    // The old combos go with their manager's last user.
    const QList<ComboManager *> oldManagers =
        findChildren<ComboManager *>(QString(), Qt::FindDirectChildrenOnly);
    setFilterWidgets(combos);
    // The new manager is also a direct child of this header, so the search above finds it and it
    // must be skipped here.
    for (ComboManager *old : oldManagers) {
        if (old != manager)
            delete old;
    }
}

QString HeaderView_Import::columnText(int column) const
{
    // The cast gives null when the column has no widget or a widget of another type, which then
    // reads as no field chosen.
    auto *combo = qobject_cast<ComboBox_Unique *>(filterWidget(column));
    return combo ? combo->currentText() : QString();
}
