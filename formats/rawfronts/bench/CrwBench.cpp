// The CRW load on an 8-megapixel compressed Bayer file (3504 x 2336 samples)
// made by the test writer, beside the system's raw developers on the same
// file; and the raw decode alone (Canon's block coding into the mosaic
// plane) beside the peer that only unpacks the raw samples.
// LARKFEN_BENCH_SMOKE shrinks the file. BM_Crafted opens small crafted files
// of nested heaps beside a small valid one, as the window (the load) and the
// file dialog (the thumbnail sizes and thumbnail) do: each must open or be
// refused at about the valid file's cost.
#include "formats/rawfronts/bench/RawFrontBench.h"
#include "formats/rawfronts/tests/CrwWriter.h"

#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/rawfronts/FileFormatCrw.h"

namespace {

using namespace Qorva::Document::FileFormat;
using namespace RawTestFiles;

struct CrwBench
{
    using Front = FileFormatCRW;
    using Struct = CrwFileStruct;
    static constexpr const char* FileName = "bench.crw";

    static QByteArray MakeFile()
    {
        CrwSpec spec;
        spec.model = "Canon EOS 20D";
        spec.borders = {42, 14, -1, -1};
        // The coded data where the cameras put it: 540 bytes into the file.
        spec.decoderSkip = 514;
        FillBenchSensor(spec, 3504, 2336, [](int x, int y) {
            return uint16_t(128 + (x * 7 + y * 13 + (x & 1) * 90 + (x * y) % 17) % 880);
        });
        return MakeCrw(spec);
    }
};

const bool registered = RawFrontBench<CrwBench>::Register();

// The test writer's 64 x 48 frame (21 KB), valid as written, and heaps
// nested three deep, a hundred entries to a directory, whose innermost
// records name the whole file (4 KB and 64 KB) or their whole heap (64 KB).
enum CraftedKind
{
    SmallValid,
    NamingTheFile4K,
    NamingTheFile64K,
    NamingTheirHeap64K
};

QByteArray CraftedCrw(int kind)
{
    if (kind == SmallValid) return MakeCrw(CrwSpec());
    NestedHeapsSpec spec;
    spec.fanout = 100;
    spec.distinctRecords = false;
    const int size = kind == NamingTheFile4K ? 4096 : 65536;
    spec.padding = size - 26 - 4 * spec.DirectoryBytes();
    if (kind != NamingTheirHeap64K) spec.recordLength = spec.RootLength();
    return MakeNestedHeaps(spec);
}

void BM_Crafted(benchmark::State& state)
{
    const FileFormatCRW format;
    OpenSmallFileLoop(state, format, CraftedCrw(int(state.range(0))), state.range(1) != 0);
}
BENCHMARK(BM_Crafted)
    ->ArgNames({"kind", "thumbnail"})
    ->ArgsProduct({{SmallValid, NamingTheFile4K, NamingTheFile64K, NamingTheirHeap64K}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return Qorva::Document::FileFormat::RawFrontBench<CrwBench>::Main(argc, argv);
}
