// Pages of tiles taller than one band load on several threads: contiguous and
// separate sample planes, edge tiles, tile rows that are no divisor of the
// store's, uncompressed tiles read from the file by the bands themselves or
// through the library, a tile left to the library, and a damaged tile. And
// compressed strips and tiles of a file, which each band decodes with its own
// handle, load as through the shared one, a damaged one failing alike.
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/tests/LibtiffBytes.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

using namespace Qorva;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;

namespace {

// Several bands of 64 rows; the right column of tiles is cut by the edge.
constexpr quint32 Width = 67, Height = 300;

struct TileCase
{
    quint16 bits;
    quint16 samples; // 4: RGB and unassociated alpha
    quint16 planar;
    quint16 compression;
    quint32 tileWidth, tileLength;

    std::string Name() const
    {
        return std::to_string(bits) + " bits, " + std::to_string(samples) + " samples, " +
               (planar == PLANARCONFIG_SEPARATE ? "separate" : "contiguous") +
               (compression == COMPRESSION_LZW ? ", LZW" : ", uncompressed") + ", tiles " +
               std::to_string(tileWidth) + " x " + std::to_string(tileLength);
    }
};

// Sample s of pixel (x, y), in the page's depth.
quint32 SampleAt(const TileCase& c, quint32 x, quint32 y, quint32 s)
{
    const quint32 v = (x * 2654435761u) ^ (y * 40503u) ^ (s * 0x9E3779B9u);
    return c.bits == 8 ? (v >> 24) : (v >> 16);
}

// The page written tile by tile through the library.
QByteArray MakeTiled(const TileCase& c)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("tiled.tif"));
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, Width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, Height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, c.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, c.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, c.compression);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, c.tileWidth);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, c.tileLength);
    if (c.samples == 4) {
        const quint16 extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const bool separate = c.planar == PLANARCONFIG_SEPARATE;
    const quint32 perPixel = separate ? 1 : c.samples;
    const quint32 bytes = c.bits / 8;
    std::vector<quint8> tile(size_t(TIFFTileSize64(tiff)));
    for (quint32 plane = 0; plane < (separate ? c.samples : 1u); ++plane)
        for (quint32 ty = 0; ty < Height; ty += c.tileLength)
            for (quint32 tx = 0; tx < Width; tx += c.tileWidth) {
                std::fill(tile.begin(), tile.end(), quint8(0));
                for (quint32 j = 0; j < c.tileLength && ty + j < Height; ++j)
                    for (quint32 i = 0; i < c.tileWidth && tx + i < Width; ++i)
                        for (quint32 k = 0; k < perPixel; ++k) {
                            const quint32 value = SampleAt(c, tx + i, ty + j, separate ? plane : k);
                            const size_t at = ((size_t(j) * c.tileWidth + i) * perPixel + k) * bytes;
                            if (bytes == 1) {
                                tile[at] = quint8(value);
                            } else {
                                const quint16 word = quint16(value);
                                std::memcpy(&tile[at], &word, 2);
                            }
                        }
                TIFFWriteTile(tiff, tile.data(), tx, ty, 0, quint16(plane));
            }
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The plane's samples the page must give: colours, then the alpha (full
// where the page has none), pixel by pixel.
std::vector<quint32> Expected(const TileCase& c)
{
    const quint32 full = c.bits == 8 ? 255 : 65535;
    std::vector<quint32> out;
    for (quint32 y = 0; y < Height; ++y)
        for (quint32 x = 0; x < Width; ++x)
            for (quint32 s = 0; s < 4; ++s)
                out.push_back(s < c.samples ? SampleAt(c, x, y, s) : full);
    return out;
}

std::vector<quint32> Widened(const PixelPlane& plane)
{
    std::vector<quint32> out;
    if (plane.colorChannelType() == ChannelTypeUInt8)
        for (quint8 v : Samples<quint8>(plane))
            out.push_back(v);
    else
        for (quint16 v : Samples<quint16>(plane))
            out.push_back(v);
    return out;
}

struct Loaded
{
    QString error;
    PixelPlane full, preview;
};

Loaded Load(QIODevice& device)
{
    Loaded out;
    out.error = ErrorOf([&] {
        TiffFileStruct file(&device);
        file.ReadImage(out.full, out.preview, 16, nullptr);
    });
    return out;
}

// The bytes in a buffer (the library reads every tile) and in a file open
// for reading (the bands read uncompressed tiles themselves).
struct BothWays
{
    explicit BothWays(const QByteArray& bytes) : copy(bytes), onDisk(dir.filePath("page.tif"))
    {
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        fromBuffer = Load(buffer);
        onDisk.open(QIODevice::WriteOnly);
        onDisk.write(bytes);
        onDisk.close();
        onDisk.open(QIODevice::ReadOnly);
        fromFile = Load(onDisk);
    }
    QByteArray copy;
    QTemporaryDir dir;
    QFile onDisk;
    Loaded fromBuffer, fromFile;
};

TEST(BandedTiles, TallTiledPagesLoadAsTheirSamplesSay)
{
    std::vector<TileCase> cases;
    for (quint16 bits : {8, 16})
        for (quint16 samples : {3, 4})
            for (quint16 planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE})
                for (quint16 compression : {COMPRESSION_NONE, COMPRESSION_LZW})
                    cases.push_back({bits, samples, planar, compression, 16, 16});
    // Tile rows of 48 make bands of 192 rows; of 256, taller than the page
    // in the sense of the bands, the one-thread walk.
    cases.push_back({8, 3, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 32, 48});
    cases.push_back({16, 4, PLANARCONFIG_SEPARATE, COMPRESSION_LZW, 32, 48});
    cases.push_back({8, 3, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 64, 256});
    // Tiles of whole tile columns of the plane go to its tiles piece by
    // piece: 64 wide with an edge of 3, and one tile wider than the page.
    cases.push_back({8, 3, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 64, 64});
    cases.push_back({16, 4, PLANARCONFIG_CONTIG, COMPRESSION_LZW, 64, 128});
    cases.push_back({8, 4, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 128, 64});
    for (const TileCase& c : cases) {
        const BothWays loaded(MakeTiled(c));
        const std::vector<quint32> expected = Expected(c);
        for (const Loaded* way : {&loaded.fromBuffer, &loaded.fromFile}) {
            const char* from = way == &loaded.fromBuffer ? "buffer" : "file";
            ASSERT_EQ(way->error.toStdString(), "") << c.Name() << ", " << from;
            ASSERT_EQ(way->full.size(), (SizeT<int>{int(Width), int(Height)})) << c.Name();
            EXPECT_TRUE(Widened(way->full) == expected) << c.Name() << ", " << from;
            // The preview keeps every eighth pixel of the full plane (300 / 8
            // still reaches the side of 16 asked for).
            constexpr quint32 F = 8;
            const int pw = way->preview.width(), ph = way->preview.height();
            ASSERT_EQ(pw, int((Width + F - 1) / F)) << c.Name();
            ASSERT_EQ(ph, int((Height + F - 1) / F)) << c.Name();
            const std::vector<quint32> preview = Widened(way->preview);
            bool same = true;
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x)
                    for (int s = 0; s < 4; ++s)
                        same = same && preview[(size_t(y) * pw + x) * 4 + s] ==
                                           expected[((size_t(y) * F) * Width + size_t(x) * F) * 4 + s];
            EXPECT_TRUE(same) << c.Name() << ", " << from << ": preview";
        }
    }
}

