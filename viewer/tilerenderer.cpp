#include "viewer/tilerenderer.h"

#include "viewer/mupdf.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

// One tile's render, shared by the owner's thread and the worker running it.
struct TileRenderer::Job
{
    quint64 tile = 0;
    QMutex mutex;
    QWaitCondition ended;
    // Guarded by the mutex; the worker drops it once it has run (on its own
    // thread: its MuPDF context is its own), so its memory goes at once.
    std::unique_ptr<MuPDF::AreaRender> render;
    bool finished = false;
    bool cancelled = false;
    QImage image;
};

// Where workers hand finished jobs; the owner unhooks itself when it goes.
struct TileRenderer::Sink
{
    QMutex mutex;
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
    QMutexLocker locker(&m_sink->mutex);
    m_sink->owner = nullptr;
}

void TileRenderer::request(quint64 tile, MuPDF::AreaRender *render)
{
    if (m_pending.contains(tile)) {
        delete render;
        return;
    }
    auto job = std::make_shared<Job>();
    job->tile = tile;
    job->render.reset(render);
    m_pending.insert(tile, job);
    const std::shared_ptr<Sink> sink = m_sink;
    renderPool()->start([job, sink] {
        // Only this worker drops the render, so it stays valid outside the
        // lock, where the owner's thread may cancel it while it runs.
        MuPDF::AreaRender *render = nullptr;
        {
            QMutexLocker locker(&job->mutex);
            if (!job->cancelled)
                render = job->render.get();
        }
        const QImage image = render ? render->run() : QImage();
        {
            QMutexLocker locker(&job->mutex);
            job->image = image;
            job->finished = true;
            job->render.reset();
        }
        job->ended.wakeAll();
        QMutexLocker locker(&sink->mutex);
        if (TileRenderer *owner = sink->owner) {
            // Posted while the owner cannot go: its destructor waits for the
            // lock. A posted call to an object that has gone is dropped.
            QMetaObject::invokeMethod(
                owner, [owner, job] { owner->finish(job); }, Qt::QueuedConnection);
        }
    });
}

bool TileRenderer::waitFor(quint64 tile, const QDeadlineTimer &deadline, QImage *image)
{
    const std::shared_ptr<Job> job = m_pending.value(tile);
    if (!job)
        return false;
    QMutexLocker locker(&job->mutex);
    while (!job->finished) {
        if (!job->ended.wait(&job->mutex, deadline))
            return false;
    }
    // The worker's call to finish() may still be on its way: it must not
    // hold the pixels until the event loop gets to it.
    *image = std::move(job->image);
    job->image = QImage();
    m_pending.remove(tile);
    return true;
}

void TileRenderer::cancel(quint64 tile)
{
    const std::shared_ptr<Job> job = m_pending.take(tile);
    if (!job)
        return;
    QMutexLocker locker(&job->mutex);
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
    // Waited for, cancelled, or replaced by a newer render of the tile.
    const auto pending = m_pending.constFind(job->tile);
    if (pending == m_pending.constEnd() || *pending != job)
        return;
    m_pending.remove(job->tile);
    const QImage image = std::move(job->image);
    job->image = QImage();
    emit tileRendered(job->tile, image);
}
