/*
 * Reads and writes the compound file container that holds a binary workbook's streams.
 * CompoundFileReader::open() checks the header, gathers the FAT from the header and the DIFAT
 * chain, reads a bounded directory, and locates the mini stream and the mini FAT. hasStream() and
 * readStream() then find a stream by name and copy it with chain(), from regular sectors or from
 * 64-byte mini sectors, depending on its size against the cut-off. Every failure goes through
 * fail(), which records the reason and returns false. CompoundFileWriter::build() produces a
 * version 3 file with 512-byte sectors that holds one named stream.
 */
#include "exchange/compoundfile.h"

#include "exchange/binaryio.h"

#include <QBitArray>
#include <QtEndian>

using namespace BinaryIo;

namespace {

// FAT values with a special meaning; chain() rejects any chain that reaches the free, FAT or DIFAT
// marker.
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr int headerSize = 512;
constexpr int headerDifatEntries = 109;
constexpr int directoryEntrySize = 128;
constexpr int miniSectorSize = 64;
// Directory entry types: find() matches only type 2 entries, and open() requires the first entry
// to be type 5.
constexpr quint8 streamType = 2;
constexpr quint8 rootType = 5;
// Caps the directory that is read, however far a damaged directory chain runs.
constexpr int maxDirectoryEntries = 4096;

// hasSignature() and build() use only the first eight bytes, not the string's terminator.
const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

} // namespace

bool CompoundFileReader::hasSignature(const QByteArray &data)
{
    return data.startsWith(QByteArray::fromRawData(signature, 8));
}

bool CompoundFileReader::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

QByteArray CompoundFileReader::sector(quint32 number) const
{
    // Sector numbers count from the sector after the header, hence number + 1. Bytes past the end
    // of the data read as zeros, so every sector has its full size. Example: with 512-byte
    // sectors, sector 0 starts at byte 512.
    return m_data.mid((qint64(number) + 1) * m_sectorSize, m_sectorSize).leftJustified(m_sectorSize, '\0');
}

