// The DNG raw data: the codec choice, the strip and tile cursor, the raw
// plane at full size and the reduced read of previews.
#include "formats/dng/tests/DngOpen.h"
#include "formats/dng/tests/TiffBytes.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/tests/CraftedJpegs.h"

#include "formats/rawdecode/DNGPackBitsCodec.h"
#include "formats/rawdecode/Dng8Bit.h"
#include "formats/rawdecode/DngPackedRows.h"
#include "formats/rawdecode/StripJpegCodec.h"
#include "formats/rawdecode/TileJpegCodec.h"
#include "formats/rawlossy/TileLossyJpegCodec.h"
#include "formats/stream/BaseCodec.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ProgressData.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>

using namespace Qorva::Document::FileFormat;
using namespace DngTestFiles;
using Qorva::DataStorage::PixelPlane;
using Qorva::TestSupport::MessageCapture;

namespace {

struct Offsets
{
    std::vector<double> rows, columns;
};

// What the raw plane of a CFA file must hold: each active sample less its
// offsets in its RGGB colour's channel, 0 in the others.
std::vector<uint16_t> expectedCfa(const DngSpec& spec, int top, int left, int w, int h, const Offsets& o = {})
{
    const std::vector<uint16_t> samples = spec.samples.empty() ? RampSamples(spec) : spec.samples;
    std::vector<uint16_t> out(std::size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int colour = quint8(spec.cfa[(y % 2) * 2 + x % 2]);
            int v = samples[std::size_t(y + top) * spec.width + x + left];
            const auto at = [](const std::vector<double>& list, int i) {
                return i < int(list.size()) ? int(std::lround(list[std::size_t(i)])) : 0;
            };
            v -= at(o.rows, y) + at(o.columns, x);
            out[(std::size_t(y) * w + x) * 3 + colour] = uint16_t(std::clamp(v, 0, 65535));
        }
    return out;
}

QString readError(OpenedDng& file, PixelPlane& plane, Qorva::DataStorage::ProgressData* progress = nullptr)
{
    try {
        file->SetCodec();
        ReadChosenImage(*file.dng, plane, progress);
    } catch (const FileFormatError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(DngRawRead, LayoutsReadBackTheWrittenSamples)
{
    struct Case
    {
        const char* name;
        std::function<void(DngSpec&)> make;
        int top = 0, left = 0, bottom = 0, right = 0;
        Offsets offsets = {};
    };
    const std::vector<Case> cases = {
        {"16-bit strip", [](DngSpec&) {}},
        {"16-bit big-endian strips of 5 rows",
         [](DngSpec& s) {
             s.bigEndian = true;
             s.rowsPerStrip = 5;
         }},
        {"8-bit", [](DngSpec& s) { s.bits = 8; }},
        {"10-bit", [](DngSpec& s) { s.bits = 10; }},
        {"12-bit", [](DngSpec& s) { s.bits = 12; }},
        {"14 bits in 16", [](DngSpec& s) { s.bits = 14; }},
        {"PackBits 16-bit", [](DngSpec& s) { s.compression = 32773; }},
        {"PackBits 8-bit big-endian",
         [](DngSpec& s) {
             s.compression = 32773;
             s.bits = 8;
             s.bigEndian = true;
         }},
        {"lossless JPEG strips",
         [](DngSpec& s) {
             s.compression = 7;
             s.rowsPerStrip = 4;
         }},
        {"lossless JPEG tiles with padded edges",
         [](DngSpec& s) {
             s.compression = 7;
             s.tileWidth = 8;
             s.tileLength = 8;
         }},
        {"uncompressed tiles",
         [](DngSpec& s) {
             s.tileWidth = 8;
             s.tileLength = 8;
         }},
        {"margins of 3 rows and 5 columns",
         [](DngSpec& s) {
             s.rawExtra.push_back(Tag::Long(50829, {3, 5, 12, 16}));
         },
         3, 5},
        {"active area inside the first tile",
         [](DngSpec& s) {
             s.tileWidth = 8;
             s.tileLength = 8;
             s.rawExtra.push_back(Tag::Long(50829, {3, 5, 11, 15}));
         },
         3, 5, 1, 1},
        {"top margin beyond one tile",
         [](DngSpec& s) {
             s.tileWidth = 4;
             s.tileLength = 4;
             s.rawExtra.push_back(Tag::Long(50829, {5, 1, 12, 16}));
         },
         5, 1},
        {"row and column offsets, negative and short lists",
         [](DngSpec& s) {
             s.rawExtra.push_back(Tag::SRational(50715, {5, -3}));
             s.rawExtra.push_back(Tag::SRational(50716, {-10, 20, 40000}));
         },
         0, 0, 0, 0, Offsets{{-10, 20, 40000}, {5, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        spec.width = 16;
        spec.height = 12;
        c.make(spec);
        OpenedDng file(spec);
        ASSERT_TRUE(file.ReadMetaData());
        PixelPlane plane;
        ASSERT_EQ(readError(file, plane), QString());
        const int w = 16 - c.left - c.right, h = 12 - c.top - c.bottom;
        ASSERT_EQ(plane.width(), w);
        ASSERT_EQ(plane.height(), h);
        EXPECT_EQ(ColourSamples(plane), expectedCfa(spec, c.top, c.left, w, h, c.offsets));
    }
}

namespace {

// The raw directory (IFD0) with the offsets and byte counts of `segments`
// set to 0, as a sparse writer leaves out a segment of zeros.
void LeaveOut(QByteArray& file, bool big, const std::vector<int>& segments)
{
    const auto u16 = [&](int at) {
        const uchar* p = reinterpret_cast<const uchar*>(file.constData()) + at;
        return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    };
    const int ifd = int(TiffTestBytes::Get32(file, 4, big));
    for (int i = 0, n = u16(ifd); i < n; ++i) {
        const int entry = ifd + 2 + 12 * i;
        const int tag = u16(entry);
        if (tag != 273 && tag != 279 && tag != 324 && tag != 325) continue;
        const int count = int(TiffTestBytes::Get32(file, entry + 4, big));
        const int values = count == 1 ? entry + 8 : int(TiffTestBytes::Get32(file, entry + 8, big));
        for (const int segment : segments)
            if (segment < count) TiffTestBytes::Set32(file, values + 4 * segment, 0, big);
    }
}

} // namespace

// A strip or tile left out (offset 0, byte count 0), which no DNG writer
// makes, holds nothing: a file whose stored segments cannot hold its
// picture without them is damaged in every coding, refused before any
// plane of its size is made, never read as zeros (a 434-byte file of
// left-out segments would cost a plane of 16384² zeros) nor as the bytes at
// the start of the file. The same file with its segments stored reads.
TEST(DngRawRead, SegmentsLeftOutAreDamage)
{
    struct Case
    {
        const char* name;
        int compression, rowsPerStrip, tile;
        std::vector<int> leftOut;
    };
    const Case cases[] = {
        {"uncompressed strips", 1, 4, 0, {1}},
        {"PackBits strips", 32773, 4, 0, {2}},
        {"lossless JPEG strips, the first left out", 7, 4, 0, {0}},
        {"lossless JPEG strips", 7, 4, 0, {1}},
        {"uncompressed tiles", 1, 0, 8, {1, 2}},
        {"lossless JPEG tiles", 7, 0, 8, {0, 3}},
        {"every uncompressed strip", 1, 4, 0, {0, 1, 2}},
        {"every lossless JPEG tile", 7, 0, 8, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        spec.width = 16;
        spec.height = 12;
        spec.rawInIfd0 = true;
        spec.compression = c.compression;
        spec.rowsPerStrip = c.rowsPerStrip;
        spec.tileWidth = spec.tileLength = c.tile;
        spec.samples = RampSamples(spec);
        const QByteArray stored = MakeDng(spec);
        {
            OpenedDng file(stored);
            ASSERT_TRUE(file.ReadMetaData());
            PixelPlane plane;
            ASSERT_EQ(readError(file, plane), QString());
            EXPECT_EQ(ColourSamples(plane), expectedCfa(spec, 0, 0, spec.width, spec.height));
        }
        QByteArray bytes = stored;
        LeaveOut(bytes, spec.bigEndian, c.leftOut);
        OpenedDng file(bytes);
        ASSERT_TRUE(file.ReadMetaData());
        QString error;
        try {
            file->SetCodec();
            file->CheckDataPresent();
        } catch (const FileFormatError& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, QString("Damaged file!"));
    }
}

TEST(DngRawRead, SumsSaturateAndLinearSamplesKeepTheirScale)
{
    // A bright sample raised by a negative row offset stays at 65535.
    DngSpec bright;
    bright.width = 2;
    bright.height = 2;
    bright.samples = {65530, 100, 200, 300};
    bright.rawExtra.push_back(Tag::SRational(50716, {-10}));
    OpenedDng a(bright);
    ASSERT_TRUE(a.ReadMetaData());
    PixelPlane plane;
    ASSERT_EQ(readError(a, plane), QString());
    EXPECT_EQ(ColourSamples(plane)[0], 65535);

    // Three 8-bit samples a pixel: 255 stays 255.
    DngSpec linear;
    linear.width = 2;
    linear.height = 1;
    linear.spp = 3;
    linear.bits = 8;
    linear.linear = true;
    linear.samples = {255, 0, 7, 1, 2, 3};
    OpenedDng b(linear);
    ASSERT_TRUE(b.ReadMetaData());
    ASSERT_EQ(readError(b, plane), QString());
    EXPECT_EQ(ColourSamples(plane), (std::vector<uint16_t>{255, 0, 7, 1, 2, 3}));
}

TEST(DngRawRead, LinearDataDeeperThanEightBitsKeepsItsHighBits)
{
    // 10- and 12-bit samples through the 8-bit reader would lose everything
    // above the low byte.
    for (int bits : {10, 12}) {
        SCOPED_TRACE(bits);
        DngSpec linear;
        linear.width = 4;
        linear.height = 2;
        linear.spp = 3;
        linear.bits = bits;
        linear.linear = true;
        OpenedDng file(linear);
        ASSERT_TRUE(file.ReadMetaData());
        PixelPlane plane;
        ASSERT_EQ(readError(file, plane), QString());
        EXPECT_EQ(ColourSamples(plane), RampSamples(linear));
    }
}

TEST(DngRawRead, PairSwap)
{
    // The widened layout with a black level repeating every pixel: the
    // two columns of each pair trade places.
    DngSpec exr;
    exr.width = 2;
    exr.height = 2;
    exr.spp = 2;
    exr.cfaLayout = 1;
    exr.samples = {1, 2, 3, 4, 5, 6, 7, 8};
    exr.rawExtra.push_back(Tag::Short(50713, {1, 1}));
    OpenedDng a(exr);
    ASSERT_TRUE(a.ReadMetaData());
    ASSERT_TRUE(a->blackRepeatSingle);
    PixelPlane plane;
    ASSERT_EQ(readError(a, plane), QString());
    ASSERT_EQ(plane.width(), 4);
    const std::vector<uint16_t> px = ColourSamples(plane);
    // Row 0: columns 0 and 1 hold photosite 0's samples (red), swapped.
    EXPECT_EQ(px[0], 2);
    EXPECT_EQ(px[3], 1);
    EXPECT_EQ(px[3 * 2 + 1], 4); // photosite 1 is green
    EXPECT_EQ(px[3 * 3 + 1], 3);

    // An odd row leaves its last pixel in place.
    DngSpec odd;
    odd.width = 5;
    odd.height = 2;
    odd.samples = {10, 11, 12, 13, 14, 20, 21, 22, 23, 24};
    OpenedDng b(odd);
    ASSERT_TRUE(b.ReadMetaData());
    b->blackRepeatSingle = true;
    ASSERT_EQ(readError(b, plane), QString());
    const std::vector<uint16_t> row = ColourSamples(plane);
    EXPECT_EQ(row[0 * 3 + 1], 11); // the green of column 1 now at column 0
    EXPECT_EQ(row[1 * 3 + 0], 10);
    EXPECT_EQ(row[4 * 3 + 0], 14);
}

TEST(DngRawRead, DataEndingEarly)
{
    // Strips: the rows read stay, the rest are zero, no error.
    DngSpec strips;
    strips.cutAtEnd = 20;
    OpenedDng a(strips);
    ASSERT_TRUE(a.ReadMetaData());
    PixelPlane plane;
    ASSERT_EQ(readError(a, plane), QString());
    std::vector<uint16_t> expected = expectedCfa(strips, 0, 0, 8, 6);
    std::fill(expected.begin() + 4 * 8 * 3, expected.end(), 0);
    EXPECT_EQ(ColourSamples(plane), expected);

    // Tiles: "Read error!".
    DngSpec tiles;
    tiles.tileWidth = tiles.tileLength = 4;
    tiles.cutAtEnd = 20;
    OpenedDng b(tiles);
    ASSERT_TRUE(b.ReadMetaData());
    EXPECT_EQ(readError(b, plane), "Read error!");

    // Lossless JPEG tiles, decoded ahead in batches: a short last tile still
    // fails the read, full and reduced.
    tiles.width = 64;
    tiles.height = 48;
    tiles.compression = 7;
    OpenedDng c(tiles);
    ASSERT_TRUE(c.ReadMetaData());
    EXPECT_EQ(readError(c, plane), "Read error!");
    OpenedDng d(tiles);
    ASSERT_TRUE(d.ReadMetaData());
    d->SetCodec();
    EXPECT_THROW(ReadChosenReducedImage(*d.dng, plane), FileFormatError);
}

TEST(DngRawRead, ManyLosslessJpegTilesReadAsUncompressedTiles)
{
    // Hundreds of tiles, more than one batch of the tiles decoded ahead,
    // with an active area that starts inside the first tile row and column;
    // uncompressed tiles go through the file's cursor one at a time.
    DngSpec plain;
    plain.width = 200;
    plain.height = 124;
    plain.bits = 14;
    plain.tileWidth = 6;
    plain.tileLength = 4;
    plain.samples.resize(std::size_t(plain.width) * plain.height);
    for (std::size_t i = 0; i < plain.samples.size(); ++i)
        plain.samples[i] = uint16_t((i * 7919) % 16384);
    plain.rawExtra.push_back(Tag::Long(50829, {2, 3, 122, 197}));
    DngSpec tiles = plain;
    tiles.compression = 7;

    const std::vector<std::pair<const char*, bool>> reads = {{"full", false}, {"reduced", true}};
    for (const auto& [name, reduced] : reads) {
        SCOPED_TRACE(name);
        PixelPlane expected, plane;
        OpenedDng a(plain), b(tiles);
        ASSERT_TRUE(a.ReadMetaData());
        ASSERT_TRUE(b.ReadMetaData());
        a->SetCodec();
        b->SetCodec();
        if (reduced) {
            ReadChosenReducedImage(*a.dng, expected);
            ReadChosenReducedImage(*b.dng, plane);
        } else {
            ReadChosenImage(*a.dng, expected);
            ReadChosenImage(*b.dng, plane);
        }
        ASSERT_EQ(plane.size(), expected.size());
        EXPECT_EQ(ColourSamples(plane), ColourSamples(expected));
    }
}

namespace {

// The little-endian 16-bit samples of `rows` rows of a tile `tileWidth`
// wide holding the spec's ramp in its first spec.width columns (0 beyond).
QByteArray TileRowsHoldingTheRamp(const DngSpec& spec, int tileWidth, int rows)
{
    const std::vector<uint16_t> ramp = RampSamples(spec);
    QByteArray bytes(tileWidth * rows * 2, '\0');
    for (int y = 0; y < std::min(rows, spec.height); ++y)
        for (int x = 0; x < spec.width; ++x) {
            const uint16_t v = ramp[std::size_t(y * spec.width + x)];
            bytes[(y * tileWidth + x) * 2] = char(v & 0xFF);
            bytes[(y * tileWidth + x) * 2 + 1] = char(v >> 8);
        }
    return bytes;
}

QString reducedReadError(OpenedDng& file, PixelPlane& plane)
{
    try {
        file->SetCodec();
        ReadChosenReducedImage(*file.dng, plane);
    } catch (const FileFormatError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// A tile may reach far past a small sensor: valid tiles of 256 x 256 over
// 16 x 16 and 20 x 12 photosites, and of 256 x 64 down 300 rows (lossless
// JPEG decoded ahead in batches), give the planes of the same samples in
// one strip, at full and at reduced size, in every compression.
TEST(DngRawRead, TilesLargerThanTheirSensorReadLikeStrips)
{
    struct Case
    {
        int width, height, tileWidth, tileLength, compression, bits;
    } const cases[] = {
        {16, 16, 256, 256, 1, 16},    {16, 16, 256, 256, 7, 16}, {20, 12, 256, 256, 32773, 16},
        {20, 12, 256, 256, 1, 12},    {20, 12, 256, 256, 1, 8},  {20, 300, 256, 64, 7, 14},
        {20, 300, 256, 64, 32773, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << " in tiles of " << c.tileWidth << " x "
                     << c.tileLength << ", compression " << c.compression << ", " << c.bits << " bits");
        DngSpec strip;
        strip.width = c.width;
        strip.height = c.height;
        strip.compression = c.compression;
        strip.bits = c.bits;
        DngSpec tiled = strip;
        tiled.tileWidth = c.tileWidth;
        tiled.tileLength = c.tileLength;
        for (const bool reduced : {false, true}) {
            OpenedDng a(strip), b(tiled);
            ASSERT_TRUE(a.ReadMetaData());
            ASSERT_TRUE(b.ReadMetaData());
            PixelPlane expected, plane;
            ASSERT_EQ(reduced ? reducedReadError(a, expected) : readError(a, expected), QString());
            ASSERT_EQ(reduced ? reducedReadError(b, plane) : readError(b, plane), QString()) << reduced;
            ASSERT_EQ(plane.size(), expected.size());
            EXPECT_EQ(ColourSamples(plane), ColourSamples(expected)) << reduced;
        }
    }

    // A lossy tile of 256 x 256 over 16 x 16 linear pixels: its top-left
    // corner, as the whole tile decodes.
    const QByteArray jpeg = jpegtest::encode(256, 256, 3, JCS_RGB, jpegtest::pattern(256, 256, 3));
    const quint64 tileBytes = 256 * 256 * 3;
    // The first `bytes` of the tile through a codec held to `tile` bytes.
    auto decoded = [&](quint64 tile, quint32 bytes, qint32& got) {
        QByteArray data = jpeg;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4949);
        stream.SetCodec(boost::make_shared<Codecs::TileLossyJpegCodec>(&stream, tile));
        std::vector<quint8> out(bytes);
        got = stream.ReadDecoded(out.data(), bytes);
        return out;
    };
    qint32 got = 0;
    const std::vector<quint8> whole = decoded(0, quint32(tileBytes), got);
    ASSERT_EQ(got, qint32(tileBytes));
    // A buffer ending inside a scanline gets the start of it; a frame past
    // the declared tile is refused however little is asked for.
    EXPECT_EQ(decoded(tileBytes, 1000, got), std::vector<quint8>(whole.begin(), whole.begin() + 1000));
    EXPECT_EQ(got, 1000);
    decoded(tileBytes - 1, 1000, got);
    EXPECT_EQ(got, 0);
    DngSpec lossy;
    lossy.width = lossy.height = 16;
    lossy.spp = 3;
    lossy.linear = true;
    lossy.bits = 8;
    lossy.compression = 34892;
    lossy.tileWidth = lossy.tileLength = 256;
    lossy.segments = {jpeg};
    OpenedDng file(lossy);
    ASSERT_TRUE(file.ReadMetaData());
    PixelPlane plane;
    ASSERT_EQ(readError(file, plane), QString());
    std::vector<uint16_t> corner;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 * 3; ++x)
            corner.push_back(whole[std::size_t(y * 256 * 3 + x)]);
    EXPECT_EQ(ColourSamples(plane), corner);
}

// The raw data of 16 x 16 photosites in one tile declared 4,096 or 8,192
// a side: of such a tile only the 16 rows the sensor covers are made, and
// only where its stored bytes can fill them. A few hundred bytes cannot,
// in any compression: the picture is too large to open, at full and
// reduced size, before a buffer of the tile's size (128 MiB of samples and
// three times that in pixels at 8,192) was made to find the data short.
// Uncompressed rows that hold exactly the 16 rows open with their samples;
// a byte fewer is too large to open.
TEST(DngRawRead, TilesTheirBytesCannotFillAreTooLargeToOpen)
{
    DngSpec small;
    small.width = small.height = 16;
    const std::vector<uint16_t> ramp = RampSamples(small);
    const QByteArray plain = TileRowsHoldingTheRamp(small, 16, 16);
    struct Case
    {
        const char* name;
        int compression;
        QByteArray segment;
    } const cases[] = {
        {"uncompressed", 1, plain},
        {"PackBits", 32773, EncodePackBits(plain)},
        {"lossless JPEG", 7, EncodeLosslessJpeg(ramp, 16, 16, 1, 16)},
    };
    for (const int side : {4096, 8192})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", tile of " << side);
            DngSpec spec = small;
            spec.compression = c.compression;
            spec.tileWidth = spec.tileLength = side;
            spec.segments = {c.segment};
            ASSERT_LT(MakeDng(spec).size(), 2048);
            PixelPlane plane;
            OpenedDng full(spec), reduced(spec);
            ASSERT_TRUE(full.ReadMetaData());
            ASSERT_TRUE(reduced.ReadMetaData());
            EXPECT_EQ(readError(full, plane), "The picture is too large to open!");
            EXPECT_EQ(reducedReadError(reduced, plane), "The picture is too large to open!");
        }

    // A lossy tile's decoder may hold its whole frame: a progressive one of
    // 4,096 x 4,096 in a few hundred bytes of arithmetic-coded scans, which
    // the declared tile holds, would keep 32 MiB of coefficients for 16 x 16
    // pixels.
    DngSpec lossy = small;
    lossy.spp = 3;
    lossy.linear = true;
    lossy.bits = 8;
    lossy.compression = 34892;
    lossy.tileWidth = lossy.tileLength = 4096;
    lossy.segments = {jpegcrafted::progressiveDeclaring(4096, 4096, 3, true)};
    for (const bool reduced : {false, true}) {
        OpenedDng file(lossy);
        ASSERT_TRUE(file.ReadMetaData());
        PixelPlane plane;
        EXPECT_EQ(reduced ? reducedReadError(file, plane) : readError(file, plane),
                  "The picture is too large to open!");
    }

    DngSpec spec = small;
    spec.tileWidth = spec.tileLength = 8192;
    spec.segments = {TileRowsHoldingTheRamp(small, 8192, 16)};
    OpenedDng rows(spec);
    ASSERT_TRUE(rows.ReadMetaData());
    PixelPlane plane;
    ASSERT_EQ(readError(rows, plane), QString());
    EXPECT_EQ(ColourSamples(plane), expectedCfa(small, 0, 0, 16, 16));
    spec.segments[0].chop(1);
    OpenedDng shortRows(spec);
    ASSERT_TRUE(shortRows.ReadMetaData());
    EXPECT_EQ(readError(shortRows, plane), "The picture is too large to open!");
}

TEST(DngRawRead, CancellationStopsTheRead)
{
    for (int tile : {0, 4}) {
        DngSpec spec;
        spec.tileWidth = spec.tileLength = tile;
        OpenedDng file(spec);
        ASSERT_TRUE(file.ReadMetaData());
        Qorva::DataStorage::ProgressData progress;
        progress.stop = true;
        PixelPlane plane;
        EXPECT_EQ(readError(file, plane, &progress), "Canceled by user");
        EXPECT_TRUE(progress.isolationStack.isEmpty());
    }
}

TEST(DngCodecs, ChoiceTable)
{
    struct Case
    {
        int compression, bits;
        bool tiled;
        const std::type_info& codec;
    };
    const std::vector<Case> cases = {
        {1, 16, false, typeid(Codecs::BaseCodec)},
        {1, 14, false, typeid(Codecs::BaseCodec)},
        {1, 12, false, typeid(Codecs::DngPackedRows)},
        {1, 10, true, typeid(Codecs::DngPackedRows)},
        {1, 8, false, typeid(Codecs::Dng8Bit)},
        {32773, 8, false, typeid(Codecs::DNGPackBitsCodec)},
        {32773, 16, true, typeid(Codecs::DNGPackBitsCodec)},
        {7, 16, false, typeid(Codecs::StripJpegCodec)},
        {7, 16, true, typeid(Codecs::TileJpegCodec)},
        {34892, 8, true, typeid(Codecs::TileLossyJpegCodec)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compression * 100 + c.bits);
        DngSpec spec;
        spec.compression = c.compression;
        spec.bits = c.bits;
        if (c.tiled) spec.tileWidth = spec.tileLength = 4;
        OpenedDng file(spec);
        ASSERT_TRUE(file.ReadMetaData());
        file->SetCodec();
        const Codecs::BaseCodec& codec = *file->GetCodec();
        EXPECT_EQ(std::string(typeid(codec).name()), std::string(c.codec.name()));
    }
}

TEST(DngCodecs, PackedSamplesOfEveryDepthWithRowsPaddedToAByte)
{
    // 15 x 5 samples: at 10, 11, 12 and 14 bits no row ends on a byte, nor
    // does a tile row of 5; each row starts on a new byte in both.
    struct Case
    {
        int bits;
        bool bigEndian;
        int tile;
    } const cases[] = {{10, false, 0}, {11, true, 0},  {12, false, 0}, {14, false, 0},
                       {14, true, 0},  {14, false, 5}, {12, true, 5},  {13, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits * 100 + c.tile * 10 + c.bigEndian);
        DngSpec spec;
        spec.width = 15;
        spec.height = 5;
        spec.bits = c.bits;
        spec.packed14 = true;
        spec.bigEndian = c.bigEndian;
        spec.tileWidth = spec.tileLength = c.tile;
        OpenedDng file(spec);
        ASSERT_TRUE(file.ReadMetaData());
        EXPECT_EQ(file->whiteLevel, (1 << c.bits) - 1);
        PixelPlane plane;
        ASSERT_EQ(readError(file, plane), QString());
        EXPECT_EQ(ColourSamples(plane), expectedCfa(spec, 0, 0, 15, 5));
    }
}

TEST(DngCodecs, DepthsAndCompressionsWithoutACodecAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(DngSpec&)> make;
        const char* error;
    } const cases[] = {
        {"24-bit samples", [](DngSpec& s) { s.rawExtra.push_back(Tag::Short(258, {24})); },
         "Unsupported bit depth!"},
        {"no bits at all", [](DngSpec& s) { s.rawExtra.push_back(Tag::Short(258, {0})); },
         "Unsupported bit depth!"},
        {"floating-point samples", [](DngSpec& s) { s.rawExtra.push_back(Tag::Short(339, {3})); },
         "Unsupported bit depth!"},
        {"PackBits of 12-bit samples",
         [](DngSpec& s) {
             s.compression = 32773;
             s.bits = 12;
         },
         "Unsupported bit depth!"},
        {"an unknown compression", [](DngSpec& s) { s.compression = 34713; },
         "Unsupported compression: 34713"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        c.make(spec);
        OpenedDng file(spec);
        ASSERT_TRUE(file.ReadMetaData());
        PixelPlane plane;
        EXPECT_EQ(readError(file, plane), QString(c.error));
    }
}

TEST(DngCodecs, JpegStripsStartAtStripZero)
{
    DngSpec spec;
    spec.compression = 7;
    spec.rowsPerStrip = 3;
    OpenedDng file(spec);
    ASSERT_TRUE(file.ReadMetaData());
    file->SetCodec();
    EXPECT_EQ(file->segmentIndex, 1);
    EXPECT_EQ(file->rowsInSegment, 0);
    std::vector<unsigned short> row(8);
    for (int y = 0; y < 3; ++y)
        ASSERT_TRUE(file->ReadScanline(row.data(), 8));
    EXPECT_EQ(file->segmentIndex, 1);
    ASSERT_TRUE(file->ReadScanline(row.data(), 8));
    EXPECT_EQ(file->segmentIndex, 2);
    EXPECT_EQ(row[0], RampSamples(spec)[3 * 8]);
}

TEST(DngCodecs, TilesServeOneCallEach)
{
    DngSpec spec;
    spec.width = 16;
    spec.height = 12;
    spec.tileWidth = spec.tileLength = 8;
    OpenedDng file(spec);
    ASSERT_TRUE(file.ReadMetaData());
    file->SetCodec();
    std::vector<unsigned short> tile(64);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(file->ReadScanline(tile.data(), 64)) << i;
    EXPECT_FALSE(file->ReadScanline(tile.data(), 64));
}

TEST(DngCodecs, OldVersionsReadBitsAfterLength16)
{
    // The first sample is 0, 32768 below its prediction: a difference of
    // length 16, written without further bits as DNG 1.1 files do.
    DngSpec spec;
    spec.width = spec.height = 4;
    spec.tileWidth = spec.tileLength = 4;
    spec.compression = 7;
    spec.samples = std::vector<uint16_t>(16, 1000);
    spec.samples[0] = 0;
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {QByteArray("\1\0\0\0", 4), false}, {QByteArray("\1\1\0\0", 4), true}, {QByteArray(), true}};
    for (const auto& [version, exact] : cases) {
        SCOPED_TRACE(version.toHex().constData());
        spec.dngVersion = version;
        OpenedDng file(spec);
        ASSERT_TRUE(file.ReadMetaData());
        PixelPlane plane;
        const QString error = readError(file, plane);
        const bool same = error.isEmpty() && ColourSamples(plane) == expectedCfa(spec, 0, 0, 4, 4);
        EXPECT_EQ(same, exact);
    }
}

TEST(DngReducedRead, CellsOfStripsAndTiles)
{
    DngSpec spec;
    spec.width = spec.height = 4;
    spec.samples = {100, 11,  101, 12,  //
                    13,  200, 14,  201, //
                    102, 15,  103, 16,  //
                    17,  202, 18,  203};
    spec.rawExtra.push_back(Tag::SRational(50715, {1}));
    OpenedDng strips(spec);
    ASSERT_TRUE(strips.ReadMetaData());
    strips->SetCodec();
    PixelPlane plane;
    ReadChosenReducedImage(*strips.dng, plane);
    ASSERT_EQ(plane.width(), 2);
    ASSERT_EQ(plane.height(), 2);
    // Red, the mean of the two greens (halves rounded up), blue; column 0
    // less its offset of 1.
    EXPECT_EQ(ColourSamples(plane),
              (std::vector<uint16_t>{99, 12, 200, 101, 13, 201, 101, 16, 202, 103, 17, 203}));

    // The same cells from tiles: both greens, not the second row's alone.
    const std::vector<uint16_t> fromStrips = ColourSamples(plane);
    spec.tileWidth = spec.tileLength = 4;
    OpenedDng tiles(spec);
    ASSERT_TRUE(tiles.ReadMetaData());
    tiles->SetCodec();
    ReadChosenReducedImage(*tiles.dng, plane);
    EXPECT_EQ(ColourSamples(plane), fromStrips);

    // Every layout's tiles give its strips' cells: the four pixels of linear
    // data and both samples of a widened photosite, not the last one alone.
    struct Case
    {
        const char* name;
        bool linear;
        int spp, cfaLayout;
    };
    for (const Case& c :
         {Case{"Bayer", false, 1, 0}, Case{"linear", true, 3, 0}, Case{"widened two-sample", false, 2, 1}}) {
        SCOPED_TRACE(c.name);
        DngSpec ramp;
        ramp.width = 32;
        ramp.height = 12;
        ramp.linear = c.linear;
        ramp.spp = c.spp;
        ramp.cfaLayout = c.cfaLayout;
        std::vector<uint16_t> cells[2];
        for (const int tile : {0, 16}) {
            ramp.tileWidth = ramp.tileLength = tile;
            OpenedDng file(ramp);
            ASSERT_TRUE(file.ReadMetaData());
            file->SetCodec();
            ReadChosenReducedImage(*file.dng, plane);
            cells[tile ? 1 : 0] = ColourSamples(plane);
        }
        ASSERT_FALSE(cells[0].empty());
        EXPECT_EQ(cells[1], cells[0]);
    }
}

TEST(DngReducedRead, AFlatGreyThumbnailIsGreyAndStripsAgreeWithTiles)
{
    // A thumbnail made from the raw data has every channel at one scale:
    // summing a Bayer cell's two greens tinted it, and summing linear or
    // two-sample data pushed it past the white level.
    struct Case
    {
        const char* name;
        bool linear;
        int spp, cfaLayout, width;
    };
    const std::vector<Case> cases = {
        {"Bayer", false, 1, 0, 64}, {"linear", true, 3, 0, 64}, {"widened two-sample", false, 2, 1, 128}};
    for (const Case& c : cases) {
        std::vector<uint16_t> first;
        for (const int tile : {0, 16}) {
            SCOPED_TRACE(std::string(c.name) + (tile ? ", tiles" : ", strips"));
            DngSpec spec;
            spec.width = c.width;
            spec.height = 48;
            spec.bits = 12;
            spec.whiteLevel = 4095;
            spec.linear = c.linear;
            spec.spp = c.spp;
            spec.cfaLayout = c.cfaLayout;
            spec.samples.assign(std::size_t(spec.width) * spec.height * spec.spp, 1000);
            spec.tileWidth = spec.tileLength = tile;
            OpenedDng file(spec);
            ASSERT_TRUE(file.ReadMetaData());
            PixelPlane plane;
            ASSERT_TRUE(file->LoadThumbnail(file.root, plane, 32, nullptr));
            const std::vector<uint16_t> px = ColourSamples(plane);
            ASSERT_GE(px.size(), 3u);
            EXPECT_GT(px[0], 0);
            EXPECT_LT(px[0], 65000);
            EXPECT_EQ(px[1], px[0]);
            EXPECT_EQ(px[2], px[0]);
            if (first.empty())
                first = px;
            else
                EXPECT_EQ(px, first);
        }
    }
}

TEST(DngReducedRead, StripsEndingEarlyKeepTheCellsRead)
{
    // Three bands of reduced rows; the data ends inside the second band, in
    // the second line of cell row 124 (cut into row 249, one line short).
    // The 45-degree layout's cells need one line: row 124 of them stays.
    const std::vector<std::pair<int, int>> layouts = {{0, 124}, {2, 125}};
    for (const auto& [layout, kept] : layouts) {
        SCOPED_TRACE(layout);
        DngSpec whole;
        whole.width = 20;
        whole.height = 300;
        whole.cfaLayout = layout;
        if (layout == 2) {
            whole.cfa = QByteArray("\0\1\1\2\1\2\0\1\0\1\1\2\1\2\0\1", 16);
            whole.cfaRows = whole.cfaCols = 4;
        }
        DngSpec cut = whole;
        cut.cutAtEnd = 40 * 50 + 10;
        PixelPlane expected, plane;
        OpenedDng a(whole), b(cut);
        ASSERT_TRUE(a.ReadMetaData());
        ASSERT_TRUE(b.ReadMetaData());
        a->SetCodec();
        b->SetCodec();
        ReadChosenReducedImage(*a.dng, expected);
        ReadChosenReducedImage(*b.dng, plane);
        ASSERT_EQ(plane.size(), expected.size());
        std::vector<uint16_t> want = ColourSamples(expected);
        const std::size_t rowSamples = std::size_t(expected.width()) * 3;
        std::fill(want.begin() + std::ptrdiff_t(rowSamples * std::size_t(kept)), want.end(), 0);
        EXPECT_EQ(ColourSamples(plane), want);
    }
}

TEST(DngReducedRead, SizesAndLayouts)
{
    DngSpec seven;
    seven.width = seven.height = 7;
    OpenedDng a(seven);
    ASSERT_TRUE(a.ReadMetaData());
    a->SetCodec();
    PixelPlane plane;
    ReadChosenReducedImage(*a.dng, plane);
    EXPECT_EQ(plane.width(), 3);
    EXPECT_EQ(plane.height(), 3);

    // A single pixel has no whole cell: an empty plane, no read past it.
    DngSpec one;
    one.width = one.height = 1;
    OpenedDng single(one);
    ASSERT_TRUE(single.ReadMetaData());
    single->SetCodec();
    ReadChosenReducedImage(*single.dng, plane);
    EXPECT_EQ(plane.width(), 0);
    EXPECT_EQ(plane.height(), 0);

    // Staggered: K = 4, red from 4c, blue from 4c + 2, green from 4c + 3.
    DngSpec staggered;
    staggered.width = 8;
    staggered.height = 4;
    staggered.cfaLayout = 2;
    staggered.cfaRows = staggered.cfaCols = 4;
    staggered.cfa = QByteArray("\0\1\2\1\2\1\0\1\0\1\2\1\2\1\0\1", 16);
    OpenedDng b(staggered);
    ASSERT_TRUE(b.ReadMetaData());
    b->SetCodec();
    ReadChosenReducedImage(*b.dng, plane);
    ASSERT_EQ(plane.width(), 2);
    ASSERT_EQ(plane.height(), 2);
    const std::vector<uint16_t> s = RampSamples(staggered);
    const std::vector<uint16_t> px = ColourSamples(plane);
    EXPECT_EQ(px[3 + 0], s[4]);
    EXPECT_EQ(px[3 + 1], s[7]);
    EXPECT_EQ(px[3 + 2], s[6]);

    // The widened two-sample layout: a quarter of the widened width, the
    // two samples of each photosite averaged into its colour.
    DngSpec exr;
    exr.width = 8;
    exr.height = 6;
    exr.spp = 2;
    exr.cfaLayout = 1;
    OpenedDng c(exr);
    ASSERT_TRUE(c.ReadMetaData());
    c->SetCodec();
    ReadChosenReducedImage(*c.dng, plane);
    EXPECT_EQ(plane.width(), 4);
    EXPECT_EQ(plane.height(), 3);
    const std::vector<uint16_t> e = RampSamples(exr);
    const std::vector<uint16_t> cell = ColourSamples(plane);
    EXPECT_EQ(cell[0], (e[0] + e[1] + 1) / 2);
    EXPECT_EQ(cell[2], (e[8 * 2 + 2] + e[8 * 2 + 3] + 1) / 2);
}

TEST(DngReducedRead, CellsAgreeWithThePerSamplePlacement)
{
    // A column offset list of zeros changes no sample but sends every cell
    // through the per-sample placement: both must give the same cells, with
    // row offsets, strips, odd tile sizes, crops at any column and the
    // staggered layout.
    struct Case
    {
        const char* name;
        int tileWidth, tileLength, left, compression, layout;
    };
    const std::vector<Case> cases = {
        {"even tiles, no crop", 16, 4, 0, 1, 0}, {"odd tile width, odd crop", 7, 5, 3, 1, 0},
        {"crop beyond one tile", 6, 4, 8, 1, 0}, {"lossless JPEG tiles", 9, 6, 1, 7, 0},
        {"staggered layout", 16, 5, 2, 1, 2},    {"staggered, odd tiles and crop", 11, 5, 5, 7, 2},
        {"strips, no crop", 0, 0, 0, 1, 0},      {"strips, odd crop", 0, 0, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        spec.width = 203;
        spec.height = 131;
        spec.bits = 14;
        spec.tileWidth = c.tileWidth;
        spec.tileLength = c.tileLength;
        spec.compression = c.compression;
        spec.samples.resize(std::size_t(spec.width) * spec.height);
        for (std::size_t i = 0; i < spec.samples.size(); ++i)
            spec.samples[i] = uint16_t((i * 7919 + i / 7) % 16384);
        spec.rawExtra.push_back(Tag::Long(50829, {3, double(c.left), 128, 200}));
        spec.rawExtra.push_back(Tag::SRational(50716, {-10, 20, 400, 7}));
        if (c.layout == 2) {
            spec.cfaLayout = 2;
            spec.cfa = QByteArray("\0\1\1\2\1\2\0\1\0\1\1\2\1\2\0\1", 16);
            spec.cfaRows = spec.cfaCols = 4;
        }
        DngSpec zeros = spec;
        zeros.rawExtra.push_back(Tag::SRational(50715, {0}));
        PixelPlane expected, plane;
        OpenedDng a(zeros), b(spec);
        ASSERT_TRUE(a.ReadMetaData());
        ASSERT_TRUE(b.ReadMetaData());
        ASSERT_FALSE(a->blackLevelDeltaH.empty());
        a->SetCodec();
        b->SetCodec();
        ReadChosenReducedImage(*a.dng, expected);
        ReadChosenReducedImage(*b.dng, plane);
        ASSERT_EQ(plane.size(), expected.size());
        EXPECT_EQ(ColourSamples(plane), ColourSamples(expected));
    }
}

// A 256 x 256 lossy RGB file whose one tile or strip is a progressive JPEG
// declaring 2048 x 2048 in a thousand empty scans: the frame is held to the
// tile or strip it fills before the decoder starts, at full and at reduced
// size (the file dialog's thumbnail), so that none of its scans is read
// (libjpeg would warn of their missing data).
TEST(DngLossy, FramesPastTheirTileOrStripAreRefusedBeforeTheirScans)
{
    for (const bool arithmetic : {false, true})
        for (const bool tiled : {true, false})
            for (const bool reduced : {false, true}) {
                SCOPED_TRACE(std::string(tiled ? "tile" : "strip") + (reduced ? ", reduced" : "") +
                             (arithmetic ? ", arithmetic" : ""));
                DngSpec spec;
                spec.width = spec.height = 256;
                spec.spp = 3;
                spec.linear = true;
                spec.bits = 8;
                spec.compression = 34892;
                if (tiled) spec.tileWidth = spec.tileLength = 256;
                spec.segments = {jpegcrafted::progressiveDeclaring(2048, 2048, 1000, arithmetic)};
                MessageCapture log;
                OpenedDng file(spec);
                ASSERT_TRUE(file.ReadMetaData());
                PixelPlane plane;
                try {
                    file->SetCodec();
                    if (reduced)
                        ReadChosenReducedImage(*file.dng, plane);
                    else
                        ReadChosenImage(*file.dng, plane);
                } catch (const FileFormatError&) {
                }
                const QStringList decoded = log.all().filter("libjpeg");
                EXPECT_TRUE(decoded.isEmpty()) << decoded.join('\n').toStdString();
            }
}

// A lossy RGB file of 64 tiles (or strips) of 256 x 256 that all name one
// grey JPEG of scans holding nothing, of few enough scans to be read whole
// alone: what its repeated scans walk comes out of one account of the
// file's bytes for every decode over the file, which pays for the first
// tile and not for the next, so that the read ends incomplete with
// the decoder's note of scans left out rather than walking every tile. The
// same layout validly coded, each tile a progressive JPEG of its own, is
// read whole, at full and at reduced size.
TEST(DngLossy, TilesNamingOneJpegOfEmptyScansShareOneAccountOfTheFile)
{
    constexpr int side = 256, count = 64;
    const quint64 blocks = (side / 8) * (side / 8);
    std::vector<QByteArray> valid;
    for (int i = 0; i < count; ++i) {
        QByteArray samples = jpegtest::pattern(side, side, 3);
        samples[i] = char(i);
        valid.push_back(jpegtest::encode(side, side, 3, JCS_RGB, samples,
                                         [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); }));
    }
    const auto makeFile = [&](bool tiled, const std::vector<QByteArray>& segments) {
        DngSpec spec;
        spec.spp = 3;
        spec.linear = true;
        spec.bits = 8;
        spec.compression = 34892;
        spec.width = tiled ? side * 8 : side;
        spec.height = tiled ? side * 8 : side * count;
        if (tiled)
            spec.tileWidth = spec.tileLength = side;
        else
            spec.rowsPerStrip = side;
        spec.segments = segments;
        spec.oneSegmentForAll = segments.size() == 1;
        return MakeDng(spec);
    };
    for (const bool tiled : {true, false})
        for (const bool reduced : {false, true})
            for (const bool shared : {true, false}) {
                SCOPED_TRACE(std::string(tiled ? "tiles" : "strips") + (reduced ? ", reduced" : "") +
                             (shared ? ", one JPEG named by all" : ", validly coded"));
                QByteArray bytes = shared ? QByteArray() : makeFile(tiled, valid);
                if (shared) {
                    // The JPEG of the most scans whose walks the file's bytes
                    // pay for once, and not twice.
                    quint64 past = 0;
                    for (int scans = jpegcrafted::RepeatedAcSteps + 1; scans < 1000; ++scans) {
                        const QByteArray file = makeFile(tiled, {jpegcrafted::repeatedAcScans(side, scans)});
                        const quint64 walks = unsigned(scans - jpegcrafted::RepeatedAcSteps) * blocks;
                        if (walks > JpegFileStruct::BlocksPerByte * quint64(file.size())) break;
                        bytes = file;
                        past = walks;
                    }
                    ASSERT_FALSE(bytes.isEmpty());
                    ASSERT_GT(2 * past, JpegFileStruct::BlocksPerByte * quint64(bytes.size()));
                }
                MessageCapture log;
                OpenedDng file(bytes);
                ASSERT_TRUE(file.ReadMetaData());
                PixelPlane plane;
                QString error;
                try {
                    file->SetCodec();
                    if (reduced)
                        ReadChosenReducedImage(*file.dng, plane);
                    else
                        ReadChosenImage(*file.dng, plane);
                } catch (const FileFormatError& e) {
                    error = e.Message();
                }
                const QStringList leftOut = log.all().filter("left out");
                if (!shared) {
                    EXPECT_EQ(error, QString());
                    EXPECT_FALSE(file->rawDataEnded);
                    EXPECT_TRUE(log.all().filter("libjpeg").isEmpty()) << log.all().join('\n').toStdString();
                    continue;
                }
                EXPECT_EQ(leftOut.size(), 1) << log.all().join('\n').toStdString();
                if (tiled) {
                    EXPECT_EQ(error, "Read error!");
                } else {
                    EXPECT_EQ(error, QString());
                    EXPECT_TRUE(file->rawDataEnded);
                    // The first strip was paid for and read whole.
                    EXPECT_EQ(file->rawRowsRead, side);
                }
            }
}
