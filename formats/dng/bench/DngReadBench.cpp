// The DNG raw read on a 6000 x 4000 14-bit Bayer file made by the test
// writer, uncompressed in strips and lossless JPEG in tiles, beside the
// same files read by the system's raw tools (unprocessed_raw) when present;
// and Linearize plus FindWhiteLevel, apart and fused, against a flat
// lookup-and-clip loop.
// LARKFEN_BENCH_SMOKE shrinks the file.
#include "formats/dng/bench/BayerBenchFile.h"
#include "formats/dng/tests/DngOpen.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace Qorva::Document::FileFormat;
using namespace DngTestFiles;
using Qorva::DataStorage::PixelPlane;

void BM_ReadImage(benchmark::State& state)
{
    const QByteArray& bytes = BayerBenchFile(state.range(0) != 0);
    for (auto _ : state) {
        OpenedDng file(bytes);
        file.ReadMetaData();
        file->SetCodec();
        PixelPlane plane;
        ReadChosenImage(*file.dng, plane);
        benchmark::DoNotOptimize(plane.width());
    }
}
BENCHMARK(BM_ReadImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same file through the system's unprocessed_raw, which writes the raw
// samples as a PGM.
void BM_PeerUnprocessedRaw(benchmark::State& state)
{
    const QString tool = QStandardPaths::findExecutable("unprocessed_raw");
    QTemporaryDir dir;
    if (tool.isEmpty() || !dir.isValid()) {
        state.SkipWithError("unprocessed_raw not installed");
        return;
    }
    const QString path = dir.filePath("bench.dng");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(BayerBenchFile(state.range(0) != 0));
    out.close();
    for (auto _ : state) {
        QProcess process;
        process.start(tool, {path});
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError("unprocessed_raw failed");
    }
}
BENCHMARK(BM_PeerUnprocessedRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times `levels` on a fresh copy of the strip file's raw plane, which shares
// its tiles until the step writes them.
template <class Levels> void TimeLevels(benchmark::State& state, Levels levels)
{
    OpenedDng file(BayerBenchFile(false));
    file.ReadMetaData();
    file->SetCodec();
    PixelPlane raw;
    ReadChosenImage(*file.dng, raw);
    for (auto _ : state) {
        PixelPlane plane(raw);
        levels(*file.dng, plane);
        benchmark::DoNotOptimize(plane.width());
    }
}

void BM_LinearizeAndQuantise(benchmark::State& state)
{
    TimeLevels(state, [](DngFileStruct& dng, PixelPlane& plane) {
        dng.Linearize(plane, nullptr);
        dng.FindWhiteLevel<3, SensorColor, 1>(plane);
    });
}
BENCHMARK(BM_LinearizeAndQuantise)->Unit(benchmark::kMillisecond);

// The two steps as the loader runs them without linear opcodes: one pass
// over the 16-bit plane, each tile copied from the shared raw plane once.
void BM_FusedLevels(benchmark::State& state)
{
    TimeLevels(state, [](DngFileStruct& dng, PixelPlane& plane) {
        dng.LinearLevels<3, SensorColor, 1>(plane, nullptr);
    });
}
BENCHMARK(BM_FusedLevels)->Unit(benchmark::kMillisecond);

// The flat reference: one mosaic array through the table, clipped and
// scaled back to levels with a histogram, as the two steps do, into arrays
// of its own.
void BM_FlatLookupAndClip(benchmark::State& state)
{
    const DngSpec spec = BayerBenchSpec(false);
    std::vector<float> table(16384);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = float(i) / 16383.0f;
    std::vector<unsigned> histogram(65536);
    for (auto _ : state) {
        // Both arrays are made in the loop, as the two steps make their
        // planes, and kept from being optimised away.
        std::vector<float> linear(spec.samples.size());
        std::vector<unsigned short> out(spec.samples.size());
        benchmark::DoNotOptimize(linear.data());
        for (std::size_t i = 0; i < linear.size(); ++i)
            linear[i] = table[std::min<unsigned>(spec.samples[i], 16383u)];
        for (std::size_t i = 0; i < linear.size(); ++i) {
            const float u = std::min(linear[i], 1.0f);
            const unsigned short level = static_cast<unsigned short>(16383.0f * u + 0.5f);
            ++histogram[level];
            out[i] = level;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FlatLookupAndClip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
