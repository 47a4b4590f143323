#include "catalogue/listview_icon.h"

#include "catalogue/sqltablemodel_icon.h"

#include <QMouseEvent>

ListView_Icon::ListView_Icon(QWidget *parent) : QListView(parent)
{
    setMouseTracking(true);
}

ListView_Icon::~ListView_Icon() = default;

void ListView_Icon::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPos();
    const QPoint local = viewport()->mapFromGlobal(global);
    if (IconToolTip::inZone(local.x())) {
        // The model resolves the image against the package folder; the empty
        // first entry and the space below the last entry give no path.
        const QModelIndex entry = indexAt(local);
        const QString path =
            entry.isValid() ? entry.data(SqlTableModel_Icon::ImagePathRole).toString() : QString();
        m_toolTip.show(this, global, path);
    } else {
        m_toolTip.hide();
    }
    QListView::mouseMoveEvent(event);
}
