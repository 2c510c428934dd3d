// The chunk stream and the pixel transfer on files built chunk by chunk, each
// showing one rule: the scan, the header checks, palettes, transparency,
// resolution, time, filters, the IDAT stream and reduced reading.
#include "color/xform/cProfile.h"
#include "formats/core/DeclaredSize.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/png/PngCrc.h"
#include "formats/png/PngFileStruct.h"
#include "formats/png/PngProxy.h"
#include "formats/png/tests/PngTestSupport.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QSize>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <zlib.h>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace pngtest;
using Qorva::RectT;

namespace {

// A 2 x 2 8-bit gray image: rows 10 20 / 30 40, filter None.
QByteArray GrayRows()
{
    return QByteArray("\0\x0A\x14\0\x1E\x28", 6);
}

QByteArray Gray2x2(const QByteArray& before = QByteArray(), const QByteArray& after = QByteArray())
{
    return Signature() + IHDR(2, 2, 8, 0) + before + IDAT(GrayRows()) + after + IEND();
}

QByteArray Palette(std::initializer_list<int> rgb)
{
    QByteArray d;
    for (int v : rgb)
        d.append(char(v));
    return Chunk("PLTE", d);
}

} // namespace

TEST(PngCrc, PiecesChainToTheCrcOfTheWhole)
{
    const quint8 bytes[] = {'I', 'E', 'N', 'D'};
    EXPECT_EQ(Crc32UpdateBytes(0, bytes, 4), 0xAE426082u);
    EXPECT_EQ(Crc32UpdateLong(0, 0x49454E44), 0xAE426082u);
    EXPECT_EQ(Crc32UpdateWord(Crc32UpdateByte(Crc32UpdateByte(0, 'I'), 'E'), 0x4E44), 0xAE426082u);
}

TEST(PngHeader, ErrorTable)
{
    QByteArray ihdr12 = Chunk("IHDR", QByteArray(12, '\0'));
    QByteArray badCrc = IHDR(2, 2, 8, 0);
    badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 1);
    const std::pair<QByteArray, const char*> cases[] = {
        {Signature() + ihdr12 + IDAT(GrayRows()) + IEND(), "Damaged file!"},
        {Signature() + IHDR(2, 2, 8, 5) + IDAT(GrayRows()) + IEND(), "Invalid color type!"},
        {Signature() + IHDR(2, 2, 3, 0) + IDAT(GrayRows()) + IEND(), "Invalid bit depth!"},
        {Signature() + IHDR(2, 2, 8, 0, 2) + IDAT(GrayRows()) + IEND(), "Unknown interlace method!"},
        {Signature() + IHDR(0, 2, 8, 0) + IDAT(GrayRows()) + IEND(), "Image width is zero!"},
        {Signature() + badCrc + IDAT(GrayRows()) + IEND(), "CRC error!"},
        {Signature() + IHDR(2, 2, 8, 0) + IDAT(GrayRows()), "Missing 'IEND' chunk!"},
        // Combinations the standard forbids.
        {Signature() + IHDR(2, 2, 16, 3) + Palette({0, 0, 0}) + IDAT(GrayRows()) + IEND(),
         "Invalid bit depth!"},
        {Signature() + IHDR(2, 2, 4, 2) + IDAT(GrayRows()) + IEND(), "Invalid bit depth!"},
        {Signature() + IHDR(2, 2, 8, 3) + IDAT(GrayRows()) + IEND(), "Damaged file!"},
        {Signature() + IHDR(65536, 65537, 8, 0) + IDAT(GrayRows()) + IEND(),
         "The picture is too large to open!"},
        {Signature() + IHDR(2, 2, 8, 3) + Chunk("PLTE", QByteArray(769, '\0')) + IDAT(GrayRows()) + IEND(),
         "Invalid palette size!"},
        {Signature() + IHDR(2, 2, 8, 3) + Chunk("PLTE", QByteArray(7, '\x01')) + IDAT(GrayRows()) + IEND(),
         "CRC error!"},
        {QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), "Bad File Format"},
        {Signature().left(5), "Bad File Format"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Loaded loaded = Load(cases[i].first);
        EXPECT_FALSE(loaded.ok) << i;
        EXPECT_EQ(loaded.error.toStdString(), cases[i].second) << i;
    }
}

TEST(PngScan, ChunksBeforeHeaderAndSplitImageData)
{
    // CgBI before IHDR sets raw deflate; a plain zlib stream then fails, so
    // the CgBI file is checked on its flag only.
    QByteArray cgbi =
        Signature() + Chunk("CgBI", QByteArray(4, '\0')) + IHDR(2, 2, 8, 0) + IDAT(GrayRows()) + IEND();
    QBuffer device(&cgbi);
    device.open(QIODevice::ReadOnly);
    PngFileStruct file(&device);
    file.ReadHeader();
    EXPECT_TRUE(file.isCgBI);

    const Loaded skipped =
        Load(Signature() + Chunk("abCD", "xyz") + IHDR(2, 2, 8, 0) + IDAT(GrayRows()) + IEND());
    ASSERT_TRUE(skipped.ok) << skipped.error.toStdString();
    EXPECT_EQ(Samples(skipped.plane), (std::vector<int>{10, 255, 20, 255, 30, 255, 40, 255}));

    // One zlib stream cut across three IDAT chunks, one empty and a text
    // chunk between them.
    const QByteArray whole = IDAT(GrayRows());
    const QByteArray data = whole.mid(8, whole.size() - 12);
    const QByteArray split = Signature() + IHDR(2, 2, 8, 0) + Chunk("IDAT", data.left(5)) +
                             Chunk("IDAT", "") + Chunk("tEXt", QByteArray("a\0b", 3)) +
                             Chunk("IDAT", data.mid(5)) + IEND();
    const Loaded loaded = Load(split);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(Samples(loaded.plane), (std::vector<int>{10, 255, 20, 255, 30, 255, 40, 255}));

    // Image data of no bytes cannot hold a single row.
    const Loaded empty = Load(Signature() + IHDR(2, 2, 8, 0) + Chunk("IDAT", "") + IEND());
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.error.toStdString(), "Damaged file!");
}

namespace {

// A device that counts the seeks made on it.
class SeekCounting : public QBuffer
{
public:
    using QBuffer::QBuffer;
    bool seek(qint64 position) override
    {
        ++seeks;
        return QBuffer::seek(position);
    }
    int seeks = 0;
};

} // namespace

