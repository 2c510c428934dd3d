// TIFF page reading and writing on a deterministic photograph-like image (24
// megapixels, 8-bit RGB; small under LARKFEN_BENCH_SMOKE), stored
// uncompressed, LZW and Deflate at 20 rows per strip and in 256 x 256 tiles.
// The two-plane ReadImage runs against a plain libtiff scanline (or tile)
// loop in this process and against "tiffcp -c none" on the same file; the
// writer against "tiffcp -c lzw" and "-c zip". Medians of 5 runs.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using Qorva::SizeT;

namespace {

// Only the presence of the variable counts, so setting it to 0 or to nothing still selects the
// small image.
bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}
// 6000 x 4000 gives the 24 megapixels. The small image, 192 x 128, is less than one 256 x 256
// tile, so its tiled page is a single padded tile, while its strips are six of 20 rows and a last
// one of 8.
int Width()
{
    return Smoke() ? 192 : 6000;
}
int Height()
{
    return Smoke() ? 128 : 4000;
}

// Smooth shading with fine grain, like a photograph: compresses as one does.
const PixelPlane& Plane()
{
    // Built by the first caller and shared by reference afterwards, so every variant stores the
    // same pixels.
    static const PixelPlane plane = [] {
        const int W = Width(), H = Height();
        std::vector<quint8> v(size_t(W) * H * 3);
        quint32 seed = 12345;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The sum wraps modulo 2^32 by design of the unsigned type. With the fixed start
                // value, the grain is the same on every run, which keeps file sizes and timings
                // comparable.
                seed = seed * 1664525u + 1013904223u;
                // The top three bits give 0 to 7, so the grain is -4 to 3. The first step gives
                // seed 87628868, whose top bits are 0, hence grain -4. With sine 0 and cosine 1 at
                // the origin, the first pixel is 124, 214, 124.
                const int grain = int(seed >> 29) - 4;
                const double fx = double(x) / W, fy = double(y) / H;
                const double r = 128 + 100 * std::sin(6.0 * fx + 2.0 * fy);
                const double g = 128 + 90 * std::cos(4.0 * fy - 3.0 * fx);
                const double b = 128 + 80 * std::sin(9.0 * fx * fy);
                // Widening y before the multiplication keeps the index in size_t. The rows are
                // packed with no padding, which is the W * 3 stride given to setData below.
                quint8* p = &v[(size_t(y) * W + x) * 3];
                p[0] = quint8(std::clamp(int(r) + grain, 0, 255));
                p[1] = quint8(std::clamp(int(g) + grain, 0, 255));
                p[2] = quint8(std::clamp(int(b) + grain, 0, 255));
            }
        PixelPlane made(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8,
                        SizeT<int>(W, H));
        setData(made, made.bounds(), v.data(), unsigned(W * 3), made.pixelFormat(1));
        return made;
    }();
    return plane;
}

// Writes the plane as one RGB page the way the saving sets its tags.
void WritePage(QIODevice& device, quint16 compression, bool tiled)
{
    const PixelPlane& plane = Plane();
    // 0x4949 is the "II" mark of a little-endian TIFF.
    TiffFileStruct file(&device, 0x4949);
    TIFF* tiff = file.Handle();
    // TIFFSetField is variadic and reads each argument by the type of its tag, so the int sizes
    // are cast to the 32-bit type these two tags take.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(plane.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(plane.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // The strip height and the tile size are both passed, and the division picks which one
    // applies. The tags above have to be set before this call, as libtiff encodes the data by
    // them.
    file.WriteImageData(plane, false, tiled ? ImageDivisionTiles : ImageDivisionStrips, PLANARCONFIG_CONTIG,
                        20, SizeT<int>(256, 256), nullptr);
    TIFFWriteDirectory(tiff);
}

// The values are the benchmark argument and also the index into kCompression and the paths in
// File, so a new variant needs an entry in the same place of each.
enum Variant
{
    Uncompressed,
    Lzw,
    Deflate,
    Tiled
};

// Tiled repeats COMPRESSION_NONE, so it differs from Uncompressed in layout alone.
const quint16 kCompression[] = {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE,
                                COMPRESSION_NONE};

