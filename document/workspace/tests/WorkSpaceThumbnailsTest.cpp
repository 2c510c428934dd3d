// The workspace's previews: which requests become jobs and with which
// pixels, and where a finished preview is stored in the history.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/compositing/cSceneGraph.h"
#include "document/history/UndoRedo.h"
#include "document/model/TextLayer.h"
#include "document/model/VectorLayer.h"
#include "document/workspace/ThumbnailJobs.h"
#include "pixels/store/DataChannel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace WorkspaceTest;
using Request = Qorva::Document::Detail::cSceneGraph::sThumbnailInfo;
using Job = Qorva::Document::Detail::ThumbnailThread::sJob;

namespace {

// The expected offsets and sizes below follow from this size, so changing it means working them
// out again: a mask 30 high placed at y 60 keeps 70 - 60 = 10 rows.
const SizeT<int> kSize(130, 70);

// Returns a copy, so each call is a snapshot of the requests waiting at that moment.
std::vector<Request> queue(const WorkSpace& ws)
{
    return ws.SceneGraph()->thumbnailRequests;
}

} // namespace

TEST(WorkSpaceThumbnails, GenerationOffQueuesNothing)
{
    WorkSpace ws;
    // Switched off before the document is installed, so that opening it cannot queue a request
    // either.
    ws.SetGenerateThumbnail(false);
    EXPECT_FALSE(ws.IsGenerateThumbnail());
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10)}));
    ws.BeginTransaction("Edit", QString(), BusyCommand);
    // The returned plane is dropped: asking for write access inside the transaction is the edit
    // that matters here. The queue is then checked while the transaction is open and again after
    // the commit and an explicit GenerateThumbnails.
    ws.rwRasterLayerPlane(1, -1);
    EXPECT_TRUE(queue(ws).empty());
    ws.Commit();
    ws.GenerateThumbnails();
    EXPECT_TRUE(queue(ws).empty());
}

TEST(WorkSpaceThumbnails, MaskRequestQueuesTheDocumentFirstAndOnce)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(7, kSize, 10)}));
    // Generation keeps its default in this test, so the exact count of 2 below holds only if no
    // request from opening the document remains.
    ws.ResetThumbnailsStatistic();
    ws.SceneGraph()->GenLayersThumbnail(7, -2);
    // Repeated on purpose. Two identical calls must leave two entries in total, not four.
    ws.SceneGraph()->GenLayersThumbnail(7, -2);
    ASSERT_EQ(queue(ws).size(), 2u);
    // Id 0 stands for the document itself. Its request must come before the mask, although only
    // the mask of layer 7 was asked for.
    EXPECT_EQ(queue(ws)[0], (Request{ThumbnailContent, 0}));
    EXPECT_EQ(queue(ws)[1], (Request{ThumbnailMask, 7}));
}

