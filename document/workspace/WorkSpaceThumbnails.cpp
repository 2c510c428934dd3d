// The workspace's side of the previews: queued requests become jobs for the
// thumbnail thread, and finished previews are stored into the version they
// were made for and into later versions still showing the same stale copy.
#include "document/workspace/ThumbnailJobs.h"
#include "document/workspace/WorkSpace.h"

#include "color/planes/PixelPlane.h"
#include "color/planes/PyramidLevel.h"
#include "document/compositing/cSceneGraph.h"
#include "document/history/UndoRedo.h"
#include "document/model/LayerGroup.h"
#include "document/thumbnails/ThumbnailThread.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {

namespace {

using Job = Detail::ThumbnailThread::sJob;

// The part of a plane placed at offset that lies in the document: the plane
// itself when all of it does, else a copy of the inside part. False when
// nothing lies inside.
bool clippedPlane(const DataStorage::PixelPlane& source, const PointT<int>& offset, const SizeT<int>& docSize,
                  Job& job)
{
    const RectT<int> placed(offset.x, offset.y, offset.x + source.width(), offset.y + source.height());
    // Example: a 100 by 50 plane at (-10, 5) in an 80 by 40 document covers (-10, 5) to (90, 55),
    // so the clip is (0, 5) to (80, 40) and job.offset becomes (0, 5). The offset is set from the
    // clip and not from the caller's offset, so it is never negative.
    const RectT<int> clip = placed & RectT<int>(0, 0, docSize.width, docSize.height);
    if (clip.isEmpty()) return false;
    job.offset = clip.topLeft();
    if (clip == placed) {
        job.plane = source;
        return true;
    }
    const DataStorage::ChannelSet channels = source.channelSet(0xFF);
    DataStorage::PixelPlane part(channels, source.commonType(), SizeT<int>(clip.width(), clip.height()),
                                 source.profile());
    // The clip is in document coordinates, while the copy reads in the plane's own. In the example
    // above (0, 5) to (80, 40) turns into (10, 0) to (90, 35), which lands at the origin of the 80
    // by 35 part.
    const RectT<int> from = clip.translated(-offset.x, -offset.y);
    for (DataStorage::Channel id : channels)
        part.channelReadWrite(id)->copy(*source.channelReadOnly(id), from, PointT<int>(0, 0));
    job.plane = part;
    return true;
}

// Wraps one channel in a single-channel plane so that masks and selection rasters go through the
// same clipping as colour planes. The result has the same meaning: false leaves job.plane as it
// was.
bool clippedChannel(const DataStorage::DataChannel& source, int channelId, const PointT<int>& offset,
                    const SizeT<int>& docSize, Job& job)
{
    return clippedPlane(DataStorage::PixelPlane(source, DataStorage::Channel(channelId)), offset, docSize,
                        job);
}

} // namespace

