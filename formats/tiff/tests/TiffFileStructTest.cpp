// The file structure and the format front end: opening on any device, byte
// order, the directory queries with their guesses and rules, subsampled rows,
// the library's messages, and the probe with its refusals.
#include "formats/tiff/TiffFileStruct.h"
#include "color/xform/cProfile.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;

namespace {

// Fills the page with y * 7 + i, cut to eight bits, so that neighbouring bytes and neighbouring
// rows differ. Most tests here only need some valid page and change the one field of the spec they
// are about; despite the name, three-sample RGB and YCbCr pages are built here as well. With
// planar 2 the number of rows is multiplied by the samples, since each plane brings its own set of
// rows.
QByteArray GrayPage(PageSpec spec = PageSpec())
{
    // Rounded up to whole bytes: 3 pixels of one 12-bit sample are 36 bits, and (36 + 7) / 8 gives
    // 5 bytes.
    const quint32 rowBytes = (spec.width * spec.samples * spec.bits + 7) / 8;
    return BuildTiff(spec, Rows(spec.height * (spec.planar == 2 ? spec.samples : 1), rowBytes,
                                [](quint32 y, quint32 i) { return quint8(y * 7 + i); }));
}

TEST(TiffFileStruct, OpensFromOffsetZeroAndTakesTheFilesByteOrder)
{
    for (bool bigEndian : {false, true}) {
        PageSpec spec;
        spec.bigEndian = bigEndian;
        QByteArray bytes = GrayPage(spec);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        device.seek(5); // already past the start
        TiffFileStruct file(&device);
        // 0x4D4D is the "MM" mark and 0x4949 the "II" mark. Both bytes of each are equal, so the
        // value reads the same on any host. Finding it at all shows that the header was read from
        // offset zero and not from the position the device was left at.
        EXPECT_EQ(file.ByteOrder(), bigEndian ? 0x4D4D : 0x4949);
    }
}

TEST(TiffFileStruct, RefusesNoDeviceAndReportsTheLibrarysMessageForAnUnreadableFile)
{
    EXPECT_EQ(ErrorOf([] { TiffFileStruct file(nullptr); }), "Can not create TiffFileStruct!");
    // A header whose first directory lies past the end: the header-only retry
    // opens it, so the structure exists but holds no page.
    QByteArray bytes("II*\0\xFF\xFF\x00\x00", 8);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // The width is asked for inside the lambda as well, because opening alone may succeed for this
    // header: its directory offset is 65535 in a file of 8 bytes.
    QString error = ErrorOf([&] {
        TiffFileStruct file(&device);
        file.Width();
    });
    EXPECT_FALSE(error.isEmpty());
    // Not a TIFF header at all: the library's own words reach the caller.
    QByteArray junk("XX*\0\x08\x00\x00\x00", 8);
    QBuffer junkDevice(&junk);
    junkDevice.open(QIODevice::ReadOnly);
    error = ErrorOf([&] { TiffFileStruct file(&junkDevice); });
    EXPECT_FALSE(error.isEmpty());
    // The fixed text belongs to the null device above; a device that exists but cannot be parsed
    // has to give a different one.
    EXPECT_NE(error, "Can not create TiffFileStruct!") << "the library's message is expected";
}

// Pages of 8 x 8 8-bit grey over one strip, each directory with its nine
// image tags followed by as many SHORT tags unknown to every reader (numbers
// from 1000) as given, chained in order.
QByteArray UnknownTagsTiff(const std::vector<int>& unknown, bool bigEndian = false)
{
    QByteArray bytes;
    // Appends two bytes in the chosen order; everything but the byte mark and the pixels goes
    // through here.
    auto u16 = [&](quint32 v) {
        const char hi = char((v >> 8) & 0xFF), lo = char(v & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    };
    // The halves change places along with the bytes inside them: 8 becomes 08 00 00 00 in a
    // little-endian file and 00 00 00 08 in a big-endian one.
    auto u32 = [&](quint32 v) {
        u16(bigEndian ? v >> 16 : v & 0xFFFF);
        u16(bigEndian ? v & 0xFFFF : v >> 16);
    };
    // The pixels right after the header, the directories after them.
    const quint32 pixels = 8;
    // All offsets are worked out before anything is written, since the header names the first
    // directory and each directory names the next. The list must hold at least one page, as
    // offsets[0] is read without a check.
    std::vector<quint32> offsets;
    quint32 at = pixels + 64;
    for (int n : unknown) {
        offsets.push_back(at);
        // A directory is a 2-byte count, 12 bytes an entry and a 4-byte link. With no unknown tags
        // that is 2 + 108 + 4 = 114 bytes, so a first page at 72 puts the second at 186.
        at += 2 + 12 * quint32(9 + n) + 4;
    }
    bytes.append(bigEndian ? "MM" : "II");
    u16(42);
    u32(offsets[0]);
    bytes.append(QByteArray(64, char(0x80)));
    for (size_t page = 0; page < unknown.size(); ++page) {
        u16(quint32(9 + unknown[page]));
        // Writes one 12-byte entry with a count of one. A SHORT fills the first two bytes of the
        // value field and zeros the rest; written as a 32-bit number it would land in the wrong
        // half of a big-endian file.
        auto entry = [&](quint32 tag, quint32 type, quint32 value) {
            u16(tag);
            u16(type);
            u32(1);
            if (type == 3) {
                u16(value);
                u16(0);
            } else {
                u32(value);
            }
        };
        // In ascending tag order, as TIFF asks of a directory. Every page points at the same 64
        // pixel bytes, so adding pages adds only directories.
        const quint32 tags[9][3] = {{256, 3, 8},      {257, 3, 8}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                    {273, 4, pixels}, {277, 3, 1}, {278, 3, 8}, {279, 4, 64}};
        for (const auto& t : tags)
            entry(t[0], t[1], t[2]);
        // Numbering from 1000 keeps the order ascending after tag 279. The value is just the index
        // and means nothing to the tests.
        for (int i = 0; i < unknown[page]; ++i)
            entry(quint32(1000 + i), 3, quint32(i));
        // A link of zero ends the chain.
        u32(page + 1 < unknown.size() ? offsets[page + 1] : 0);
    }
    return bytes;
}

// libtiff's time for a directory grows with the square of its unknown tags;
// a directory far beyond what cameras write (a 43 KB file declaring 3,548
// entries) is refused with the reader's message before the library sees it.
TEST(TiffFileStruct, AFirstDirectoryOfTooManyEntriesIsRefusedBeforeTheLibraryReadsIt)
{
    // The bound is taken from the class, so the cases follow it if it changes. The nine image tags
    // count towards it: most - 9 unknown tags give exactly the bound, and most - 8 give one entry
    // more.
    const int most = int(TiffFileStruct::MaxDirectoryEntries);
    struct Case
    {
        const char* name;
        int unknown;
        bool bigEndian;
        bool opens;
    } cases[] = {
        {"at the bound", most - 9, false, true},
        {"one beyond", most - 8, false, false},
        {"one beyond, big-endian", most - 8, true, false},
        {"thousands of unknown tags", 3539, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = UnknownTagsTiff({c.unknown}, c.bigEndian);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        // The structure is built and dropped inside the lambda, so the device is free for the
        // probe that follows. An error equal to QString() means that nothing was thrown.
        const QString error = ErrorOf([&] { TiffFileStruct file(&device); });
        EXPECT_EQ(error, c.opens ? QString() : QStringLiteral("Too many tags in a TIFF directory!"));
        FileFormatTiff format;
        ImageInfoStruct info;
        // The front end has to agree with the structure: the same files are refused, with the
        // message kept in LastError() instead of thrown.
        EXPECT_EQ(format.GetImageInfo(&device, info), c.opens) << format.LastError().toStdString();
        if (c.opens) {
            EXPECT_EQ(info.width, 8);
        } else {
            EXPECT_EQ(format.LastError(), "Too many tags in a TIFF directory!");
        }
    }
}

TEST(TiffFileStruct, ALaterDirectoryOfTooManyEntriesIsNotMadeCurrent)
{
    // Only the middle directory is too long, which lets the test step over it to a good one and
    // back again.
    QByteArray bytes = UnknownTagsTiff({0, 3539, 2});
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    // The same sums as in UnknownTagsTiff: the directories start at 72, 186 and 186 + 2 + 12 *
    // 3548 + 4 = 42768. They must be kept in step with that function's layout.
    const quint64 first = 8 + 64, second = first + 2 + 12 * 9 + 4, third = second + 2 + 12 * (9 + 3539) + 4;
    EXPECT_FALSE(file.SetDirectory(second));
    EXPECT_TRUE(file.SetDirectory(third));
    EXPECT_EQ(TIFFCurrentDirOffset(file.Handle()), third);
    // Going back to the first page and reading its width shows that the handle still works after a
    // refusal.
    EXPECT_TRUE(file.SetDirectory(first));
    EXPECT_EQ(file.Width(), 8u);
    // The device position the tag engine reads from is kept.
    device.seek(3);
    EXPECT_FALSE(file.SetDirectory(second));
    EXPECT_EQ(device.pos(), 3);
}

TEST(TiffFileStruct, SizeFollowsTheOrientation)
{
    PageSpec spec;
    spec.width = 40;
    spec.height = 30;
    // Orientation 6 turns the picture by a quarter, so the stored 40 x 30 is reported as 30 x 40.
    spec.orientation = 6;
    QByteArray bytes = GrayPage(spec);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    EXPECT_EQ(file.Width(), 30u);
    EXPECT_EQ(file.Height(), 40u);
}

TEST(TiffFileStruct, PhotometricIsGuessedFromTheSampleCounts)
{
    struct Case
    {
        quint16 samples;
        std::vector<quint16> extra;
        quint16 expected;
    };
    // The expected values follow the samples left once the extra ones are taken off: one is grey,
    // four are separated inks, and every other number here is RGB. Four samples with one alpha
    // leave three, hence RGB, while four without extras are taken as CMYK.
    const Case cases[] = {{1, {}, PHOTOMETRIC_MINISBLACK},
                          {2, {}, PHOTOMETRIC_RGB},
                          {2, {EXTRASAMPLE_ASSOCALPHA}, PHOTOMETRIC_MINISBLACK},
                          {3, {}, PHOTOMETRIC_RGB},
                          {4, {}, PHOTOMETRIC_SEPARATED},
                          {4, {EXTRASAMPLE_ASSOCALPHA}, PHOTOMETRIC_RGB},
                          {5, {}, PHOTOMETRIC_RGB}};
    for (const Case& c : cases) {
        PageSpec spec;
        spec.samples = c.samples;
        spec.extraSamples = c.extra;
        // No photometric value is given, so the answer has to come from the counts.
        spec.photometric = -1;
        QByteArray bytes = GrayPage(spec);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TiffFileStruct file(&device);
        EXPECT_EQ(file.GetPhotometric(), c.expected)
            << c.samples << " samples, " << c.extra.size() << " extra";
    }
}

TEST(TiffFileStruct, ColorSpaceOfYCbCrDependsOnTheCompression)
{
    PageSpec spec;
    spec.width = spec.height = 16;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_YCBCR;
    spec.compression = COMPRESSION_LZW;
    spec.subsamplingH = spec.subsamplingV = 1;
    {
        QByteArray bytes = GrayPage(spec);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TiffFileStruct file(&device);
        // With LZW nothing in the library turns YCbCr into RGB while decoding, and the structure
        // reports no colour space at all.
        EXPECT_EQ(file.GetColorSpace(), ColorSpace(0));
    }
    spec.compression = COMPRESSION_JPEG;
    spec.jpegColorModeRgb = 1;
    spec.subsamplingH = spec.subsamplingV = 2;
    QByteArray bytes = GrayPage(spec);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    EXPECT_EQ(file.GetColorSpace(), ColorSpaceRGB);
    // The colour mode is a pseudo-tag that libtiff does not store in the file, so finding RGB here
    // means it was set on this reading handle. Without it the decoder would hand out YCbCr under
    // the name of RGB.
    int mode = 0;
    TIFFGetField(file.Handle(), TIFFTAG_JPEGCOLORMODE, &mode);
    EXPECT_EQ(mode, JPEGCOLORMODE_RGB);
}

TEST(TiffFileStruct, ChannelTypeByBitsPerSample)
{
    EXPECT_EQ(TiffFileStruct::GetChannelType(8), ChannelTypeUInt8);
    // Depths between the sizes go up to a type that can hold them, so 12 bits take 16-bit
    // channels; 24 bits are read as floating point. A depth with no match gives zero, which
    // callers must not take for a channel type.
    EXPECT_EQ(TiffFileStruct::GetChannelType(12), ChannelTypeUInt16);
    EXPECT_EQ(TiffFileStruct::GetChannelType(24), ChannelTypeFloat);
    EXPECT_EQ(TiffFileStruct::GetChannelType(128), ChannelType(0));
}

TEST(TiffFileStruct, ResolutionNeedsAnAbsoluteUnitAndPositiveValues)
{
    struct Case
    {
        quint16 unit;
        float x, y;
        double expectX;
        quint16 expectUnit;
    };
    // Unit 2 is the inch and 3 the centimetre; centimetre values are kept as stored, 118 staying
    // 118. Unit 1 gives only an aspect ratio and 0 is no TIFF unit, so both fall back to 72 per
    // inch and their stored 300 is dropped.
    const Case cases[] = {
        {2, 300, 300, 300, 2}, {3, 118, 118, 118, 3}, {1, 300, 300, 72, 2}, {0, 300, 300, 72, 2}};
    for (const Case& c : cases) {
        PageSpec spec;
        spec.resolutionUnit = c.unit;
        spec.xResolution = c.x;
        spec.yResolution = c.y;
        QByteArray bytes = GrayPage(spec);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TiffFileStruct file(&device);
        // Called for its effect: the three getters below are read only after it.
        file.GetResolution();
        EXPECT_EQ(file.XResolution(), c.expectX) << "unit " << c.unit;
        EXPECT_EQ(file.YResolution(), c.expectX) << "unit " << c.unit;
        EXPECT_EQ(file.ResolutionUnit(), c.expectUnit) << "unit " << c.unit;
    }
}

// Counts the reads that reach the device.
class CountingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    int reads = 0;

protected:
    // Reads made through QIODevice end here, so the count covers whatever the library asks for.
    // The test compares counts with each other, since the number of reads a strip takes is the
    // library's own affair.
    qint64 readData(char* data, qint64 size) override
    {
        ++reads;
        return QBuffer::readData(data, size);
    }
};

TEST(TiffFileStruct, SubsampledRowsComeFromOneDecodeOfTheirStrip)
{
    // YCbCr 2 x 2 in JPEG, 16 rows per strip: rows 0 to 15 need one strip read.
    PageSpec spec;
    spec.width = 32;
    spec.height = 32;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_YCBCR;
    spec.compression = COMPRESSION_JPEG;
    spec.subsamplingH = spec.subsamplingV = 2;
    spec.jpegColorModeRgb = 1;
    spec.rowsPerStrip = 16;
    // Each row is one flat value, y * 8, running from 0 to 248 without wrapping, so a row taken
    // from the wrong place shows in its first byte.
    QByteArray bytes = BuildTiff(spec, Rows(32, 96, [](quint32 y, quint32) { return quint8(y * 8); }));
    CountingBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    ASSERT_EQ(file.GetColorSpace(), ColorSpaceRGB);
    std::vector<quint8> row(TIFFScanlineSize64(file.Handle()));
    // 32 pixels of three bytes: the rows are full RGB. Subsampled YCbCr data would give another
    // scanline size, and the buffer is sized from this one.
    ASSERT_EQ(row.size(), 96u);
    file.ReadScanline(row.data(), 0);
    // Taken after row 0, so that the header, the directory and the first strip are already
    // counted.
    const int afterFirst = device.reads;
    std::vector<quint8> previous = row;
    for (quint32 y = 1; y < 16; ++y) {
        file.ReadScanline(row.data(), y);
        // JPEG is lossy, so a row may be off by up to 12: row 5 should be 40 and passes from 28 to
        // 52.
        EXPECT_NEAR(row[0], y * 8, 12) << "row " << y;
    }
    EXPECT_EQ(device.reads, afterFirst) << "rows 1 to 15 come from the decoded strip";
    file.ReadScanline(row.data(), 16);
    EXPECT_GT(device.reads, afterFirst) << "row 16 decodes the second strip";
    EXPECT_NEAR(row[0], 128, 12);
}

TEST(FileFormatTiffProbe, NameAndSignatureTests)
{
    QTemporaryDir dir;
    const QByteArray tiff = GrayPage();
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool accepted;
    };
    QByteArray bigTiff = tiff;
    // Byte 2 is the low byte of the version in a little-endian header; 0x2B there makes it 43, the
    // mark of BigTIFF, in place of 42.
    bigTiff[2] = 0x2B;
    // The name test ignores case and looks at the ending alone, as "c_tif" passes without a dot.
    // The bytes for f.tif are taken as a C string and stop at the first zero, leaving just "MM" in
    // the file; those for g.tif carry their length, and show that a bare 8-byte header is enough
    // for the probe.
    const Case cases[] = {{"a.TIFF", tiff, true},
                          {"b.Tif", tiff, true},
                          {"c_tif", tiff, true},
                          {"d.jpg", tiff, false},
                          {"e.tif", bigTiff, false},
                          {"f.tif", "MM\0*", false},
                          {"g.tif", QByteArray("MM\0*\0\0\0\x08", 8), true}};
    FileFormatTiff format;
    for (const Case& c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closed so that the probe has to open the file itself.
        file.close();
        // A closed file device is opened read-only and stays open.
        EXPECT_EQ(format.CanLoadFile(&file), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(file.isOpen());
            // The caller can go straight on to loading, which expects the start of the file.
            EXPECT_EQ(file.pos(), 0);
        } else {
            EXPECT_EQ(format.LastError(), "Bad File Format") << c.name;
        }
    }
    QByteArray bytes = tiff;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(format.CanLoadFile(&buffer)) << "a buffer takes no name test";

    QFile missing(dir.filePath("missing.tif"));
    EXPECT_FALSE(format.CanLoadFile(&missing));
    EXPECT_EQ(format.LastError(), "Can not open file");
    EXPECT_FALSE(format.CanLoadFile(nullptr));
}

// An ordinary buffer that claims to be a stream, like a pipe or a socket. The bytes in it are a
// valid page, so the refusal can only come from this answer; TIFF needs to seek, as directories
// may lie anywhere in the file.
class SequentialBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    bool isSequential() const override { return true; }
};

