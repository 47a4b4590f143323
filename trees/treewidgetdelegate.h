#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws the entries of a TreeWidget_Editable: the current entry in bold, a
// cabinet marker in front of entries that have an image, and a default name in
// the editor of a new entry, selected so that typing replaces it.
class TreeWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int MarkerSize = 16;

    // parent is the tree; its current index and object name guide the drawing.
    explicit TreeWidgetDelegate(QObject *parent);
    ~TreeWidgetDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

private:
    QPixmap m_marker;
};
