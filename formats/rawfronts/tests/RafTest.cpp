// The Fujifilm RAF structure and front on files made by the RAF test writer:
// the header and record directory, the metadata pass with its layouts and
// per-model corrections, the five sensor-layout readers, the previews and
// image information, the load through the pipeline and crafted files.
#include "formats/rawfronts/tests/MakerRawWriters.h"
#include "formats/rawfronts/tests/OpenedStruct.h"
#include "formats/rawfronts/tests/RafMosWriters.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/rawfronts/FileFormatRaf.h"
#include "formats/rawfronts/RafFileStruct.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/ReadBudget.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;
using Layout = RafSpec::Layout;

namespace {

// Most tests drive the reader through this pair: `file` is the structure under test and `root`
// receives the nodes of its metadata pass. The inherited constructor takes the bytes of a file
// built by MakeRaf.
struct Opened : OpenedStruct<RafFileStruct>
{
    using OpenedStruct::OpenedStruct;
    // The order matters: the header supplies the offsets that the metadata pass starts from, and
    // && keeps that pass from running when the header was refused.
    bool Read() { return file->ReadHeader() && file->ReadMetaData(root); }
};

// Turns a plane of any stored kind into interleaved 16-bit R, G, B words, row after row without
// padding, so that pixel (x, y) starts at word (y * width + x) * 3.
std::vector<unsigned short> rgbOf(const PixelPlane& plane)
{
    std::vector<unsigned short> v(std::size_t(plane.width()) * std::size_t(plane.height()) * 3);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16);
    // The row stride is in bytes: three channels of two bytes make 6 per pixel, so a 16-pixel row
    // takes 96.
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 6), format);
    return v;
}

// A mosaic pixel: its one non-zero channel and value.
struct Site
{
    // -1 stands for a pixel whose three channels are all zero, which is how a row that was never
    // filled shows up.
    int channel = -1;
    unsigned value = 0;
};

// Works on undeveloped mosaic planes, where one channel per pixel carries the sample. On a
// developed picture several channels are non-zero and the last of them would win. A stored sample
// of 0 cannot be told from an unread pixel.
Site siteAt(const std::vector<unsigned short>& rgb, int width, int x, int y)
{
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    Site s;
    for (int c = 0; c < 3; ++c)
        if (rgb[i + c] != 0) {
            s.channel = c;
            s.value = rgb[i + c];
        }
    return s;
}

// Sample (x, y) of a frame: distinct values that tell the line and column apart.
std::vector<unsigned short> coordinateSamples(int width, int height, int base = 0)
{
    std::vector<unsigned short> s(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                (unsigned short)(base + 100 * y + x + 1);
    return s;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Builds one directory record: tag and length as big-endian 16-bit words, then the data. A
// `length` that differs from the data's size makes a record that lies about itself; a negative one
// means the true size.
QByteArray record(quint16 tag, const QByteArray& data, int length = -1)
{
    QByteArray out;
    const int n = length < 0 ? data.size() : length;
    out.append(char(tag >> 8)).append(char(tag)).append(char(n >> 8)).append(char(n));
    return out + data;
}

TEST(RafContainer, HeaderOffsetsAndRawByteOrder)
{
    {
        Opened o(MakeRaf(RafSpec()));
        ASSERT_TRUE(o.file->ReadHeader());
        EXPECT_EQ(o.file->jpegOffset, 160u);
        EXPECT_EQ(o.file->rawByteOrder, 0x4949);
        EXPECT_EQ(o.file->secondCfaOffset, 0u);
        // ReadHeader puts the device back where it began, on success here and on failure in the
        // last block below.
        EXPECT_EQ(o.buffer.pos(), 0);
    }
    {
        // Frames of big-endian samples without a raw block: the EXIF's order.
        RafSpec spec;
        spec.rawBlock = false;
        spec.bigEndian = true;
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.file->ReadHeader());
        EXPECT_EQ(o.file->rawByteOrder, 0x4D4D);
        ASSERT_TRUE(o.file->ReadMetaData(o.root));
        // Without a raw block the samples themselves end the file: 24 x 16 samples of 2 bytes are
        // the last 768 bytes, and the offset must point at the first of them.
        EXPECT_EQ(o.file->cfaOffset, quint32(o.bytes.size() - 24 * 16 * 2));
    }
    {
        // The JPEG right at 120: its bytes are no second header.
        RafSpec spec;
        spec.headerSize = 120;
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->secondHeaderOffset, 0u);
        EXPECT_EQ(o.file->secondCfaOffset, 0u);
        EXPECT_FALSE(o.file->exrLayout);
    }
    {
        // 100 bytes end inside the header. That is reported by the return value rather than by an
        // exception.
        Opened o(MakeRaf(RafSpec()).left(100));
        EXPECT_FALSE(o.file->ReadHeader());
        EXPECT_EQ(o.buffer.pos(), 0);
    }
    // The constructor, unlike ReadHeader, reports its failure by throwing; reaching ADD_FAILURE
    // means that it did not.
    try {
        RafFileStruct file(nullptr);
        ADD_FAILURE() << "null device accepted";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Can not create RafFileStruct!");
    }
}

