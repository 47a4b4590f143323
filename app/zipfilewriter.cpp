/*
 * Writes a zip archive one entry at a time. addFile fills in an Entry with the name, DOS time,
 * Unix mode and header offset, and writes a provisional local header. It then streams the source
 * through zlib's raw deflate into the file, or stores the bytes as they are when deflating did not
 * shrink them, and rewrites the local header with the final sizes and CRC. Each finished Entry is
 * kept in m_entries so that close() can build the central directory and end record from the same
 * values. Every write goes through write(), which records a failure through fail(), and no ZIP64
 * records are ever produced.
 */
#include "app/zipfilewriter.h"

#include "app/errorhandler.h"

#include <QFileDevice>
#include <QtEndian>

#include <limits>
#include <zlib.h>

namespace {

// Record signatures of the zip format, written as the first four bytes of each local header,
// central directory header and end-of-directory record.
constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint32 centralHeaderSignature = 0x02014b50;
constexpr quint32 endOfDirectorySignature = 0x06054b50;
constexpr quint16 versionNeeded = 20;            // deflate
constexpr quint16 versionMadeBy = (3 << 8) | 20; // Unix attributes, format 2.0
constexpr quint16 utf8NameFlag = 0x0800;
constexpr quint16 methodStored = 0;
constexpr quint16 methodDeflated = 8;
// The fixed part of a local header is a 4-byte signature, five 16-bit fields, three 32-bit fields
// and two 16-bit lengths: 4+10+12+4 = 30 bytes. An entry's data starts this far plus the name
// length past its header offset.
constexpr qint64 localHeaderSize = 30;
// Sizes and offsets of the classic format; the all-ones value marks ZIP64.
constexpr quint64 classicLimit = std::numeric_limits<quint32>::max();
// Each source read and each deflate output buffer holds at most 256 KiB, which bounds memory per
// entry whatever its size.
constexpr qint64 chunkSize = 256 * 1024;

// Little-endian fields appended one by one.
class Fields
{
public:
    // Each call returns *this so a whole header is built as one chained expression;
    // qToLittleEndian gives the same byte order on any host.
    Fields &u16(quint16 value)
    {
        char bytes[2];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, 2);
        return *this;
    }
    Fields &u32(quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, 4);
        return *this;
    }
    Fields &raw(const QByteArray &bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The Unix mode of a regular file with these permissions, as zip tools read
// it from the high half of the external attributes.
quint32 unixMode(QFile::Permissions permissions)
{
    // Starts from the regular-file type bits, and each granted permission ORs in its octal bit, so
    // ReadOwner|WriteOwner|ReadGroup|ReadOther gives 0100644.
    quint32 mode = 0100000;
    const struct
    {
        QFile::Permission permission;
        quint32 bit;
    } bits[] = {{QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
                {QFile::ReadGroup, 0040}, {QFile::WriteGroup, 0020}, {QFile::ExeGroup, 0010},
                {QFile::ReadOther, 0004}, {QFile::WriteOther, 0002}, {QFile::ExeOther, 0001}};
    for (const auto &bit : bits) {
        if (permissions & bit.permission)
            mode |= bit.bit;
    }
    return mode;
}

} // namespace

ZipFileWriter::ZipFileWriter(QFileDevice *file) : m_file(file)
{}

bool ZipFileWriter::addFile(const QString &name, QIODevice *source, QFile::Permissions permissions,
                            const QDateTime &modified)
{
    Entry entry;
    entry.name = name.toUtf8();
    // The UTF-8 flag is set only when some character is outside ASCII, so a plain ASCII name is
    // written with flags 0.
    bool ascii = true;
    for (const QChar c : name)
        ascii = ascii && c.unicode() < 0x80;
    entry.flags = ascii ? 0 : utf8NameFlag;
    // DOS dates start in 1980.
    const QDateTime time =
        modified.date().year() < 1980 ? QDateTime(QDate(1980, 1, 1), QTime(0, 0)) : modified;
    // Hour goes in bits 11-15, minute in 5-10 and halved seconds in 0-4: 14:30:45 gives
    // (14<<11)|(30<<5)|22 = 28672+960+22 = 29654, so odd seconds round down.
    entry.dosTime =
        quint16((time.time().hour() << 11) | (time.time().minute() << 5) | (time.time().second() / 2));
    // Years since 1980 go in bits 9-15, month in 5-8 and day in 0-4: a year offset of 10, month 3
    // and day 15 give (10<<9)|(3<<5)|15 = 5120+96+15 = 5231.
    entry.dosDate =
        quint16(((time.date().year() - 1980) << 9) | (time.date().month() << 5) | time.date().day());
    // The Unix mode sits in the high 16 bits, where the Unix host byte of versionMadeBy tells
    // readers to look for it.
    entry.externalAttributes = unixMode(permissions) << 16;
    // Entries lie back to back from the current position; the offset must fit 32 bits because the
    // central directory stores it that way.
    entry.headerOffset = quint64(m_file->pos());
    if (entry.headerOffset >= classicLimit)
        return fail(QStringLiteral("The archive would exceed 4 GiB."));

    // Kept so that the stored fallback can read the same bytes again from the same place.
    const qint64 start = source->pos();
    // Sizes and checksum are not known yet: the header is written again once they are.
    entry.method = methodDeflated;
    // The lambda reads entry at each call, so the first header carries zero sizes and CRC and the
    // second carries the final ones. Both have the same length, so the rewrite does not touch the
    // data after it.
    const auto localHeader = [&entry] {
        return Fields()
            .u32(localHeaderSignature)
            .u16(versionNeeded)
            .u16(entry.flags)
            .u16(entry.method)
            .u16(entry.dosTime)
            .u16(entry.dosDate)
            .u32(entry.crc)
            .u32(quint32(entry.compressedSize))
            .u32(quint32(entry.size))
            .u16(quint16(entry.name.size()))
            .u16(0)
            .raw(entry.name)
            .bytes();
    };
    if (!write(localHeader()) || !deflateFrom(source, &entry))
        return false;
    // Equal sizes also fall back to storing, and so does an empty source, whose few bytes of
    // deflate output are never smaller than 0.
    if (entry.compressedSize >= entry.size) {
        // Deflating made it no smaller: the entry is stored instead.
        const qint64 dataStart = qint64(entry.headerOffset) + localHeaderSize + entry.name.size();
        if (!m_file->seek(dataStart) || !source->seek(start))
            return fail(m_file->errorString());
        // Only method and compressedSize change: the size and CRC from the deflate pass describe
        // the same source bytes.
        entry.method = methodStored;
        if (!storeFrom(source, &entry) || !m_file->resize(m_file->pos()))
            return fail(m_file->errorString());
    }
    // Checked only now because the sizes are known only after the data; the header fields are 32
    // bits, and the all-ones value would mean ZIP64.
    if (entry.compressedSize >= classicLimit || entry.size >= classicLimit)
        return fail(QStringLiteral("The entry %1 exceeds 4 GiB.").arg(name));
    // Writing continues from here once the header has been patched in place.
    const qint64 end = m_file->pos();
    if (!m_file->seek(qint64(entry.headerOffset)) || !write(localHeader()) || !m_file->seek(end))
        return fail(m_file->errorString());
    // Only entries that were fully written are recorded, so a failed addFile gets no central
    // directory record.
    m_entries.append(entry);
    return true;
}

bool ZipFileWriter::deflateFrom(QIODevice *source, Entry *entry)
{
    z_stream stream{};
    // Negative window bits ask zlib for raw deflate with no zlib header or trailer, which is the
    // form zip method 8 holds; the CRC is computed separately.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return fail(QStringLiteral("zlib could not start deflating."));
    QByteArray input(chunkSize, Qt::Uninitialized);
    QByteArray output(chunkSize, Qt::Uninitialized);
    // crc32 on a null buffer returns the initial CRC, which each chunk then updates.
    uLong crc = crc32(0, nullptr, 0);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 read = source->read(input.data(), input.size());
        if (read < 0) {
            ok = fail(source->errorString());
            break;
        }
        // The last chunk is deflated with Z_FINISH as soon as the source reports its end; an empty
        // source finishes on its first read of 0.
        flush = read == 0 || source->atEnd() ? Z_FINISH : Z_NO_FLUSH;
        entry->size += quint64(read);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(input.constData()), uInt(read));
        stream.next_in = reinterpret_cast<Bytef *>(input.data());
        stream.avail_in = uInt(read);
        // deflate is called again while it fills the whole output buffer, since more output may be
        // pending; with Z_FINISH this drains the end of the stream.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(output.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR) {
                ok = fail(QStringLiteral("zlib failed while deflating."));
                break;
            }
            const qint64 produced = output.size() - qint64(stream.avail_out);
            entry->compressedSize += quint64(produced);
            if (!write(output.constData(), produced))
                ok = false;
        } while (ok && stream.avail_out == 0);
    }
    // Runs on every path after a successful init, so zlib's state is released even when a read or
    // write failed.
    deflateEnd(&stream);
    entry->crc = quint32(crc);
    return ok;
}

