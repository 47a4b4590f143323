#pragma once

#include <QStyledItemDelegate>

// Draws the entries of the package list with room for an icon in every entry,
// so that the names of packages with and without an image line up.
class StyledItemDelegate_PackageCombo : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StyledItemDelegate_PackageCombo(QObject *parent = nullptr);
    ~StyledItemDelegate_PackageCombo() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
