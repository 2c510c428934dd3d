// Bitmap loading and saving of a deterministic 24-megapixel 24-bit image
// (small under LARKFEN_BENCH_SMOKE) against reading and writing the same
// bytes with QFile. Medians of 5 runs. CraftedLoad reads small run-length
// files that declare wide pages of end-of-row codes beside a small valid
// run-length file: each must open or be refused at about its cost.
// OneRowLoad does the same for uncompressed files of one row that hold a
// byte or two of it and for valid files of one wide row, beside a small
// valid uncompressed file, loaded with the preview of the document load, as
// the file dialog's thumbnail and without a preview. ColumnLoad reads
// pictures of one column beside their squares of as many pixels: each
// column should cost about what its square does.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/bmp/FileFormatBMP.h"
#include "formats/core/DeclaredSize.h"
#include "formats/options/FileSaveOptionsBMP.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

int Width()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE") ? 192 : 6000;
}
int Height()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE") ? 128 : 4000;
}

const PixelPlane& Plane()
{
    static PixelPlane plane = [] {
        const int W = Width(), H = Height();
        std::vector<quint8> v(size_t(W) * H * 3);
        quint32 seed = 987;
        for (size_t i = 0; i < v.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            v[i] = quint8(128 + 100 * std::sin(double(i % (W * 3)) / 500.0) + (seed >> 29));
        }
        PixelPlane p(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                     Qorva::SizeT<int>(W, H));
        setData(p, p.bounds(), v.data(), unsigned(W * 3),
                PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8));
        return p;
    }();
    return plane;
}

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

QString Path()
{
    return Dir().filePath("bench.bmp");
}

bool SaveTo(const QString& path)
{
    FileFormatBMP format;
    Qorva::SmartPtr<FileSaveOptionsBMP> options(
        new FileSaveOptionsBMP(&format, ColorSpaceRGB, ChannelTypeUInt8, CapSave, {}, false));
    options->bitCount = 24;
    options->SetPlane(Plane());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    options->SetTargetDevice(&file);
    return format.Save(FileFormatBase::OptionsPtr(options.get()), nullptr);
}

void Save(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveTo(Path()));
}

void Load(benchmark::State& state)
{
    SaveTo(Path());
    for (auto _ : state) {
        QFile file(Path());
        FileFormatBMP format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr);
        benchmark::DoNotOptimize(plane.width());
    }
}

void QFileRead(benchmark::State& state)
{
    SaveTo(Path());
    for (auto _ : state) {
        QFile file(Path());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll().size());
    }
}

void QFileWrite(benchmark::State& state)
{
    SaveTo(Path());
    QFile source(Path());
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    for (auto _ : state) {
        QFile file(Dir().filePath("copy.bmp"));
        file.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(file.write(bytes));
    }
}

void Append32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A bitmap of the headers, the palette and the pixel bytes given.
QByteArray Bitmap(qint32 width, qint32 height, quint16 bits, quint32 compression, quint32 colours,
                  const QByteArray& palette, const QByteArray& pixels)
{
    QByteArray info;
    Append32(info, 40);
    Append32(info, quint32(width));
    Append32(info, quint32(height));
    Append32(info, 1u | quint32(bits) << 16);
    Append32(info, compression);
    for (int i = 0; i < 3; ++i)
        Append32(info, 0);
    Append32(info, colours);
    Append32(info, 0);
    const quint32 offset = 14 + quint32(info.size() + palette.size());
    QByteArray out("BM");
    Append32(out, offset + quint32(pixels.size()));
    Append32(out, 0);
    Append32(out, offset);
    return out + info + palette + pixels;
}

// A run-length bitmap of the codes, with a palette of 16 greys.
QByteArray RunLengthBitmap(qint32 width, qint32 height, quint16 bits, const QByteArray& codes)
{
    QByteArray palette;
    for (int i = 0; i < 16; ++i)
        palette.append(char(i * 16)).append(char(i * 16)).append(char(i * 16)).append('\0');
    return Bitmap(width, height, bits, bits == 8 ? 1 : 2, 16, palette, codes);
}

// Argument 0: a valid 256 x 256 RLE8 file of short runs (about 10 KB);
// 1: 10 KB of end-of-row codes declaring 100,000 x 5,000 RLE8; 2: the same
// declaring 400,000 x 5,000 RLE4.
QByteArray CraftedBitmap(int kind)
{
    QByteArray codes;
    if (kind == 0) {
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; x += 16)
                codes.append(char(16)).append(char((x + y) / 32 % 16));
            codes.append('\0').append(y == 255 ? '\1' : '\0');
        }
        return RunLengthBitmap(256, 256, 8, codes);
    }
    codes = QByteArray("\0\0", 2).repeated(4999) + QByteArray("\0\1", 2);
    return kind == 1 ? RunLengthBitmap(100000, 5000, 8, codes) : RunLengthBitmap(400000, 5000, 4, codes);
}

// One load of the bytes, the document's with its preview or the batch's
// without one.
bool LoadPlaneOnce(QByteArray& bytes, bool preview)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    FileFormatBMP format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata;
    QImage image;
    return format.LoadPlane(&device, plane, profile, metadata, preview ? &image : nullptr, nullptr);
}

void CraftedLoad(benchmark::State& state)
{
    QByteArray bytes = CraftedBitmap(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPlaneOnce(bytes, false));
    state.counters["file_bytes"] = double(bytes.size());
}

