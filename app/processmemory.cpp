#include "app/processmemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

double statusField(const QByteArray &field)
{
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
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

bool resetPeak()
{
#ifdef __GLIBC__
    // Memory the process freed earlier stays resident and would be reused
    // unseen: it is handed back first, and large blocks are kept from growing
    // the heap, so that what the measured work touches shows in the peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    malloc_trim(0);
#endif
#ifdef Q_OS_LINUX
    // "5" resets the peak resident size (Linux 4.0 and later).
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
#else
    return false;
#endif
}

} // namespace ProcessMemory
