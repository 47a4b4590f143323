/*
 * Edits a row of the units table. Every column except the description opens a UnitEditor, built
 * for the row's ID and filled from the name, parent and factor cells. When the editor closes,
 * those three cells are written back together. The editor is widened to its minimum size hint both
 * when it is placed and after it is filled.
 */
#include "reference/delegate_units.h"

#include "reference/uniteditor.h"

Delegate_Units::Delegate_Units(QObject *parent) : QStyledItemDelegate(parent)
{}

QWidget *Delegate_Units::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (index.column() == DescriptionColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // Every other column, not only the name, gets the whole-unit editor, built with the row's ID
    // from column 0.
    return new UnitEditor(index.siblingAtColumn(IdColumn).data(Qt::EditRole), parent);
}

void Delegate_Units::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *unitEditor = qobject_cast<UnitEditor *>(editor);
    if (!unitEditor) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    unitEditor->setName(index.siblingAtColumn(NameColumn).data(Qt::EditRole).toString());
    // The parent and the factor are passed together, because together they define the unit's base.
    unitEditor->setBase(index.siblingAtColumn(ParentColumn).data(Qt::EditRole),
                        index.siblingAtColumn(FactorColumn).data(Qt::EditRole).toInt());
    // A long name needs a wider editor than the one placed before it was set.
    widenToFields(editor);
}

void Delegate_Units::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *unitEditor = qobject_cast<UnitEditor *>(editor);
    if (!unitEditor) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Everything is read first: a view refreshes its open editor from the
    // model as soon as a cell changes.
    const QString name = unitEditor->name().trimmed();
    // The factor and the parent are read too, before any cell is written.
    const int factor = unitEditor->factor();
    const QVariant parentUnitId = unitEditor->parentUnitId();
    // A blank name leaves the name cell alone while the factor and the parent are still written: a
    // unit renamed to spaces keeps its old name but takes its new factor.
    if (!name.isEmpty())
        model->setData(index.siblingAtColumn(NameColumn), name, Qt::EditRole);
    model->setData(index.siblingAtColumn(FactorColumn), factor, Qt::EditRole);
    model->setData(index.siblingAtColumn(ParentColumn), parentUnitId, Qt::EditRole);
}

void Delegate_Units::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    widenToFields(editor);
}

void Delegate_Units::widenToFields(QWidget *editor)
{
    // Only the width grows, and the height stays: a 120-pixel cell whose editor hints 200 becomes
    // 200 wide, while a wider cell keeps its width.
    if (qobject_cast<UnitEditor *>(editor) && editor->width() < editor->minimumSizeHint().width())
        editor->resize(editor->minimumSizeHint().width(), editor->height());
}
