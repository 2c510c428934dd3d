// The bitmap reader on files built field by field and the writer's layout,
// each written variant read back pixel for pixel.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/MetaData.h"
#include "formats/bmp/BmpFileStruct.h"
#include "formats/bmp/FileFormatBMP.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/PixelBatch.h"
#include "formats/core/tests/SaveToBytes.h"
#include "formats/options/FileSaveOptionsBMP.h"
#include "formats/options/tests/LostFeaturesCheck.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/FullDevice.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::SmartPtr;
using Qorva::Document::MetaData;

namespace {

QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

struct Header
{
    qint32 width = 1, height = 1;
    quint16 bits = 24;
    quint32 compression = 0;
    quint32 ppm = 0;
    quint32 colours = 0;
    quint32 headerSize = 40;
    quint32 csType = 0, intent = 0;
    // Red, green, blue and alpha, in a header of 108 bytes or more.
    std::array<quint32, 4> masks{};
};

// A bitmap: headers, the palette bytes, then the pixel bytes.
QByteArray Bitmap(const Header& h, const QByteArray& palette, const QByteArray& pixels)
{
    QByteArray info = Le32(h.headerSize) + Le32(quint32(h.width)) + Le32(quint32(h.height)) + Le16(1) +
                      Le16(h.bits) + Le32(h.compression) + Le32(0) + Le32(h.ppm) + Le32(h.ppm) +
                      Le32(h.colours) + Le32(0);
    if (h.headerSize >= 108) {
        for (const quint32 mask : h.masks)
            info += Le32(mask);
        info += Le32(h.csType) + QByteArray(48, '\0');
        if (h.headerSize >= 124) info += Le32(h.intent) + QByteArray(12, '\0');
    }
    const quint32 offset = 14 + quint32(info.size() + palette.size());
    return QByteArray("BM") + Le32(offset + quint32(pixels.size())) + Le32(0) + Le32(offset) + info +
           palette + pixels;
}

struct Loaded
{
    bool ok = false;
    QString error;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata{new Qorva::Document::MetaData};
};

// With a preview image given, as the document load reads.
Loaded Load(QByteArray bytes, QImage* preview = nullptr)
{
    Loaded loaded;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    FileFormatBMP format;
    loaded.ok = format.LoadPlane(&device, loaded.plane, loaded.profile, loaded.metadata, preview, nullptr);
    loaded.error = format.LastError();
    return loaded;
}

std::vector<int> Samples(const PixelPlane& plane, int filter = 3)
{
    const PixelFormat format = plane.pixelFormat(filter);
    std::vector<quint8> buffer(size_t(plane.width()) * plane.height() * format.pixelSize);
    getData(plane, plane.bounds(), buffer.data(), unsigned(plane.width() * format.pixelSize), format);
    return std::vector<int>(buffer.begin(), buffer.end());
}

QByteArray GrayPalette(int entries, bool equal = true)
{
    QByteArray p;
    for (int i = 0; i < entries; ++i) {
        const char v = char(255 - i);
        p.append(v).append(equal ? v : char(0)).append(v).append('\0');
    }
    return p;
}

} // namespace

TEST(BmpRead, ColourSpaceGrayOnlyWithTwoHundredFiftySixEqualEntries)
{
    const QByteArray pixels("\x05\0\0\0", 4);
    Header h;
    h.bits = 8;
    EXPECT_EQ(Load(Bitmap(h, GrayPalette(256), pixels)).plane.channelSet(1).colorSpace(), ColorSpaceGray);
    h.colours = 255;
    EXPECT_EQ(Load(Bitmap(h, GrayPalette(255), pixels)).plane.channelSet(1).colorSpace(), ColorSpaceRGB);
    h.colours = 0;
    EXPECT_EQ(Load(Bitmap(h, GrayPalette(256, false), pixels)).plane.channelSet(1).colorSpace(),
              ColorSpaceRGB);
    const Loaded gray = Load(Bitmap(h, GrayPalette(256), pixels));
    EXPECT_EQ(Samples(gray.plane, 1), std::vector<int>{250});
}

