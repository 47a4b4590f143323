#pragma once

#include <QString>

class QPoint;
class QWidget;

// The image tooltip of the package lists: shown while the mouse rests on the
// icon zone (the first pixels) of an entry whose package has an image, hidden
// anywhere else, and not shown again while it stays the same.
class IconToolTip
{
public:
    static constexpr int zoneWidth = 16;

    static bool inZone(int x) { return x >= 0 && x <= zoneWidth; }

    // Shows the image of imagePath (hides the tooltip when it is empty) at
    // globalPos over widget.
    void show(QWidget *widget, const QPoint &globalPos, const QString &imagePath);
    // Hides a tooltip that is showing.
    void hide();

    QString imagePath() const { return m_imagePath; }
    QString toolTip() const { return m_toolTip; }

private:
    QString m_imagePath;
    QString m_toolTip;
};
