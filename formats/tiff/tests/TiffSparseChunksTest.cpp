// Sparse files: strips and tiles that hold only zeros, which writers of
// such files leave out as offset 0 and byte count 0, read as zeros in every
// coding and layout, through a buffer and through a file (whose pages load
// in bands on threads), never as the bytes of another place of the file; a
// chunk with a count at an offset past the file stays damage. Chunks that
// all name one stored stream read as the library reads each, that stream
// decoded once for the page.
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffSharedChunks.h"
#include "formats/tiff/tests/LibtiffBytes.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;

namespace {

struct SparseCase
{
    const char* what;
    quint16 compression, predictor, planar;
    quint32 tile; // 0: strips of 64 rows
    quint32 width = 600, height = 700;
    // The chunks left out: [emptyFrom, emptyTo) where given, else every third.
    quint32 emptyFrom = 0, emptyTo = 0;
    quint32 rowsPerStrip = 64;
    bool bigTiff = false;
    quint32 tileLength = 0; // 0: as tall as wide
};

quint32 TileLength(const SparseCase& c)
{
    return c.tileLength ? c.tileLength : c.tile;
}

bool LeftOut(const SparseCase& c, quint32 chunk)
{
    return c.emptyTo ? chunk >= c.emptyFrom && chunk < c.emptyTo : chunk % 3 == 1;
}

// Never zero, so that a chunk read as anything but zeros shows.
quint8 Pattern(quint32 x, quint32 y, unsigned s)
{
    return quint8(1 + (x * 3 + y * 5 + s * 71) % 250);
}

// The page written chunk by chunk through the library's own encoder, the
// chunks to be left out holding zeros, as a sparse writer finds them.
QByteArray WrittenPage(const SparseCase& c)
{
    const bool separate = c.planar == PLANARCONFIG_SEPARATE;
    const bool jpeg = c.compression == COMPRESSION_JPEG;
    return LibtiffBytes::Written(
        [&](TIFF* tiff) {
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, c.width);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, c.height);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, c.planar);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, c.compression);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, jpeg ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB);
            if (jpeg) TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            if (c.predictor != PREDICTOR_NONE) TIFFSetField(tiff, TIFFTAG_PREDICTOR, c.predictor);
            const quint32 chunkWidth = c.tile ? c.tile : c.width;
            const quint32 chunkLength = c.tile ? TileLength(c) : c.rowsPerStrip;
            if (c.tile) {
                TIFFSetField(tiff, TIFFTAG_TILEWIDTH, c.tile);
                TIFFSetField(tiff, TIFFTAG_TILELENGTH, TileLength(c));
            } else {
                TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, c.rowsPerStrip);
            }
            const quint32 across = (c.width + chunkWidth - 1) / chunkWidth;
            const quint32 down = (c.height + chunkLength - 1) / chunkLength;
            const unsigned planes = separate ? 3 : 1, perPixel = separate ? 1 : 3;
            quint32 chunk = 0;
            for (unsigned p = 0; p < planes; ++p)
                for (quint32 cy = 0; cy < down; ++cy)
                    for (quint32 cx = 0; cx < across; ++cx, ++chunk) {
                        const quint32 rows =
                            c.tile ? chunkLength : std::min(chunkLength, c.height - cy * chunkLength);
                        std::vector<quint8> bytes(size_t(chunkWidth) * rows * perPixel, 0);
                        for (quint32 j = 0; j < rows && !LeftOut(c, chunk); ++j)
                            for (quint32 i = 0; i < chunkWidth; ++i)
                                for (unsigned s = 0; s < perPixel; ++s)
                                    bytes[(size_t(j) * chunkWidth + i) * perPixel + s] =
                                        Pattern(cx * chunkWidth + i, cy * chunkLength + j, p + s);
                        const tmsize_t size = tmsize_t(bytes.size());
                        if (c.tile)
                            TIFFWriteEncodedTile(tiff, chunk, bytes.data(), size);
                        else
                            TIFFWriteEncodedStrip(tiff, chunk, bytes.data(), size);
                    }
        },
        c.bigTiff ? "w8" : "w");
}

