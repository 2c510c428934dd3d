// One extra loader of the thumbnail provider's pool: a worker of its own that
// takes entries from the provider's queue and loads them with a format manager
// of its own, so that several files are read at once.
#pragma once

#include "document/workthread/FileFormatWorkJobContext.h"
#include "filedialog/dialog/FileIconProvider.h"

#include <QImage>
#include <QObject>

#include <atomic>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Owns its job (entry, path, manager); the provider's worker mutex guards the
// job's entry and path, this worker's own mutex only its sleeping. Lock order:
// this worker's mutex before the provider's. Unlike the provider's worker it
// does not wait for the GUI thread to take each thumbnail: a report that
// blocks costs a round trip through the GUI's event loop per file, longer than
// the load itself. Its entry travels with the posted report instead, and it
// takes no new entry while a few reports are still unhandled.
class ThumbnailLoader : public QObject, public WorkJobContext
{
    Q_OBJECT

public:
    explicit ThumbnailLoader(FileIconProvider& provider);
    ~ThumbnailLoader() override;

    void SetEnableJobContext(bool enable) override;
    void DoFillJobData(const void*, int) override {}
    bool PrepareJobData() override;
    void EvalJob() override;

    ThumbnailJob& job() { return m_job; }
    // Wakes the worker to look at the provider's queue.
    void Wake();
    // From the worker: hands the taken entry with its result to the GUI
    // thread and goes on without waiting for it.
    void Post(int tag, QImage image);

private slots:
    void SignalFromWorkThread(int tag, const void* userData);

private:
    FileIconProvider& m_provider;
    ThumbnailJob m_job;
    // Reports posted and not yet handled by the GUI thread.
    std::atomic<int> m_unhandled{0};
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
