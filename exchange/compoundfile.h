#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

// The OLE compound file: the small FAT file system inside one file that holds
// the streams of a legacy Office document. The reader finds a stream by name;
// the file comes from outside, so every sector number it follows is checked
// against the file's size and every chain against loops.
class CompoundFileReader
{
    Q_DECLARE_TR_FUNCTIONS(CompoundFileReader)

public:
    // True when the data starts with the container's signature.
    static bool hasSignature(const QByteArray &data);

    // Reads the header, the FAT with its DIFAT extension, the directory and
    // the mini FAT, as far as the file's sectors and the directory's first
    // 4,096 entries need them. False, with errorString(), on anything damaged.
    bool open(const QByteArray &data);
    // A stream anywhere in the directory, by name, ignoring case.
    bool hasStream(const QString &name) const;
    // The stream's bytes. False, with errorString(), when it is missing or
    // its sectors are damaged.
    bool readStream(const QString &name, QByteArray *content);
    // What was wrong, in plain words, for a message.
    QString errorString() const { return m_error; }

private:
    struct Entry
    {
        QString name;
        quint8 type = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    bool fail(const QString &reason);
    // Sector n of the file (the header aside); bytes past the file's end (a
    // file cut short in its last sector) read as zeros.
    QByteArray sector(quint32 number) const;
    // The first count sector numbers of a chain in a FAT (fewer when it ends
    // before), refusing numbers from limit on and chains that meet themselves.
    bool chain(const QVector<quint32> &fat, quint32 start, qint64 limit, qint64 count,
               QVector<quint32> *sectors);
    bool readSectorChain(quint32 start, qint64 size, QByteArray *content);
    bool readMiniChain(quint32 start, qint64 size, QByteArray *content);
    const Entry *find(const QString &name) const;

    QByteArray m_data;
    int m_sectorSize = 512;
    qint64 m_sectorCount = 0;
    quint32 m_miniCutoff = 4096;
    QVector<quint32> m_fat;
    QVector<quint32> m_miniFat;
    // The sectors of the mini stream, in its order, and its size.
    QVector<quint32> m_miniStreamSectors;
    qint64 m_miniStreamSize = 0;
    QVector<Entry> m_entries;
    QString m_error;
};

namespace CompoundFileWriter {
// A container (version 3, 512-byte sectors) that holds the one stream under
// the name. A stream under 4,096 bytes goes into the mini stream, as readers
// expect; a large one gets DIFAT sectors once the FAT outgrows the header.
QByteArray build(const QString &streamName, const QByteArray &stream);
} // namespace CompoundFileWriter