TEST(BmpRead, PixelLayoutsTable)
{
    struct Case
    {
        const char* name;
        Header header;
        QByteArray palette;
        QByteArray pixels;
        std::vector<int> rgba;
    };
    Header rgb24;
    rgb24.width = 3;
    Header bits16;
    bits16.bits = 16;
    Header bits32;
    bits32.bits = 32;
    bits32.width = 2;
    Header bitFields32 = bits32;
    bitFields32.headerSize = 108;
    bitFields32.compression = 3;
    bitFields32.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    Header topDown;
    topDown.height = -2;
    Header bottomUp;
    bottomUp.height = 2;
    Header pal1;
    pal1.bits = 1;
    pal1.width = 8;
    Header pal4;
    pal4.bits = 4;
    pal4.width = 3;
    const QByteArray bw = QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8);
    const Case cases[] = {
        {"24-bit width 3",
         rgb24,
         {},
         QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\0\0\0", 12),
         {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255}},
        {"16-bit 0x7FFF", bits16, {}, QByteArray("\xFF\x7F\0\0", 4), {255, 255, 255, 255}},
        {"32-bit zero alpha",
         bits32,
         {},
         QByteArray("\x01\x02\x03\0\x04\x05\x06\0", 8),
         {3, 2, 1, 255, 6, 5, 4, 255}},
        // Without bit fields the fourth byte is unused, whatever it holds.
        {"32-bit fourth byte set",
         bits32,
         {},
         QByteArray("\x01\x02\x03\0\x04\x05\x06\x09", 8),
         {3, 2, 1, 255, 6, 5, 4, 255}},
        {"32-bit bit fields with an alpha mask",
         bitFields32,
         {},
         QByteArray("\x01\x02\x03\0\x04\x05\x06\x09", 8),
         {3, 2, 1, 0, 6, 5, 4, 9}},
        {"height -2",
         topDown,
         {},
         QByteArray("\x01\x01\x01\0\x02\x02\x02\0", 8),
         {1, 1, 1, 255, 2, 2, 2, 255}},
        {"height 2",
         bottomUp,
         {},
         QByteArray("\x01\x01\x01\0\x02\x02\x02\0", 8),
         {2, 2, 2, 255, 1, 1, 1, 255}},
        {"1-bit 0x80", pal1, bw, QByteArray("\x80\0\0\0", 4), {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255,
                                                               0,   0,   0,   255, 0, 0, 0, 255, 0, 0, 0, 255,
                                                               0,   0,   0,   255, 0, 0, 0, 255}},
        // Pixel 1 is the low half of the first byte; index 7 is past the palette.
        {"4-bit index past the palette",
         pal4,
         bw,
         QByteArray("\x01\x70\0\0", 4),
         {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Header h = c.header;
        if (!c.palette.isEmpty()) h.colours = quint32(c.palette.size() / 4);
        const Loaded loaded = Load(Bitmap(h, c.palette, c.pixels));
        ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        EXPECT_EQ(Samples(loaded.plane), c.rgba) << c.name;
    }
}

TEST(BmpRead, RefusalsTable)
{
    Header bits2;
    bits2.bits = 2;
    Header rle24;
    rle24.compression = 4;
    Header zeroWidth;
    zeroWidth.width = 0;
    Header tall;
    tall.height = 3;
    // The OS/2 header of 64 bytes, where code 3 is Huffman coding of a 1-bit
    // image; codes at depths they are not defined for.
    Header huffman;
    huffman.headerSize = 64;
    huffman.bits = 1;
    huffman.compression = 3;
    Header bitFields24;
    bitFields24.compression = 3;
    Header rle8At4;
    rle8At4.bits = 4;
    rle8At4.compression = 1;
    Header rle4At8;
    rle4At8.bits = 8;
    rle4At8.compression = 2;
    Header huge;
    huge.width = 65536;
    huge.height = 32769;
    huge.bits = 1;
    huge.compression = 0;
    // A 24-bit row past 2^30 - 1 bytes, and one at it, which is past the
    // longest side too; a row at the longest side must be in the file.
    Header longRow;
    longRow.width = 357913941;
    longRow.height = 1;
    longRow.bits = 24;
    longRow.compression = 0;
    Header longestRow = longRow;
    longestRow.width = 357913940;
    Header longestSide = longRow;
    longestSide.width = qint32(MaxPictureSide);
    const std::pair<QByteArray, const char*> cases[] = {
        {Bitmap(bits2, QByteArray(16, '\0'), QByteArray(4, '\0')), "Unsupported color space!"},
        {Bitmap(longRow, {}, QByteArray(4, '\0')), "The picture is too large to open!"},
        {Bitmap(longestRow, {}, QByteArray(4, '\0')), "The picture is too large to open!"},
        {Bitmap(longestSide, {}, QByteArray(4, '\0')), "Read error!"},
        {Bitmap(rle24, {}, QByteArray(4, '\0')), "Unsupported compression: 4"},
        {Bitmap(huffman, QByteArray(8, '\0'), QByteArray(64, '\x55')), "Unsupported compression: 3"},
        {Bitmap(bitFields24, {}, QByteArray(16, '\0')), "Unsupported compression: 3"},
        {Bitmap(rle8At4, QByteArray(64, '\0'), QByteArray(4, '\0')), "Unsupported compression: 1"},
        {Bitmap(rle4At8, QByteArray(1024, '\0'), QByteArray(4, '\0')), "Unsupported compression: 2"},
        {Bitmap(huge, QByteArray(8, '\0'), QByteArray(4, '\0')), "The picture is too large to open!"},
        {Bitmap(zeroWidth, {}, QByteArray(4, '\0')), "Damaged file!"},
        {Bitmap(tall, {}, QByteArray(4, '\0')), "Read error!"},
        {QByteArray("BX"), "Bad File Format"},
        {QByteArray("B"), "Bad File Format"},
    };
    for (const auto& c : cases) {
        const Loaded loaded = Load(c.first);
        EXPECT_FALSE(loaded.ok) << c.second;
        EXPECT_EQ(loaded.error.toStdString(), c.second);
    }
    // Only the last row may end early.
    Header two;
    two.height = 2;
    two.width = 2;
    EXPECT_TRUE(Load(Bitmap(two, {}, QByteArray(8 + 3, '\x10'))).ok);
}

// Run-length codes that leave their row or the image are refused, not read
// on out of step as noise; codes that just reach the row's end or the last
// row load, and so does a run cut at the row's end that ends the row. 8-bit: 4 x 3 pixels; 4-bit: 8 x 1
// pixels (rows of 4 bytes).
TEST(BmpRead, RunLengthCodesOutsideTheImageAreRefused)
{
    Header rle8;
    rle8.bits = 8;
    rle8.compression = 1;
    rle8.width = 4;
    rle8.height = 3;
    Header rle4;
    rle4.bits = 4;
    rle4.compression = 2;
    rle4.width = 8;
    const auto codes = [](std::initializer_list<int> bytes) {
        QByteArray b;
        for (const int v : bytes)
            b.append(char(v));
        return b;
    };
    struct Case
    {
        const char* name;
        const Header& header;
        QByteArray pixels;
        const char* error; // null: loads
    } cases[] = {
        {"8-bit runs, a delta and the end of data", rle8,
         codes({4, 1, 0, 0, 0, 2, 2, 0, 2, 2, 0, 0, 0, 2, 1, 0, 3, 3, 0, 1}), nullptr},
        {"8-bit delta to the last row", rle8, codes({4, 1, 0, 0, 0, 2, 0, 1, 0, 0, 4, 3, 0, 1}), nullptr},
        {"8-bit run cut at the row's end", rle8, codes({3, 1, 2, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}), nullptr},
        {"8-bit run past the row's end", rle8, codes({3, 1, 2, 1, 1, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}),
         "Damaged file!"},
        {"8-bit absolute run past the row's end", rle8,
         codes({2, 1, 0, 3, 1, 2, 3, 0, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}), "Damaged file!"},
        {"8-bit delta past the row's end", rle8, codes({2, 1, 0, 2, 3, 0, 4, 2, 0, 0, 4, 3, 0, 1}),
         "Damaged file!"},
        {"8-bit delta below the image", rle8, codes({4, 1, 0, 0, 0, 2, 0, 3, 4, 3, 0, 1}), "Damaged file!"},
        {"4-bit run to the row's end", rle4, codes({8, 0x12, 0, 1}), nullptr},
        {"4-bit run past the row's end", rle4, codes({9, 0x12, 1, 0x30, 0, 1}), "Damaged file!"},
        {"4-bit delta past the row's end", rle4, codes({2, 0x12, 0, 2, 7, 0, 0, 1}), "Damaged file!"},
    };
    for (const Case& c : cases) {
        Header h = c.header;
        h.colours = 4;
        const Loaded loaded = Load(Bitmap(h, GrayPalette(4), c.pixels));
        if (c.error) {
            EXPECT_FALSE(loaded.ok) << c.name;
            EXPECT_EQ(loaded.error.toStdString(), c.error) << c.name;
        } else {
            EXPECT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        }
    }
    // The first case, bottom row first: the delta's pixels are index 0.
    Header h = rle8;
    h.colours = 4;
    const Loaded loaded = Load(Bitmap(h, GrayPalette(4), cases[0].pixels));
    ASSERT_TRUE(loaded.ok);
    std::vector<int> gray;
    for (size_t i = 0; i < 12; ++i)
        gray.push_back(Samples(loaded.plane)[i * 4]);
    EXPECT_EQ(gray, (std::vector<int>{255, 252, 252, 252, 255, 255, 253, 253, 254, 254, 254, 254}));
}

// Rows read a tile row at a time: 65 x 130 crosses tile edges both ways and
// ends with a partial tile row, in either row order; a cut last stored row
// keeps the bytes of the row stored before it where its own are missing.
// Wide run-length rows are mostly end-of-row codes: the plane is palette
// entry 0 throughout and only what the codes paint is converted. 200 x 130
// pixels (across tile edges both ways): every third row has a run of 3 at
// column 62 and one of 10 ending the row at 199, the others just end.
TEST(BmpRead, RunLengthRowsPaintOnlyWhatTheirCodesHold)
{
    const int width = 200, height = 130;
    QByteArray palette;
    for (const auto& e : {std::array<int, 3>{30, 20, 10}, {200, 200, 200}, {0, 255, 0}})
        palette.append(char(e[0])).append(char(e[1])).append(char(e[2])).append('\0');
    const auto painted = [](int stored) { return stored % 3 == 0; };
    for (const quint16 bits : {8, 4}) {
        SCOPED_TRACE(testing::Message() << bits << "-bit");
        QByteArray codes;
        const auto put = [&](std::initializer_list<int> bytes) {
            for (const int b : bytes)
                codes.append(char(b));
        };
        const int one = bits == 8 ? 1 : 0x11, two = bits == 8 ? 2 : 0x22;
        for (int stored = 0; stored < height; ++stored) {
            if (painted(stored)) put({0, 2, 62, 0, 3, one, 0, 2, 125, 0, 10, two});
            put({0, stored == height - 1 ? 1 : 0});
        }
        Header h;
        h.width = width;
        h.height = height;
        h.bits = bits;
        h.compression = bits == 8 ? 1 : 2;
        h.colours = 3;
        const QByteArray file = Bitmap(h, palette, codes);
        const auto expected = [&](int x, int y) {
            const int stored = height - 1 - y;
            const int index = !painted(stored) ? 0 : x >= 62 && x < 65 ? 1 : x >= 190 ? 2 : 0;
            return quint8(palette[index * 4 + 2]); // red
        };
        const auto check = [&](const PixelPlane& plane, int step) {
            ASSERT_EQ(plane.width(), (width + step - 1) / step);
            const std::vector<int> rgb = Samples(plane, 1);
            for (int y = 0; y < plane.height(); ++y)
                for (int x = 0; x < plane.width(); ++x)
                    ASSERT_EQ(rgb[(std::size_t(y) * plane.width() + x) * 3], expected(x * step, y * step))
                        << x << "," << y << " at 1/" << step;
        };
        const Loaded loaded = Load(file);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        check(loaded.plane, 1);

        // With the preview the file dialog asks for, and the thumbnail's reduced read.
        QByteArray bytes = file;
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        FileFormatBMP format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, metadata, &preview, nullptr));
        check(plane, 1);
        EXPECT_FALSE(preview.isNull());
        device.seek(0);
        BmpFileStruct reduced(&device);
        reduced.GetFileHeader();
        reduced.GetInfoHeader();
        PixelPlane third;
        reduced.ReadScaledImage(third, 3, nullptr);
        check(third, 3);
    }
}

