// What an edit costs the overlays, the composite and the thumbnails of a
// 20-layer 6000 x 4000 RGBA 8-bit document: a one-tile selection edit against
// a full rebuild of the selection overlay, a 16-tile mask edit of a masked
// layer with a shadow against a full rebuild of the composite, and a burst of
// 100 edits of one layer between two thumbnail passes. Each incremental case
// reports its budget, 1.5 x (changed tiles / all tiles) x the full rebuild
// + 1 ms, as a counter beside its own time. LARKFEN_BENCH_SMOKE shrinks the
// document.
#include "color/planes/PyramidLevel.h"
#include "document/compositing/tests/CompositingTestSupport.h"
#include "document/thumbnails/ThumbnailThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

using namespace CompositingTest;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

SizeT<int> documentSize()
{
    return smoke() ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
}

int tileCount(const SizeT<int>& size)
{
    return ((size.width + 63) / 64) * ((size.height + 63) / 64);
}

int tilesOf(const tRegion<int>& region)
{
    std::set<std::pair<int, int>> tiles;
    for (const RectT<int>& r : region.rects)
        for (int ty = r.top / 64; ty < (r.bottom + 63) / 64; ++ty)
            for (int tx = r.left / 64; tx < (r.right + 63) / 64; ++tx)
                tiles.insert({tx, ty});
    return int(tiles.size());
}

const unsigned kSelection = 7;
const unsigned kMasked = 10;
const unsigned kLayers = 20;

// The document: 20 layers sharing the tiles of two pictures (an opaque one at
// the bottom, a half-transparent one above), layer 10 masked with a shadow of
// reach 8, and selection 7 over the whole document.
struct Document
{
    Document()
    {
        const SizeT<int> size = documentSize();
        const PixelPlane* opaque = newPlane(size, -1, [](int x, int y) {
            return Rgba{(x % 256) / 255.0, (y % 256) / 255.0, ((x + y) % 256) / 255.0, 1.0};
        });
        const PixelPlane* soft = newPlane(size, -1, [](int x, int y) {
            return Rgba{(y % 200) / 200.0, 0.4, (x % 300) / 300.0, ((x / 50 + y / 40) % 4) / 3.0};
        });
        // Top-most first, as groups hold their children.
        shared_ptr<DocumentData> document = newDocument(size, -1, {});
        LayerGroup* root = writableRoot(document);
        unsigned last = 0;
        for (unsigned id = kLayers; id >= 1; --id) {
            RasterLayer* layer = newRaster(id, new PixelPlane(id == 1 ? *opaque : *soft), PointT<int>(0, 0),
                                           LayerCombiner::Normal, id % 3 ? 1.0f : 0.7f);
            if (id == kMasked) {
                layer->SetMask(Layer::MaskPtr(
                    newMask(size, -1, [](int x, int y) { return ((x / 90 + y / 70) % 3) / 2.0; })));
                layer->AddEffect(shared_ptr<LayerEffect>(new ShadowEffect(8)), 0);
            }
            root->AddChild(shared_ptr<Layer>(layer), last, last ? InsertAfter : InsertBefore);
            last = id;
        }
        delete opaque;
        delete soft;
        Selection* selection = new Selection;
        selection->SetId(kSelection);
        selection->SetRaster(Selection::RasterPtr(
            newMask(size, -1, [](int x, int y) { return ((x / 64 + y / 64) % 2) ? 1.0 : 0.3; })));
        shared_ptr<Selection> held(selection);
        document.data()->AddSelection(held, 0, 1);
        owner.graph.generateThumbnails = false;
        owner.active.layerIds = {kMasked};
        owner.selectionId = kSelection;
        owner.Install(document);
        owner.DataPyramidRead();
        viewReads(owner.graph.resultPyramid);
        viewReads(owner.graph.selectionPyramid);
    }

