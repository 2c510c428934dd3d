// The DNG front: the probe, the summary and previews for the file dialog,
// the metadata-only load, and whole loads of small written files, the
// crafted ones included.
#include "formats/dng/tests/DngOpen.h"
#include "formats/dng/tests/DngWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/rawfronts/FileFormatDng.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace DngTestFiles;

namespace {

QByteArray dng(const std::function<void(DngSpec&)>& change = {})
{
    DngSpec spec;
    spec.width = 16;
    spec.height = 12;
    spec.whiteLevel = 65535;
    if (change) change(spec);
    return MakeDng(spec);
}

struct Loaded
{
    bool ok = false;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata{new MetaData};
};

Loaded load(const FileFormatBase& format, QByteArray bytes, QImage* image = nullptr)
{
    Loaded l;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    l.ok = format.LoadPlane(&buffer, l.plane, l.profile, l.metadata, image, nullptr);
    return l;
}

QVariant value(const FileFormatBase::MetaDataPtr& metadata, const char* section, const char* key)
{
    return metadata->GetSection(section)->GetValue(key);
}

std::vector<unsigned short> rgba(const PixelPlane& plane)
{
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, true);
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height() * set.count);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * set.count * 2),
            PixelFormat(set, ChannelTypeUInt16));
    return v;
}

// A little-endian TIFF header and an IFD0 of the given tags (SHORT, count 1).
QByteArray tinyTiff(const std::vector<quint16>& tags)
{
    QByteArray b("II\x2A\0\x08\0\0\0", 8);
    char word[2];
    qToLittleEndian<quint16>(quint16(tags.size()), word);
    b.append(word, 2);
    for (quint16 tag : tags) {
        qToLittleEndian<quint16>(tag, word);
        b.append(word, 2);
        b.append(QByteArray("\x03\0\x01\0\0\0\x01\0\0\0", 10));
    }
    b.append(QByteArray(4, '\0'));
    return b;
}

// A device that cannot be opened for reading.
class WriteOnlyDevice : public QBuffer
{
public:
    bool open(OpenMode mode) override { return (mode & ReadOnly) ? false : QBuffer::open(mode); }
};

TEST(DngFront, ProbeAcceptsOnlyTiffWithDngVersionInIfd0)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool dng;
    } const cases[] = {
        {"written DNG", dng(), true},
        {"DNGVersion last in IFD0", tinyTiff({256, 257, 50706}), true},
        {"TIFF without DNGVersion", dng([](DngSpec& s) { s.dngVersion.clear(); }), false},
        {"IFD0 of 0 entries", tinyTiff({}), false},
        {"shorter than 8 bytes", QByteArray("II\x2A\0\x08", 5), false},
        {"not TIFF", QByteArray("\x89PNG\r\n\x1a\n0000000000000000", 24), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatDng format;
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        EXPECT_EQ(format.CanLoadFile(&buffer), c.dng);
        EXPECT_TRUE(buffer.isOpen());
        EXPECT_EQ(format.LastError(), c.dng ? QString() : FileFormatBase::BadFileFormatText());
    }

    FileFormatDng format;
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    EXPECT_TRUE(format.LastError().isEmpty());
    WriteOnlyDevice device;
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    EXPECT_FALSE(format.CanLoadFile(&device));
    EXPECT_EQ(format.LastError(), "Can not open file");
}

TEST(DngFront, SummaryAndPreviewSizesAreScaledAndTurned)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int width, height;  // GetImageInfo
        int firstW, firstH; // first preview size
    } const cases[] = {
        {"plain", dng(), 16, 12, 8, 6},
        {"orientation 6", dng([](DngSpec& s) { s.ifd0Extra.push_back(Tag::Short(274, {6})); }), 12, 16, 6, 8},
        {"DefaultScale 1, 2", dng([](DngSpec& s) {
             s.rawExtra.push_back(Tag::Rational(50718, {1, 2}));
         }),
         16, 24, 8, 12},
        // 16 / sqrt 2 + 0.5 = 11 wide and 12 sqrt 2 + 0.5 = 17 high.
        {"staggered", dng([](DngSpec& s) {
             s.cfa = QByteArray("\0\1\1\2\1\2\0\1\1\0\2\1\2\1\1\0", 16);
             s.cfaRows = s.cfaCols = 4;
             s.cfaLayout = 2;
         }),
         11, 17, 11 / 4, 17 / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatDng format;
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info)) << format.LastError().toStdString();
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.samplesPerPixel, 1);
        EXPECT_EQ(info.bitsPerSample, 16);
        const auto sizes = format.GetThumbnailSizes(&buffer);
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_EQ(sizes.front().width, c.firstW);
        EXPECT_EQ(sizes.front().height, c.firstH);
        // The written 4 x 3 preview, turned like the image.
        EXPECT_EQ(sizes.back().width, std::string(c.name) == "orientation 6" ? 3 : 4);
    }
}

