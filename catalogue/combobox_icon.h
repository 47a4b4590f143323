#pragma once

#include "catalogue/icontooltip.h"

#include <QComboBox>

// The package combo box: shows the current package's image as a tooltip while
// the mouse rests on the icon zone, and pops up a ListView_Icon that does the
// same for the entry under the mouse. Expects a model that gives the image's
// full path in SqlTableModel_Icon::ImagePathRole.
class ComboBox_Icon : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox_Icon(QWidget *parent = nullptr);
    ~ComboBox_Icon() override;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    IconToolTip m_toolTip;
};
