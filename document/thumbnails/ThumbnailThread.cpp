// Thumbnail jobs: coalescing per type, version and object, rendering at the
// scale of the document thumbnail, and the hand-over to the GUI thread.
#include "document/thumbnails/ThumbnailThread.h"

#include "document/workthread/WorkThreadBase.h"
#include "raster/qt/QImageHelpers.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Qorva {
namespace Document {
namespace Detail {

using namespace DataStorage;

ThumbnailThread::ThumbnailThread() = default;

ThumbnailThread::~ThumbnailThread()
{
    // The context is stopped before the lists are cleared, because EvalJob works on a job through
    // a bare pointer.
    StopJobContext();
    jobs.clear();
    finished.clear();
}

void ThumbnailThread::DoFillJobData(const void* data)
{
    const sJob& job = *static_cast<const sJob*>(data);
    for (const std::unique_ptr<sJob>& queued : jobs) {
        // A taken job is being rendered without the lock and must not change, so a newer request
        // for the same object gets a job of its own. Jobs without a document are not merged, since
        // two null documents would compare equal.
        if (queued->taken || queued->done || queued->type != job.type || !queued->document ||
            queued->document.get() != job.document.get() || queued->object != job.object)
            continue;
        // Plane, size and offset together: a plane from another pyramid
        // level comes with its own size.
        queued->plane = job.plane;
        queued->size = job.size;
        queued->offset = job.offset;
        return;
    }
    std::unique_ptr<sJob> copy(new sJob(job));
    // The caller's flags are not carried over: a copy marked done would go to finished without
    // being rendered.
    copy->taken = copy->done = false;
    jobs.push_back(std::move(copy));
}

bool ThumbnailThread::PrepareJobData()
{
    // The search ends before anything is moved, because the test dereferences pointers that the
    // move leaves null. Jobs that are done or lack a document or object are passed over.
    auto first = std::find_if(jobs.begin(), jobs.end(), [](const std::unique_ptr<sJob>& j) {
        return !j->done && j->document && j->object;
    });
    // Passed-over jobs are parked and not destroyed, since destroying one here could drop a
    // document's last reference on the worker.
    for (auto it = jobs.begin(); it != first; ++it)
        finished.push_back(std::move(*it));
    jobs.erase(jobs.begin(), first);
    if (!jobs.empty()) {
        jobs.front()->taken = true;
        return true;
    }
    return false;
}

void ThumbnailThread::EvalJob()
{
    sJob* job = nullptr;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        if (jobs.empty()) return;
        // The pointer outlives the lock: the job is held by unique_ptr, so it stays put when the
        // vector grows.
        job = jobs.front().get();
    }
    job->image = Render(*job);
    // Sent without the mutex held. The signal blocks until the GUI thread has handled it, and a
    // GUI thread waiting for the mutex would deadlock with it.
    SendSignalToGUI(0, job);
    size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        job->done = true;
        queued = jobs.size();
    }
    // The finished job is still in the list, so a count above 1 means that another one waits.
    if (queued > 1) QThread::msleep(kPauseMs);
}

void ThumbnailThread::ReleaseFinishedJobs()
{
    // Declared outside the locked block, so the jobs and their documents are destroyed after the
    // mutex is released.
    std::vector<std::unique_ptr<sJob>> released;
    if (workThread()) {
        std::lock_guard<std::mutex> lock(workThread()->mutex());
        released.swap(finished);
    } else {
        released.swap(finished);
    }
}

QImage ThumbnailThread::Render(const sJob& job)
{
    const QColor background = job.type == ThumbnailContent ? QColor(255, 255, 255, 0) : QColor(0, 0, 0, 255);
    const PixelPlane& plane = job.plane;
    QImage image;
    const auto thumbnail = [&](QImage& out, int side) {
        if (plane.channelCount() == 1) {
            const ChannelSet set = plane.channelSet(7);
            const Channel id = *set.begin();
            return ThumbnailToQImage(out, plane.channelReadOnly(id), QColor(255, 255, 255), side) &&
                   !out.isNull();
        }
        return ThumbnailToQImage(out, plane, side) && !out.isNull();
    };
    if (plane.width() > 0 && plane.height() > 0) {
        if (plane.size() == job.size) {
            if (thumbnail(image, 256)) return image;
        } else if (job.size.width > 0 && job.size.height > 0) {
            const int bigSide = std::max(job.size.width, job.size.height);
            const int planeSide = std::max(plane.width(), plane.height());
            // For a 500 x 250 plane at (-100, 50) in a size of 1000 x 500, n is 128 and the canvas
            // 256 x 128. The offset scales by 128 / 500 to (-25, 12), so copying starts at source
            // column 25. A plane too small for one pixel gives 0 and ends in the plain background.
            const int n = int(double(planeSide) / bigSide * 256);
            QImage t;
            if (n > 0 && thumbnail(t, n)) {
                const double s = 256.0 / bigSide;
                QImage canvas(int(job.size.width * s), int(job.size.height * s), QImage::Format_ARGB32);
                canvas.fill(background);
                const double k = double(n) / planeSide;
                const int x0 = int(job.offset.x * k), y0 = int(job.offset.y * k);
                // The row copy below handles pixels as QRgb, so the format has to match the
                // canvas.
                const QImage argb = t.convertToFormat(QImage::Format_ARGB32);
                for (int y = std::max(0, y0); y < std::min(canvas.height(), y0 + argb.height()); ++y) {
                    const QRgb* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y - y0));
                    QRgb* to = reinterpret_cast<QRgb*>(canvas.scanLine(y));
                    for (int x = std::max(0, x0); x < std::min(canvas.width(), x0 + argb.width()); ++x)
                        to[x] = from[x - x0];
                }
                return canvas;
            }
        }
    }
    // Reached for an empty plane, an empty size or a failed conversion: the result is a plain 256
    // x 256 background and not a null image.
    image = QImage(256, 256, QImage::Format_ARGB32);
    image.fill(background);
    return image;
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