TEST(WorkSpaceThumbnails, JobsClipToTheDocumentAndSkipLayersWithoutPixels)
{
    // 1 wholly outside, 2 half outside on the left, 3 inside; a text, a
    // vector and a group layer; 2 has a mask that reaches out of the
    // document at the bottom. Installing a version re-places rasters on the
    // document, so the geometry is set afterwards, as edits would.
    TextLayer* text = new TextLayer;
    text->SetId(4);
    VectorLayer* vector = new VectorLayer;
    vector->SetId(5);
    WorkSpace ws;
    // Keeps the workspace from queuing work of its own; the jobs here come from direct
    // MakeThumbnailJob calls.
    ws.SetGenerateThumbnail(false);
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1), newRaster(2, kSize, 40), newRaster(3, kSize, 2),
                                 text, vector, newGroup(6, {})}));
    ws.BeginTransaction("Place", QString(), BusyCommand);
    // Works only between BeginTransaction and Commit, because it changes the writable layer. The
    // cast is valid only for raster ids, here 1 to 3. The temporary source layer never joins the
    // document, so it is deleted here once its plane has been handed over.
    auto place = [&ws](unsigned id, const SizeT<int>& size, int grey, const PointT<int>& offset) {
        shared_ptr<Layer>& layer = ws.rwGetLayer(ws.rwDocument(), id, 1);
        const RasterLayer* source = newRaster(id, size, grey);
        static_cast<RasterLayer*>(layer.data())->SetPlane(source->plane());
        layer.data()->SetOffset(offset);
        delete source;
        return layer.data();
    };
    // Starts at x 200, beyond the document width of 130, so nothing is left to preview.
    place(1, SizeT<int>(10, 10), 1, PointT<int>(200, 0));
    // Spans x from -40 to 40. Clipping removes the 40 columns left of the document, which leaves a
    // 40 x 20 plane at (0, 5).
    Layer* half = place(2, SizeT<int>(80, 20), 40, PointT<int>(-40, 5));
    half->SetMask(
        Layer::MaskPtr(SmartPtr<DataChannel>(new DataChannel(SizeT<int>(30, 30), ChannelTypeUInt8))));
    // The 30 x 30 mask spans y from 60 to 90 and the document ends at 70, so a 30 x 10 piece
    // remains. Mask and content are clipped separately, each by its own offset.
    half->SetMaskOffset(PointT<int>(10, 60));
    place(3, SizeT<int>(10, 10), 2, PointT<int>(3, 4));
    ws.Commit();

    // The offset and planeSize are compared only when made is true, so rows that expect no job
    // leave them empty.
    struct Case
    {
        Request request;
        bool made;
        PointT<int> offset;
        SizeT<int> planeSize;
    };
    // Besides the layer outside the document, no job is made for a missing mask (layer 3), for the
    // text, vector and group layers (4 to 6) or for an id that does not exist (99).
    const std::vector<Case> cases = {
        {{ThumbnailContent, 1}, false, {}, {}},
        {{ThumbnailContent, 2}, true, {0, 5}, {40, 20}},
        {{ThumbnailContent, 3}, true, {3, 4}, {10, 10}},
        {{ThumbnailMask, 2}, true, {10, 60}, {30, 10}},
        {{ThumbnailMask, 3}, false, {}, {}},
        {{ThumbnailContent, 4}, false, {}, {}},
        {{ThumbnailContent, 5}, false, {}, {}},
        {{ThumbnailContent, 6}, false, {}, {}},
        {{ThumbnailContent, 99}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.request.type << " id " << c.request.id);
        Job job;
        EXPECT_EQ(Document::Detail::MakeThumbnailJob(ws, c.request, job), c.made);
        if (!c.made) continue;
        EXPECT_EQ(job.offset, c.offset);
        EXPECT_EQ(job.plane.size(), c.planeSize);
        // The size stays that of the whole document however small the clipped plane is; the offset
        // tells where the plane lies in it.
        EXPECT_EQ(job.size, kSize);
    }
    Job inside;
    ASSERT_TRUE(Document::Detail::MakeThumbnailJob(ws, {ThumbnailContent, 3}, inside));
    // Layer 3 lies wholly inside, so no clipping is needed and the job must refer to the layer's
    // own pixels.
    EXPECT_TRUE(inside.plane.fastIsClone(ws.CurrentDocument()->GetLayer(3)->RasterPlane()))
        << "shared, not copied";
    Job clipped;
    ASSERT_TRUE(Document::Detail::MakeThumbnailJob(ws, {ThumbnailContent, 2}, clipped));
    const DataChannel* red = clipped.plane.channelReadOnly(ChannelRed);
    DataChannel::TileReadOnly tile(red, 0);
    std::uint8_t value = 0;
    // The layer has one grey value throughout, so the clipped tile must still be uniform. This is
    // asserted first because the single value read next stands for the tile only in that case.
    ASSERT_TRUE(tile.isMonotone());
    tile.getMonotoneValue(&value);
    EXPECT_EQ(value, 40);
}

TEST(WorkSpaceThumbnails, SmallDocumentPreviewUsesLevelZeroAndDeletedSelectionAnnounces)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10)}));
    Job job;
    ASSERT_TRUE(Document::Detail::MakeThumbnailJob(ws, {ThumbnailContent, 0}, job));
    // A request for id 0 resolves to the root of the layer tree.
    EXPECT_EQ(job.object, ws.CurrentDocument()->root().get());
    EXPECT_EQ(job.size, kSize);
    EXPECT_EQ(Document::Detail::PreviewLevel(*ws.SG_DataPyramid()), 0);

    QSignalSpy ready(&ws, &WorkSpace::ThumbnailReady);
    ws.ResetThumbnailsStatistic();
    // The document has no selection 4, so there is nothing to render. The request must still end
    // in exactly one signal, carrying 2 and the id 4, and leave the queue empty.
    ws.SceneGraph()->GenOthersThumbnail(ThumbnailSelection, 4);
    ws.GenerateThumbnails();
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready[0][0].toInt(), 2);
    EXPECT_EQ(ready[0][1].toInt(), 4);
    EXPECT_TRUE(queue(ws).empty());
}

