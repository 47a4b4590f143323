#pragma once

#include <QtGlobal>

// Lets no file that this process writes grow past a number of bytes for the
// object's lifetime, the way a full disk stops it: a write past the limit
// fails (the process's file size limit, with its signal ignored). Where the
// platform has no such limit, nothing binds and isActive() says so.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
    quint64 m_previousSoft = 0;
    quint64 m_previousHard = 0;
    void (*m_previousHandler)(int) = nullptr;
};
