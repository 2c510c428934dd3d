// TIFF saving on a deterministic photograph-like image (24 megapixels, 8-bit
// RGB; small under LARKFEN_BENCH_SMOKE): the flat save with LZW and with
// Deflate at 20 rows per strip, thumbnail included, against "tiffcp -c lzw"
// and "-c zip" of the same image; and a document of ten layers at offsets
// that are multiples of 64, whose export must copy no tile (counted and
// reported as "copied_tiles") and whose save is set against the flat one.
// Medians of 5 runs.
#include "color/planes/ContainerCopy.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/TiffLayerVisitor.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}
// All sizes are multiples of 64, and both must stay above 576: TenLayers takes 64 * 9 off each
// side, which leaves 5440 x 3456 layers, or 192 x 128 for the small image.
int Width()
{
    return Smoke() ? 768 : 6016;
}
int Height()
{
    return Smoke() ? 704 : 4032;
}

// Smooth shading with fine grain, like a photograph: compresses as one does.
PixelPlane MakePlane(int seedBase)
{
    const int W = Width(), H = Height();
    std::vector<quint8> v(size_t(W) * H * 3);
    // seedBase changes the grain sequence here and the phase of the red wave below, while green
    // and blue keep their shading. The same seedBase gives the same image on every run.
    quint32 seed = 12345u + quint32(seedBase);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) - 4;
            const double fx = double(x) / W, fy = double(y) / H;
            const double r = 128 + 100 * std::sin(6.0 * fx + 2.0 * fy + seedBase);
            const double g = 128 + 90 * std::cos(4.0 * fy - 3.0 * fx);
            const double b = 128 + 80 * std::sin(9.0 * fx * fy);
            quint8* p = &v[(size_t(y) * W + x) * 3];
            // Red runs from 28 to 228 before the grain of -4 to 3 is added, so it stays within 24
            // to 231. The other two waves are narrower, and the clamp matters only if the
            // amplitudes are raised.
            p[0] = quint8(std::clamp(int(r) + grain, 0, 255));
            p[1] = quint8(std::clamp(int(g) + grain, 0, 255));
            p[2] = quint8(std::clamp(int(b) + grain, 0, 255));
        }
    PixelPlane made(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(W, H));
    setData(made, made.bounds(), v.data(), unsigned(W * 3), made.pixelFormat(1));
    const quint8 opaque = 255;
    // The buffer holds three bytes per pixel and no alpha, so alpha is filled on its own, from a
    // pointer to one sample.
    made.channelReadWrite(ChannelAlpha)->fillRect(made.bounds(), &opaque);
    return made;
}

const PixelPlane& Plane()
{
    // Made once and shared: the flat saves, the layers and the final image of the layered save all
    // take their pixels from it.
    static const PixelPlane plane = MakePlane(0);
    return plane;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

SmartPtr<FileSaveOptionsBase> FlatOptions(const FileFormatTiff& format, quint16 compression)
{
    const PixelPlane& plane = Plane();
    SmartPtr<FileSaveOptionsBase> options = format.CreateNativeSaveOptions(
        ColorSpaceRGB, ChannelTypeUInt8, plane.size(), BaseCapsFlags(), LostFeaturesFlags());
    // An empty metadata pointer goes in, so the flat save is given no metadata to write.
    format.FinalizeSaveOptions(options, plane, plane.profile(), shared_ptr<MetaData>());
    // The cast is unchecked and relies on the TIFF format handing out its own options type. The
    // fields are set after FinalizeSaveOptions, so the values here are the ones that reach Save.
    auto* tiff = static_cast<FileSaveOptionsTiff*>(options.get());
    tiff->compression = compression;
    tiff->division = FileSaveOptionsTiff::DivisionStrips;
    // Matches the "-r 20" given to tiffcp, so both sides compress strips of the same height.
    tiff->rowsPerStrip = 20;
    return options;
}

bool SaveTo(const FileFormatTiff& format, const SmartPtr<FileSaveOptionsBase>& options, const QString& path)
{
    QFile device(path);
    device.open(QIODevice::ReadWrite | QIODevice::Truncate);
    options->SetTargetDevice(&device);
    const bool saved = format.Save(options, nullptr);
    // The device is local to this function while the options live on and are reused by FlatSave,
    // so the pointer is cleared before the device goes out of scope.
    options->SetTargetDevice(nullptr);
    return saved;
}

// The uncompressed source of tiffcp, written once by the library alone.
QString Source()
{
    static QString path;
    // An empty path means the file has not been written yet. It goes through the same SaveTo as
    // the timed saves, so tiffcp compresses the same picture as they do.
    if (path.isEmpty()) {
        path = Folder().filePath("source.tif");
        FileFormatTiff format;
        SaveTo(format, FlatOptions(format, COMPRESSION_NONE), path);
    }
    return path;
}

void FlatSave(benchmark::State& state)
{
    FileFormatTiff format;
    // The options are prepared once outside the loop, so the time covers SaveTo alone: opening,
    // saving and closing the file.
    SmartPtr<FileSaveOptionsBase> options = FlatOptions(format, quint16(state.range(0)));
    const QString path = Folder().filePath("flat.tif");
    for (auto _ : state)
        if (!SaveTo(format, options, path)) state.SkipWithError("save failed");
}

void Tiffcp(benchmark::State& state)
{
    // Fetched before the loop, so that writing the source on first use is not timed.
    const QString source = Source();
    // Whatever is not LZW becomes zip, which fits the two values Compressions passes.
    const QString compression = state.range(0) == COMPRESSION_LZW ? "lzw" : "zip";
    const QString target = Folder().filePath("tiffcp.tif");
    for (auto _ : state) {
        QProcess process;
        process.start("tiffcp", {"-c", compression, "-r", "20", source, target});
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError("tiffcp failed");
    }
}

// Ten layers of the document's size less 64 on each side, at (64 k, 64 k).
shared_ptr<DocumentData> TenLayers()
{
    static shared_ptr<DocumentData> document = [] {
        shared_ptr<DocumentData> made(new DocumentData);
        DocumentData* doc = made.data();
        doc->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, true));
        doc->SetChannelType(ChannelTypeUInt8);
        doc->SetSize(Plane().size());
        // Layer 9 starts at (576, 576) and is 5440 x 3456, so it ends exactly at the 6016 x 4032
        // corner and no layer reaches outside the document. The copy takes the same arguments each
        // time, so the layers differ only in name and offset.
        for (int k = 0; k < 10; ++k) {
            auto* layer = new RasterLayer;
            layer->SetName(QString("Layer %1").arg(k));
            RasterLayer::PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true),
                                                       ChannelTypeUInt8,
                                                       SizeT<int>(Width() - 64 * 9, Height() - 64 * 9)));
            copy(*plane.data(), Plane(), plane->channelSet(7), plane->bounds(), PointT<int>(0, 0));
            layer->SetPlane(plane);
            layer->SetOffset(PointT<int>(64 * k, 64 * k));
            // The shared pointer takes over the raw layer, which must not be deleted or wrapped a
            // second time.
            shared_ptr<Layer> held(layer);
            doc->internalAddLayer(held, 0, 0, 0);
        }
        return made;
    }();
    return document;
}