TEST(DngFront, LoadOnlyFormatWithMetaInfoAndPreviews)
{
    FileFormatDng format;
    EXPECT_EQ(format.BaseCaps(), BaseCapsFlags(0x8));
    EXPECT_FALSE(
        format.CreateSaveOptions(ColorSpaceRGB, ChannelTypeUInt16, Qorva::Detail::SizeT<int>(4, 4), {}, {}));
    EXPECT_FALSE(format.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt16,
                                                Qorva::Detail::SizeT<int>(4, 4), {}, {}));
    EXPECT_FALSE(format.Save(FileFormatBase::OptionsPtr(), nullptr));

    QByteArray bytes = dng([](DngSpec& s) { s.ifd0Extra.push_back(Tag::Short(274, {6})); });
    QBuffer buffer(&bytes);
    FileFormatBase::MetaDataPtr none;
    EXPECT_FALSE(format.LoadMetaInfo(&buffer, none));
    FileFormatBase::MetaDataPtr info(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, info));
    EXPECT_EQ(value(info, "/TMP/FileHints", "FileFormat").toString(), "DNG");
    EXPECT_EQ(value(info, "/STD", "Width").toInt(), 12);
    EXPECT_EQ(value(info, "/STD", "Height").toInt(), 16);

    // 160 is beyond the 4 x 3 embedded preview: the raw data is developed.
    for (unsigned size : {160u, 2000u}) {
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, image, size, nullptr)) << format.LastError().toStdString();
        EXPECT_FALSE(image.isNull());
        EXPECT_GT(image.height(), image.width());
    }
}

TEST(DngFront, SmallRequestsUseTheEmbeddedPreviewLargeOnesTheRawData)
{
    // A 512 x 384 raw image under a red 256 x 192 preview.
    QByteArray bytes = dng([](DngSpec& s) {
        s.width = 512;
        s.height = 384;
        s.previewWidth = 256;
        s.previewHeight = 192;
        s.previewColour[0] = 200;
        s.previewColour[1] = s.previewColour[2] = 20;
    });
    QBuffer buffer(&bytes);
    const FileFormatDng format;
    struct Case
    {
        unsigned size;
        int width, height;
        bool preview;
    } const cases[] = {
        {160, 160, 120, true},
        {256, 256, 192, true},
        {2000, 256, 192, false}, // the raw data read at half size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, image, c.size, nullptr))
            << format.LastError().toStdString();
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_EQ(centre.red() > 150 && centre.green() < 60 && centre.blue() < 60, c.preview)
            << centre.red() << " " << centre.green() << " " << centre.blue();
    }
}

TEST(DngFront, RawImageInIfd0LoadsWithItsPreviewFromTheSubIfd)
{
    // The layout of many cameras and phones: a 16 x 12 CFA image in IFD0, a
    // red 8 x 6 preview in its sub-IFD.
    QByteArray bytes = dng([](DngSpec& s) {
        s.rawInIfd0 = true;
        s.previewWidth = 8;
        s.previewHeight = 6;
        s.previewColour[0] = 200;
        s.previewColour[1] = s.previewColour[2] = 20;
    });
    FileFormatDng format;
    const Loaded l = load(format, bytes);
    ASSERT_TRUE(l.ok) << format.LastError().toStdString();
    EXPECT_EQ(l.plane.width(), 16);
    EXPECT_EQ(l.plane.height(), 12);

    QBuffer buffer(&bytes);
    ImageInfoStruct info;
    ASSERT_TRUE(format.GetImageInfo(&buffer, info));
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 12);
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 8, nullptr)) << format.LastError().toStdString();
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_TRUE(centre.red() > 150 && centre.green() < 60) << centre.red() << " " << centre.green();
}

