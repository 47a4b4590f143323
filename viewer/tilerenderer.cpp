#include "viewer/tilerenderer.h"

#include "viewer/mupdf.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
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
    bool finished = false;
    bool cancelled = false;
    QImage image;
};

// Where workers hand finished jobs; the owner unhooks itself when it goes.
struct TileRenderer::Sink
{
    std::mutex mutex;
    TileRenderer *owner = nullptr;
};

namespace {

// The workers of every viewer window. A few, so that the tiles of a page
// render side by side; they end with the application, after finishing (or
// abandoning, once cancelled) what they run.
QThreadPool *renderPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(qBound(2, QThread::idealThreadCount(), 4));
    }
    return pool;
}

} // namespace

TileRenderer::TileRenderer(QObject *parent) : QObject(parent), m_sink(std::make_shared<Sink>())
{
    m_sink->owner = this;
}

TileRenderer::~TileRenderer()
{
    cancelAll();
    const std::lock_guard<std::mutex> locker(m_sink->mutex);
    m_sink->owner = nullptr;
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
    const std::shared_ptr<Sink> sink = m_sink;
    renderPool()->start([job, sink] { runJob(job, sink); });
}

void TileRenderer::runJob(const std::shared_ptr<Job> &job, const std::shared_ptr<Sink> &sink)
{
    // Only the worker drops the render, so it stays valid outside the lock,
    // where the owner's thread may cancel it while it runs.
    MuPDF::AreaRender *render = nullptr;
    {
        const std::lock_guard<std::mutex> locker(job->mutex);
        if (!job->cancelled)
            render = job->render.get();
    }
    const QImage image = render ? render->run() : QImage();
    {
        const std::lock_guard<std::mutex> locker(job->mutex);
        job->image = image;
        job->finished = true;
        job->render.reset();
    }
    job->ended.notify_all();
    const std::lock_guard<std::mutex> locker(sink->mutex);
    if (TileRenderer *owner = sink->owner) {
        // Posted while the owner cannot go: its destructor waits for the
        // sink's lock. A posted call to an object that has gone is dropped.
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
    // Run by the worker without the lock: cancel() is made for that.
    if (job->render)
        job->render->cancel();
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
