/*
 * Writes the element dialog's fields back to the model: a column recorded by keepOriginal whose
 * widget still shows the recorded value gets its stored value back, an empty location or category
 * becomes null, and anything else goes through Delegate_Master.
 */
#include "catalogue/elementformdelegate.h"

#include "catalogue/catalogueroles.h"

#include <QMetaProperty>
#include <QWidget>

ElementFormDelegate::ElementFormDelegate(QObject *parent) : Delegate_Master(parent)
{}

ElementFormDelegate::~ElementFormDelegate() = default;

void ElementFormDelegate::keepOriginal(int column, const QVariant &stored, const QVariant &shown)
{
    m_originals.insert(column, Original{stored, shown});
}

void ElementFormDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const
{
    const int column = index.column();
    const auto original = m_originals.constFind(column);
    if (original != m_originals.constEnd()) {
        const QVariant shown = editor->property(editor->metaObject()->userProperty().name());
        // A stored 1.23456 shown as 1.235 is written back as 1.23456 while the field still reads
        // 1.235.
        if (shown == original->shown) {
            model->setData(index, original->stored, Qt::EditRole);
            return;
        }
    }
    // Checked after the originals, so an untouched empty location keeps whatever value it was
    // stored with.
    if ((column == Catalogue::LocationColumn || column == Catalogue::CategoryColumn) &&
        editor->property("text").toString().isEmpty()) {
        model->setData(index, QVariant(), Qt::EditRole);
        return;
    }
    Delegate_Master::setModelData(editor, model, index);
}