bool ZipFileWriter::storeFrom(QIODevice *source, Entry *entry)
{
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    entry->compressedSize = 0;
    // Copies raw chunks until a read returns 0; size and crc are left as the caller had them.
    for (;;) {
        const qint64 read = source->read(buffer.data(), buffer.size());
        if (read < 0)
            return fail(source->errorString());
        if (read == 0)
            return true;
        if (!write(buffer.constData(), read))
            return false;
        entry->compressedSize += quint64(read);
    }
}

bool ZipFileWriter::close()
{
    // The central directory begins right after the last entry's data. Each record repeats its
    // entry's local header values and adds the attributes and header offset.
    const quint64 directoryOffset = quint64(m_file->pos());
    for (const Entry &entry : qAsConst(m_entries)) {
        const QByteArray header = Fields()
                                      .u32(centralHeaderSignature)
                                      .u16(versionMadeBy)
                                      .u16(versionNeeded)
                                      .u16(entry.flags)
                                      .u16(entry.method)
                                      .u16(entry.dosTime)
                                      .u16(entry.dosDate)
                                      .u32(entry.crc)
                                      .u32(quint32(entry.compressedSize))
                                      .u32(quint32(entry.size))
                                      .u16(quint16(entry.name.size()))
                                      .u16(0) // extra field
                                      .u16(0) // comment
                                      .u16(0) // disk
                                      .u16(0) // internal attributes
                                      .u32(entry.externalAttributes)
                                      .u32(quint32(entry.headerOffset))
                                      .raw(entry.name)
                                      .bytes();
        if (!write(header))
            return false;
    }
    const quint64 directorySize = quint64(m_file->pos()) - directoryOffset;
    // The end record stores the directory's size and offset in 32 bits, so their sum must stay
    // below the all-ones value.
    if (directoryOffset + directorySize >= classicLimit)
        return fail(QStringLiteral("The archive would exceed 4 GiB."));
    // The two zeros are this disk and the directory's disk, and the entry count is written twice,
    // once for this disk and once in total. The last zero is an empty comment length.
    const QByteArray end = Fields()
                               .u32(endOfDirectorySignature)
                               .u16(0)
                               .u16(0)
                               .u16(quint16(m_entries.size()))
                               .u16(quint16(m_entries.size()))
                               .u32(quint32(directorySize))
                               .u32(quint32(directoryOffset))
                               .u16(0)
                               .bytes();
    // flush pushes buffered bytes to the device so that a failure shows here; the file stays open
    // for its owner.
    return write(end) && (m_file->flush() || fail(m_file->errorString()));
}

bool ZipFileWriter::write(const QByteArray &bytes)
{
    return write(bytes.constData(), bytes.size());
}

bool ZipFileWriter::write(const char *data, qint64 size)
{
    // A size of zero or less writes nothing and succeeds. On a short write, m_outOfRoom is set
    // from ErrorHandler::isDiskFull before the message is recorded.
    if (size > 0 && m_file->write(data, size) != size) {
        m_outOfRoom = ErrorHandler::isDiskFull(*m_file);
        return fail(ErrorHandler::writeFailure(*m_file));
    }
    return true;
}

// Always returns false, so callers can return fail(...) directly or chain it in boolean
// expressions, as close() does.
bool ZipFileWriter::fail(const QString &reason)
{
    m_error = reason;
    return false;
}
