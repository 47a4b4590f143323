#pragma once

#include <QEasingCurve>
#include <QWidget>

class QPropertyAnimation;

// The search panel beside the element tables: it slides open to 400 pixels (or
// to what its texts need, when that is more) and closes back to nothing by
// animating its maximum width. Only the width moves; the height stays unlimited.
class Animated_Widget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int openWidth = 400;
    static constexpr int durationMs = 200;

    // The form builds promoted widgets with the parent alone, so the curve the
    // panel is meant to use is the default.
    explicit Animated_Widget(QWidget *parent = nullptr, const QEasingCurve &curve = QEasingCurve::InOutQuad);

    // Each restarts its own animation from its start value; the other one is
    // left running, as a quick toggle would see it.
    void startOpening();
    void startClosing();

    QPropertyAnimation *openingAnimation() const { return m_opening; }
    QPropertyAnimation *closingAnimation() const { return m_closing; }
    // The width of the open panel.
    int openedWidth() const;

private:
    QPropertyAnimation *makeAnimation(int fromWidth, int toWidth, const QEasingCurve &curve);

    QPropertyAnimation *m_opening;
    QPropertyAnimation *m_closing;
};