namespace {

// Codes of a run-length picture drawn at random from seed: runs, absolute
// runs, deltas along the row, to its end and down several rows, landing in
// a row's middle, at its start and at its end, and ends of row right after
// them. The last row ends the bitmap with endCode; without it the codes
// hold exactly the picture's rows. `painted` marks the pixels that runs
// store, by stored row.
struct RunLengthPicture
{
    QByteArray codes;
    std::vector<bool> painted;
};

RunLengthPicture RunLengthCodesWithDeltas(int bits, int width, int height, unsigned seed, bool endCode)
{
    std::mt19937 rng(seed);
    const auto pick = [&](int low, int high) { return low + int(rng() % unsigned(high - low + 1)); };
    RunLengthPicture picture;
    picture.painted.assign(size_t(width) * size_t(height), false);
    const auto put = [&](int byte) { picture.codes.append(char(byte)); };
    int x = 0, y = 0;
    const auto paint = [&](int count) {
        for (int i = 0; i < count; ++i)
            picture.painted[size_t(y) * size_t(width) + size_t(x + i)] = true;
        x += count;
    };
    while (y < height) {
        const int rest = width - x, kind = pick(0, 9);
        if (rest > 0 && kind <= 3) {
            const int k = pick(1, std::min(rest, 255));
            put(k);
            put(pick(0, 255));
            paint(k);
        } else if (rest >= 3 && kind <= 5) {
            const int m = pick(3, std::min(rest, 255));
            const int bytes = bits == 8 ? m : (m + 1) / 2;
            put(0);
            put(m);
            for (int i = 0; i < bytes; ++i)
                put(pick(0, 255));
            if (bytes & 1) put(0);
            paint(m);
        } else if (kind <= 7 && (rest > 0 || y + 1 < height)) {
            const int dx = pick(0, rest), dy = pick(0, std::min(height - 1 - y, kind == 7 ? 40 : 3));
            put(0);
            put(2);
            put(dx);
            put(dy);
            x += dx;
            y += dy;
        } else {
            put(0);
            put(endCode && y == height - 1 ? 1 : 0);
            x = 0;
            ++y;
        }
    }
    return picture;
}

// ImageMagick's reading of a file, 8-bit RGB rows from the top.
QByteArray MagickRgb(const QByteArray& bytes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("f.bmp"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QByteArray();
    file.close();
    QProcess process;
    process.start("convert", {file.fileName(), "-depth", "8", "rgb:-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return QByteArray();
    return process.readAllStandardOutput();
}

} // namespace

// A delta moves the position dx pixels on and dy rows down, and the codes
// after it paint the row it lands in: random pictures of runs, absolute
// runs and deltas, in both depths, with and without the end-of-bitmap code,
// and a tall picture of deltas alone, 255 rows each, read equal to
// ImageMagick pixel for pixel, and to the toolkit's own reader in every
// pixel a run paints (it leaves the pixels a delta passes over as its
// memory held them). ImageMagick is given two bytes past the codes: it
// reads a last code past the last row, and refuses a file without one.
TEST(BmpRead, RunLengthDeltasReadAsImageMagickAndTheToolkitReadThem)
{
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette.append(char((i * 101 + 40) & 0xFF))
            .append(char(255 - i))
            .append(char((i * 37 + 9) & 0xFF))
            .append('\0');
    struct Case
    {
        std::string name;
        quint16 bits;
        int width, height;
        RunLengthPicture picture;
    };
    std::vector<Case> cases;
    for (const quint16 bits : {8, 4})
        for (unsigned seed = 1; seed <= 4; ++seed)
            for (const bool endCode : {true, false}) {
                const int width = 37 + int(seed % 2), height = 29;
                cases.push_back({std::to_string(bits) + "-bit, seed " + std::to_string(seed) +
                                     (endCode ? ", end code" : ", no end code"),
                                 bits, width, height,
                                 RunLengthCodesWithDeltas(bits, width, height, seed * 7 + bits, endCode)});
            }
    cases.push_back({"deltas of 255 rows alone",
                     8,
                     40,
                     1000,
                     {QByteArray("\0\2\0\xff", 4).repeated(3) + QByteArray("\0\2\0\xeb", 4),
                      std::vector<bool>(40000, false)}});
    for (const Case& c : cases) {
        Header h;
        h.bits = c.bits;
        h.compression = c.bits == 8 ? 1 : 2;
        h.width = c.width;
        h.height = c.height;
        h.colours = c.bits == 8 ? 256 : 16;
        const QByteArray table = palette.left(int(h.colours) * 4);
        const QByteArray bytes = Bitmap(h, table, c.picture.codes);
        const Loaded loaded = Load(bytes);
        ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        const std::vector<int> ours = Samples(loaded.plane);
        const QByteArray magick = MagickRgb(Bitmap(h, table, c.picture.codes + QByteArray(2, '\0')));
        ASSERT_EQ(magick.size(), c.width * c.height * 3) << c.name << ": ImageMagick read no picture";
        QImage toolkit;
        ASSERT_TRUE(toolkit.loadFromData(bytes, "BMP")) << c.name;
        int magickDiffer = 0, toolkitDiffer = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const size_t i = size_t(y) * size_t(c.width) + size_t(x);
                const QRgb theirs = toolkit.pixel(x, y);
                const int rgb[3] = {qRed(theirs), qGreen(theirs), qBlue(theirs)};
                bool magickSame = true, toolkitSame = true;
                for (int k = 0; k < 3; ++k) {
                    magickSame = magickSame && ours[i * 4 + size_t(k)] == quint8(magick[int(i) * 3 + k]);
                    toolkitSame = toolkitSame && ours[i * 4 + size_t(k)] == rgb[k];
                }
                magickDiffer += !magickSame;
                const size_t stored = size_t(c.height - 1 - y) * size_t(c.width) + size_t(x);
                toolkitDiffer += c.picture.painted[stored] && !toolkitSame;
            }
        EXPECT_EQ(magickDiffer, 0) << c.name << ": pixels unlike ImageMagick's";
        EXPECT_EQ(toolkitDiffer, 0) << c.name << ": painted pixels unlike the toolkit's";
    }
}

// Run-length codes end at most 255 rows a delta of 4 bytes: a header that
// declares more rows than the codes can end is refused before any plane.
TEST(BmpRead, RunLengthRowsBeyondTheCodesAreRefused)
{
    Header h;
    h.bits = 8;
    h.compression = 1;
    h.colours = 2;
    h.width = 100000;
    h.height = 5000;
    const QByteArray tenRows = QByteArray("\0\0", 2).repeated(9) + QByteArray("\0\1", 2);
    const Loaded loaded = Load(Bitmap(h, GrayPalette(2), tenRows));
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, "Read error!");
    EXPECT_EQ(loaded.plane.width(), 0);
    // Ten rows of codes for ten rows load, the last ending the bitmap.
    h.height = 10;
    EXPECT_TRUE(Load(Bitmap(h, GrayPalette(2), tenRows)).ok);
}

// A run-length row of any width stores in a few bytes, so its width alone
// decides its cost: a row as long as the longest side opens, read alone and
// with the preview of the document load, its pixels where their codes put
// them and its last pixels index 0; a pixel longer, or a row whose converted
// pixels would pass 4 GiB (1,431,655,766 RGB pixels), is too large to open.
TEST(BmpRead, RunLengthRowsUpToTheLongestSideTable)
{
    const qint32 longest = qint32(MaxPictureSide);
    // Entry 0 black, entry 1 a colour; the other entries of the 4-bit
    // palette as entry 0.
    const QByteArray palette = QByteArray(4, '\0') + QByteArray("\xC8\x96\x64\0", 4);
    struct Case
    {
        const char* name;
        qint32 width;
        bool withPreview;
        bool opens;
    } cases[] = {
        {"the longest side", longest, false, true},
        {"the longest side, with the preview", longest, true, true},
        {"a pixel past it", longest + 1, false, false},
        {"a pixel past it, with the preview", longest + 1, true, false},
        {"1,431,655,766 pixels", 1431655766, true, false},
    };
    const std::array<int, 8> firstIndices{1, 0, 1, 0, 1, 0, 0, 0}; // of pixels 0 to 7
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header rle4;
        rle4.width = c.width;
        rle4.bits = 4;
        rle4.compression = 2;
        rle4.colours = 16;
        const QByteArray entries = palette + QByteArray(4 * int(rle4.colours) - palette.size(), '\0');
        QImage preview;
        const Loaded loaded =
            Load(Bitmap(rle4, entries, QByteArray("\x06\x10\0\x01", 4)), c.withPreview ? &preview : nullptr);
        if (!c.opens) {
            EXPECT_FALSE(loaded.ok);
            EXPECT_EQ(loaded.error.toStdString(), "The picture is too large to open!");
            EXPECT_EQ(loaded.plane.width(), 0);
            continue;
        }
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        const PixelPlane& plane = loaded.plane;
        ASSERT_EQ(plane.size(), SizeT<int>(c.width, 1));
        const PixelFormat rgb = plane.pixelFormat(1);
        std::array<quint8, 24> first{}, last{};
        getData(plane, RectT<int>(0, 0, 8, 1), first.data(), 24, rgb);
        getData(plane, RectT<int>(c.width - 8, 0, c.width, 1), last.data(), 24, rgb);
        for (int x = 0; x < 8; ++x) {
            const int index = firstIndices[size_t(x)];
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_EQ(first[size_t(x) * 3 + ch], quint8(palette[index * 4 + 2 - ch])) << "pixel " << x;
                EXPECT_EQ(last[size_t(x) * 3 + ch], 0) << "pixel " << c.width - 8 + x;
            }
        }
        EXPECT_EQ(preview.isNull(), !c.withPreview);
    }
}