// One directory serves all benchmarks of the process, and QTemporaryDir removes it with its files
// at exit.
QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The test file of a variant, written once.
QString File(int variant)
{
    static QString paths[4];
    // An empty path marks a variant not yet written. Callers ask for the file before their timed
    // loop, so writing it is not measured, and the local QFile is closed before the path is handed
    // to another reader.
    if (paths[variant].isEmpty()) {
        paths[variant] = Folder().filePath(QString("page-%1.tif").arg(variant));
        QFile file(paths[variant]);
        file.open(QIODevice::ReadWrite | QIODevice::Truncate);
        WritePage(file, kCompression[variant], variant == Tiled);
    }
    return paths[variant];
}

// Opening the file and reading its directory happen inside the loop, as they do in LibtiffLoop, so
// the two times cover the same work from path to pixels.
void ReadImage(benchmark::State& state)
{
    const QString path = File(int(state.range(0)));
    for (auto _ : state) {
        QFile device(path);
        device.open(QIODevice::ReadOnly);
        TiffFileStruct file(&device);
        PixelPlane full, preview;
        file.ReadImage(full, preview, 512, nullptr);
        benchmark::DoNotOptimize(full.width());
    }
}

void LibtiffLoop(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(File(int(state.range(0))));
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(path.constData(), "r");
        std::vector<quint8> buffer;
        if (TIFFIsTiled(tiff)) {
            quint32 width = 0, length = 0, tileWidth = 0, tileLength = 0;
            TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
            TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
            TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
            buffer.resize(TIFFTileSize64(tiff));
            // One buffer takes every tile in turn and nothing is assembled, so this is the cost of
            // decoding alone. Edge tiles are read whole: 6000 x 4000 takes 24 x 16 = 384 tiles.
            for (quint32 y = 0; y < length; y += tileLength)
                for (quint32 x = 0; x < width; x += tileWidth)
                    TIFFReadTile(tiff, buffer.data(), x, y, 0, 0);
        } else {
            quint32 length = 0;
            TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
            buffer.resize(TIFFScanlineSize64(tiff));
            // Rows go strictly upwards because compressed strips decode in sequence, and going
            // back would restart a strip.
            for (quint32 y = 0; y < length; ++y)
                TIFFReadScanline(tiff, buffer.data(), y, 0);
        }
        benchmark::DoNotOptimize(buffer.data());
        TIFFClose(tiff);
    }
}

// Starting the process and writing the target are part of the time. The work is done in a child,
// so it shows in the real time and not in the CPU time of this process.
void Tiffcp(benchmark::State& state, const QString& compression, const QString& source)
{
    const QString target = Folder().filePath("tiffcp.tif");
    for (auto _ : state) {
        QProcess process;
        process.start("tiffcp", {"-c", compression, "-r", "20", source, target});
        // -1 waits without a limit, where the default gives up after 30 seconds.
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError("tiffcp failed");
    }
}

void TiffcpNone(benchmark::State& state)
{
    Tiffcp(state, "none", File(int(state.range(0))));
}
void TiffcpLzw(benchmark::State& state)
{
    // The uncompressed strips are the source, so the time holds the encoding and next to no
    // decoding.
    Tiffcp(state, "lzw", File(Uncompressed));
}
void TiffcpZip(benchmark::State& state)
{
    Tiffcp(state, "zip", File(Uncompressed));
}

void SaveProcessing(benchmark::State& state)
{
    const int variant = int(state.range(0));
    for (auto _ : state) {
        QFile device(Folder().filePath("save.tif"));
        // Truncating on each pass makes every save start from an empty file.
        device.open(QIODevice::ReadWrite | QIODevice::Truncate);
        WritePage(device, kCompression[variant], variant == Tiled);
    }
}

void Variants(benchmark::internal::Benchmark* b)
{
    b->ArgName("variant")->Arg(Uncompressed)->Arg(Lzw)->Arg(Deflate)->Arg(Tiled);
    // One iteration per repetition makes each of the five samples a single full pass, and only the
    // aggregates, the median among them, are printed.
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    b->ComputeStatistics("max",
                         [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void Writes(benchmark::internal::Benchmark* b)
{
    b->ArgName("variant")->Arg(Uncompressed)->Arg(Lzw)->Arg(Deflate);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Sets no argument, so a benchmark registered with it must not call state.range(0).
void Once(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(ReadImage)->Apply(Variants);
BENCHMARK(LibtiffLoop)->Apply(Variants);
BENCHMARK(TiffcpNone)->Apply(Variants);
BENCHMARK(SaveProcessing)->Apply(Writes);
BENCHMARK(TiffcpLzw)->Apply(Once);
BENCHMARK(TiffcpZip)->Apply(Once);

BENCHMARK_MAIN();