// An uncompressed bitmap of the rows given, with a black palette up to 8 bits.
QByteArray UncompressedBitmap(qint32 width, qint32 height, quint16 bits, const QByteArray& pixels)
{
    return Bitmap(width, height, bits, 0, 0, QByteArray(bits <= 8 ? 4 << bits : 0, '\0'), pixels);
}

// Argument 0: a valid 256 x 256 24-bit file (192 KB); 1 to 4: one row as
// wide as its stored row allows, of which the file holds a byte or two:
// 1-bit 1,431,655,766 pixels (64 bytes), 4-bit 2,147,483,584 (119 bytes),
// 8-bit 1,073,741,820 (1,079 bytes) and 24-bit 357,913,940 (55 bytes);
// 5: a run-length row of 4-bit pixels as long as the longest side, whose
// codes paint 6 and end the bitmap, and 6: a 24-bit row of 4,000,000 pixels
// held whole (12 MB), both valid files; 7: the run-length row of 5 at
// 1,431,655,766 pixels (122 bytes), past the longest side.
QByteArray OneRowBitmap(int kind)
{
    switch (kind) {
    case 0: {
        QByteArray rows(256 * 256 * 3, '\0');
        for (int i = 0; i < rows.size(); ++i)
            rows[i] = char(i * 7 / 3);
        return UncompressedBitmap(256, 256, 24, rows);
    }
    case 1:
        return UncompressedBitmap(1431655766, 1, 1, QByteArray("\xA5\0", 2));
    case 2:
        return UncompressedBitmap(2147483584, 1, 4, QByteArray(1, '\x12'));
    case 3:
        return UncompressedBitmap(1073741820, 1, 8, QByteArray(1, '\x01'));
    case 4:
        return UncompressedBitmap(357913940, 1, 24, QByteArray(1, '\x40'));
    case 5:
        return RunLengthBitmap(qint32(MaxPictureSide), 1, 4, QByteArray("\x06\x10\0\x01", 4));
    case 7:
        return RunLengthBitmap(1431655766, 1, 4, QByteArray("\x06\x10\0\x01", 4));
    default:
        return UncompressedBitmap(4000000, 1, 24, QByteArray(12000000, '\x40'));
    }
}

// Argument 1: 0 the document load with its preview, 1 a thumbnail of 256,
// 2 the load without a preview of batch processing.
void OneRowLoad(benchmark::State& state)
{
    QByteArray bytes = OneRowBitmap(int(state.range(0)));
    bool opened = false;
    for (auto _ : state) {
        if (state.range(1) != 1) {
            opened = LoadPlaneOnce(bytes, state.range(1) == 0);
        } else {
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            FileFormatBMP format;
            QImage thumbnail;
            opened = format.LoadThumbnail(&device, thumbnail, 256, nullptr);
        }
        benchmark::DoNotOptimize(opened);
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["opened"] = opened ? 1 : 0;
}

// Argument 0: an 8-bit palette column of 1 x 4,194,304 (16 MB of rows of a
// byte and its padding); 1: its square of 2,048 x 2,048; 2 and 3: the same
// as RLE8, a run of one pixel a row in the column and runs of 128 in the
// square. The pixels change from row to row.
QByteArray ColumnBitmap(int kind)
{
    const int side = 2048, rows = side * side;
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette.append(char(i)).append(char(255 - i)).append(char(i * 3)).append('\0');
    QByteArray pixels;
    switch (kind) {
    case 0:
        pixels = QByteArray(4 * rows, '\0');
        for (int k = 0; k < rows; ++k)
            pixels[4 * k] = char(k * 7 % 251);
        return Bitmap(1, rows, 8, 0, 256, palette, pixels);
    case 1:
        pixels.reserve(side * side);
        for (int k = 0; k < side; ++k)
            for (int x = 0; x < side; ++x)
                pixels.append(char((k * side + x) * 7 % 251));
        return Bitmap(side, side, 8, 0, 256, palette, pixels);
    case 2:
        pixels.reserve(4 * rows);
        for (int k = 0; k < rows; ++k)
            pixels.append('\1').append(char(k * 7 % 251)).append('\0').append(k == rows - 1 ? '\1' : '\0');
        return Bitmap(1, rows, 8, 1, 256, palette, pixels);
    default:
        for (int k = 0; k < side; ++k) {
            for (int x = 0; x < side; x += 128)
                pixels.append(char(128)).append(char((k + x) * 7 % 251));
            pixels.append('\0').append(k == side - 1 ? '\1' : '\0');
        }
        return Bitmap(side, side, 8, 1, 256, palette, pixels);
    }
}

// Argument 1: 0 the load without a preview of batch processing, 1 the
// document load with its preview.
void ColumnLoad(benchmark::State& state)
{
    QByteArray bytes = ColumnBitmap(int(state.range(0)));
    bool opened = false;
    for (auto _ : state) {
        opened = LoadPlaneOnce(bytes, state.range(1) == 1);
        benchmark::DoNotOptimize(opened);
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["opened"] = opened ? 1 : 0;
}

} // namespace

BENCHMARK(Load)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(QFileRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(QFileWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CraftedLoad)->ArgName("crafted")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneRowLoad)
    ->ArgNames({"kind", "thumbnail"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(ColumnLoad)
    ->ArgNames({"kind", "preview"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
