#pragma once

// Named pipes for the tests that make sure no reader opens one: an open of a
// pipe waits for a writer for ever.

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

inline bool makeFifo(const QString &path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Should the code under test open the FIFO, its open waits for a writer: this
// one comes from another thread as soon as the FIFO has a reader, so that the
// open returns (with nothing to read) and the test fails instead of hanging.
class FifoUnblocker
{
public:
    explicit FifoUnblocker(const QString &fifo)
    {
        if (fifo.isEmpty())
            return;
        m_thread = std::thread([this, name = QFile::encodeName(fifo)] {
            while (!m_stop) {
                // Without a reader the open fails at once (ENXIO).
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoUnblocker()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    FifoUnblocker(const FifoUnblocker &) = delete;
    FifoUnblocker &operator=(const FifoUnblocker &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
#endif
