// The whole DNG load on a 6000 x 4000 14-bit Bayer file made by the test
// writer (uncompressed strips and lossless JPEG tiles) beside the system's
// raw developers on the same file, and a 160-pixel preview developed from
// the raw data against the full load. The whole load is also timed in a new
// process (BM_LoadPlaneFresh), where its tiles fault fresh memory as the
// developers' images do. LARKFEN_BENCH_SMOKE shrinks the file. BM_Crafted
// loads small crafted files beside a small valid one, and BM_CraftedThumbnail
// makes their thumbnails as the file dialog does: each must open or be
// refused at about the valid file's cost.
#include "formats/dng/bench/BayerBenchFile.h"
#include "formats/dng/tests/DngWriter.h"
#include "formats/jpeg/tests/CraftedJpegs.h"

#include "color/planes/PixelPlane.h"
#include "formats/rawfronts/FileFormatDng.h"
#include "formats/rawfronts/bench/LoadRuns.h"
#include "formats/rawfronts/bench/PeerDeveloper.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Qorva::Document::FileFormat;
using namespace DngTestFiles;

void BM_LoadPlane(benchmark::State& state)
{
    QByteArray bytes = BayerBenchFile(state.range(0) != 0);
    const FileFormatDng format;
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        if (!LoadPlaneOnce(format, &device)) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadPlane)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadPlaneFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, BayerBenchFile(state.range(0) != 0), "bench.dng");
}
BENCHMARK(BM_LoadPlaneFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Preview160(benchmark::State& state)
{
    QByteArray bytes = BayerBenchFile(state.range(0) != 0);
    const FileFormatDng format;
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        QImage image;
        if (!format.LoadThumbnail(&device, image, 160, nullptr)) state.SkipWithError("preview failed");
        benchmark::DoNotOptimize(image.width());
    }
}
BENCHMARK(BM_Preview160)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 256 x 256 16-bit Bayer file (128 KB), valid as written, and crafted
// files of about its size or smaller.
enum CraftedKind
{
    SmallValid,
    HugeDefaultScale,
    ManyOpcodes,
    HugeDegree,
    PackBitsDeclaringMore,
    LossyTileDeclaringMore,
    LossyTileDeclaringMoreArithmetic,
    LossyStripDeclaringMore,
    SmallValidInALargerTile,
    TileDeclaringMore,
    LosslessTileDeclaringMore,
    LossyTileDeclaringMoreThanItsPixels,
    SegmentsLeftOut
};