// The reader is reset first, so no field or error from an earlier open() survives. The data is
// kept whole because every later read indexes into it.
bool CompoundFileReader::open(const QByteArray &data)
{
    *this = CompoundFileReader();
    m_data = data;
    // Header fields are read at fixed offsets only after this check shows that the first 512 bytes
    // exist.
    if (data.size() < headerSize || !hasSignature(data))
        return fail(tr("no compound file header"));
    const char *header = data.constData();
    const quint16 major = u16(header + 26);
    const quint16 sectorShift = u16(header + 30);
    // Accepts only major 3 with 512-byte sectors or major 4 with 4096-byte sectors, together with
    // the fixed values at offsets 28 and 32.
    if (u16(header + 28) != 0xFFFE || u16(header + 32) != 6 ||
        !((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)))
        return fail(tr("an unknown compound file layout"));
    m_sectorSize = 1 << sectorShift;
    // The header takes the first sector. Some writers cut the last sector
    // short; its missing bytes read as zeros.
    m_sectorCount = (qint64(data.size()) - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
    // Example: a 1636-byte file with 512-byte sectors gives (1636 - 512 + 511) / 512 = 3 sectors,
    // the last only 100 bytes long. A file no longer than one sector gives none.
    if (m_sectorCount <= 0)
        return fail(tr("no sectors"));
    const quint32 fatCount = u32(header + 44);
    const quint32 firstDirectory = u32(header + 48);
    // Streams smaller than this cut-off live in the mini stream; readStream() compares each
    // stream's size against it.
    m_miniCutoff = u32(header + 56);
    const quint32 firstMiniFat = u32(header + 60);
    const quint32 firstDifat = u32(header + 68);
    const quint32 difatCount = u32(header + 72);
    // The counts the header claims can't exceed the sectors present, which also bounds the loops
    // below.
    if (fatCount > m_sectorCount || difatCount > m_sectorCount)
        return fail(tr("more table sectors than the file holds"));

    // Only what the file's own sectors need is read: however long the
    // chains a damaged header points to, the tables stay as small as the
    // file, and no part of the file is copied whole.
    const int perSector = m_sectorSize / 4;
    // Example: 300 sectors of 512 bytes need (300 + 127) / 128 = 3 FAT sectors, even when the
    // header claims more.
    const qint64 fatNeeded = qMin<qint64>(fatCount, (m_sectorCount + perSector - 1) / perSector);

    // Where the FAT's own sectors lie: the first 109 in the header, the rest
    // in the chain of DIFAT sectors.
    QVector<quint32> fatSectors;
    for (int i = 0; i < headerDifatEntries && fatSectors.size() < fatNeeded; ++i)
        fatSectors << u32(header + 76 + 4 * i);
    // A DIFAT sector holds one entry fewer than a FAT sector, because its last four bytes name the
    // next DIFAT sector.
    const int perDifat = perSector - 1;
    // One bit per sector catches a DIFAT chain that returns to a sector it has already visited.
    QBitArray seen{int(m_sectorCount)};
    quint32 difat = firstDifat;
    // Stops once enough FAT sector numbers are known, so a long or endless DIFAT chain is followed
    // no further.
    while (fatSectors.size() < fatNeeded) {
        if (difat >= m_sectorCount)
            return fail(tr("the DIFAT leaves the file"));
        if (seen.testBit(int(difat)))
            return fail(tr("the DIFAT chain loops"));
        seen.setBit(int(difat));
        const QByteArray table = sector(difat);
        for (int i = 0; i < perDifat && fatSectors.size() < fatNeeded; ++i)
            fatSectors << u32(table.constData() + 4 * i);
        difat = u32(table.constData() + 4 * perDifat);
    }
    // One next-sector entry per sector, indexed by sector number.
    m_fat.reserve(fatSectors.size() * perSector);
    for (quint32 sectorNumber : qAsConst(fatSectors)) {
        if (sectorNumber >= m_sectorCount)
            return fail(tr("a FAT sector lies outside the file"));
        const QByteArray table = sector(sectorNumber);
        for (int i = 0; i < perSector; ++i)
            m_fat << u32(table.constData() + 4 * i);
    }

    // A workbook's container holds a handful of streams; the directory of a
    // damaged one may run through the whole file: only the sectors of the
    // entries that are read are read.
    QByteArray directory;
    {
        // Example: 4096 entries of 128 bytes fill 1024 sectors of 512 bytes, or 128 sectors of
        // 4096 bytes; chain() stops there.
        const qint64 needed =
            (qint64(maxDirectoryEntries) * directoryEntrySize + m_sectorSize - 1) / m_sectorSize;
        QVector<quint32> sectors;
        if (!chain(m_fat, firstDirectory, m_sectorCount, needed, &sectors))
            return false;
        directory.reserve(sectors.size() * m_sectorSize);
        for (quint32 number : qAsConst(sectors))
            directory += sector(number);
    }
    // Any bytes after the last whole entry are ignored.
    const int entryCount = qMin(directory.size() / directoryEntrySize, maxDirectoryEntries);
    m_entries.reserve(entryCount);
    for (int offset = 0; offset < entryCount * directoryEntrySize; offset += directoryEntrySize) {
        const char *e = directory.constData() + offset;
        Entry entry;
        entry.type = quint8(e[66]);
        // The stored length counts bytes including the terminating zero, so 64 bytes give 31
        // characters. It is clamped to the 64-byte name field.
        const int nameBytes = qBound(0, int(u16(e + 64)), 64);
        entry.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(e), qMax(0, nameBytes / 2 - 1));
        // Stored names end at their terminating zero even when the length says more.
        entry.name.truncate(entry.name.indexOf(QChar(0)) < 0 ? entry.name.size()
                                                             : entry.name.indexOf(QChar(0)));
        entry.start = u32(e + 116);
        entry.size = u32(e + 120);
        // Version 3 files may leave garbage in the high half of the size.
        if (major == 4)
            entry.size |= quint64(u32(e + 124)) << 32;
        m_entries << entry;
    }
    directory.clear();
    // Entry 0 must be the root, because its start and size describe the mini stream.
    if (m_entries.isEmpty() || m_entries.first().type != rootType)
        return fail(tr("no root entry"));

    // The mini stream (the root entry's data) holds the streams below the
    // cut-off in 64-byte sectors chained through the mini FAT. Only where
    // its sectors lie is kept; a stream in it is read from the file.
    const Entry &root = m_entries.first();
    // Checked against the file before this size decides how long a chain is read.
    if (root.size > quint64(m_data.size()))
        return fail(tr("the mini stream is shorter than its size"));
    m_miniStreamSize = qint64(root.size);
    if (m_miniStreamSize > 0) {
        // Only as many regular sectors as the mini stream's size needs are chained. A shorter
        // chain is rejected, so every mini sector that readMiniChain() accepts has a mapped
        // sector.
        const qint64 needed = (m_miniStreamSize + m_sectorSize - 1) / m_sectorSize;
        if (!chain(m_fat, root.start, m_sectorCount, needed, &m_miniStreamSectors))
            return false;
        if (m_miniStreamSectors.size() < needed)
            return fail(tr("the mini stream is shorter than its size"));
    }
    // The mini FAT as far as there are mini sectors to chain, turned into
    // numbers one sector at a time.
    const qint64 miniSectors = m_miniStreamSize / miniSectorSize;
    // When this is skipped, m_miniFat stays empty, and chain() rejects any nonempty mini stream
    // read.
    if (firstMiniFat != endOfChain && firstMiniFat != freeSector && miniSectors > 0) {
        QVector<quint32> sectors;
        // Example: 100 mini sectors need (100 + 127) / 128 = 1 mini FAT sector of 512 bytes.
        if (!chain(m_fat, firstMiniFat, m_sectorCount, (miniSectors + perSector - 1) / perSector, &sectors))
            return false;
        m_miniFat.reserve(int(qMin<qint64>(miniSectors, qint64(sectors.size()) * perSector)));
        for (quint32 number : qAsConst(sectors)) {
            const QByteArray table = sector(number);
            // Entries beyond the last mini sector are not kept.
            for (int i = 0; i < perSector && m_miniFat.size() < miniSectors; ++i)
                m_miniFat << u32(table.constData() + 4 * i);
        }
    }
    return true;
}

