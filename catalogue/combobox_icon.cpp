/*
 * Package combo box that installs an icon-aware popup list and shows the current entry's image
 * tooltip while the mouse moves over the icon zone.
 */
#include "catalogue/combobox_icon.h"

#include "catalogue/listview_icon.h"
#include "catalogue/sqltablemodel_icon.h"

#include <QMouseEvent>

ComboBox_Icon::ComboBox_Icon(QWidget *parent) : QComboBox(parent)
{
    // Tracking delivers move events with no button held, so the tooltip follows plain hovering.
    setMouseTracking(true);
    setView(new ListView_Icon(this));
}

ComboBox_Icon::~ComboBox_Icon() = default;

void ComboBox_Icon::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPos();
    if (IconToolTip::inZone(mapFromGlobal(global).x()))
        m_toolTip.show(this, global, currentData(SqlTableModel_Icon::ImagePathRole).toString());
    else
        m_toolTip.hide();
    QComboBox::mouseMoveEvent(event);
}
