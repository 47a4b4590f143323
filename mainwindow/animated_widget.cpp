#include "mainwindow/animated_widget.h"

#include <QPropertyAnimation>

Animated_Widget::Animated_Widget(QWidget *parent, const QEasingCurve &curve)
    : QWidget(parent)
    , m_opening(makeAnimation(0, openWidth, curve))
    , m_closing(makeAnimation(openWidth, 0, curve))
{}

QPropertyAnimation *Animated_Widget::makeAnimation(int fromWidth, int toWidth, const QEasingCurve &curve)
{
    // The height taken here is Qt's unlimited extent of a new widget.
    const int height = maximumHeight();
    auto *animation = new QPropertyAnimation(this, "maximumSize", this);
    animation->setDuration(durationMs);
    animation->setStartValue(QSize(fromWidth, height));
    animation->setEndValue(QSize(toWidth, height));
    animation->setEasingCurve(curve);
    return animation;
}

int Animated_Widget::openedWidth() const
{
    // Wider than the usual width only when the panel's texts need it.
    return qMax(int(openWidth), minimumSizeHint().width());
}

void Animated_Widget::startOpening()
{
    m_opening->stop();
    m_opening->setEndValue(QSize(openedWidth(), m_opening->endValue().toSize().height()));
    m_opening->start();
}

void Animated_Widget::startClosing()
{
    m_closing->stop();
    m_closing->setStartValue(QSize(openedWidth(), m_closing->startValue().toSize().height()));
    m_closing->start();
}
