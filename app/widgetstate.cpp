#include "app/widgetstate.h"

#include <QBuffer>
#include <QDataStream>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QVector>

#include <algorithm>
#include <limits>

namespace {

// Sizes and positions a real screen could need; larger ones only overflow
// the layout arithmetic.
constexpr qint32 largestExtent = 1 << 24;
// QHeaderView::Interactive .. QHeaderView::ResizeToContents.
constexpr qint32 lastResizeMode = 3;

// Reads the fields of a state in order; any field out of its range, or a
// read past the end, makes the whole state unsafe.
class StateReader
{
public:
    explicit StateReader(const QByteArray &state) : m_state(state), m_buffer(&m_state)
    {
        m_buffer.open(QIODevice::ReadOnly);
        m_stream.setDevice(&m_buffer);
        // The widgets write their states in the stream version of the Qt they run on.
        m_stream.setVersion(QDataStream::Qt_DefaultCompiledVersion);
    }

    bool ok() const { return m_ok && m_stream.status() == QDataStream::Ok; }
    bool atEnd() const { return m_buffer.atEnd(); }

    qint32 integer(qint64 minimum = std::numeric_limits<qint32>::min(),
                   qint64 maximum = std::numeric_limits<qint32>::max())
    {
        qint32 value = 0;
        m_stream >> value;
        check(value >= minimum && value <= maximum);
        return ok() ? value : 0;
    }
    quint8 byte(quint8 maximum = 0xff)
    {
        quint8 value = 0;
        m_stream >> value;
        check(value <= maximum);
        return ok() ? value : 0;
    }
    bool boolean() { return byte(1) != 0; }
    // A container count whose elements take at least elementSize bytes each:
    // it must fit the bytes left, or Qt reserves room for it all at once.
    qint32 count(qint64 elementSize)
    {
        quint32 value = 0;
        m_stream >> value;
        check(qint64(value) * elementSize <= m_buffer.size() - m_buffer.pos());
        return ok() ? qint32(value) : 0;
    }
    QVector<qint32> integers(qint64 minimum, qint64 maximum)
    {
        QVector<qint32> values;
        const qint32 n = count(4);
        for (qint32 i = 0; i < n && ok(); ++i)
            values.append(integer(minimum, maximum));
        return values;
    }
    void string()
    {
        quint32 bytes = 0;
        m_stream >> bytes;
        if (bytes == 0xffffffff) // a null string
            return;
        check(bytes % 2 == 0 && qint64(bytes) <= m_buffer.size() - m_buffer.pos());
        if (ok())
            m_buffer.seek(m_buffer.pos() + bytes);
    }
    void skipBits()
    {
        quint32 bits = 0;
        m_stream >> bits;
        const qint64 bytes = (qint64(bits) + 7) / 8;
        check(bytes <= m_buffer.size() - m_buffer.pos());
        if (ok())
            m_buffer.seek(m_buffer.pos() + bytes);
    }
    void check(bool condition) { m_ok = m_ok && condition; }

private:
    QByteArray m_state;
    QBuffer m_buffer;
    QDataStream m_stream;
    bool m_ok = true;
};

// visual and logical are empty, or inverse permutations of 0..n-1.
bool inversePermutations(const QVector<qint32> &visual, const QVector<qint32> &logical, int n)
{
    if (visual.isEmpty() && logical.isEmpty())
        return true;
    if (visual.size() != n || logical.size() != n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (visual.at(i) < 0 || visual.at(i) >= n || logical.value(visual.at(i)) != i)
            return false;
    }
    return true;
}

// Whether rect lies wholly on one of the screens there are now.
bool fitsAScreen(const QRect &rect)
{
    if (!rect.isValid())
        return false;
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.cbegin(), screens.cend(),
                       [&rect](const QScreen *screen) { return screen->geometry().contains(rect); });
}

// Coordinates whose sums and differences cannot overflow.
bool isWithinReach(const QRect &rect)
{
    for (const int value : {rect.left(), rect.top(), rect.right(), rect.bottom()}) {
        if (value < -largestExtent || value > largestExtent)
            return false;
    }
    return true;
}

} // namespace