// The last tile's byte count below its length: the bands leave it to the
// library, which reads what the count says, as from a buffer.
TEST(BandedTiles, ATileWithAShortCountIsLeftToTheLibrary)
{
    const TileCase c{8, 3, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 16, 16};
    QByteArray bytes = MakeTiled(c);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    {
        TiffFileStruct file(&buffer);
        toff_t* counts = nullptr;
        ASSERT_TRUE(TIFFGetField(file.Handle(), TIFFTAG_TILEBYTECOUNTS, &counts));
        const quint32 last = TIFFNumberOfTiles(file.Handle()) - 1;
        const quint32 count = quint32(counts[last]);
        // Little-endian LONG counts: find the last one in the directory.
        quint32 ifd = 0;
        std::memcpy(&ifd, bytes.constData() + 4, 4);
        quint16 entries = 0;
        std::memcpy(&entries, bytes.constData() + ifd, 2);
        for (quint16 e = 0; e < entries; ++e) {
            const char* entry = bytes.constData() + ifd + 2 + 12 * e;
            quint16 tag = 0;
            quint32 at = 0, n = 0;
            std::memcpy(&tag, entry, 2);
            std::memcpy(&n, entry + 4, 4);
            std::memcpy(&at, entry + 8, 4);
            if (tag != TIFFTAG_TILEBYTECOUNTS) continue;
            const quint32 shorter = count - 1;
            std::memcpy(bytes.data() + at + 4 * (n - 1), &shorter, 4);
        }
    }
    const BothWays loaded(bytes);
    EXPECT_EQ(loaded.fromFile.error, loaded.fromBuffer.error);
    if (loaded.fromBuffer.error.isEmpty()) {
        EXPECT_TRUE(Widened(loaded.fromFile.full) == Widened(loaded.fromBuffer.full));
    }
}