namespace Detail {

// Picks the pyramid level the document's preview is read from. It walks from level 1 towards the
// level that suits a 256 pixel preview and settles for the level before the first one with too
// many unbuilt tiles, so a half-built level is not used as the source.
int PreviewLevel(const DataStorage::DataPyramid& pyramid)
{
    const int n = pyramid.GetLevelForSize(256, /*atLeast=*/true);
    if (n <= 0) return 0;
    // Level 0 is not tested, because it is the last resort whatever its state. The second
    // condition keeps level(k) in range.
    for (int k = 1; k <= n && k < pyramid.levelCount(); ++k) {
        const DataStorage::PyramidLevel& level = pyramid.level(k);
        const int tiles = level.tilesAcross() * level.tilesDown();
        // Small levels pass without a count: a grid of 8 by 8 tiles is accepted as it is, one of 9
        // by 8 is examined.
        if (tiles <= 64) continue;
        int unbuilt = 0;
        for (std::uint32_t word : level.validTiles())
            unbuilt += word == 0;
        // With 100 tiles, 40 unbuilt ones are still accepted and 41 are not. For k = 3 the answer
        // is then 2, a level that has already passed this loop.
        if (double(unbuilt) / double(tiles) > 0.4) return k - 1;
    }
    return n;
}

// Fills the job from one request; the caller must drop the job on false, as some fields are
// already set by then. The object is a raw pointer found in job.document, so the two belong
// together: SignalFromThumbnailThread later uses both to find out what the preview was made for.
bool MakeThumbnailJob(WorkSpace& ws, const cSceneGraph::sThumbnailInfo& request, ThumbnailThread::sJob& job)
{
    const shared_ptr<DocumentData>& doc = ws.CurrentDocument();
    if (!doc) return false;
    job.type = request.type;
    job.document = doc;
    job.size = doc->size();
    job.offset = PointT<int>(0, 0);
    const SizeT<int>& docSize = doc->size();
    if (request.type == ThumbnailSelection) {
        const shared_ptr<Selection>& s = doc->GetSelection(request.id, /*withContent=*/true);
        if (!s || !s->Raster()) return false;
        job.object = s.get();
        // A selection that is empty or wholly outside the document still gets a job, with an empty
        // plane, so that its old preview is replaced. Masks and layers in the same position get no
        // job. The bounds are tested first, which spares the clipping when nothing is selected.
        if (s->OpacityBounds().isEmpty() ||
            !clippedChannel(*s->Raster(), DataStorage::ChannelSelection, s->offset(), docSize, job))
            job.plane = DataStorage::PixelPlane();
        return true;
    }
    // Id 0 stands for the document as a whole, which has a content preview but no mask preview.
    // The state is tested before SG_DataPyramid is called, because that call validates the scene
    // graph.
    if (request.id == 0) {
        if (request.type != ThumbnailContent || ws.SceneGraph()->state == 1) return false;
        DataStorage::DataPyramid* pyramid = ws.SG_DataPyramid();
        if (pyramid->levelCount() == 0) return false;
        const int level = PreviewLevel(*pyramid);
        job.object = doc->root().get();
        job.plane = DataStorage::PixelPlane(pyramid->level(level));
        // The plane is a whole pyramid level, so the size must be that level's and not the
        // document's; the offset stays at zero.
        job.size = pyramid->level(level).size();
        return true;
    }
    const shared_ptr<Layer>& layer = doc->GetLayer(request.id);
    if (!layer) return false;
    job.object = layer.get();
    // The null test must come first, since the mask is dereferenced for the clipping.
    if (request.type == ThumbnailMask)
        return layer->mask() &&
               clippedChannel(*layer->mask(), DataStorage::ChannelMask, layer->maskOffset(), docSize, job);
    // Only layers with pixels of their own get a content preview; a group's
    // request is the document's.
    const eLayerType kind = layer->LayerType();
    return (kind == LayerTypeRaster || kind == LayerTypeArtistic) &&
           clippedPlane(layer->RasterPlane(), layer->offset(), docSize, job);
}

} // namespace Detail

void WorkSpace::UpdateThumbnail(eThumbnailType type, unsigned id, const QImage& image, const QString& tag)
{
    if (m_document) m_document->UpdateThumbnail(type, id, image, tag);
}

// Without a document the image is cleared as well, so a caller that ignores the result does not go
// on showing an earlier picture.
bool WorkSpace::GetThumbnail(eThumbnailType type, unsigned id, QImage& image, int size) const
{
    if (!m_document) {
        image = QImage();
        return false;
    }
    return m_document->GetThumbnail(type, id, image, size);
}

QString WorkSpace::GetThumbnailTag(eThumbnailType type, unsigned id) const
{
    return m_document ? m_document->GetThumbnailTag(type, id) : QString();
}

void WorkSpace::ResetThumbnailsStatistic()
{
    m_sceneGraph->thumbnailRequests.clear();
}

// Turns the queued requests into thread jobs. The pending flag is dropped before the early return,
// so a call with an empty queue also counts as done.
void WorkSpace::GenerateThumbnails()
{
    m_pendingView &= ~PendingThumbnails;
    if (m_sceneGraph->thumbnailRequests.empty()) return;
    // Emitting ThumbnailReady may reach code that queues again: work on a copy.
    const std::vector<Detail::cSceneGraph::sThumbnailInfo> requests = m_sceneGraph->thumbnailRequests;
    int made = 0;
    for (const Detail::cSceneGraph::sThumbnailInfo& request : requests) {
        if (request.type == ThumbnailSelection && m_document) {
            // MakeThumbnailJob would refuse this request without a word, so the case is caught
            // here, where the signal can be sent.
            const shared_ptr<Selection>& s = m_document->GetSelection(request.id, /*withContent=*/true);
            // A deleted selection's preview is simply gone: the panels are told at once.
            if (!s || !s->Raster()) {
                emit ThumbnailReady(ThumbnailSelection, int(request.id));
                continue;
            }
        }
        Job job;
        if (!Detail::MakeThumbnailJob(*this, request, job)) continue;
        m_thumbnails->FillJobData(&job);
        ++made;
    }
    // The job context is switched on once, after the whole batch is filled in, and not at all when
    // every request was refused.
    if (made) m_thumbnails->SetEnableJobContext(true);
    ResetThumbnailsStatistic();
}

