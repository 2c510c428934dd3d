// A user's open of a TIFF file through the format manager (the probe, the
// metadata, the thumbnail and the plane: LoadData by path) on a 6000 x 4000
// 16-bit RGB LZW page with no thumbnail directory (small under
// LARKFEN_BENCH_SMOKE), against libtiff decoding the same strips in this
// process: into one reused strip buffer, and (...Stored) each strip into its
// place in an image allocated inside the timed loop, as an open must keep
// what it decodes. An open repeated in this process reuses the tile memory
// the previous one gave back, so the open is also timed (...Fresh) in a new
// process of this program, where its tiles fault fresh memory as the stored
// loop's image does. The file reader uses threads: compare the ratios also
// pinned to one core (taskset -c N).
#include "document/model/DocumentData.h"
#include "formats/core/bench/FreshProcessRun.h"
#include "formats/manager/FileFormatManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Qorva::Document::FileFormat::FileFormatManager;

bool Smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}
quint32 Width()
{
    return Smoke() ? 300 : 6000;
}
quint32 Height()
{
    return Smoke() ? 200 : 4000;
}

// Smooth shading with fine grain in all 16 bits, like a scanned photograph,
// in strips of 16 rows; one directory only.
QString MakeFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("rgb16lzw.tif"));
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    const quint32 W = Width(), H = Height();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16u);
    std::vector<quint16> row(size_t(W) * 3);
    quint32 seed = 12345u;
    for (quint32 y = 0; y < H; ++y) {
        for (quint32 x = 0; x < W; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 24) - 128;
            const double fx = double(x) / W, fy = double(y) / H;
            const double base[3] = {32768 + 25000 * std::sin(6.0 * fx + 2.0 * fy),
                                    32768 + 22000 * std::cos(4.0 * fy - 3.0 * fx),
                                    32768 + 20000 * std::sin(9.0 * fx * fy)};
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = quint16(std::min(65535, std::max(0, int(base[c]) + grain)));
        }
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFClose(tiff);
    return path;
}

const QString& TestFile()
{
    static const QTemporaryDir dir;
    static const QString path = MakeFile(dir);
    return path;
}

void BM_ManagerOpenTiff16Lzw(benchmark::State& state)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    for (auto _ : state) {
        Qorva::Document::snapshots_t snapshots;
        if (!manager.LoadData(TestFile(), snapshots, nullptr)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(snapshots.snapshots.size());
    }
}

bool OpenOnce(const QString& path)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    Qorva::Document::snapshots_t snapshots;
    return manager.LoadData(path, snapshots, nullptr) && !snapshots.snapshots.empty();
}

void BM_ManagerOpenTiff16LzwFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, TestFile());
}

void LibtiffStrips(benchmark::State& state, bool store)
{
    const QByteArray path = QFile::encodeName(TestFile());
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(path.constData(), "r");
        const size_t stripBytes = size_t(TIFFStripSize64(tiff));
        const tstrip_t strips = TIFFNumberOfStrips(tiff);
        // Left uninitialised: the decoding is its first touch.
        std::unique_ptr<quint8[]> image(new quint8[store ? stripBytes * strips : stripBytes]);
        for (tstrip_t s = 0; s < strips; ++s)
            TIFFReadEncodedStrip(tiff, s, image.get() + (store ? stripBytes * s : 0), tmsize_t(-1));
        benchmark::DoNotOptimize(image.get());
        benchmark::ClobberMemory();
        TIFFClose(tiff);
    }
}

void BM_LibtiffStrips16Lzw(benchmark::State& state)
{
    LibtiffStrips(state, false);
}
void BM_LibtiffStrips16LzwStored(benchmark::State& state)
{
    LibtiffStrips(state, true);
}

BENCHMARK(BM_ManagerOpenTiff16Lzw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ManagerOpenTiff16LzwFresh)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LibtiffStrips16Lzw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibtiffStrips16LzwStored)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (FreshProcessRun::IsChild(argc, argv)) return FreshProcessRun::RunChild(argv, OpenOnce);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