// Bytes in the middle of the strips or tiles (which come before the
// directory) overwritten.
QByteArray Damaged(QByteArray bytes)
{
    quint32 ifd = 0;
    std::memcpy(&ifd, bytes.constData() + 4, 4);
    for (quint32 i = 8 + (ifd - 8) / 2; i < 8 + (ifd - 8) / 2 + 256; ++i)
        bytes[int(i)] = char(0xFF);
    return bytes;
}

TEST(BandedTiles, ADamagedTileEndsTheLoadWithReadError)
{
    for (quint16 planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE}) {
        const QByteArray damaged = Damaged(MakeTiled({16, 3, planar, COMPRESSION_LZW, 16, 16}));
        PixelPlane full, preview;
        EXPECT_EQ(ErrorOf([&] { ReadTwo(damaged, full, preview, 16); }), "Read error!") << planar;
    }
}

TEST(BandedStrips, CompressedStripsFromAFileLoadAsFromABuffer)
{
    for (quint16 planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE})
        for (quint16 compression : {COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS}) {
            const BothWays loaded(GenerateTiff(TallRgb16(planar, compression, Height)));
            ASSERT_EQ(loaded.fromBuffer.error.toStdString(), "") << planar << ", " << compression;
            ASSERT_EQ(loaded.fromFile.error.toStdString(), "") << planar << ", " << compression;
            EXPECT_TRUE(Widened(loaded.fromFile.full) == Widened(loaded.fromBuffer.full))
                << planar << ", " << compression;
            EXPECT_TRUE(Widened(loaded.fromFile.preview) == Widened(loaded.fromBuffer.preview))
                << planar << ", " << compression;
        }
}

TEST(BandedStrips, ADamagedStripOrTileOfAFileEndsTheLoadWithReadError)
{
    for (quint16 planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE}) {
        const BothWays strips(Damaged(GenerateTiff(TallRgb16(planar, COMPRESSION_LZW, Height))));
        EXPECT_EQ(strips.fromFile.error, "Read error!") << planar;
        const BothWays tiles(Damaged(MakeTiled({16, 3, planar, COMPRESSION_LZW, 16, 16})));
        EXPECT_EQ(tiles.fromFile.error, "Read error!") << planar;
    }
}

// The fields of a grey Deflate page of one column.
void OneColumnFields(TIFF* tiff, quint32 rows)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1u);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rows);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
}

// A grey page of one column in Deflate strips of `rowsPerStrip` rows, row y
// holding value(y).
QByteArray OneColumnOf(quint32 rows, quint32 rowsPerStrip, const std::function<quint8(quint32)>& value)
{
    return LibtiffBytes::Written([&](TIFF* tiff) {
        OneColumnFields(tiff, rows);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        for (quint32 y = 0; y < rows; ++y) {
            quint8 sample = value(y);
            TIFFWriteScanline(tiff, &sample, y, 0);
        }
    });
}

// A grey Deflate page of one column, row y holding y % 251: in strips of
// 256 rows, or in tiles of 16 x 16 (the narrowest a tile may be).
QByteArray OneColumn(quint32 rows, bool tiled)
{
    if (!tiled) return OneColumnOf(rows, 256, [](quint32 y) { return quint8(y % 251); });
    return LibtiffBytes::Written([&](TIFF* tiff) {
        OneColumnFields(tiff, rows);
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16u);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16u);
        std::vector<quint8> tile(16 * 16, 0);
        for (quint32 ty = 0; ty < rows; ty += 16) {
            for (quint32 j = 0; j < 16; ++j)
                tile[j * 16] = quint8((ty + j) % 251);
            TIFFWriteTile(tiff, tile.data(), 0, ty, 0, 0);
        }
    });
}