namespace {

// The object addressed by a preview in one version; null when absent.
const QObject* previewObject(const DocumentData* doc, int type, unsigned id)
{
    if (!doc) return nullptr;
    if (type == ThumbnailSelection) return doc->GetSelection(id, false).get();
    return id ? static_cast<const QObject*>(doc->GetLayer(id).get()) : doc->root().get();
}

// The casts rely on the type alone: a selection for ThumbnailSelection, a layer for the rest,
// including the document's root. The object must not be null and must have been looked up with the
// same type.
QString storedTag(const QObject* object, int type)
{
    if (type == ThumbnailSelection) return static_cast<const Selection*>(object)->GetThumbnailTag();
    return static_cast<const Layer*>(object)->GetThumbnailTag(type == ThumbnailMask);
}

// The tag the object should carry in this version, as opposed to the one stored with its preview.
// A difference between the two marks the stored preview as stale.
QString ownTag(const DocumentData* doc, const QObject* object, int type)
{
    if (type == ThumbnailSelection) return genThumbnailTag(doc, static_cast<const Selection*>(object));
    return genThumbnailTag(doc, static_cast<const Layer*>(object));
}

} // namespace

// Receives a finished job, works out which id it was for, stores the image and tells the panels if
// the current version is concerned. The job is read up to the last signal, so ReleaseFinishedJobs
// has to stay the final step on both paths.
void WorkSpace::SignalFromThumbnailThread(int, const void* userData)
{
    const Job* job = static_cast<const Job*>(userData);
    if (!job || !job->document || !job->object) return;
    const DocumentData* version = job->document.get();
    unsigned id = 0;
    if (job->type == ThumbnailSelection) {
        id = static_cast<const Selection*>(job->object)->id();
    } else if (job->type == ThumbnailContent || job->type == ThumbnailMask) {
        // The root is reported as 0, matching the id under which MakeThumbnailJob accepts the
        // document.
        id = job->object == version->root().get() ? 0 : static_cast<const Layer*>(job->object)->id();
    } else {
        return;
    }
    // Both tags are taken before anything is stored, because UpdateThumbnail replaces the stored
    // tag that the history walk has to compare with.
    const QString oldTag = storedTag(job->object, job->type);
    const QString newTag = ownTag(version, job->object, job->type);
    // With no earlier preview there is no stale copy that later versions could share, so only the
    // job's own version is updated and the history is not walked.
    if (oldTag.isEmpty()) {
        version->UpdateThumbnail(job->type, id, job->image, newTag);
        if (version == m_document.get()) emit ThumbnailReady(job->type, int(id));
        m_thumbnails->ReleaseFinishedJobs();
        return;
    }
    bool current = false;
    bool started = false;
    current |= UpdateHistoryThumbnails(job->document, started, m_history.activeState().root.get(), job->type,
                                       id, job->image, oldTag, newTag);
    if (m_history.CanFlipState()) {
        // The other state is a separate walk and has to meet the job's version itself before it
        // may store anything, hence the reset.
        started = false;
        current |= UpdateHistoryThumbnails(job->document, started, m_history.otherState().root.get(),
                                           job->type, id, job->image, oldTag, newTag);
    }
    if (current) emit ThumbnailReady(job->type, int(id));
    m_thumbnails->ReleaseFinishedJobs();
}

// Walks a history group in order, descending into nested groups after the entry's own document.
// Since started is shared by reference, finding the job's version inside a nested group also opens
// the entries that follow in the outer ones. The result says that the current version was met, not
// that its preview changed.
bool WorkSpace::UpdateHistoryThumbnails(const DocumentPtr& jobDocument, bool& started, const UndoRedo* group,
                                        int type, unsigned id, const QImage& image, const QString& oldTag,
                                        const QString& newTag)
{
    if (!group) return false;
    bool result = false;
    for (const UndoRedo::DataHolder& entry : group->entries) {
        const DocumentData* doc = entry.document.get();
        if (!started && doc == jobDocument.get()) started = true;
        if (started) {
            const QObject* object = previewObject(doc, type, id);
            // Example: for versions A, B, C with the job made for B, A is skipped, and C is
            // updated only if it still stores oldTag and its content no longer matches that tag. A
            // version that has moved on further receives newTag too, so its own tag still differs
            // from the stored one.
            if (object && storedTag(object, type) == oldTag && ownTag(doc, object, type) != oldTag)
                doc->UpdateThumbnail(type, id, image, newTag);
        }
        if (doc && doc == m_document.get()) result = true;
        // The recursive call comes before the result is considered, so the walk goes on through
        // later groups even after the current version has been found.
        if (entry.group &&
            UpdateHistoryThumbnails(jobDocument, started, entry.group.get(), type, id, image, oldTag, newTag))
            result = true;
    }
    return result;
}

} // namespace Document
} // namespace Qorva
