#pragma once

#include <QObject>

class QTableView;

// Tooltips of an element table: the preview picture over the name cell's
// second icon, the package and location images over their icons, and the
// full text of a cell too narrow for it. Install it on the table's viewport.
class QToolTipper : public QObject
{
    Q_OBJECT

public:
    explicit QToolTipper(QTableView *view);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_view;
};
