// The Panasonic and Samsung structures and fronts on files made by the test
// writers: the metadata passes with their per-model tables, the codecs and
// line mappings of the image readers, the previews, the load through the
// pipeline and crafted files.
#include "formats/rawfronts/tests/MakerRawWriters.h"
#include "formats/rawfronts/tests/OpenedStruct.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/rawfronts/Rw2FileStruct.h"
#include "formats/rawfronts/SrwFileStruct.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QImage>

#include <zlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;
using Qorva::SizeT;

namespace {

template <class Struct> using Opened = OpenedStruct<Struct>;

std::vector<unsigned short> rgbOf(const PixelPlane& plane)
{
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height() * 3);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 6), format);
    return v;
}

// The sample of a mosaic pixel: the one non-zero channel (or 0).
unsigned short sampleAt(const std::vector<unsigned short>& rgb, int width, int x, int y)
{
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    return (unsigned short)(rgb[i] + rgb[i + 1] + rgb[i + 2]);
}

int channelAt(const std::vector<unsigned short>& rgb, int width, int x, int y)
{
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    for (int c = 0; c < 3; ++c)
        if (rgb[i + c] != 0) return c;
    return -1;
}

// A model text whose key is the one asked for: four bytes appended to the
// prefix steer the CRC, and prefixes are tried until those bytes are neither
// white space nor zero (which the reader would trim or cut).
QByteArray modelWithKey(uint32_t key)
{
    uint32_t table[256];
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    uint8_t byTop[256];
    for (uint32_t n = 0; n < 256; ++n)
        byTop[table[n] >> 24] = uint8_t(n);
    for (int attempt = 0; attempt < 100000; ++attempt) {
        QByteArray text = "MODEL" + QByteArray::number(attempt);
        uint32_t state =
            ~uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
        uint32_t target = ~key;
        uint8_t index[4];
        for (int i = 3; i >= 0; --i) {
            index[i] = byTop[target >> 24];
            target = (target ^ table[index[i]]) << 8;
        }
        QByteArray tail;
        for (int i = 0; i < 4; ++i) {
            tail.append(char((state ^ index[i]) & 0xFF));
            state = table[index[i]] ^ (state >> 8);
        }
        bool usable = true;
        for (char c : tail) {
            const uchar u = uchar(c);
            if (u == 0 || u == 0x20 || (u >= 9 && u <= 13) || u == 0x85 || u == 0xA0) usable = false;
        }
        if (usable && CameraModelKey(QString::fromLatin1(text + tail)) == key) return text + tail;
    }
    ADD_FAILURE() << "no model text for the key";
    return QByteArray();
}

Rw2Spec rw2(const std::function<void(Rw2Spec&)>& change = {})
{
    Rw2Spec spec;
    if (change) change(spec);
    return spec;
}

SrwSpec srw(const std::function<void(SrwSpec&)>& change = {})
{
    SrwSpec spec;
    if (change) change(spec);
    return spec;
}

// ---------------------------------------------------------------- RW2

TEST(Rw2Struct, ConstructorRefusesNullDeviceAndUnknownByteOrder)
{
    try {
        Rw2FileStruct file(nullptr);
        ADD_FAILURE() << "null device accepted";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Can not create Rw2FileStruct!");
    }
    QByteArray bytes("XXU\0\x08\0\0\0", 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(Rw2FileStruct file(&buffer), FileFormatError);
}

TEST(Rw2Struct, MetadataPassReadsPanasonicIfd0)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        Opened<Rw2FileStruct> o(MakeRw2(rw2([&](Rw2Spec& s) {
            s.bigEndian = big;
            s.leftBorder = 2;
            s.topBorder = 2;
            s.imageWidth = 20;
            s.imageHeight = 6;
        })));
        ASSERT_TRUE(o.Read());
        Rw2FileStruct& f = *o.file;
        EXPECT_EQ(f.make, "Panasonic");
        EXPECT_EQ(f.sensorWidth, 28);
        EXPECT_EQ(f.cropLeft, 2);
        EXPECT_EQ(f.cropRight, 6);
        EXPECT_EQ(f.cropTop, 2);
        EXPECT_EQ(f.cropBottom, 2);
        EXPECT_EQ(f.visibleWidth, 20u);
        EXPECT_EQ(f.visibleHeight, 6u);
        EXPECT_EQ(f.iso, 200u);
        EXPECT_NEAR(f.exposureTime, 0.008f, 1e-6);
        EXPECT_NEAR(f.fNumber, 5.6f, 1e-6);
        EXPECT_FLOAT_EQ(f.multipliers[0], 2.0f);
        EXPECT_FLOAT_EQ(f.multipliers[2], 1.5f);
        EXPECT_DOUBLE_EQ(f.asShotNeutral[0], 0.5);
        EXPECT_EQ(f.whiteLevel, 4095);
        EXPECT_EQ(f.blackLevels, (std::vector<unsigned short>{31, 31, 31}));
        EXPECT_EQ(f.rowsReadInStrip, f.rowsPerStrip);
        // Panasonic's names replace the standard ones of the same ids.
        const PContainerNode ifd0 = o.root.FindContainer("TMP/IFD0");
        EXPECT_FALSE(ifd0.GetDataNode("RawDataOffset").isEmpty());
        EXPECT_FALSE(ifd0.GetDataNode("SensorTopBorder").isEmpty());
        EXPECT_FALSE(ifd0.GetDataNode("Version").isEmpty());
    }
}