// The image data's check and reads take the IDAT chunks as the chunk table
// found them, and pass over short chunks by reading, not by a seek each:
// 500 empty IDAT chunks before the data and 500 after it cost no seek more
// than none, in the window's read with its preview, in the check of the
// declared size and in the read by rows, which walks the chunks to IEND.
TEST(PngScan, EmptyImageChunksCostNoSeekEach)
{
    const QByteArray empty = Chunk("IDAT", QByteArray()).repeated(500);
    int seeks[2][3] = {};
    for (const int many : {0, 1}) {
        QByteArray bytes = Signature() + IHDR(2, 2, 8, 0) + (many ? empty : QByteArray()) + IDAT(GrayRows()) +
                           (many ? empty : QByteArray()) + IEND();
        {
            SeekCounting device(&bytes);
            device.open(QIODevice::ReadOnly);
            const Loaded loaded = Load(device, true);
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
            EXPECT_EQ(Samples(loaded.plane, 1), (std::vector<int>{10, 20, 30, 40}));
            seeks[many][0] = device.seeks;
        }
        {
            SeekCounting device(&bytes);
            device.open(QIODevice::ReadOnly);
            EXPECT_TRUE(FileFormatPNG::ImageDataHoldsDeclaredSize(&device));
            seeks[many][1] = device.seeks;
        }
        SeekCounting device(&bytes);
        device.open(QIODevice::ReadOnly);
        PngFileStruct file(&device);
        file.ReadHeader();
        std::vector<int> levels;
        file.ReadSampleRows([&](quint32, quint32, quint32, const quint8* samples, quint32 count) {
            levels.insert(levels.end(), samples, samples + count);
        });
        EXPECT_EQ(levels, (std::vector<int>{10, 20, 30, 40}));
        seeks[many][2] = device.seeks;
    }
    for (int read = 0; read < 3; ++read)
        EXPECT_LE(seeks[1][read], seeks[0][read]) << "read " << read;
}

