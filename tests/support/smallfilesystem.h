#pragma once

#include <QString>

// A file system of a few kilobytes mounted on a folder for the object's
// lifetime, so that writes into it meet a disk that is really full, with the
// system's own "no space left" (unlike FileSizeLimit, which limits each file
// of the process). Mounting needs the right to mount (root on Linux); where
// it is missing, nothing is mounted and isActive() says so.
class SmallFileSystem
{
public:
    // Creates folder when missing and mounts a file system of that many bytes on it.
    SmallFileSystem(const QString &folder, qint64 bytes);
    ~SmallFileSystem();

    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isActive() const { return m_active; }

private:
    QString m_folder;
    bool m_active = false;
};
