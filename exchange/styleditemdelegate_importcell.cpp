#include "exchange/styleditemdelegate_importcell.h"

#include "exchange/elementimport.h"

#include <QLineEdit>

StyledItemDelegate_ImportCell::StyledItemDelegate_ImportCell(QObject *parent) : QStyledItemDelegate(parent)
{}

QString StyledItemDelegate_ImportCell::displayText(const QVariant &value, const QLocale &) const
{
    return ElementImport::cellText(value);
}

QWidget *StyledItemDelegate_ImportCell::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                     const QModelIndex &) const
{
    // One plain text editor for every cell: the default editor of a number
    // is a spin box that keeps two decimals, and a column of numbers may be
    // meant as names.
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

void StyledItemDelegate_ImportCell::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(ElementImport::cellText(index.data(Qt::EditRole)));
}

void StyledItemDelegate_ImportCell::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                 const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QVariant value = index.data(Qt::EditRole);
    const QString text = line->text();
    // Unchanged text keeps the cell as it was, to the last bit.
    if (text == ElementImport::cellText(value))
        return;
    if (text.isEmpty()) {
        model->setData(index, QVariant(), Qt::EditRole);
        return;
    }
    // A number stays a number when all of the text typed is one; a text
    // stays the text typed, so that a marking such as "007" keeps its zeros.
    if (ElementImport::isNumber(value)) {
        if (const std::optional<double> number = ElementImport::readNumber(text)) {
            model->setData(index, *number, Qt::EditRole);
            return;
        }
    }
    model->setData(index, text, Qt::EditRole);
}