TEST(RafContainer, RecordsTakeTheirValuesAndSkipTheirLength)
{
    // The 0xC000 record keeps its four 32-bit values little-endian, although its tag and length
    // are big-endian like those of the other records.
    QByteArray le;
    for (quint32 v : {10001u, 4000u, 3000u, 7u})
        le.append(char(v)).append(char(v >> 8)).append(char(v >> 16)).append(char(v >> 24));
    // Offsets of the records in this run: 0x121 at 0 and again at 12, 0xC000 at 20, 0x130 at 40,
    // 0x1234 at 46 and 0x131 at 52. The positions checked below follow from them.
    const QByteArray bytes = record(0x121, QByteArray("\x0B\xB8\x0F\xA0pad!", 8)) + // two words, 4 skipped
                             record(0x121, QByteArray("\x00\x10\x00\x20", 4), 2) +  // back by 2
                             record(0xC000, le) + record(0x130, QByteArray("\x80\x00", 2)) +
                             record(0x1234, QByteArray("zz", 2)) + record(0x131, QByteArray("\x01", 1), 4);
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    RafFileStruct file(&buffer);
    // The bytes are bare records without a file header, so ReadHeader is left out and GetTag
    // starts straight at the first tag.
    file.Seek(0);
    PDataNode a;
    file.GetTag(a);
    file.SetMakerNoteDescription(a);
    EXPECT_EQ(a->name, "RawImageSize");
    // The words are 0x0BB8 = 3000 and 0x0FA0 = 4000. Position 12 is 4 bytes of tag and length plus
    // the declared 8, so the four bytes after the two words were passed over.
    EXPECT_EQ(a.GetValue(0).toInt(), 3000);
    EXPECT_EQ(a.GetValue(1).toInt(), 4000);
    EXPECT_EQ(file.Position(), 12);
    PDataNode b;
    file.GetTag(b);
    // The second word is read although the length covers just the first. The position then returns
    // to the declared end, 12 + 4 + 2 = 18, because the length alone decides where the next record
    // starts.
    EXPECT_EQ(b.GetValue(1).toInt(), 0x20);
    EXPECT_EQ(file.Position(), 12 + 4 + 2);
    file.Seek(12 + 8); // over the two bytes the short record gave back
    PDataNode c;
    file.GetTag(c);
    file.SetMakerNoteDescription(c);
    EXPECT_EQ(c->name, "RawImageSize2");
    EXPECT_EQ(c.GetValue(0).toUInt(), 10001u);
    EXPECT_EQ(c.GetValue(3).toUInt(), 7u);
    // Reading the little-endian values must not leave the reader in that order, or the tag and
    // length of the next record would be read with their bytes swapped.
    EXPECT_EQ(file.ByteOrder(), 0x4D4D);
    PDataNode d;
    file.GetTag(d);
    EXPECT_EQ(d.GetValue(0).toByteArray(), QByteArray("\x80\x00", 2));
    PDataNode e;
    file.GetTag(e);
    file.SetMakerNoteDescription(e);
    // 4660 is 0x1234 in decimal. An unknown tag gets a name but no values, and its two data bytes
    // are still passed over: the next GetTag starts at the 0x131 record.
    EXPECT_EQ(e->name, "Unknown (4660)");
    EXPECT_TRUE(e->values.isEmpty());
    PDataNode f;
    // The last record declares 4 bytes and one is left. A run of bytes is not shortened to what
    // the file holds; it throws.
    try {
        file.GetTag(f);
        ADD_FAILURE() << "a short byte run accepted";
    } catch (const FileFormatError& error) {
        EXPECT_EQ(error.Message(), "Bad tag!");
    }
}

TEST(RafMetadata, LayoutsPatternsSizesAndModels)
{
    // The expectations stand in the order of the table's columns: pattern, the four layout flags,
    // the CFA layout code, the visible size, then the left, right and top margins.
    struct Case
    {
        const char* name;
        RafSpec spec;
        QByteArray firstCodes; // the first four pattern bytes
        bool rotated, paired, sixBySix, exr;
        int cfaLayout;
        uint32_t width, height;
        int left, right, top;
    };
    // Starts from the default spec and applies one change, so that each row of the table states
    // just what differs from a plain Bayer file.
    const auto with = [](auto change) {
        RafSpec s;
        change(s);
        return s;
    };
    // The patterns carry an explicit length of 4 because red is code 0: a plain C string would end
    // at that byte. The default 24 x 16 frame becomes 48 x 8 for paired rows, where two lines form
    // one row, and 48 x 16 for two frames, which double the columns.
    const Case cases[] = {
        {"default", RafSpec(), QByteArray("\0\1\1\2", 4), false, false, false, false, 1, 24, 16, 0, 0, 0},
        {"CFAPattern stored reversed", with([](RafSpec& s) { s.cfa = QByteArray("\2\1\1\0", 4); }),
         QByteArray("\2\1\1\0", 4), false, false, false, false, 1, 24, 16, 0, 0, 0},
        {"FujiLayout 0x80: paired rows", with([](RafSpec& s) { s.layout = Layout::Paired; }),
         QByteArray("\0\1\2\1", 4), true, true, false, false, 1, 48, 8, 0, 0, 0},
        {"FujiLayout 0: 45 degrees", with([](RafSpec& s) { s.layout = Layout::Rotated; }),
         QByteArray("\0\1\2\1", 4), true, false, false, false, 2, 24, 16, 0, 0, 0},
        {"FujiLayout 0x0C: 6 x 6", with([](RafSpec& s) { s.layout = Layout::SixBySix; }),
         QByteArray(kSixBySixPattern, 4), false, false, true, false, 1, 24, 16, 0, 0, 0},
        {"two frames", with([](RafSpec& s) { s.layout = Layout::TwoFrame; }), QByteArray("\0\1\1\2", 4),
         false, false, false, true, 1, 48, 16, 0, 0, 0},
        {"RawImageSize centred", with([](RafSpec& s) {
             // 20 of 24 columns and 12 of 16 lines are visible; the spare 4 and 4 are split
             // evenly, which gives margins of 2.
             s.width = 20;
             s.height = 12;
         }),
         QByteArray("\0\1\1\2", 4), false, false, false, false, 1, 20, 12, 2, 2, 2},
        {"RawImageSize2 past 10000: all on the right", with([](RafSpec& s) {
             // After the patch in the loop the visible width is 16 of 24. The 8 spare columns all
             // go to the right, where a centred size would put 4 on each side.
             s.sizeRecord2 = true;
             s.width = 10001; // the writer's first word; the width follows
         }),
         QByteArray("\0\1\1\2", 4), false, false, false, false, 1, 16, 16, 0, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RafSpec spec = c.spec;
        QByteArray bytes = MakeRaf(spec);
        // The case is picked by the text "10000" in its name, so renaming it would leave the
        // record unpatched and change the size that is read.
        if (std::string(c.name).find("10000") != std::string::npos) {
            // (10001, 16, 16): the width is the second word, the height the third.
            const int at = bytes.indexOf(QByteArray("\xC0\x00\x00\x10", 4)) + 4;
            // Three little-endian 32-bit words: 0x2711 = 10001, then 16 and 16. They replace the
            // first 12 of the record's 16 data bytes, which start 4 bytes after the tag that
            // indexOf finds.
            const char le[12] = {char(0x11), char(0x27), 0, 0, 16, 0, 0, 0, 16, 0, 0, 0};
            bytes.replace(at, 12, QByteArray(le, 12));
        }
        Opened o(bytes);
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->cfaPattern.left(4), c.firstCodes);
        EXPECT_EQ(o.file->rotatedSensor, c.rotated);
        EXPECT_EQ(o.file->pairedRows, c.paired);
        EXPECT_EQ(o.file->cfa6x6, c.sixBySix);
        EXPECT_EQ(o.file->exrLayout, c.exr);
        EXPECT_EQ(o.file->cfaLayout, c.cfaLayout);
        EXPECT_EQ(o.file->visibleWidth, c.width);
        EXPECT_EQ(o.file->visibleHeight, c.height);
        EXPECT_EQ(o.file->cropLeft, c.left);
        EXPECT_EQ(o.file->cropRight, c.right);
        EXPECT_EQ(o.file->cropTop, c.top);
        // Each frame is one strip that runs over the full sensor height, so two frames give two
        // strips.
        EXPECT_EQ(o.file->stripOffsets.size(), c.exr ? 2u : 1u);
        EXPECT_EQ(o.file->rowsReadInStrip, o.file->sensorHeight);
        EXPECT_EQ(o.file->make, "FUJIFILM");
        EXPECT_EQ(o.file->iso, 200u);
        EXPECT_FLOAT_EQ(o.file->fNumber, 5.6f);
        // From the default balance {302, 604, 302, 453} in G, R, G, B order: red is 604 / 302 = 2
        // and blue 453 / 302 = 1.5. The neutral is the inverse, 1 / 2 for red.
        EXPECT_FLOAT_EQ(o.file->multipliers[0], 2.0f);
        EXPECT_FLOAT_EQ(o.file->multipliers[2], 1.5f);
        EXPECT_DOUBLE_EQ(o.file->asShotNeutral[0], 0.5);
        // 16383 is 2^14 - 1: samples stored in 16-bit words are given a 14-bit white level.
        EXPECT_EQ(o.file->whiteLevel, 16383);
        EXPECT_NE(o.root.FindContainer("TMP/IFD0/SubIFD0").GetDataNode("ImageOffset")->name, QByteArray());
    }
}