TEST(WorkSpaceThumbnails, ResultsLandInTheJobsVersionAndLaterStaleCopiesOnly)
{
    // Three versions whose layer 5 objects are all distinct copies carrying
    // the same stale preview; a result made for the middle version.
    RasterLayer* layer = newRaster(5, kSize, 10);
    QImage stale(4, 4, QImage::Format_ARGB32);
    stale.fill(Qt::red);
    // Set before the document is installed, so that the copies of layer 5 made by later edits
    // carry the same image and tag.
    layer->UpdateThumbnail(stale, /*mask=*/false, "stale");
    WorkSpace ws;
    ws.SetGenerateThumbnail(false);
    open(ws, newDocument(kSize, {layer}));
    // Each call commits one new version in which layer 5 is a separate object.
    auto rename = [&ws](const char* name) {
        ws.BeginTransaction(name, QString(), BusyCommand);
        ws.SetLayerName(5, name);
        ws.Commit();
    };
    const shared_ptr<DocumentData> v0 = ws.CurrentDocument();
    rename("one");
    const shared_ptr<DocumentData> v1 = ws.CurrentDocument();
    rename("two");
    const shared_ptr<DocumentData> v2 = ws.CurrentDocument();
    ASSERT_EQ(v1->GetLayer(5)->GetThumbnailTag(false), "stale");
    // A precondition of the test: if both versions shared one layer object, the checks on v1 and
    // v2 would look at the same preview.
    ASSERT_NE(v1->GetLayer(5).get(), v2->GetLayer(5).get());

    Job job;
    job.type = ThumbnailContent;
    job.document = v1;
    job.object = v1->GetLayer(5).get();
    job.image = QImage(4, 4, QImage::Format_ARGB32);
    job.image.fill(Qt::green);
    QSignalSpy ready(&ws, &WorkSpace::ThumbnailReady);
    // The direct connection runs the slot before invokeMethod returns, so the pointer to the local
    // job stays valid and the result can be checked at once.
    QMetaObject::invokeMethod(&ws, "SignalFromThumbnailThread", Qt::DirectConnection, Q_ARG(int, 0),
                              Q_ARG(const void*, &job));
    EXPECT_EQ(v0->GetLayer(5)->GetThumbnailTag(false), "stale");
    EXPECT_EQ(v1->GetLayer(5)->GetThumbnailTag(false), genThumbnailTag(v1.get(), v1->GetLayer(5).get()));
    // The later copy takes the tag computed from v1, the version the job was made for, not one of
    // its own. The earlier v0 keeps its stale preview.
    EXPECT_EQ(v2->GetLayer(5)->GetThumbnailTag(false), genThumbnailTag(v1.get(), v1->GetLayer(5).get()));
    EXPECT_EQ(ready.count(), 1) << "the current version was reached";

    // A layer without any preview gets the result in the job's version only.
    Job fresh = job;
    const shared_ptr<DocumentData> current = ws.CurrentDocument();
    RasterLayer* bare = newRaster(8, kSize, 1);
    ws.BeginTransaction("Add", QString(), BusyCommand);
    shared_ptr<Layer> added(bare);
    ws.internalAddLayer(added, false, 0, 0, InsertBefore);
    ws.Commit();
    // Read after the commit, so that document and object both belong to the version that contains
    // layer 8.
    fresh.document = ws.CurrentDocument();
    fresh.object = ws.CurrentDocument()->GetLayer(8).get();
    QMetaObject::invokeMethod(&ws, "SignalFromThumbnailThread", Qt::DirectConnection, Q_ARG(int, 0),
                              Q_ARG(const void*, &fresh));
    QImage stored;
    EXPECT_TRUE(ws.GetThumbnail(ThumbnailContent, 8, stored, -1));
    EXPECT_EQ(stored.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(ready.count(), 2);
}

TEST(WorkSpaceThumbnails, ThreadRendersAfterCommitAndStoresIntoTheVersion)
{
    WorkSpace ws;
    QSignalSpy ready(&ws, &WorkSpace::ThumbnailReady);
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10)}));
    ws.SG_DataPyramid();
    ws.BeginTransaction("Add", QString(), BusyCommand);
    shared_ptr<Layer> added(newRaster(0, SizeT<int>(20, 20), 200));
    // The layer goes in with id 0, so the returned id is the one to use from here on.
    const unsigned id = ws.internalAddLayer(added, true, 0, 0, InsertBefore);
    ws.Commit();
    ws.SG_DataPyramid();
    ws.GenerateThumbnails();
    // qWaitFor processes events between polls, so results from the thread can arrive meanwhile. It
    // ends as soon as the preview exists, or fails after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QImage image;
            return ws.GetThumbnail(ThumbnailContent, id, image, -1);
        },
        20000));
    EXPECT_EQ(ws.GetThumbnailTag(ThumbnailContent, id),
              genThumbnailTag(ws.CurrentDocument().get(), ws.CurrentDocument()->GetLayer(id).get()));
    // Only a lower bound, since other previews may be announced as well.
    EXPECT_GE(ready.count(), 1);

    WorkSpace empty;
    QImage image(2, 2, QImage::Format_ARGB32);
    // Without a document the call fails and also clears the image passed in: the 2 x 2 image comes
    // back null.
    EXPECT_FALSE(empty.GetThumbnail(ThumbnailContent, 0, image, -1));
    EXPECT_TRUE(image.isNull());
}