TEST(DngFront, PackedFourteenBitDataDevelopsAsTheSameSamplesInSixteenBits)
{
    // The same 14-bit samples, packed as cameras store them and in 16-bit
    // words: one picture, not noise with black rows at the bottom.
    auto file = [](bool packed, int tile) {
        return dng([&](DngSpec& s) {
            s.width = 30;
            s.height = 20;
            s.bits = 14;
            s.packed14 = packed;
            s.whiteLevel = 16383;
            s.tileWidth = s.tileLength = tile;
        });
    };
    for (int tile : {0, 10}) {
        SCOPED_TRACE(tile);
        FileFormatDng format;
        const Loaded packed = load(format, file(true, tile));
        ASSERT_TRUE(packed.ok) << format.LastError().toStdString();
        const Loaded words = load(format, file(false, tile));
        ASSERT_TRUE(words.ok) << format.LastError().toStdString();
        EXPECT_EQ(rgba(packed.plane), rgba(words.plane));
    }
}

TEST(DngFront, LoadsDevelopedOpaqueSrgbWithItsNodes)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int width, height;
    } const cases[] = {
        {"Bayer", dng(), 16, 12},
        {"Bayer turned", dng([](DngSpec& s) { s.ifd0Extra.push_back(Tag::Short(274, {6})); }), 12, 16},
        {"non-square pixels stretched before the turn", dng([](DngSpec& s) {
             s.rawExtra.push_back(Tag::Rational(50718, {1, 2}));
             s.ifd0Extra.push_back(Tag::Short(274, {8}));
         }),
         24, 16},
        {"linear", dng([](DngSpec& s) {
             s.linear = true;
             s.spp = 3;
         }),
         16, 12},
        {"staggered", dng([](DngSpec& s) {
             s.cfa = QByteArray("\0\1\1\2\1\2\0\1\1\0\2\1\2\1\1\0", 16);
             s.cfaRows = s.cfaCols = 4;
             s.cfaLayout = 2;
         }),
         -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatDng format;
        QImage preview;
        const Loaded l = load(format, c.bytes, &preview);
        ASSERT_TRUE(l.ok) << format.LastError().toStdString();
        if (c.width > 0) {
            EXPECT_EQ(l.plane.width(), c.width);
            EXPECT_EQ(l.plane.height(), c.height);
        }
        EXPECT_EQ(value(l.metadata, "/STD", "Width").toInt(), l.plane.width());
        EXPECT_EQ(value(l.metadata, "/STD", "Height").toInt(), l.plane.height());
        EXPECT_EQ(value(l.metadata, "/TMP/FileHints", "FileFormat").toString(), "DNG");
        EXPECT_TRUE(value(l.metadata, "/TMP/FILTER_Raw", "Model").isValid());
        EXPECT_EQ(l.plane.colorChannelType(), ChannelTypeUInt16);
        EXPECT_TRUE(l.profile == FileFormatBase::StandardProfile(ColorSpaceRGB));
        EXPECT_FALSE(preview.isNull());
        const auto v = rgba(l.plane);
        for (std::size_t i = 3; i < v.size(); i += 4)
            ASSERT_EQ(v[i], 65535);
    }
}

TEST(DngFront, OpcodeListThreeRunsAfterDemosaicOnlyAndOnLinearPreviews)
{
    // A flat dark grey; the third opcode list doubles every sample.
    auto flat = [](bool linear, bool doubled) {
        return dng([=](DngSpec& s) {
            s.linear = linear;
            s.spp = linear ? 3 : 1;
            s.samples.assign(std::size_t(s.width * s.height * s.spp), 6000);
            if (doubled) {
                OpcodeSpec twice;
                twice.bottom = uint32_t(s.height);
                twice.right = uint32_t(s.width);
                twice.planes = 3;
                twice.coefficients = {0.0, 2.0};
                s.rawExtra.push_back(Tag::Bytes(51022, OpcodeListBytes({twice}), 7));
            }
        });
    };
    const FileFormatDng format;
    struct Case
    {
        const char* name;
        bool linear;
        bool changesLoad;
    } const cases[] = {
        {"Bayer: the load runs the list", false, true},
        {"linear: the load skips the list", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded plain = load(format, flat(c.linear, false));
        const Loaded doubled = load(format, flat(c.linear, true));
        ASSERT_TRUE(plain.ok && doubled.ok) << format.LastError().toStdString();
        const unsigned short a = rgba(plain.plane)[4 * 20 + 1], b = rgba(doubled.plane)[4 * 20 + 1];
        if (c.changesLoad)
            EXPECT_GT(b, a + 1000);
        else
            EXPECT_EQ(b, a);

        // The preview developed from the raw data runs the list either way.
        QImage previews[2];
        for (int d = 0; d < 2; ++d) {
            QByteArray bytes = flat(c.linear, d == 1);
            QBuffer buffer(&bytes);
            ASSERT_TRUE(format.LoadThumbnail(&buffer, previews[d], 2000, nullptr))
                << format.LastError().toStdString();
        }
        EXPECT_GT(qGray(previews[1].pixel(4, 3)), qGray(previews[0].pixel(4, 3)) + 10);
    }
}

TEST(DngFront, LinearBlackLevelIsSubtracted)
{
    // A flat grey of 1000 over black 512 develops like one of 558 over black
    // 0: the 488 levels above the black, of 3583 up to the white 4095.
    auto flat = [](int level, int black) {
        return dng([=](DngSpec& s) {
            s.linear = true;
            s.spp = 3;
            s.samples.assign(std::size_t(s.width * s.height * 3), uint16_t(level));
            s.whiteLevel = 4095;
            if (black) s.rawExtra.push_back(Tag::Short(50714, {double(black)}));
        });
    };
    FileFormatDng format;
    const Loaded lifted = load(format, flat(1000, 512));
    const Loaded plain = load(format, flat(558, 0));
    ASSERT_TRUE(lifted.ok && plain.ok) << format.LastError().toStdString();
    const auto a = rgba(lifted.plane);
    const auto b = rgba(plain.plane);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 2 * 257) << i;
}

