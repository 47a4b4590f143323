#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Reads the members of a zip archive held in memory. Written for archives
// from outside: every offset and length is checked against the data, and a
// member is inflated only up to a limit, so that a small archive cannot
// claim gigabytes. Member names are compared ignoring case, as the parts of
// an Office document are.
class ZipArchive
{
public:
    static bool hasSignature(const QByteArray &data);

    // Reads the central directory. False, with errorString(), when the data
    // is not a zip archive this reader understands.
    bool open(const QByteArray &data);
    bool contains(const QString &name) const;
    // True when a member is stored encrypted.
    bool hasEncryptedMember() const { return m_encrypted; }
    // The member's bytes, at most limit of them; false, with errorString(),
    // when it is missing, damaged or larger.
    bool read(const QString &name, qint64 limit, QByteArray *content);
    QString errorString() const { return m_error; }
    // True after a read failed only because the member was over its limit.
    bool overLimit() const { return m_overLimit; }

private:
    struct Member
    {
        quint16 method = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 localOffset = 0;
    };

    bool fail(const QString &reason);

    QByteArray m_data;
    QHash<QString, Member> m_members;
    bool m_encrypted = false;
    bool m_overLimit = false;
    QString m_error;
};
