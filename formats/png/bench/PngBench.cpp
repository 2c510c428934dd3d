// PNG loading and saving on a deterministic photograph-like image (24
// megapixels, 8-bit RGB; small under LARKFEN_BENCH_SMOKE) against libpng on
// the same file and at the same level, and ImageMagick's decode of the same
// file as a whole process. Medians of 5 runs. A load repeated in this process
// reuses the tile memory the previous one gave back, while libpng's loop and
// ImageMagick fault fresh memory for their image, so the load is also timed
// (LoadPlaneFresh) in a new process of this program. Beside them, a flat
// bilevel picture as a square, as one row and one column of the longest
// side a reader opens, as one row of two gigapixels past it, and as the
// column interlaced.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/bench/FreshProcessRun.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/png/tests/PngTestSupport.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/ResidentMemory.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <malloc.h>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using Qorva::TestSupport::peakKiB;
using Qorva::TestSupport::resetPeak;

namespace {

bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}

int Width()
{
    return Smoke() ? 192 : 6000;
}
int Height()
{
    return Smoke() ? 128 : 4000;
}

// Smooth shading with fine grain, like a photograph: compresses as one does.
const std::vector<quint8>& Pixels()
{
    static std::vector<quint8> pixels = [] {
        const int W = Width(), H = Height();
        std::vector<quint8> v(size_t(W) * H * 3);
        quint32 seed = 12345;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 29) - 4;
                const double fx = double(x) / W, fy = double(y) / H;
                const double r = 128 + 100 * std::sin(6.0 * fx + 2.0 * fy);
                const double g = 128 + 90 * std::cos(4.0 * fy - 3.0 * fx);
                const double b = 128 + 80 * std::sin(9.0 * fx * fy);
                quint8* p = &v[(size_t(y) * W + x) * 3];
                p[0] = quint8(std::clamp(int(r) + grain, 0, 255));
                p[1] = quint8(std::clamp(int(g) + grain, 0, 255));
                p[2] = quint8(std::clamp(int(b) + grain, 0, 255));
            }
        return v;
    }();
    return pixels;
}

const PixelPlane& Plane()
{
    static PixelPlane plane = [] {
        PixelPlane p(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                     Qorva::SizeT<int>(Width(), Height()));
        setData(p, p.bounds(), Pixels().data(), unsigned(Width() * 3),
                PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8));
        return p;
    }();
    return plane;
}

QByteArray SaveOurs(int level, bool interlaced)
{
    FileFormatPNG format;
    Qorva::SmartPtr<FileSaveOptionsPNG> options(
        new FileSaveOptionsPNG(&format, ColorSpaceRGB, ChannelTypeUInt8, CapSave | CapProfile, {}, false));
    options->compression = level;
    options->interlaced = interlaced;
    options->SetPlane(Plane());
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    options->SetTargetDevice(&device);
    format.Save(FileFormatBase::OptionsPtr(options.get()), nullptr);
    return bytes;
}

QByteArray SaveLibpng(int level)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), int(n));
        },
        nullptr);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(Width()), png_uint_32(Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::vector<quint8>& pixels = Pixels();
    for (int y = 0; y < Height(); ++y)
        png_write_row(png, const_cast<png_bytep>(&pixels[size_t(y) * Width() * 3]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

void ReadLibpng(const QByteArray& bytes)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Source
    {
        const QByteArray* bytes;
        int offset;
    } source{&bytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
        Source* s = static_cast<Source*>(png_get_io_ptr(p));
        std::memcpy(out, s->bytes->constData() + s->offset, n);
        s->offset += int(n);
    });
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<quint8> image(rowBytes * Height());
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < Height(); ++y)
            png_read_row(png, &image[rowBytes * y], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(image.data());
}

bool LoadOnce(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    FileFormatPNG format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata;
    const bool ok = format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr);
    benchmark::DoNotOptimize(plane.width());
    return ok;
}

void LoadPlane(benchmark::State& state)
{
    const QByteArray bytes = SaveOurs(6, state.range(0) != 0);
    for (auto _ : state)
        LoadOnce(bytes);
}

void LoadPlaneFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, SaveOurs(6, state.range(0) != 0), QStringLiteral("fresh.png"));
}

void LibpngRead(benchmark::State& state)
{
    const QByteArray bytes = SaveOurs(6, state.range(0) != 0);
    for (auto _ : state)
        ReadLibpng(bytes);
}