// The plane costs what its stored rows would hold, so the file must hold
// them: a cut last row loads while it lacks no more bytes than the file holds
// of its rows. A row of which the file holds a byte or two is refused before
// any plane, by the document load with its preview and by the thumbnail: as
// damaged at the longest side, as too large past it (the size refusal comes
// first, whatever the file holds, as for run-length rows); a one-row file
// that holds half its row, or all of it but its padding, loads.
TEST(BmpRead, OneRowFilesHoldHalfTheirRowOrAreRefusedTable)
{
    const char* const tooLarge = "The picture is too large to open!";
    const qint32 longest = qint32(MaxPictureSide);
    struct Case
    {
        const char* name;
        qint32 width;
        quint16 bits;
        int held;          // bytes of the row in the file
        const char* error; // null: loads
    } const cases[] = {
        {"1-bit, 1,431,655,766 pixels, 2 bytes (64-byte file)", 1431655766, 1, 2, tooLarge},
        {"4-bit, 2,147,483,584 pixels, 1 byte", 2147483584, 4, 1, tooLarge},
        {"8-bit, 1,073,741,820 pixels, 1 byte (1,079-byte file)", 1073741820, 8, 1, tooLarge},
        {"24-bit, 357,913,940 pixels, 1 byte (55-byte file)", 357913940, 24, 1, tooLarge},
        {"8-bit, the longest side, 1 byte", longest, 8, 1, "Read error!"},
        {"8-bit, a pixel past the longest side, 1 byte", longest + 1, 8, 1, tooLarge},
        {"8-bit, a pixel past the longest side, the whole row", longest + 1, 8, longest + 1, tooLarge},
        {"24-bit, 1,000 pixels, 1,499 of 3,000 bytes", 1000, 24, 1499, "Read error!"},
        {"24-bit, 1,000 pixels, 1,500 of 3,000 bytes", 1000, 24, 1500, nullptr},
        {"24-bit, 5 pixels, all but the padding", 5, 24, 15, nullptr},
        {"8-bit, 4,000 pixels, half the row", 4000, 8, 2000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool loads = c.error == nullptr;
        Header h;
        h.width = c.width;
        h.bits = c.bits;
        const QByteArray palette = c.bits <= 8 ? GrayPalette(1 << c.bits) : QByteArray();
        QByteArray bytes = Bitmap(h, palette, QByteArray(c.held, '\x40'));
        QImage preview;
        const Loaded loaded = Load(bytes, &preview);
        EXPECT_EQ(loaded.ok, loads);
        EXPECT_EQ(loaded.plane.width(), loads ? c.width : 0);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        FileFormatBMP format;
        QImage thumbnail;
        EXPECT_EQ(format.LoadThumbnail(&device, thumbnail, 256, nullptr), loads);
        if (!loads) {
            EXPECT_EQ(loaded.error.toStdString(), c.error);
            EXPECT_EQ(format.LastError().toStdString(), c.error);
        }
    }
}

TEST(BmpRead, TrueColourAcrossTileRowsTable)
{
    struct Case
    {
        const char* name;
        quint16 bits;
        bool topDown;
        int cut; // bytes missing from the last stored row
    };
    const Case cases[] = {
        {"24-bit bottom-up", 24, false, 0},
        {"24-bit top-down", 24, true, 0},
        {"32-bit bottom-up", 32, false, 0},
        {"24-bit bottom-up, last row cut", 24, false, 100},
        {"24-bit top-down, last row cut", 24, true, 7},
    };
    const int W = 65, H = 130;
    for (const Case& c : cases) {
        const int pixelBytes = c.bits / 8;
        const int rowBytes = (W * pixelBytes + 3) & ~3;
        QByteArray pixels(rowBytes * H, '\0');
        for (int k = 0; k < H; ++k)
            for (int x = 0; x < W; ++x)
                for (int b = 0; b < pixelBytes; ++b)
                    pixels[k * rowBytes + x * pixelBytes + b] = char((k * 7 + x * 3 + b * 101) & 0xFF);
        std::vector<int> expected(size_t(W) * H * 4);
        for (int k = 0; k < H; ++k) {
            const int y = c.topDown ? k : H - 1 - k;
            for (int x = 0; x < W; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    int offset = k * rowBytes + x * pixelBytes + 2 - ch;
                    // Missing bytes of the last stored row are the row before's.
                    if (k == H - 1 && offset >= pixels.size() - c.cut) offset -= rowBytes;
                    expected[(size_t(y) * W + x) * 4 + ch] = quint8(pixels[offset]);
                    expected[(size_t(y) * W + x) * 4 + 3] = 255;
                }
        }
        Header h;
        h.width = W;
        h.height = c.topDown ? -H : H;
        h.bits = c.bits;
        const Loaded loaded = Load(Bitmap(h, {}, pixels.left(pixels.size() - c.cut)));
        ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        EXPECT_EQ(Samples(loaded.plane), expected) << c.name;
    }
    // A cut before the last stored row refuses the file.
    Header h;
    h.width = W;
    h.height = H;
    const int stride = (W * 3 + 3) & ~3;
    const QByteArray pixels(stride * H, '\x20');
    const Loaded cut = Load(Bitmap(h, {}, pixels.left(pixels.size() - stride - 1)));
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.error.toStdString(), "Read error!");
}