// A page of one column, in strips or tiles, costs its channels' tables a
// look or two a tile, as its square does, not one a tile row: in the
// window with its preview and read whole alone, with the pixels the page
// holds (the alpha it lacks full).
TEST(BandedTiles, OneColumnCostsLooksPerTileNotPerRow)
{
    const quint32 rows = 16384;
    const std::uint64_t tiles = rows / quint32(DataChannel::TileSide);
    std::vector<quint8> expected;
    for (quint32 y = 0; y < rows; ++y) {
        expected.push_back(quint8(y % 251));
        expected.push_back(255);
    }
    for (bool tiled : {false, true}) {
        const QByteArray bytes = OneColumn(rows, tiled);
        for (bool preview : {false, true}) {
            const std::string name =
                std::string(tiled ? "tiles" : "strips") + (preview ? " with the preview" : "");
            PixelPlane full, small;
            const QString error = ErrorOf([&] {
                if (preview)
                    ReadTwo(bytes, full, small, 1024);
                else
                    ReadOne(bytes, full);
            });
            ASSERT_EQ(error.toStdString(), "") << name;
            for (int channel : {int(ChannelGray), int(ChannelAlpha)}) {
                const DataChannel* data = full.channelReadOnly(channel);
                ASSERT_NE(data, nullptr) << name;
                EXPECT_LE(data->tableLooks(), 2 * tiles) << name << ", channel " << channel;
            }
            EXPECT_TRUE(Samples<quint8>(full) == expected) << name;
            if (!preview) continue;
            ASSERT_EQ(small.width(), 1) << name;
            ASSERT_EQ(small.height(), int(rows / 8)) << name;
            const std::vector<quint8> picked = Samples<quint8>(small);
            bool same = true;
            for (quint32 y = 0; y < rows / 8; ++y)
                same = same && picked[2 * y] == quint8(y * 8 % 251) && picked[2 * y + 1] == 255;
            EXPECT_TRUE(same) << name;
            const DataChannel* grey = small.channelReadOnly(ChannelGray);
            ASSERT_NE(grey, nullptr) << name;
            // Each band stores its preview rows at once, a band a few tile
            // rows of the page.
            EXPECT_LE(grey->tableLooks(), 2 * tiles) << name;
        }
    }
}

// A page of one column whose tiles each hold one value becomes the shared
// tiles of those values at a look at its channels' tables per many tiles,
// as its square does, not one a tile: all of one value in one strip (the
// tiles filled without a copy each) or in many, and a value a tile. The
// bottom tile is cut by the page's edge.
TEST(BandedTiles, OneColumnOfOneValueTilesCostsLooksPerManyTiles)
{
    const quint32 rows = 65536 + 40;
    const std::uint64_t tiles = (rows + DataChannel::TileSide - 1) / DataChannel::TileSide;
    struct Case
    {
        const char* name;
        quint32 rowsPerStrip;
        std::function<quint8(quint32)> value;
    };
    const Case cases[] = {
        {"black in one strip", rows, [](quint32) { return quint8(0); }},
        {"grey in one strip", rows, [](quint32) { return quint8(7); }},
        {"grey in strips", 256, [](quint32) { return quint8(7); }},
        {"a value a tile", rows, [](quint32 y) { return quint8(y / 64 % 251); }},
    };
    for (const Case& c : cases) {
        PixelPlane full;
        const QString error = ErrorOf([&] { ReadOne(OneColumnOf(rows, c.rowsPerStrip, c.value), full); });
        ASSERT_EQ(error.toStdString(), "") << c.name;
        // Counted before anything reads the plane.
        for (int channel : {int(ChannelGray), int(ChannelAlpha)}) {
            const DataChannel* data = full.channelReadOnly(channel);
            ASSERT_NE(data, nullptr) << c.name;
            EXPECT_LE(data->tableLooks(), tiles / 4) << c.name << ", channel " << channel;
        }
        std::vector<quint8> expected;
        for (quint32 y = 0; y < rows; ++y) {
            expected.push_back(c.value(y));
            expected.push_back(255);
        }
        EXPECT_TRUE(Samples<quint8>(full) == expected) << c.name;
        for (int channel : {int(ChannelGray), int(ChannelAlpha)}) {
            const DataChannel* data = full.channelReadOnly(channel);
            bool shared = true;
            for (int i = 0; i < data->tileCount(); ++i)
                shared = shared && data->pointer_by_number(i)->refCount() > 1;
            EXPECT_TRUE(shared) << c.name << ", channel " << channel;
        }
    }
}

} // namespace