TEST(FileFormatTiffProbe, SequentialDevicesAreRefused)
{
    QByteArray bytes = GrayPage();
    SequentialBuffer device(&bytes);
    FileFormatTiff format;
    EXPECT_FALSE(format.CanLoadFile(&device));
    EXPECT_EQ(format.LastError(), "File is sequential!");
}

TEST(FileFormatTiffProbe, IdentityAndWhatItKeeps)
{
    FileFormatTiff format;
    EXPECT_EQ(int(format.BaseCaps()), 0x6F);
    EXPECT_EQ(format.FileFormatType(), FileTypeTIFF);
    EXPECT_STREQ(format.Extension(), "tif");
    EXPECT_STREQ(format.SupportedExtensions(), "Tagged Image File Format (*.tif *.tiff)");
    // Supported types and colour spaces come back as they are, and values the format has no match
    // for are replaced: zero becomes 8-bit for a type and RGB for a colour space.
    EXPECT_EQ(format.TrueChannelType(ChannelType(-4)), ChannelTypeFloat);
    EXPECT_EQ(format.TrueChannelType(ChannelTypeUInt8), ChannelTypeUInt8);
    EXPECT_EQ(format.TrueChannelType(ChannelType(0)), ChannelTypeUInt8);
    EXPECT_EQ(format.TrueChannelType(ChannelTypeUInt16), ChannelTypeUInt16);
    EXPECT_EQ(format.TrueColorSpace(ColorSpaceLab), ColorSpaceLab);
    EXPECT_EQ(format.TrueColorSpace(ColorSpace(0)), ColorSpaceRGB);
    EXPECT_EQ(format.TrueChannelSet(ChannelSet::standardChannels(ColorSpaceGray, false)),
              ChannelSet::standardChannels(ColorSpaceGray, true));
    ChannelSet indexed;
    // The list is passed without a length, so its last element has to be the end mark.
    const int indexedList[] = {ChannelIndexed, ChannelListEnd};
    indexed.addChannels(indexedList);
    EXPECT_EQ(format.TrueChannelSet(indexed), ChannelSet::standardChannels(ColorSpaceRGB, true));
}

