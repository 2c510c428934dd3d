// The benchmarks of one raw front on one file made by its test writer: the
// whole load, the raw decode alone (metadata pass, codec, samples into the
// mosaic plane), and the system's raw developers on the same bytes, the last
// one only unpacking the raw samples. The whole load is also timed in a new
// process (BM_LoadPlaneFresh), where its tiles fault fresh memory as the
// developers' images do. LARKFEN_BENCH_SMOKE shrinks the file.
#pragma once

#include "formats/rawfronts/bench/LoadRuns.h"
#include "formats/rawfronts/bench/PeerDeveloper.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/NodeTree.h"
#include "formats/core/FileFormatBase.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Gives a test writer's spec a sensor of width x height samples, or a small
// one under LARKFEN_BENCH_SMOKE, each sample value(x, y).
template <class Spec, class Value> void FillBenchSensor(Spec& spec, int width, int height, Value value)
{
    const bool smoke = std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
    spec.sensorWidth = smoke ? 256 : width;
    spec.sensorHeight = smoke ? 160 : height;
    spec.samples.resize(std::size_t(spec.sensorWidth) * spec.sensorHeight);
    for (int y = 0; y < spec.sensorHeight; ++y)
        for (int x = 0; x < spec.sensorWidth; ++x)
            spec.samples[std::size_t(y) * spec.sensorWidth + x] = value(x, y);
}

// Bench names the front (Front), its file structure (Struct), the name the
// peers see the file under (FileName) and how the file is made (MakeFile).
template <class Bench> class RawFrontBench
{
public:
    // Registers the six benchmarks under their plain names, so every front's
    // figures line up; returns a value for a static to hold.
    static bool Register()
    {
        Timed(benchmark::RegisterBenchmark("BM_LoadPlane", &LoadPlane));
        benchmark::RegisterBenchmark(
            "BM_LoadPlaneFresh",
            [](benchmark::State& state) { FreshProcessRun::Loop(state, File(), Bench::FileName); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        Timed(benchmark::RegisterBenchmark("BM_RawDecode", &RawDecode));
        Timed(benchmark::RegisterBenchmark("BM_PeerDcrawEmu", [](benchmark::State& state) {
            Peer(state, "dcraw_emu", {"-q", "3", "-T", "-Z", "-"});
        }));
        Timed(benchmark::RegisterBenchmark("BM_PeerDcraw", [](benchmark::State& state) {
            Peer(state, "dcraw", {"-q", "3", "-T", "-c"});
        }));
        // Unpacks the raw samples only and writes them beside the file.
        Timed(benchmark::RegisterBenchmark(
            "BM_PeerUnprocessedRaw", [](benchmark::State& state) { Peer(state, "unprocessed_raw", {}); }));
        return true;
    }

    // The main of the front's benchmark program.
    static int Main(int argc, char** argv)
    {
        static const typename Bench::Front format;
        return FreshProcessRun::Main(
            argc, argv, [](const QString& path, const QString&) { return FreshBufferLoad(format, path); });
    }

private:
    static void Timed(benchmark::internal::Benchmark* entry)
    {
        entry->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    // Made on first use, so listing the benchmarks builds no file.
    static const QByteArray& File()
    {
        static const QByteArray bytes = Bench::MakeFile();
        return bytes;
    }

    static void LoadPlane(benchmark::State& state)
    {
        QByteArray bytes = File();
        typename Bench::Front format;
        for (auto _ : state) {
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            if (!LoadPlaneOnce(format, &device)) state.SkipWithError("load failed");
        }
    }

    static void RawDecode(benchmark::State& state)
    {
        QByteArray bytes = File();
        for (auto _ : state) {
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            typename Bench::Struct file(&device);
            PContainerNode root;
            if (!file.ReadMetaData(root)) state.SkipWithError("metadata failed");
            file.SetCodec();
            DataStorage::PixelPlane plane;
            file.ReadImage(plane, nullptr);
            benchmark::DoNotOptimize(plane);
        }
    }

    // A system raw developer on the same file.
    static void Peer(benchmark::State& state, const char* name, const QStringList& arguments)
    {
        RunPeerDeveloper(state, File(), Bench::FileName, name, arguments);
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
