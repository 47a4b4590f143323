#pragma once

#include <QPoint>
#include <QScrollArea>

// The scroll area of the datasheet viewer: the user pans its content by
// dragging it with the mouse, and turns pages with the wheel or Ctrl+Left and
// Ctrl+Right, which it reports as signals instead of scrolling.
class ScrollArea_Datasheet : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollArea_Datasheet(QWidget *parent = nullptr);

    // Shows the widget unresized and lets the user drag it.
    void setContentWidget(QWidget *widget);

signals:
    void nextPagePressed();
    void previousPagePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QPoint m_pressPoint;
    QPoint m_movePoint;
    bool m_dragging = false;
    // Wheel movement not yet turned into a page, in eighths of a degree:
    // a touchpad sends many small steps where a mouse sends one notch.
    int m_wheelRemainder = 0;
};