    // A new version with selection 7's raster set to value over rect.
    shared_ptr<DocumentData> editSelection(const RectT<int>& rect, double value)
    {
        shared_ptr<DocumentData> next = nextVersion(owner.current);
        shared_ptr<Selection> old = next.data()->UnlinkSelection(kSelection);
        shared_ptr<Selection> copy(new Selection(*old));
        owner.graph.UpdateSelectionPtr(kSelection, copy.get(), true, next, 1);
        copy.data()->SetRaster(
            Selection::RasterPtr(paintedMask(*old->Raster(), rect, [=](int, int) { return value; })));
        next.data()->AddSelection(copy, 0, 1);
        owner.graph.InvalidateSelection(kSelection, rect);
        return next;
    }

    // A new version with layer 10's mask set to value over rect.
    shared_ptr<DocumentData> editMask(const RectT<int>& rect, double value, int thumbnailMode = -2)
    {
        shared_ptr<DocumentData> next = nextVersion(owner.current);
        Layer* layer = writableLayer(next, kMasked);
        owner.graph.UpdateLayersPtr(kMasked, layer, true, next, thumbnailMode);
        layer->SetMask(Layer::MaskPtr(paintedMask(*layer->mask(), rect, [=](int, int) { return value; })));
        owner.graph.InvalidateLayer(kMasked, ChannelSet(1, ChannelMask), rect);
        return next;
    }

    void fullSelectionOverlay()
    {
        owner.graph.InvalidateSelection(kSelection);
        owner.graph.Validate();
        viewReads(owner.graph.selectionPyramid);
    }

    void fullComposite()
    {
        for (unsigned id = 1; id <= kLayers; ++id)
            owner.graph.InvalidateLayer(id, rgba());
        owner.DataPyramidRead();
        viewReads(owner.graph.resultPyramid);
    }

    TestOwner owner;
};

Document& document()
{
    static Document* d = new Document;
    return *d;
}

double millisecondsOf(const std::function<void()>& f, int runs)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        f();
    return timer.nsecsElapsed() / 1e6 / runs;
}

void setBudget(benchmark::State& state, int changedTiles, double fullMs)
{
    const int all = tileCount(documentSize());
    state.counters["changed_tiles"] = changedTiles;
    state.counters["all_tiles"] = all;
    state.counters["full_ms"] = fullMs;
    state.counters["budget_ms"] = 1.5 * changedTiles / all * fullMs + 1.0;
}

void BM_SelectionOverlayFull(benchmark::State& state)
{
    Document& d = document();
    for (auto _ : state)
        d.fullSelectionOverlay();
}
BENCHMARK(BM_SelectionOverlayFull)->Unit(benchmark::kMillisecond);

// One tile of the selection, alternately cleared and filled, then the
// validation and the overlay's levels as the view reads them.
void BM_SelectionOverlayOneTile(benchmark::State& state)
{
    Document& d = document();
    const RectT<int> tile(128, 64, 192, 128);
    const double fullMs = millisecondsOf([&] { d.fullSelectionOverlay(); }, 3);
    int i = 0;
    auto edit = [&] {
        shared_ptr<DocumentData> next = d.editSelection(tile, (i++ % 2) ? 1.0 : 0.0);
        d.owner.Install(next);
        d.owner.graph.Validate();
        viewReads(d.owner.graph.selectionPyramid);
    };
    for (auto _ : state)
        edit();
    // The tiles one edit changes: after an even number of alternating edits
    // the first and the last state are the same, so one more edit is compared
    // with the state before it.
    const PixelPlane before(d.owner.graph.selectionPyramid);
    edit();
    tRegion<int> changed;
    before.fastDifferent(PixelPlane(d.owner.graph.selectionPyramid), changed);
    setBudget(state, tilesOf(changed), fullMs);
}
BENCHMARK(BM_SelectionOverlayOneTile)->Unit(benchmark::kMillisecond);

void BM_CompositeFull(benchmark::State& state)
{
    Document& d = document();
    for (auto _ : state)
        d.fullComposite();
}
BENCHMARK(BM_CompositeFull)->Unit(benchmark::kMillisecond);