TEST(RafMetadata, DirectoryCountAndModelCorrections)
{
    {
        RafSpec spec;
        // At a count of 256 no record is taken. The B G G R pattern and the white balance in the
        // directory therefore have no effect, and the default R G G B pattern and multipliers of 1
        // stand.
        spec.directoryCount = 256;
        spec.cfa = QByteArray("\2\1\1\0", 4);
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        EXPECT_FALSE(o.root.FindContainer("TMP/MakerNote"));
        EXPECT_EQ(o.file->cfaPattern.left(4), QByteArray("\0\1\1\2", 4));
        EXPECT_FLOAT_EQ(o.file->multipliers[0], 1.0f);
    }
    {
        // The transposed model: the size record's words swap, 12-bit samples,
        // and the reported size is turned.
        RafSpec spec;
        // The corrections are chosen by the model name alone; the writer still stores a plain
        // Bayer file.
        spec.model = "FinePixS2Pro";
        spec.rawWidth = 24;
        spec.rawHeight = 16;
        spec.width = 32;  // 32 / 2 = 16 rows
        spec.height = 10; // 2 x 10 = 20 columns
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        EXPECT_TRUE(o.file->transposedSize);
        // The model name also sets the depth: the samples are stored as 16-bit words here, yet 12
        // bits and a white level of 2^12 - 1 = 4095 are expected.
        EXPECT_EQ(o.file->bitsPerSample, 12u);
        EXPECT_EQ(o.file->whiteLevel, 4095);
        EXPECT_EQ(o.file->visibleWidth, 20u);
        EXPECT_EQ(o.file->visibleHeight, 16u);
        // The model's own factors multiply the file's balance instead of replacing it: red 2.0 *
        // 0.9009 = 1.8018, blue 1.5 * 0.884955 = 1.3274.
        EXPECT_NEAR(o.file->multipliers[0], 2.0f * 0.9009f, 1e-5);
        EXPECT_NEAR(o.file->multipliers[2], 1.5f * 0.884955f, 1e-5);
        ImageInfoStruct info;
        // A second reader over the same bytes: GetImageInfo needs the header alone and does its
        // own metadata pass. The structure keeps 20 x 16 as stored, while the information reports
        // the size after the turn, 16 x 20.
        Opened again(o.bytes);
        again.file->ReadHeader();
        ASSERT_TRUE(again.file->GetImageInfo(info));
        EXPECT_EQ(info.width, 16);
        EXPECT_EQ(info.height, 20);
        EXPECT_EQ(info.bitsPerSample, 12);
    }
    {
        // The raw block's black levels and white balance.
        RafSpec spec;
        // With the white balance record left out, the multipliers must fall back to 1 while the
        // block's black levels are still taken over.
        spec.blackLevel = {64, 65, 66};
        spec.wbGrgb.clear();
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->blackLevels, (std::vector<unsigned short>{64, 65, 66}));
        EXPECT_FLOAT_EQ(o.file->multipliers[0], 1.0f);
    }
}

