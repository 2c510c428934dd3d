// What a TIFF file costs to open against what it decodes to: LoadData of
// small valid pages beside files whose few bytes stand for far more work.
// BM_SamplesPerPixel: a 256 x 256 grey page in ZSTD strips (argument 0)
// beside a 65,536 x 32,768 page of 256 samples a pixel in ZSTD strips of
// one row that all name one frame (1), and the same page at one sample (2).
// BM_PagesOfOneFile: one white 2048 x 2048 CCITT G4 page (0) beside 64
// white G4 pages of 65,536 x 32,768 (1). BM_ThinPages: a black 8-bit grey
// Deflate page of one strip as a 2048 x 2048 square (0), as one column (1)
// and as one row (2) of its area, the longest side a reader opens, each
// opened as the window opens it and as the file dialog's thumbnail; process
// CPU beside the time, since the bands run on several threads. Each crafted
// file must open, or leave out what it cannot hold, at about the cost of a
// valid file of the picture's size (BM_TileLargerThanItsPage below). Under
// LARKFEN_BENCH_SMOKE the crafted pages are small.
#include "document/model/DocumentData.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/tests/LibtiffBytes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <functional>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

using namespace Qorva::Document::FileFormat::LibtiffBytes;

namespace {

bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}
// The crafted pages' sides: the largest a plane takes, or small ones.
quint32 CraftedWidth()
{
    return Smoke() ? 2048 : 65536;
}
quint32 CraftedHeight()
{
    return Smoke() ? 1024 : 32768;
}

void Tags(TIFF* tiff, quint32 width, quint32 height, quint16 bits, quint16 samples, quint16 compression,
          quint32 rowsPerStrip)
{
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, bits == 1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    if (samples > 1) {
        const std::vector<quint16> extra(samples - 1u, EXTRASAMPLE_UNSPECIFIED);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, quint16(samples - 1), extra.data());
    }
}

// Every strip of a little-endian file's first page aimed at the bytes of
// its first strip.
QByteArray ShareFirstStrip(QByteArray bytes)
{
    auto u16 = [&](quint32 at) { return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8; };
    auto u32 = [&](quint32 at) { return u16(at) | u16(at + 2) << 16; };
    const quint32 ifd = u32(4);
    quint32 arrays[2] = {0, 0}, count = 0;
    for (quint32 i = 0, n = u16(ifd); i < n; ++i) {
        const quint32 entry = ifd + 2 + 12 * i;
        if (u16(entry) == TIFFTAG_STRIPOFFSETS || u16(entry) == TIFFTAG_STRIPBYTECOUNTS) {
            arrays[u16(entry) == TIFFTAG_STRIPBYTECOUNTS] = u32(entry + 8);
            count = u32(entry + 4);
        }
    }
    if (count < 2) return bytes;
    for (quint32 a = 0; a < 2; ++a)
        for (quint32 s = 1; s < count; ++s)
            for (quint32 b = 0; b < 4; ++b)
                bytes[int(arrays[a] + 4 * s + b)] = bytes[int(arrays[a] + b)];
    return bytes;
}

// A black page of one-row ZSTD strips, each frame written by the library's
// encoder; with `shared`, every strip names the first one's frame.
QByteArray ZstdPage(quint32 width, quint32 height, quint16 samples, bool shared)
{
    const QByteArray frame = RawStrip(Written([&](TIFF* tiff) {
        Tags(tiff, width, 1, 8, samples, COMPRESSION_ZSTD, 1);
        std::vector<quint8> row(size_t(width) * samples, 0);
        TIFFWriteScanline(tiff, row.data(), 0, 0);
    }));
    const QByteArray page = Written([&](TIFF* tiff) {
        Tags(tiff, width, height, 8, samples, COMPRESSION_ZSTD, 1);
        // Shared strips get a byte of their own, aimed at the first frame after.
        for (quint32 s = 0; s < height; ++s)
            TIFFWriteRawStrip(tiff, s, const_cast<char*>(frame.constData()),
                              shared && s > 0 ? 1 : frame.size());
    });
    return shared ? ShareFirstStrip(page) : page;
}

// `pages` white pages of one G4 strip each, the strip encoded once.
QByteArray WhiteG4Pages(int pages, quint32 width, quint32 height)
{
    const QByteArray strip = RawStrip(Written([&](TIFF* tiff) {
        Tags(tiff, width, height, 1, 1, COMPRESSION_CCITTFAX4, height);
        std::vector<quint8> row((width + 7) / 8, 0);
        for (quint32 y = 0; y < height; ++y)
            TIFFWriteScanline(tiff, row.data(), y, 0);
    }));
    return Written([&](TIFF* tiff) {
        for (int page = 0; page < pages; ++page) {
            Tags(tiff, width, height, 1, 1, COMPRESSION_CCITTFAX4, height);
            TIFFWriteRawStrip(tiff, 0, const_cast<char*>(strip.constData()), strip.size());
            TIFFWriteDirectory(tiff);
        }
    });
}