TEST(FileFormatTiffProbe, ImageInfoReportsTheDisplayedSize)
{
    PageSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_RGB;
    // Orientation 8 is a quarter turn too, and the reported sides change places.
    spec.orientation = 8;
    QByteArray bytes = GrayPage(spec);
    QBuffer device(&bytes);
    FileFormatTiff format;
    ImageInfoStruct info;
    // A marker value: the probe fills in the other fields checked below but must not touch this
    // one.
    info.channelType = 77;
    ASSERT_TRUE(format.GetImageInfo(&device, info)) << format.LastError().toStdString();
    EXPECT_EQ(info.width, 30);
    EXPECT_EQ(info.height, 40);
    EXPECT_EQ(info.bitsPerSample, 8);
    EXPECT_EQ(info.samplesPerPixel, 3);
    EXPECT_EQ(info.colorSpace, ColorSpaceRGB);
    EXPECT_EQ(info.channelType, 77) << "left as it was";

    // The byte mark and version are right, but the four letters after them are read as the
    // directory offset, far past the end of these 8 bytes.
    QByteArray junk("II*\0junk", 8);
    QBuffer junkDevice(&junk);
    EXPECT_FALSE(format.GetImageInfo(&junkDevice, info));
    EXPECT_FALSE(format.LastError().isEmpty());
}

} // namespace