TEST(Rw2Struct, BordersAndImageSizeGiveTheMargins)
{
    struct Case
    {
        int width, left, imageWidth;
        int marginLeft, marginRight;
        bool refused; // nothing visible is left
    } cases[] = {
        {3724, 8, 3680, 8, 36, false},
        {40, 4, 100, 4, 0, false}, // an image wider than what remains
        {40, 50, 10, 40, 0, true}, // a border past the width is clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 1000 + c.left);
        Opened<Rw2FileStruct> o(MakeRw2(rw2([&](Rw2Spec& s) {
            s.width = c.width;
            s.height = 4;
            s.leftBorder = c.left;
            s.imageWidth = c.imageWidth;
        })));
        if (c.refused) {
            EXPECT_THROW(o.Read(), FileFormatError);
        } else {
            ASSERT_TRUE(o.Read());
            EXPECT_EQ(o.file->visibleWidth, uint32_t(c.width - c.marginLeft - c.marginRight));
        }
        EXPECT_EQ(o.file->cropLeft, c.marginLeft);
        EXPECT_EQ(o.file->cropRight, c.marginRight);
    }
}

TEST(Rw2Struct, ModelMarginsReplaceTheTags)
{
    struct Case
    {
        uint32_t key;
        int width;
        int left, right, top, bottom;
    } cases[] = {
        {0x67D70032, 4060, 0, 78, 0, 0},
        {0x67D70032, 3724, 0, 57, 0, 0},
        {0x67D70032, 1000, 0, 10, 0, 0}, // other widths keep the right margin of the tags
        {0x0608CA2D, 1000, 3, 15, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Opened<Rw2FileStruct> o(MakeRw2(rw2([&](Rw2Spec& s) {
            s.model = modelWithKey(c.key);
            s.width = c.width;
            s.height = 8;
            s.leftBorder = 4;
            s.topBorder = 1;
            s.imageWidth = c.width - 14;
            s.imageHeight = 7;
        })));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->modelId, c.key);
        EXPECT_EQ(o.file->cropLeft, c.left);
        EXPECT_EQ(o.file->cropRight, c.right);
        EXPECT_EQ(o.file->cropTop, c.top);
        EXPECT_EQ(o.file->cropBottom, c.bottom);
    }
}

