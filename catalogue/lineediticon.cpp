/*
 * A line edit that, once showIcon is called, paints a clip icon after its own drawing, sized to
 * its height minus 6, and shifts its text 20 pixels right to make room.
 */
#include "catalogue/lineediticon.h"

#include <QPainter>

LineEditIcon::LineEditIcon(QWidget *parent) : QLineEdit(parent)
{}

LineEditIcon::~LineEditIcon() = default;

void LineEditIcon::showIcon()
{
    // The icon is loaded only once, on first use.
    if (m_icon.isNull())
        m_icon = QIcon(QStringLiteral(":/Icons/clip.png"));
    m_iconShown = true;
    setTextMargins(20, 1, 1, 1);
    update();
}

void LineEditIcon::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!m_iconShown)
        return;
    const int side = height() - 6;
    QPainter painter(this);
    painter.drawPixmap(2, 3, m_icon.pixmap(side, side, QIcon::Normal, QIcon::Off));
}
