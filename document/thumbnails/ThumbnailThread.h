// The work thread that renders the thumbnails of documents, layers, masks and
// selections: jobs hold the pixels to show (sharing tiles with the document)
// and a counted reference to the document version they belong to; results
// return to the GUI thread through the job context's blocking signal.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/core/shared_ptr.h"
#include "document/model/DocumentData.h"
#include "document/workthread/WorkJobContext.h"
#include "pixels/base/Geometry.h"

#include <QImage>

#include <memory>
#include <vector>

namespace Qorva {
namespace Document {
namespace Detail {

// Owns its jobs. `jobs` is read and changed only under the worker's mutex;
// the job being rendered (`taken`) is changed by the worker alone. Finished
// jobs are released on the GUI thread (ReleaseFinishedJobs, which the owner
// calls after storing results, or the destructor), so that the last
// reference to a document version never drops on the worker.
class ThumbnailThread : public WorkJobContext
{
public:
    struct sJob
    {
        eThumbnailType type = ThumbnailContent;
        // Keeps the version alive until the job is released, also when the
        // history drops it while the job waits.
        shared_ptr<DocumentData> document;
        // The layer, the selection, or the root group for the whole
        // document; owned by the version.
        const QObject* object = nullptr;
        SizeT<int> size{0, 0};
        PointT<int> offset{0, 0};
        DataStorage::PixelPlane plane;
        QImage image;
        bool taken = false;
        bool done = false;
    };

    ThumbnailThread();
    ~ThumbnailThread() override;

    // Queues a copy of *static_cast<const sJob*>(data), or, when a waiting
    // job of the same type, document and object exists, replaces its plane,
    // size and offset together.
    void DoFillJobData(const void* data) override;
    bool PrepareJobData() override;
    void EvalJob() override;
    void SignalFromWorkThread(int, const void*) {}
    void ReleaseFinishedJobs();

    // The picture of one job: at most 256 pixels on the longer side, the
    // plane placed at its offset within size.
    static QImage Render(const sJob& job);

    // Pause between two queued jobs, so that the thread stays in the background.
    static constexpr unsigned long kPauseMs = 100;

private:
    std::vector<std::unique_ptr<sJob>> jobs;
    std::vector<std::unique_ptr<sJob>> finished;
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
