#pragma once

#include <QByteArray>
#include <QtEndian>

// Little-endian numbers in the binary spreadsheet formats. Reads take a
// pointer the caller has checked against the data's end.
namespace BinaryIo {

inline quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

inline quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

inline void put8(QByteArray &out, quint8 value)
{
    out.append(char(value));
}

inline void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace BinaryIo
