#pragma once

#include <QFile>
#include <QString>

// Takes the right to write away from a file or a folder for the object's
// lifetime, and says whether that binds. Permissions do not bind for root;
// there the immutable flag (chattr +i) does, where the file system has one.
class WriteProtection
{
public:
    explicit WriteProtection(const QString &path);
    ~WriteProtection();

    WriteProtection(const WriteProtection &) = delete;
    WriteProtection &operator=(const WriteProtection &) = delete;

    // True when writing is refused now; a test that needs it skips otherwise.
    bool isActive() const { return m_how != How::None; }

private:
    enum class How { None, Permissions, Immutable };
    bool writable() const;
    static bool setImmutable(const QString &path, bool on);

    QString m_path;
    How m_how = How::None;
    QFile::Permissions m_permissions;
};
