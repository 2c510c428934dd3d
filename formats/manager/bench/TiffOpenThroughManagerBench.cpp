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
// pinned to one core (taskset -c N). The open of a small TIFF and of a small
// CR2 whose first directory holds a given number of tags unknown to libtiff
// (...UnknownTags/entries/cr2) shows what such a directory costs the open.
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

// An 8 x 8 8-bit grey page whose first directory has its nine image tags
// and then `unknown` SHORT tags numbered from 1000, which no reader knows;
// for a CR2, the header names its raw directory (none) after "CR" 2.0.
QString MakeUnknownTagsFile(const QTemporaryDir& dir, int unknown, bool cr2)
{
    QByteArray bytes("II*\0", 4);
    auto u16 = [&](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    };
    const quint32 ifd = cr2 ? 16 : 8;
    u32(ifd);
    if (cr2) {
        bytes.append("CR\x02\0", 4);
        u32(0);
    }
    const quint16 count = quint16(9 + unknown);
    const quint32 pixels = ifd + 2 + 12u * count + 4;
    const quint32 tags[9][3] = {{256, 3, 8},      {257, 3, 8}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                {273, 4, pixels}, {277, 3, 1}, {278, 3, 8}, {279, 4, 64}};
    u16(count);
    auto entry = [&](quint32 tag, quint32 type, quint32 value) {
        u16(quint16(tag));
        u16(quint16(type));
        u32(1);
        if (type == 3) {
            u16(quint16(value));
            u16(0);
        } else {
            u32(value);
        }
    };
    for (const auto& t : tags)
        entry(t[0], t[1], t[2]);
    for (int i = 0; i < unknown; ++i)
        entry(quint32(1000 + i), 3, quint32(i));
    u32(0);
    bytes.append(QByteArray(64, char(0x80)));
    const QString path = dir.filePath(
        QStringLiteral("unknown%1.%2").arg(unknown).arg(cr2 ? QLatin1String("cr2") : QLatin1String("tif")));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Whether the open succeeds is not the measure: a directory beyond what the
// readers accept is refused, and that refusal is what is timed then.
void BM_ManagerOpenUnknownTags(benchmark::State& state)
{
    static const QTemporaryDir dir;
    const QString path = MakeUnknownTagsFile(dir, int(state.range(0)), state.range(1) != 0);
    FileFormatManager manager;
    manager.SetSilentMode(true);
    for (auto _ : state) {
        Qorva::Document::snapshots_t snapshots;
        benchmark::DoNotOptimize(manager.LoadData(path, snapshots, nullptr));
    }
}

BENCHMARK(BM_ManagerOpenTiff16Lzw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ManagerOpenUnknownTags)
    ->ArgsProduct({{40, 1000, 3539}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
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