// Follows a FAT from start until the end marker or until count sectors are collected. Reaching
// count ends the walk without error, so a longer chain is cut. A shorter chain still returns true,
// and callers check its length against their size. limit is how many sectors the chain may
// address.
bool CompoundFileReader::chain(const QVector<quint32> &fat, quint32 start, qint64 limit, qint64 count,
                               QVector<quint32> *sectors)
{
    sectors->clear();
    // One bit per FAT entry; each index is checked against the FAT's size before its bit is
    // tested.
    QBitArray seen(fat.size());
    quint32 next = start;
    while (next != endOfChain && sectors->size() < count) {
        if (next >= quint32(fat.size()) || next >= limit)
            return fail(tr("a sector chain leaves the file"));
        if (seen.testBit(int(next)))
            return fail(tr("a sector chain loops"));
        seen.setBit(int(next));
        sectors->append(next);
        next = fat.at(int(next));
        // Checked on the entry after each collected sector, including the last one.
        if (next == freeSector || next == fatSector || next == difatSector)
            return fail(tr("a sector chain runs into unused sectors"));
    }
    return true;
}

bool CompoundFileReader::readSectorChain(quint32 start, qint64 size, QByteArray *content)
{
    // A size larger than all the sectors together can never be filled.
    if (size > qint64(m_sectorCount) * m_sectorSize)
        return fail(tr("a stream larger than the file"));
    QVector<quint32> sectors;
    // A zero size reads no chain, so any start value yields an empty stream.
    if (size != 0 && !chain(m_fat, start, m_sectorCount, (size + m_sectorSize - 1) / m_sectorSize, &sectors))
        return false;
    // Example: a 1000-byte stream needs 2 sectors of 512 bytes; a chain of only one sector fails
    // here.
    if (qint64(sectors.size()) * m_sectorSize < size)
        return fail(tr("a stream is shorter than its size"));
    // Straight from the file into the stream: a stream may be as large as
    // the file, and each copy of it costs.
    content->clear();
    content->reserve(int(size));
    for (quint32 number : qAsConst(sectors)) {
        // The last sector gives only what remains of the size. In a file cut short, any part past
        // the data's end is filled with zeros.
        const qint64 take = qMin<qint64>(m_sectorSize, size - content->size());
        const qint64 at = (qint64(number) + 1) * m_sectorSize;
        const qint64 present = qBound<qint64>(0, m_data.size() - at, take);
        content->append(m_data.constData() + at, int(present));
        content->append(int(take - present), '\0');
    }
    return true;
}

bool CompoundFileReader::readMiniChain(quint32 start, qint64 size, QByteArray *content)
{
    QVector<quint32> sectors;
    // The limit is the number of whole mini sectors in the mini stream, so every accepted mini
    // sector lies in the sectors that open() chained.
    if (size != 0 && !chain(m_miniFat, start, m_miniStreamSize / miniSectorSize,
                            (size + miniSectorSize - 1) / miniSectorSize, &sectors))
        return false;
    if (qint64(sectors.size()) * miniSectorSize < size)
        return fail(tr("a stream is shorter than its size"));
    content->clear();
    content->reserve(int(size));
    for (quint32 mini : qAsConst(sectors)) {
        // Where the mini sector lies in the file: in a sector of the mini stream.
        const qint64 offset = qint64(mini) * miniSectorSize;
        // Example with 512-byte sectors: mini sector 10 starts at byte 640 of the mini stream,
        // which is 128 bytes into its second sector.
        const qint64 at = (qint64(m_miniStreamSectors.at(int(offset / m_sectorSize))) + 1) * m_sectorSize +
                          offset % m_sectorSize;
        const int take = int(qMin<qint64>(miniSectorSize, size - content->size()));
        // A mini sector that runs past the data's end is padded with zeros.
        content->append(m_data.mid(at, take).leftJustified(take, '\0'));
    }
    return true;
}

