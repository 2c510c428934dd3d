// The Fujifilm and Leaf loads on files made by the test writers from a
// photograph: a 6000 x 4000 Bayer RAF, a 6000 x 4000 6 x 6 RAF and a
// 40-megapixel MOS. The whole LoadPlane against the reference raw library's
// developer at its AHD quality on the same file (or, when it does not read
// the file, against the DNG LoadPlane of the same mosaic), and each raw read
// alone against the reference library's raw unpacker on the same file (or
// on the DNG of the mosaic). LARKFEN_BENCH_SMOKE shrinks the files. The DNG
// LoadPlane of dng_load_bench is the figure to hold the loads to where the
// reference does not read them. Each whole load is also timed in a new
// process (...LoadPlaneFresh), where its tiles fault fresh memory as the
// developer's image does. BM_RafCrafted and BM_MosCrafted open small
// crafted RAF and MOS files beside small valid ones, as the window (the
// load) and the file dialog (the thumbnail sizes and thumbnail) do: each
// must open at about the valid file's cost.
#include "color/planes/PixelPlane.h"
#include "formats/core/bench/PeerThreads.h"
#include "formats/raw/tests/MosaicDng.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/rawfronts/bench/BenchFiles.h"
#include "formats/rawfronts/bench/LoadRuns.h"
#include "formats/rawfronts/tests/RafMosWriters.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <type_traits>
#include <vector>

