// The Panasonic and Samsung loads on 6000 x 4000 files made by the test
// writers from a photograph (Panasonic compressed, Samsung compressed lines
// with the per-line table): the whole LoadPlane against the reference raw
// library's developer at its AHD quality on the same file (or, when it does
// not read the file, against the DNG LoadPlane of the same mosaic), and each
// raw decode alone against the reference library's raw unpacker on the same
// file (or on the DNG of the mosaic). LARKFEN_BENCH_SMOKE shrinks the files.
// The DNG LoadPlane of dng_load_bench is the figure to hold the loads to
// where the reference does not read them. Each whole load is also timed in a
// new process (...LoadPlaneFresh), where its tiles fault fresh memory as the
// developer's image does.
#include "formats/raw/tests/MosaicDng.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/rawfronts/bench/BenchFiles.h"
#include "formats/rawfronts/bench/LoadRuns.h"
#include "formats/rawfronts/tests/MakerRawWriters.h"

#include "color/planes/PixelPlane.h"
#include "formats/core/bench/PeerThreads.h"

#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Held to one core, the peer programs run one thread too.
[[maybe_unused]] const bool kPeersOnOneCore = PeerThreads::PassOneCoreToChildren();

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

int Width()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 616 : 6006; // Panasonic blocks of 14 samples
}
int Height()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 400 : 4000;
}

// R G / G B, 12 bits, kept within what Panasonic's coding can carry: every
// sample at least 128 and within 127 of the one before it of its colour in
// its block of 14.
const std::vector<unsigned short>& Mosaic()
{
    static const std::vector<unsigned short> samples = [] {
        const QImage image = BenchPhoto(Width(), Height()).convertToFormat(QImage::Format_RGB888);
        std::vector<unsigned short> m(std::size_t(Width()) * Height());
        for (int y = 0; y < Height(); ++y) {
            const uchar* line = image.constScanLine(y);
            int previous[2] = {0, 0};
            for (int x = 0; x < Width(); ++x) {
                const int c = (y & 1) ? ((x & 1) ? 2 : 1) : ((x & 1) ? 1 : 0);
                int v = std::max(128, line[x * 3 + c] * 16);
                if (x % 14 >= 2) v = std::min(std::max(v, previous[x & 1] - 127), previous[x & 1] + 127);
                previous[x & 1] = v;
                m[std::size_t(y) * Width() + x] = (unsigned short)v;
            }
        }
        return m;
    }();
    return samples;
}

const QString& Rw2Path()
{
    static const QString path = [] {
        RawTestFiles::Rw2Spec spec;
        spec.width = Width();
        spec.height = Height();
        spec.samples = Mosaic();
        spec.filters = 1;
        spec.coding = RawTestFiles::Rw2Spec::Coding::Compressed;
        return WriteBenchFile("bench.rw2", RawTestFiles::MakeRw2(spec));
    }();
    return path;
}

const QString& SrwPath()
{
    static const QString path = [] {
        RawTestFiles::SrwSpec spec;
        spec.width = Width();
        spec.height = Height();
        spec.samples = Mosaic();
        spec.cfa = QByteArray("\0\1\1\2", 4);
        spec.compression = 32772;
        return WriteBenchFile("bench.srw", RawTestFiles::MakeSrw(spec));
    }();
    return path;
}

const QString& DngPath()
{
    static const QString path = [] {
        const QString dng = BenchDir().filePath("bench.dng");
        writeMosaicDng(dng, Width(), Height(), Mosaic(), 2, 2, {0, 1, 1, 2}, 4095);
        return dng;
    }();
    return path;
}

const FileFormatRw2 kRw2;
const FileFormatSRW kSrw;

// The new processes' loads, by the name the parent gives.
FreshProcessRun::Work PrepareFresh(const QString& path, const QString& name)
{
    if (name == QLatin1String("rw2")) return FreshFileLoad(kRw2, path);
    if (name == QLatin1String("srw")) return FreshFileLoad(kSrw, path);
    return {};
}

void BM_Rw2LoadPlane(benchmark::State& state)
{
    LoadPlaneLoop(state, kRw2, Rw2Path());
}
BENCHMARK(BM_Rw2LoadPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Rw2LoadPlaneFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, Rw2Path(), "rw2");
}
BENCHMARK(BM_Rw2LoadPlaneFresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_SrwLoadPlane(benchmark::State& state)
{
    LoadPlaneLoop(state, kSrw, SrwPath());
}
BENCHMARK(BM_SrwLoadPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SrwLoadPlaneFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, SrwPath(), "srw");
}
BENCHMARK(BM_SrwLoadPlaneFresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// An external tool's run on the file, or on the DNG when it does not read it.
void External(benchmark::State& state, const QString& path, const QString& tool, QStringList arguments)
{
    TimeReferenceTool(state, path, DngPath, tool, arguments);
}

void BM_ReferenceDevelopRw2(benchmark::State& state)
{
    External(state, Rw2Path(), "dcraw_emu", {"-T", "-4", "-q", "3", "-Z", "/dev/null"});
}
BENCHMARK(BM_ReferenceDevelopRw2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ReferenceDevelopSrw(benchmark::State& state)
{
    External(state, SrwPath(), "dcraw_emu", {"-T", "-4", "-q", "3", "-Z", "/dev/null"});
}
BENCHMARK(BM_ReferenceDevelopSrw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The raw decode alone: metadata, codec, the image reader into the mosaic plane.
template <class Struct> void RawRead(benchmark::State& state, const QString& path, bool paired)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    for (auto _ : state) {
        Struct raw(&file);
        PContainerNode root;
        raw.ReadMetaData(root);
        raw.SetCodec();
        PixelPlane plane;
        if constexpr (std::is_same<Struct, SrwFileStruct>::value) {
            if (paired)
                raw.ReadImage2(plane, nullptr);
            else
                raw.ReadImage(plane, nullptr);
        } else {
            raw.ReadImage(plane, nullptr);
        }
        benchmark::DoNotOptimize(plane.width());
    }
}

void BM_Rw2RawRead(benchmark::State& state)
{
    RawRead<Rw2FileStruct>(state, Rw2Path(), false);
}
BENCHMARK(BM_Rw2RawRead)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SrwRawRead(benchmark::State& state)
{
    RawRead<SrwFileStruct>(state, SrwPath(), true);
}
BENCHMARK(BM_SrwRawRead)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReferenceUnpackRw2(benchmark::State& state)
{
    External(state, Rw2Path(), "unprocessed_raw", {});
}
BENCHMARK(BM_ReferenceUnpackRw2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ReferenceUnpackSrw(benchmark::State& state)
{
    External(state, SrwPath(), "unprocessed_raw", {});
}
BENCHMARK(BM_ReferenceUnpackSrw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return FreshProcessRun::Main(argc, argv, PrepareFresh);
}
