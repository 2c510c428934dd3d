// The KDC load on a 6000 x 4000 file made by the test writer from a
// photograph: the whole LoadPlane against the reference raw library's
// developer at its AHD quality on the same file (or, when it does not read
// the file, on the DNG of the same mosaic), and the 12-bit line read of the
// structure alone against a flat unpacking loop over the same bytes. The
// whole load is also timed in a new process (BM_KdcLoadPlaneFresh), where its
// tiles fault fresh memory as the developer's image does.
// LARKFEN_BENCH_SMOKE shrinks the file.
#include "formats/raw/tests/MosaicDng.h"
#include "formats/rawfronts/KdcFileStruct.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/rawfronts/bench/BenchFiles.h"
#include "formats/rawfronts/bench/LoadRuns.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/PixelPlane.h"
#include "formats/core/bench/PeerThreads.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// Held to one core, the peer programs run one thread too.
[[maybe_unused]] const bool kPeersOnOneCore = PeerThreads::PassOneCoreToChildren();

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

int Width()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 600 : 6000;
}
int Height()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 400 : 4000;
}

const std::vector<unsigned short>& Mosaic()
{
    static const std::vector<unsigned short> samples = [] {
        const QImage image = BenchPhoto(Width(), Height()).convertToFormat(QImage::Format_RGB888);
        std::vector<unsigned short> m(std::size_t(Width()) * Height());
        for (int y = 0; y < Height(); ++y) {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < Width(); ++x) {
                const int c = (y & 1) ? ((x & 1) ? 2 : 1) : ((x & 1) ? 1 : 0);
                m[std::size_t(y) * Width() + x] = (unsigned short)(line[x * 3 + c] * 16);
            }
        }
        return m;
    }();
    return samples;
}

const QString& KdcPath()
{
    static const QString path = [] {
        RawTestFiles::KdcSpec spec;
        spec.width = Width();
        spec.height = Height();
        spec.samples = Mosaic();
        spec.model = "KODAK P880 ZOOM DIGITAL CAMERA";
        spec.rowsPerStrip = 256;
        return WriteBenchFile("bench.kdc", RawTestFiles::MakeKdc(spec));
    }();
    return path;
}

// The file the reference developer is timed on: the KDC file when it reads
// it, else the DNG of the same mosaic.
const QString& ReferencePath()
{
    static const QString path = [] {
        if (ReferenceReads(KdcPath())) return KdcPath();
        const QString dng = BenchDir().filePath("bench.dng");
        writeMosaicDng(dng, Width(), Height(), Mosaic(), 2, 2, {0, 1, 1, 2}, 4095);
        return dng;
    }();
    return path;
}

const FileFormatKdc kKdc;

void BM_KdcLoadPlane(benchmark::State& state)
{
    LoadPlaneLoop(state, kKdc, KdcPath());
}
BENCHMARK(BM_KdcLoadPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KdcLoadPlaneFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, KdcPath());
}
BENCHMARK(BM_KdcLoadPlaneFresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The reference library's developer at its AHD quality, writing to /dev/null.
void BM_ReferenceDevelop(benchmark::State& state)
{
    const QString source = ReferencePath();
    state.SetLabel(source == KdcPath() ? "same KDC file" : "DNG of the same mosaic");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess p;
        p.start("dcraw_emu", {"-T", "-4", "-q", "3", "-Z", "/dev/null", source});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) state.SkipWithError("dcraw_emu failed");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ReferenceDevelop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Every stored line through ReadScanline, nothing else.
void BM_KdcLineRead(benchmark::State& state)
{
    QFile file(KdcPath());
    file.open(QIODevice::ReadOnly);
    std::vector<unsigned short> line(static_cast<std::size_t>(Width()));
    for (auto _ : state) {
        KdcFileStruct kdc(&file);
        PContainerNode root;
        kdc.ReadMetaData(root);
        kdc.SetCodec();
        for (int y = 0; y < Height(); ++y)
            kdc.ReadScanline(line.data(), unsigned(Width()));
        benchmark::DoNotOptimize(line.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(Width()) * Height() * 3 / 2);
}
BENCHMARK(BM_KdcLineRead)->Unit(benchmark::kMillisecond);

// The floor: the same bytes read in the same strips and unpacked in a flat
// loop. The size is read once: Width() and Height() consult the environment.
void BM_FlatUnpack(benchmark::State& state)
{
    QFile file(KdcPath());
    file.open(QIODevice::ReadOnly);
    std::vector<uint32_t> offsets;
    {
        KdcFileStruct kdc(&file);
        PContainerNode root;
        kdc.ReadMetaData(root);
        offsets = kdc.stripOffsets;
    }
    const int rows = 256;
    const int width = Width();
    const int height = Height();
    std::vector<unsigned short> line(static_cast<std::size_t>(width));
    QByteArray strip;
    for (auto _ : state) {
        int y = 0;
        for (uint32_t offset : offsets) {
            const int n = std::min(rows, height - y);
            file.seek(offset);
            strip = file.read(qint64(n) * width * 3 / 2);
            const auto* p = reinterpret_cast<const uchar*>(strip.constData());
            for (int r = 0; r < n; ++r, ++y) {
                for (int x = 0; x < width; x += 2, p += 3) {
                    line[std::size_t(x)] = (unsigned short)(p[0] << 4 | p[1] >> 4);
                    line[std::size_t(x) + 1] = (unsigned short)((p[1] & 15) << 8 | p[2]);
                }
                benchmark::DoNotOptimize(line.data());
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(width) * height * 3 / 2);
}
BENCHMARK(BM_FlatUnpack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return FreshProcessRun::Main(
        argc, argv, [](const QString& path, const QString&) { return FreshFileLoad(kKdc, path); });
}
