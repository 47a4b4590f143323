#include "catalogue/icontooltip.h"

#include "app/filesandfolders.h"

#include <QToolTip>

void IconToolTip::show(QWidget *widget, const QPoint &globalPos, const QString &imagePath)
{
    m_imagePath = imagePath;
    m_toolTip = FilesAndFolders::imageToolTip(imagePath);
    if (m_imagePath.isEmpty()) {
        hide();
        return;
    }
    // Showing the same text again would restart the tooltip's timers and make
    // it flicker as the mouse moves within the zone.
    if (!QToolTip::isVisible() || QToolTip::text() != m_toolTip)
        QToolTip::showText(globalPos, m_toolTip, widget);
}

void IconToolTip::hide()
{
    if (QToolTip::isVisible())
        QToolTip::hideText();
}