TEST(Rw2Struct, LevelsPatternCodecAndOffsetsFromTheTags)
{
    {
        // Two of three black levels leave them to the estimate; all three
        // saturate at the top of 16 bits.
        Opened<Rw2FileStruct> two(MakeRw2(rw2([](Rw2Spec& s) { s.blackLevels = {16, -1, 16}; })));
        ASSERT_TRUE(two.Read());
        EXPECT_TRUE(two.file->blackLevels.empty());
        Opened<Rw2FileStruct> high(MakeRw2(rw2([](Rw2Spec& s) { s.blackLevels = {65530, 1, 2}; })));
        ASSERT_TRUE(high.Read());
        EXPECT_EQ(high.file->blackLevels, (std::vector<unsigned short>{65535, 16, 17}));
    }
    {
        // No Filters: G R / B G; Filters 1: R G / G B.
        Opened<Rw2FileStruct> none(MakeRw2(rw2([](Rw2Spec& s) { s.filters = -1; })));
        ASSERT_TRUE(none.Read());
        EXPECT_EQ(none.file->cfaPattern.left(4), QByteArray("\1\0\2\1", 4));
        Opened<Rw2FileStruct> one(MakeRw2(rw2([](Rw2Spec& s) { s.filters = 1; })));
        ASSERT_TRUE(one.Read());
        EXPECT_EQ(one.file->cfaPattern.left(4), QByteArray("\0\1\1\2", 4));
    }
    {
        Opened<Rw2FileStruct> compressed(
            MakeRw2(rw2([](Rw2Spec& s) { s.coding = Rw2Spec::Coding::Compressed; })));
        ASSERT_TRUE(compressed.Read());
        EXPECT_EQ(compressed.file->codecKey, 343163);
        Opened<Rw2FileStruct> untagged(MakeRw2(rw2([](Rw2Spec& s) { s.compressionTags = false; })));
        ASSERT_TRUE(untagged.Read());
        EXPECT_EQ(untagged.file->codecKey, 34316);
    }
    {
        // No BitsPerSample: white level 0.
        Opened<Rw2FileStruct> o(MakeRw2(rw2([](Rw2Spec& s) { s.bits = -1; })));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->bitsPerSample, 0u);
        EXPECT_EQ(o.file->whiteLevel, 0);
    }
    {
        // StripOffsets 0xFFFFFFFF: the data is found through RawDataOffset.
        Opened<Rw2FileStruct> o(MakeRw2(rw2([](Rw2Spec& s) { s.stripOffsetsUnset = true; })));
        ASSERT_TRUE(o.Read());
        ASSERT_EQ(o.file->stripOffsets.size(), 1u);
        EXPECT_NE(o.file->stripOffsets[0], 0xFFFFFFFFu);
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage(plane, nullptr);
        EXPECT_EQ(sampleAt(rgbOf(plane), 28, 3, 2), RampSamples(28, 10, 12)[2 * 28 + 3]);
    }
}

TEST(Rw2Image, EveryCodingReadsTheSamplesIntoTheirChannels)
{
    using Coding = Rw2Spec::Coding;
    for (Coding coding : {Coding::Unpacked, Coding::Packed, Coding::Compressed, Coding::Compressed8200})
        for (bool big : {false, true}) {
            SCOPED_TRACE(int(coding) * 2 + int(big));
            const Rw2Spec spec = rw2([&](Rw2Spec& s) {
                s.coding = coding;
                s.bigEndian = big;
                s.width = 42;
                s.height = 12;
                s.leftBorder = 3;
                s.topBorder = 1;
                s.imageWidth = 36;
                s.imageHeight = 10;
            });
            Opened<Rw2FileStruct> o(MakeRw2(spec));
            ASSERT_TRUE(o.Read());
            o.file->SetCodec();
            PixelPlane plane;
            o.file->ReadImage(plane, nullptr);
            ASSERT_EQ(plane.width(), 36);
            ASSERT_EQ(plane.height(), 10);
            const auto rgb = rgbOf(plane);
            const auto truth = RampSamples(42, 12, 12);
            // G R / B G at the sensor origin, shifted by the odd margins.
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 36; ++x) {
                    const int sx = x + 3, sy = y + 1;
                    const int expected = (sy & 1) == 0 ? ((sx & 1) ? 0 : 1) : ((sx & 1) ? 1 : 2);
                    ASSERT_EQ(sampleAt(rgb, 36, x, y), truth[std::size_t(sy) * 42 + sx]) << x << "," << y;
                    ASSERT_EQ(channelAt(rgb, 36, x, y), expected) << x << "," << y;
                }
        }
}

