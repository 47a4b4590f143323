/*
 * Helpers the column dialogs share: offeredColumns picks the common columns a header does not
 * exclude, label gives each a one-line title, createCheckBox tags a box with its column, and
 * checkedColumns reads those tags back. A dialog calls them in that order, keeps its boxes in one
 * list and passes that list to checkedColumns and focusFirstBox.
 */
#include "mainwindow/columnchoice.h"

#include "catalogue/catalogueroles.h"
#include "catalogue/headerview_master.h"
#include "catalogue/sortmarks.h"

#include <QCheckBox>

namespace ColumnChoice {

QList<int> offeredColumns(const HeaderView_Master &header)
{
    QList<int> columns;
    // Walks the fixed range from MarkingColumn to UnitTextColumn inclusive, so columns outside it
    // are never offered, whatever the header excludes.
    for (int column = Catalogue::MarkingColumn; column <= Catalogue::UnitTextColumn; ++column) {
        if (!header.isExcludedSection(column))
            columns << column;
    }
    return columns;
}

QString label(const HeaderView_Master &header, int column)
{
    // Without a model there is no header data to read, so the label is empty.
    if (!header.model())
        return QString();
    QString title = header.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // A two-line title such as "Price\nin" becomes "Price in" before the sort mark is stripped.
    return SortMarks::strip(title.replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

QCheckBox *createCheckBox(int column, bool checked, const QString &text, QWidget *parent)
{
    // A check box reads "&" as the mark of a shortcut; a user's title shows as typed.
    QString shown = text;
    auto *box = new QCheckBox(shown.replace(QLatin1Char('&'), QLatin1String("&&")), parent);
    // checkedColumns reads this property back; a box without it would read as column 0.
    box->setProperty("Column", column);
    box->setChecked(checked);
    return box;
}

QList<int> checkedColumns(const QList<QCheckBox *> &boxes)
{
    QList<int> columns;
    for (const QCheckBox *box : boxes) {
        if (box->isChecked())
            columns << box->property("Column").toInt();
    }
    return columns;
}

void focusFirstBox(const QList<QCheckBox *> &boxes)
{
    // An empty list, as when no column is offered, leaves the focus where it was.
    if (!boxes.isEmpty())
        boxes.first()->setFocus();
}

} // namespace ColumnChoice