// The command-line reference: ImageMagick decoding the same file to raw RGB
// on one thread, as a whole process (start-up included).
void ConvertRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.png"));
    {
        QFile file(path);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
            return state.SkipWithError("no temporary file");
        file.write(SaveOurs(6, state.range(0) != 0));
    }
    if (!QFile::exists(QStringLiteral("/usr/bin/convert"))) return state.SkipWithError("no ImageMagick");
    qint64 size = 0;
    for (auto _ : state) {
        QProcess convert;
        convert.start(QStringLiteral("/usr/bin/convert"),
                      {QStringLiteral("-limit"), QStringLiteral("thread"), QStringLiteral("1"), path,
                       QStringLiteral("rgb:-")});
        if (!convert.waitForFinished(600000) || convert.exitCode() != 0)
            return state.SkipWithError("convert failed");
        size = convert.readAllStandardOutput().size();
    }
    state.counters["bytes"] = double(size);
}

// Metadata loads of small files: a plain one with a few texts, one of
// many compressed texts that each inflate to the most one text may hold
// (64 chunks of 16 MiB in about 1 MB), which the file's budget for text
// bounds, and two of many small texts, whose keys and sections cost the
// same for each. Reports the peak resident growth of a load.
quint32 Crc(const QByteArray& typeAndData)
{
    return quint32(
        crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size())));
}

QByteArray Be32(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

QByteArray Chunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type) + data;
    return Be32(quint32(data.size())) + body + Be32(Crc(body));
}

QByteArray TextsFile(int chunks, int inflated)
{
    QByteArray file("\x89PNG\r\n\x1A\n", 8);
    file += Chunk("IHDR", Be32(2) + Be32(2) + QByteArray("\x08\0\0\0\0", 5));
    file += Chunk("tEXt", QByteArray("Comment\0a plain comment", 23));
    const QByteArray text = pngtest::Zlib(QByteArray(inflated, 'x'));
    for (int i = 0; i < chunks; ++i)
        file += Chunk("zTXt", "Note" + QByteArray::number(i) + QByteArray("\0\0", 2) + text);
    file += Chunk("IDAT", pngtest::Zlib(QByteArray(6, '\0'))) + Chunk("IEND", QByteArray());
    return file;
}

// Many plain texts: 20,000 of one keyword (each numbered after the ones
// before) and 50,000 of distinct keywords, about 300 KB and 1 MB.
QByteArray ManyTextsFile(int chunks, bool oneKeyword)
{
    QByteArray file("\x89PNG\r\n\x1A\n", 8);
    file += Chunk("IHDR", Be32(2) + Be32(2) + QByteArray("\x08\0\0\0\0", 5));
    for (int i = 0; i < chunks; ++i) {
        const QByteArray keyword = oneKeyword ? QByteArray("Comment") : "Note" + QByteArray::number(i);
        file += Chunk("tEXt", keyword + '\0' + "x");
    }
    file += Chunk("IDAT", pngtest::Zlib(QByteArray(6, '\0'))) + Chunk("IEND", QByteArray());
    return file;
}

QByteArray TextsCase(int64_t which)
{
    switch (which) {
    case 1:
        return TextsFile(64, 16 << 20);
    case 2:
        return ManyTextsFile(20000, /*oneKeyword=*/true);
    case 3:
        return ManyTextsFile(50000, /*oneKeyword=*/false);
    default:
        return TextsFile(2, 1000);
    }
}

void LoadTexts(benchmark::State& state)
{
    const QByteArray bytes = TextsCase(state.range(0));
    long growth = 0;
    for (auto _ : state) {
        QByteArray copy = bytes;
        QBuffer device(&copy);
        device.open(QIODevice::ReadOnly);
        FileFormatPNG format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
        state.PauseTiming();
        // The memory the setup and the last load gave back is returned, so
        // that the peak counts the load's own.
        malloc_trim(0);
        resetPeak();
        const long before = peakKiB();
        state.ResumeTiming();
        if (!format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr))
            return state.SkipWithError("the load failed");
        growth = std::max(growth, peakKiB() - before);
    }
    state.counters["file_KiB"] = double(bytes.size()) / 1024.0;
    state.counters["peak_growth_MiB"] = double(growth) / 1024.0;
}

// A 1-bit grey picture of zeros, its rows deflated a piece at a time so that
// a gigapixel is never in memory before the load.
QByteArray FlatBilevel(quint32 width, quint32 height, bool interlaced = false)
{
    const size_t rowBytes = (size_t(width) + 7) / 8 + 1;
    const QByteArray row(int(std::min<size_t>(rowBytes, 1 << 20)), '\0');
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray stream;
    std::vector<Bytef> out(1 << 16);
    auto feed = [&](const char* data, size_t n, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = uInt(n);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            stream.append(reinterpret_cast<const char*>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0 || z.avail_in > 0);
    };
    for (quint32 y = 0; y < height; ++y)
        for (size_t done = 0; done < rowBytes; done += size_t(row.size()))
            feed(row.constData(), std::min(rowBytes - done, size_t(row.size())), Z_NO_FLUSH);
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    QByteArray ihdr = pngtest::Be32(width) + pngtest::Be32(height) + QByteArray("\x01\x00\x00\x00", 4) +
                      QByteArray(1, interlaced ? '\x01' : '\x00');
    return pngtest::Signature() + Chunk("IHDR", ihdr) + Chunk("IDAT", stream) + Chunk("IEND", QByteArray());
}