// 4 x 4 tiles of layer 10's mask, then the commit, the validation and the
// display pyramid as the view reads it; the shadow widens the dirt by its
// reach into the next row and column of tiles.
void BM_CompositeMaskEdit16Tiles(benchmark::State& state)
{
    Document& d = document();
    const RectT<int> rect(256, 128, 512, 384);
    const double fullMs = millisecondsOf([&] { d.fullComposite(); }, 2);
    tRegion<int> driven;
    cBaseNodeSG::DriveHook() = [&](const cBaseNodeSG&, const tRegion<int>& region) {
        for (const RectT<int>& r : region.rects)
            driven.Include(r);
    };
    int i = 0;
    for (auto _ : state) {
        shared_ptr<DocumentData> next = d.editMask(rect, (i++ % 2) ? 1.0 : 0.25);
        d.owner.Install(next);
        d.owner.DataPyramidRead();
        viewReads(d.owner.graph.resultPyramid);
    }
    cBaseNodeSG::DriveHook() = nullptr;
    setBudget(state, tilesOf(driven), fullMs);
}
BENCHMARK(BM_CompositeMaskEdit16Tiles)->Unit(benchmark::kMillisecond);

// The workspace's side of the thumbnails for the burst: turns requests into
// jobs and counts the results per (type, id).
class Receiver : public QObject
{
    Q_OBJECT

public:
    int layerRenders = 0;
    int results = 0;

public slots:
    void SignalFromThumbnailThread(int, const void* data)
    {
        const auto& job = *static_cast<const ThumbnailThread::sJob*>(data);
        ++results;
        if (job.type == ThumbnailMask) ++layerRenders;
    }
};

// 100 edits of layer 10's mask, each asking for its thumbnails, between two
// thumbnail passes: the requests are kept once each, so the pass renders
// the mask's picture once (and the document's once).
void BM_ThumbnailBurstOf100Edits(benchmark::State& state)
{
    Document& d = document();
    cSceneGraph& graph = d.owner.graph;
    const RectT<int> rect(0, 0, 64, 64);
    for (auto _ : state) {
        Receiver receiver;
        ThumbnailThread thread;
        thread.InitJobContext(&receiver, SLOT(SignalFromThumbnailThread(int, const void*)), /*enable=*/false);
        graph.generateThumbnails = true;
        graph.thumbnailRequests.clear();
        for (int i = 0; i < 100; ++i) {
            shared_ptr<DocumentData> next = d.editMask(rect, (i % 2) ? 1.0 : 0.0, -2);
            d.owner.Install(next);
            d.owner.DataPyramidRead();
        }
        int jobs = 0;
        for (const cSceneGraph::sThumbnailInfo& request : graph.thumbnailRequests) {
            ThumbnailThread::sJob job;
            job.type = request.type;
            job.document = d.owner.current;
            if (request.id == 0) {
                const DataPyramid& pyramid = graph.resultPyramid;
                const PyramidLevel& level = pyramid.level(std::max(0, pyramid.GetLevelForSize(256, true)));
                for (const Channel c : level.channelSet(7))
                    level.ValidateData(RectT<int>(0, 0, level.width(), level.height()), c);
                job.object = d.owner.current->root().get();
                job.plane = PixelPlane(level);
            } else {
                const shared_ptr<Layer>& layer = d.owner.current->GetLayer(request.id);
                job.object = layer.get();
                job.offset = layer->maskOffset();
                job.plane = PixelPlane(*layer->mask(), ChannelMask);
            }
            job.size = request.id == 0 ? job.plane.size() : d.owner.current->size();
            thread.FillJobData(&job);
            ++jobs;
        }
        graph.thumbnailRequests.clear();
        graph.generateThumbnails = false;
        thread.SetEnableJobContext(true);
        while (receiver.results < jobs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        thread.WaitEndProcessing();
        thread.StopJobContext();
        thread.ReleaseFinishedJobs();
        state.counters["jobs"] = jobs;
        state.counters["layer_renders"] = receiver.layerRenders;
    }
}
BENCHMARK(BM_ThumbnailBurstOf100Edits)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The thumbnail thread hands its results over through the GUI thread's event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "OverlayBench.moc"
