// A 3000 x 2000 document driven through the compositing graph and the
// thumbnail thread by a small owner standing in for the workspace: the mask
// of a styled layer is worked on in the extra overlay and painted, the active
// selection is edited, each change's thumbnails are rendered on the work
// thread and stored in the version they were made for, and switching back to
// an earlier version shows that version's own overlays and thumbnails.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PyramidLevel.h"
#include "document/compositing/tests/CompositingTestSupport.h"
#include "document/thumbnails/ThumbnailThread.h"
#include "pixels/core/PixelFormat.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace CompositingTest {
namespace {

const SizeT<int> kSize(3000, 2000);
// Layer 2 and its mask sit here; the selection's raster at kSelectionAt.
const PointT<int> kLayerAt(300, 200);
const SizeT<int> kLayerSize(2000, 1400);
const PointT<int> kSelectionAt(1000, 600);
const SizeT<int> kSelectionSize(1000, 800);

using TileSet = std::set<std::pair<int, int>>;
using Request = cSceneGraph::sThumbnailInfo;
using Requests = std::vector<Request>;

TileSet tilesOf(const tRegion<int>& region)
{
    TileSet out;
    for (const RectT<int>& r : region.rects)
        for (int ty = r.top / 64; ty < (r.bottom + 63) / 64; ++ty)
            for (int tx = r.left / 64; tx < (r.right + 63) / 64; ++tx)
                out.insert({tx, ty});
    return out;
}

// One channel of a plane as 8-bit samples, row after row.
std::vector<std::uint8_t> bytesOf(const PixelPlane& plane, Channel id)
{
    std::vector<std::uint8_t> out(size_t(plane.width()) * plane.height());
    getData(plane, plane.bounds(), out.data(), unsigned(plane.width()),
            PixelFormat(ChannelSet(1, id), ChannelTypeUInt8));
    return out;
}

// Empty when the document-size overlay shows the channel placed at offset
// and 0 everywhere else; otherwise the first difference.
std::string overlayShows(const DataPyramid& pyramid, Channel overlayId, const DataChannel& source,
                         const PointT<int>& offset)
{
    const PixelPlane overlay(pyramid);
    if (overlay.size() != kSize) return "overlay of another size";
    const std::vector<std::uint8_t> shown = bytesOf(overlay, overlayId);
    const std::vector<std::uint8_t> wanted = bytesOf(PixelPlane(source, ChannelMask), ChannelMask);
    const RectT<int> placed = source.bounds().translated(offset.x, offset.y);
    for (int y = 0; y < kSize.height; ++y)
        for (int x = 0; x < kSize.width; ++x) {
            const bool inside = x >= placed.left && x < placed.right && y >= placed.top && y < placed.bottom;
            const std::uint8_t w =
                inside ? wanted[size_t(y - offset.y) * source.width() + size_t(x - offset.x)] : 0;
            const std::uint8_t s = shown[size_t(y) * kSize.width + x];
            if (s != w)
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(s) +
                       " against " + std::to_string(w);
        }
    return std::string();
}

Selection* newSelection(unsigned id, DataChannel* raster, const PointT<int>& offset)
{
    Selection* s = new Selection;
    s->SetId(id);
    s->SetRaster(Selection::RasterPtr(raster));
    s->SetOffset(offset);
    return s;
}

// The workspace's side of the thumbnails, as small as the test needs: the
// versions the history holds, the requests turned into jobs after a
// validation, and the results stored into the version a job was made for.
class Owner : public QObject, public TestOwner
{
    Q_OBJECT

public:
    Owner()
    {
        thread.InitJobContext(this, SLOT(SignalFromThumbnailThread(int, const void*)), /*enable=*/false);
    }
    ~Owner() override
    {
        thread.StopJobContext();
        thread.ReleaseFinishedJobs();
    }