// A small valid picture of zeros, one bit a pixel, beside a square, one row
// and one column of the longest side a reader opens (2^22 pixels; the
// square of their area 2,048 on a side) and one row of 2^31 - 64 pixels past it: the thin
// ones cost what the square costs, and the one past the side is refused
// before any plane is made. Last the column interlaced, whose passes' rows
// of one pixel hold the same bytes as the plain column's rows. Read as the window reads it, with its preview,
// whose rows go to the tiles a band at a time.
void LoadFlatBilevel(benchmark::State& state)
{
    const bool smoke = Smoke();
    const quint32 side = quint32(MaxPictureSide);
    const quint32 past = smoke ? side + 1 : (1u << 31) - 64;
    QByteArray bytes;
    switch (state.range(0)) {
    case 0:
        bytes = FlatBilevel(256, 256);
        break;
    case 1:
        bytes = FlatBilevel(quint32(std::lround(std::sqrt(double(side)))),
                            quint32(std::lround(std::sqrt(double(side)))));
        break;
    case 2:
        bytes = FlatBilevel(side, 1);
        break;
    case 3:
        bytes = FlatBilevel(1, side);
        break;
    case 4:
        bytes = FlatBilevel(past, 1);
        break;
    default:
        bytes = FlatBilevel(1, side, true);
        break;
    }
    long growth = 0;
    bool opened = false;
    for (auto _ : state) {
        QByteArray copy = bytes;
        QBuffer device(&copy);
        device.open(QIODevice::ReadOnly);
        FileFormatPNG format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
        QImage preview;
        state.PauseTiming();
        malloc_trim(0);
        resetPeak();
        const long before = peakKiB();
        state.ResumeTiming();
        opened = format.LoadPlane(&device, plane, profile, metadata, &preview, nullptr);
        growth = std::max(growth, peakKiB() - before);
    }
    if (opened == (state.range(0) == 4)) return state.SkipWithError("the load did not end as expected");
    state.counters["file_KiB"] = double(bytes.size()) / 1024.0;
    state.counters["peak_growth_MiB"] = double(growth) / 1024.0;
}

// A small valid grey picture of one IDAT chunk, and the same picture whose
// IDAT is followed by a million empty ones (12 MB), opened from a file as
// the window opens it: the chunks cost a read each, not a seek each.
void LoadManyEmptyImageChunks(benchmark::State& state)
{
    const int empty = state.range(0) == 0 ? 0 : (Smoke() ? 1000 : 1000000);
    QByteArray bytes =
        pngtest::Signature() + pngtest::IHDR(64, 64, 8, 0) + pngtest::IDAT(QByteArray(65 * 64, '\0'));
    bytes += pngtest::Chunk("IDAT", QByteArray()).repeated(empty) + pngtest::IEND();
    QTemporaryDir dir;
    const QString path = dir.filePath("chunks.png");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return state.SkipWithError("no file written");
    }
    bool opened = false;
    for (auto _ : state) {
        QFile device(path);
        device.open(QIODevice::ReadOnly);
        FileFormatPNG format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
        opened = format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr);
    }
    if (!opened) return state.SkipWithError("the file did not open");
    state.counters["file_KiB"] = double(bytes.size()) / 1024.0;
}

void Save(benchmark::State& state)
{
    qint64 size = 0;
    for (auto _ : state)
        size = SaveOurs(int(state.range(0)), false).size();
    state.counters["bytes"] = double(size);
}

void LibpngWrite(benchmark::State& state)
{
    qint64 size = 0;
    for (auto _ : state)
        size = SaveLibpng(int(state.range(0))).size();
    state.counters["bytes"] = double(size);
}

} // namespace

BENCHMARK(LoadPlane)
    ->ArgName("interlaced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(LoadPlaneFresh)
    ->ArgName("interlaced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(LibpngRead)
    ->ArgName("interlaced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ConvertRead)
    ->ArgName("interlaced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// 0: a small valid file; 1: many large compressed texts; 2: 20,000 texts
// of one keyword; 3: 50,000 texts of distinct keywords.
BENCHMARK(LoadTexts)
    ->ArgName("texts")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(LoadFlatBilevel)
    ->ArgName("small_square_row_column_past_interlacedcolumn")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(LoadManyEmptyImageChunks)
    ->ArgName("empty_chunks")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Save)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(LibpngWrite)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return FreshProcessRun::Main(argc, argv, [](const QString& path, const QString&) {
        return FreshProcessRun::OnBytes(path, LoadOnce);
    });
}