namespace {

// The top bits of a bit-field sample repeated downwards, as the reader widens it.
int Widen(int v, int bits)
{
    return (v << (8 - bits) | v >> (2 * bits - 8)) & 0xFF;
}

} // namespace

// A picture of one column costs its channels' tables a look or two a tile,
// as the square of as many tiles does, not a look a tile row or a row more:
// true colour bottom-up and top-down and palette rows beside their squares,
// then every other kind of row, with their pixels.
TEST(BmpRead, OneColumnCostsLooksPerTileNotPerRowTable)
{
    const int H = 16384;
    const std::uint64_t tiles = std::uint64_t(H / DataChannel::TileSide);
    struct Case
    {
        const char* name;
        quint16 bits;
        bool topDown;
    };
    const Case cases[] = {
        {"24-bit bottom-up", 24, false}, {"24-bit top-down", 24, true}, {"8-bit", 8, false}};
    for (const Case& c : cases) {
        QByteArray pixels(4 * H, '\0');
        std::vector<int> expected(size_t(H) * 4, 255);
        for (int k = 0; k < H; ++k) {
            const int y = c.topDown ? k : H - 1 - k;
            const int v = (k * 7) % 251;
            for (int b = 0; b < c.bits / 8; ++b)
                pixels[4 * k + b] = char(v);
            for (int ch = 0; ch < 3; ++ch)
                expected[size_t(y) * 4 + ch] = c.bits != 8 ? v : ch == 1 ? 0 : 255 - v;
        }
        Header h;
        h.height = c.topDown ? -H : H;
        h.bits = c.bits;
        const Loaded loaded = Load(Bitmap(h, c.bits == 8 ? GrayPalette(256, false) : QByteArray(), pixels));
        ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        // The square of as many tiles, its rows of the same bytes.
        QByteArray squarePixels;
        for (int k = 0; k < 1024; ++k)
            squarePixels += QByteArray(c.bits == 8 ? 1024 : 3072, pixels[4 * k]);
        Header square = h;
        square.width = 1024;
        square.height = c.topDown ? -1024 : 1024;
        const Loaded squared =
            Load(Bitmap(square, c.bits == 8 ? GrayPalette(256, false) : QByteArray(), squarePixels));
        ASSERT_TRUE(squared.ok) << c.name << ": " << squared.error.toStdString();
        for (int channel : {int(ChannelRed), int(ChannelAlpha)}) {
            const DataChannel* data = loaded.plane.channelReadOnly(channel);
            ASSERT_NE(data, nullptr) << c.name;
            ASSERT_EQ(squared.plane.channelReadOnly(channel)->tileCount(), int(tiles));
            const std::uint64_t square = squared.plane.channelReadOnly(channel)->tableLooks();
            EXPECT_LE(data->tableLooks(), 2 * tiles) << c.name << ", channel " << channel;
            EXPECT_LE(square, 2 * tiles) << c.name << ", channel " << channel;
        }
        EXPECT_EQ(Samples(loaded.plane), expected) << c.name;
    }

    // The other row kinds of a one-column picture cost the same look or two a
    // tile: palette rows of every depth, among them rows of entry 0 alone that
    // start a band or come inside one, 16-bit rows of both layouts, and
    // run-length rows with end-of-row codes alone and deltas over rows, whose
    // pixels stay entry 0.
    {
        const int rows = 4100;
        const std::uint64_t columnTiles =
            std::uint64_t((rows + DataChannel::TileSide - 1) / DataChannel::TileSide);
        struct Kind
        {
            const char* name;
            quint16 bits;
            quint32 compression;
            bool topDown;
            bool fiveSixFive;
        };
        const Kind kinds[] = {
            {"1-bit", 1, 0, false, false},
            {"4-bit top-down", 4, 0, true, false},
            {"8-bit top-down", 8, 0, true, false},
            {"16-bit 5-5-5", 16, 0, false, false},
            {"16-bit 5-6-5 bit fields", 16, 3, false, true},
            {"RLE8", 8, 1, false, false},
            {"RLE4", 4, 2, false, false},
        };
        for (const Kind& c : kinds) {
            QByteArray table, pixels;
            std::vector<int> expected(size_t(rows) * 4, 255);
            // Palette entry i is red 5i, green 255 - i, blue i.
            auto entry = [&](int y, int i) {
                expected[size_t(y) * 4] = (i * 5) & 0xFF;
                expected[size_t(y) * 4 + 1] = 255 - i;
                expected[size_t(y) * 4 + 2] = i;
            };
            if (c.bits <= 8)
                for (int i = 0; i < (1 << c.bits); ++i)
                    table.append(char(i)).append(char(255 - i)).append(char(i * 5)).append('\0');
            if (c.fiveSixFive) table = Le32(0xF800) + Le32(0x07E0) + Le32(0x001F);
            const int entries = 1 << std::min<int>(c.bits, 8);
            for (int k = 0; k < rows;) {
                const int y = c.topDown ? k : rows - 1 - k;
                // Entry 0 every few rows, and in the 1-bit column most rows not.
                const int index = c.bits == 1 ? int(k % 5 != 0) : (k * 7) % (entries - 5);
                if (c.compression == 0 && c.bits <= 8) {
                    QByteArray row(4, '\0');
                    row[0] = char(index << (8 - c.bits));
                    pixels += row;
                    entry(y, index);
                } else if (c.bits == 16) {
                    const int p = (k * 40503) & 0xFFFF;
                    pixels += Le16(quint16(p)) + QByteArray(2, '\0');
                    const int r = c.fiveSixFive ? p >> 11 & 31 : p >> 10 & 31;
                    const int g = c.fiveSixFive ? Widen(p >> 5 & 63, 6) : Widen(p >> 5 & 31, 5);
                    expected[size_t(y) * 4] = Widen(r, 5);
                    expected[size_t(y) * 4 + 1] = g;
                    expected[size_t(y) * 4 + 2] = Widen(p & 31, 5);
                } else if (k % 50 == 3 && k + 3 < rows) {
                    // A delta two rows up and the end of the row it lands in:
                    // this row, the one passed over and that one stay entry 0.
                    pixels += QByteArray("\0\2\0\2\0\0", 6);
                    entry(y, 0);
                    entry(rows - 2 - k, 0);
                    entry(rows - 3 - k, 0);
                    k += 3;
                    continue;
                } else if (k % 97 == 5) {
                    pixels += QByteArray("\0\0", 2);
                    entry(y, 0);
                } else {
                    pixels.append('\1').append(char(c.bits == 4 ? index << 4 : index));
                    pixels += QByteArray(k == rows - 1 ? "\0\1" : "\0\0", 2);
                    entry(y, index);
                }
                ++k;
            }
            Header h;
            h.height = c.topDown ? -rows : rows;
            h.bits = c.bits;
            h.compression = c.compression;
            const Loaded loaded = Load(Bitmap(h, table, pixels));
            ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
            for (int channel : {int(ChannelRed), int(ChannelAlpha)}) {
                const DataChannel* data = loaded.plane.channelReadOnly(channel);
                ASSERT_NE(data, nullptr) << c.name;
                // A third for the bit-field alpha's check for all 0.
                EXPECT_LE(data->tableLooks(), 3 * columnTiles) << c.name << ", channel " << channel;
            }
            EXPECT_EQ(Samples(loaded.plane), expected) << c.name;
            // The document load's preview, read alongside, gathers its rows too.
            QImage preview;
            const Loaded withPreview = Load(Bitmap(h, table, pixels), &preview);
            ASSERT_TRUE(withPreview.ok) << c.name << ": " << withPreview.error.toStdString();
            EXPECT_LE(withPreview.plane.channelReadOnly(ChannelRed)->tableLooks(), 3 * columnTiles) << c.name;
            EXPECT_EQ(Samples(withPreview.plane), expected) << c.name << ", with a preview";
        }
    }
}

