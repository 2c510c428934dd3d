// Undo and redo on single-layer documents of 6, 24 and 96 megapixels after
// one brush-sized commit (the announcement and the graph's re-pointing
// included, no view upload): versions are installed, never copied, so the
// three sizes should cost the same. And a commit whose transaction wrote 5 %
// of a 24-megapixel layer against one that wrote 0.5 %: the cost follows the
// changed area, not the image.
#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombiner.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/TileDataAllocator.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

// A 4:3 image of about that many pixels.
SizeT<int> sizeFor(double megapixels)
{
    const double pixels = megapixels * 1e6;
    const int width = int(std::sqrt(pixels * 4.0 / 3.0));
    return SizeT<int>(width, int(pixels / width));
}

ChannelSet rgba()
{
    return ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
}

// One opaque grey raster layer covering the canvas.
std::unique_ptr<WorkSpace> open(const SizeT<int>& size)
{
    PixelPlane* plane = new PixelPlane(rgba(), ChannelTypeUInt8, size, SmartPtr<CMM::cProfile>());
    const RectT<int> all(0, 0, size.width, size.height);
    const std::uint8_t grey = 128;
    const std::uint8_t opaque = 255;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        plane->channelReadWrite(c)->fillRect(all, &grey);
    plane->channelReadWrite(ChannelAlpha)->fillRect(all, &opaque);
    RasterLayer* layer = new RasterLayer;
    layer->SetId(1);
    layer->SetPlane(RasterLayer::PlanePtr(plane));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    shared_ptr<DocumentData> doc(new DocumentData);
    doc.data()->SetSize(size);
    doc.data()->SetChannelType(ChannelTypeUInt8);
    doc.data()->SetChannelSet(rgba());
    doc.data()->rwRoot().data()->AddChild(shared_ptr<Layer>(layer), 0, InsertBefore);
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(doc, QString()));
    std::unique_ptr<WorkSpace> ws(new WorkSpace);
    ws->SetDocuments(list, "bench", true);
    ws->SetSingleActiveLayer(1);
    return ws;
}

// Writes value into the red channel over rect, as a brush or a filter would.
void paint(WorkSpace& ws, const RectT<int>& rect, std::uint8_t value)
{
    ws.BeginTransaction("Paint", QString(), BusyCommand);
    ws.rwRasterLayerPlane(1, -1)->channelReadWrite(ChannelRed)->fillRect(rect, &value);
    ws.InvalidateLayer(1, rect, false);
    ws.Commit();
}

template <class Fn> double seconds(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Undo (range 1 = 0) or redo (1) of one brush dab; the other direction is
// run outside the timing.
void BM_UndoRedo(benchmark::State& state)
{
    const double megapixels = smoke() ? 0.2 : double(state.range(0));
    const bool redo = state.range(1) != 0;
    std::unique_ptr<WorkSpace> ws = open(sizeFor(megapixels));
    const SizeT<int> size = ws->CurrentDocument()->size();
    paint(*ws, RectT<int>(size.width / 2, size.height / 2, size.width / 2 + 64, size.height / 2 + 64), 17);
    if (redo) ws->Undo();
    const unsigned chunksBefore = TileDataAllocator::chunkCount();
    for (auto _ : state) {
        state.SetIterationTime(seconds([&] { redo ? ws->Redo() : ws->Undo(); }));
        redo ? ws->Undo() : ws->Redo();
    }
    state.counters["tile_chunks_added"] = double(TileDataAllocator::chunkCount() - chunksBefore);
    state.SetLabel(std::to_string(int(megapixels)) + " MP " + (redo ? "redo" : "undo"));
}
BENCHMARK(BM_UndoRedo)->ArgsProduct({{6, 24, 96}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

// One transaction writing per mille of a 24-megapixel layer, in 64-pixel
// rows of tiles from the top, then its commit.
void BM_CommitChangedArea(benchmark::State& state)
{
    const double megapixels = smoke() ? 0.5 : 24.0;
    std::unique_ptr<WorkSpace> ws = open(sizeFor(megapixels));
    ws->SetUndoMaxSize(4);
    const SizeT<int> size = ws->CurrentDocument()->size();
    const double share = double(state.range(0)) / 1000.0;
    const int rows = std::max(1, int(std::lround(share * size.height)));
    std::uint8_t value = 1;
    for (auto _ : state) {
        ++value;
        state.SetIterationTime(seconds([&] { paint(*ws, RectT<int>(0, 0, size.width, rows), value); }));
    }
    state.SetLabel(std::to_string(state.range(0) / 10.0).substr(0, 3) + " % of " +
                   std::to_string(int(megapixels)) + " MP");
}
BENCHMARK(BM_CommitChangedArea)->Arg(5)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