TEST(RafReaders, EachLayoutMapsStoredSamplesToItsPixels)
{
    {
        // Bayer, left margin 4: pixel x of row y is sample 4 + x of line 2 + y.
        RafSpec spec;
        spec.samples = coordinateSamples(24, 16);
        spec.samples[std::size_t(3 * 24 + 5)] = 40000; // above 32768, kept as it is
        spec.width = 16;
        spec.height = 12;
        spec.blackLevel = {1, 2, 3};
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        ASSERT_EQ(o.file->cropLeft, 4);
        // The reader tests keep this order: the metadata pass, then SetCodec, then the pixel
        // reader that fits the layout.
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage(plane, nullptr);
        ASSERT_EQ(plane.width(), 16);
        ASSERT_EQ(plane.height(), 12);
        const auto rgb = rgbOf(plane);
        EXPECT_EQ(siteAt(rgb, 16, 0, 0).value, 100u * 2 + 4 + 1);
        EXPECT_EQ(siteAt(rgb, 16, 7, 5).value, 100u * 7 + 11 + 1);
        EXPECT_EQ(siteAt(rgb, 16, 1, 1).value, 40000u);
        // Both margins are even, so the picture starts on a red site whether the 2 x 2 pattern is
        // counted from the frame's corner or from the visible one.
        EXPECT_EQ(siteAt(rgb, 16, 0, 0).channel, 0);
        EXPECT_EQ(siteAt(rgb, 16, 1, 0).channel, 1);
        EXPECT_EQ(siteAt(rgb, 16, 1, 1).channel, 2);
        // The raw block's levels stand: no estimate is appended.
        EXPECT_EQ(o.file->blackLevels, (std::vector<unsigned short>{1, 2, 3}));
    }
    {
        // Paired rows: even columns from line A, odd ones from line B.
        RafSpec spec;
        spec.layout = Layout::Paired;
        spec.rawWidth = 8;
        spec.rawHeight = 8;
        spec.samples = coordinateSamples(8, 8);
        // The margins count stored samples and lines: 8 visible columns take 4 of the 8 samples in
        // a line, which leaves 2 on each side, and 3 rows take 6 of the 8 lines, which leaves 1
        // above and below.
        spec.width = 8;  // twice the columns: 4 x 2 = 8
        spec.height = 3; // twice the rows: 3 x 2 = 6, margins 1 and 1
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        ASSERT_EQ(o.file->visibleWidth, 8u);
        ASSERT_EQ(o.file->cropLeft, 2);
        ASSERT_EQ(o.file->cropTop, 1);
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadFujiImage(plane, nullptr);
        ASSERT_EQ(plane.height(), 3);
        const auto rgb = rgbOf(plane);
        // Row 1: line A = 1 + 2 = 3, line B = 4.
        EXPECT_EQ(siteAt(rgb, 8, 4, 1).value, 100u * 3 + 2 + 2 + 1);
        // Columns 4 and 5 both come from stored sample 2 + 4 / 2 = 4, one from each line, so the
        // expected values are 305 and 405.
        EXPECT_EQ(siteAt(rgb, 8, 5, 1).value, 100u * 4 + 2 + 2 + 1);
        EXPECT_EQ(siteAt(rgb, 8, 2, 0).channel, 2); // R G B G
    }
    {
        // Two frames: the first fills the odd columns, the second the even ones.
        RafSpec spec;
        spec.layout = Layout::TwoFrame;
        spec.rawWidth = 8;
        spec.rawHeight = 6;
        spec.samples = coordinateSamples(8, 6);
        // The base of 5000 lies far above the first frame's largest value, 100 * 5 + 7 + 1 = 508,
        // so a value shows which frame it came from.
        spec.second = coordinateSamples(8, 6, 5000);
        spec.height = 4;
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadFujiImageEXR(plane, nullptr);
        ASSERT_EQ(plane.width(), 16);
        const auto rgb = rgbOf(plane);
        EXPECT_EQ(siteAt(rgb, 16, 1, 0).value, 100u * 1 + 0 + 1);
        EXPECT_EQ(siteAt(rgb, 16, 0, 0).value, 5000u + 100 * 1 + 0 + 1);
        EXPECT_EQ(siteAt(rgb, 16, 7, 3).value, 100u * 4 + 3 + 1);
        EXPECT_EQ(siteAt(rgb, 16, 6, 3).value, 5000u + 100 * 4 + 3 + 1);
        // Pairs of columns share a colour.
        EXPECT_EQ(siteAt(rgb, 16, 0, 0).channel, siteAt(rgb, 16, 1, 0).channel);
        // Each frame carries the pattern by itself. Interleaved, every colour is two columns wide,
        // and the next one starts at column 2.
        EXPECT_NE(siteAt(rgb, 16, 1, 0).channel, siteAt(rgb, 16, 2, 0).channel);
        // This spec gives no black levels, so the reader appends an estimate for the three
        // colours, unlike the Bayer case above.
        EXPECT_EQ(o.file->blackLevels.size(), 3u);
    }
    {
        // 6 x 6: pixel (7, 13) takes pattern byte 7.
        RafSpec spec;
        spec.layout = Layout::SixBySix;
        spec.rawWidth = 18;
        spec.rawHeight = 12;
        spec.samples = coordinateSamples(18, 12);
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadFujiImage6x6(plane, nullptr);
        const auto rgb = rgbOf(plane);
        // siteAt takes x first, so this is row 7, column 13: 7 % 6 = 1 and 13 % 6 = 1 give byte 1
        // * 6 + 1 = 7. The channel can be compared with the pattern byte because both use 0, 1, 2
        // for red, green, blue.
        EXPECT_EQ(siteAt(rgb, 18, 13, 7).channel, int(kSixBySixPattern[7]));
        EXPECT_EQ(siteAt(rgb, 18, 13, 7).value, 100u * 7 + 13 + 1);
        // Walks the first tile in reading order, so a pattern that was transposed or shifted would
        // fail at the index that is printed.
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ(siteAt(rgb, 18, i % 6, i / 6).channel, int(kSixBySixPattern[i])) << i;
    }
}