// The page as the library decodes it chunk by chunk (YCbCr as RGB), colour
// then alpha samples pixel by pixel, with zeros in the chunks left out: what
// the readers of sparse files show.
std::vector<quint8> ExpectedPage(const SparseCase& c, const QByteArray& bytes)
{
    std::vector<quint8> page;
    QTemporaryDir dir;
    QFile file(dir.filePath("page.tif"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return page;
    file.close();
    TIFF* tiff = TIFFOpen(QFile::encodeName(file.fileName()).constData(), "r");
    if (!tiff) return page;
    if (c.compression == COMPRESSION_JPEG) TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    page.assign(size_t(c.width) * c.height * 4, 255);
    const bool separate = c.planar == PLANARCONFIG_SEPARATE;
    const quint32 chunkWidth = c.tile ? c.tile : c.width;
    const quint32 chunkLength = c.tile ? TileLength(c) : c.rowsPerStrip;
    const quint32 across = (c.width + chunkWidth - 1) / chunkWidth;
    const quint32 down = (c.height + chunkLength - 1) / chunkLength;
    const unsigned perPixel = separate ? 1 : 3;
    std::vector<quint8> decoded(size_t(chunkWidth) * chunkLength * perPixel);
    const quint32 chunks = c.tile ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (quint32 chunk = 0; chunk < chunks; ++chunk) {
        const tmsize_t size = tmsize_t(decoded.size());
        const tmsize_t got = c.tile ? TIFFReadEncodedTile(tiff, chunk, decoded.data(), size)
                                    : TIFFReadEncodedStrip(tiff, chunk, decoded.data(), size);
        if (got <= 0) {
            TIFFClose(tiff);
            return {};
        }
        if (LeftOut(c, chunk)) std::fill(decoded.begin(), decoded.end(), 0);
        const quint32 inPlane = chunk % (across * down);
        const unsigned plane = separate ? chunk / (across * down) : 0;
        const quint32 x0 = inPlane % across * chunkWidth, y0 = inPlane / across * chunkLength;
        for (quint32 j = 0; j < chunkLength && y0 + j < c.height; ++j)
            for (quint32 i = 0; i < chunkWidth && x0 + i < c.width; ++i)
                for (unsigned s = 0; s < perPixel; ++s)
                    page[(size_t(y0 + j) * c.width + x0 + i) * 4 + plane + s] =
                        decoded[(size_t(j) * chunkWidth + i) * perPixel + s];
    }
    TIFFClose(tiff);
    return page;
}

// The first directory's offsets and byte counts entries (SHORT, LONG or
// LONG8, in the entry or apart, classic or big), with `set` given each
// chunk's index, offset and count.
void EditChunks(QByteArray& file, const std::function<void(quint32, quint64&, quint64&)>& set)
{
    auto number = [&](quint64 at, int width) {
        quint64 value = 0;
        for (int b = width - 1; b >= 0; --b)
            value = value << 8 | quint8(file[int(at + b)]);
        return value;
    };
    auto put = [&](quint64 at, int width, quint64 value) {
        for (int b = 0; b < width; ++b)
            file[int(at + b)] = char(quint8(value >> (8 * b)));
    };
    const bool big = number(2, 2) == 43;
    const int countWidth = big ? 8 : 2, entryBytes = big ? 20 : 12, valueWidth = big ? 8 : 4;
    const quint64 ifd = big ? number(8, 8) : number(4, 4);
    auto width = [](quint64 type) { return type == TIFF_SHORT ? 2 : type == TIFF_LONG8 ? 8 : 4; };
    quint64 offsetsAt = 0, countsAt = 0, chunks = 0;
    int offsetsWidth = 4, countsWidth = 4;
    for (quint64 i = 0, n = number(ifd, countWidth); i < n; ++i) {
        const quint64 entry = ifd + countWidth + entryBytes * i;
        const quint64 tag = number(entry, 2), type = number(entry + 2, 2);
        const quint64 count = number(entry + 4, valueWidth);
        const quint64 field = entry + 4 + valueWidth;
        const quint64 at = count * width(type) <= quint64(valueWidth) ? field : number(field, valueWidth);
        if (tag == TIFFTAG_STRIPOFFSETS || tag == TIFFTAG_TILEOFFSETS) {
            offsetsAt = at;
            offsetsWidth = width(type);
            chunks = count;
        } else if (tag == TIFFTAG_STRIPBYTECOUNTS || tag == TIFFTAG_TILEBYTECOUNTS) {
            countsAt = at;
            countsWidth = width(type);
        }
    }
    for (quint32 i = 0; i < chunks; ++i) {
        quint64 offset = number(offsetsAt + i * offsetsWidth, offsetsWidth);
        quint64 count = number(countsAt + i * countsWidth, countsWidth);
        set(i, offset, count);
        put(offsetsAt + i * offsetsWidth, offsetsWidth, offset);
        put(countsAt + i * countsWidth, countsWidth, count);
    }
}

// The page read through a file, as the window opens one.
// Returns how many reads of bytes that several chunks name it decoded.
quint64 ReadThroughFile(const QByteArray& bytes, PixelPlane& plane)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("sparse.tif"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 0;
    file.close();
    if (!file.open(QIODevice::ReadOnly)) return 0;
    TiffFileStruct tiff(&file);
    tiff.ReadScaledImage(plane, 1, 1, nullptr);
    return tiff.SharedChunks().Decodes();
}

// The same through a buffer, whose pages decode on the one shared handle.
quint64 ReadThroughBuffer(QByteArray bytes, PixelPlane& plane, unsigned step = 1)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device);
    tiff.ReadScaledImage(plane, step, 1, nullptr);
    return tiff.SharedChunks().Decodes();
}

