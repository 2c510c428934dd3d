// Save and load of a large layered document against plain zlib over the
// same tile bytes, and the cost of versions that share their tiles.
//
// The document: 24 megapixels, RGB 16-bit, 10 raster layers, each with its
// own patterned band and uniform elsewhere, so that together the layers hold
// about one image of distinct tiles; 5 versions, each changing a few tiles
// of one layer. The baseline compresses and inflates every distinct tile of
// the document with zlib at the default level, which is the least work any
// writer of these tiles has to do.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/options/FileSaveOptionsQorva.h"
#include "formats/qorva/FileFormatQorva.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/TileDescriptor.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

#if defined(__SANITIZE_ADDRESS__)
// The font configuration's cache and the offscreen platform's screen are
// not ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

// The size drives all the work below: the smoke size has a hundredth of the pixels, so its timings
// say nothing about the full document.
SizeT<int> CanvasSize()
{
    // 6000 x 4000 = 24 megapixels; a small canvas when run as a test.
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE") ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
}

// Fills one tile of 64 x 64 16-bit samples with content fixed by index and seed, so every run
// compresses the same bytes.
void PatternTile(DataChannel& channel, int index, int seed)
{
    DataChannel::TileReadWrite tile(&channel, index);
    auto* data = reinterpret_cast<quint16*>(tile.data());
    // Unsigned arithmetic, so the products wrap instead of overflowing. Mixing in the index gives
    // neighbouring tiles of one channel different noise.
    quint32 state = quint32(index * 2654435761u + seed * 40503u);
    for (int k = 0; k < 4096; ++k) {
        // A smooth ramp with a little noise, like a photograph's samples.
        state = state * 1664525u + 1013904223u;
        // Cannot exceed 16 bits: at most 63 * 600 + 63 * 300 + 15 = 56715. The noise is the top
        // four bits of the state, 0 to 15.
        data[k] = quint16((k & 63) * 600 + (k >> 6) * 300 + (state >> 28));
    }
}

struct Fixture
{
    snapshots_t versions;
    snapshots_t single;
    SharedPtr<PixelPlane> flat;
    // Copies of the distinct tiles, 4096 samples each, which feed the two zlib baselines and the
    // "tiles" counter.
    std::vector<std::vector<quint16>> tiles;

    Fixture()
    {
        const SizeT<int> size = CanvasSize();
        const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
        shared_ptr<DocumentData> document(new DocumentData);
        DocumentData* d = document.data();
        d->SetChannelSet(rgb);
        d->SetChannelType(ChannelTypeUInt16);
        d->SetSize(size);
        std::vector<unsigned> ids;
        for (int layer = 0; layer < 10; ++layer) {
            SharedPtr<PixelPlane> plane(new PixelPlane(rgb, ChannelTypeUInt16, size));
            for (const Channel id : rgb) {
                DataChannel* channel = plane.data()->channelReadWrite(id);
                const quint16 grey = quint16(1000 * layer);
                // The whole channel is filled first and the band patterned after it; in the other
                // order the fill would wipe out the pattern. The greys run from 0 to 9000 in steps
                // of 1000, one per layer.
                channel->fillRect(channel->bounds(), &grey);
                const int rows = channel->tilesDown();
                // Multiplying before dividing makes the ten bands meet without gap or overlap.
                // With 63 rows, layer 0 gets rows 0 to 5 and layer 9 rows 56 to 62. With fewer
                // than ten rows some layers get no band.
                for (int row = rows * layer / 10; row < rows * (layer + 1) / 10; ++row)
                    for (int col = 0; col < channel->tilesAcross(); ++col)
                        PatternTile(*channel, row * channel->tilesAcross() + col, layer * 3 + int(id));
            }
            auto* raster = new RasterLayer;
            raster->SetPlane(plane);
            shared_ptr<Layer> handle(raster);
            // The ids are kept in layer order, so that a later version can find the same layer in
            // its own copy of the document.
            ids.push_back(d->internalAddLayer(handle, 0, 0, 0));
        }
        // The flattened image is not composited from the layers. It is a pattern of its own with
        // different seeds, and adds a full image of tiles to the file and to the baseline.
        flat = SharedPtr<PixelPlane>(new PixelPlane(rgb, ChannelTypeUInt16, size));
        for (const Channel id : rgb) {
            DataChannel* channel = flat.data()->channelReadWrite(id);
            for (int t = 0; t < channel->tileCount(); ++t)
                PatternTile(*channel, t, 100 + int(id));
        }
        single.snapshots.append(SnapshotInfo(document, "Version 1"));
        versions.snapshots.append(SnapshotInfo(document, "Version 1"));
        shared_ptr<DocumentData> previous = document;
        for (int v = 1; v < 5; ++v) {
            // Each version starts as a copy of the one before, so edits add up: version 5 carries
            // the changes to layers 1 to 4, and layer 0 is never edited.
            shared_ptr<DocumentData> next(new DocumentData(*previous));
            shared_ptr<Layer>& layer = next.data()->rwRoot().data()->rwGetChild(ids[size_t(v)]);
            // The cast holds because every layer added above is a RasterLayer.
            auto* raster = static_cast<RasterLayer*>(layer.data());
            DataChannel* channel = raster->rwPlane().data()->channelReadWrite(ChannelRed);
            // Only the first four red tiles change, fewer if the channel has fewer, so the four
            // later versions write at most 16 tiles between them.
            for (int t = 0; t < 4 && t < channel->tileCount(); ++t)
                PatternTile(*channel, t, 500 + v);
            versions.snapshots.append(SnapshotInfo(next, QStringLiteral("Version %1").arg(v + 1)));
            previous = next;
        }
        versions.activeIndex = 4;
        // Has to come last, since it walks both `flat` and all the versions filled in above.
        CollectTiles();
    }