TEST(DngFront, BlackLevelsOfEachSiteLeaveAFlatGreyFlatAndNeutral)
{
    // A flat grey 600 levels above black levels of 100, 110, 130 and 120 on
    // the four sites of an RGGB pattern, and 20 more on every other row.
    const unsigned short site[4] = {100, 110, 130, 120};
    QByteArray bytes = dng([&](DngSpec& s) {
        s.whiteLevel = 4095;
        s.samples.resize(std::size_t(s.width * s.height));
        std::vector<double> rows;
        for (int y = 0; y < s.height; ++y) {
            rows.push_back(y % 4 >= 2 ? 20 : 0);
            for (int x = 0; x < s.width; ++x)
                s.samples[std::size_t(y * s.width + x)] =
                    uint16_t(site[(y % 2) * 2 + x % 2] + rows.back() + 600);
        }
        s.rawExtra.push_back(Tag::Short(50713, {2, 2}));
        s.rawExtra.push_back(Tag::Short(50714, {100, 110, 130, 120}));
        s.rawExtra.push_back(Tag::SRational(50716, rows));
    });
    FileFormatDng format;
    const Loaded l = load(format, bytes);
    ASSERT_TRUE(l.ok) << format.LastError().toStdString();
    const auto v = rgba(l.plane);
    int lowest = 65535, highest = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (i % 4 != 3) {
            lowest = std::min<int>(lowest, v[i]);
            highest = std::max<int>(highest, v[i]);
        }
    // One grey everywhere: no stripes between the rows of the two greens,
    // no cast from a level taken for the wrong colour.
    EXPECT_LE(highest - lowest, 2 * 257) << lowest << " " << highest;
    EXPECT_GT(lowest, 0);
}

TEST(DngFront, PreviewDeclaringMillionsOfRowsOverAFewBytesIsPassedOver)
{
    // The 4 x 3 preview of IFD0 declared 8323243 rows high: its 36 bytes
    // could never fill them, so neither the load's preview nor the file
    // dialog's thumbnail reads it; the thumbnail comes from the raw data.
    QByteArray bytes = dng([](DngSpec& s) {
        s.ifd0Extra.push_back(Tag::Long(257, {8323243}));
        s.ifd0Extra.push_back(Tag::Long(278, {8323243}));
    });
    FileFormatDng format;
    QImage preview;
    const Loaded l = load(format, bytes, &preview);
    ASSERT_TRUE(l.ok) << format.LastError().toStdString();
    EXPECT_TRUE(preview.isNull()) << preview.width() << " x " << preview.height();
    QBuffer buffer(&bytes);
    QImage thumbnail;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 4, nullptr)) << format.LastError().toStdString();
    EXPECT_LE(thumbnail.height(), 16);
}