const SparseCase kCases[] = {
    {"plain strips, rows 1000 to 1599 left out", COMPRESSION_NONE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0,
     256, 1700, 10, 16, 100},
    {"plain strips", COMPRESSION_NONE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0},
    {"one plain strip of the whole page, left out", COMPRESSION_NONE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0,
     600, 700, 0, 1, 700},
    {"plain tiles of 256", COMPRESSION_NONE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 256},
    {"deflate strips", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0},
    {"deflate tiles of 256", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 256},
    {"deflate tiles of 512", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 512},
    {"LZW differenced strips", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, PLANARCONFIG_CONTIG, 0},
    {"LZW differenced tiles of 256", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, PLANARCONFIG_CONTIG, 256},
    {"zstd strips", COMPRESSION_ZSTD, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0},
    {"zstd tiles of 512", COMPRESSION_ZSTD, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 512},
    {"JPEG strips", COMPRESSION_JPEG, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0},
    {"JPEG tiles of 256", COMPRESSION_JPEG, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 256},
    {"JPEG tiles of 512", COMPRESSION_JPEG, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 512},
    {"PackBits strips", COMPRESSION_PACKBITS, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0},
    {"PackBits tiles of 256", COMPRESSION_PACKBITS, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 256},
    {"plain strips in planes", COMPRESSION_NONE, PREDICTOR_NONE, PLANARCONFIG_SEPARATE, 0},
    {"deflate strips too large to buffer, read by rows", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE,
     PLANARCONFIG_CONTIG, 0, 4200, 2800, 1, 2, 1400},
    {"a page of 5 columns in a deflate tile of 4096, left out", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE,
     PLANARCONFIG_CONTIG, 4096, 5, 3000, 0, 1},
    {"big, deflate tiles of 256", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 256, 600,
     700, 0, 0, 64, true},
    {"big, plain strips", COMPRESSION_NONE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0, 600, 700, 0, 0, 64, true},
    {"deflate strips in planes", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, PLANARCONFIG_SEPARATE, 0},
    {"LZW differenced tiles of 256 in planes", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, PLANARCONFIG_SEPARATE,
     256},
    {"zstd tiles of 512 in planes", COMPRESSION_ZSTD, PREDICTOR_NONE, PLANARCONFIG_SEPARATE, 512},
};

