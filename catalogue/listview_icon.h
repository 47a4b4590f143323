#pragma once

#include "catalogue/icontooltip.h"

#include <QListView>

// The pop-up list of the package combo box: shows the image of the package
// under the mouse as a tooltip while the mouse rests on its icon zone.
class ListView_Icon : public QListView
{
    Q_OBJECT

public:
    explicit ListView_Icon(QWidget *parent = nullptr);
    ~ListView_Icon() override;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    IconToolTip m_toolTip;
};