QByteArray CraftedDng(int kind)
{
    DngSpec spec;
    spec.width = spec.height = 256;
    OpcodeSpec polynomial;
    polynomial.bottom = polynomial.right = 256;
    polynomial.planes = 3;
    switch (kind) {
    case HugeDefaultScale: // 8 KB: 64 x 64 stretched 500 times each way
        spec.width = spec.height = 64;
        spec.rawExtra.push_back(Tag::Rational(50718, {500, 500}));
        break;
    case ManyOpcodes: // 1 MB: 8,000 polynomials of degree 8 over the whole plane
        // The identity, so that the plane stays as varied as it came.
        polynomial.coefficients = {0, 1, 0, 0, 0, 0, 0, 0, 0};
        spec.rawExtra.push_back(
            Tag::Bytes(51022, OpcodeListBytes(std::vector<OpcodeSpec>(8000, polynomial)), 7));
        break;
    case HugeDegree: // 1 MB: one polynomial of degree 125,000
        polynomial.coefficients.assign(125001, 0.0);
        spec.rawExtra.push_back(Tag::Bytes(51022, OpcodeListBytes({polynomial}), 7));
        break;
    case PackBitsDeclaringMore: // 130 KB of PackBits declaring 8192 x 8192
        spec.compression = 32773;
        spec.rawExtra.push_back(Tag::Long(256, {8192}));
        spec.rawExtra.push_back(Tag::Long(257, {8192}));
        break;
    case LossyTileDeclaringMore:           // 10 KB: one lossy RGB tile whose progressive grey
    case LossyTileDeclaringMoreArithmetic: // JPEG declares 15,000 x 15,000 in 1,000 empty scans
    case LossyStripDeclaringMore:          // the same JPEG as the one strip
        spec.spp = 3;
        spec.linear = true;
        spec.bits = 8;
        spec.compression = 34892;
        if (kind != LossyStripDeclaringMore) spec.tileWidth = spec.tileLength = 256;
        spec.segments = {
            jpegcrafted::progressiveDeclaring(15000, 15000, 1000, kind == LossyTileDeclaringMoreArithmetic)};
        break;
    case SmallValidInALargerTile: // 41 KB: 16 x 16 in one valid lossless JPEG tile of 256 x 256
        spec.width = spec.height = 16;
        spec.compression = 7;
        spec.tileWidth = spec.tileLength = 256;
        break;
    case TileDeclaringMore:         // 1 KB: 16 x 16 in one tile declared 8192 x 8192, uncompressed
    case LosslessTileDeclaringMore: // or lossless JPEG of 16 x 16
        spec.width = spec.height = 16;
        spec.tileWidth = spec.tileLength = 8192;
        if (kind == TileDeclaringMore) {
            spec.segments = {QByteArray(16 * 16 * 2, '\x10')};
        } else {
            spec.compression = 7;
            spec.segments = {EncodeLosslessJpeg(std::vector<uint16_t>(16 * 16, 4096), 16, 16, 1, 16)};
        }
        break;
    case LossyTileDeclaringMoreThanItsPixels: // 676 bytes: 16 x 16 RGB in one lossy tile declared
        spec.width = spec.height = 16;        // 4096 x 4096, its progressive arithmetic JPEG too
        spec.spp = 3;
        spec.linear = true;
        spec.bits = 8;
        spec.compression = 34892;
        spec.tileWidth = spec.tileLength = 4096;
        spec.segments = {jpegcrafted::progressiveDeclaring(4096, 4096, 3, true)};
        break;
    case SegmentsLeftOut: // 16384 x 16384 whose one strip is left out (offset 0, count 0)
        spec.rawInIfd0 = true;
        spec.rawExtra.push_back(Tag::Long(256, {16384}));
        spec.rawExtra.push_back(Tag::Long(257, {16384}));
        spec.rawExtra.push_back(Tag::Long(278, {16384}));
        break;
    default:
        break;
    }
    QByteArray bytes = MakeDng(spec);
    if (kind == SegmentsLeftOut) {
        // The first directory's strip offsets and byte counts made 0.
        const auto u16 = [&](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
        const int ifd = u16(4) | u16(6) << 16;
        for (int i = 0, n = u16(ifd); i < n; ++i) {
            const int entry = ifd + 2 + 12 * i;
            if (u16(entry) != 273 && u16(entry) != 279) continue;
            const int count = u16(entry + 4) | u16(entry + 6) << 16;
            const int width = u16(entry + 2) == 3 ? 2 : 4;
            const int values = count * width <= 4 ? entry + 8 : (u16(entry + 8) | u16(entry + 10) << 16);
            for (int b = 0; b < count * width; ++b)
                bytes[values + b] = '\0';
        }
    }
    return bytes;
}

void BM_Crafted(benchmark::State& state)
{
    QByteArray bytes = CraftedDng(int(state.range(0)));
    const FileFormatDng format;
    bool loaded = false;
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        loaded = LoadPlaneOnce(format, &device);
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.SetLabel(loaded ? "loaded" : format.LastError().toStdString());
}
BENCHMARK(BM_Crafted)
    ->ArgName("kind")
    ->DenseRange(SmallValid, SegmentsLeftOut)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same files as the file dialog reads them: the thumbnail sizes, then a
// 160-pixel thumbnail.
void BM_CraftedThumbnail(benchmark::State& state)
{
    QByteArray bytes = CraftedDng(int(state.range(0)));
    const FileFormatDng format;
    bool made = false;
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(format.GetThumbnailSizes(&device).size());
        QImage image;
        made = format.LoadThumbnail(&device, image, 160, nullptr);
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.SetLabel(made ? "made" : format.LastError().toStdString());
}
BENCHMARK(BM_CraftedThumbnail)
    ->ArgName("kind")
    ->DenseRange(SmallValid, SegmentsLeftOut)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A system raw developer on the same file.
void Peer(benchmark::State& state, const char* name, const QStringList& arguments)
{
    RunPeerDeveloper(state, BayerBenchFile(state.range(0) != 0), "bench.dng", name, arguments);
}

void BM_PeerDcrawEmu(benchmark::State& state)
{
    Peer(state, "dcraw_emu", {"-q", "3", "-T", "-Z", "-"});
}
BENCHMARK(BM_PeerDcrawEmu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerDcraw(benchmark::State& state)
{
    Peer(state, "dcraw", {"-q", "3", "-T", "-c"});
}
BENCHMARK(BM_PeerDcraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    static const FileFormatDng format;
    return FreshProcessRun::Main(
        argc, argv, [](const QString& path, const QString&) { return FreshBufferLoad(format, path); });
}
