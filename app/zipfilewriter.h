#pragma once

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

class QFileDevice;
class QIODevice;

// Writes a standard zip archive into a file, streaming each entry from its
// source in chunks: deflated with zlib as it is read, so memory use does not
// grow with the entry. Each local header is completed once its data is
// written; close() adds the central directory. Archives are limited to the
// classic format (entries and archive below 4 GiB); a larger one is refused.
class ZipFileWriter
{
public:
    // file is open for writing, empty and seekable; it stays owned by the caller.
    explicit ZipFileWriter(QFileDevice *file);

    // Adds an entry with everything source holds from its current position.
    // The entry is deflated, or stored when deflating would not make it smaller.
    bool addFile(const QString &name, QIODevice *source, QFile::Permissions permissions,
                 const QDateTime &modified);
    // Writes the central directory. The file itself is closed by its owner.
    bool close();

    // Why the last operation failed, in the system's words where it has some
    // (a write that ran out of room says so in plain words).
    QString errorString() const { return m_error; }
    // Whether the failure was a write that ran out of room.
    bool ranOutOfRoom() const { return m_outOfRoom; }

private:
    struct Entry
    {
        QByteArray name;
        quint16 flags = 0;
        quint16 method = 0;
        quint16 dosTime = 0;
        quint16 dosDate = 0;
        quint32 crc = 0;
        quint64 compressedSize = 0;
        quint64 size = 0;
        quint32 externalAttributes = 0;
        quint64 headerOffset = 0;
    };

    bool deflateFrom(QIODevice *source, Entry *entry);
    bool storeFrom(QIODevice *source, Entry *entry);
    bool write(const QByteArray &bytes);
    bool write(const char *data, qint64 size);
    bool fail(const QString &reason);

    QFileDevice *m_file;
    QList<Entry> m_entries;
    QString m_error;
    bool m_outOfRoom = false;
};