// A JPEG preview in a sub-IFD stands for the raw image: beside a 64 x 48 raw
// image it serves a thumbnail of 48; beside the same data declared
// 16,000 x 16,000 it stands for nothing, and the file, whose raw data cannot
// fill its size, gives no thumbnail at all.
TEST(DngFront, AJpegPreviewIsWeighedAgainstARawImageItsDataCanHold)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "JPG", 90));
    }
    const QByteArray placeholder("\x11\x11\x11\x11", 4);
    auto withPreview = [&](bool declaredHuge) {
        QByteArray bytes = dng([&](DngSpec& s) {
            s.width = 64;
            s.height = 48;
            if (declaredHuge) {
                s.rawExtra.push_back(Tag::Long(256, {16000}));
                s.rawExtra.push_back(Tag::Long(257, {16000}));
            }
            s.subIfdsAfter.push_back({Tag::Long(254, {1}), Tag::Long(513, {double(0x11111111u)}),
                                      Tag::Long(514, {double(jpeg.size())}), Tag::Bytes(50001, jpeg, 7)});
        });
        const int at = bytes.indexOf(jpeg);
        const int value = bytes.indexOf(placeholder);
        if (at < 0 || value < 0) return QByteArray();
        quint32 offset = 0;
        qToLittleEndian<quint32>(quint32(at), &offset);
        bytes.replace(value, 4, QByteArray(reinterpret_cast<const char*>(&offset), 4));
        return bytes;
    };
    FileFormatDng format;
    for (const bool declaredHuge : {false, true}) {
        SCOPED_TRACE(declaredHuge ? "declared 16,000 x 16,000" : "64 x 48");
        QByteArray bytes = withPreview(declaredHuge);
        ASSERT_FALSE(bytes.isEmpty());
        QBuffer buffer(&bytes);
        QImage thumbnail;
        const bool made = format.LoadThumbnail(&buffer, thumbnail, 48, nullptr);
        if (declaredHuge) {
            EXPECT_FALSE(made);
            EXPECT_TRUE(thumbnail.isNull());
            continue;
        }
        ASSERT_TRUE(made) << format.LastError().toStdString();
        EXPECT_EQ(thumbnail.size(), QSize(48, 36));
        EXPECT_GT(qRed(thumbnail.pixel(24, 18)), 200) << "the JPEG's red, not the raw data's ramp";
    }
}

