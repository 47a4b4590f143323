#pragma once

// What the child programs that a test kills at a chosen moment share: lines
// to their parent, flushed at once so that none is lost to the kill, and a
// quick way out when the window is not as expected.

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace ChildProgram {

inline void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

[[noreturn]] inline void fail(const QString &why)
{
    const QByteArray bytes = why.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    std::_Exit(3);
}

template<typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        fail(QStringLiteral("no widget ") + QLatin1String(name));
    return found;
}

} // namespace ChildProgram