TEST(RafReaders, PackedCodingsAndDataThatEndsEarly)
{
    for (RafSpec::Coding coding : {RafSpec::Coding::Packed12, RafSpec::Coding::Packed12Low}) {
        RafSpec spec;
        spec.coding = coding;
        spec.rawWidth = 10; // lines that end inside a 32-bit word
        spec.rawHeight = 6;
        // A line of 10 samples takes 120 bits, three 32-bit words and 24 bits of a fourth. The
        // largest value, 510, fits into 12 bits.
        spec.samples = coordinateSamples(10, 6);
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        EXPECT_EQ(o.file->bitsPerSample, 12u);
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage(plane, nullptr);
        const auto rgb = rgbOf(plane);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(siteAt(rgb, 10, x, y).value, 100u * unsigned(y) + unsigned(x) + 1) << x << "," << y;
    }
    for (RafSpec::Coding coding : {RafSpec::Coding::Packed12, RafSpec::Coding::Packed12Low}) {
        // Two frames whose bits end inside a 32-bit word: the second frame's
        // samples start on its own first word, not in the first frame's last.
        // Packed 1 puts the first frame in the odd columns, Packed 0 in the
        // even ones.
        RafSpec spec;
        spec.layout = Layout::TwoFrame;
        spec.coding = coding;
        // A frame of 5 x 6 samples takes 360 bits, 11 words and 8 bits. Reading on from those 8
        // bits would shift each sample of the second frame.
        spec.rawWidth = 5;
        spec.rawHeight = 6;
        spec.samples = coordinateSamples(5, 6);
        // 2000 keeps the second frame apart from the first, and its largest value, 2505, still
        // fits into 12 bits.
        spec.second = coordinateSamples(5, 6, 2000);
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadFujiImageEXR(plane, nullptr);
        ASSERT_EQ(plane.width(), 10);
        const auto rgb = rgbOf(plane);
        const int firstParity = coding == RafSpec::Coding::Packed12 ? 1 : 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(siteAt(rgb, 10, x, y).value,
                          ((x & 1) == firstParity ? 0u : 2000u) + 100u * unsigned(y) + unsigned(x / 2) + 1)
                    << x << "," << y;
    }
    {
        // Paired rows behind a second header: each line is the sum of two rows.
        RafSpec spec;
        spec.layout = Layout::Paired;
        spec.coding = RafSpec::Coding::RowPairs;
        spec.rawWidth = 8;
        spec.rawHeight = 6;
        spec.samples = coordinateSamples(8, 6);
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        // The writer marks this coding with a second header, and its offset must be found, or the
        // rows would be taken as plain lines instead of being summed in twos.
        EXPECT_NE(o.file->secondHeaderOffset, 0u);
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadFujiImage(plane, nullptr);
        ASSERT_EQ(plane.width(), 16);
        ASSERT_EQ(plane.height(), 3);
        const auto rgb = rgbOf(plane);
        EXPECT_EQ(siteAt(rgb, 16, 6, 2).value, 100u * 4 + 3 + 1);
        EXPECT_EQ(siteAt(rgb, 16, 7, 2).value, 100u * 5 + 3 + 1);
    }
    {
        // Cut after 2.5 of 8 lines: two rows are read, the rest stays 0, and
        // the levels are still estimated.
        RafSpec spec;
        spec.rawWidth = 16;
        spec.rawHeight = 8;
        spec.samples = coordinateSamples(16, 8);
        QByteArray bytes = MakeRaf(spec);
        // The samples end the file, so chopping cuts into them: 8 lines of 32 bytes are 256, less
        // 176 leaves 80, which is two lines and a half.
        bytes.chop(16 * 2 * 5 + 16);
        Opened o(bytes);
        ASSERT_TRUE(o.Read());
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage(plane, nullptr);
        const auto rgb = rgbOf(plane);
        EXPECT_EQ(siteAt(rgb, 16, 3, 1).value, 100u + 3 + 1);
        EXPECT_EQ(siteAt(rgb, 16, 3, 2).channel, -1);
        EXPECT_EQ(o.file->blackLevels.size(), 3u);
    }
}

TEST(RafPreviews, ThumbnailOrEmbeddedJpegAtTheScaleThatReachesTheSize)
{
    // The first three cases all expect 160 x 120, so the size cannot tell the two sources apart;
    // the red channel does. The embedded JPEG is reduced by a power of two, by the most that still
    // reaches the requested size: 320 / 2 = 160, 4000 / 8 = 500, 4000 / 4 = 1000.
    struct Case
    {
        const char* name;
        QImage thumbnail;
        QImage preview;
        unsigned size;
        int width, height;
        int red; // the thumbnail is red, the embedded JPEG blue
    } const cases[] = {
        {"thumbnail of the size", filled(160, 120, Qt::red), filled(320, 240, Qt::blue), 160, 160, 120, 255},
        {"thumbnail too small", filled(100, 75, Qt::red), filled(320, 240, Qt::blue), 160, 160, 120, 0},
        {"no thumbnail", QImage(), filled(320, 240, Qt::blue), 160, 160, 120, 0},
        {"1/8 of 4000 reaches 500", QImage(), filled(4000, 3000, Qt::blue), 500, 500, 375, 0},
        {"1/4 of 4000 reaches 1000", QImage(), filled(4000, 3000, Qt::blue), 1000, 1000, 750, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RafSpec spec;
        spec.thumbnail = c.thumbnail;
        spec.preview = c.preview;
        Opened o(MakeRaf(spec));
        ASSERT_TRUE(o.Read());
        PixelPlane plane;
        ASSERT_TRUE(o.file->LoadThumbnail(o.root, plane, c.size, nullptr));
        EXPECT_EQ(plane.width(), c.width);
        EXPECT_EQ(plane.height(), c.height);
        std::vector<unsigned char> pixel(3);
        getData(plane, Qorva::RectT<int>(0, 0, 1, 1), pixel.data(), 3,
                PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8));
        // JPEG coding changes flat colours a little, hence the tolerance of 8 levels.
        EXPECT_NEAR(pixel[0], c.red, 8);
        EXPECT_FALSE(o.file->GetSizesOfImages(o.root).empty());
    }
}

