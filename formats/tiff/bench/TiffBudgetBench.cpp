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
// valid file of the picture's size (BM_TileLargerThanItsPage below);
// BM_TilesNamingOneStream: tiles that all name one stream cost it once.
// Under LARKFEN_BENCH_SMOKE the crafted pages are small.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/tests/LibtiffBytes.h"
#include "pixels/testsupport/ResidentMemory.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdio>
// The library's header needs the size types declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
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

// A black page of one-row ZSTD strips, each frame written by the library's
// encoder; with `shared`, every strip names the first one's frame.
QByteArray ZstdPage(quint32 width, quint32 height, quint16 samples, bool shared)
{
    const QByteArray frame = RawStrip(Written([&](TIFF* tiff) {
        Tags(tiff, width, 1, 8, samples, COMPRESSION_ZSTD, 1);
        std::vector<quint8> row(size_t(width) * samples, 0);
        TIFFWriteScanline(tiff, row.data(), 0, 0);
    }));
    QByteArray page = Written([&](TIFF* tiff) {
        Tags(tiff, width, height, 8, samples, COMPRESSION_ZSTD, 1);
        // Shared strips get a byte of their own, aimed at the first frame after.
        for (quint32 s = 0; s < height; ++s)
            TIFFWriteRawStrip(tiff, s, const_cast<char*>(frame.constData()),
                              shared && s > 0 ? 1 : frame.size());
    });
    if (shared) NameTheFirstChunk(page, TIFFTAG_STRIPOFFSETS, TIFFTAG_STRIPBYTECOUNTS);
    return page;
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

// A little-endian file of the given directories, each a list of (tag, type,
// value) entries of one value, over `data`, which follows the header: an
// entry's value names a place in data as 8 + its offset there.
struct Entry
{
    quint16 tag, type;
    quint32 value;
};
QByteArray Directories(const std::vector<std::vector<Entry>>& directories, const QByteArray& data)
{
    QByteArray out("II*\0\0\0\0\0", 8);
    out += data;
    if (out.size() % 2) out += '\0';
    auto put = [&](int at, quint32 value, int width) {
        for (int b = 0; b < width; ++b)
            out[at + b] = char(value >> (8 * b));
    };
    int link = 4;
    for (const std::vector<Entry>& entries : directories) {
        const int at = out.size();
        put(link, quint32(at), 4);
        out += QByteArray(2 + 12 * int(entries.size()) + 4, '\0');
        put(at, quint32(entries.size()), 2);
        for (size_t i = 0; i < entries.size(); ++i) {
            const int e = at + 2 + 12 * int(i);
            put(e, entries[i].tag, 2);
            put(e + 2, entries[i].type, 2);
            put(e + 4, 1, 4);
            put(e + 8, entries[i].value, entries[i].type == TIFF_SHORT ? 2 : 4);
        }
        link = at + 2 + 12 * int(entries.size());
    }
    return out;
}

// A flat grey JPEG of side x side, progressive and arithmetic-coded: a few
// hundred bytes that the decoder holds as a whole picture of coefficients.
QByteArray ArithmeticProgressiveJpeg(quint32 side)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = side;
    info.image_height = side;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.arith_code = TRUE;
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(side, 0x40);
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray jpeg(reinterpret_cast<const char*>(buffer), int(size));
    free(buffer);
    return jpeg;
}

// A grey JPEG of side x side written by the toolkit.
QByteArray GreyJpeg(quint32 side)
{
    const int extent = static_cast<int>(side);
    QImage image(extent, extent, QImage::Format_Grayscale8);
    image.fill(0x40);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return jpeg;
}