// A 16- or 32-bit file cut inside its last stored row opens as a file of
// any other depth does: the pixels the file holds whole come from it, the
// rest are those of the row stored before. Plain 5-5-5 and 5-6-5 bit fields
// of 16 bits, 32-bit bit fields with alpha, either row order, cut after
// every byte the last row can hold but its last.
TEST(BmpRead, BitFieldRowsCutInsideTheLastRowKeepTheRowBeforesPixelsTable)
{
    struct Kind
    {
        const char* name;
        quint16 bits;
        quint32 compression;
        QByteArray masks;
    };
    const Kind kinds[] = {
        {"16-bit 5-5-5", 16, 0, QByteArray()},
        {"16-bit 5-6-5 bit fields", 16, 3, Le32(0xF800) + Le32(0x07E0) + Le32(0x001F)},
        {"32-bit bit fields with alpha", 32, 3,
         Le32(0x00FF0000) + Le32(0x0000FF00) + Le32(0x000000FF) + Le32(0xFF000000)},
    };
    constexpr int width = 3, height = 4;
    for (const Kind& k : kinds)
        for (const bool topDown : {false, true}) {
            const int pixelBytes = k.bits / 8, rowBytes = (width * pixelBytes + 3) & ~3;
            QByteArray pixels;
            for (int i = 0; i < rowBytes * height; ++i)
                pixels.append(char((i * 89 + 17) % 251));
            Header h;
            h.width = width;
            h.height = topDown ? -height : height;
            h.bits = k.bits;
            h.compression = k.compression;
            const Loaded whole = Load(Bitmap(h, k.masks, pixels));
            ASSERT_TRUE(whole.ok) << k.name << ": " << whole.error.toStdString();
            const std::vector<int> full = Samples(whole.plane);
            const size_t channels = full.size() / size_t(width * height);
            const int last = topDown ? height - 1 : 0, before = topDown ? height - 2 : 1;
            for (int cut = 1; cut < rowBytes; ++cut) {
                SCOPED_TRACE(testing::Message() << k.name << (topDown ? ", top-down" : "") << ", " << cut
                                                << " bytes of the last row");
                const Loaded loaded = Load(Bitmap(h, k.masks, pixels.left(rowBytes * (height - 1) + cut)));
                ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
                std::vector<int> expected = full;
                for (int x = 0; x < width; ++x)
                    if ((x + 1) * pixelBytes > cut)
                        for (size_t c = 0; c < channels; ++c)
                            expected[(size_t(last) * width + size_t(x)) * channels + c] =
                                full[(size_t(before) * width + size_t(x)) * channels + c];
                EXPECT_EQ(Samples(loaded.plane), expected);
            }
        }
}

