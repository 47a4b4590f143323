#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QObject>

#include <memory>

namespace MuPDF {
class AreaRender;
} // namespace MuPDF

// Runs the renders of a page's tiles on a worker thread, so that a page slow
// to draw (a scan of billions of pixels, say) never blocks the window.
// The tiles of one renderer render one after another, in the order asked
// for: a document's memory then holds one render's decoding at a time, on
// any machine. Finished tiles come back on the owner's thread through
// tileRendered(). A render made obsolete by another page, zoom or scroll
// position is cancelled: a running one stops at its next drawing step, and
// its result never comes.
class TileRenderer : public QObject
{
    Q_OBJECT

public:
    explicit TileRenderer(QObject *parent = nullptr);
    // Cancels every render and does not wait for them: a worker finishing one
    // finds nobody to hand it to.
    ~TileRenderer() override;

    // Queues the tile's render (the render is taken over). A tile whose
    // render is under way already keeps that one.
    void request(quint64 tile, MuPDF::AreaRender *render);
    bool isPending(quint64 tile) const { return m_pending.contains(tile); }
    int pendingCount() const { return int(m_pending.size()); }
    QList<quint64> pendingTiles() const { return m_pending.keys(); }

    // Waits until the deadline for the tile's render, so that a page that
    // draws quickly is painted at once rather than after a blank moment.
    // True when the render ended: image then holds it (null when it failed),
    // and tileRendered() will not come for it.
    bool waitFor(quint64 tile, const QDeadlineTimer &deadline, QImage *image);

    void cancel(quint64 tile);
    void cancelAll();

    // How many renderers render at once: by default as many as the machine
    // has cores, from 2 to 4. Each renderer runs one render at a time, so
    // this only lets several windows render side by side. Tests set it to
    // show that what they check holds on any machine; 0 restores the default.
    static void setWorkerCount(int count);

signals:
    // The tile's render ended; a null image means it failed.
    void tileRendered(quint64 tile, const QImage &image);

private:
    struct Job;
    struct Lane;
    // On a worker: runs the lane's jobs one after another until none is left.
    static void drain(const std::shared_ptr<Lane> &lane);
    static void runJob(const std::shared_ptr<Job> &job, const std::shared_ptr<Lane> &lane);
    void finish(const std::shared_ptr<Job> &job);

    QHash<quint64, std::shared_ptr<Job>> m_pending;
    std::shared_ptr<Lane> m_lane;
};
