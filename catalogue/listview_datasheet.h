#pragma once

#include <QListView>

class StyledItemDelegate_DatasheetList;

// The element's datasheet list: reordered by dragging its entries, which are
// dropped between others, never onto one. Its delegate draws the remove
// button on the entry under the mouse; leaving the list takes the button away.
class ListView_Datasheet : public QListView
{
    Q_OBJECT

public:
    explicit ListView_Datasheet(QWidget *parent = nullptr);
    ~ListView_Datasheet() override;

    // Hides QAbstractItemView::setItemDelegate so the list knows its own
    // delegate (null when it is not a StyledItemDelegate_DatasheetList).
    void setItemDelegate(QAbstractItemDelegate *delegate);
    StyledItemDelegate_DatasheetList *datasheetDelegate() const { return m_delegate; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    StyledItemDelegate_DatasheetList *m_delegate = nullptr;
    QPersistentModelIndex m_underMouse;
};
