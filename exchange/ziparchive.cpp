/*
 * Reads a zip archive held in a QByteArray. open() finds the end record by scanning backward,
 * walks the central directory and keys each entry by its lowercased name. openMember() checks the
 * member's local header and points a Member at its bytes inside the archive's buffer.
 * Member::read() then copies stored data or inflates deflated data, and check() accumulates the
 * size and CRC-32 of the output to compare them with the directory. Each failure sets an error
 * string; a Member that has failed drops its input, so every later read returns -1.
 */
#include "exchange/ziparchive.h"

#include "exchange/binaryio.h"

#include <cstring>
#include <zlib.h>

using namespace BinaryIo;

namespace {

// Signatures and fixed record sizes; each size excludes the variable-length name, extra field and
// comment that follow the record.
constexpr quint32 localSignature = 0x04034b50;
constexpr quint32 centralSignature = 0x02014b50;
constexpr quint32 endSignature = 0x06054b50;
constexpr int endRecordSize = 22;
constexpr int centralEntrySize = 46;
constexpr int localHeaderSize = 30;
constexpr quint16 stored = 0;
constexpr quint16 deflated = 8;
// The parts of an Office document have short names; a longer one is no part
// of it and is not kept.
constexpr int maxNameLength = 1024;
// zlib counts in unsigned ints.
constexpr qint64 maxStep = 1 << 30;

} // namespace

// Owns the zlib stream so that inflateEnd runs whenever a Member drops or replaces it; copying is
// deleted so that no two owners end the same stream.
struct ZipArchive::Member::Inflater
{
    Inflater() = default;
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;
    ~Inflater() { inflateEnd(&stream); }

    z_stream stream = {};
};

ZipArchive::Member::Member() = default;
ZipArchive::Member::~Member() = default;

// Once m_error is set, read() returns -1 at its first test, so clearing the input here only
// releases it.
qint64 ZipArchive::Member::fail(const QString &reason)
{
    m_error = reason;
    m_inflater.reset();
    m_next = nullptr;
    m_remaining = 0;
    return -1;
}

bool ZipArchive::Member::check(const char *data, qint64 count)
{
    m_size += count;
    for (qint64 done = 0; done < count;) {
        // crc32 takes a uInt length, so 3 GiB of output is fed as three steps of 2^30 bytes each.
        const uInt step = uInt(qMin(count - done, maxStep));
        m_crc = quint32(crc32(m_crc, reinterpret_cast<const Bytef *>(data + done), step));
        done += step;
    }
    // A flipped bit in compressed data may still inflate: into other bytes,
    // other values in the cells. Only the check sum tells.
    const bool mismatch =
        m_size > m_expectedSize || (m_finished && (m_size != m_expectedSize || m_crc != m_expectedCrc));
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A fuzzer's mutations never come with a matching check sum.
    Q_UNUSED(mismatch)
#else
    if (mismatch) {
        fail(tr("the part \"%1\" does not match its check sum").arg(m_name));
        return false;
    }
#endif
    return true;
}

// Stored path example: size 4096 with 100 bytes remaining copies 100 and marks the member
// finished, so the next call returns 0.
qint64 ZipArchive::Member::read(char *data, qint64 size)
{
    if (!m_error.isEmpty())
        return -1;
    if (m_finished || size <= 0)
        return 0;
    if (!m_inflater) {
        const qint64 count = qMin(size, m_remaining);
        memcpy(data, m_next, size_t(count));
        m_next += count;
        m_remaining -= count;
        m_finished = m_remaining == 0;
        return check(data, count) ? count : -1;
    }
    z_stream &stream = m_inflater->stream;
    // avail_out is a uInt, so a request is capped at 2^30 bytes and the caller gets the rest on
    // later calls.
    const uInt wanted = uInt(qMin(size, maxStep));
    stream.next_out = reinterpret_cast<Bytef *>(data);
    stream.avail_out = wanted;
    // Compressed bytes may give nothing yet: go on until some come out.
    while (stream.avail_out == wanted) {
        // Input is handed to zlib in steps of at most 2^30 bytes; running out of input before
        // Z_STREAM_END means the stream is truncated.
        if (stream.avail_in == 0) {
            if (m_remaining == 0)
                return fail(tr("a damaged compressed part"));
            const qint64 step = qMin(m_remaining, maxStep);
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_next));
            stream.avail_in = uInt(step);
            m_next += step;
            m_remaining -= step;
        }
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_finished = true;
            break;
        }
        if (result != Z_OK)
            return fail(tr("a damaged compressed part"));
    }
    // At Z_STREAM_END with no new output, count is 0, but check() still runs with m_finished set,
    // so the final size and CRC comparison happens here.
    const qint64 count = qint64(wanted - stream.avail_out);
    return check(data, count) ? count : -1;
}

