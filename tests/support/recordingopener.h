#pragma once

#include "app/desktopopener.h"

#include <QList>
#include <QUrl>

// Stands in for the desktop's services while it lives: records every address
// and file the program hands to the desktop, and opens none of them.
class RecordingOpener : public DesktopOpener::Handler
{
public:
    RecordingOpener() : m_previous(DesktopOpener::handler()) { DesktopOpener::setHandler(this); }
    ~RecordingOpener() override { DesktopOpener::setHandler(m_previous); }
    RecordingOpener(const RecordingOpener &) = delete;
    RecordingOpener &operator=(const RecordingOpener &) = delete;

    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return true;
    }

    QList<QUrl> opened;

private:
    DesktopOpener::Handler *m_previous;
};
