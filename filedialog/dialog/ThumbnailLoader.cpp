// A helper loader of the thumbnail provider: the provider's steps run on this
// loader's own worker with this loader's job.
#include "filedialog/dialog/ThumbnailLoader.h"

#include "document/workthread/WorkThreadBase.h"
#include "formats/manager/FileFormatManager.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

ThumbnailLoader::ThumbnailLoader(FileIconProvider& provider) : m_provider(provider)
{
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), /*enable=*/false);
}

ThumbnailLoader::~ThumbnailLoader()
{
    StopJobContext();
    if (workThread()) workThread()->wait();
}

void ThumbnailLoader::SetEnableJobContext(bool enable)
{
    progress().stop = !enable;
    WorkJobContext::SetEnableJobContext(enable);
}

namespace {

// Thumbnails loaded ahead of the GUI thread, per helper: enough to keep the
// helper busy while the GUI turns them into pixmaps, few enough that a slow
// GUI does not pile up images.
constexpr int MaxUnhandledReports = 4;

} // namespace

bool ThumbnailLoader::PrepareJobData()
{
    // Handled reports wake this worker (under its mutex, which the caller holds).
    if (m_unhandled.load() >= MaxUnhandledReports) return false;
    std::lock_guard<std::mutex> lock(m_provider.workThread()->mutex());
    return m_provider.TakeJob(m_job);
}

void ThumbnailLoader::EvalJob()
{
    m_provider.LoadJob(m_job, *this, this);
}

void ThumbnailLoader::Post(int tag, QImage image)
{
    PDataContainer entry;
    QString path;
    {
        std::lock_guard<std::mutex> lock(m_provider.workThread()->mutex());
        entry = std::move(m_job.current);
        m_job.current.reset();
        path = m_job.jobPath;
        m_job.jobPath.clear();
    }
    const int requested = m_job.requestedSize;
    m_unhandled.fetch_add(1, std::memory_order_release);
    // Queued to the provider: reports still pending when it goes are dropped
    // with it.
    QMetaObject::invokeMethod(
        &m_provider,
        [this, entry, path, requested, tag, image] {
            // Pairs with the increment above: what the worker wrote into the
            // entry and the image is seen here, also by the race detector,
            // which does not see through Qt's event queue.
            m_unhandled.load(std::memory_order_acquire);
            m_provider.Deliver(entry, path, requested, tag, &image, nullptr);
            --m_unhandled;
            Wake();
        },
        Qt::QueuedConnection);
}

void ThumbnailLoader::Wake()
{
    std::lock_guard<std::mutex> lock(workThread()->mutex());
    workThread()->wakeAll();
}

void ThumbnailLoader::SignalFromWorkThread(int tag, const void* userData)
{
    m_provider.Report(m_job, tag, userData);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