TEST(Rw2Image, HalfSizeCombinesEachCell)
{
    // Filters 2 gives G R / B G, Filters 1 R G / G B; the odd sizes drop the
    // last column and line.
    for (int filters : {2, 1}) {
        SCOPED_TRACE(filters);
        const int w = 11, h = 7;
        std::vector<unsigned short> samples(std::size_t(w) * h);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (unsigned short)(100 + 13 * i);
        Opened<Rw2FileStruct> o(MakeRw2(rw2([&](Rw2Spec& s) {
            s.width = w;
            s.height = h;
            s.filters = filters;
            s.samples = samples;
        })));
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadScaledImage(plane, nullptr);
        ASSERT_EQ(plane.width(), 5);
        ASSERT_EQ(plane.height(), 3);
        const auto rgb = rgbOf(plane);
        for (int r = 0; r < 3; ++r)
            for (int x = 0; x < 5; ++x) {
                const auto A = [&](int i) { return samples[std::size_t(2 * r) * w + i]; };
                const auto B = [&](int i) { return samples[std::size_t(2 * r + 1) * w + i]; };
                const int i = 2 * x;
                const std::size_t at = (std::size_t(r) * 5 + x) * 3;
                if (filters == 2) {
                    EXPECT_EQ(rgb[at], A(i + 1));
                    EXPECT_EQ(rgb[at + 2], B(i));
                    EXPECT_EQ(rgb[at + 1], (A(i) + B(i + 1)) / 2);
                } else {
                    EXPECT_EQ(rgb[at], A(i));
                    EXPECT_EQ(rgb[at + 2], B(i + 1));
                    EXPECT_EQ(rgb[at + 1], (A(i + 1) + B(i)) / 2);
                }
            }
    }
}

TEST(Rw2Image, BlackLevelsEstimatedOnlyWithoutTags)
{
    // 20 x 20, 100 red sites; one of them 0 is 1 % of them.
    const int w = 20, h = 20;
    std::vector<unsigned short> samples(std::size_t(w) * h, 512);
    samples[1] = 1; // red of G R / B G at (1, 0); 1 rather than 0, which the unpacked coding fills
    for (bool tagged : {false, true}) {
        Opened<Rw2FileStruct> o(MakeRw2(rw2([&](Rw2Spec& s) {
            s.width = w;
            s.height = h;
            s.samples = samples;
            if (!tagged) s.blackLevels = {};
        })));
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage(plane, nullptr);
        EXPECT_EQ(o.file->blackLevels, tagged ? (std::vector<unsigned short>{31, 31, 31})
                                              : (std::vector<unsigned short>{1, 512, 512}));
        EXPECT_EQ(o.file->histograms[0][1], 1u);
        EXPECT_EQ(o.file->histograms[1][512], 200u);
    }
}

TEST(Rw2Image, ScanlineFailsWithoutOffsets)
{
    Opened<Rw2FileStruct> o(MakeRw2(rw2()));
    ASSERT_TRUE(o.Read());
    o.file->stripOffsets.clear();
    o.file->SetCodec();
    std::vector<unsigned short> line(28);
    const qint64 before = o.buffer.pos();
    EXPECT_FALSE(o.file->ReadScanline(line.data(), 28));
    EXPECT_EQ(o.buffer.pos(), before);
}

TEST(Rw2Previews, JpgFromRawOrTheHalfSizeRawImage)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    {
        Opened<Rw2FileStruct> o(MakeRw2(rw2([&](Rw2Spec& s) { s.jpgFromRaw = MakeJpeg(picture); })));
        ASSERT_TRUE(o.Read());
        const auto sizes = o.file->GetSizesOfImages(o.root);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(sizes.front(), SizeT<int>(400, 300));
        PixelPlane plane;
        ASSERT_TRUE(o.file->LoadThumbnail(o.root, plane, 160, nullptr));
        EXPECT_EQ(plane.width(), 200); // 1/2: the coarsest scale reaching 160
    }
    {
        // Garbage where the preview should be: the raw data at half size,
        // developed; no size is offered without JpgFromRaw.
        Opened<Rw2FileStruct> o(MakeRw2(rw2([](Rw2Spec& s) { s.jpgFromRaw = QByteArray(64, '\x17'); })));
        ASSERT_TRUE(o.Read());
        EXPECT_TRUE(o.file->GetSizesOfImages(o.root).empty());
        PixelPlane plane;
        ASSERT_TRUE(o.file->LoadThumbnail(o.root, plane, 160, nullptr));
        EXPECT_EQ(plane.width(), 14);
        EXPECT_EQ(plane.height(), 5);
        Opened<Rw2FileStruct> bare(MakeRw2(rw2()));
        ASSERT_TRUE(bare.Read());
        EXPECT_TRUE(bare.file->GetSizesOfImages(bare.root).empty());
    }
}

