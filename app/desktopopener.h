#pragma once

#include <QCoreApplication>
#include <QString>

class QUrl;
class QWidget;

// The one way from the program to the desktop's own programs: a provider's web
// page, the about box's download page, a datasheet opened in the program the
// desktop has for its kind. Links and file names come from a catalogue that
// someone else may have written, and the desktop runs what it is given, so
// only web pages (http, https) and plain documents pass: a program, a desktop
// launcher (known by its name or by its content) or anything but a regular
// file is refused with a message. By
// default the desktop's services open what passes; a test installs a Handler
// that records it instead.
class DesktopOpener
{
    Q_DECLARE_TR_FUNCTIONS(DesktopOpener)

public:
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual bool openUrl(const QUrl &url) = 0;
    };
    // Installs a handler (not owned); null restores the desktop's services.
    static void setHandler(Handler *handler);
    static Handler *handler();

    // Opens an http or https address in the browser; anything else is
    // ignored (false), as a link that leads nowhere would be.
    static bool openWebPage(const QUrl &url);

    // Opens a local file in the desktop's program for it. A file that is
    // missing or may not be opened is named in a warning box (over parent,
    // with the given title) and nothing opens.
    static bool openFile(QWidget *parent, const QString &title, const QString &path);
    // Why the file at path must not reach the desktop; empty when it may.
    static QString refusal(const QString &path);
};