// Short stored rows are read many at a time: a narrow palette picture whose
// last stored row is cut reads, past the bytes the file holds of that row,
// the row stored before it, as reading row by row into one buffer gives; at
// heights around a read's worth of rows, bottom-up and top-down, whole and
// at reduced scales, which pass over rows.
TEST(BmpRead, ShortRowsReadManyAtATimeKeepWhatACutLastRowLacksTable)
{
    constexpr int width = 3, rowBytes = 4;
    for (const int height : {1, 2, 4095, 4096, 4097, 8193})
        for (const int cut : {0, 1, 2, 3})
            for (const bool topDown : {false, true}) {
                // The bytes each stored row holds once read.
                std::vector<std::array<int, rowBytes>> rows(static_cast<size_t>(height));
                QByteArray pixels;
                for (int j = 0; j < height; ++j) {
                    for (int b = 0; b < rowBytes; ++b) {
                        rows[size_t(j)][size_t(b)] = b < width ? (j * 5 + b * 11 + 3) % 256 : 0;
                        pixels.append(char(rows[size_t(j)][size_t(b)]));
                    }
                }
                pixels.chop(cut);
                for (int b = rowBytes - cut; b < rowBytes; ++b)
                    rows[size_t(height - 1)][size_t(b)] =
                        height > 1 ? rows[size_t(height - 2)][size_t(b)] : 0;
                Header h;
                h.width = width;
                h.height = topDown ? -height : height;
                h.bits = 8;
                QByteArray bytes = Bitmap(h, GrayPalette(256, false), pixels);
                // A file that holds less than half its rows' bytes is refused.
                if (height == 1 && 2 * cut > rowBytes) {
                    const Loaded loaded = Load(bytes);
                    EXPECT_FALSE(loaded.ok);
                    EXPECT_EQ(loaded.error.toStdString(), "Read error!");
                    continue;
                }
                for (const unsigned scale : {1u, 2u, 3u}) {
                    const std::string name = std::to_string(height) + " rows, " + std::to_string(cut) +
                                             " cut, " + (topDown ? "top-down" : "bottom-up") + ", 1/" +
                                             std::to_string(scale);
                    QBuffer device(&bytes);
                    device.open(QIODevice::ReadOnly);
                    BmpFileStruct file(&device);
                    PixelPlane plane;
                    try {
                        file.GetFileHeader();
                        file.GetInfoHeader();
                        file.ReadScaledImage(plane, scale, nullptr);
                    } catch (const FileFormatError& e) {
                        ADD_FAILURE() << name << ": " << e.Message().toStdString();
                        continue;
                    }
                    const int H = plane.height(), W = plane.width();
                    ASSERT_EQ(H, (height + int(scale) - 1) / int(scale)) << name;
                    ASSERT_EQ(W, (width + int(scale) - 1) / int(scale)) << name;
                    std::vector<int> expected;
                    for (int y = 0; y < H; ++y)
                        for (int x = 0; x < W; ++x) {
                            const int stored = (topDown ? y : H - 1 - y) * int(scale);
                            const int v = 255 - rows[size_t(stored)][size_t(x) * scale];
                            expected.insert(expected.end(), {v, 0, v, 255});
                        }
                    EXPECT_EQ(Samples(plane), expected) << name;
                }
                // The document load with its preview reads every row.
                QImage preview;
                const Loaded loaded = Load(bytes, &preview);
                ASSERT_TRUE(loaded.ok) << height << " " << cut << ": " << loaded.error.toStdString();
                std::vector<int> expected;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const int v = 255 - rows[size_t(topDown ? y : height - 1 - y)][size_t(x)];
                        expected.insert(expected.end(), {v, 0, v, 255});
                    }
                EXPECT_EQ(Samples(loaded.plane), expected) << height << " " << cut << " " << topDown;
            }
}

TEST(BmpRead, ResolutionAndProfile)
{
    Header h;
    h.ppm = 2835;
    Loaded loaded = Load(Bitmap(h, {}, QByteArray(4, '\0')));
    ASSERT_TRUE(loaded.ok);
    auto std = loaded.metadata->GetSection("/STD");
    EXPECT_DOUBLE_EQ(std->GetValue("XResolution").toDouble(), 28.35);
    EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 3);
    h.ppm = 0;
    loaded = Load(Bitmap(h, {}, QByteArray(4, '\0')));
    EXPECT_DOUBLE_EQ(loaded.metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), 72.0);

    h.headerSize = 124;
    h.csType = 0x73524742;
    h.intent = 2;
    loaded = Load(Bitmap(h, {}, QByteArray(4, '\0')));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    ASSERT_TRUE(loaded.profile);
    EXPECT_EQ(loaded.profile->RenderingIntent(), 2);
}

namespace {

QByteArray Save(const PixelPlane& plane, int bits, bool compress, bool flipped,
                const FileFormatBase::MetaDataPtr& metadata = FileFormatBase::MetaDataPtr())
{
    FileFormatBMP format;
    const ColorSpace space = plane.channelSet(1).colorSpace();
    SmartPtr<FileSaveOptionsBMP> options(
        new FileSaveOptionsBMP(&format, space, ChannelTypeUInt8, CapSave | CapTransparency, {}, false));
    options->bitCount = bits;
    options->compress = compress;
    options->flipped = flipped;
    options->SetPlane(plane);
    options->SetMetadata(metadata);
    QByteArray bytes;
    EXPECT_TRUE(SaveToBytes(format, options.get(), bytes)) << format.LastError().toStdString();
    return bytes;
}

PixelPlane Plane(ColorSpace space, bool alpha, int width, int height)
{
    PixelPlane plane(ChannelSet::standardChannels(space, alpha), ChannelTypeUInt8, SizeT<int>(width, height));
    const PixelFormat format = plane.pixelFormat(3);
    std::vector<quint8> v(size_t(width) * height * format.pixelSize);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = quint8((i % 5 == 0) ? 7 : i * 13);
    setData(plane, plane.bounds(), v.data(), unsigned(width * format.pixelSize), format);
    return plane;
}

quint32 At32(const QByteArray& b, int offset)
{
    return qFromLittleEndian<quint32>(b.constData() + offset);
}

} // namespace