TEST(PngScan, ImageDataEndingEarlyKeepsTheRowsReadAndWarns)
{
    // 2 x 3 gray with one row of data, plain and interlaced (Adam7 pass 1
    // holds pixel (0, 0) only); also through the read with a preview.
    const QByteArray rows("\0\x0A\x14", 3);
    struct Case
    {
        QByteArray bytes;
        bool preview;
        std::vector<int> samples;
    } cases[] = {
        {Signature() + IHDR(2, 3, 8, 0) + IDAT(rows) + IEND(),
         false,
         {10, 255, 20, 255, 0, 255, 0, 255, 0, 255, 0, 255}},
        {Signature() + IHDR(2, 3, 8, 0) + IDAT(rows) + IEND(),
         true,
         {10, 255, 20, 255, 0, 255, 0, 255, 0, 255, 0, 255}},
        {Signature() + IHDR(2, 3, 8, 0, 1) + IDAT(QByteArray("\0\x0A", 2)) + IEND(),
         false,
         {10, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Load(c.bytes, c.preview);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(Samples(loaded.plane), c.samples);
        EXPECT_EQ(loaded.warning, FileFormatBase::IncompleteImageText());
    }
    const Loaded whole = Load(Signature() + IHDR(2, 1, 8, 0) + IDAT(rows) + IEND());
    ASSERT_TRUE(whole.ok);
    EXPECT_TRUE(whole.warning.isEmpty());
}

TEST(PngScan, SizesTheFileCannotHoldAreRefusedBeforeAnyPlaneIsMade)
{
    // A few bytes of image data claiming far more than deflate can expand
    // them to, a side the format cannot have, and sizes the format allows
    // past what a read takes: an area no plane takes, a row longer than the
    // codec reads at once.
    const QByteArray row("\0\x0A\x14", 3);
    const struct
    {
        quint32 width, height;
        int colorType;
        const char* error;
    } cases[] = {
        {1u << 30, 1, 2, "The picture is too large to open!"},
        {2147483647u, 1, 2, "The picture is too large to open!"},
        {1u << 30, 1, 0, "Damaged file!"},
        {2147483639u, 1, 0, "Damaged file!"},
        {4294967295u, 1, 2, "Damaged file!"},
        {65536, 65536, 2, "The picture is too large to open!"},
        {4000, 4000, 2, "Damaged file!"},
    };
    for (const auto& c : cases) {
        const Loaded loaded =
            Load(Signature() + IHDR(c.width, c.height, 8, c.colorType) + IDAT(row) + IEND());
        EXPECT_FALSE(loaded.ok) << c.width << " x " << c.height;
        EXPECT_EQ(loaded.error.toStdString(), c.error) << c.width << " x " << c.height;
        EXPECT_EQ(loaded.plane.width(), 0);
    }
}

namespace {

// A grey or grey-and-alpha picture of zeros whose rows all have filter None.
QByteArray ZeroPicture(quint32 width, quint32 height, int depth, int colorType, int segment = 1 << 24)
{
    const quint64 rowBytes = (quint64(width) * depth * (colorType == 4 ? 2 : 1) + 7) / 8 + 1;
    return Signature() + IHDR(width, height, depth, colorType) +
           Chunk("IDAT", ZeroZlib(rowBytes * height, segment)) + IEND();
}

} // namespace

// Zeros deflated a segment at a time make image data like any other.
TEST(PngScan, ZeroRowsDeflatedBySegmentsDecode)
{
    for (const int segment : {64, 1000, 1 << 20}) {
        SCOPED_TRACE(segment);
        const Loaded loaded = Load(ZeroPicture(300, 200, 8, 4, segment));
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_TRUE(loaded.warning.isEmpty());
        const std::vector<int> samples = Samples(loaded.plane);
        ASSERT_EQ(samples.size(), size_t(300 * 200 * 2));
        EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 300 * 200 * 2);
    }
}

// Valid pictures of sides the format allows, past what a read takes: an
// area past 2^31 samples a channel (past 2^32 pixels the header refuses it
// already) or a row past what the codec reads at once is too large to open,
// not damaged; a picture just inside each bound passes the same weighing.
TEST(PngScan, ValidPicturesPastWhatAReadTakesAreTooLargeToOpen)
{
    const struct
    {
        const char* name;
        quint32 width, height;
        int depth, colorType;
        bool inside;
    } cases[] = {
        {"2^31 pixels", 65536, 32768, 1, 0, true},
        {"one row more", 65536, 32769, 1, 0, false},
        {"past 2^32 pixels", 65536, 65537, 1, 0, false},
        {"a row of 2^31 - 9 bytes", 2147483639u, 1, 8, 0, true},
        {"a row of one byte more", 2147483640u, 1, 8, 0, false},
        {"a row of 2^31 - 8 bytes of grey and alpha", 536870910u, 1, 16, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = ZeroPicture(c.width, c.height, c.depth, c.colorType);
        if (c.inside) {
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            PngFileStruct file(&device);
            file.ReadHeader();
            std::vector<unsigned long long> offsets;
            EXPECT_EQ(file.WeighDeclaredSize(offsets), PngFileStruct::DeclaredSize::Opens);
            continue;
        }
        const Loaded loaded = Load(bytes);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error.toStdString(), "The picture is too large to open!");
        EXPECT_EQ(loaded.plane.width(), 0);
    }
}

// Valid files of zeros, one bit a pixel, each side at or just past the
// longest a reader opens, and a stitched panorama: a side past it is
// refused as too large, not as damage, before any plane is made.
TEST(PngScan, PicturesOfASideJustPastTheLongestAreRefusedAsTooLarge)
{
    const quint32 most = quint32(MaxPictureSide);
    const struct Case
    {
        quint32 width, height;
        bool opens;
    } cases[] = {
        {most, 1, true}, {most + 1, 1, false}, {1, most, true}, {1, most + 1, false}, {100000, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QByteArray row(int(1 + (c.width + 7) / 8), '\0');
        for (bool preview : {false, true}) {
            const Loaded loaded =
                Load(Signature() + IHDR(c.width, c.height, 1, 0) + IDAT(row.repeated(int(c.height))) + IEND(),
                     preview);
            EXPECT_EQ(loaded.ok, c.opens);
            if (c.opens) {
                EXPECT_EQ(loaded.plane.width(), int(c.width));
                EXPECT_EQ(loaded.plane.height(), int(c.height));
            } else {
                EXPECT_EQ(loaded.error.toStdString(), "The picture is too large to open!");
                EXPECT_EQ(loaded.plane.width(), 0);
            }
        }
    }
}

TEST(PngPalette, GrayRampsAndColourSpaces)
{
    struct Case
    {
        int depth;
        std::vector<int> rgb;
        QByteArray extra;
        bool gray;
    } cases[] = {
        {2, {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}, {}, true},
        {2, {0, 0, 0, 85, 85, 85, 170, 170, 170}, {}, true},
        {2, {1, 1, 1, 85, 85, 85}, {}, false},
        {2, {0, 0, 0, 85, 85, 85}, Chunk("sRGB", QByteArray(1, '\0')), false},
        {1, {0, 0, 0, 255, 255, 255}, {}, true},
    };
    for (const Case& c : cases) {
        QByteArray plte;
        for (int v : c.rgb)
            plte.append(char(v));
        QByteArray bytes = Signature() + IHDR(1, 1, c.depth, 3) + Chunk("PLTE", plte) + c.extra +
                           IDAT(QByteArray("\0\x40", 2)) + IEND();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        PngFileStruct file(&device);
        file.ReadHeader();
        EXPECT_EQ(file.colorSpace == ColorSpaceGray, c.gray) << c.rgb.size() << " " << c.depth;
    }
}

// A file without indices reads no palette. The window keeps its own rule
// for the chunk (past 768 bytes an invalid palette, the CRC read after the
// last whole entry); the strokes map, which the toolkit judges, checks such a
// chunk for its CRC alone, whatever its length, as the toolkit does.
TEST(PngPalette, APaletteChunkOfAFileWithoutIndicesIsOnlyCheckedForTheStrokesMap)
{
    QByteArray wrong = Chunk("PLTE", QByteArray(9, '\1'));
    wrong[wrong.size() - 1] = char(wrong[wrong.size() - 1] ^ 1);
    const struct
    {
        int colorType;
        QByteArray plte;
        const char* window;
        const char* onlyChecked;
    } cases[] = {
        {0, Chunk("PLTE", QByteArray(10, '\1')), "CRC error!", ""},
        {0, Chunk("PLTE", QByteArray(900, '\1')), "Invalid palette size!", ""},
        {2, Chunk("PLTE", QByteArray(10, '\1')), "CRC error!", ""},
        {2, Chunk("PLTE", QByteArray(9, '\1')), "", ""},
        {0, wrong, "CRC error!", "CRC error!"},
        {2, wrong, "CRC error!", "CRC error!"},
    };
    for (const auto& c : cases) {
        const QByteArray rows = c.colorType == 0 ? QByteArray("\0\x40", 2) : QByteArray("\0\x40\x50\x60", 4);
        const QByteArray file = Signature() + IHDR(1, 1, 8, c.colorType) + c.plte + IDAT(rows) + IEND();
        SCOPED_TRACE(testing::Message() << c.colorType << " " << c.plte.size());
        const Loaded loaded = Load(file);
        EXPECT_EQ(loaded.ok, !*c.window);
        EXPECT_EQ(loaded.error.toStdString(), c.window);
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        PngFileStruct png(&buffer);
        png.paletteChunkOfGreyOrColourOnlyChecked = true;
        std::string error;
        try {
            png.ReadHeader();
        } catch (const FileFormatError& e) {
            error = e.Message().toStdString();
        }
        EXPECT_EQ(error, c.onlyChecked);
    }
}

TEST(PngPalette, AlphaFromTrnsAndIndicesPastThePalette)
{
    // 4 pixels of a 2-bit palette of 3 entries: indices 0, 1, 2, 3; tRNS of 2.
    const QByteArray bytes = Signature() + IHDR(4, 1, 2, 3) + Palette({255, 0, 0, 0, 255, 0, 0, 0, 255}) +
                             Chunk("tRNS", QByteArray("\x10\x20", 2)) + IDAT(QByteArray("\0\x1B", 2)) +
                             IEND();
    const Loaded loaded = Load(bytes);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(Samples(loaded.plane),
              (std::vector<int>{255, 0, 0, 16, 0, 255, 0, 32, 0, 0, 255, 255, 0, 0, 0, 255}));
}

TEST(PngTransparency, ColourKeyWithAndWithoutBackgroundAndBadCrc)
{
    // 1-bit gray 8 x 1, pixels 1 0 1 0 ..., key 1.
    const QByteArray rows("\0\xAA", 2);
    QByteArray trns = Chunk("tRNS", Be16(1));
    const Loaded noBackground = Load(Signature() + IHDR(8, 1, 1, 0) + trns + IDAT(rows) + IEND());
    ASSERT_TRUE(noBackground.ok);
    EXPECT_EQ(Samples(noBackground.plane),
              (std::vector<int>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}));

    // 2-bit gray, key 3 with a background of 1: the key stays transparent,
    // the background colour is no pixel of the image.
    const Loaded background = Load(Signature() + IHDR(4, 1, 2, 0) + Chunk("tRNS", Be16(3)) +
                                   Chunk("bKGD", Be16(1)) + IDAT(QByteArray("\0\x1B", 2)) + IEND());
    ASSERT_TRUE(background.ok);
    EXPECT_EQ(Samples(background.plane), (std::vector<int>{0, 255, 85, 255, 170, 255, 255, 0}));

    QByteArray bad = Chunk("tRNS", Be16(1) + Be16(2) + Be16(3));
    bad[bad.size() - 1] = char(bad[bad.size() - 1] ^ 0x55);
    const Loaded opaque =
        Load(Signature() + IHDR(1, 1, 8, 2) + bad + IDAT(QByteArray("\0\x01\x02\x03", 4)) + IEND());
    ASSERT_TRUE(opaque.ok);
    EXPECT_EQ(Samples(opaque.plane), (std::vector<int>{1, 2, 3, 255}));
}

TEST(PngMetadata, ResolutionAndTimeTable)
{
    struct Case
    {
        QByteArray chunks;
        double resolution;
        bool time;
    } cases[] = {
        {Chunk("pHYs", Be32(2835) + Be32(2835) + QByteArray(1, '\1')), 72.009, false},
        {Chunk("pHYs", Be32(3780) + Be32(3780) + QByteArray(1, '\1')), 96.012, false},
        {Chunk("pHYs", Be32(2835) + Be32(2835) + QByteArray(1, '\0')), 72.0, false},
        {Chunk("tIME", Be16(2020) + QByteArray("\x0C\x1F\x17\x3B\x3B", 5)), 72.0, true},
        {Chunk("tIME", Be16(2020) + QByteArray("\x0D\x01\x00\x00\x00", 5)), 72.0, false},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Load(Gray2x2(c.chunks));
        ASSERT_TRUE(loaded.ok);
        const auto std = loaded.metadata->GetSection("/STD");
        EXPECT_NEAR(std->GetValue("XResolution").toDouble(), c.resolution, 1e-9);
        EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 2);
        const auto ifd0 = loaded.metadata->GetSection("/TMP/IFD0");
        EXPECT_EQ(bool(ifd0 && ifd0->IsExistValue("DateTime")), c.time);
    }
}

