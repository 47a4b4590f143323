#include "app/desktopopener.h"

#include "app/prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QUrl>

#include <algorithm>

namespace {

DesktopOpener::Handler *installedHandler = nullptr;

bool hand(const QUrl &url)
{
    return installedHandler ? installedHandler->openUrl(url) : QDesktopServices::openUrl(url);
}

// Whether the desktop would run a file with this suffix rather than show it:
// programs, scripts and launchers of the systems the program runs on.
bool isLauncherSuffix(const QString &suffix)
{
    // The suffixes the desktops of Windows, macOS and Linux run rather than
    // show, whichever system the catalogue was written on: a catalogue's
    // files move between them, and Wine or Java may run them here too.
    static const QStringList launchers{
        QStringLiteral("desktop"),   QStringLiteral("exe"),      QStringLiteral("com"),
        QStringLiteral("bat"),       QStringLiteral("cmd"),      QStringLiteral("lnk"),
        QStringLiteral("pif"),       QStringLiteral("scr"),      QStringLiteral("msi"),
        QStringLiteral("msp"),       QStringLiteral("cpl"),      QStringLiteral("vbs"),
        QStringLiteral("vbe"),       QStringLiteral("js"),       QStringLiteral("jse"),
        QStringLiteral("wsf"),       QStringLiteral("wsh"),      QStringLiteral("ps1"),
        QStringLiteral("hta"),       QStringLiteral("reg"),      QStringLiteral("url"),
        QStringLiteral("scf"),       QStringLiteral("inf"),      QStringLiteral("application"),
        QStringLiteral("appref-ms"), QStringLiteral("jar"),      QStringLiteral("appimage"),
        QStringLiteral("run"),       QStringLiteral("sh"),       QStringLiteral("command"),
        QStringLiteral("tool"),      QStringLiteral("terminal"), QStringLiteral("webloc"),
        QStringLiteral("app"),
    };
    return launchers.contains(suffix, Qt::CaseInsensitive);
}

// Whether the desktop would run a file of this name rather than show it.
bool isLauncherName(const QString &fileName)
{
    // Trailing dots and blanks are dropped by Windows when it opens a file.
    QString name = fileName;
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && isLauncherSuffix(name.mid(dot + 1));
}

// Whether the desktop would run a file of this type: the desktops type a
// file by its content too, whatever its name says, so a launcher named
// "readme" still runs. Scripts and programs of every kind descend from the
// executable types; the other launchers are known by their suffixes.
bool isLauncherType(const QMimeType &type)
{
    static const QStringList running{
        QStringLiteral("application/x-executable"), QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"),  QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-desktop"),
    };
    if (!type.isValid())
        return false;
    const QStringList suffixes = type.suffixes();
    return std::any_of(running.cbegin(), running.cend(),
                       [&type](const QString &name) { return type.inherits(name); }) ||
           std::any_of(suffixes.cbegin(), suffixes.cend(), isLauncherSuffix);
}

bool isLauncher(const QFileInfo &file)
{
    // Through a link the name of the file itself counts too.
    const QString target = QFileInfo(file.canonicalFilePath()).fileName();
    if (isLauncherName(file.fileName()) || isLauncherName(target))
        return true;
    const QMimeDatabase types;
    return isLauncherType(types.mimeTypeForFile(file, QMimeDatabase::MatchContent)) ||
           isLauncherType(types.mimeTypeForFile(file, QMimeDatabase::MatchDefault));
}

} // namespace

void DesktopOpener::setHandler(Handler *handler)
{
    installedHandler = handler;
}

DesktopOpener::Handler *DesktopOpener::handler()
{
    return installedHandler;
}

bool DesktopOpener::openWebPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return hand(url);
}

bool DesktopOpener::openFile(QWidget *parent, const QString &title, const QString &path)
{
    const QString problem = refusal(path);
    if (!problem.isEmpty()) {
        Prompt::warning(parent, title, problem);
        return false;
    }
    return hand(QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath())));
}

QString DesktopOpener::refusal(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return tr("The file is missing:\n%1").arg(shown);
    // A folder, a device or a pipe: the desktop would open a file manager or
    // block reading, and a document is none of them.
    if (!file.isFile())
        return tr("This is not a file that can be opened:\n%1").arg(shown);
    if (file.isExecutable() || isLauncher(file))
        return tr("The file is not opened, since it is a program or a launcher that would run:\n%1")
            .arg(shown);
    return QString();
}