// ---------------------------------------------------------------- SRW

TEST(SrwStruct, ConstructorRefusesNullDevice)
{
    try {
        SrwFileStruct file(nullptr);
        ADD_FAILURE() << "null device accepted";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Can not create SrwFileStruct!");
    }
}

TEST(SrwStruct, MetadataPassReadsTheRawSubIfdAndMakerNote)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        Opened<SrwFileStruct> o(MakeSrw(srw([&](SrwSpec& s) { s.bigEndian = big; })));
        ASSERT_TRUE(o.Read());
        SrwFileStruct& f = *o.file;
        // An unknown model: two stored lines skipped, nothing else.
        EXPECT_EQ(f.cropTop, 2);
        EXPECT_EQ(f.visibleHeight, 10u);
        EXPECT_EQ(f.visibleWidth, 20u);
        EXPECT_EQ(f.compression, 32769);
        EXPECT_EQ(f.resolutionUnit, 2);
        EXPECT_DOUBLE_EQ(f.xResolution, 300.0);
        EXPECT_EQ(f.whiteLevel, 4095);
        EXPECT_NEAR(f.apertureValue, 3.0f, 1e-6);
        EXPECT_FLOAT_EQ(f.multipliers[0], 2.0f);
        EXPECT_FLOAT_EQ(f.multipliers[1], 1.0f);
        EXPECT_FLOAT_EQ(f.multipliers[2], 1.5f);
        EXPECT_NEAR(f.asShotNeutral[2], 0.6667, 1e-4);
        EXPECT_EQ(f.cfaPattern.left(4), QByteArray("\1\0\2\1", 4));
        const PContainerNode note = o.root.FindContainer("TMP/MakerNote");
        EXPECT_FALSE(note.GetDataNode("Unknown (40981)").isEmpty());
        EXPECT_FALSE(note.GetDataNode("MakerNoteVersion").isEmpty());
    }
}

TEST(SrwStruct, LevelsEqualToTheBlackLeaveTheMultipliers)
{
    Opened<SrwFileStruct> o(MakeSrw(srw([](SrwSpec& s) { s.wbBlack = {0, 1024, 0, 0}; })));
    ASSERT_TRUE(o.Read());
    EXPECT_FLOAT_EQ(o.file->multipliers[0], 1.0f);
    EXPECT_FLOAT_EQ(o.file->multipliers[2], 1.0f);
}

TEST(SrwStruct, ModelTableSetsMarginsAndCompression)
{
    struct Case
    {
        uint32_t key;
        int width, height, compression;
        int top, left, visibleWidth, visibleHeight, wantCompression;
    } cases[] = {
        {0xD8A4B804, 40, 20, 32770, 6, 8, 24, 14, 32770},          // NX10
        {0xAAAC415F, 3720, 2760, 32770, 12, 0, 3668, 2738, 32770}, // EX1, the wide readout
        {0xF12801D9, 120, 80, 32770, 4, 46, 16, 20, 32769},        // NX200
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Opened<SrwFileStruct> o(MakeSrw(srw([&](SrwSpec& s) {
            s.model = modelWithKey(c.key);
            s.width = c.width;
            s.height = c.height;
            s.compression = c.compression;
            s.samples.assign(std::size_t(c.width) * c.height, 300);
        })));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->cropTop, c.top);
        EXPECT_EQ(o.file->cropLeft, c.left);
        EXPECT_EQ(o.file->visibleWidth, uint32_t(c.visibleWidth));
        EXPECT_EQ(o.file->visibleHeight, uint32_t(c.visibleHeight));
        EXPECT_EQ(o.file->compression, c.wantCompression);
    }
}

TEST(SrwStruct, LineTableForcesCompressedLinesAndTheDefaultPattern)
{
    Opened<SrwFileStruct> o(MakeSrw(srw([](SrwSpec& s) {
        s.compression = 32772;
        s.cfa = QByteArray("\0\1\1\2", 4);
    })));
    ASSERT_TRUE(o.Read());
    EXPECT_EQ(o.file->compression, 32772);
    EXPECT_EQ(o.file->rowsPerStrip, 1);
    EXPECT_EQ(o.file->stripOffsets.size(), 12u);
    EXPECT_LT(o.file->stripOffsets[0], o.file->stripOffsets[1]);
    EXPECT_EQ(o.file->cfaPattern.left(4), QByteArray("\1\0\2\1", 4));
}

