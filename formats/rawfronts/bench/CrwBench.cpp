// The CRW load on an 8-megapixel compressed Bayer file (3504 x 2336 samples)
// made by the test writer, beside the system's raw developers on the same
// file; and the raw decode alone (Canon's block coding into the mosaic
// plane) beside the peer that only unpacks the raw samples.
// LARKFEN_BENCH_SMOKE shrinks the file.
#include "formats/rawfronts/bench/PeerDeveloper.h"
#include "formats/rawfronts/tests/CrwWriter.h"

#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/rawfronts/FileFormatCrw.h"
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
        CrwSpec spec;
        spec.model = "Canon EOS 20D";
        spec.sensorWidth = Smoke() ? 256 : 3504;
        spec.sensorHeight = Smoke() ? 160 : 2336;
        spec.borders = {42, 14, -1, -1};
        // The coded data where the cameras put it: 540 bytes into the file.
        spec.decoderSkip = 514;
        spec.samples.resize(std::size_t(spec.sensorWidth) * spec.sensorHeight);
        for (int y = 0; y < spec.sensorHeight; ++y)
            for (int x = 0; x < spec.sensorWidth; ++x)
                spec.samples[std::size_t(y) * spec.sensorWidth + x] =
                    uint16_t(128 + (x * 7 + y * 13 + (x & 1) * 90 + (x * y) % 17) % 880);
        return MakeCrw(spec);
    }();
    return bytes;
}

void BM_LoadPlane(benchmark::State& state)
{
    QByteArray bytes = File();
    FileFormatCRW format;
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
        CrwFileStruct file(&device);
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
    RunPeerDeveloper(state, File(), "bench.crw", name, arguments);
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
