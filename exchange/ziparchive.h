#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <memory>

// Reads the members of a zip archive held in memory. Written for archives
// from outside: every offset and length is checked against the data, and a
// member is inflated piece by piece as it is read, never held whole: the
// reader decides how much of it to take, whatever size it claims. Member
// names are compared ignoring case, as the parts of an Office document are.
class ZipArchive
{
    Q_DECLARE_TR_FUNCTIONS(ZipArchive)

public:
    // One member being read. It reads from the archive's data, which must
    // outlive it.
    class Member
    {
    public:
        Member();
        ~Member();
        Member(const Member &) = delete;
        Member &operator=(const Member &) = delete;

        // Up to size bytes of the member's content into data: 0 at its end,
        // -1 when its compressed data is damaged or what came out of it is
        // not what the directory says it holds, its CRC-32 and size
        // (errorString() says so). The check is made at the member's end:
        // only a member read to its end is known to be whole.
        qint64 read(char *data, qint64 size);
        QString errorString() const { return m_error; }

    private:
        friend class ZipArchive;
        struct Inflater;

        qint64 fail(const QString &reason);
        // Counts what came out; false, with the failure set, when it is more
        // than the directory says or, at the end, not what it says.
        bool check(const char *data, qint64 count);

        std::unique_ptr<Inflater> m_inflater;
        const char *m_next = nullptr;
        qint64 m_remaining = 0;
        bool m_finished = false;
        QString m_name;
        quint32 m_expectedCrc = 0;
        qint64 m_expectedSize = 0;
        quint32 m_crc = 0;
        qint64 m_size = 0;
        QString m_error;
    };

    static bool hasSignature(const QByteArray &data);

    // Reads the central directory. False, with errorString(), when the data
    // is not a zip archive this reader understands.
    bool open(const QByteArray &data);
    bool contains(const QString &name) const;
    // True when a member is stored encrypted.
    bool hasEncryptedMember() const { return m_encrypted; }
    // Starts reading a member; false, with errorString(), when it is
    // missing, lies outside the data or is compressed in an unknown way.
    bool openMember(const QString &name, Member *member) const;
    QString errorString() const { return m_error; }

private:
    struct Entry
    {
        QString name;
        quint16 method = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 localOffset = 0;
    };

    bool fail(const QString &reason) const;

    QByteArray m_data;
    QHash<QString, Entry> m_entries;
    bool m_encrypted = false;
    mutable QString m_error;
};