TEST(SrwImage, EveryCodingReadsTheSamples)
{
    for (int compression : {32769, 32770, 32771, 32772})
        for (bool big : {false, true}) {
            SCOPED_TRACE(compression * 2 + int(big));
            Opened<SrwFileStruct> o(MakeSrw(srw([&](SrwSpec& s) {
                s.compression = compression;
                s.bigEndian = big;
            })));
            ASSERT_TRUE(o.Read());
            o.file->SetCodec();
            PixelPlane plane;
            if (compression == 32772)
                o.file->ReadImage2(plane, nullptr);
            else
                o.file->ReadImage(plane, nullptr);
            EXPECT_EQ(o.file->ByteOrder(), big ? 0x4D4D : 0x4949);
            const auto rgb = rgbOf(plane);
            const auto truth = RampSamples(20, 12, 12);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 20; ++x) {
                    ASSERT_EQ(sampleAt(rgb, 20, x, y), truth[std::size_t(y + 2) * 20 + x]) << x << "," << y;
                    const int expected = (y & 1) == 0 ? ((x & 1) ? 0 : 1) : ((x & 1) ? 1 : 2);
                    ASSERT_EQ(channelAt(rgb, 20, x, y), expected);
                }
        }
}

TEST(SrwImage, PairedLinesMapColumnsWithAnEvenOrOddMargin)
{
    // Left margin 46 and 47 with 10 visible columns, and a visible height of
    // 5 that drops the last pair's second row.
    for (int left : {46, 47}) {
        SCOPED_TRACE(left);
        const int w = 64, h = 10;
        std::vector<unsigned short> samples(std::size_t(w) * h);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (unsigned short)(200 + 3 * i);
        Opened<SrwFileStruct> o(MakeSrw(srw([&](SrwSpec& s) {
            s.width = w;
            s.height = h;
            s.samples = samples;
            s.compression = 32772;
        })));
        ASSERT_TRUE(o.Read());
        o.file->cropLeft = left;
        o.file->visibleWidth = 10;
        o.file->visibleHeight = 5;
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage2(plane, nullptr);
        EXPECT_EQ(o.file->stripIndex, 2 + 6);
        const auto rgb = rgbOf(plane);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(sampleAt(rgb, 10, x, y), samples[std::size_t(y + 2) * w + left + x])
                    << x << "," << y;
    }
}

TEST(SrwImage, HistogramsAndBlackLevels)
{
    {
        // 2 x 2 visible, G R / B G, samples 100, 200 / 300, 400.
        Opened<SrwFileStruct> o(MakeSrw(srw([](SrwSpec& s) {
            s.width = 2;
            s.height = 4;
            s.samples = {1, 1, 1, 1, 100, 200, 300, 400};
        })));
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage(plane, nullptr);
        EXPECT_EQ(rgbOf(plane), (std::vector<unsigned short>{0, 100, 0, 200, 0, 0, 0, 0, 300, 0, 400, 0}));
        EXPECT_EQ(o.file->histograms[1][100], 1u);
        EXPECT_EQ(o.file->histograms[1][400], 1u);
        EXPECT_EQ(o.file->histograms[0][200], 1u);
        EXPECT_EQ(o.file->histograms[2][300], 1u);
    }
    for (bool low : {true, false}) {
        // 20 x 20 visible: 100 red sites, one of them 0 when low.
        std::vector<unsigned short> samples(20 * 22, 512);
        if (low) samples[2 * 20 + 1] = 0;
        Opened<SrwFileStruct> o(MakeSrw(srw([&](SrwSpec& s) {
            s.height = 22;
            s.samples = samples;
        })));
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage(plane, nullptr);
        EXPECT_EQ(o.file->blackLevels,
                  (std::vector<unsigned short>{(unsigned short)(low ? 0 : 512), 512, 512}));
    }
}