// A page of side x side grey pixels in one uncompressed strip, followed by
// a reduced directory of a JPEG preview of the same sides: the strip holds
// the page and the preview is a written JPEG (0), or the strip holds only
// 8 bytes and the preview is a flat arithmetic progressive JPEG (1).
QByteArray PageWithAJpegPreview(quint32 side, bool holdsNothing)
{
    const QByteArray strip = holdsNothing ? QByteArray(8, '\x40') : QByteArray(int(side * side), '\x40');
    const QByteArray jpeg = holdsNothing ? ArithmeticProgressiveJpeg(side) : GreyJpeg(side);
    const quint32 stripAt = 8, jpegAt = 8 + quint32(strip.size());
    return Directories({{{TIFFTAG_IMAGEWIDTH, TIFF_LONG, side},
                         {TIFFTAG_IMAGELENGTH, TIFF_LONG, side},
                         {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 8},
                         {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, PHOTOMETRIC_MINISBLACK},
                         {TIFFTAG_STRIPOFFSETS, TIFF_LONG, stripAt},
                         {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, side},
                         {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, quint32(strip.size())}},
                        {{TIFFTAG_SUBFILETYPE, TIFF_LONG, FILETYPE_REDUCEDIMAGE},
                         {TIFFTAG_JPEGIFOFFSET, TIFF_LONG, jpegAt},
                         {TIFFTAG_JPEGIFBYTECOUNT, TIFF_LONG, quint32(jpeg.size())}}},
                       strip + jpeg);
}

// A grey page of one column of `rows` rows stored as one deflate tile of
// rows x rows, its column holding y % 251 and the rest of the tile 0.
QByteArray OneColumnInAWideTile(quint32 rows)
{
    QByteArray stream;
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::vector<quint8> row(rows, 0), out(1 << 20);
    for (quint32 y = 0; y < rows; ++y) {
        row[0] = quint8(y % 251);
        z.next_in = row.data();
        z.avail_in = rows;
        const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            stream.append(reinterpret_cast<const char*>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return Written([&](TIFF* tiff) {
        Tags(tiff, 1, rows, 8, 1, COMPRESSION_ADOBE_DEFLATE, rows);
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, rows);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, rows);
        TIFFWriteRawTile(tiff, 0, stream.data(), stream.size());
    });
}