    // Makes a job of every queued request of the current version, hands it
    // to the thread and empties the queue; the number of jobs.
    int GenerateThumbnails()
    {
        int made = 0;
        for (const Request& request : graph.thumbnailRequests) {
            ThumbnailThread::sJob job;
            if (makeJob(request, job)) {
                thread.FillJobData(&job);
                ++made;
            }
        }
        if (made) thread.SetEnableJobContext(true);
        graph.thumbnailRequests.clear();
        return made;
    }

    // Runs the GUI thread's event loop until `count` results have arrived.
    bool WaitForResults(size_t count)
    {
        const bool arrived = QTest::qWaitFor([&] { return results.size() >= count; }, 20000);
        thread.WaitEndProcessing();
        thread.ReleaseFinishedJobs();
        return arrived;
    }

    std::vector<shared_ptr<DocumentData>> history;
    // (type, id, version) of every result, in arrival order.
    struct Result
    {
        Request request;
        const DocumentData* version;
    };
    std::vector<Result> results;
    ThumbnailThread thread;

public slots:
    void SignalFromThumbnailThread(int, const void* data)
    {
        const auto& job = *static_cast<const ThumbnailThread::sJob*>(data);
        const DocumentData* version = job.document.get();
        if (!version || !job.object) return;
        unsigned id = 0;
        QString oldTag, newTag;
        if (job.type == ThumbnailSelection) {
            const auto* selection = static_cast<const Selection*>(job.object);
            id = selection->id();
            oldTag = selection->GetThumbnailTag();
            newTag = genThumbnailTag(version, selection);
        } else {
            const auto* layer = static_cast<const Layer*>(job.object);
            id = layer == version->root().get() ? 0 : layer->id();
            oldTag = layer->GetThumbnailTag(job.type == ThumbnailMask);
            newTag = genThumbnailTag(version, layer);
        }
        results.push_back({{job.type, id}, version});
        // Nothing reaches a version the history no longer holds.
        auto at = std::find_if(history.begin(), history.end(),
                               [&](const shared_ptr<DocumentData>& v) { return v.get() == version; });
        if (at == history.end()) return;
        if (oldTag.isEmpty()) {
            version->UpdateThumbnail(job.type, id, job.image, newTag);
            return;
        }
        // From the job's version on, every version whose object still carries
        // the outdated copied picture gets the new one.
        for (; at != history.end(); ++at) {
            const DocumentData* entry = at->get();
            QString stored, own;
            if (job.type == ThumbnailSelection) {
                const Selection* s = entry->GetSelection(id, false).get();
                if (!s) continue;
                stored = s->GetThumbnailTag();
                own = genThumbnailTag(entry, s);
            } else {
                const Layer* l = id ? entry->GetLayer(id).get() : entry->root().get();
                if (!l) continue;
                stored = l->GetThumbnailTag(job.type == ThumbnailMask);
                own = genThumbnailTag(entry, l);
            }
            if (stored == oldTag && own != oldTag) entry->UpdateThumbnail(job.type, id, job.image, newTag);
        }
    }

private:
    // The pixels of one request, sharing tiles with the current version
    // (every object of this document lies inside it, so nothing is clipped).
    bool makeJob(const Request& request, ThumbnailThread::sJob& job)
    {
        job.type = request.type;
        job.document = current;
        job.size = current->size();
        if (request.type == ThumbnailSelection) {
            const shared_ptr<Selection>& selection = current->GetSelection(request.id, false);
            if (!selection || !selection->Raster()) return false;
            job.object = selection.get();
            job.offset = selection->offset();
            job.plane = PixelPlane(*selection->Raster(), ChannelSelection);
            return true;
        }
        if (request.id == 0) {
            // The document: the coarsest level of at least 256 pixels,
            // validated here so that the work thread never builds a level.
            const DataPyramid& pyramid = DataPyramidRead();
            const int n = std::max(0, pyramid.GetLevelForSize(256, true));
            const PyramidLevel& level = pyramid.level(n);
            for (const Channel c : level.channelSet(7))
                level.ValidateData(RectT<int>(0, 0, level.width(), level.height()), c);
            job.object = current->root().get();
            job.plane = PixelPlane(level);
            job.size = job.plane.size();
            return true;
        }
        const shared_ptr<Layer>& layer = current->GetLayer(request.id);
        if (!layer) return false;
        job.object = layer.get();
        if (request.type == ThumbnailMask) {
            if (!layer->mask()) return false;
            job.offset = layer->maskOffset();
            job.plane = PixelPlane(*layer->mask(), ChannelMask);
        } else {
            job.offset = layer->offset();
            job.plane = layer->RasterPlane();
        }
        return true;
    }
};

// A new version whose selection 7 has value written over rect (raster
// coordinates), taken private first as the workspace's accessor does.
shared_ptr<DocumentData> editedSelection(Owner& owner, const RectT<int>& rect, double value)
{
    shared_ptr<DocumentData> next = nextVersion(owner.current);
    shared_ptr<Selection> old = next.data()->UnlinkSelection(7);
    shared_ptr<Selection> copy(new Selection(*old));
    owner.graph.UpdateSelectionPtr(7, copy.get(), true, next, 0);
    copy.data()->SetRaster(
        Selection::RasterPtr(paintedMask(*old->Raster(), rect, [=](int, int) { return value; })));
    next.data()->AddSelection(copy, 0, 1);
    owner.graph.InvalidateSelection(7, rect.translated(kSelectionAt.x, kSelectionAt.y));
    return next;
}

// Installs the version as the new current one of the history and validates.
void commit(Owner& owner, const shared_ptr<DocumentData>& version)
{
    owner.history.push_back(version);
    owner.Install(version);
    owner.DataPyramidRead();
}

QImage thumbnail(const shared_ptr<DocumentData>& version, eThumbnailType type, unsigned id)
{
    QImage image;
    version->GetThumbnail(type, id, image, -1);
    return image;
}

TEST(EndToEnd, MaskAndSelectionEditsFollowTileByTileWithThumbnailsPerVersion)
{
    // Layer 2: 2000 x 1400 at (300, 200), masked, with a shadow and a tint,
    // over an opaque layer 1; selection 7 of 1000 x 800 at (1000, 600).
    RasterLayer* styled =
        newRaster(2,
                  newPlane(kLayerSize, -1,
                           [](int x, int y) {
                               return Rgba{0.2, (x % 50) / 50.0, (y % 70) / 70.0, x < 1000 ? 1.0 : 0.6};
                           }),
                  kLayerAt);
    styled->SetMask(
        Layer::MaskPtr(newMask(kLayerSize, -1, [](int x, int y) { return ((x / 100 + y / 90) % 3) / 2.0; })));
    styled->SetMaskOffset(kLayerAt);
    styled->AddEffect(shared_ptr<LayerEffect>(new ShadowEffect(6)), 0);
    TintEffect* tint = new TintEffect;
    tint->level = 0.5;
    styled->AddEffect(shared_ptr<LayerEffect>(tint), 1);
    shared_ptr<DocumentData> v1 = newDocument(
        kSize, -1, {styled, newRaster(1, newPlane(kSize, -1, [](int x, int y) {
                                          return Rgba{(x % 256) / 255.0, 0.5, (y % 256) / 255.0, 1.0};
                                      }))});
    shared_ptr<Selection> selection(newSelection(
        7, newMask(kSelectionSize, -1, [](int x, int) { return x < 500 ? 1.0 : 0.5; }), kSelectionAt));
    v1.data()->AddSelection(selection, 0, 1);

    Owner owner;
    owner.active.layerIds = {2};
    owner.selectionId = 7;
    commit(owner, v1);
    // Installing asks for every picture the version lacks.
    owner.graph.GenLayersThumbnail(1, -1);
    owner.graph.GenLayersThumbnail(2, -3);
    owner.graph.GenOthersThumbnail(ThumbnailSelection, 7);
    ASSERT_EQ(owner.GenerateThumbnails(), 5);
    ASSERT_TRUE(owner.WaitForResults(5));
    for (const Request& r : Requests{{ThumbnailContent, 0},
                                     {ThumbnailContent, 1},
                                     {ThumbnailContent, 2},
                                     {ThumbnailMask, 2},
                                     {ThumbnailSelection, 7}}) {
        const QObject* object = r.type == ThumbnailSelection ? static_cast<const QObject*>(selection.get())
                                : r.id ? static_cast<const QObject*>(v1->GetLayer(r.id).get())
                                       : v1->root().get();
        const QString tag = r.type == ThumbnailSelection
                                ? genThumbnailTag(v1.get(), static_cast<const Selection*>(object))
                                : genThumbnailTag(v1.get(), static_cast<const Layer*>(object));
        EXPECT_EQ(v1->GetThumbnailTag(r.type, r.id), tag) << r.type << ':' << r.id;
        EXPECT_FALSE(thumbnail(v1, r.type, r.id).isNull()) << r.type << ':' << r.id;
    }
    // The document picture, from the 375 x 250 level, has the document's proportions.
    EXPECT_EQ(thumbnail(v1, ThumbnailContent, 0).size(), QSize(256, 171));

    // Working on the mask shows it in the extra overlay.
    ASSERT_TRUE(owner.graph.SetWorkingChannels(ChannelSet(1, ChannelMask), true));
    EXPECT_EQ(owner.graph.drawMode, cSceneGraph::DrawLayerExtra);
    owner.DataPyramidRead();
    EXPECT_EQ(overlayShows(owner.graph.extraPyramid, ChannelAlpha, *styled->mask(), kLayerAt), "");
    viewReads(owner.graph.resultPyramid);

    // Painting the document's tiles (10, 10) to (11, 11) of the mask.
    const PixelPlane overlayBefore(owner.graph.extraPyramid);
    const PixelPlane compositeBefore = owner.graph.result;
    const PixelPlane selectionBefore(owner.graph.selectionPyramid);
    const RectT<int> painted(650, 650, 750, 750);
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    Layer* layer = writableLayer(v2, 2);
    owner.graph.UpdateLayersPtr(2, layer, true, v2, -2);
    EXPECT_EQ(owner.graph.thumbnailRequests, (Requests{{ThumbnailContent, 0}, {ThumbnailMask, 2}}));
    layer->SetMask(Layer::MaskPtr(paintedMask(*layer->mask(), painted.translated(-kLayerAt.x, -kLayerAt.y),
                                              [](int, int) { return 0.25; })));
    owner.graph.InvalidateLayer(2, ChannelSet(1, ChannelMask), painted);
    tRegion<int> driven;
    cBaseNodeSG::DriveHook() = [&](const cBaseNodeSG&, const tRegion<int>& region) {
        for (const RectT<int>& r : region.rects)
            driven.Include(r);
    };
    commit(owner, v2);
    cBaseNodeSG::DriveHook() = nullptr;

    const TileSet four{{10, 10}, {11, 10}, {10, 11}, {11, 11}};
    tRegion<int> overlayChanged;
    overlayBefore.fastDifferent(PixelPlane(owner.graph.extraPyramid), overlayChanged);
    EXPECT_EQ(tilesOf(overlayChanged), four);
    EXPECT_EQ(overlayShows(owner.graph.extraPyramid, ChannelAlpha, *layer->mask(), kLayerAt), "");
    // The shadow's reach of 6 stays inside the four tiles.
    EXPECT_EQ(tilesOf(driven), four);
    tRegion<int> compositeChanged;
    compositeBefore.fastDifferent(owner.graph.result, compositeChanged);
    EXPECT_EQ(tilesOf(compositeChanged), four);
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2), 3 / 255.0), "");

    ASSERT_EQ(owner.GenerateThumbnails(), 2);
    ASSERT_TRUE(owner.WaitForResults(7));
    EXPECT_EQ(owner.results[5].request, (Request{ThumbnailContent, 0}));
    EXPECT_EQ(owner.results[6].request, (Request{ThumbnailMask, 2}));
    EXPECT_EQ(v2->GetThumbnailTag(ThumbnailMask, 2), genThumbnailTag(v2.get(), layer));
    EXPECT_EQ(v2->GetThumbnailTag(ThumbnailContent, 0), genThumbnailTag(v2.get(), v2->root().get()));
    // v1 keeps its own pictures; the painted square shows in v2's only.
    EXPECT_EQ(v1->GetThumbnailTag(ThumbnailMask, 2), genThumbnailTag(v1.get(), v1->GetLayer(2).get()));
    const QImage mask1 = thumbnail(v1, ThumbnailMask, 2), mask2 = thumbnail(v2, ThumbnailMask, 2);
    ASSERT_EQ(mask2.size(), QSize(256, 170));
    const QPoint inPainted(int(700 * 256.0 / 3000), int(700 * 256.0 / 3000));
    EXPECT_EQ(qGray(mask2.pixel(inPainted)), 64);
    EXPECT_NE(mask1.pixel(inPainted), mask2.pixel(inPainted));
    EXPECT_EQ(thumbnail(v1, ThumbnailSelection, 7), thumbnail(v2, ThumbnailSelection, 7));

    // Editing the selection: its raster tiles (1, 0) and (2, 0), moved by its
    // offset to (1064, 600) to (1192, 664), over six of the document's tiles.
    const RectT<int> selected(110, 50, 160, 60);
    shared_ptr<DocumentData> v3 = editedSelection(owner, selected, 0.0);
    EXPECT_EQ(owner.graph.thumbnailRequests, (Requests{{ThumbnailSelection, 7}}));
    commit(owner, v3);
    tRegion<int> selectionChanged;
    selectionBefore.fastDifferent(PixelPlane(owner.graph.selectionPyramid), selectionChanged);
    EXPECT_EQ(tilesOf(selectionChanged), tilesOf(tRegion<int>(RectT<int>(1064, 600, 1192, 664))));
    const Selection* selection3 = v3->GetSelection(7, false).get();
    EXPECT_EQ(
        overlayShows(owner.graph.selectionPyramid, ChannelSelection, *selection3->Raster(), kSelectionAt),
        "");
    // The mask overlay is left alone.
    EXPECT_EQ(overlayShows(owner.graph.extraPyramid, ChannelAlpha, *layer->mask(), kLayerAt), "");

    ASSERT_EQ(owner.GenerateThumbnails(), 1);
    ASSERT_TRUE(owner.WaitForResults(8));
    EXPECT_EQ(owner.results[7].request, (Request{ThumbnailSelection, 7}));
    EXPECT_EQ(v3->GetThumbnailTag(ThumbnailSelection, 7), genThumbnailTag(v3.get(), selection3));
    EXPECT_NE(thumbnail(v3, ThumbnailSelection, 7), thumbnail(v2, ThumbnailSelection, 7));
    EXPECT_EQ(v2->GetThumbnailTag(ThumbnailSelection, 7),
              genThumbnailTag(v1.get(), v2->GetSelection(7, false).get()));

    // An undo-like switch back to v2: its selection and mask show again, with
    // its own thumbnails; the switch renders nothing.
    owner.Install(v2);
    owner.DataPyramidRead();
    EXPECT_EQ(
        overlayShows(owner.graph.selectionPyramid, ChannelSelection, *selection->Raster(), kSelectionAt), "");
    EXPECT_EQ(overlayShows(owner.graph.extraPyramid, ChannelAlpha, *layer->mask(), kLayerAt), "");
    EXPECT_TRUE(owner.graph.thumbnailRequests.empty());
    EXPECT_EQ(owner.GenerateThumbnails(), 0);
    EXPECT_EQ(thumbnail(owner.current, ThumbnailSelection, 7), thumbnail(v1, ThumbnailSelection, 7));
    EXPECT_EQ(thumbnail(owner.current, ThumbnailMask, 2), mask2);
}

} // namespace
} // namespace CompositingTest

#include "EndToEndTest.moc"