const CompoundFileReader::Entry *CompoundFileReader::find(const QString &name) const
{
    // Names match without regard to case; only stream entries count, and the first match wins.
    for (const Entry &entry : m_entries) {
        if (entry.type == streamType && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

bool CompoundFileReader::hasStream(const QString &name) const
{
    return find(name) != nullptr;
}

bool CompoundFileReader::readStream(const QString &name, QByteArray *content)
{
    const Entry *entry = find(name);
    if (!entry)
        return fail(tr("no stream \"%1\"").arg(name));
    // Bounds the size before it is narrowed for the reads below.
    if (entry->size > quint64(m_data.size()))
        return fail(tr("a stream larger than the file"));
    // Example: with a 4096-byte cut-off, a 3000-byte stream is read from mini sectors and a
    // 5000-byte stream from regular sectors.
    if (entry->size < m_miniCutoff)
        return readMiniChain(entry->start, qint64(entry->size), content);
    return readSectorChain(entry->start, qint64(entry->size), content);
}

namespace {

// Marks a chain of consecutive sectors in a FAT.
void chainSectors(QVector<quint32> &fat, quint32 first, quint32 count)
{
    // Each sector points to the next one, and the last gets the end marker; a count of zero marks
    // nothing.
    for (quint32 i = 0; i < count; ++i)
        fat[int(first + i)] = i + 1 < count ? first + i + 1 : endOfChain;
}

// Builds one 128-byte directory entry, with fields at the offsets the reader parses.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry;
    // The name is cut to 31 UTF-16 units so that it and its terminator fit the 64-byte field. The
    // stored length counts the terminator; an empty name stores 0.
    const QString padded = name.left(31);
    for (const QChar c : padded)
        put16(entry, c.unicode());
    entry = entry.leftJustified(64, '\0');
    put16(entry, quint16(name.isEmpty() ? 0 : (padded.size() + 1) * 2));
    entry.append(char(type));
    entry.append(char(1));    // black: the tree is a single node per level
    put32(entry, freeSector); // left sibling
    put32(entry, freeSector); // right sibling
    put32(entry, child);
    entry.append(QByteArray(16 + 4 + 16, '\0')); // class, state bits, times
    put32(entry, start);
    put32(entry, size);
    // High half of the size, which the reader ignores for version 3.
    put32(entry, 0);
    return entry;
}

quint32 sectorsFor(qint64 bytes, int sectorSize)
{
    // Rounds up: 1000 bytes in 512-byte sectors take 2.
    return quint32((bytes + sectorSize - 1) / sectorSize);
}

} // namespace

QByteArray CompoundFileWriter::build(const QString &streamName, const QByteArray &stream)
{
    constexpr int sectorSize = 512;
    constexpr int entriesPerSector = sectorSize / 4;
    // Streams under 4096 bytes go into the mini stream, which matches the cut-off written into the
    // header.
    const bool mini = stream.size() < 4096;

    // The sectors in file order: the stream (or the mini stream that holds
    // it), the mini FAT, the directory, then the FAT and DIFAT sectors.
    QByteArray miniFat;
    // Example: a 1000-byte stream takes 16 mini sectors, or 1024 bytes, which fill 2 regular
    // sectors. Its 16 mini FAT entries take 64 bytes, which is one sector.
    const quint32 miniSectors = mini ? sectorsFor(stream.size(), miniSectorSize) : 0;
    for (quint32 i = 0; i < miniSectors; ++i)
        put32(miniFat, i + 1 < miniSectors ? i + 1 : endOfChain);
    const quint32 dataSectors =
        sectorsFor(mini ? qint64(miniSectors) * miniSectorSize : stream.size(), sectorSize);
    const quint32 miniFatSectors = sectorsFor(miniFat.size(), sectorSize);
    const quint32 directorySectors = 1;
    const quint32 contentSectors = dataSectors + miniFatSectors + directorySectors;
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    // The FAT must cover every sector, including its own and the DIFAT sectors. Beyond 109 FAT
    // sectors the header can't list them all, so each DIFAT sector lists 127 more. Example: 4
    // content sectors need one FAT sector, because 128 entries cover 4 + 1.
    while (quint64(fatSectors) * entriesPerSector < quint64(contentSectors) + fatSectors + difatSectors) {
        ++fatSectors;
        difatSectors = fatSectors > headerDifatEntries
                           ? sectorsFor(qint64(fatSectors - headerDifatEntries) * 4, sectorSize - 4)
                           : 0;
    }
    // The data comes first, so the stream or the mini stream always starts at sector 0.
    const quint32 firstMiniFat = dataSectors;
    const quint32 directory = firstMiniFat + miniFatSectors;
    const quint32 firstFat = directory + directorySectors;
    const quint32 firstDifat = firstFat + fatSectors;

    // Entries that are not used stay free, and the table fills exactly fatSectors sectors.
    QVector<quint32> fat(int(fatSectors * entriesPerSector), freeSector);
    chainSectors(fat, 0, dataSectors);
    chainSectors(fat, firstMiniFat, miniFatSectors);
    chainSectors(fat, directory, directorySectors);
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[int(firstFat + i)] = fatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[int(firstDifat + i)] = difatSector;

    QByteArray file;
    // One sector for the header, plus every sector up to the last DIFAT sector.
    file.reserve(int((qint64(firstDifat) + difatSectors + 1) * sectorSize));
    file.append(signature, 8);
    file.append(QByteArray(16, '\0'));
    // Values for offsets 24 to 33: major 3 with sector shift 9 gives the 512-byte sectors used
    // here, and offsets 28 and 32 hold the values the reader requires.
    for (quint16 value : {quint16(0x003E), quint16(3), quint16(0xFFFE), quint16(9), quint16(6)})
        put16(file, value);
    file.append(QByteArray(6, '\0'));
    // From offset 40, in the positions the reader takes them from: FAT sector count at 44,
    // directory start at 48, the 4096-byte mini cut-off at 56, mini FAT start and count at 60 and
    // 64, and DIFAT start and count at 68 and 72.
    for (quint32 value : {quint32(0), fatSectors, directory, quint32(0), quint32(4096),
                          miniFatSectors ? firstMiniFat : endOfChain, miniFatSectors,
                          difatSectors ? firstDifat : endOfChain, difatSectors})
        put32(file, value);
    // The header's DIFAT lists up to 109 FAT sectors, which completes the 512-byte header.
    for (quint32 i = 0; i < headerDifatEntries; ++i)
        put32(file, i < fatSectors ? firstFat + i : freeSector);

    // The mini stream is padded to whole 64-byte mini sectors, and then everything is padded to
    // whole 512-byte sectors.
    const QByteArray data = mini ? stream.leftJustified(int(miniSectors) * miniSectorSize, '\0') : stream;
    file.append(data.leftJustified(int(dataSectors) * sectorSize, '\0'));
    // Padding bytes of 0xFF read as free entries in the mini FAT.
    file.append(miniFat.leftJustified(int(miniFatSectors) * sectorSize, '\xFF'));

    // The root names the stream at index 1 as its child and, when there is a mini stream, owns it
    // from sector 0.
    QByteArray entries = directoryEntry(QStringLiteral("Root Entry"), rootType, 1,
                                        miniSectors ? 0 : endOfChain, miniSectors * miniSectorSize);
    // The stream starts at sector 0 whether its sectors are mini or regular; an empty stream has
    // no chain.
    entries += directoryEntry(streamName, streamType, freeSector, stream.isEmpty() ? endOfChain : 0,
                              quint32(stream.size()));
    // Two blank entries fill the rest of the directory's single 512-byte sector.
    for (int i = 0; i < 2; ++i)
        entries += directoryEntry(QString(), 0, freeSector, 0, 0);
    file.append(entries);

    for (quint32 value : qAsConst(fat))
        put32(file, value);
    // Each DIFAT sector lists the next 127 FAT sectors after the header's 109, then links to the
    // next DIFAT sector or ends the chain.
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < entriesPerSector - 1; ++i) {
            const quint32 index = headerDifatEntries + d * (entriesPerSector - 1) + quint32(i);
            put32(file, index < fatSectors ? firstFat + index : freeSector);
        }
        put32(file, d + 1 < difatSectors ? firstDifat + d + 1 : endOfChain);
    }
    return file;
}