TEST(DngFront, CraftedFilesFailWithClearErrorsAndNoHugePlane)
{
    const QByteArray good = dng();
    const QByteArray far("\xF0\xFF\xFF\x7F", 4);
    auto patched = [&](int at, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const int ifd0 = int(qFromLittleEndian<quint32>(good.constData() + 4));
    auto subIfd = [&] {
        const int n = qFromLittleEndian<quint16>(good.constData() + ifd0);
        for (int i = 0; i < n; ++i)
            if (qFromLittleEndian<quint16>(good.constData() + ifd0 + 2 + 12 * i) == 330)
                return ifd0 + 2 + 12 * i + 8;
        return -1;
    }();
    const int raw = int(qFromLittleEndian<quint32>(good.constData() + subIfd));
    auto rawEntry = [&](quint16 tag) {
        const int n = qFromLittleEndian<quint16>(good.constData() + raw);
        for (int i = 0; i < n; ++i)
            if (qFromLittleEndian<quint16>(good.constData() + raw + 2 + 12 * i) == tag)
                return raw + 2 + 12 * i + 8;
        return -1;
    };
    const QStringList clear = {FileFormatBase::BadFileFormatText(), "Read error!", "Damaged file!",
                               "The picture is too large to open!"};
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool loads;
    } const cases[] = {
        {"cut after the header", good.left(8), false},
        {"cut in IFD0", good.left(ifd0 + 20), false},
        {"cut in the raw sub-IFD", good.left(raw + 20), false},
        {"IFD0 past the end", patched(4, far), false},
        {"sub-IFD past the end", patched(subIfd, far), false},
        // A strip that is not there at all: no row to show.
        {"strip offset past the end", patched(rawEntry(273), far), false},
        {"100000 x 100000 over a few bytes", dng([](DngSpec& s) {
             s.rawExtra = {Tag::Long(256, {100000}), Tag::Long(257, {100000})};
         }),
         false},
        {"65535 x 65535 over a few bytes", dng([](DngSpec& s) {
             s.rawExtra = {Tag::Long(256, {65535}), Tag::Long(257, {65535})};
         }),
         false},
        {"tiles of 2^31", dng([](DngSpec& s) {
             s.tileWidth = s.tileLength = 8;
             s.rawExtra = {Tag::Long(322, {2147483648.0}), Tag::Long(323, {2147483648.0})};
         }),
         false},
        {"strip cut in the data: rows read, zeros below", dng([](DngSpec& s) { s.cutAtEnd = 64; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatDng format;
        const Loaded l = load(format, c.bytes);
        EXPECT_EQ(l.ok, c.loads) << format.LastError().toStdString();
        // The file dialog's thumbnail from the raw data agrees with the load.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        QImage thumbnail;
        EXPECT_EQ(format.LoadThumbnail(&buffer, thumbnail, 2000, nullptr), c.loads);
        // What opens of a damaged file opens with a word of the damage.
        if (c.loads) {
            EXPECT_EQ(format.LoadWarning(), FileFormatBase::IncompleteImageText());
        }
        if (!c.loads) {
            EXPECT_TRUE(clear.contains(format.LastError()) ||
                        format.LastError().startsWith("Unsupported compression"))
                << format.LastError().toStdString();
            EXPECT_LE(qint64(l.plane.width()) * l.plane.height(), 16 * 12);
        }
    }
}

} // namespace

// The raw data of 16 x 12 photosites in one tile declared 8,192 a side:
// its 384 bytes cannot fill the rows of the tile the sensor covers, so the
// picture is too large to open, in the window and as the file dialog's
// thumbnail, before a buffer of the tile's size is made.
TEST(DngFront, ATileItsBytesCannotFillIsTooLargeToOpen)
{
    const QByteArray bytes = dng([](DngSpec& s) {
        s.tileWidth = s.tileLength = 8192;
        s.segments = {QByteArray(16 * 12 * 2, '\x10')};
    });
    FileFormatDng format;
    const Loaded l = load(format, bytes);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(format.LastError(), "The picture is too large to open!");
    EXPECT_LE(qint64(l.plane.width()) * l.plane.height(), 16 * 12);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImage thumbnail;
    EXPECT_FALSE(format.LoadThumbnail(&buffer, thumbnail, 160, nullptr));
    EXPECT_EQ(format.LastError(), "The picture is too large to open!");
}

TEST(DngFront, ThumbnailsOfStripsAndTilesMatchTheFullDevelopment)
{
    // A thumbnail developed from the raw data, with no preview large enough,
    // is the full development at half size: every cell of it within 2 % of
    // the mean of its four developed pixels, whether the data lies in strips
    // or in tiles. The ramp runs along the cells' diagonal, so its red and
    // blue sites hold the cell's mean and its two greens lie a step above
    // and below it: a cell taking one green alone is a step off.
    const int width = 64, height = 48;
    struct Fixture
    {
        const char* name;
        std::function<uint16_t(int, int)> sample;
    } const fixtures[] = {
        {"flat grey", [](int, int) { return uint16_t(12000); }},
        {"diagonal ramp", [](int x, int y) { return uint16_t(20000 + 300 * (x - y)); }},
    };
    for (const Fixture& f : fixtures) {
        for (const int tile : {0, 16}) {
            SCOPED_TRACE(std::string(f.name) + (tile ? ", tiles" : ", strips"));
            const QByteArray bytes = dng([&](DngSpec& s) {
                s.width = width;
                s.height = height;
                s.tileWidth = s.tileLength = tile;
                s.samples.resize(std::size_t(width * height));
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        s.samples[std::size_t(y * width + x)] = f.sample(x, y);
            });
            const FileFormatDng format;
            const Loaded full = load(format, bytes);
            ASSERT_TRUE(full.ok) << format.LastError().toStdString();
            ASSERT_EQ(full.plane.width(), width);
            OpenedDng file(bytes);
            ASSERT_TRUE(file.ReadMetaData());
            PixelPlane thumbnail;
            ASSERT_TRUE(file->LoadThumbnail(file.root, thumbnail, 2 * width, nullptr));
            ASSERT_EQ(thumbnail.width(), width / 2);
            ASSERT_EQ(thumbnail.height(), height / 2);
            const auto big = rgba(full.plane);
            const auto small = rgba(thumbnail);
            double worst = 0;
            // The outer cells are left out: a demosaic guesses at the border.
            for (int ty = 1; ty + 1 < height / 2; ++ty)
                for (int tx = 1; tx + 1 < width / 2; ++tx)
                    for (int c = 0; c < 3; ++c) {
                        double mean = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                                mean += big[std::size_t(((2 * ty + dy) * width + 2 * tx + dx) * 4 + c)] / 4.0;
                        const double got = small[std::size_t((ty * (width / 2) + tx) * 4 + c)];
                        worst = std::max(worst, std::fabs(got - mean) / std::max(mean, 1.0));
                    }
            EXPECT_LE(worst, 0.02);
        }
    }
}
