/*
 * On Unix, lowers the process's soft file size limit for the object's lifetime and ignores
 * SIGXFSZ, so a write past it fails; the destructor restores both limits and the previous handler.
 * Elsewhere both do nothing.
 */
#include "tests/support/filesizelimit.h"

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previousSoft = limit.rlim_cur;
    m_previousHard = limit.rlim_max;
    // Without this the first write past the limit would end the process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    // A failed setrlimit leaves the limit as it was, so the handler goes back at once.
    if (!m_active)
        std::signal(SIGXFSZ, m_previousHandler);
}

FileSizeLimit::~FileSizeLimit()
{
    if (!m_active)
        return;
    rlimit limit{};
    limit.rlim_cur = rlim_t(m_previousSoft);
    limit.rlim_max = rlim_t(m_previousHard);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}
#else
FileSizeLimit::FileSizeLimit(qint64)
{}
FileSizeLimit::~FileSizeLimit() = default;
#endif