TEST(SparseChunks, ChunksLeftOutReadAsZerosInEveryCodingAndLayout)
{
    for (const SparseCase& c : kCases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = WrittenPage(c);
        ASSERT_FALSE(bytes.isEmpty());
        const std::vector<quint8> expected = ExpectedPage(c, bytes);
        ASSERT_FALSE(expected.empty());
        int leftOut = 0;
        EditChunks(bytes, [&](quint32 chunk, quint64& offset, quint64& count) {
            if (!LeftOut(c, chunk)) return;
            offset = count = 0;
            ++leftOut;
        });
        ASSERT_GT(leftOut, 0);

        // Each reading form in turn, so that every form's result shows.
        auto check = [&](const char* form, const std::function<void(PixelPlane&)>& read) {
            PixelPlane plane;
            const QString error = ErrorOf([&] { read(plane); });
            EXPECT_EQ(error, QString()) << form;
            if (error.isEmpty()) {
                EXPECT_TRUE(Samples<quint8>(plane) == expected) << form;
            }
        };
        check("one plane", [&](PixelPlane& plane) { ReadOne(bytes, plane); });
        check("with a preview", [&](PixelPlane& plane) {
            PixelPlane preview;
            ReadTwo(bytes, plane, preview, 128);
        });
        check("through a file", [&](PixelPlane& plane) { ReadThroughFile(bytes, plane); });

        // The format opens classic files only; the structure reads both.
        if (c.bigTiff) continue;
        QBuffer device(&bytes);
        QImage thumbnail;
        FileFormatTiff format;
        EXPECT_TRUE(format.LoadThumbnail(&device, thumbnail, 128, nullptr)) << qPrintable(format.LastError());
    }
}

// A chunk that declares bytes where the file has none is damage, whether the
// rest of the page's chunks are stored or left out.
TEST(SparseChunks, AChunkWithACountPastTheFileIsRefused)
{
    for (const SparseCase& c : {kCases[1], kCases[5], kCases[12]}) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = WrittenPage(c);
        ASSERT_FALSE(bytes.isEmpty());
        const quint64 past = quint64(bytes.size()) + 4096;
        EditChunks(bytes, [&](quint32 chunk, quint64& offset, quint64&) {
            if (chunk == 0) offset = past;
        });
        PixelPlane one, throughFile;
        EXPECT_NE(ErrorOf([&] { ReadOne(bytes, one); }), QString());
        EXPECT_NE(ErrorOf([&] { ReadThroughFile(bytes, throughFile); }), QString());
    }
}

// Every chunk of the first directory, in every plane, named to the first
// chunk's stored bytes; returns how many chunks it lists.
quint64 NameTheFirstStream(QByteArray& file)
{
    quint64 firstOffset = 0, firstCount = 0, chunks = 0;
    EditChunks(file, [&](quint32 chunk, quint64& offset, quint64& count) {
        if (chunk == 0) {
            firstOffset = offset;
            firstCount = count;
        }
        offset = firstOffset;
        count = firstCount;
        ++chunks;
    });
    return chunks;
}

// Pages whose every strip or tile names the stored bytes of the first, as
// a writer that stores one chunk for many does: none is left out.
const SparseCase kSharedCases[] = {
    // A page of one column in tiles 65,536 wide, read row by row.
    {"one column in deflate tiles of 65536 x 96", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE,
     PLANARCONFIG_CONTIG, 65536, 1, 384, 1, 1, 64, false, 96},
    {"5 columns in deflate tiles of 4096 x 16", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE,
     PLANARCONFIG_CONTIG, 4096, 5, 300, 1, 1, 64, false, 16},
    {"deflate tiles of 256", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 256, 600, 700, 1,
     1},
    {"LZW differenced tiles of 256 in planes", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, PLANARCONFIG_SEPARATE,
     256, 600, 700, 1, 1},
    {"plain tiles of 256 in planes", COMPRESSION_NONE, PREDICTOR_NONE, PLANARCONFIG_SEPARATE, 256, 600, 700,
     1, 1},
    {"deflate strips, the last one shorter", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, PLANARCONFIG_CONTIG,
     0, 600, 700, 1, 1},
    {"zstd strips in planes", COMPRESSION_ZSTD, PREDICTOR_NONE, PLANARCONFIG_SEPARATE, 0, 600, 700, 1, 1},
    {"plain strips", COMPRESSION_NONE, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0, 600, 700, 1, 1},
};

