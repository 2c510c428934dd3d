// The load-time flattening of a 20-layer 6000 x 4000 document in a temporary
// workspace without previews, against the compositing graph's own full build
// of the same document: the workspace, its history and the merged layer's
// record should add little (goal: at most 1.1 times); and against libvips'
// composite of the same 20 inputs on one thread, for the ratio. And duplicating 1,000
// layers, whose copies must share their pixels: the counter reports the
// tile-data chunks added, the redraw of the doubled stack included.
// LARKFEN_BENCH_SMOKE shrinks the document.
// GLib's headers name a field "signals", which Qt defines as a keyword: they
// come first.
#include <vips/vips.h>

#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/UserCommands.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/bench/BandedPlanes.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/TileDataAllocator.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;

namespace {

using namespace BenchDocuments;

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

SizeT<int> documentSize()
{
    return smoke() ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
}

// The same bands, interleaved RGBA with straight alpha, for libvips.
std::vector<std::uint8_t> bandedPixels(const SizeT<int>& size, int seed)
{
    std::vector<std::uint8_t> pixels(size_t(size.width) * size.height * 4);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const bool odd = (x / 32 + seed) % 2;
            std::uint8_t* p = &pixels[(size_t(y) * size.width + x) * 4];
            p[0] = p[1] = p[2] = std::uint8_t(40 + 10 * seed + (odd ? 60 : 0));
            p[3] = odd ? 255 : 128;
        }
    return pixels;
}

// 20 layers over four distinct planes (shared, as in a document whose layers
// were copied), every layer active for the merge-all of the main window.
shared_ptr<DocumentData> twentyLayers(int layers = 20, SizeT<int> size = documentSize())
{
    RasterLayer::PlanePtr planes[4];
    for (int k = 0; k < 4; ++k)
        planes[k] = RasterLayer::PlanePtr(bandedPlane(size, k));
    shared_ptr<DocumentData> d(new DocumentData);
    DocumentData* doc = d.data();
    doc->SetSize(size);
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetChannelSet(rgba());
    for (int k = 0; k < layers; ++k) {
        RasterLayer* layer = new RasterLayer;
        layer->SetId(unsigned(k + 1));
        layer->SetName(QStringLiteral("Layer %1").arg(k + 1));
        layer->SetPlane(planes[k % 4]);
        layer->SetBlendChannels(rgba());
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        doc->rwRoot().data()->AddChild(shared_ptr<Layer>(layer), 0, InsertBefore);
    }
    doc->rwActiveLayers().SetSingleActiveLayer(1);
    return d;
}

void open(WorkSpace& ws, const shared_ptr<DocumentData>& doc)
{
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(doc, QString()));
    ws.SetDocuments(list, QString(), true);
}

// The compositing graph's full build of the document.
void BM_GraphFullBuild(benchmark::State& state)
{
    const shared_ptr<DocumentData> doc = twentyLayers();
    for (auto _ : state) {
        WorkSpace ws;
        ws.SetGenerateThumbnail(false);
        open(ws, doc);
        const PixelPlane composite(*ws.SG_DataPyramid());
        benchmark::DoNotOptimize(composite.width());
    }
}

// What the main window does after loading: the same build, then merge all.
void BM_LoadTimeFlatten(benchmark::State& state)
{
    const shared_ptr<DocumentData> doc = twentyLayers();
    for (auto _ : state) {
        WorkSpace ws;
        ws.SetGenerateThumbnail(false);
        open(ws, doc);
        UserCommands::MergeLayer(&ws, ws.GetActiveLayers(), UserCommands::MergeAll);
        benchmark::DoNotOptimize(ws.CurrentDocument()->root()->children().size());
    }
}

// libvips' composite of the same stack, bottom layer first, written to memory.
void BM_VipsComposite(benchmark::State& state)
{
    const SizeT<int> size = documentSize();
    std::vector<std::uint8_t> pixels[4];
    for (int k = 0; k < 4; ++k)
        pixels[k] = bandedPixels(size, k);
    std::vector<VipsImage*> images;
    for (int k = 0; k < 20; ++k) {
        const std::vector<std::uint8_t>& d = pixels[k % 4];
        VipsImage* image =
            vips_image_new_from_memory(d.data(), d.size(), size.width, size.height, 4, VIPS_FORMAT_UCHAR);
        image->Type = VIPS_INTERPRETATION_sRGB;
        images.push_back(image);
    }
    std::vector<int> modes(images.size() - 1, VIPS_BLEND_MODE_OVER);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (vips_composite(images.data(), &out, int(images.size()), modes.data(), nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        VipsImage* memory = vips_image_new_memory();
        if (vips_image_write(out, memory)) state.SkipWithError(vips_error_buffer());
        benchmark::DoNotOptimize(VIPS_IMAGE_ADDR(memory, 0, 0));
        g_object_unref(memory);
        g_object_unref(out);
    }
    for (VipsImage* image : images)
        g_object_unref(image);
}

void BM_Duplicate1000(benchmark::State& state)
{
    const int layers = smoke() ? 50 : 1000;
    // A small canvas: the duplication announces the new active layers with
    // an immediate redraw, and the composite of 2,000 layers is not what is
    // measured here.
    const shared_ptr<DocumentData> doc = twentyLayers(layers, SizeT<int>(256, 192));
    ActiveLayers all;
    for (int k = 1; k <= layers; ++k)
        all.layerIds.append(unsigned(k));
    double chunks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorkSpace ws;
        ws.SetGenerateThumbnail(false);
        open(ws, doc);
        ws.SG_DataPyramid();
        const unsigned before = TileDataAllocator::chunkCount();
        state.ResumeTiming();
        UserCommands::Duplicate(&ws, ws.CurrentDocument(), all, PointT<int>(0, 0), QString(), QString());
        state.PauseTiming();
        chunks = double(TileDataAllocator::chunkCount() - before);
        if (ws.CurrentDocument()->root()->children().size() != size_t(2 * layers))
            state.SkipWithError("the copies are missing");
        state.ResumeTiming();
    }
    state.counters["tile_chunks_added"] = chunks;
}

} // namespace

BENCHMARK(BM_GraphFullBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadTimeFlatten)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsComposite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Duplicate1000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (VIPS_INIT(argv[0])) return 1;
    vips_concurrency_set(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vips_shutdown();
    return 0;
}
