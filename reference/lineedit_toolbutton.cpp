/*
 * Places a fixed-size tool button inside the line edit's right edge, keeps the text clear of it
 * and forwards its clicks as buttonClicked.
 */
#include "reference/lineedit_toolbutton.h"

#include <QToolButton>

LineEdit_ToolButton::LineEdit_ToolButton(QWidget *parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    m_button->setText(QStringLiteral("..."));
    m_button->setFixedWidth(20);
    m_button->setFixedHeight(m_button->sizeHint().height() - 4);
    m_button->setCursor(Qt::ArrowCursor);
    // The text stops short of the button instead of running beneath it.
    setTextMargins(0, 0, m_button->width() + 1, 0);
    connect(m_button, &QToolButton::clicked, this, &LineEdit_ToolButton::buttonClicked);
}

LineEdit_ToolButton::~LineEdit_ToolButton() = default;

void LineEdit_ToolButton::resizeEvent(QResizeEvent *event)
{
    // One pixel from the right edge, centred: height 24 and a 16-pixel button give y = 4.
    m_button->move(width() - m_button->width() - 1, (height() - m_button->height()) / 2);
    QLineEdit::resizeEvent(event);
}