// Page tiles that are neither the layer's own tile nor a shared constant one.
int CopiedTiles(const DocumentData& document, const std::vector<TIFFLayerStruct>& records)
{
    // Tiles are told apart by address, not by content. The document and the records are both alive
    // during the count, so an address cannot have been reused for another tile.
    std::set<const void*> sourceTiles;
    for (const auto& child : document.root()->children()) {
        const PixelPlane& plane = child->RasterPlane();
        for (Channel id : plane.channelSet(7)) {
            const DataChannel& channel = *plane.channelReadOnly(id);
            for (int i = 0; i < channel.tileCount(); ++i)
                sourceTiles.insert(channel.pointer_by_number(i));
        }
    }
    int copied = 0;
    for (const TIFFLayerStruct& record : records) {
        // Records without a plane have no tiles to count.
        if (!record.plane) continue;
        for (Channel id : record.plane->channelSet(7)) {
            const DataChannel& channel = *record.plane->channelReadOnly(id);
            // Adds one for a tile whose address belongs to no layer and whose content is not
            // constant. A copy with the very same pixels still counts, which is the point of the
            // check.
            for (int i = 0; i < channel.tileCount(); ++i)
                copied += !sourceTiles.count(channel.pointer_by_number(i)) && !channel.isTileMonotone(i);
        }
    }
    return copied;
}

void LayerExport(benchmark::State& state)
{
    const shared_ptr<DocumentData> document = TenLayers();
    int copied = 0;
    for (auto _ : state) {
        TiffLayerVisitor visitor(document->size(), {}, document->profile(), document->channelSet(),
                                 document->channelType());
        document->root()->Accept(&visitor);
        // Gathering and comparing the addresses is kept out of the time. The visitor is destroyed
        // after timing resumes, so releasing its records is measured.
        state.PauseTiming();
        copied = CopiedTiles(*document, visitor.Records());
        state.ResumeTiming();
    }
    state.counters["copied_tiles"] = copied;
    // A single copied tile turns the run into an error, so a loss of sharing shows even when the
    // time hardly changes.
    if (copied != 0) state.SkipWithError("the export copied tiles");
}

void LayeredSave(benchmark::State& state)
{
    const shared_ptr<DocumentData> document = TenLayers();
    snapshots_t snapshots;
    snapshots.snapshots.append(SnapshotInfo(document, QString()));
    FileFormatTiff format;
    const QString path = Folder().filePath("layered.tif");
    for (auto _ : state) {
        // Options are created and finalized inside the loop, unlike in FlatSave, so preparing them
        // from the snapshots is part of the layered time.
        SmartPtr<FileSaveOptionsBase> options =
            format.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt8, Plane().size(),
                                           CapLayers | CapQorvaSpecific, LostFeaturesFlags());
        format.FinalizeSaveOptions(options, snapshots, Plane());
        auto* tiff = static_cast<FileSaveOptionsTiff*>(options.get());
        // Set after FinalizeSaveOptions, with the same strips as the flat save, so that the two
        // saves can be compared.
        tiff->compression = quint16(state.range(0));
        tiff->division = FileSaveOptionsTiff::DivisionStrips;
        tiff->rowsPerStrip = 20;
        if (!SaveTo(format, options, path)) state.SkipWithError("save failed");
    }
}

void Compressions(benchmark::internal::Benchmark* b)
{
    // The arguments are the TIFF tag values themselves, 5 for LZW and 8 for Deflate, and appear as
    // such in the benchmark names.
    b->ArgName("compression")->Arg(COMPRESSION_LZW)->Arg(COMPRESSION_ADOBE_DEFLATE);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Passes no argument, which suits LayerExport as it never reads state.range.
void Once(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(FlatSave)->Apply(Compressions);
BENCHMARK(Tiffcp)->Apply(Compressions);
BENCHMARK(LayerExport)->Apply(Once);
BENCHMARK(LayeredSave)->Apply(Compressions);

BENCHMARK_MAIN();