TEST(PngColour, ChromaticitiesWithinToleranceGiveTheDefaultOthersABuiltProfile)
{
    auto chrm = [](quint32 redX) {
        return Chunk("cHRM", Be32(31270) + Be32(32900) + Be32(redX) + Be32(33000) + Be32(30000) +
                                 Be32(60000) + Be32(15000) + Be32(6000));
    };
    const Loaded standard = Load(Gray2x2(chrm(64000)));
    ASSERT_TRUE(standard.ok);
    const Loaded gray = Load(Gray2x2());
    EXPECT_EQ(standard.profile.get(), gray.profile.get()) << "the default profile of the space";
    const Loaded built = Load(Gray2x2(chrm(65000) + Chunk("gAMA", Be32(45455))));
    ASSERT_TRUE(built.ok);
    ASSERT_TRUE(built.profile);
    EXPECT_NE(built.profile.get(), gray.profile.get());
    EXPECT_TRUE(built.warning.isEmpty());
}

// A chunk whose numbers are no colour space (red x 4.2, or a white of y 0) is
// dropped with a warning, as other readers drop it; the image still opens.
TEST(PngColour, ChromaticitiesThatAreNoColourSpaceFallBackWithAWarning)
{
    const Loaded gray = Load(Gray2x2());
    for (const QByteArray& values : {Be32(31270) + Be32(32900) + Be32(420000) + Be32(33000),
                                     Be32(31270) + Be32(0) + Be32(64000) + Be32(33000)}) {
        const Loaded loaded =
            Load(Gray2x2(Chunk("cHRM", values + Be32(30000) + Be32(60000) + Be32(15000) + Be32(6000))));
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(loaded.profile.get(), gray.profile.get());
        EXPECT_EQ(loaded.warning, FileFormatBase::ChromaticitiesIgnoredText());
    }
}

TEST(PngFilters, EveryFilterTypeUndoneAndUnknownTypesRefused)
{
    // Gray 8-bit, 4 wide: first row 10 20 30 40, second row 5 6 7 8 filtered.
    struct Case
    {
        int type;
        std::vector<int> second;
    } cases[] = {{0, {5, 6, 7, 8}},
                 {1, {5, 11, 18, 26}},
                 {2, {15, 26, 37, 48}},
                 {3, {10, 21, 32, 44}},
                 {4, {15, 26, 37, 48}},
                 {5, {}},
                 {7, {}},
                 {255, {}}};
    for (const Case& c : cases) {
        QByteArray rows("\0\x0A\x14\x1E\x28", 5);
        rows.append(char(c.type)).append("\x05\x06\x07\x08");
        for (const int depth : {8, 16}) {
            QByteArray data = rows;
            if (depth == 16) {
                // The same rows as 16-bit samples: the unknown types must be
                // refused on this path too.
                data = QByteArray("\0\0\x0A\0\x14\0\x1E\0\x28", 9);
                data.append(char(c.type)).append(QByteArray("\0\x05\0\x06\0\x07\0\x08", 8));
            }
            const Loaded loaded = Load(Signature() + IHDR(4, 2, depth, 0) + IDAT(data) + IEND());
            if (c.second.empty()) {
                EXPECT_FALSE(loaded.ok) << c.type;
                EXPECT_EQ(loaded.error.toStdString(), "Damaged file!") << c.type;
                continue;
            }
            ASSERT_TRUE(loaded.ok);
            if (depth == 16) continue;
            const std::vector<int> s = Samples(loaded.plane, 1);
            EXPECT_EQ(std::vector<int>(s.begin() + 4, s.end()), c.second) << c.type;
        }
    }
}