TEST(RafInformation, ReportedSizesAfterTheTurn)
{
    {
        // A 45-degree plane of 2000 x 1000 is 1414 x 1414 once turned.
        RafSpec spec;
        spec.layout = Layout::Rotated;
        spec.coding = RafSpec::Coding::Packed12;
        // The turn divides the width by the square root of 2 and multiplies the height by it: 2000
        // / 1.4142 and 1000 * 1.4142 are both 1414.2, and the fraction is dropped.
        spec.rawWidth = 2000;
        spec.rawHeight = 1000;
        Opened o(MakeRaf(spec));
        o.file->ReadHeader();
        ImageInfoStruct info;
        ASSERT_TRUE(o.file->GetImageInfo(info));
        EXPECT_EQ(info.width, 1414);
        EXPECT_EQ(info.height, 1414);
        EXPECT_EQ(info.samplesPerPixel, 1);
        EXPECT_EQ(info.colorSpace, 2);
    }
    {
        // LoadMetaInfo of 4096 x 1440 on that grid; the file holds a third of
        // its data, enough to be taken for a photograph cut short.
        RafSpec spec;
        spec.layout = Layout::Rotated;
        spec.rawWidth = 4096;
        spec.rawHeight = 1440;
        spec.samples.assign(std::size_t(4096) * 1440, 300);
        QByteArray bytes = MakeRaf(spec);
        // The frame takes 4096 * 1440 * 2 = 11,796,480 bytes. Two thirds of them, 7,864,320, are
        // cut from the end, which leaves the header, the metadata and the first third of the
        // samples.
        bytes.truncate(bytes.size() - 4096 * 1440 * 2 * 2 / 3);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatRaf raf;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        ASSERT_TRUE(raf.LoadMetaInfo(&buffer, metadata)) << raf.LastError().toStdString();
        const auto std = metadata->GetSection("/STD");
        // 4096 / 1.4142 = 2896.3 and 1440 * 1.4142 = 2036.5, both cut to whole pixels. The size
        // comes from the metadata and does not shrink with the missing samples.
        EXPECT_EQ(std->GetValue("Width").toInt(), 2896);
        EXPECT_EQ(std->GetValue("Height").toInt(), 2036);
        EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "RAF");
    }
    {
        RafSpec spec;
        // Orientation 6 is a quarter turn, so the reported sides change places: 40 x 30 becomes 30
        // x 40.
        spec.orientation = 6;
        spec.rawWidth = 40;
        spec.rawHeight = 30;
        Opened o(MakeRaf(spec));
        o.file->ReadHeader();
        ImageInfoStruct info;
        ASSERT_TRUE(o.file->GetImageInfo(info));
        EXPECT_EQ(info.width, 30);
        EXPECT_EQ(info.height, 40);
    }
}

// The stored samples of a layout that hold red sites: the reader is run on
// samples that name their own line and column.
std::vector<bool> redSites(RafSpec spec)
{
    // The spec is a copy, so these samples do not reach the caller's. At 48 x 32 the largest is
    // 3148, within the 12 bits of the transposed model.
    spec.samples = coordinateSamples(spec.rawWidth, spec.rawHeight);
    // Both frames get the same samples. Sample n of a line lands in columns 2n and 2n + 1, which
    // share a colour, so one map serves both frames.
    spec.second = spec.samples;
    Opened o(MakeRaf(spec));
    std::vector<bool> red(spec.samples.size(), false);
    if (!o.Read()) return red;
    o.file->SetCodec();
    PixelPlane p;
    // Paired rows set both flags, so the pair must be tested before rotatedSensor alone; the other
    // way round they would go to the reader for single lines.
    if (o.file->rotatedSensor && o.file->pairedRows)
        o.file->ReadFujiImage(p, nullptr);
    else if (o.file->rotatedSensor)
        o.file->ReadFujiImage2(p, nullptr);
    else if (o.file->exrLayout)
        o.file->ReadFujiImageEXR(p, nullptr);
    else if (o.file->cfa6x6)
        o.file->ReadFujiImage6x6(p, nullptr);
    else
        o.file->ReadImage(p, nullptr);
    const auto rgb = rgbOf(p);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Site s = siteAt(rgb, p.width(), x, y);
            if (s.channel != 0 || s.value == 0) continue;
            const int v = int(s.value) - 1;
            red[std::size_t((v / 100) * spec.rawWidth + v % 100)] = true;
        }
    return red;
}

// A flat scene under every layout's pattern: grey stays grey, and a red
// scene comes out red, after the whole development, in the size that the
// image information announces.
TEST(RafFront, EveryLayoutDevelopsThroughThePipeline)
{
    struct Case
    {
        const char* name;
        Layout layout;
        const char* model;
        int orientation;
    } const cases[] = {
        {"Bayer", Layout::Bayer, "X-TEST", 1},
        {"45 degrees", Layout::Rotated, "X-TEST", 1},
        {"paired rows", Layout::Paired, "X-TEST", 1},
        {"two frames", Layout::TwoFrame, "X-TEST", 1},
        {"6 x 6", Layout::SixBySix, "X-TEST", 1},
        {"Bayer, orientation 6", Layout::Bayer, "X-TEST", 6},
        // Turned by code 6 after the 45-degree turn: 45 x 34.
        {"transposed 45 degrees", Layout::Rotated, "FinePixS2Pro", 1},
        // Then turned again by its orientation: back to 34 x 45.
        {"transposed 45 degrees, orientation 8", Layout::Rotated, "FinePixS2Pro", 8},
    };
    for (const Case& c : cases) {
        for (bool red : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (red ? " red" : " grey"));
            RafSpec spec;
            spec.layout = c.layout;
            spec.model = c.model;
            spec.orientation = c.orientation;
            // On the 45-degree grid 48 x 32 turns into about 34 x 45, because 48 / 1.4142 = 33.9
            // and 32 * 1.4142 = 45.3. The sizes quoted in the table start from this.
            spec.rawWidth = 48;
            spec.rawHeight = 32;
            // An equal balance and black levels of 0 leave a flat grey scene grey. Levels given in
            // the raw block also keep the reader from estimating its own out of the scene.
            spec.wbGrgb = {1, 1, 1, 1};
            spec.blackLevel = {0, 0, 0};
            // This model reads the size record with its words swapped and scaled by 2, so a record
            // written for the raw size would not describe the frame. Without one, the raw size
            // applies.
            spec.sizeRecord = std::string(c.model) != "FinePixS2Pro";
            std::vector<unsigned short> samples(48 * 32, 1500);
            if (red) {
                // The red scene depends on where each layout keeps its red sites, so they are
                // found by running the reader first. Red sites then get 3000 and the others 200,
                // both below the 12-bit white level.
                const std::vector<bool> sites = redSites(spec);
                for (std::size_t i = 0; i < samples.size(); ++i)
                    samples[i] = sites[i] ? 3000 : 200;
            }
            spec.samples = samples;
            spec.second = samples;
            QByteArray bytes = MakeRaf(spec);
            ImageInfoStruct info;
            {
                // The announced size is taken by a separate reader before the load, so that the
                // two paths are compared as independent results.
                Opened o(bytes);
                o.file->ReadHeader();
                ASSERT_TRUE(o.file->GetImageInfo(info));
            }
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            FileFormatRaf raf;
            PixelPlane plane;
            FileFormatBase::ProfilePtr profile;
            FileFormatBase::MetaDataPtr metadata(new MetaData);
            QImage thumb;
            ASSERT_TRUE(raf.LoadPlane(&buffer, plane, profile, metadata, &thumb, nullptr))
                << raf.LastError().toStdString();
            if (std::string(c.model) == "FinePixS2Pro") {
                // Upright the picture is wide, 45 x 34. Orientation 8 turns it once more, and it
                // must be tall.
                EXPECT_EQ(plane.width() > plane.height(), c.orientation == 1);
            }
            // The sides of a turned picture are not whole numbers, so one pixel is allowed for
            // rounding.
            EXPECT_NEAR(plane.width(), info.width, 1);
            EXPECT_NEAR(plane.height(), info.height, 1);
            EXPECT_FALSE(thumb.isNull());
            EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "RAF");
            const auto rgb = rgbOf(plane);
            // The centre is used because a turned frame need not fill the picture's corners. For
            // 34 x 45 it is pixel (17, 22), word (22 * 34 + 17) * 3 = 2295.
            const std::size_t centre = (std::size_t(plane.height() / 2) * std::size_t(plane.width()) +
                                        std::size_t(plane.width() / 2)) *
                                       3;
            const int r = rgb[centre], g = rgb[centre + 1], b = rgb[centre + 2];
            if (red) {
                EXPECT_GT(r, g + 5000);
                EXPECT_GT(r, b + 5000);
            } else if (std::string(c.model) == "FinePixS2Pro") {
                // The model's own balance lowers red and blue.
                EXPECT_GT(g, 1000);
                // Its factors of about 0.90 and 0.88 apply on top of the equal balance, so a flat
                // scene comes out greenish for this model.
                EXPECT_LT(r, g - 1000);
                EXPECT_LT(b, g - 1000);
            } else {
                EXPECT_GT(g, 1000);
                EXPECT_NEAR(r, g, g / 10);
                EXPECT_NEAR(b, g, g / 10);
            }
        }
    }
}