// Every chunk, in every plane, named to the first chunk's stream reads as
// the library decodes each chunk, in every reading form; the stream is
// decoded once for each extent the page takes of it (a chunk at the page's
// bottom takes fewer rows), not once a chunk.
TEST(SharedChunks, ChunksNamingOneStreamReadAsTheLibraryReadsThemAndDecodeItOnce)
{
    for (const SparseCase& c : kSharedCases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = WrittenPage(c);
        ASSERT_FALSE(bytes.isEmpty());
        const quint64 chunks = NameTheFirstStream(bytes);
        ASSERT_GE(chunks, 4u);
        const std::vector<quint8> expected = ExpectedPage(c, bytes);
        ASSERT_FALSE(expected.empty());

        PixelPlane one, scaled, throughFile;
        quint64 decodes = 0;
        ASSERT_EQ(ErrorOf([&] { decodes = ReadThroughBuffer(bytes, one); }), QString());
        EXPECT_TRUE(Samples<quint8>(one) == expected);
        EXPECT_GE(decodes, 1u);
        EXPECT_LE(decodes, 2u);
        // At 1/3, every third pixel of every third row.
        std::vector<quint8> third;
        for (quint32 y = 0; y < c.height; y += 3)
            for (quint32 x = 0; x < c.width; x += 3)
                third.insert(third.end(), expected.begin() + (size_t(y) * c.width + x) * 4,
                             expected.begin() + (size_t(y) * c.width + x + 1) * 4);
        ASSERT_EQ(ErrorOf([&] { decodes = ReadThroughBuffer(bytes, scaled, 3); }), QString());
        EXPECT_TRUE(Samples<quint8>(scaled) == third);
        EXPECT_LE(decodes, 2u);
        // Bands on threads may each decode the stream once before one of
        // them has kept it, never once a chunk.
        ASSERT_EQ(ErrorOf([&] { decodes = ReadThroughFile(bytes, throughFile); }), QString());
        EXPECT_TRUE(Samples<quint8>(throughFile) == expected);
        EXPECT_LT(decodes, chunks);
    }
}

// The last strip of a page holds fewer rows than the others: read first, a
// stream it shares with them still gives each strip its own rows.
TEST(SharedChunks, AShorterStripReadFirstLeavesTheOthersTheirRows)
{
    const SparseCase c = kSharedCases[5];
    QByteArray bytes = WrittenPage(c);
    NameTheFirstStream(bytes);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device);
    const quint32 last = TIFFNumberOfStrips(tiff.Handle()) - 1;
    const quint64 stripBytes = quint64(TIFFStripSize64(tiff.Handle()));
    const size_t size = static_cast<size_t>(stripBytes);
    std::vector<quint8> lastStrip(size), firstStrip(size);
    EXPECT_EQ(tiff.ReadStrip(last, lastStrip.data(), stripBytes), quint64(c.height % 64) * c.width * 3);
    EXPECT_EQ(tiff.ReadStrip(0, firstStrip.data(), stripBytes), stripBytes);
    EXPECT_TRUE(
        std::equal(lastStrip.begin(), lastStrip.begin() + (c.height % 64) * c.width * 3, firstStrip.begin()));
    EXPECT_EQ(tiff.SharedChunks().Decodes(), 2u);
}