// A row's filtered bytes are inflated a piece at a time and the Paeth filter
// keeps only the bytes of the row before that it still needs: reading a row
// of 3,000,001 pixels holds its unfiltered bytes once, plus a piece.
TEST(PngFilters, AWideRowIsHeldOnceWhateverItsFilter)
{
    const int width = 3000001;
    for (const int type : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(type);
        // Two rows: ramp bytes, then the same bytes filtered by the type.
        QByteArray rows;
        rows.append('\0');
        for (int x = 0; x < width; ++x)
            rows.append(char(x * 7));
        rows.append(char(type));
        rows.append(QByteArray(width, '\x01'));
        QByteArray bytes = Signature() + IHDR(quint32(width), 2, 8, 0) + IDAT(rows) + IEND();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        PngFileStruct file(&device);
        file.ReadHeader();
        PixelPlane plane;
        file.ReadImage(plane, nullptr);
        ASSERT_FALSE(file.imageDataEnded);
        EXPECT_LE(file.rawRow.size(), size_t(1) << 20);
        EXPECT_TRUE(file.priorRow.empty());
        // The second row's last pixels, as the filter makes them from its
        // left neighbour a and the byte above b (c above a).
        std::vector<quint8> tail(3);
        getData(*plane.channelReadOnly(ChannelGray), RectT<int>(width - 3, 1, width, 2), tail.data(), 3);
        for (int k = 0; k < 3; ++k) {
            const int x = width - 3 + k;
            const int b = quint8(x * 7);
            const int expected[] = {1, -1, quint8(b + 1), -1, -1};
            if (expected[type] >= 0) {
                EXPECT_EQ(tail[size_t(k)], expected[type]) << x;
            }
        }
        // Sub and Paeth rows depend on the whole row: the first pixels match
        // a narrow row's decoding of the same bytes.
        std::vector<quint8> head(4);
        getData(*plane.channelReadOnly(ChannelGray), RectT<int>(0, 1, 4, 2), head.data(), 4);
        QByteArray narrow = rows.left(1 + 4);
        narrow.append(char(type)).append(QByteArray(4, '\x01'));
        const Loaded small = Load(Signature() + IHDR(4, 2, 8, 0) + IDAT(narrow) + IEND());
        ASSERT_TRUE(small.ok);
        const std::vector<int> s = Samples(small.plane, 1);
        EXPECT_EQ(std::vector<int>(head.begin(), head.end()), std::vector<int>(s.begin() + 4, s.end()));
    }
}

