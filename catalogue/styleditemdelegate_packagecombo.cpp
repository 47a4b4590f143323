#include "catalogue/styleditemdelegate_packagecombo.h"

StyledItemDelegate_PackageCombo::StyledItemDelegate_PackageCombo(QObject *parent)
    : QStyledItemDelegate(parent)
{}

StyledItemDelegate_PackageCombo::~StyledItemDelegate_PackageCombo() = default;

void StyledItemDelegate_PackageCombo::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // The base adds the text feature back for entries that have one; keeping
    // the decoration feature reserves the icon's space even without an icon.
    QStyleOptionViewItem opt(option);
    opt.features = QStyleOptionViewItem::HasDecoration;
    QStyledItemDelegate::paint(painter, opt, index);
}
