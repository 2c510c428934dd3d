// The CR2 load on a 6000 x 4000 14-bit Bayer file of two slices made by the
// test writer, beside the system's raw developers on the same file; and the
// raw decode alone (lossless JPEG into the mosaic plane) beside the peer that
// only unpacks the raw samples. LARKFEN_BENCH_SMOKE shrinks the file.
#include "formats/rawfronts/bench/PeerDeveloper.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/FileFormatCr2.h"
#include "pixels/planes/PixelPlane.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Qorva::Document::FileFormat;
using namespace RawTestFiles;

bool Smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

const QByteArray& File()
{
    static const QByteArray bytes = [] {
        Cr2Spec spec;
        spec.model = "Canon EOS 5D Mark II";
        spec.modelId = 0x80000218;
        spec.sensorWidth = Smoke() ? 256 : 6000;
        spec.sensorHeight = Smoke() ? 160 : 4000;
        spec.borders = {10, 5, -1, -1};
        spec.slices = {1, uint32_t(spec.sensorWidth / 2), uint32_t(spec.sensorWidth / 2)};
        spec.samples.resize(std::size_t(spec.sensorWidth) * spec.sensorHeight);
        for (int y = 0; y < spec.sensorHeight; ++y)
            for (int x = 0; x < spec.sensorWidth; ++x)
                spec.samples[std::size_t(y) * spec.sensorWidth + x] =
                    uint16_t(1024 + (x * 7 + y * 13 + (x & 1) * 900) % 12000);
        return MakeCr2(spec);
    }();
    return bytes;
}

void BM_LoadPlane(benchmark::State& state)
{
    QByteArray bytes = File();
    FileFormatCr2 format;
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        Qorva::DataStorage::PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        if (!format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane);
    }
}
BENCHMARK(BM_LoadPlane)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawDecode(benchmark::State& state)
{
    QByteArray bytes = File();
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        Cr2FileStruct file(&device);
        PContainerNode root;
        if (!file.ReadMetaData(root)) state.SkipWithError("metadata failed");
        file.SetCodec();
        Qorva::DataStorage::PixelPlane plane;
        file.ReadImage(plane, nullptr);
        benchmark::DoNotOptimize(plane);
    }
}
BENCHMARK(BM_RawDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// A system raw developer on the same file.
void Peer(benchmark::State& state, const char* name, const QStringList& arguments)
{
    RunPeerDeveloper(state, File(), "bench.cr2", name, arguments);
}

void BM_PeerDcrawEmu(benchmark::State& state)
{
    Peer(state, "dcraw_emu", {"-q", "3", "-T", "-Z", "-"});
}
BENCHMARK(BM_PeerDcrawEmu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerDcraw(benchmark::State& state)
{
    Peer(state, "dcraw", {"-q", "3", "-T", "-c"});
}
BENCHMARK(BM_PeerDcraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// Unpacks the raw samples only and writes them beside the file.
void BM_PeerUnprocessedRaw(benchmark::State& state)
{
    Peer(state, "unprocessed_raw", {});
}
BENCHMARK(BM_PeerUnprocessedRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
