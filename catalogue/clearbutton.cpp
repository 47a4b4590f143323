/*
 * Builds the flat clear button that sits inside another widget's right edge and keeps it
 * positioned there. create sets the button up once. place reads the parent's current width and
 * height, so it has to be called again whenever the parent is resized.
 */
#include "catalogue/clearbutton.h"

#include <QPushButton>

namespace ClearButton {

QPushButton *create(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("clearButton"));
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/Icons/edit-clear-locationbar-rtl.png")));
    // If the size hint is 23 pixels high, the button comes out 17 by 17.
    button->setFixedSize(17, button->sizeHint().height() - 6);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral(
        "QPushButton:hover{border: 1px solid #8f8f91; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: "
        "0 #f6f7fa, stop: 1 #dadbde);}QPushButton:pressed{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
        "1,stop: 0 #dadbde, stop: 1 #f6f7fa);}"));
    return button;
}

void place(QPushButton *button, int rightMargin)
{
    const QWidget *parent = button->parentWidget();
    // The right edge sits rightMargin pixels inside the parent's right edge, and the vertical
    // centring uses integer halving: a parent 25 high and a button 17 high give y = 4.
    button->move(parent->width() - button->width() - rightMargin, (parent->height() - button->height()) / 2);
}

} // namespace ClearButton