TEST(SrwPreviews, SizesAndTheScaleOfEachPreview)
{
    const auto jpeg = [](int w, int h) {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(QColor(30, 90, 160));
        return MakeJpeg(picture);
    };
    {
        Opened<SrwFileStruct> o(MakeSrw(srw([&](SrwSpec& s) {
            s.smallPreview = jpeg(160, 120);
            s.largePreview = jpeg(1440, 960);
        })));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->GetSizesOfImages(o.root),
                  (std::list<SizeT<int>>{SizeT<int>(160, 120), SizeT<int>(1440, 960)}));
        PixelPlane plane;
        ASSERT_TRUE(o.file->LoadThumbnail(o.root, plane, 160, nullptr));
        EXPECT_EQ(plane.width(), 180);
        EXPECT_EQ(plane.height(), 120);
    }
    {
        // Too small a first preview: the second at full scale.
        Opened<SrwFileStruct> o(MakeSrw(srw([&](SrwSpec& s) {
            s.smallPreview = jpeg(1440, 960);
            s.largePreview = jpeg(640, 480);
        })));
        ASSERT_TRUE(o.Read());
        PixelPlane plane;
        ASSERT_TRUE(o.file->LoadThumbnail(o.root, plane, 2000, nullptr));
        EXPECT_EQ(plane.width(), 1440);
    }
}

// ---------------------------------------------------------------- fronts

struct Loaded
{
    bool ok = false;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata{new MetaData};
};

Loaded load(const FileFormatBase& format, QByteArray bytes)
{
    Loaded l;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    l.ok = format.LoadPlane(&buffer, l.plane, l.profile, l.metadata, nullptr, nullptr);
    return l;
}

TEST(Rw2SrwFronts, LoadThroughThePipeline)
{
    FileFormatRw2 rw2Format;
    const Loaded a =
        load(rw2Format, MakeRw2(rw2([](Rw2Spec& s) { s.coding = Rw2Spec::Coding::Compressed; })));
    ASSERT_TRUE(a.ok) << rw2Format.LastError().toStdString();
    EXPECT_EQ(a.plane.width(), 28);
    EXPECT_EQ(a.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "RW2");

    FileFormatSRW srwFormat;
    const Loaded b = load(srwFormat, MakeSrw(srw([](SrwSpec& s) { s.compression = 32772; })));
    ASSERT_TRUE(b.ok) << srwFormat.LastError().toStdString();
    EXPECT_EQ(b.plane.width(), 20);
    EXPECT_EQ(b.plane.height(), 10);
    EXPECT_EQ(b.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "SRW");
}

TEST(Rw2SrwFronts, CraftedFilesEndWithClearErrorsOrPartialPlanes)
{
    FileFormatSRW srwFormat;
    const Loaded table = load(srwFormat, MakeSrw(srw([](SrwSpec& s) {
                                  s.compression = 32772;
                                  s.tableOffTheFile = true;
                              })));
    EXPECT_FALSE(table.ok);
    EXPECT_EQ(srwFormat.LastError(), "Read error!");

    // Data cut in the middle: the rows present, the rest black, and a word
    // to the user.
    const Loaded cut = load(srwFormat, MakeSrw(srw([](SrwSpec& s) { s.truncateData = true; })));
    EXPECT_TRUE(cut.ok);
    EXPECT_EQ(srwFormat.LoadWarning(), FileFormatBase::IncompleteImageText());

    // No raw SubIFD: no strips, nothing to read; an all-black frame is no
    // picture of the file.
    const Loaded none = load(srwFormat, MakeSrw(srw([](SrwSpec& s) { s.withRawSubIfd = false; })));
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(srwFormat.LastError(), "Damaged file!");

    FileFormatRw2 rw2Format;
    const Loaded huge =
        load(rw2Format, MakeRw2(rw2([](Rw2Spec& s) {
                            s.width = 28;
                            s.height = 10;
                            s.samples = RampSamples(28, 10, 12);
                        }))
                            .replace(QByteArray("\x02\x00\x03\x00\x01\x00\x00\x00\x1c\x00", 10),
                                     QByteArray("\x02\x00\x03\x00\x01\x00\x00\x00\xff\xff", 10)));
    EXPECT_FALSE(huge.ok);
    EXPECT_EQ(rw2Format.LastError(), "Damaged file!");
}

} // namespace