namespace WidgetState {

bool isSafeHeaderState(const QByteArray &state)
{
    if (state.isEmpty())
        return true;
    StateReader in(state);
    in.check(in.integer() == 0xff && in.integer() == 0);
    in.integer(Qt::Horizontal, Qt::Vertical);
    in.integer(Qt::AscendingOrder, Qt::DescendingOrder);
    const qint32 sortSection = in.integer(-1, largestExtent);
    in.boolean();
    const QVector<qint32> visual = in.integers(0, largestExtent);
    const QVector<qint32> logical = in.integers(0, largestExtent);
    in.skipBits();
    const qint32 hiddenSizes = in.count(8);
    for (qint32 i = 0; i < hiddenSizes && in.ok(); ++i) {
        in.integer(0, largestExtent);
        in.integer(0, largestExtent);
    }
    const qint32 length = in.integer(0, std::numeric_limits<qint32>::max());
    in.integer();               // an unused section count
    for (int i = 0; i < 5; ++i) // movable, clickable, highlighted, stretch last, cascading
        in.boolean();
    in.integer(0, largestExtent);  // stretching sections
    in.integer(0, largestExtent);  // sections sized to contents
    in.integer(-1, largestExtent); // default section size (-1: the style's)
    in.integer(-1, largestExtent); // minimum section size (-1: the style's)
    in.integer();                  // alignment, checked by the header itself
    in.integer(0, lastResizeMode); // the global resize mode
    const qint32 sections = in.count(12);
    qint64 total = 0;
    for (qint32 i = 0; i < sections && in.ok(); ++i) {
        total += in.integer(0, largestExtent);
        in.integer(1, 1); // one section per item since Qt 5; more would be multiplied out
        in.integer(0, lastResizeMode);
    }
    in.check(total == length && sortSection < qMax(sections, 1));
    in.check(inversePermutations(visual, logical, sections));
    // What follows was added in later versions and is read only when present.
    return in.ok();
}

bool isSafeSplitterState(const QByteArray &state)
{
    if (state.isEmpty())
        return true;
    StateReader in(state);
    in.check(in.integer() == 0xff);
    in.integer(0, 1);
    const qint32 sizes = in.count(4);
    in.check(sizes <= 1024);
    for (qint32 i = 0; i < sizes && in.ok(); ++i)
        in.integer(0, largestExtent);
    in.boolean();         // children collapsible
    in.integer(-1, 1024); // handle width
    in.boolean();         // opaque resize
    in.integer(Qt::Horizontal, Qt::Vertical);
    return in.ok();
}

bool isSafeMainWindowState(const QByteArray &state)
{
    if (state.isEmpty())
        return true;
    StateReader in(state);
    in.check(in.integer() == 0xff);
    in.integer(); // the version the window asks for, compared by the window
    constexpr quint8 dockMarker = 0xfd;
    constexpr quint8 toolBarMarker = 0xfe;
    constexpr quint8 toolBarMarkerEx = 0xfc;
    constexpr int areas = 4;
    QSet<quint8> seen;
    while (in.ok() && !in.atEnd()) {
        const quint8 marker = in.byte();
        in.check(!seen.contains(marker));
        seen.insert(marker);
        if (marker == dockMarker) {
            // No dock widgets: no areas, then the central widget's size and the corners.
            in.check(in.integer() == 0);
            in.integer(-1, largestExtent);
            in.integer(-1, largestExtent);
            for (int corner = 0; corner < 4; ++corner)
                in.integer(0, 8);
        } else if (marker == toolBarMarker || marker == toolBarMarkerEx) {
            const qint32 lines = in.count(8);
            for (qint32 line = 0; line < lines && in.ok(); ++line) {
                in.integer(0, areas - 1);
                const qint32 items = in.count(13);
                for (qint32 item = 0; item < items && in.ok(); ++item) {
                    in.string();
                    in.byte(3); // shown, vertical
                    in.integer(-largestExtent, largestExtent);
                    in.integer(-1, largestExtent);
                    if (marker == toolBarMarkerEx) {
                        in.integer();
                        in.integer();
                    }
                }
            }
        } else {
            in.check(false);
        }
    }
    return in.ok();
}

bool isSafeGeometry(const QByteArray &geometry)
{
    if (geometry.isEmpty())
        return true;
    // The layout QWidget::saveGeometry() writes, in the stream version it uses.
    QDataStream in(geometry);
    in.setVersion(QDataStream::Qt_4_0);
    constexpr quint32 magic = 0x1D9D0CB;
    quint32 storedMagic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    in >> storedMagic >> major >> minor;
    // Qt refuses a later major version itself; every minor version is read alike.
    if (storedMagic != magic || major > 3)
        return false;
    QRect frame;
    QRect normal;
    qint32 screenNumber = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    qint32 screenWidth = 0;
    QRect client;
    in >> frame >> normal >> screenNumber >> maximized >> fullScreen;
    if (major > 1)
        in >> screenWidth;
    if (major > 2)
        in >> client;
    // A geometry cut short is no geometry.
    if (in.status() != QDataStream::Ok)
        return false;
    if (!isWithinReach(frame) || !isWithinReach(normal) || !isWithinReach(client))
        return false;
    // The frame only places the window, and with its borders it may reach
    // past a screen's edge (a maximized window's does on Windows). The
    // window itself, maximized or not, and the size it returns to from
    // maximized must fit a screen; without a normal size Qt takes the
    // window's size hint.
    if (major > 2 && !fitsAScreen(client))
        return false;
    return !normal.isValid() || fitsAScreen(normal);
}

bool restoreHeader(QHeaderView *header, const QByteArray &state)
{
    return isSafeHeaderState(state) && header->restoreState(state);
}

bool restoreSplitter(QSplitter *splitter, const QByteArray &state)
{
    return isSafeSplitterState(state) && splitter->restoreState(state);
}

bool restoreMainWindow(QMainWindow *window, const QByteArray &state, int version)
{
    return isSafeMainWindowState(state) && window->restoreState(state, version);
}

bool restoreGeometry(QWidget *window, const QByteArray &geometry)
{
    return isSafeGeometry(geometry) && window->restoreGeometry(geometry);
}

} // namespace WidgetState