    // The distinct non-uniform tiles of every channel the file stores.
    void CollectTiles()
    {
        // Tiles are told apart by descriptor address, not by content. A tile shared by several
        // versions is therefore counted once, while two equal tiles with separate descriptors
        // count twice.
        std::set<const TileDescriptor*> seen;
        auto add = [&](const DataChannel& channel) {
            for (int t = 0; t < channel.tileCount(); ++t) {
                // Uniform tiles are left out of the baseline, so zlib is measured on patterned
                // data only.
                if (channel.isTileMonotone(t)) continue;
                TileDescriptor* tile = channel.pointer_by_number(t);
                if (!seen.insert(tile).second) continue;
                // The samples are copied while the read lock is held, so the baseline loops later
                // need neither locks nor descriptors.
                tile->lock(TileDescriptor::LockRead);
                const auto* data = reinterpret_cast<const quint16*>(tile->data());
                tiles.emplace_back(data, data + 4096);
                tile->unlock(TileDescriptor::LockRead);
            }
        };
        for (const Channel id : flat->channelSet(7))
            add(*flat->channelReadOnly(id));
        for (const SnapshotInfo& info : versions.snapshots)
            for (const auto& layer : info.document->root()->children())
                for (const Channel id : layer->RasterPlane().channelSet(7))
                    add(*layer->RasterPlane().channelReadOnly(id));
    }

    // Uses a new format object and buffer for every call, so no state carries over between
    // iterations. Option setup and finalizing are part of the time measured.
    QByteArray Save(const snapshots_t& which) const
    {
        FileFormatQorva format;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        FileFormatBase::OptionsPtr options =
            format.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt16, flat->size(),
                                           CapSave | CapTransparency | CapProfile | CapMetadata |
                                               CapSnapshots | CapLayers | CapQorvaSpecific,
                                           LostFeaturesFlags());
        format.FinalizeSaveOptions(options, which, *flat);
        options->SetTargetDevice(&buffer);
        // Aborts rather than returning, since a failed save would otherwise be reported as a very
        // fast one.
        if (!format.Save(options, nullptr)) std::abort();
        return bytes;
    }
};

// The application object is created before the fixture because statics initialise in the order
// reached. The first benchmark to call this pays for building the document; all of them call it
// before their timed loop.
Fixture& Shared()
{
    // QGuiApplication keeps references to argc and argv, so these must live as long as it does and
    // are static too.
    static int argc = 1;
    static char name[] = "layered_format_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed, so the fonts it loaded stay reachable to the end.
    static QGuiApplication* const app = [] {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static Fixture fixture;
    return fixture;
}

void BM_SaveFiveVersions(benchmark::State& state)
{
    Fixture& f = Shared();
    qint64 size = 0;
    for (auto _ : state)
        size = f.Save(f.versions).size();
    // Saved once after the timed loop, so it serves only the ratio. A size_vs_single near 1 means
    // the versions share their tiles in the file; storing all layers anew for each would push it
    // well above that.
    const qint64 single = f.Save(f.single).size();
    state.counters["file_MB"] = double(size) / 1e6;
    state.counters["size_vs_single"] = double(size) / double(single);
    state.counters["tiles"] = double(f.tiles.size());
}

void BM_LoadFiveVersions(benchmark::State& state)
{
    Fixture& f = Shared();
    // Saving happens outside the timed loop. Inside it, each pass opens its own buffer over the
    // same bytes and also pays for destroying the loaded document.
    QByteArray bytes = f.Save(f.versions);
    for (auto _ : state) {
        FileFormatQorva format;
        QBuffer buffer(&bytes);
        snapshots_t loaded;
        if (!format.LoadData(&buffer, loaded, nullptr)) std::abort();
        benchmark::DoNotOptimize(loaded.snapshots.size());
    }
}

void BM_ZlibDeflateTiles(benchmark::State& state)
{
    Fixture& f = Shared();
    // compressBound gives the worst-case size for one tile of 4096 * 2 = 8192 bytes, so a single
    // output buffer fits every tile.
    std::vector<unsigned char> out(compressBound(8192));
    for (auto _ : state) {
        for (const auto& tile : f.tiles) {
            // In and out parameter: capacity before the call, compressed size after it. Without
            // the reset, the next tile would be given only the previous tile's compressed size as
            // room.
            uLongf length = uLongf(out.size());
            compress2(out.data(), &length, reinterpret_cast<const Bytef*>(tile.data()), 8192,
                      Z_DEFAULT_COMPRESSION);
        }
    }
}

void BM_ZlibInflateTiles(benchmark::State& state)
{
    Fixture& f = Shared();
    std::vector<std::vector<unsigned char>> packed;
    for (const auto& tile : f.tiles) {
        std::vector<unsigned char> out(compressBound(8192));
        uLongf length = uLongf(out.size());
        compress2(out.data(), &length, reinterpret_cast<const Bytef*>(tile.data()), 8192,
                  Z_DEFAULT_COMPRESSION);
        // Cut to the real stream length, because p.size() is later passed to uncompress as the
        // input size.
        out.resize(length);
        packed.push_back(std::move(out));
    }
    std::vector<unsigned char> back(8192);
    for (auto _ : state) {
        for (const auto& p : packed) {
            // Reset for each tile for the same reason as in the deflate loop: uncompress
            // overwrites the capacity with the size it produced.
            uLongf length = 8192;
            uncompress(back.data(), &length, p.data(), uLong(p.size()));
        }
    }
}

} // namespace

// The fixed count of three passes replaces the library's own search for an iteration count, which
// keeps these long runs bounded.
BENCHMARK(BM_SaveFiveVersions)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadFiveVersions)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZlibDeflateTiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZlibInflateTiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
