// The deep sample layouts against plain library loops over the same files
// (6000 x 4000 RGB; small under LARKFEN_BENCH_SMOKE): 16-bit loads,
// uncompressed and LZW, against a TIFFReadScanline loop; a 12-bit load
// against that loop plus a flat unpacking loop; half-float and 32-bit
// integer loads against the scanline loop; and the 16-bit LZW save through
// the writer against a TIFFWriteScanline loop with the same compression.
// Each load is timed against the plain loop twice: as it stands, and
// (...Stored) keeping what it reads in a freshly allocated image, as the load
// must. A load repeated in this process reuses the tile memory the previous
// one gave back, so each load is also timed (...Fresh) in a new process of
// this program, where its tiles fault fresh memory as the stored loop's image
// does.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/bench/FreshProcessRun.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/core/ChannelSet.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}
quint32 Width()
{
    return Smoke() ? 600 : 6000;
}
quint32 Height()
{
    return Smoke() ? 400 : 4000;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A smooth gradient with grain of the given depth and sample format, three
// samples per pixel, strips of 16 rows.
QString MakeFile(const char* name, quint16 bits, quint16 format, quint16 compression)
{
    const QString path = Folder().filePath(name);
    if (QFile::exists(path)) return path;
    const QByteArray local = QFile::encodeName(path);
    TIFF* tiff = TIFFOpen(local.constData(), "w");
    const quint32 W = Width(), H = Height();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, format);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16u);
    std::vector<quint8> row(size_t(TIFFScanlineSize64(tiff)));
    quint32 seed = 1;
    for (quint32 y = 0; y < H; ++y) {
        for (size_t i = 0; i < row.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            row[i] = quint8((i / 7 + y / 3) + (seed >> 30));
        }
        if (bits == 16 && format == SAMPLEFORMAT_IEEEFP) // keep the halves finite and in range
            for (size_t i = 1; i < row.size(); i += 2)
                row[i] &= 0x3B;
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFClose(tiff);
    return path;
}

void Load(benchmark::State& state, const QString& path)
{
    QFile device(path);
    device.open(QIODevice::ReadOnly);
    for (auto _ : state) {
        TiffFileStruct file(&device);
        PixelPlane plane;
        file.ReadImage(plane, nullptr);
        benchmark::DoNotOptimize(plane.width());
    }
}

bool LoadOnce(const QString& path)
{
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly)) return false;
    TiffFileStruct file(&device);
    PixelPlane plane;
    file.ReadImage(plane, nullptr);
    return plane.width() > 0;
}

// The plain loop: every scanline read into one reused buffer, and for 12
// bits unpacked flat into 16-bit words. With `store` each scanline (or its
// unpacked words) is also kept in an image allocated inside the timed loop,
// as a load must produce its image in new memory; without it the loop never
// touches new memory and measures less work than a load.
void ScanlineLoop(benchmark::State& state, const QString& path, bool unpack12, bool store)
{
    const QByteArray local = QFile::encodeName(path);
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(local.constData(), "r");
        quint32 H = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &H);
        const size_t line = size_t(TIFFScanlineSize64(tiff));
        std::vector<quint8> row(line + 2);
        std::vector<quint16> words(row.size() * 2 / 3 + 2);
        const size_t stored = unpack12 ? words.size() * sizeof(quint16) : line;
        // Left uninitialised: the copies below are its first touch.
        std::unique_ptr<quint8[]> image(store ? new quint8[stored * H] : nullptr);
        for (quint32 y = 0; y < H; ++y) {
            TIFFReadScanline(tiff, row.data(), y, 0);
            if (unpack12) {
                quint16* out = store ? reinterpret_cast<quint16*>(image.get() + stored * y) : words.data();
                for (size_t k = 0, b = 0; b + 2 < row.size(); k += 2, b += 3) {
                    out[k] = quint16((row[b] << 4) | (row[b + 1] >> 4));
                    out[k + 1] = quint16(((row[b + 1] & 0x0F) << 8) | row[b + 2]);
                }
            } else if (store) {
                std::memcpy(image.get() + stored * y, row.data(), line);
            }
            benchmark::DoNotOptimize(words.data());
            benchmark::DoNotOptimize(row.data());
        }
        benchmark::DoNotOptimize(image.get());
        benchmark::ClobberMemory();
        TIFFClose(tiff);
    }
}

