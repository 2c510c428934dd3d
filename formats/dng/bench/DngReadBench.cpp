// The DNG raw read on a 6000 x 4000 14-bit Bayer file made by the test
// writer, uncompressed in strips and lossless JPEG in tiles, beside the
// same files read by the system's raw tools (unprocessed_raw) when present;
// and Linearize plus FindWhiteLevel, apart and fused, against a flat
// lookup-and-clip loop; and lossy files whose tiles or strips all name one
// JPEG of scans that hold nothing, beside a small valid one.
// LARKFEN_BENCH_SMOKE shrinks the files.
#include "formats/dng/bench/BayerBenchFile.h"
#include "formats/dng/tests/DngOpen.h"
#include "formats/jpeg/tests/CraftedJpegs.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/testsupport/ResidentMemory.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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

// Lossy linear RGB files of 16,384 x 16,384 (2,048 x 2,048 under
// LARKFEN_BENCH_SMOKE), with the peak resident growth of each read:
// 0: a small valid file of 1,024 x 1,024 in 16 tiles, each a progressive
// JPEG of its own; 1: 256 x 256 tiles all naming one flat JPEG of 1,000
// scans that hold nothing (grey, filling a third of the tile); 2: strips of
// 16 rows all naming one such JPEG;
// 3: the tiles of 1 validly coded, each a progressive JPEG of its own of a
// smooth field.
DngSpec LossySpec(int kind)
{
    const bool smoke = std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
    const int side = kind == 0 ? 1024 : smoke ? 2048 : 16384;
    DngSpec spec;
    spec.width = spec.height = side;
    spec.spp = 3;
    spec.linear = true;
    spec.bits = 8;
    spec.compression = 34892;
    if (kind == 2) {
        spec.rowsPerStrip = 16;
        spec.segments = {jpegcrafted::repeatedAcScans(side, 16, 1000, false)};
        spec.oneSegmentForAll = true;
        return spec;
    }
    spec.tileWidth = spec.tileLength = 256;
    if (kind == 1) {
        spec.segments = {jpegcrafted::repeatedAcScans(256, 1000)};
        spec.oneSegmentForAll = true;
        return spec;
    }
    for (int ty = 0; ty < side; ty += 256)
        for (int tx = 0; tx < side; tx += 256) {
            QByteArray samples(256 * 256 * 3, '\0');
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    for (int c = 0; c < 3; ++c)
                        samples[(y * 256 + x) * 3 + c] =
                            char(128 + 100 * std::sin((tx + x) / 97.0 + c) * std::cos((ty + y) / 61.0 - c) +
                                 (x * y) % 7);
            spec.segments.push_back(
                jpegtest::encode(256, 256, 3, JCS_RGB, samples,
                                 [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); }));
        }
    return spec;
}

const QByteArray& LossyFile(int kind)
{
    static QByteArray files[4];
    if (files[kind].isEmpty()) files[kind] = MakeDng(LossySpec(kind));
    return files[kind];
}

// Reads the raw plane as the window does, or reduced as the file dialog's
// thumbnail does; a refusal counts as done.
void ReadLossy(benchmark::State& state, bool reduced)
{
    const QByteArray& bytes = LossyFile(int(state.range(0)));
    long growth = 0;
    for (auto _ : state) {
        Qorva::TestSupport::resetPeak();
        const long before = Qorva::TestSupport::peakKiB();
        try {
            OpenedDng file(bytes);
            file.ReadMetaData();
            file->SetCodec();
            PixelPlane plane;
            if (reduced)
                ReadChosenReducedImage(*file.dng, plane);
            else
                ReadChosenImage(*file.dng, plane);
            benchmark::DoNotOptimize(plane.width());
        } catch (const FileFormatError&) {
        }
        growth = std::max(growth, Qorva::TestSupport::peakKiB() - before);
    }
    state.counters["file_KiB"] = bytes.size() / 1024.0;
    state.counters["peak_growth_MiB"] = growth / 1024.0;
}

void BM_ReadLossy(benchmark::State& state)
{
    ReadLossy(state, false);
}
BENCHMARK(BM_ReadLossy)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadLossyReduced(benchmark::State& state)
{
    ReadLossy(state, true);
}
BENCHMARK(BM_ReadLossyReduced)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