namespace {

// Held to one core, the peer programs run one thread too.
[[maybe_unused]] const bool kPeersOnOneCore = PeerThreads::PassOneCoreToChildren();

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

bool Smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

int Bayer(int y, int x)
{
    return (y & 1) + (x & 1);
}

int SixBySix(int y, int x)
{
    return kSixBySixPattern[(y % 6) * 6 + x % 6];
}

// A raw file of the photograph and the DNG of the same mosaic.
struct BenchFile
{
    QString path;
    QString dng;
};

const BenchFile& BayerRaf()
{
    static const BenchFile file = [] {
        const int w = Smoke() ? 600 : 6000, h = Smoke() ? 400 : 4000;
        RafSpec spec;
        spec.rawWidth = w;
        spec.rawHeight = h;
        spec.coding = RafSpec::Coding::Packed12;
        spec.samples = MosaicOf(BenchPhoto(w, h), 12, Bayer);
        BenchFile f{WriteBenchFile("bayer.raf", MakeRaf(spec)), BenchDir().filePath("bayer.dng")};
        writeMosaicDng(f.dng, w, h, spec.samples, 2, 2, {0, 1, 1, 2}, 4095);
        return f;
    }();
    return file;
}

const BenchFile& SixBySixRaf()
{
    static const BenchFile file = [] {
        const int w = Smoke() ? 600 : 6000, h = Smoke() ? 402 : 4002;
        RafSpec spec;
        spec.layout = RafSpec::Layout::SixBySix;
        spec.rawWidth = w;
        spec.rawHeight = h;
        spec.coding = RafSpec::Coding::Packed12;
        spec.samples = MosaicOf(BenchPhoto(w, h), 12, SixBySix);
        BenchFile f{WriteBenchFile("xtrans.raf", MakeRaf(spec)), BenchDir().filePath("xtrans.dng")};
        writeMosaicDng(f.dng, w, h, spec.samples, 6, 6,
                       std::vector<int>(std::begin(kSixBySixPattern), std::end(kSixBySixPattern)), 4095);
        return f;
    }();
    return file;
}

const BenchFile& Mos()
{
    static const BenchFile file = [] {
        const int w = Smoke() ? 776 : 7752, h = Smoke() ? 516 : 5160;
        MosSpec spec;
        spec.width = w;
        spec.height = h;
        spec.samples = MosaicOf(BenchPhoto(w, h), 16, Bayer);
        BenchFile f{WriteBenchFile("back.mos", MakeMos(spec)), BenchDir().filePath("back.dng")};
        writeMosaicDng(f.dng, w, h, spec.samples, 2, 2, {0, 1, 1, 2}, 65535);
        return f;
    }();
    return file;
}

const FileFormatRaf kRaf;
const FileFormatMos kMos;

// The new processes' loads, by the name the parent gives.
FreshProcessRun::Work PrepareFresh(const QString& path, const QString& name)
{
    if (name == QLatin1String("raf")) return FreshFileLoad(kRaf, path);
    if (name == QLatin1String("mos")) return FreshFileLoad(kMos, path);
    return {};
}

void BM_RafBayerLoadPlane(benchmark::State& state)
{
    LoadPlaneLoop(state, kRaf, BayerRaf().path);
}
BENCHMARK(BM_RafBayerLoadPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RafBayerLoadPlaneFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, BayerRaf().path, "raf");
}
BENCHMARK(BM_RafBayerLoadPlaneFresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Raf6x6LoadPlane(benchmark::State& state)
{
    LoadPlaneLoop(state, kRaf, SixBySixRaf().path);
}
BENCHMARK(BM_Raf6x6LoadPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Raf6x6LoadPlaneFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, SixBySixRaf().path, "raf");
}
BENCHMARK(BM_Raf6x6LoadPlaneFresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_MosLoadPlane(benchmark::State& state)
{
    LoadPlaneLoop(state, kMos, Mos().path);
}
BENCHMARK(BM_MosLoadPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MosLoadPlaneFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, Mos().path, "mos");
}
BENCHMARK(BM_MosLoadPlaneFresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// An external tool's run on the file, or on the DNG when it does not read it.
void External(benchmark::State& state, const BenchFile& file, const QString& tool, QStringList arguments)
{
    TimeReferenceTool(
        state, file.path, [&file] { return file.dng; }, tool, arguments);
}

const QStringList kDevelop = {"-T", "-4", "-q", "3", "-Z", "/dev/null"};

void BM_ReferenceDevelopRafBayer(benchmark::State& state)
{
    External(state, BayerRaf(), "dcraw_emu", kDevelop);
}
BENCHMARK(BM_ReferenceDevelopRafBayer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ReferenceDevelopRaf6x6(benchmark::State& state)
{
    External(state, SixBySixRaf(), "dcraw_emu", kDevelop);
}
BENCHMARK(BM_ReferenceDevelopRaf6x6)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ReferenceDevelopMos(benchmark::State& state)
{
    External(state, Mos(), "dcraw_emu", kDevelop);
}
BENCHMARK(BM_ReferenceDevelopMos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The raw read alone: header, metadata, codec, the layout's reader.
template <class Struct> void RawRead(benchmark::State& state, const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    for (auto _ : state) {
        Struct raw(&file);
        PContainerNode root;
        if constexpr (std::is_same<Struct, RafFileStruct>::value) raw.ReadHeader();
        if (!raw.ReadMetaData(root)) state.SkipWithError("metadata");
        raw.SetCodec();
        PixelPlane plane;
        if constexpr (std::is_same<Struct, RafFileStruct>::value) {
            if (raw.cfa6x6)
                raw.ReadFujiImage6x6(plane, nullptr);
            else
                raw.ReadImage(plane, nullptr);
        } else {
            raw.MovingMosaic();
            raw.ReadImage(plane, nullptr);
        }
        benchmark::DoNotOptimize(plane.width());
    }
}

void BM_RafBayerRawRead(benchmark::State& state)
{
    RawRead<RafFileStruct>(state, BayerRaf().path);
}
BENCHMARK(BM_RafBayerRawRead)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Raf6x6RawRead(benchmark::State& state)
{
    RawRead<RafFileStruct>(state, SixBySixRaf().path);
}
BENCHMARK(BM_Raf6x6RawRead)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MosRawRead(benchmark::State& state)
{
    RawRead<MosFileStruct>(state, Mos().path);
}
BENCHMARK(BM_MosRawRead)->Unit(benchmark::kMillisecond)->Iterations(1);

// The metadata pass of small MOS files whose XMP packet holds what the
// file chooses: 0 the test writer's few EXIF values; 1 100,000 EXIF
// elements (2.8 MB); 2 one description of 50,000 attributes (800 KB).
QByteArray MosWithXmp(int64_t kind)
{
    MosSpec spec;
    const QByteArray open = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                            "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                            "xmlns:exif='http://ns.adobe.com/exif/1.0/'";
    const QByteArray close = "</rdf:Description></rdf:RDF></x:xmpmeta>";
    if (kind == 1) {
        QByteArray elements;
        for (int i = 0; i < 100000; ++i) {
            const QByteArray name = "exif:T" + QByteArray::number(i);
            elements += "<" + name + ">" + QByteArray::number(i) + "</" + name + ">";
        }
        spec.xmp = open + ">" + elements + close;
    } else if (kind == 2) {
        QByteArray attributes;
        for (int i = 0; i < 50000; ++i)
            attributes += " exif:A" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
        spec.xmp = open + attributes + "><exif:ExposureTime>1/60</exif:ExposureTime>" + close;
    }
    return MakeMos(spec);
}

void BM_MosMetadataOfItsXmp(benchmark::State& state)
{
    QByteArray bytes = MosWithXmp(state.range(0));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    for (auto _ : state) {
        MosFileStruct mos(&buffer);
        PContainerNode root;
        if (!mos.ReadMetaData(root)) state.SkipWithError("metadata");
        benchmark::DoNotOptimize(root.GetSubContainer("EXIF")->dataNodes.size());
    }
    state.counters["file_KiB"] = bytes.size() / 1024.0;
}
BENCHMARK(BM_MosMetadataOfItsXmp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The test writer's 24 x 16 RAF (some 2 KB), valid as written; the file
// whose record directory holds a FujiLayout record of 60,000 bytes (62 KB,
// valid), and the same whose raw block names that directory 999 times
// (74 KB).
enum RafCraftedKind
{
    RafSmallValid,
    RafRecordValid,
    RafRecordNamed999
};

void BM_RafCrafted(benchmark::State& state)
{
    const int64_t kind = state.range(0);
    const QByteArray bytes = kind == RafSmallValid
                                 ? MakeRaf(RafSpec())
                                 : MakeRaf(RafLayoutNamed(kind == RafRecordValid ? 0 : 999, 60000));
    OpenSmallFileLoop(state, kRaf, bytes, state.range(1) != 0);
}
BENCHMARK(BM_RafCrafted)
    ->ArgNames({"kind", "thumbnail"})
    ->ArgsProduct({{RafSmallValid, RafRecordValid, RafRecordNamed999}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The test writer's 16 x 12 frame (some 1.2 KB), valid as written; the same
// file whose maker note ends in 12, 16 or 24 units of nested lists whose
// inner packets declare the rest of the units (2.7, 3.1 and 4 KB); the
// file with a packet of 25 KB of lines (26 KB, valid), and the same whose
// EXIF directory names that packet 1000 times (38 KB).
enum MosCraftedKind
{
    SmallValid,
    NestedUnits12,
    NestedUnits16,
    NestedUnits24,
    LinesValid,
    LinesNamed1000
};

QByteArray CraftedMos(int64_t kind)
{
    if (kind == LinesValid || kind == LinesNamed1000)
        return MakeMos(MosLinesNamed(kind == LinesValid ? 0 : 1000, 25000));
    MosSpec spec;
    const int units = kind == NestedUnits12   ? 12
                      : kind == NestedUnits16 ? 16
                      : kind == NestedUnits24 ? 24
                                              : 0;
    if (units) spec.morePackets = OverlappingMosPackets(units, 200, spec.bigEndian);
    return MakeMos(spec);
}

void BM_MosCrafted(benchmark::State& state)
{
    OpenSmallFileLoop(state, kMos, CraftedMos(state.range(0)), state.range(1) != 0);
}
BENCHMARK(BM_MosCrafted)
    ->ArgNames({"kind", "thumbnail"})
    ->ArgsProduct({{SmallValid, NestedUnits12, NestedUnits16, NestedUnits24, LinesValid, LinesNamed1000},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReferenceUnpackRafBayer(benchmark::State& state)
{
    External(state, BayerRaf(), "unprocessed_raw", {});
}
BENCHMARK(BM_ReferenceUnpackRafBayer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ReferenceUnpackRaf6x6(benchmark::State& state)
{
    External(state, SixBySixRaf(), "unprocessed_raw", {});
}
BENCHMARK(BM_ReferenceUnpackRaf6x6)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ReferenceUnpackMos(benchmark::State& state)
{
    External(state, Mos(), "unprocessed_raw", {});
}
BENCHMARK(BM_ReferenceUnpackMos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return FreshProcessRun::Main(argc, argv, PrepareFresh);
}