namespace {

TEST(TiffFileStruct, ProfileRoundTripAndRefusals)
{
    // Needs this profile installed on the machine; the test stops here where it is missing.
    QFile icc("/usr/share/color/icc/sRGB.icc");
    ASSERT_TRUE(icc.open(QIODevice::ReadOnly));
    const QByteArray profileBytes = icc.readAll();
    const QByteArray junk(200, 'x');
    // Pointers, so that comparing addresses further down tells which of the two runs this is.
    for (const QByteArray* data : {&profileBytes, &junk}) {
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        {
            // Given a byte order, the structure writes. The inner block matters: the writer must
            // be gone, with its directory in the buffer, before the reader opens the same device.
            TiffFileStruct file(&device, 0x4D4D);
            TIFF* tiff = file.Handle();
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1u);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1u);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            // Writing takes the junk bytes as well and still returns 1; whether they form a
            // profile is found out only on loading.
            EXPECT_EQ(
                file.WriteProfile(reinterpret_cast<const quint8*>(data->constData()), quint32(data->size())),
                1);
            quint8 pixel = 7;
            TIFFWriteScanline(tiff, &pixel, 0, 0);
        }
        device.seek(0);
        TiffFileStruct file(&device);
        EXPECT_EQ(file.ByteOrder(), 0x4D4D);
        Qorva::SmartPtr<Qorva::CMM::cProfile> profile;
        const bool loaded = file.LoadICCProfile(profile);
        EXPECT_EQ(loaded, data == &profileBytes);
        EXPECT_EQ(bool(profile), loaded) << "a profile that does not load leaves null";
    }
    QByteArray plain = GrayPage();
    QBuffer device(&plain);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    // Starts out non-null to tell the two failures apart: a profile that does not parse resets the
    // pointer, while a page without the field leaves it alone.
    Qorva::SmartPtr<Qorva::CMM::cProfile> untouched(new Qorva::CMM::cProfile);
    EXPECT_FALSE(file.LoadICCProfile(untouched));
    EXPECT_TRUE(bool(untouched)) << "no profile field leaves the argument as it was";
}

TEST(TiffFileStruct, WritingRegistersThePrivateDirectoryField)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    TiffFileStruct file(&device, 0x4949);
    // Looked up before any tag is set, so the field must have been registered on opening for
    // writing. Without that the library would refuse to set the unknown tag.
    const TIFFField* field = TIFFFieldWithTag(file.Handle(), 51071);
    ASSERT_TRUE(field);
    EXPECT_STREQ(TIFFFieldName(field), "QorvaPrivateDirectory");
    // The field is an IFD offset, which the library takes as a 64-bit value.
    EXPECT_EQ(TIFFSetField(file.Handle(), 51071, quint64(1234)), 1);
    quint64 offset = 0;
    ASSERT_EQ(TIFFGetField(file.Handle(), 51071, &offset), 1);
    EXPECT_EQ(offset, 1234u);
}

} // namespace