void Load16(benchmark::State& s)
{
    Load(s, MakeFile("rgb16.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_NONE));
}
void Load16Fresh(benchmark::State& s)
{
    FreshProcessRun::Loop(s, MakeFile("rgb16.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_NONE));
}
void Loop16(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgb16.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_NONE), false, false);
}
void Loop16Stored(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgb16.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_NONE), false, true);
}
void Load16Lzw(benchmark::State& s)
{
    Load(s, MakeFile("rgb16lzw.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_LZW));
}
void Load16LzwFresh(benchmark::State& s)
{
    FreshProcessRun::Loop(s, MakeFile("rgb16lzw.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_LZW));
}
void Loop16Lzw(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgb16lzw.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_LZW), false, false);
}
void Loop16LzwStored(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgb16lzw.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_LZW), false, true);
}
void Load12(benchmark::State& s)
{
    Load(s, MakeFile("rgb12.tif", 12, SAMPLEFORMAT_UINT, COMPRESSION_NONE));
}
void Load12Fresh(benchmark::State& s)
{
    FreshProcessRun::Loop(s, MakeFile("rgb12.tif", 12, SAMPLEFORMAT_UINT, COMPRESSION_NONE));
}
void Loop12(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgb12.tif", 12, SAMPLEFORMAT_UINT, COMPRESSION_NONE), true, false);
}
void Loop12Stored(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgb12.tif", 12, SAMPLEFORMAT_UINT, COMPRESSION_NONE), true, true);
}
void LoadHalf(benchmark::State& s)
{
    Load(s, MakeFile("rgbhalf.tif", 16, SAMPLEFORMAT_IEEEFP, COMPRESSION_NONE));
}
void LoadHalfFresh(benchmark::State& s)
{
    FreshProcessRun::Loop(s, MakeFile("rgbhalf.tif", 16, SAMPLEFORMAT_IEEEFP, COMPRESSION_NONE));
}
void LoopHalf(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgbhalf.tif", 16, SAMPLEFORMAT_IEEEFP, COMPRESSION_NONE), false, false);
}
void LoopHalfStored(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgbhalf.tif", 16, SAMPLEFORMAT_IEEEFP, COMPRESSION_NONE), false, true);
}
void Load32(benchmark::State& s)
{
    Load(s, MakeFile("rgb32.tif", 32, SAMPLEFORMAT_UINT, COMPRESSION_NONE));
}
void Load32Fresh(benchmark::State& s)
{
    FreshProcessRun::Loop(s, MakeFile("rgb32.tif", 32, SAMPLEFORMAT_UINT, COMPRESSION_NONE));
}
void Loop32(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgb32.tif", 32, SAMPLEFORMAT_UINT, COMPRESSION_NONE), false, false);
}
void Loop32Stored(benchmark::State& s)
{
    ScanlineLoop(s, MakeFile("rgb32.tif", 32, SAMPLEFORMAT_UINT, COMPRESSION_NONE), false, true);
}

const PixelPlane& Plane16()
{
    static const PixelPlane plane = [] {
        PixelPlane loaded;
        QFile device(MakeFile("rgb16.tif", 16, SAMPLEFORMAT_UINT, COMPRESSION_NONE));
        device.open(QIODevice::ReadOnly);
        TiffFileStruct file(&device);
        file.ReadImage(loaded, nullptr);
        return loaded;
    }();
    return plane;
}

void Save16Lzw(benchmark::State& state)
{
    const PixelPlane& plane = Plane16();
    for (auto _ : state) {
        QFile device(Folder().filePath("saved.tif"));
        device.open(QIODevice::ReadWrite | QIODevice::Truncate);
        TiffFileStruct file(&device, 0x4949);
        TIFF* tiff = file.Handle();
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(plane.width()));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(plane.height()));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        file.WriteImageData(plane, false, ImageDivisionStrips, PLANARCONFIG_CONTIG, 16, SizeT<int>(),
                            nullptr);
        file.Close();
    }
}

void WriteLoop16Lzw(benchmark::State& state)
{
    const PixelPlane& plane = Plane16();
    const quint32 W = quint32(plane.width()), H = quint32(plane.height());
    std::vector<quint16> all(size_t(W) * H * 3);
    getData(plane, plane.bounds(), all.data(), W * 6, plane.pixelFormat(1));
    const QByteArray local = QFile::encodeName(Folder().filePath("loop.tif"));
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(local.constData(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, W);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, H);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16u);
        for (quint32 y = 0; y < H; ++y)
            TIFFWriteScanline(tiff, &all[size_t(y) * W * 3], y, 0);
        TIFFClose(tiff);
    }
}

} // namespace

BENCHMARK(Load16)->Unit(benchmark::kMillisecond);
BENCHMARK(Load16Fresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Loop16)->Unit(benchmark::kMillisecond);
BENCHMARK(Loop16Stored)->Unit(benchmark::kMillisecond);
BENCHMARK(Load16Lzw)->Unit(benchmark::kMillisecond);
BENCHMARK(Load16LzwFresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Loop16Lzw)->Unit(benchmark::kMillisecond);
BENCHMARK(Loop16LzwStored)->Unit(benchmark::kMillisecond);
BENCHMARK(Load12)->Unit(benchmark::kMillisecond);
BENCHMARK(Load12Fresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Loop12)->Unit(benchmark::kMillisecond);
BENCHMARK(Loop12Stored)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadHalfFresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoopHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(LoopHalfStored)->Unit(benchmark::kMillisecond);
BENCHMARK(Load32)->Unit(benchmark::kMillisecond);
BENCHMARK(Load32Fresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Loop32)->Unit(benchmark::kMillisecond);
BENCHMARK(Loop32Stored)->Unit(benchmark::kMillisecond);
BENCHMARK(Save16Lzw)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteLoop16Lzw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (FreshProcessRun::IsChild(argc, argv)) return FreshProcessRun::RunChild(argv, LoadOnce);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
