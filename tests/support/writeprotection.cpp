/*
 * Makes a path unwritable by first clearing its write permissions and, if that still leaves it
 * writable, setting the immutable flag through chattr. writable() probes the result after each
 * attempt. m_how records which method held, so the destructor undoes only that one.
 */
#include "tests/support/writeprotection.h"

#include <QFileInfo>
#include <QProcess>

WriteProtection::WriteProtection(const QString &path) : m_path(path), m_permissions(QFile::permissions(path))
{
    // A folder keeps its execute bit so it can still be read and entered.
    const QFile::Permissions readOnly =
        QFileInfo(path).isDir() ? QFile::ReadOwner | QFile::ExeOwner : QFile::Permissions(QFile::ReadOwner);
    if (QFile::setPermissions(path, readOnly) && !writable()) {
        m_how = How::Permissions;
        return;
    }
    // Permissions did not bind, so the original ones are restored before the flag is tried.
    QFile::setPermissions(path, m_permissions);
    // A flag that is set but still leaves writing possible is taken off again, leaving m_how at
    // None.
    if (setImmutable(path, true)) {
        if (!writable())
            m_how = How::Immutable;
        else
            setImmutable(path, false);
    }
}

WriteProtection::~WriteProtection()
{
    if (m_how == How::Permissions)
        QFile::setPermissions(m_path, m_permissions);
    else if (m_how == How::Immutable)
        setImmutable(m_path, false);
}

bool WriteProtection::writable() const
{
    // For a folder, writing means creating a file in it; a probe that was created is removed at
    // once.
    if (QFileInfo(m_path).isDir()) {
        QFile probe(m_path + QStringLiteral("/.write-probe"));
        const bool created = probe.open(QIODevice::WriteOnly);
        if (created)
            probe.remove();
        return created;
    }
    // Opened for appending and closed at once: the content stays as it is.
    QFile probe(m_path);
    // Opening alone is the test; the file is closed when probe goes out of scope.
    return probe.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool WriteProtection::setImmutable(const QString &path, bool on)
{
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path});
    // True only when chattr exits normally with code 0.
    return chattr.waitForFinished() && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
}
