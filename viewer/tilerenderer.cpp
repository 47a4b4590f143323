#include "viewer/tilerenderer.h"

#include "viewer/mupdf.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// One tile's render, shared by the owner's thread and the worker running it.
// Everything in it is guarded by its mutex, which is also what orders the
// two threads' views of it.
struct TileRenderer::Job
{
    std::mutex mutex;
    std::condition_variable ended;
    quint64 tile = 0;
    // Dropped by the worker once it has run, on the worker's thread (the
    // render's MuPDF context is its own), so that its memory goes at once.
    std::unique_ptr<MuPDF::AreaRender> render;
    bool started = false;
    bool finished = false;
    bool cancelled = false;
    QImage image;
};

// The renderer's queue of jobs, worked through by at most one worker at a
// time, and where that worker hands finished jobs. The owner unhooks itself
// when it goes; a worker still draining then only drops what is left.
struct TileRenderer::Lane
{
    std::mutex mutex;
    std::deque<std::shared_ptr<Job>> queue;
    bool draining = false;
    TileRenderer *owner = nullptr;
};

namespace {

int defaultWorkerCount()
{
    return qBound(2, QThread::idealThreadCount(), 4);
}

// The workers of every viewer window. They end with the application, after
// finishing (or abandoning, once cancelled) what they run.
QThreadPool *renderPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(defaultWorkerCount());
    }
    return pool;
}

} // namespace

TileRenderer::TileRenderer(QObject *parent) : QObject(parent), m_lane(std::make_shared<Lane>())
{
    m_lane->owner = this;
}

TileRenderer::~TileRenderer()
{
    cancelAll();
    const std::lock_guard<std::mutex> locker(m_lane->mutex);
    m_lane->owner = nullptr;
}

void TileRenderer::setWorkerCount(int count)
{
    renderPool()->setMaxThreadCount(count > 0 ? count : defaultWorkerCount());
}

void TileRenderer::request(quint64 tile, MuPDF::AreaRender *render)
{
    if (m_pending.contains(tile)) {
        delete render;
        return;
    }
    auto job = std::make_shared<Job>();
    {
        const std::lock_guard<std::mutex> locker(job->mutex);
        job->tile = tile;
        job->render.reset(render);
    }
    m_pending.insert(tile, job);
    bool start = false;
    {
        const std::lock_guard<std::mutex> locker(m_lane->mutex);
        m_lane->queue.push_back(job);
        start = !m_lane->draining;
        m_lane->draining = true;
    }
    if (start) {
        const std::shared_ptr<Lane> lane = m_lane;
        renderPool()->start([lane] { drain(lane); });
    }
}

void TileRenderer::drain(const std::shared_ptr<Lane> &lane)
{
    // The worker that found the lane idle keeps it: the next job starts as
    // soon as one ends, without a turn of the owner's event loop between.
    for (;;) {
        std::shared_ptr<Job> job;
        {
            const std::lock_guard<std::mutex> locker(lane->mutex);
            if (lane->queue.empty()) {
                lane->draining = false;
                return;
            }
            job = std::move(lane->queue.front());
            lane->queue.pop_front();
        }
        runJob(job, lane);
    }
}

void TileRenderer::runJob(const std::shared_ptr<Job> &job, const std::shared_ptr<Lane> &lane)
{
    // Only the worker drops the render, so it stays valid outside the lock,
    // where the owner's thread may cancel it while it runs.
    MuPDF::AreaRender *render = nullptr;
    {
        const std::lock_guard<std::mutex> locker(job->mutex);
        if (!job->cancelled)
            render = job->render.get();
        job->started = true;
    }
    const QImage image = render ? render->run() : QImage();
    {
        const std::lock_guard<std::mutex> locker(job->mutex);
        job->image = image;
        job->finished = true;
        job->render.reset();
    }
    job->ended.notify_all();
    const std::lock_guard<std::mutex> locker(lane->mutex);
    if (TileRenderer *owner = lane->owner) {
        // Posted while the owner cannot go: its destructor waits for the
        // lane's lock. A posted call to an object that has gone is dropped.
        QMetaObject::invokeMethod(
            owner, [owner, job] { owner->finish(job); }, Qt::QueuedConnection);
    }
}

bool TileRenderer::waitFor(quint64 tile, const QDeadlineTimer &deadline, QImage *image)
{
    const std::shared_ptr<Job> job = m_pending.value(tile);
    if (!job)
        return false;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::nanoseconds(deadline.remainingTimeNSecs());
    std::unique_lock<std::mutex> locker(job->mutex);
    if (!job->ended.wait_until(locker, until, [&job] { return job->finished; }))
        return false;
    // The worker's call to finish() may still be on its way: it must not
    // hold the pixels until the event loop gets to it.
    *image = std::move(job->image);
    job->image = QImage();
    locker.unlock();
    m_pending.remove(tile);
    return true;
}

void TileRenderer::cancel(quint64 tile)
{
    const std::shared_ptr<Job> job = m_pending.take(tile);
    if (!job)
        return;
    const std::lock_guard<std::mutex> locker(job->mutex);
    job->cancelled = true;
    if (!job->started) {
        // Still queued: nothing runs it, so its hold on the page's drawing
        // goes now rather than when its turn comes.
        job->render.reset();
    } else if (job->render) {
        // Run by the worker without the lock: cancel() is made for that.
        job->render->cancel();
    }
}

void TileRenderer::cancelAll()
{
    const QList<quint64> tiles = m_pending.keys();
    for (quint64 tile : tiles)
        cancel(tile);
}

void TileRenderer::finish(const std::shared_ptr<Job> &job)
{
    QImage image;
    quint64 tile = 0;
    {
        const std::lock_guard<std::mutex> locker(job->mutex);
        tile = job->tile;
        image = std::move(job->image);
        job->image = QImage();
    }
    // Waited for, cancelled, or replaced by a newer render of the tile.
    const auto pending = m_pending.constFind(tile);
    if (pending == m_pending.constEnd() || *pending != job)
        return;
    m_pending.remove(tile);
    emit tileRendered(tile, image);
}