// A local header starts an archive with members; an end record at offset 0 is an empty archive.
bool ZipArchive::hasSignature(const QByteArray &data)
{
    return data.startsWith(QByteArrayLiteral("PK\x03\x04")) ||
           data.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

bool ZipArchive::fail(const QString &reason) const
{
    m_error = reason;
    return false;
}

bool ZipArchive::open(const QByteArray &data)
{
    *this = ZipArchive();
    m_data = data;
    // The end record is the last thing in the file, followed only by a
    // comment of at most 65,535 bytes.
    const qint64 size = data.size();
    const char *base = data.constData();
    qint64 end = -1;
    // The search starts 22 bytes before the end and goes back at most 65,535 more: in a 100-byte
    // file it tries 78 down to 0, and data shorter than 22 bytes finds nothing.
    for (qint64 pos = size - endRecordSize; pos >= 0 && pos >= size - endRecordSize - 0xFFFF; --pos) {
        if (u32(base + pos) == endSignature) {
            end = pos;
            break;
        }
    }
    if (end < 0)
        return fail(tr("no zip directory"));
    // End record offsets 10, 12 and 16 hold the total entry count, the directory size and the
    // directory offset.
    const quint32 entries = u16(base + end + 10);
    const quint32 directorySize = u32(base + end + 12);
    const quint32 directoryOffset = u32(base + end + 16);
    // All-ones values mean the real figures are kept in zip64 records, which this reader does not
    // parse.
    if (directoryOffset == 0xFFFFFFFF || entries == 0xFFFF)
        return fail(tr("a zip64 archive"));
    if (qint64(directoryOffset) + directorySize > end)
        return fail(tr("the zip directory lies outside the file"));
    qint64 pos = directoryOffset;
    for (quint32 i = 0; i < entries; ++i) {
        if (pos + centralEntrySize > end || u32(base + pos) != centralSignature)
            return fail(tr("a damaged zip directory"));
        const char *e = base + pos;
        Entry entry;
        const quint16 flags = u16(e + 8);
        entry.method = u16(e + 10);
        entry.crc = u32(e + 16);
        entry.compressedSize = u32(e + 20);
        entry.size = u32(e + 24);
        const int nameLength = u16(e + 28);
        const int extraLength = u16(e + 30);
        const int commentLength = u16(e + 32);
        entry.localOffset = u32(e + 42);
        // The extra and comment lengths are not checked here; the next entry's bounds check, on
        // the advanced pos, catches them.
        if (pos + centralEntrySize + nameLength > end)
            return fail(tr("a damaged zip directory"));
        if (flags & 0x0001)
            m_encrypted = true;
        // An entry with a longer name is skipped, but pos still moves past it. Names differing
        // only in case share a key, so the later entry replaces the earlier one.
        if (nameLength <= maxNameLength) {
            entry.name = QString::fromUtf8(e + centralEntrySize, nameLength);
            m_entries.insert(entry.name.toLower(), entry);
        }
        pos += qint64(centralEntrySize) + nameLength + extraLength + commentLength;
    }
    return true;
}

bool ZipArchive::contains(const QString &name) const
{
    return m_entries.contains(name.toLower());
}

// Resetting first discards the state of any member read earlier; failures below are reported
// through the archive's errorString, not the member's.
bool ZipArchive::openMember(const QString &name, Member *member) const
{
    member->m_inflater.reset();
    member->m_next = nullptr;
    member->m_remaining = 0;
    member->m_finished = false;
    member->m_crc = 0;
    member->m_size = 0;
    member->m_error.clear();
    const auto it = m_entries.constFind(name.toLower());
    if (it == m_entries.constEnd())
        return fail(tr("no part \"%1\"").arg(name));
    const Entry entry = it.value();
    const char *base = m_data.constData();
    const qint64 local = entry.localOffset;
    if (local + localHeaderSize > m_data.size() || u32(base + local) != localSignature)
        return fail(tr("a damaged zip member"));
    // The sizes in the local header may be zero (they then follow the data);
    // the directory's are the ones to trust.
    const qint64 start = local + localHeaderSize + u16(base + local + 26) + u16(base + local + 28);
    // Data starts after the 30-byte local header, its name (length at offset 26) and its extra
    // field (length at offset 28): a header at 0 with a 19-byte name and no extra field puts the
    // data at 49.
    if (start + entry.compressedSize > m_data.size())
        return fail(tr("a zip member runs past the end of the file"));
    if (entry.method != stored && entry.method != deflated)
        return fail(tr("a zip member compressed in an unknown way"));
    if (entry.method == deflated) {
        auto inflater = std::make_unique<Member::Inflater>();
        // A negative window size selects raw deflate, with no zlib header or trailer, which is how
        // zip stores it.
        if (inflateInit2(&inflater->stream, -MAX_WBITS) != Z_OK)
            return fail(tr("no decompressor"));
        member->m_inflater = std::move(inflater);
    }
    member->m_next = base + start;
    member->m_remaining = entry.compressedSize;
    member->m_name = entry.name;
    member->m_expectedCrc = entry.crc;
    member->m_expectedSize = entry.size;
    // Only an empty stored member has no bytes to read; an empty deflated member still holds a
    // stream that must reach Z_STREAM_END.
    member->m_finished = entry.method == stored && entry.compressedSize == 0;
    // An empty stored member ends before anything is read from it.
    if (member->m_finished && (entry.size != 0 || entry.crc != 0))
        return fail(tr("the part \"%1\" does not match its check sum").arg(entry.name));
    return true;
}
