// Copy and paste costs. Building the clipboard data of a copy from a
// 24-megapixel, 20-layer document must not depend on the document (goal: at
// most 50 microseconds; the hand-over to the platform clipboard is left
// out). Producing the image another application asks for, from a 10,000 x
// 10,000 RGBA plane reduced to 5,243 x 5,243, against libvips'
// nearest-neighbour resize of the same pixels on one thread (goal: at most
// 1.5 times). Pasting a 6000 x 4000 layer copied without a selection must
// share its pixels: the counters report tile-data chunks added and whether
// the pasted plane is the source's.
// LARKFEN_BENCH_SMOKE shrinks every size (the export keeps its ratio).
// GLib's headers name a field "signals", which Qt defines as a keyword: they
// come first.
#include <vips/vips.h>

#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/UserCommands.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/bench/BandedPlanes.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/TileDataAllocator.h"
#include "raster/qt/QImageBridge.h"

#include <QGuiApplication>
#include <QImage>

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

shared_ptr<DocumentData> layeredDocument(const SizeT<int>& size, int layers)
{
    shared_ptr<DocumentData> d(new DocumentData);
    DocumentData* doc = d.data();
    doc->SetSize(size);
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetChannelSet(rgba());
    // Four distinct planes shared by the layers keep the setup small.
    RasterLayer::PlanePtr planes[4];
    for (int k = layers; k >= 1; --k) {
        if (!planes[k % 4]) planes[k % 4] = RasterLayer::PlanePtr(bandedPlane(size, k % 4));
        RasterLayer* layer = new RasterLayer;
        layer->SetId(unsigned(k));
        layer->SetName(QStringLiteral("Layer %1").arg(k));
        layer->SetPlane(planes[k % 4]);
        layer->SetBlendChannels(rgba());
        layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        doc->rwRoot().data()->AddChild(shared_ptr<Layer>(layer), 0, InsertBefore);
    }
    return d;
}

void open(WorkSpace& ws, const shared_ptr<DocumentData>& doc)
{
    ws.SetGenerateThumbnail(false);
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(doc, QString()));
    ws.SetDocuments(list, QStringLiteral("bench"), /*markClean=*/true);
}

void BM_CopyData(benchmark::State& state)
{
    const SizeT<int> size = smoke() ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
    WorkSpace ws;
    open(ws, layeredDocument(size, 20));
    ws.SetSingleActiveLayer(7);
    for (auto _ : state) {
        ClipboardMimeData data(&ws, ws.CurrentDocument(), ws.ActiveSelectionId(), ws.WorkingChannels(),
                               ws.GetActiveLayers());
        benchmark::DoNotOptimize(&data);
    }
    state.counters["megapixels"] = double(size.width) * size.height / 1e6;
}

// The export's source side and limit: 10,000 x 10,000 under the real limit,
// or a fifth of each side under a twenty-fifth of it (the same reduction).
SizeT<int> exportSize()
{
    return smoke() ? SizeT<int>(2000, 2000) : SizeT<int>(10000, 10000);
}

qint64 exportLimit()
{
    return smoke() ? ClipboardMimeData::kImageLimit / 25 : ClipboardMimeData::kImageLimit;
}

// Argument 0: the whole export; 1: the reduction alone.
void BM_ExportImage(benchmark::State& state)
{
    const std::unique_ptr<PixelPlane> plane(bandedPlane(exportSize(), 1));
    QImage image;
    int width = 0;
    for (auto _ : state) {
        const PixelPlane reduced = ReduceForExport(*plane, exportLimit());
        width = reduced.width();
        if (state.range(0) == 0) {
            DataStorage2QImage(image, reduced, /*forceRGB=*/false);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.counters["width"] = width;
}

void BM_VipsNearest(benchmark::State& state)
{
    const SizeT<int> size = exportSize();
    const SizeT<int> target = ExportSize(size, 4, exportLimit());
    std::vector<std::uint8_t> pixels(size_t(size.width) * size.height * 4);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const bool odd = (x / 32 + 1) % 2;
            std::uint8_t* p = &pixels[(size_t(y) * size.width + x) * 4];
            p[0] = p[1] = p[2] = std::uint8_t(50 + (odd ? 60 : 0));
            p[3] = odd ? 255 : 128;
        }
    VipsImage* in = vips_image_new_from_memory(pixels.data(), pixels.size(), size.width, size.height, 4,
                                               VIPS_FORMAT_UCHAR);
    in->Type = VIPS_INTERPRETATION_sRGB;
    const double scale = double(target.width) / size.width;
    int width = 0;
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (vips_resize(in, &out, scale, "kernel", VIPS_KERNEL_NEAREST, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        VipsImage* memory = vips_image_new_memory();
        if (vips_image_write(out, memory)) state.SkipWithError(vips_error_buffer());
        width = memory->Xsize;
        benchmark::DoNotOptimize(VIPS_IMAGE_ADDR(memory, 0, 0));
        g_object_unref(memory);
        g_object_unref(out);
    }
    g_object_unref(in);
    state.counters["width"] = width;
}

void BM_PasteLayerWithoutSelection(benchmark::State& state)
{
    const SizeT<int> size = smoke() ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
    const shared_ptr<DocumentData> doc = layeredDocument(size, 1);
    double chunks = 0;
    double shared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorkSpace ws;
        open(ws, doc);
        ws.SetSingleActiveLayer(1);
        ws.SG_DataPyramid();
        ClipboardMimeData data(&ws, ws.CurrentDocument(), 0, ws.WorkingChannels(), ws.GetActiveLayers());
        const unsigned before = TileDataAllocator::chunkCount();
        state.ResumeTiming();
        ws.BeginTransaction(QStringLiteral("Paste"), QString(), BusyCommand);
        const bool pasted = UserCommands::PasteFromMimeData(&ws, &data, /*intoChannel=*/true);
        ws.Commit();
        state.PauseTiming();
        chunks = double(TileDataAllocator::chunkCount() - before);
        const unsigned id = ws.GetActiveLayers().layerIds.value(0);
        const auto* copy = static_cast<const RasterLayer*>(ws.CurrentDocument()->GetLayer(id).get());
        const auto* source = static_cast<const RasterLayer*>(ws.CurrentDocument()->GetLayer(1).get());
        if (!pasted || !copy || copy == source)
            state.SkipWithError("nothing was pasted");
        else
            shared = copy->plane()->fastIsClone(*source->plane()) ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["tile_chunks_added"] = chunks;
    state.counters["pixels_shared"] = shared;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform keeps its screen past the application's end; none
// of it is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

BENCHMARK(BM_CopyData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsNearest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteLayerWithoutSelection)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (VIPS_INIT(argv[0])) return 1;
    vips_concurrency_set(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vips_shutdown();
    return 0;
}