// A page of 128 tiles, each of the second half naming the stream of the
// tile 64 before it, as a writer pairing its tiles far apart does: the
// copies kept for the partners hold at most the limit, the oldest going
// first (a partner whose copy went decodes its stream again, as a page of
// distinct tiles does), the newest kept whatever its size; and what is kept
// of a stream goes once both its tiles have read it, so that the whole
// page read leaves nothing kept, and reads as the library reads it.
TEST(SharedChunks, CopiesKeptForTilesNamingOneStreamStayWithinTheLimitAndGoOnceAllHaveReadThem)
{
    SparseCase c{"deflate tiles of 16, paired",
                 COMPRESSION_ADOBE_DEFLATE,
                 PREDICTOR_NONE,
                 PLANARCONFIG_CONTIG,
                 16,
                 128,
                 256,
                 1,
                 1};
    QByteArray bytes = WrittenPage(c);
    ASSERT_FALSE(bytes.isEmpty());
    std::vector<std::pair<quint64, quint64>> stored;
    EditChunks(bytes, [&](quint32 chunk, quint64& offset, quint64& count) {
        stored.emplace_back(offset, count);
        if (chunk >= 64) {
            offset = stored[chunk - 64].first;
            count = stored[chunk - 64].second;
        }
    });
    ASSERT_EQ(stored.size(), 128u);
    const std::vector<quint8> expected = ExpectedPage(c, bytes);
    ASSERT_FALSE(expected.empty());
    {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TiffFileStruct tiff(&device);
        PixelPlane plane;
        ASSERT_EQ(ErrorOf([&] { tiff.ReadScaledImage(plane, 1, 1, nullptr); }), QString());
        EXPECT_TRUE(Samples<quint8>(plane) == expected);
        EXPECT_EQ(tiff.SharedChunks().Decodes(), 64u);
        EXPECT_EQ(tiff.SharedChunks().KeptBytes(), 0u) << "every stream was read by both its tiles";
    }

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device);
    TiffSharedChunks& shared = tiff.SharedChunks();
    const quint64 mib = quint64(1) << 20;
    std::vector<quint8> row(size_t(48 * mib), 7), into(row.size());
    for (quint32 tile = 0; tile < 48; ++tile) {
        shared.Keep(tile, 1, mib, row.data(), mib, mib);
        EXPECT_LE(shared.KeptBytes(), TiffSharedChunks::KeptLimit) << tile;
    }
    EXPECT_EQ(shared.Take(64, 1, mib, into.data(), mib), 0u) << "the oldest copy made room";
    EXPECT_EQ(shared.Take(64 + 47, 1, mib, into.data(), mib), mib);
    EXPECT_EQ(into[0], 7);
    shared.Keep(50, 1, 48 * mib, row.data(), 48 * mib, 48 * mib);
    EXPECT_EQ(shared.KeptBytes(), 48 * mib) << "the newest is kept alone";
    EXPECT_EQ(shared.Take(64 + 50, 1, 48 * mib, into.data(), 48 * mib), 48 * mib);
    EXPECT_EQ(shared.KeptBytes(), 0u);
}

// Tiles 4096 wide of a page 5 columns wide, all naming one stream, read one
// by one through the buffer reads: what is kept and taken of the stream is
// the page's part of the tile (its rows, 15 bytes of each), not the tile's
// 196,608 bytes, until the last tile has read it, when a second read of
// the page keeps it again; and the page's part of every tile reads as the
// library decodes it.
TEST(SharedChunks, ABufferReadOfATileKeepsAndTakesThePagesPartOnly)
{
    const SparseCase c = kSharedCases[1];
    QByteArray bytes = WrittenPage(c);
    ASSERT_GE(NameTheFirstStream(bytes), 4u);
    const std::vector<quint8> expected = ExpectedPage(c, bytes);
    ASSERT_FALSE(expected.empty());
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device);
    const quint64 rowBytes = quint64(TIFFTileRowSize64(tiff.Handle()));
    std::vector<quint8> tile(size_t(TIFFTileSize64(tiff.Handle())));
    const quint32 length = TileLength(c);
    // Twice over: a second read of the page keeps the stream again.
    for (int pass = 0; pass < 2; ++pass)
        for (quint32 y = 0; y < c.height; y += length) {
            SCOPED_TRACE(y);
            std::fill(tile.begin(), tile.end(), 0xEE);
            tiff.ReadTile(tile.data(), 0, y, 0);
            const quint32 rows = std::min(length, c.height - y);
            // Once the last tile naming the stream has read it, nothing is kept.
            const bool last = y + length >= c.height;
            EXPECT_EQ(tiff.SharedChunks().KeptBytes(), last ? 0u : quint64(rows) * c.width * 3);
            for (quint32 j = 0; j < rows; ++j)
                for (quint32 i = 0; i < c.width * 3; ++i)
                    ASSERT_EQ(tile[size_t(j * rowBytes + i)],
                              expected[(size_t(y + j) * c.width + i / 3) * 4 + i % 3])
                        << j << " " << i;
        }
    // One decode a pass of each extent, the last tile row's shorter.
    EXPECT_LE(tiff.SharedChunks().Decodes(), 4u);
}

} // namespace