void Open(benchmark::State& state, QByteArray bytes)
{
    FileFormatTiff format;
    int layers = 0;
    for (auto _ : state) {
        QBuffer device(&bytes);
        snapshots_t snapshots;
        layers = 0;
        if (format.LoadData(&device, snapshots, nullptr)) {
            layers = int(snapshots.snapshots.front().document.get()->root()->children().size());
        } else {
            state.SetLabel(format.LastError().toStdString());
        }
    }
    state.counters["file_bytes"] = double(bytes.size());
    // The layers the file opened with, 0 when it was refused.
    state.counters["layers"] = layers;
}

void BM_SamplesPerPixel(benchmark::State& state)
{
    switch (state.range(0)) {
    case 0:
        return Open(state, ZstdPage(256, 256, 1, false));
    case 1:
        return Open(state, ZstdPage(CraftedWidth(), CraftedHeight(), 256, true));
    default:
        return Open(state, ZstdPage(CraftedWidth(), CraftedHeight(), 1, true));
    }
}
BENCHMARK(BM_SamplesPerPixel)
    ->ArgName("crafted")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_PagesOfOneFile(benchmark::State& state)
{
    Open(state, state.range(0) == 0 ? WhiteG4Pages(1, 2048, 2048)
                                    : WhiteG4Pages(Smoke() ? 4 : 64, CraftedWidth(), CraftedHeight()));
}
BENCHMARK(BM_PagesOfOneFile)
    ->ArgName("crafted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A deflated 16 x 16 grey page in one tile, whose tile sides are then
// declared `side` x `side` (16: the valid file as written).
QByteArray PageInADeclaredTile(quint32 side)
{
    QByteArray bytes = Written([&](TIFF* tiff) {
        Tags(tiff, 16, 16, 8, 1, COMPRESSION_ADOBE_DEFLATE, 16);
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        std::vector<quint8> tile(256);
        for (size_t i = 0; i < tile.size(); ++i)
            tile[i] = quint8(i * 7);
        TIFFWriteTile(tiff, tile.data(), 0, 0, 0, 0);
    });
    auto u16 = [&](quint32 at) { return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8; };
    auto u32 = [&](quint32 at) { return u16(at) | u16(at + 2) << 16; };
    const quint32 ifd = u32(4);
    for (quint32 i = 0, n = u16(ifd); i < n; ++i) {
        const quint32 entry = ifd + 2 + 12 * i;
        if (u16(entry) != TIFFTAG_TILEWIDTH && u16(entry) != TIFFTAG_TILELENGTH) continue;
        const quint32 fields[] = {TIFF_LONG, 1, side};
        for (quint32 f = 0; f < 3; ++f)
            for (quint32 b = 0; b < (f == 0 ? 2u : 4u); ++b)
                bytes[int(entry + 2 + (f == 0 ? 0 : 2 + 4 * (f - 1)) + b)] = char(fields[f] >> (8 * b));
    }
    return bytes;
}

// BM_TileLargerThanItsPage: the valid page (side 16) beside the same bytes
// declaring a tile of 46,336 and of 65,536 pixels a side, opened in the
// window (LoadData) and as the file dialog's thumbnail. Each must cost what
// its few hundred bytes hold.
void BM_TileLargerThanItsPage(benchmark::State& state)
{
    QByteArray bytes = PageInADeclaredTile(quint32(state.range(0)));
    if (state.range(1) == 0) return Open(state, bytes);
    FileFormatTiff format;
    for (auto _ : state) {
        QBuffer device(&bytes);
        QImage thumbnail;
        if (!format.LoadThumbnail(&device, thumbnail, 128, nullptr))
            state.SetLabel(format.LastError().toStdString());
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_TileLargerThanItsPage)
    ->ArgNames({"side", "thumbnail"})
    ->ArgsProduct({{16, 46336, 65536}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A black grey page of `width` x `height` in one Deflate strip.
QByteArray BlackDeflatePage(quint32 width, quint32 height)
{
    return Written([&](TIFF* tiff) {
        Tags(tiff, width, height, 8, 1, COMPRESSION_ADOBE_DEFLATE, height);
        std::vector<quint8> row(width, 0);
        for (quint32 y = 0; y < height; ++y)
            TIFFWriteScanline(tiff, row.data(), y, 0);
    });
}

void BM_ThinPages(benchmark::State& state)
{
    const quint32 side = Smoke() ? 256 : 2048;
    const quint32 area = side * side;
    const quint32 width = state.range(0) == 0 ? side : state.range(0) == 1 ? 1 : area;
    QByteArray bytes = BlackDeflatePage(width, area / width);
    if (state.range(1) == 0) return Open(state, bytes);
    FileFormatTiff format;
    bool made = false;
    for (auto _ : state) {
        QBuffer device(&bytes);
        QImage thumbnail;
        made = format.LoadThumbnail(&device, thumbnail, 128, nullptr) && !thumbnail.isNull();
    }
    // A thumbnail of 128 has no pixel across a column of one.
    state.counters["thumbnail_made"] = made;
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_ThinPages)
    ->ArgNames({"square_column_row", "thumbnail"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
