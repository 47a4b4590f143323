#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class QListView;

// Draws the datasheet list's entries with a remove button on the entry under
// the mouse, and removes the entry when the button is clicked.
class StyledItemDelegate_DatasheetList : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The button's clickable strip at the right edge of an entry.
    static constexpr int buttonWidth = 16;

    explicit StyledItemDelegate_DatasheetList(QListView *view);
    ~StyledItemDelegate_DatasheetList() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool isUnderMouse(const QModelIndex &index) const;

    QPixmap m_removePixmap;
    QPixmap m_removePixmapInverted;
    QListView *m_view;
};
