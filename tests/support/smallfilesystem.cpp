/*
 * Mounts a tmpfs of the given byte size on a folder with the mount command on Linux, and unmounts
 * it in the destructor. m_active records whether mounting succeeded, and umount is run only then.
 */
#include "tests/support/smallfilesystem.h"

#include <QDir>
#include <QProcess>

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Success needs a normal exit with code 0; waitForFinished gives up after its default 30
    // seconds.
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

SmallFileSystem::SmallFileSystem(const QString &folder, qint64 bytes) : m_folder(folder)
{
#ifdef Q_OS_LINUX
    if (!QDir().mkpath(folder))
        return;
    m_active =
        run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), folder});
#else
    Q_UNUSED(bytes)
#endif
}

SmallFileSystem::~SmallFileSystem()
{
    // Lazily, so that a file still open does not keep it mounted.
    if (m_active)
        run(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
}