TEST(PngFilters, WholePixelRowsOfEveryLayoutAndFilterReadBackTheirBytes)
{
    // 5 x 4 pixels of grain in RGB and RGBA, 8 and 16 bits (pixels of 3, 4,
    // 6 and 8 bytes) and gray-alpha (2), every row filtered with one type by
    // the plain definition of the filters; 1 x 3 pixels as well.
    auto paeth = [](int a, int b, int c) {
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    const int layouts[][2] = {{2, 8}, {6, 8}, {2, 16}, {6, 16}, {4, 8}};
    quint32 seed = 7;
    for (const auto& layout : layouts) {
        const int colorType = layout[0], depth = layout[1];
        const int samples = colorType == 2 ? 3 : colorType == 6 ? 4 : 2;
        const int bpp = samples * depth / 8;
        for (const QSize size : {QSize(5, 4), QSize(1, 3)})
            for (int type = 1; type <= 4; ++type) {
                const int n = size.width() * bpp;
                std::vector<int> raw(size_t(n) * size.height());
                for (int& b : raw) {
                    seed = seed * 1664525u + 1013904223u;
                    b = int(seed >> 24);
                }
                QByteArray rows;
                for (int y = 0; y < size.height(); ++y)
                    for (int j = -1; j < n; ++j) {
                        if (j < 0) {
                            rows.append(char(type));
                            continue;
                        }
                        const int* row = &raw[size_t(y) * n];
                        const int a = j >= bpp ? row[j - bpp] : 0;
                        const int b = y > 0 ? row[j - n] : 0;
                        const int c = y > 0 && j >= bpp ? row[j - n - bpp] : 0;
                        const int predicted = type == 1   ? a
                                              : type == 2 ? b
                                              : type == 3 ? (a + b) / 2
                                                          : paeth(a, b, c);
                        rows.append(char(quint8(row[j] - predicted)));
                    }
                const Loaded loaded =
                    Load(Signature() + IHDR(quint32(size.width()), quint32(size.height()), depth, colorType) +
                         IDAT(rows) + IEND());
                ASSERT_TRUE(loaded.ok) << colorType << " " << depth << " " << type;
                std::vector<int> expected;
                for (size_t k = 0; k < raw.size(); k += depth / 8)
                    expected.push_back(depth == 16 ? raw[k] << 8 | raw[k + 1] : raw[k]);
                EXPECT_EQ(Samples(loaded.plane, colorType == 2 ? 1 : 3), expected)
                    << colorType << " " << depth << " " << type << " " << size.width();
            }
    }
}

// Rows of one pixel are unfiltered many at a time from the codec's bytes:
// a column of every depth and colour type, each row of a random filter type
// (repeated rows and runs of one among them), plain and interlaced, with and without the
// preview, reads back the samples the plain definition of the filters gives,
// across batches and the codec's pieces.
TEST(PngFilters, OnePixelRowsOfEveryDepthAndFilterReadBackTheirSamples)
{
    auto paeth = [](int a, int b, int c) {
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    const int layouts[][2] = {{0, 1}, {0, 2}, {0, 4},  {0, 8},  {0, 16}, {4, 8},
                              {2, 8}, {6, 8}, {4, 16}, {2, 16}, {6, 16}};
    const int height = 20011;
    quint32 seed = 11;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 24);
    };
    for (const auto& layout : layouts) {
        const int colorType = layout[0], depth = layout[1];
        const int samples = colorType == 2 ? 3 : colorType == 6 ? 4 : colorType == 4 ? 2 : 1;
        const int n = std::max(1, samples * depth / 8);
        std::vector<int> raw(size_t(n) * height);
        for (int y = 0; y < height; ++y)
            for (int j = 0; j < n; ++j)
                raw[size_t(y) * n + j] = y > 0 && random() < 128 ? raw[size_t(y - 1) * n + j] : random();
        for (const int interlace : {0, 1}) {
            // Adam7 puts the rows of a column in passes 1, 3, 5 and 7.
            std::vector<std::vector<int>> passes;
            if (interlace == 0) {
                passes.emplace_back();
                for (int y = 0; y < height; ++y)
                    passes.back().push_back(y);
            } else {
                const int first[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
                for (int p = 0; p < 4; ++p) {
                    passes.emplace_back();
                    for (int y = first[p]; y < height; y += step[p])
                        passes.back().push_back(y);
                }
            }
            QByteArray rows;
            // Runs of None and Sub rows now and then, up to 40 long, which
            // a one-byte row reads eight at a time, broken where another
            // type comes.
            int run = 0;
            for (const std::vector<int>& pass : passes)
                for (size_t r = 0; r < pass.size(); ++r) {
                    if (run == 0 && random() < 16) run = random() % 41;
                    int type = random() % 5;
                    if (run > 0) {
                        type = random() % 2;
                        --run;
                    }
                    rows.append(char(type));
                    for (int j = 0; j < n; ++j) {
                        const int b = r > 0 ? raw[size_t(pass[r - 1]) * n + j] : 0;
                        // No byte of a one-pixel row has one to its left.
                        const int predicted = type == 2   ? b
                                              : type == 3 ? b / 2
                                              : type == 4 ? paeth(0, b, 0)
                                                          : 0;
                        rows.append(char(quint8(raw[size_t(pass[r]) * n + j] - predicted)));
                    }
                }
            std::vector<int> expected;
            for (int y = 0; y < height; ++y)
                for (int c = 0; c < samples; ++c) {
                    const int* b = &raw[size_t(y) * n];
                    if (depth < 8)
                        expected.push_back((b[0] >> (8 - depth)) * (255 / ((1 << depth) - 1)));
                    else if (depth == 8)
                        expected.push_back(b[c]);
                    else
                        expected.push_back(b[2 * c] << 8 | b[2 * c + 1]);
                }
            const QByteArray bytes =
                Signature() + IHDR(1, quint32(height), depth, colorType, interlace) + IDAT(rows) + IEND();
            for (const bool preview : {false, true}) {
                const Loaded loaded = Load(bytes, preview);
                ASSERT_TRUE(loaded.ok) << colorType << " " << depth << " " << interlace << " " << preview;
                EXPECT_EQ(Samples(loaded.plane, colorType & 4 ? 3 : 1), expected)
                    << colorType << " " << depth << " " << interlace << " " << preview;
            }
        }
    }
}

// The passes of an interlaced picture write a stretch of one pixel without
// opening its tiles, and read back what earlier passes left there from the
// band's row of that pixel: pictures whose upper rows are one pixel and lower
// rows vary, in several layouts and widths, read as the same pixels stored
// without interlace, with and without the preview.
TEST(PngFilters, InterlacedStretchesOfOnePixelReadAsTheirPlainPicture)
{
    struct Layout
    {
        int colorType, depth, samples;
    };
    const Layout layouts[] = {{0, 8, 1}, {2, 16, 3}, {4, 8, 2}, {6, 8, 4}, {0, 1, 1}};
    const int starts[][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    const int steps[][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    // The flat pixel 0 is what a fresh plane holds, whose bands are of one
    // pixel before any pass; another is one only once every pass is done.
    for (const Layout& layout : layouts)
        for (const int flat : {0, 77})
            for (const int width : {2, 13, 300}) {
                const int height = 150, flatRows = 130;
                const int bits = layout.depth * layout.samples;
                // Sample k of pixel (x, y): one value above flatRows, varied below.
                auto sample = [&](int x, int y, int k) {
                    const int most = (1 << layout.depth) - 1;
                    return y < flatRows ? (layout.depth == 1 ? flat & 1 : flat + k) % (most + 1)
                                        : (x * 31 + y * 17 + k * 5) % (most + 1);
                };
                auto packRow = [&](const std::vector<int>& xs, int y) {
                    QByteArray row(1, '\0');
                    QByteArray bytes(int((size_t(xs.size()) * size_t(bits) + 7) / 8), '\0');
                    size_t bit = 0;
                    for (const int x : xs)
                        for (int k = 0; k < layout.samples; ++k, bit += size_t(layout.depth)) {
                            const int v = sample(x, y, k);
                            if (layout.depth == 16) {
                                bytes[int(bit / 8)] = char(v >> 8);
                                bytes[int(bit / 8) + 1] = char(v);
                            } else if (layout.depth == 8) {
                                bytes[int(bit / 8)] = char(v);
                            } else {
                                bytes[int(bit / 8)] = char(bytes[int(bit / 8)] | (v << (7 - bit % 8)));
                            }
                        }
                    return row + bytes;
                };
                QByteArray plain, interlaced;
                std::vector<int> all(size_t(width), 0);
                for (int x = 0; x < width; ++x)
                    all[size_t(x)] = x;
                for (int y = 0; y < height; ++y)
                    plain += packRow(all, y);
                for (int pass = 0; pass < 7; ++pass) {
                    std::vector<int> xs;
                    for (int x = starts[pass][0]; x < width; x += steps[pass][0])
                        xs.push_back(x);
                    if (xs.empty()) continue;
                    for (int y = starts[pass][1]; y < height; y += steps[pass][1])
                        interlaced += packRow(xs, y);
                }
                const quint32 w = quint32(width), h = quint32(height);
                for (const bool preview : {false, true}) {
                    const std::string name = std::to_string(layout.colorType) + "/" +
                                             std::to_string(layout.depth) + " " + std::to_string(width) +
                                             " of " + std::to_string(flat) + (preview ? " preview" : "");
                    const Loaded expected =
                        Load(Signature() + IHDR(w, h, layout.depth, layout.colorType) + IDAT(plain) + IEND(),
                             preview);
                    const Loaded loaded = Load(Signature() + IHDR(w, h, layout.depth, layout.colorType, 1) +
                                                   IDAT(interlaced) + IEND(),
                                               preview);
                    ASSERT_TRUE(expected.ok && loaded.ok) << name;
                    const int filter = layout.colorType & 4 ? 3 : 1;
                    EXPECT_EQ(Samples(loaded.plane, filter), Samples(expected.plane, filter)) << name;
                }
            }
}

TEST(PngProxyWrite, WritesOfFourKiloBytesCloseChunksAbove8191)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    device.write(Signature());
    {
        PngProxy proxy(&device);
        const std::vector<quint8> block(4096, 7);
        proxy.WriteBuffer(block.data(), 4096);
        proxy.WriteBuffer(block.data(), 4096);
        proxy.WriteBuffer(block.data(), 808);
    }
    bytes.remove(0, 8);
    ASSERT_EQ(bytes.size(), 8192 + 808 + 24);
    EXPECT_EQ(bytes.left(8), Be32(8192) + "IDAT");
    EXPECT_EQ(bytes.mid(8192 + 12, 8), Be32(808) + "IDAT");
    const quint32 crc = Crc32UpdateBytes(0, reinterpret_cast<const quint8*>(bytes.constData()) + 4, 8196);
    EXPECT_EQ(bytes.mid(8200, 4), Be32(crc));
}

TEST(PngReduced, TenByTenAtFactorFourAndOnePixelInterlaced)
{
    QByteArray rows;
    for (int y = 0; y < 10; ++y) {
        rows.append('\0');
        for (int x = 0; x < 10; ++x)
            rows.append(char(y * 10 + x));
    }
    QByteArray bytes = Signature() + IHDR(10, 10, 8, 0) + IDAT(rows) + IEND();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    PngFileStruct file(&device);
    file.ReadHeader();
    PixelPlane plane;
    file.ReadScaledImage(plane, 4, nullptr);
    EXPECT_EQ(Samples(plane, 1), (std::vector<int>{0, 4, 8, 40, 44, 48, 80, 84, 88}));

    const Loaded one =
        Load(Signature() + IHDR(1, 1, 8, 2, 1) + IDAT(QByteArray("\0\x01\x02\x03", 4)) + IEND());
    ASSERT_TRUE(one.ok) << one.error.toStdString();
    EXPECT_EQ(Samples(one.plane), (std::vector<int>{1, 2, 3, 255}));
}

// A picture of one column goes to the tiles in bands: its channel's table
// is looked at about once a tile, not once or twice a row, in the plain rows, the
// bilevel ones, the interlace passes and with the preview the window asks
// for; and every way reads the same pixels.
TEST(PngColumn, OneColumnCostsLooksPerTileNotPerRow)
{
    const quint32 rows = 16384;
    const int tiles = int(rows) / DataChannel::TileSide;
    // Row y holds y % 251 (8-bit) or bit (y / 3) & 1 (1-bit), a pass's rows
    // of Adam7 those of its first column.
    auto data = [&](int depth, bool interlaced) {
        QByteArray raw;
        const struct
        {
            quint32 first, step;
        } passes[4] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
        auto row = [&](quint32 y) {
            raw += '\0';
            raw += depth == 8 ? char(y % 251) : char(((y / 3) & 1) << 7);
        };
        if (!interlaced) {
            for (quint32 y = 0; y < rows; ++y)
                row(y);
        } else {
            for (const auto& pass : passes)
                for (quint32 y = pass.first; y < rows; y += pass.step)
                    row(y);
        }
        return pngtest::Signature() + pngtest::IHDR(1, rows, depth, 0, interlaced) +
               pngtest::Chunk("IDAT", pngtest::Zlib(raw)) + pngtest::IEND();
    };
    for (int depth : {8, 1}) {
        std::vector<int> first;
        for (bool interlaced : {false, true}) {
            for (bool preview : {false, true}) {
                const pngtest::Loaded loaded = pngtest::Load(data(depth, interlaced), preview);
                const std::string name = std::to_string(depth) + "-bit" + (interlaced ? " interlaced" : "") +
                                         (preview ? " with its preview" : "");
                ASSERT_TRUE(loaded.ok) << name << ": " << qPrintable(loaded.error);
                const DataChannel* grey = loaded.plane.channelReadOnly(ChannelGray);
                ASSERT_NE(grey, nullptr);
                EXPECT_LE(grey->tableLooks(), std::uint64_t(2 * tiles)) << name;
                const std::vector<int> samples = pngtest::Samples(loaded.plane);
                if (first.empty()) {
                    first = samples;
                    ASSERT_EQ(first.size(), size_t(rows) * 2);
                    EXPECT_NE(first[0], first[2 * 3]) << name;
                } else {
                    EXPECT_EQ(samples, first) << name;
                }
            }
        }
    }
}

// A picture of one column of one value opens none of its tiles: a band of
// its rows becomes that value's shared tiles at a look at the table per band
// (64 tiles), the check of its tiles after the load asks the table once per
// 32 tiles, and an interlace pass leaves tiles that already hold the value
// of its rows (a black column on the fresh plane) without opening them, where
// a tile opened for each pass would be copied and merged back four times.
TEST(PngColumn, AColumnOfOneValueOpensNoTile)
{
    const quint32 rows = 16384;
    const int tiles = int(rows) / DataChannel::TileSide;
    const struct
    {
        int depth;
        bool interlaced;
        int level; // of the file's one sample
        int value; // of the plane's
    } cases[] = {
        {8, false, 0, 0}, {8, false, 0x80, 0x80}, {1, false, 1, 255}, {8, true, 0, 0}, {1, true, 0, 0}};
    for (const auto& c : cases) {
        const char byte = char(c.depth == 8 ? c.level : c.level << 7);
        QByteArray raw;
        // Every pass's rows hold the same bytes as the plain rows.
        for (quint32 y = 0; y < rows; ++y) {
            raw += '\0';
            raw += byte;
        }
        const QByteArray file =
            Signature() + IHDR(1, rows, c.depth, 0, c.interlaced) + Chunk("IDAT", Zlib(raw)) + IEND();
        for (bool preview : {false, true}) {
            const Loaded loaded = Load(file, preview);
            const std::string name = std::to_string(c.depth) + "-bit of " + std::to_string(c.level) +
                                     (c.interlaced ? " interlaced" : "") +
                                     (preview ? " with its preview" : "");
            ASSERT_TRUE(loaded.ok) << name << ": " << qPrintable(loaded.error);
            const DataChannel* grey = loaded.plane.channelReadOnly(ChannelGray);
            ASSERT_NE(grey, nullptr);
            EXPECT_LE(grey->tableLooks(), std::uint64_t(tiles / 4)) << name;
            std::vector<int> expected;
            for (quint32 y = 0; y < rows; ++y) {
                expected.push_back(c.value);
                expected.push_back(255);
            }
            EXPECT_EQ(Samples(loaded.plane), expected) << name;
        }
    }
}

namespace {

// A picture of one column whose rows cycle through the five filters, and the
// samples a reader makes of it: the file, the samples of its plane (colour
// and alpha), and the sample values of the file's rows (palette indices or
// grey levels) when a pixel is one sample of at most 8 bits.
struct Column
{
    QByteArray file;
    std::vector<int> samples;
    std::vector<int> levels;
    size_t rowBytes = 0; // a row's filter byte and sample bytes
    QByteArray stream;   // the image data alone
};

Column MakeColumn(quint32 rows, int depth, int colorType, bool interlaced, bool key)
{
    Column c;
    const int spp = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    const int bytes = (depth * spp + 7) / 8;
    c.rowBytes = size_t(bytes) + 1;
    const int maxLevel = (1 << std::min(depth, 8)) - 1;
    // The pixel of row y as its bytes, MSB first.
    auto pixel = [&](quint32 y) {
        QByteArray p(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            p[i] = char((y * 37u + quint32(i) * 101u + (y >> 5)) & 0xFF);
        if (depth < 8) p[0] = char((quint8(p[0]) % (maxLevel + 1)) << (8 - depth));
        return p;
    };
    const int keyLevel = 5;
    QByteArray palette, alpha;
    for (int i = 0; i < 256; ++i) {
        palette += char(i);
        palette += char(255 - i);
        palette += char(i * 7);
        alpha += char(i * 3);
    }
    for (quint32 y = 0; y < rows; ++y) {
        const QByteArray p = pixel(y);
        if (colorType == 3) {
            const int index = quint8(p[0]) >> (8 - depth);
            for (int k = 0; k < 3; ++k)
                c.samples.push_back(quint8(palette[index * 3 + k]));
            c.samples.push_back(quint8(alpha[index]));
            c.levels.push_back(index);
            continue;
        }
        if (depth == 16) {
            for (int s = 0; s < spp; ++s)
                c.samples.push_back(quint8(p[2 * s]) << 8 | quint8(p[2 * s + 1]));
        } else if (depth == 8) {
            for (int s = 0; s < spp; ++s)
                c.samples.push_back(quint8(p[s]));
        } else {
            const int level = quint8(p[0]) >> (8 - depth);
            c.samples.push_back(level * 255 / maxLevel);
            c.levels.push_back(level);
        }
        if (spp == 1 && depth == 8) c.levels.push_back(quint8(p[0]));
        // Only 8-bit grey is keyed here, by its level.
        if (spp == 1 || spp == 3)
            c.samples.push_back(key && quint8(p[0]) == keyLevel ? 0 : depth == 16 ? 65535 : 255);
    }
    // Each pass's rows in turn, filtered against the row before in the pass
    // (a pixel has no left neighbour, so every filter predicts the byte above).
    QByteArray raw;
    const quint32 passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    const quint32 whole[1][2] = {{0, 1}};
    const auto* list = interlaced ? passes : whole;
    int filter = 0;
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        QByteArray above(bytes, '\0');
        for (quint32 y = list[pass][0]; y < rows; y += list[pass][1]) {
            const QByteArray p = pixel(y);
            raw += char(filter);
            for (int i = 0; i < bytes; ++i) {
                const int b = quint8(above[i]);
                const int predicted = filter == 2 || filter == 4 ? b : filter == 3 ? b / 2 : 0;
                raw += char(quint8(p[i]) - predicted);
            }
            above = p;
            filter = (filter + 1) % 5;
        }
    }
    c.stream = Zlib(raw);
    QByteArray extra;
    if (colorType == 3) extra = Chunk("PLTE", palette) + Chunk("tRNS", alpha);
    if (key) extra = Chunk("tRNS", Be16(quint16(keyLevel)));
    c.file = Signature() + IHDR(1, rows, depth, colorType, interlaced ? 1 : 0) + extra +
             Chunk("IDAT", c.stream) + IEND();
    return c;
}

std::vector<int> EveryNth(const std::vector<int>& samples, size_t pixels, size_t channels, size_t n)
{
    std::vector<int> out;
    for (size_t y = 0; y < pixels; y += n)
        out.insert(out.end(), samples.begin() + long(y * channels),
                   samples.begin() + long((y + 1) * channels));
    return out;
}

} // namespace

// The rows of a picture of one column are a filter byte and a few bytes: the
// reader takes their bytes from the codec many rows a call, and unfilters
// and converts them as the rows they are, at every depth and colour type,
// interlaced or not, whole, with its preview, reduced, or as sample rows.
TEST(PngColumn, OneColumnTakesItsRowBytesFromTheCodecManyRowsACall)
{
    const quint32 rows = 16384;
    const std::uint64_t most = rows / DataChannel::TileSide;
    const struct
    {
        int depth, colorType;
        bool key;
    } cases[] = {{1, 0, false}, {2, 0, false}, {4, 0, false}, {8, 0, false},  {8, 0, true},  {16, 0, false},
                 {2, 3, false}, {8, 3, false}, {8, 6, false}, {16, 6, false}, {16, 2, false}};
    for (const auto& k : cases) {
        for (bool interlaced : {false, true}) {
            const Column c = MakeColumn(rows, k.depth, k.colorType, interlaced, k.key);
            const std::string name = std::to_string(k.depth) + "-bit type " + std::to_string(k.colorType) +
                                     (k.key ? " keyed" : "") + (interlaced ? " interlaced" : "");
            const size_t channels = c.samples.size() / rows;
            for (int read = 0; read < 4; ++read) {
                SCOPED_TRACE(name + " read " + std::to_string(read));
                if (read == 3 && c.levels.empty()) continue;
                QByteArray bytes = c.file;
                QBuffer device(&bytes);
                device.open(QIODevice::ReadOnly);
                PngFileStruct file(&device);
                file.ReadHeader();
                PixelPlane plane, reduced;
                std::vector<int> levels(rows, -1);
                if (read == 0) {
                    file.ReadImage(plane, nullptr);
                } else if (read == 1) {
                    file.ReadImage(plane, reduced, 256, nullptr);
                } else if (read == 2) {
                    file.ReadScaledImage(plane, 2, nullptr);
                } else {
                    file.ReadSampleRows([&](quint32 y, quint32, quint32, const quint8* s, quint32 n) {
                        ASSERT_EQ(n, 1u);
                        levels[y] = s[0];
                    });
                }
                EXPECT_FALSE(file.imageDataEnded);
                EXPECT_LE(file.codecCalls, most);
                if (read == 3) {
                    EXPECT_EQ(levels, c.levels);
                    continue;
                }
                const std::vector<int> got = Samples(plane);
                if (read == 2) {
                    EXPECT_EQ(got, EveryNth(c.samples, rows, channels, 2));
                    continue;
                }
                EXPECT_EQ(got, c.samples);
                if (read == 1) {
                    const size_t f = size_t(rows) / size_t(reduced.height());
                    ASSERT_GT(f, 1u);
                    EXPECT_EQ(Samples(reduced), EveryNth(c.samples, rows, channels, f));
                }
            }
        }
    }
}

// A column whose image data is cut keeps every row whose bytes came before
// the cut, as a row at a time would, and no row after it.
TEST(PngColumn, ACutColumnKeepsTheRowsBeforeTheCut)
{
    const quint32 rows = 20000;
    for (int depth : {8, 16}) {
        const Column c = MakeColumn(rows, depth, 0, false, false);
        const QByteArray cut = c.stream.left(c.stream.size() / 2);
        // What zlib makes of the bytes before the cut.
        z_stream z{};
        inflateInit(&z);
        std::vector<Bytef> out(rows * c.rowBytes);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(cut.constData()));
        z.avail_in = uInt(cut.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        inflate(&z, Z_SYNC_FLUSH);
        const size_t whole = size_t(z.total_out) / c.rowBytes;
        inflateEnd(&z);
        ASSERT_GT(whole, 0u);
        ASSERT_LT(whole, size_t(rows));
        QByteArray bytes = Signature() + IHDR(1, rows, depth, 0) + Chunk("IDAT", cut) + IEND();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        PngFileStruct file(&device);
        file.ReadHeader();
        PixelPlane plane;
        file.ReadImage(plane, nullptr);
        EXPECT_TRUE(file.imageDataEnded);
        std::vector<int> expected(c.samples.begin(), c.samples.begin() + long(whole * 2));
        expected.resize(c.samples.size(), 0);
        // The rows never read have no alpha either: it is filled as opaque.
        for (size_t y = whole; y < rows; ++y)
            expected[y * 2 + 1] = depth == 16 ? 65535 : 255;
        EXPECT_EQ(Samples(plane), expected) << depth;
    }
}