TEST(BmpWrite, LayoutsReadBackPixelEqual)
{
    struct Case
    {
        ColorSpace space;
        bool alpha;
        int bits;
        bool compress, flipped;
        quint32 offset;
        int row;
    } cases[] = {
        {ColorSpaceGray, false, 8, false, false, 1078, 8}, {ColorSpaceRGB, false, 24, false, false, 54, 16},
        {ColorSpaceRGB, true, 32, false, false, 122, 20},  {ColorSpaceRGB, true, 32, false, true, 122, 20},
        {ColorSpaceGray, false, 8, true, false, 1078, 0},  {ColorSpaceGray, false, 8, false, true, 1078, 8},
    };
    // 65 x 130: rows taken a tile row at a time, across tile edges.
    for (const SizeT<int> size : {SizeT<int>(5, 3), SizeT<int>(65, 130)})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.bits << " compress " << c.compress << " flipped "
                                            << c.flipped << " width " << size.width);
            const int h = size.height;
            const PixelPlane plane = Plane(c.space, c.alpha, size.width, h);
            const QByteArray bytes = Save(plane, c.bits, c.compress, c.flipped);
            EXPECT_EQ(At32(bytes, 10), c.offset);
            EXPECT_EQ(At32(bytes, 2), quint32(bytes.size()));
            EXPECT_EQ(qint32(At32(bytes, 22)), c.flipped ? -h : h);
            // Alpha goes with a 108-byte header of bit fields that names its mask.
            EXPECT_EQ(At32(bytes, 14), c.bits == 32 ? 108u : 40u);
            EXPECT_EQ(At32(bytes, 30), c.compress ? 1u : (c.bits == 32 ? 3u : 0u));
            if (c.bits == 32) {
                EXPECT_EQ(At32(bytes, 54), 0x00FF0000u);
                EXPECT_EQ(At32(bytes, 66), 0xFF000000u);
            }
            EXPECT_EQ(At32(bytes, 34), 0u);
            if (c.row) {
                EXPECT_EQ(quint32(bytes.size()),
                          c.offset + quint32(((c.bits / 8 * size.width + 3) & ~3) * h));
            }
            if (c.bits == 8) {
                EXPECT_EQ(bytes.mid(54 + 4 * 200, 4), QByteArray("\xC8\xC8\xC8\0", 4));
            }
            const Loaded loaded = Load(bytes);
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
            EXPECT_EQ(Samples(loaded.plane, c.alpha ? 3 : 1), Samples(plane, c.alpha ? 3 : 1));
        }
}

TEST(BmpWrite, RowsWiderThanABatchAndBatchesAcrossTileRowsReadBackPixelEqual)
{
    // Rows one pixel past a batch go in pieces across and then their
    // padding; a run-length row is coded whole; rows of 90,000 bytes go 46 at
    // a time, across the plane's tile rows. What is written reads back pixel
    // for pixel where the reader opens its width.
    const int past = int(PixelBatchBytes);
    struct Case
    {
        ColorSpace space;
        bool alpha;
        int bits;
        bool compress, flipped;
        int width, height;
    } cases[] = {
        {ColorSpaceRGB, false, 24, false, false, past / 3 + 1, 2},
        {ColorSpaceRGB, true, 32, false, true, past / 4 + 1, 2},
        {ColorSpaceGray, false, 8, false, false, past + 1, 2},
        {ColorSpaceGray, false, 8, true, false, past + 1, 2},
        {ColorSpaceRGB, false, 24, false, false, 30000, 130},
        {ColorSpaceRGB, false, 24, false, true, 30000, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " compress " << c.compress << " flipped " << c.flipped
                                        << " " << c.width << " x " << c.height);
        const PixelPlane plane = Plane(c.space, c.alpha, c.width, c.height);
        const QByteArray bytes = Save(plane, c.bits, c.compress, c.flipped);
        if (!c.compress) {
            const qint64 row = (qint64(c.bits / 8) * c.width + 3) & ~qint64(3);
            EXPECT_EQ(bytes.size(), qint64(At32(bytes, 10)) + row * c.height);
        }
        EXPECT_EQ(At32(bytes, 2), quint32(bytes.size()));
        const Loaded loaded = Load(bytes);
        // A grey row a pixel past a batch is a pixel past the longest side
        // the reader opens: written whole for other readers, refused here.
        if (quint64(c.width) > MaxPictureSide) {
            EXPECT_EQ(loaded.error.toStdString(), "The picture is too large to open!");
            continue;
        }
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_TRUE(Samples(loaded.plane, c.alpha ? 3 : 1) == Samples(plane, c.alpha ? 3 : 1));
    }
}

using Qorva::TestSupport::FullDevice;

TEST(BmpWrite, AFileThatRefusesBytesIsAFailedSave)
{
    // Room for the headers only, for part of a run-length row, and for the
    // first piece of a wide row.
    struct Case
    {
        ColorSpace space;
        int bits;
        bool compress;
        int width;
        qint64 room;
    } cases[] = {
        {ColorSpaceRGB, 24, false, 65, 60},
        {ColorSpaceGray, 8, true, 65, 1100},
        {ColorSpaceRGB, 24, false, int(PixelBatchBytes) / 3 + 1, 54 + qint64(PixelBatchBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " compress " << c.compress << " width " << c.width);
        FileFormatBMP format;
        SmartPtr<FileSaveOptionsBMP> options(
            new FileSaveOptionsBMP(&format, c.space, ChannelTypeUInt8, CapSave, {}, false));
        options->bitCount = c.bits;
        options->compress = c.compress;
        options->SetPlane(Plane(c.space, false, c.width, 2));
        QByteArray bytes;
        FullDevice device(&bytes, c.room);
        device.open(QIODevice::WriteOnly);
        options->SetTargetDevice(&device);
        EXPECT_FALSE(format.Save(FileFormatBase::OptionsPtr(options.get()), nullptr));
        options->SetTargetDevice(nullptr);
        EXPECT_EQ(format.LastError().toStdString(), "Write error!");
        EXPECT_LE(bytes.size(), c.room);
    }
}

TEST(BmpWrite, ResolutionTable)
{
    auto metadata = [](double value, int unit) {
        FileFormatBase::MetaDataPtr m(new Qorva::Document::MetaData);
        auto* std = m.data()->rwGetSection("/STD").data();
        std->SetValue("XResolution", value);
        std->SetValue("YResolution", value);
        std->SetValue("ResolutionUnit", unit);
        return m;
    };
    const std::pair<FileFormatBase::MetaDataPtr, quint32> cases[] = {
        {metadata(300, 2), 11812}, {metadata(118.11, 3), 11811}, {FileFormatBase::MetaDataPtr(), 2835}};
    for (const auto& c : cases) {
        const QByteArray bytes = Save(Plane(ColorSpaceRGB, false, 2, 2), 24, false, false, c.first);
        EXPECT_EQ(At32(bytes, 38), c.second);
        EXPECT_EQ(At32(bytes, 42), c.second);
    }
}

TEST(BmpWrite, AnXmpPacketIsNamedAsXmpNotAsExifOrIptc)
{
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(4, 4));
    struct Case
    {
        const char* name;
        std::vector<const char*> sections;
        int lost;
    };
    const Case cases[] = {
        {"XMP alone", {"/XMP"}, LostXmp},
        {"XMP beside EXIF", {"/XMP", "/EXIF"}, LostXmp | LostMetadata},
        {"EXIF alone", {"/EXIF"}, LostMetadata},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        for (const char* path : c.sections)
            metadata.data()->rwGetSection(path).data()->SetValue("Key", QStringLiteral("value"));
        ExpectLostBySaving<FileFormatBMP, FileSaveOptionsBMP>(plane, metadata, c.lost);
        EXPECT_TRUE(metadata->IsExistSection("/XMP") == (c.sections.front() == std::string("/XMP")))
            << "the document keeps its packet";
    }
}
