#include "exchange/ziparchive.h"

#include "exchange/binaryio.h"

#include <QtEndian>

#include <zlib.h>

using namespace BinaryIo;

namespace {

constexpr quint32 localSignature = 0x04034b50;
constexpr quint32 centralSignature = 0x02014b50;
constexpr quint32 endSignature = 0x06054b50;
constexpr int endRecordSize = 22;
constexpr int centralEntrySize = 46;
constexpr int localHeaderSize = 30;
constexpr quint16 stored = 0;
constexpr quint16 deflated = 8;

} // namespace

bool ZipArchive::hasSignature(const QByteArray &data)
{
    return data.startsWith(QByteArrayLiteral("PK\x03\x04")) ||
           data.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

bool ZipArchive::fail(const QString &reason)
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
    for (qint64 pos = size - endRecordSize; pos >= 0 && pos >= size - endRecordSize - 0xFFFF; --pos) {
        if (u32(base + pos) == endSignature) {
            end = pos;
            break;
        }
    }
    if (end < 0)
        return fail(QStringLiteral("no zip directory"));
    const quint32 entries = u16(base + end + 10);
    const quint32 directorySize = u32(base + end + 12);
    const quint32 directoryOffset = u32(base + end + 16);
    if (directoryOffset == 0xFFFFFFFF || entries == 0xFFFF)
        return fail(QStringLiteral("a zip64 archive"));
    if (qint64(directoryOffset) + directorySize > end)
        return fail(QStringLiteral("the zip directory lies outside the file"));
    qint64 pos = directoryOffset;
    for (quint32 i = 0; i < entries; ++i) {
        if (pos + centralEntrySize > end || u32(base + pos) != centralSignature)
            return fail(QStringLiteral("a damaged zip directory"));
        const char *e = base + pos;
        Member member;
        const quint16 flags = u16(e + 8);
        member.method = u16(e + 10);
        member.compressedSize = u32(e + 20);
        member.size = u32(e + 24);
        const int nameLength = u16(e + 28);
        const int extraLength = u16(e + 30);
        const int commentLength = u16(e + 32);
        member.localOffset = u32(e + 42);
        if (pos + centralEntrySize + nameLength > end)
            return fail(QStringLiteral("a damaged zip directory"));
        if (flags & 0x0001)
            m_encrypted = true;
        const QString name = QString::fromUtf8(e + centralEntrySize, nameLength);
        m_members.insert(name.toLower(), member);
        pos += qint64(centralEntrySize) + nameLength + extraLength + commentLength;
    }
    return true;
}

bool ZipArchive::contains(const QString &name) const
{
    return m_members.contains(name.toLower());
}

bool ZipArchive::read(const QString &name, qint64 limit, QByteArray *content)
{
    m_overLimit = false;
    content->clear();
    const auto it = m_members.constFind(name.toLower());
    if (it == m_members.constEnd())
        return fail(QStringLiteral("no part \"%1\"").arg(name));
    const Member member = it.value();
    const char *base = m_data.constData();
    const qint64 local = member.localOffset;
    if (local + localHeaderSize > m_data.size() || u32(base + local) != localSignature)
        return fail(QStringLiteral("a damaged zip member"));
    // The sizes in the local header may be zero (they then follow the data);
    // the directory's are the ones to trust.
    const qint64 start = local + localHeaderSize + u16(base + local + 26) + u16(base + local + 28);
    if (start + member.compressedSize > m_data.size())
        return fail(QStringLiteral("a zip member runs past the end of the file"));
    if (member.size > limit) {
        m_overLimit = true;
        return fail(QStringLiteral("a part too large to read"));
    }
    if (member.method == stored) {
        *content = m_data.mid(start, member.compressedSize);
        return true;
    }
    if (member.method != deflated)
        return fail(QStringLiteral("a zip member compressed in an unknown way"));

    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return fail(QStringLiteral("no decompressor"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(base + start));
    stream.avail_in = member.compressedSize;
    // The size the directory states is only a hint: the output is bounded
    // by the limit whatever the member claims.
    QByteArray output;
    output.resize(int(qBound<qint64>(1024, member.size, limit) + 1));
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.total_out == quint64(output.size())) {
            if (output.size() > limit)
                break;
            output.resize(int(qMin<qint64>(qint64(output.size()) * 2, limit + 1)));
        }
        stream.next_out = reinterpret_cast<Bytef *>(output.data() + stream.total_out);
        stream.avail_out = uInt(output.size() - stream.total_out);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    if (produced > limit) {
        m_overLimit = true;
        return fail(QStringLiteral("a part too large to read"));
    }
    if (result != Z_STREAM_END)
        return fail(QStringLiteral("a damaged compressed part"));
    output.resize(int(produced));
    *content = output;
    return true;
}
