/*
 * Reads the process's current and peak resident memory from Linux's status file for the process
 * and turns its kilobyte figures into megabytes; on other systems both functions return -1.
 */
#include "bench/processmemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace {

double statusField(const QByteArray &field)
{
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The first number after the label is in kilobytes, so a line such as "VmRSS:   204800 kB"
        // gives 204800 / 1024 = 200 megabytes.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
#else
    Q_UNUSED(field)
#endif
    return -1;
}

} // namespace

namespace ProcessMemory {

double residentMegabytes()
{
    return statusField("VmRSS:");
}

double peakResidentMegabytes()
{
    return statusField("VmHWM:");
}

} // namespace ProcessMemory