// Opens the file as the window does (LoadData) or as the file dialog's
// thumbnail of 256, with the peak of resident memory each open adds.
void OpenWeighingPeak(benchmark::State& state, QByteArray& bytes, bool thumbnail)
{
    FileFormatTiff format;
    long growth = 0;
    bool made = false;
    for (auto _ : state) {
        QBuffer device(&bytes);
        Qorva::TestSupport::resetPeak();
        const long before = Qorva::TestSupport::peakKiB();
        if (!thumbnail) {
            snapshots_t snapshots;
            made = format.LoadData(&device, snapshots, nullptr);
        } else {
            QImage image;
            made = format.LoadThumbnail(&device, image, 256, nullptr);
        }
        growth = std::max(growth, Qorva::TestSupport::peakKiB() - before);
        if (!made) state.SetLabel(format.LastError().toStdString());
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["opened"] = made;
    state.counters["peak_growth_MiB"] = growth / 1024.0;
}

// What the files whose pages hold less than they declare, or more than
// their own part of a tile, cost in the window (LoadData) and as the file
// dialog's thumbnail of 256, with the peak of resident memory each adds:
// 0, a valid 256 x 256 page with a JPEG preview of its size; 1, a
// 16,384 x 16,384 page over an 8-byte strip with a flat arithmetic
// progressive JPEG preview of its size (a few hundred bytes); 2, a page of one column of 46,336
// rows in one deflate tile of 46,336 x 46,336 (2 MB); 3, a 4,096 x 4,096 RGB
// page whose 256 JPEG tiles all name one flat tile; 4, 16 such pages.
void BM_PagesAndTheirData(benchmark::State& state)
{
    const bool smoke = Smoke();
    QByteArray bytes;
    switch (state.range(0)) {
    case 0:
        bytes = PageWithAJpegPreview(256, false);
        break;
    case 1:
        bytes = PageWithAJpegPreview(smoke ? 2048 : 16384, true);
        break;
    case 2:
        bytes = OneColumnInAWideTile(smoke ? 4096 : 46336);
        break;
    default:
        bytes = PagesOfOneJpegTile(state.range(0) == 3 ? 1 : 16, smoke ? 1024 : 4096, true);
        break;
    }
    OpenWeighingPeak(state, bytes, state.range(1) != 0);
}
BENCHMARK(BM_PagesAndTheirData)
    ->ArgNames({"crafted", "thumbnail"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A grey page of one column of `rows` rows in deflate tiles 65,536 wide and
// `tileLength` tall, each tile's column holding y % 251 and the rest 0, all tiles
// the same stream: stored once a tile (the valid file, as a writer makes
// it), or stored once and named by every tile (the crafted file, a few
// tens of kilobytes).
QByteArray OneColumnInWideTiles(quint32 rows, quint32 tileLength, bool shared)
{
    const quint32 tileWidth = 65536;
    std::vector<quint8> tile(size_t(tileWidth) * tileLength, 0);
    for (quint32 y = 0; y < tileLength; ++y)
        tile[size_t(y) * tileWidth] = quint8(y % 251);
    std::vector<quint8> stream(size_t(compressBound(uLong(tile.size()))));
    uLongf length = uLongf(stream.size());
    compress2(stream.data(), &length, tile.data(), uLong(tile.size()), Z_BEST_COMPRESSION);
    QByteArray page = Written([&](TIFF* tiff) {
        Tags(tiff, 1, rows, 8, 1, COMPRESSION_ADOBE_DEFLATE, rows);
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tileLength);
        for (quint32 t = 0, tiles = rows / tileLength; t < tiles; ++t)
            TIFFWriteRawTile(tiff, t, stream.data(), shared && t > 0 ? 1 : tmsize_t(length));
    });
    if (shared) NameTheFirstChunk(page, TIFFTAG_TILEOFFSETS, TIFFTAG_TILEBYTECOUNTS);
    return page;
}

// BM_TilesNamingOneStream: a page of one column of 131,072 rows in tiles
// 65,536 wide, each tile stored (0, 8 MB: its read inflates the 8.6 GB its
// bytes hold, as any reader's does) beside the same page whose tiles all
// name one stored stream (1, a few tens of kilobytes, which hold one
// tile's inflate), in tiles 16 tall (1 MiB, whole tiles decoded in bands)
// and 512 tall (32 MiB, the page's column kept of rows decoded one at a
// time), opened as the window opens it (LoadData).
void BM_TilesNamingOneStream(benchmark::State& state)
{
    QByteArray bytes =
        OneColumnInWideTiles(Smoke() ? 8192 : 131072, quint32(state.range(1)), state.range(0) == 1);
    FileFormatTiff format;
    bool made = false;
    for (auto _ : state) {
        QBuffer device(&bytes);
        snapshots_t snapshots;
        made = format.LoadData(&device, snapshots, nullptr);
        if (!made) state.SetLabel(format.LastError().toStdString());
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["opened"] = made;
}
BENCHMARK(BM_TilesNamingOneStream)
    ->ArgNames({"crafted", "tile_rows"})
    ->ArgsProduct({{0, 1}, {16, 512}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A `side`² grey page of zeros in deflate tiles of 512, each tile stored
// (the valid file) or, in the crafted one, each tile of the second half
// naming the stream of the tile half a page before it: 2,048 streams named
// twice each at 32,768², far apart.
QByteArray TilesPairedFarApart(quint32 side, bool paired)
{
    const quint32 tileSide = 512;
    std::vector<quint8> tile(size_t(tileSide) * tileSide, 0);
    std::vector<quint8> stream(size_t(compressBound(uLong(tile.size()))));
    uLongf length = uLongf(stream.size());
    compress2(stream.data(), &length, tile.data(), uLong(tile.size()), Z_BEST_COMPRESSION);
    const quint32 tiles = (side / tileSide) * (side / tileSide);
    QByteArray page = Written([&](TIFF* tiff) {
        Tags(tiff, side, side, 8, 1, COMPRESSION_ADOBE_DEFLATE, side);
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tileSide);
        for (quint32 t = 0; t < tiles; ++t)
            TIFFWriteRawTile(tiff, t, stream.data(), paired && t >= tiles / 2 ? 1 : tmsize_t(length));
    });
    if (!paired) return page;
    // The second half's offsets and counts made those of the first half's.
    auto u16 = [&](quint32 at) {
        return quint32(quint8(page[int(at)])) | quint32(quint8(page[int(at) + 1])) << 8;
    };
    auto u32 = [&](quint32 at) { return u16(at) | u16(at + 2) << 16; };
    const quint32 ifd = u32(4);
    for (quint32 i = 0, n = u16(ifd); i < n; ++i) {
        const quint32 entry = ifd + 2 + 12 * i;
        const quint32 tag = u16(entry);
        if (tag != TIFFTAG_TILEOFFSETS && tag != TIFFTAG_TILEBYTECOUNTS) continue;
        const quint32 values = u32(entry + 8);
        for (quint32 t = tiles / 2; t < tiles; ++t)
            for (quint32 b = 0; b < 4; ++b)
                page[int(values + 4 * t + b)] = page[int(values + 4 * (t - tiles / 2) + b)];
    }
    return page;
}

// BM_TilesPairedOnStreams: the 32,768² page of 4,096 stored tiles (0)
// beside the same page whose tiles pair up on 2,048 streams (1), opened as
// the window opens it, with the peak of resident memory each adds: the
// copies kept for the second tile of each pair must not hold the page
// again.
void BM_TilesPairedOnStreams(benchmark::State& state)
{
    QByteArray bytes = TilesPairedFarApart(Smoke() ? 4096 : 32768, state.range(0) == 1);
    OpenWeighingPeak(state, bytes, false);
}
BENCHMARK(BM_TilesPairedOnStreams)
    ->ArgName("paired")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A 1 x `rows` RGB page of zeros in deflate tiles of 8,192 x 128 (3 MiB,
// of which the page takes 384 bytes), all naming one stream (the crafted
// file: 12,500 tiles in about 100 KB at 1,600,000 rows), beside the same
// pixels in strips of 128 rows as a writer stores them (the valid twin).
QByteArray OneColumnOfTilesNamingOneStream(quint32 rows, bool crafted)
{
    const quint32 tileWidth = 8192, tileLength = 128;
    const quint32 height = rows / tileLength * tileLength;
    return Written([&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1u);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        if (!crafted) {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, tileLength);
            std::vector<quint8> strip(size_t(tileLength) * 3, 0);
            for (quint32 s = 0; s < height / tileLength; ++s)
                TIFFWriteEncodedStrip(tiff, s, strip.data(), tmsize_t(strip.size()));
            return;
        }
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tileLength);
        std::vector<quint8> tile(size_t(tileWidth) * tileLength * 3, 0);
        std::vector<quint8> stream(size_t(compressBound(uLong(tile.size()))));
        uLongf length = uLongf(stream.size());
        compress2(stream.data(), &length, tile.data(), uLong(tile.size()), Z_BEST_COMPRESSION);
        for (quint32 t = 0, tiles = height / tileLength; t < tiles; ++t)
            TIFFWriteRawTile(tiff, t, stream.data(), t > 0 ? 1 : tmsize_t(length));
    });
}

// BM_BufferReadsOfTilesNamingOneStream: the fuzz target's reads of a page
// over a buffer (the full picture with a preview, then the picture alone)
// of the valid twin (0) and of the crafted column of 12,500 tiles naming
// one stream (1), with the process's CPU time.
void BM_BufferReadsOfTilesNamingOneStream(benchmark::State& state)
{
    const bool crafted = state.range(0) == 1;
    QByteArray bytes = OneColumnOfTilesNamingOneStream(Smoke() ? 12800 : 1600000, crafted);
    if (crafted) NameTheFirstChunk(bytes, TIFFTAG_TILEOFFSETS, TIFFTAG_TILEBYTECOUNTS);
    bool made = false;
    double cpu = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TiffFileStruct file(&device);
        DataStorage::PixelPlane full, preview, plane;
        try {
            file.ReadImage(full, preview, 64, nullptr);
            file.ReadImage(plane, nullptr);
            made = plane.height() > 0;
        } catch (const FileFormatError& error) {
            state.SetLabel(error.Message().toStdString());
        }
        cpu = double(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["opened"] = made;
    state.counters["cpu_s"] = cpu;
}
BENCHMARK(BM_BufferReadsOfTilesNamingOneStream)
    ->ArgName("crafted")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
