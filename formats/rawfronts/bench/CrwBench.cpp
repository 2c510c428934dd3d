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

#include <QFile>
#include <QImage>
#include <QTemporaryFile>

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
// records name the whole file (4 KB and 64 KB) or their whole heap (64 KB,
// and 16 MB of word records or of text records of zero bytes, each byte a
// string).
enum CraftedKind
{
    SmallValid,
    NamingTheFile4K,
    NamingTheFile64K,
    NamingTheirHeap64K,
    NamingTheirHeap16M,
    TextsNamingTheirHeap16M
};

QByteArray CraftedCrw(int kind)
{
    if (kind == SmallValid) return MakeCrw(CrwSpec());
    NestedHeapsSpec spec;
    spec.fanout = 100;
    spec.distinctRecords = false;
    const bool large = kind == NamingTheirHeap16M || kind == TextsNamingTheirHeap16M;
    const int size = kind == NamingTheFile4K ? 4096 : large ? 16 << 20 : 65536;
    spec.padding = size - 26 - 4 * spec.DirectoryBytes();
    if (kind == NamingTheFile4K || kind == NamingTheFile64K) spec.recordLength = spec.RootLength();
    if (kind == TextsNamingTheirHeap16M) spec.recordTag = 0x0900;
    return MakeNestedHeaps(spec);
}

// From a file, as the window and the dialog open it: a file's device
// buffers its reads, and a read that seeks away and back refills the buffer.
void BM_Crafted(benchmark::State& state)
{
    const FileFormatCRW format;
    const QByteArray bytes = CraftedCrw(int(state.range(0)));
    QTemporaryFile stored;
    if (!stored.open() || stored.write(bytes) != bytes.size() || !stored.flush()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    const bool thumbnail = state.range(1) != 0;
    bool done = false;
    for (auto _ : state) {
        QFile device(stored.fileName());
        device.open(QIODevice::ReadOnly);
        if (thumbnail) {
            benchmark::DoNotOptimize(format.GetThumbnailSizes(&device).size());
            QImage image;
            done = format.LoadThumbnail(&device, image, 160, nullptr);
        } else {
            done = LoadPlaneOnce(format, &device);
        }
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.SetLabel(done ? "opened" : format.LastError().toStdString());
}
BENCHMARK(BM_Crafted)
    ->ArgNames({"kind", "thumbnail"})
    ->ArgsProduct({{SmallValid, NamingTheFile4K, NamingTheFile64K, NamingTheirHeap64K, NamingTheirHeap16M,
                    TextsNamingTheirHeap16M},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return Qorva::Document::FileFormat::RawFrontBench<CrwBench>::Main(argc, argv);
}