TEST(RafFront, CraftedFilesFailCleanly)
{
    // Takes the bytes by value, so each case loads its own copy. The error text is handed back on
    // success too, and no thumbnail is asked for.
    const auto load = [](QByteArray bytes, QString* error) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatRaf raf;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        const bool ok = raf.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        *error = raf.LastError();
        return ok;
    };
    QString error;
    {
        // A raw size of 60000 x 60000 in a small file.
        RafSpec spec;
        QByteArray bytes = MakeRaf(spec);
        // Finds the RawImageSize record by its whole content: tag 0x0100, length 4, then height 16
        // and width 24. The length check that follows guards the replacement, which would
        // otherwise hit the wrong bytes.
        const int at = bytes.indexOf(QByteArray("\x01\x00\x00\x04\x00\x10\x00\x18", 8));
        ASSERT_GT(at, 0);
        // 0xEA60 is 60000. The product, 3.6 thousand million samples, no longer fits a signed
        // 32-bit integer, and the load has to be refused with a message.
        bytes.replace(at + 4, 4, QByteArray("\xEA\x60\xEA\x60", 4));
        EXPECT_FALSE(load(bytes, &error));
        EXPECT_EQ(error, "The picture is too large to open!");
    }
    {
        // 255 records each claiming 65535 bytes: the directory ends where the
        // file does, and the file still opens from what was read.
        RafSpec spec;
        QByteArray bytes = MakeRaf(spec);
        QByteArray directory("\0\0\0\xFF", 4);
        // Each entry is a tag and a length without data, so the directory is 4 + 255 * 4 = 1024
        // bytes long and the first length already reaches past the end of the file.
        for (int i = 0; i < 255; ++i)
            directory += QByteArray("\x01\x30\xFF\xFF", 4);
        const quint32 at = quint32(bytes.size());
        bytes += directory;
        // Bytes 92 to 95 of the header hold the directory's offset, high byte first. Pointing them
        // at the appended block replaces the writer's own directory, which stays in the file
        // unused.
        bytes[92] = char(at >> 24);
        bytes[93] = char(at >> 16);
        bytes[94] = char(at >> 8);
        bytes[95] = char(at);
        EXPECT_TRUE(load(bytes, &error)) << error.toStdString();
    }
    // 90 bytes end before the directory offset at 92, 140 before the embedded JPEG at 160, and 400
    // after its start. Each cut must fail with a message, not just with false.
    for (int cut : {90, 140, 400}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(load(MakeRaf(RafSpec()).left(cut), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// 999 entries of the raw block name a directory of 60,000 bytes, each with
// 5 bytes of its own: each would read the directory again. The records of
// one metadata pass are read within a budget of about the file's size: the
// first namings read whole, the next up to its big record, then one
// warning, and the rest (the header's own naming included) read nothing;
// the file opens from what was read.
TEST(RafMetadata, RecordsNamedManyTimesAreReadWithinTheFilesSize)
{
    QByteArray bytes = MakeRaf(RafLayoutNamed(999, 60000));
    const qint64 size = bytes.size();
    Qorva::TestSupport::MessageCapture log;
    // This buffer adds up the bytes read through it. The result checks alone would not show
    // repeated reading.
    CountingBuffer buffer(&bytes);
    RafFileStruct raf(&buffer);
    PContainerNode root;
    ASSERT_TRUE(raf.ReadHeader());
    ASSERT_TRUE(raf.ReadMetaData(root));
    const PContainerNode note = root.FindContainer("TMP/MakerNote");
    ASSERT_TRUE(bool(note));
    // The directory that ran out kept its records before the big one.
    EXPECT_EQ(note.GetDataNode("FujiLayout").GetValue(0).toByteArray().size(), 2);
    // This record follows the big one in the directory, so its presence shows that at least one
    // naming was read to the end.
    EXPECT_EQ(note.GetDataNode("ColorTemperature").GetValue(0).toInt(), 0x1450);
    EXPECT_EQ(raf.visibleWidth, 24u);
    EXPECT_FALSE(raf.rotatedSensor);
    // The records' budget, and the rest of the file read about once.
    EXPECT_LE(buffer.taken, 3 * size + 2 * ReadBudget::Slack);
    EXPECT_EQ(log.warnings().filter("RAF:").size(), 1) << log.all().join('\n').toStdString();
}

// A directory of eight records of 60,000 bytes, many times the budget's
// slack and named by the header and by one entry of the raw block, reads
// whole both times and without a warning.
TEST(RafMetadata, ADirectoryFillingTheFileReadsWholeWhenNamedTwice)
{
    Qorva::TestSupport::MessageCapture log;
    Opened o(MakeRaf(RafLayoutNamed(1, 60000, 8)));
    // Checks the test's own premise: two readings take 960,000 bytes, more than the file's size
    // plus the slack. Should the slack grow past that, this fails instead of letting the test pass
    // without proving anything.
    ASSERT_GT(2 * 8 * 60000, o.bytes.size() + ReadBudget::Slack);
    ASSERT_TRUE(o.Read());
    const PContainerNode note = o.root.FindContainer("TMP/MakerNote");
    ASSERT_TRUE(bool(note));
    EXPECT_EQ(note.GetDataNode("FujiLayout").GetValue(0).toByteArray().size(), 60000);
    EXPECT_EQ(note.GetDataNode("ColorTemperature").GetValue(0).toInt(), 0x1450);
    EXPECT_EQ(o.file->visibleWidth, 24u);
    EXPECT_TRUE(log.warnings().isEmpty()) << log.all().join('\n').toStdString();
}

// Writes the fuzz replay's seeds into the folder named by
// LARKFEN_RAF_SEEDS; run by hand when the writer changes.
TEST(RafFront, DISABLED_WriteFuzzSeeds)
{
    // GoogleTest skips names that start with DISABLED_ unless disabled tests are asked for. An
    // unset variable stops the run here, before a folder is made.
    const QString folder = qEnvironmentVariable("LARKFEN_RAF_SEEDS");
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    // 12 x 8 samples and a 16 x 12 preview keep the seeds short. The change runs last, so a seed
    // can override these values too.
    const auto small = [](auto change) {
        RafSpec s;
        s.rawWidth = 12;
        s.rawHeight = 8;
        s.preview = filled(16, 12, Qt::gray);
        change(s);
        return MakeRaf(s);
    };
    std::vector<std::pair<const char*, QByteArray>> seeds = {
        {"raf-bayer", small([](RafSpec&) {})},
        {"raf-bayer-margins-thumbnail", small([](RafSpec& s) {
             // Margins of (12 - 8) / 2 = 2 columns and (8 - 6) / 2 = 1 line.
             s.width = 8;
             s.height = 6;
             s.thumbnail = filled(8, 6, Qt::red);
             s.orientation = 6;
         })},
        {"raf-packed12", small([](RafSpec& s) { s.coding = RafSpec::Coding::Packed12; })},
        {"raf-packed12-low", small([](RafSpec& s) { s.coding = RafSpec::Coding::Packed12Low; })},
        {"raf-rotated", small([](RafSpec& s) { s.layout = Layout::Rotated; })},
        {"raf-paired", small([](RafSpec& s) { s.layout = Layout::Paired; })},
        {"raf-paired-row-pairs", small([](RafSpec& s) {
             s.layout = Layout::Paired;
             s.coding = RafSpec::Coding::RowPairs;
         })},
        {"raf-two-frames", small([](RafSpec& s) { s.layout = Layout::TwoFrame; })},
        {"raf-6x6", small([](RafSpec& s) { s.layout = Layout::SixBySix; })},
        {"raf-size2-mm", small([](RafSpec& s) {
             // Joins three choices in one seed: the size in RawImageSize2, no raw block, and
             // samples in the EXIF's big-endian order.
             s.sizeRecord2 = true;
             s.rawBlock = false;
             s.bigEndian = true;
         })},
        {"raf-transposed", small([](RafSpec& s) { s.model = "FinePixS2Pro"; })},
        {"raf-truncated", small([](RafSpec& s) { s.truncateAt = 900; })},
    };
    // The altered seeds below start from seeds[0], so the plain Bayer file has to stay first. The
    // search expects its size record to hold height 8 and width 12.
    QByteArray huge = seeds[0].second;
    const int at = huge.indexOf(QByteArray("\x01\x00\x00\x04\x00\x08\x00\x0C", 8));
    huge.replace(at + 4, 4, QByteArray("\xEA\x60\xEA\x60", 4));
    seeds.push_back({"raf-huge-size", huge});
    QByteArray oversized = seeds[0].second;
    const quint32 directory = quint32(oversized.size());
    oversized += QByteArray("\0\0\0\xFF", 4);
    for (int i = 0; i < 255; ++i)
        oversized += QByteArray("\x01\x21\xFF\xFF", 4);
    // Stores the offset high byte first in bytes 92 to 95, with shifts of 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i)
        oversized[92 + i] = char(directory >> (24 - 8 * i));
    seeds.push_back({"raf-255-oversized-records", oversized});
    QByteArray offsets = seeds[0].second;
    // 0x7FFFFFF0 is 16 below 2^31: still positive as a signed 32-bit number, yet far beyond the
    // end of this file.
    offsets.replace(100, 4, QByteArray("\x7F\xFF\xFF\xF0", 4));
    seeds.push_back({"raf-raw-offset-past-end", offsets});
    seeds.push_back({"raf-records-named-999-times", MakeRaf(RafLayoutNamed(999, 60000))});
    for (const auto& seed : seeds) {
        // The seed's name is the file name. WriteOnly empties an existing file, so a second run
        // replaces the old seeds, while files under other names stay in the folder.
        QFile out(QDir(folder).filePath(seed.first));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(seed.second);
    }
}

} // namespace
