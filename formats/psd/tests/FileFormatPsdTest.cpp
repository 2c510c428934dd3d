// The PSD and PSB format objects: probing, the flat-file document, thumbnail
// sizes and reduced thumbnails, what a save writes without metadata and with
// EXIF, what it refuses, the private-data verdict, the critical log lines
// and a cancelled load.
#include "formats/psd/tests/PsdTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "formats/options/FileSaveOptionsPSD.h"
#include "formats/psd/FileFormatPSB.h"
#include "formats/psd/FileFormatPSD.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// Builds the fixed 26 bytes that open a PSD or PSB: signature 4, version 2, reserved 6, channel
// count 2, height 4, width 4, depth 2, mode 2. That sum is why the tests that walk a file by hand
// pass 26 to ReadColorModeData(). Height comes before width here, while FlatFile() takes the width
// first.
QByteArray Header(quint16 version, quint16 channels, quint32 h, quint32 w, quint16 depth, quint16 mode)
{
    return Bytes().Raw("8BPS").U16(version).Zeros(6).U16(channels).U32(h).U32(w).U16(depth).U16(mode).data;
}

// An RGB 8-bit file without layers: header, no colour-mode data, the given
// resources, an empty layer section, raw merged rows of the given values.
QByteArray FlatFile(quint16 version, int w, int h, const QByteArray& resources = QByteArray(), quint8 r = 10,
                    quint8 g = 20, quint8 b = 30)
{
    Bytes bytes;
    // The zero after the header is the length of the colour-mode data. RGB has none, but the
    // length field must still be there or the resources would be read four bytes off.
    bytes.Raw(Header(version, 3, quint32(h), quint32(w), 8, 3)).U32(0);
    bytes.U32(quint32(resources.size())).Raw(resources);
    // An empty layer section is just its length field, which is 8 bytes wide in a PSB and 4 in a
    // PSD. With the wrong width the compression code below would be read from the wrong place.
    bytes.Zeros(version == 2 ? 8 : 4);
    // Compression code 0 means raw rows, so no table of row lengths follows.
    bytes.U16(0);
    // Merged data is planar: the whole red plane, then green, then blue, without row padding. A 2
    // x 2 PSD without resources is thus 26 + 4 + 4 + 4 + 2 + 12 = 52 bytes.
    for (quint8 v : {r, g, b})
        bytes.Raw(QByteArray(w * h, char(v)));
    return bytes.data;
}

// Builds a complete thumbnail resource (id 1036) whose header declares w x h while the JPEG behind
// it is only a start and an end marker. A test can therefore declare any size, but only code that
// reads the header and does not decode the picture can use it.
QByteArray ThumbnailResource(quint32 w, quint32 h)
{
    Bytes data;
    // Rows are counted at 3 bytes a pixel, rounded up to a multiple of 4: 160 pixels give 480, 161
    // give 483 and so 484. The 28 header bytes and 4 JPEG bytes make 32, an even length, so the
    // resource needs no padding byte.
    data.U32(1).U32(w).U32(h).U32((w * 3 + 3) & ~3u).U32(0).U32(4).U16(24).U16(1).Raw(Hex("ffd8ffd9"));
    return Bytes().Raw("8BIM").U16(1036).U16(0).U32(quint32(data.data.size())).Raw(data.data).data;
}

// Holds the bytes together with an open buffer over them. The buffer keeps a pointer to the member
// next to it, so both must live equally long; a QBuffer cannot be copied, which keeps the pair
// from being separated by a copy.
struct Device
{
    explicit Device(const QByteArray& bytes = QByteArray()) : data(bytes)
    {
        // setBuffer() has no effect on an open device, so it has to come before open(). Opening
        // for reading and writing lets a test save into a device and load from the same one
        // afterwards, with the written bytes visible in data.
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadWrite);
    }
    QByteArray data;
    QBuffer buffer;
};

using Qorva::TestSupport::MessageCapture;

// Makes an 8-bit plane of one colour, red 200, green 100, blue 50. The alpha value is used only
// when alpha is asked for, since otherwise the loop ends after three channels.
PixelPlane Rgb(const SizeT<int>& size, bool alpha, quint8 alphaValue = 255)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, alpha), ChannelTypeUInt8, size);
    const quint8 values[] = {200, 100, 50, alphaValue};
    int k = 0;
    // The values are handed out by position, so this relies on the channel set being walked in the
    // order red, green, blue, alpha.
    for (Channel id : plane.channelSet(ChannelFilterColor | ChannelFilterExtra))
        plane.channelReadWrite(id)->fillRect(plane.bounds(), &values[k++]);
    return plane;
}

// The framework's sequence of a flat save into the device: features,
// options, finishing; no conversion is needed for these planes.
bool SaveFlat(const FileFormatPSD& format, const PixelPlane& plane, const shared_ptr<MetaData>& metadata,
              QIODevice* device, LostFeaturesFlags* lostOut = nullptr)
{
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    // Runs before the options are created because its results, features and lost, are arguments of
    // their creation. The losses are handed to the caller here, so they are known even if the save
    // then fails.
    format.CollectFeatures(plane, plane.profile(), metadata, features, lost);
    if (lostOut) *lostOut = lost;
    FileFormatBase::OptionsPtr options =
        format.CreateNativeSaveOptions(plane.channelSet(ChannelFilterColor).colorSpace(),
                                       ChannelType(plane.colorChannelType()), plane.size(), features, lost);
    // The same bits that the Identity test expects from BaseCaps(), so the save is asked for
    // everything the format offers.
    options->SetUsedOptions(0x2F);
    // The plane, its profile and the metadata reach the options through this call. Tests that call
    // Save() without this helper set the plane themselves with SetPlane().
    format.FinalizeSaveOptions(options, plane, plane.profile(), metadata);
    options->SetTargetDevice(device);
    return format.Save(options, nullptr);
}

TEST(PsdFormat, Identity)
{
    FileFormatPSD psd;
    FileFormatPSB psb;
    EXPECT_STREQ(psd.Extension(), "psd");
    EXPECT_STREQ(psb.Extension(), "psb");
    EXPECT_STREQ(psd.SupportedExtensions(), "Photoshop Format (*.psd)");
    EXPECT_STREQ(psb.SupportedExtensions(), "Large Document Photoshop Format (*.psb)");
    EXPECT_EQ(psd.MaxImageDimension(), 30000u);
    EXPECT_EQ(psb.MaxImageDimension(), 300000u);
    EXPECT_EQ(psd.FileFormatType(), FileTypePSD);
    EXPECT_EQ(psb.FileFormatType(), FileTypePSB);
    EXPECT_EQ(int(psd.BaseCaps()), 0x2F);
    EXPECT_EQ(int(psb.BaseCaps()), 0x2F);
    // Colour spaces and channel types a save cannot use as they are get a replacement: indexed
    // becomes RGB, double becomes float and an invalid type becomes 8-bit, while Lab stays as it
    // is.
    EXPECT_EQ(psd.TrueColorSpace(ColorSpaceIndexed), ColorSpaceRGB);
    EXPECT_EQ(psd.TrueColorSpace(ColorSpaceLab), ColorSpaceLab);
    EXPECT_EQ(psd.TrueChannelType(ChannelTypeDouble), ChannelTypeFloat);
    EXPECT_EQ(psd.TrueChannelType(ChannelTypeInvalid), ChannelTypeUInt8);
    // The PSB object differs in the version it puts into the options, 2, and the bit depth follows
    // the channel type, 16 for ChannelTypeUInt16.
    const FileFormatBase::OptionsPtr options =
        psb.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt16, SizeT<int>(1, 1), {}, {});
    EXPECT_EQ(dynamic_cast<FileSaveOptionsPSD*>(options.get())->version, 2);
    EXPECT_EQ(dynamic_cast<FileSaveOptionsPSD*>(options.get())->bitDepth, 16);
}

TEST(PsdFormat, ProbingAcceptsBothVersionsWithEitherObject)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool accepted;
    };
    // The refused cases each miss one condition of the first 12 bytes. Eleven bytes end inside the
    // reserved field, one short of it; version 3 is neither 1 nor 2; the third has a valid
    // signature and version but a 1 in the fifth of the six reserved bytes. The zeros appended to
    // the last two rule out length as the cause.
    const Case cases[] = {
        {"eleven bytes", FlatFile(1, 2, 2).left(11), false},
        {"version 3", Header(3, 3, 2, 2, 8, 3) + QByteArray(64, 0), false},
        {"reserved byte set", Hex("384250530001000000000100") + QByteArray(64, 0), false},
        {"PSD", FlatFile(1, 2, 2), true},
        {"PSB", FlatFile(2, 2, 2), true},
    };
    FileFormatPSD psd;
    FileFormatPSB psb;
    for (const Case& c : cases) {
        // Both objects get every case through a pointer to the PSD class, so a PSB object has to
        // accept a version 1 file and a PSD object a version 2 file.
        for (const FileFormatPSD* format :
             {static_cast<const FileFormatPSD*>(&psd), static_cast<const FileFormatPSD*>(&psb)}) {
            SCOPED_TRACE(std::string(c.what) + " by " + format->Extension());
            Device d(c.bytes);
            // The objects are reused for all cases, so the error of a refused one is cleared
            // first; otherwise it would still be there when an accepted case is checked for an
            // empty error.
            format->SetLastError(QString());
            EXPECT_EQ(format->CanLoadFile(&d.buffer), c.accepted);
            EXPECT_EQ(format->LastError(), c.accepted ? QString() : QString("Bad File Format"));
            EXPECT_EQ(d.buffer.pos(), 0) << "probing consumes nothing";
            if (!c.accepted) continue;
            snapshots_t snapshots;
            // The load goes on with the device just probed, without a rewind, which works because
            // probing left the position at 0.
            ASSERT_TRUE(format->LoadData(&d.buffer, snapshots, nullptr)) << format->LastError().toStdString();
            EXPECT_EQ(snapshots.snapshots.front().document->size(), SizeT<int>(2, 2));
        }
    }
    // A null device is answered with false and must not be dereferenced.
    EXPECT_FALSE(psd.CanLoadFile(nullptr));
}

TEST(PsdFormat, MultichannelIsRefusedByTheHeader)
{
    FileFormatPSD psd;
    // Mode 7 is multichannel. The rest of the file is complete, with three empty sections, raw
    // compression and 2 channels of 2 x 2 pixels, which make the 8 zeros, so the colour mode is
    // the only reason left for a refusal.
    Device d(Header(1, 2, 2, 2, 8, 7) + Bytes().U32(0).U32(0).U32(0).U16(0).Zeros(8).data);
    snapshots_t snapshots;
    EXPECT_FALSE(psd.LoadData(&d.buffer, snapshots, nullptr));
    EXPECT_EQ(psd.LastError(), "Unsupported color space!");
}

TEST(PsdFormat, FileWithoutRecordsIsOneLockedActiveBackground)
{
    FileFormatPSD psd;
    Device d(FlatFile(1, 3, 2));
    snapshots_t snapshots;
    ASSERT_TRUE(psd.LoadData(&d.buffer, snapshots, nullptr));
    ASSERT_EQ(snapshots.snapshots.size(), 1);
    const SnapshotInfo& s = snapshots.snapshots.front();
    const DocumentData& doc = *s.document;
    ASSERT_EQ(doc.root()->children().size(), 1u);
    // The cast is unchecked. The assertion above ensures there is a child to take, and the test
    // relies on a flat file becoming a raster layer.
    const auto& layer = static_cast<const RasterLayer&>(*doc.root()->children().front());
    EXPECT_EQ(layer.name(), "Background");
    EXPECT_EQ(layer.locks(), 5u);
    EXPECT_EQ(s.ActiveLayers().layerIds, QList<unsigned>{layer.id()});
    // Read at the last pixel, x 2 and y 1 of a 3 x 2 image, so a wrong row length or plane order
    // would show. The file has three channels, so the 255 in alpha is supplied by the load.
    EXPECT_EQ(layer.plane()->channelReadOnly(ChannelGreen)->getElementT<quint8>(PointT<int>(2, 1)), 20);
    EXPECT_EQ(layer.plane()->channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(2, 1)), 255);
    QImage thumbnail;
    EXPECT_TRUE(doc.GetThumbnail(ThumbnailContent, 0, thumbnail, -1));
    EXPECT_FALSE(layer.thumbnails(/*mask=*/false).isEmpty());
    ASSERT_TRUE(doc.metaData());
    EXPECT_EQ(doc.metaData()->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "PSD");
    EXPECT_EQ(doc.metaData()->GetSection("/STD")->GetValue("Width").toUInt(), 3u);
}

TEST(PsdFormat, ThumbnailSizesListTheStoredThumbnailUpTo160)
{
    struct Case
    {
        QByteArray resources;
        std::list<SizeT<int>> sizes;
    };
    // The document's own size comes first, then the stored thumbnail if its sides are within the
    // limit: 160 is still listed, 161 is not. The sizes must come from the resource's header, as
    // the JPEG in it holds no picture.
    const Case cases[] = {
        {ThumbnailResource(160, 120), {{40, 30}, {160, 120}}},
        {ThumbnailResource(161, 120), {{40, 30}}},
        {QByteArray(), {{40, 30}}},
    };
    FileFormatPSD psd;
    for (const Case& c : cases) {
        Device d(FlatFile(1, 40, 30, c.resources));
        EXPECT_EQ(psd.GetThumbnailSizes(&d.buffer), c.sizes);
    }
    // Bytes that are no PSD give an empty list, not the size of some default document.
    Device bad(QByteArray("not a psd"));
    EXPECT_TRUE(psd.GetThumbnailSizes(&bad.buffer).empty());
}

// A 6000 x 4000 merged image whose only white pixels lie where x and y are
// both multiples of 32: read every 32nd pixel it is all white, read every
// 16th a quarter of it.
QByteArray Sparse6000x4000()
{
    // The image is 72 million bytes unpacked but about 1.4 million here, because it is written in
    // PackBits rows: 752 bytes for each of the 125 rows with white pixels in a channel and 94 for
    // each of the other 3875.
    const int W = 6000, H = 4000;
    auto whiteRow = [] {
        Bytes b;
        // In PackBits a length byte n from 0 to 127 announces n + 1 literal bytes, and a negative
        // n repeats the next byte 1 - n times. 0xE2 is -30, hence 31 zeros. The loop makes 187
        // groups of 32, which is 5984 pixels; the return adds one white pixel and 15 zeros to
        // reach 6000.
        for (int x = 0; x + 32 <= 6000; x += 32)
            b.U8(0x00).U8(0xFF).U8(0xE2).U8(0x00);         // one literal 255, then 31 zeros
        return b.U8(0x00).U8(0xFF).U8(0xF2).U8(0x00).data; // the last 16 pixels
    };
    auto blackRow = [] {
        Bytes b;
        // 0x81 is -127 and repeats 128 times, so 46 runs cover 5888 pixels. 0x91 is -111 and gives
        // the 112 that are left.
        for (int i = 0; i < 46; ++i)
            b.U8(0x81).U8(0x00);         // 128 zeros
        return b.U8(0x91).U8(0x00).data; // 112 zeros
    };
    const QByteArray white = whiteRow(), black = blackRow();
    Bytes bytes;
    // Resources and layer section are empty, so there is no stored thumbnail and one has to be
    // made from the merged image. Compression code 1 is PackBits.
    bytes.Raw(Header(1, 3, H, W, 8, 3)).U32(0).U32(0).U32(0).U16(1);
    // The byte counts of all rows of all channels stand together before the first row, 16 bits
    // each in a PSD. They have to match the rows written below exactly, since a reader finds a row
    // by adding them up.
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < H; ++y)
            bytes.U16(quint16(y % 32 == 0 ? white.size() : black.size()));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < H; ++y)
            bytes.Raw(y % 32 == 0 ? white : black);
    return bytes.data;
}

TEST(PsdFormat, ReducedThumbnailReadsEvery32ndOrEvery16thPixel)
{
    Device d(Sparse6000x4000());
    FileFormatPSD psd;
    // The share of pure white pixels, with the alpha byte masked out so that only the colour
    // counts.
    auto whiteShare = [](const QImage& image) {
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                white += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return double(white) / (image.width() * image.height());
    };
    QImage small, large;
    ASSERT_TRUE(psd.LoadThumbnail(&d.buffer, small, 100, nullptr)) << psd.LastError().toStdString();
    EXPECT_EQ(small.width(), 100);
    EXPECT_EQ(whiteShare(small), 1.0) << "factor 32: 6000 / 32 = 187 reaches 100";
    // 6000 / 32 = 187 falls short of 300, so the next smaller factor is needed: 6000 / 16 = 375
    // reaches it. Half the samples are then black in each direction, which leaves a quarter white
    // before the scaling to 300; the bound of one half leaves room for the blending.
    ASSERT_TRUE(psd.LoadThumbnail(&d.buffer, large, 300, nullptr));
    EXPECT_EQ(large.width(), 300);
    EXPECT_LT(whiteShare(large), 0.5) << "factor 16: every other sample is black";
}

// A 4 x 1 RGB file with a fourth channel: grey 100 over an alpha ramp
// 0, 85, 170, 255, stored over white as a merged image with transparency is;
// the resources and the layer section as given.
QByteArray RampFile(const QByteArray& resources, const QByteArray& layerSection)
{
    const quint8 alpha[] = {0, 85, 170, 255};
    Bytes bytes;
    bytes.Raw(Header(1, 4, 1, 4, 8, 3)).U32(0);
    bytes.U32(quint32(resources.size())).Raw(resources);
    bytes.U32(quint32(layerSection.size())).Raw(layerSection);
    bytes.U16(0);
    // Blends grey 100 with white by alpha, rounded to the nearest value. Alpha 0 gives 255, 85
    // gives 203, 170 gives 152 and 255 gives 100. The colour is lost where alpha is 0, and
    // elsewhere the rounding costs up to about one step when the white is taken off again.
    for (int c = 0; c < 3; ++c)
        for (const quint8 a : alpha)
            bytes.U8(quint8((100 * a + 255 * (255 - a) + 127) / 255));
    for (const quint8 a : alpha)
        bytes.U8(a);
    return bytes.data;
}

QByteArray Resource(quint16 id, const QByteArray& data)
{
    Bytes block;
    // The two zero bytes after the id are an empty name with its padding. The length written is
    // that of the data alone; the padding byte that brings odd data to an even size is not
    // counted, but the next resource starts after it.
    block.Raw("8BIM").U16(id).U16(0).U32(quint32(data.size())).Raw(data);
    if (data.size() & 1) block.U8(0);
    return block.data;
}

// A layer section of one empty layer, with the count written as given, and
// the global blocks after it.
QByteArray OneLayerSection(qint16 count, const QByteArray& blocks = QByteArray())
{
    Bytes record;
    // The record starts with an empty rectangle and a channel count of 0, so no channel data has
    // to follow it. Then come the blend mode, opacity 255, clipping, flags and a filler byte.
    record.Zeros(16).U16(0).Raw("8BIMnorm").U8(255).U8(0).U8(0).U8(0);
    // The 12 extra bytes are an empty mask (4), empty blending ranges (4) and an empty name padded
    // to 4.
    record.U32(12).U32(0).U32(0).U8(0).Zeros(3);
    Bytes section;
    // The length covers the count and the 46-byte record, 48 in all. A count of -1 is stored as
    // 0xFFFF, and the sign is a statement of its own: there is still one layer, and the first
    // extra channel is the transparency of the merged image.
    section.U32(quint32(2 + record.data.size())).U16(quint16(count)).Raw(record.data);
    // An empty global mask comes between the layers and the global blocks. Without its length
    // field the first block's signature would be read as one.
    section.U32(0).Raw(blocks);
    return section.data;
}

// The merged image keeps the transparency the file gives it on the paths of
// the batch and of thumbnails, whichever way the file says so: a negative
// layer count, a merged-transparency block, the alpha identifier 0, or an
// extra channel that no resource describes. A channel the resources name or
// identify as the user's own stays out of the alpha.
TEST(PsdFormat, MergedImageKeepsTheTransparencyTheFileGivesIt)
{
    // Names are stored with a leading length byte, here 0x0C for 12 letters.
    const QByteArray names = Resource(1006, QByteArray("\x0CTransparency"));
    // The literal is split after the length byte because the A of the name is a hexadecimal digit
    // and would otherwise become part of the escape.
    const QByteArray userNames = Resource(1006, QByteArray("\x07"
                                                           "Alpha 1"));
    // Seven UTF-16 characters in big-endian order, preceded by their count. The size 14 has to be
    // given because the text is full of zero bytes, and the split keeps the last zero and the
    // digit 1 from joining into one octal escape.
    const QByteArray unicodeNames = Resource(1045, Bytes()
                                                       .U32(7)
                                                       .Raw(QByteArray("\0A\0l\0p\0h\0a\0 \0"
                                                                       "1",
                                                                       14))
                                                       .data);
    const QByteArray identifier = Resource(1053, Bytes().U32(0).data);
    const QByteArray userIdentifier = Resource(1053, Bytes().U32(6).data);
    // The block carries no data; that it is present says all there is to say.
    const QByteArray mergedBlock = Bytes().Raw("8BIMMtrn").U32(0).data;
    struct Case
    {
        const char* name;
        QByteArray file;
        bool transparent;
    } cases[] = {
        {"an undescribed extra channel, no layers", RampFile({}, {}), true},
        {"an undescribed extra channel under a layer", RampFile({}, OneLayerSection(1)), true},
        {"a named channel and a negative layer count", RampFile(names, OneLayerSection(-1)), true},
        {"a named channel and a merged-transparency block", RampFile(names, OneLayerSection(1, mergedBlock)),
         true},
        {"the alpha identifier 0", RampFile(identifier + names, OneLayerSection(1)), true},
        {"a named channel of the user's", RampFile(userNames, OneLayerSection(1)), false},
        {"a channel named in unicode", RampFile(unicodeNames, {}), false},
        {"an identified channel of the user's", RampFile(userIdentifier + userNames, {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device d(c.file);
        FileFormatPSD psd;
        PixelPlane merged;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        ASSERT_TRUE(psd.LoadPlane(&d.buffer, merged, profile, metadata, nullptr, nullptr))
            << psd.LastError().toStdString();
        QImage thumbnail;
        // The size asked for equals the image's width, so nothing is scaled and the thumbnail's
        // pixels can be compared with the ramp one by one.
        ASSERT_TRUE(psd.LoadThumbnail(&d.buffer, thumbnail, 4, nullptr)) << psd.LastError().toStdString();
        for (int x = 0; x < 4; ++x) {
            const int alpha = merged.channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(x, 0));
            const int red = merged.channelReadOnly(ChannelRed)->getElementT<quint8>(PointT<int>(x, 0));
            if (c.transparent) {
                // The ramp rises by 85 a pixel: 0, 85, 170, 255.
                EXPECT_EQ(alpha, 85 * x) << x;
                // Taken off the white it was stored over.
                if (x > 0) {
                    EXPECT_NEAR(red, 100, 1) << x;
                }
                EXPECT_EQ(qAlpha(thumbnail.pixel(x, 0)), 85 * x) << x;
            } else {
                // A channel that belongs to the user must not make the image transparent, so alpha
                // is full even at x 0, where the stored channel holds 0.
                EXPECT_EQ(alpha, 255) << x;
                EXPECT_EQ(qAlpha(thumbnail.pixel(x, 0)), 255) << x;
            }
        }
    }
}

TEST(PsdFormat, ALayerWhoseRightEdgeLiesFarBeforeItsLeftOpensEmpty)
{
    // One layer, left 9472 and right 0x80000002: its width as a difference
    // of ints would wrap.
    Bytes record;
    // The edges are stored as top, left, bottom, right. Read as an int the right edge is
    // -2147483646; less 9472 that is below the smallest int, and a wrapped result would be
    // 2147474178, a huge positive width. The layer has one channel, id 0, with 2 bytes of data.
    record.U32(0).U32(9472).U32(1).U32(0x80000002u).U16(1).U16(0).U32(2);
    record.Raw("8BIMnorm").U8(255).U8(0).U8(0).U8(0);
    record.U32(12).U32(0).U32(0).U8(0).Zeros(3);
    Bytes section;
    // The channel's 2 bytes are just its compression code and belong to the layer info, so its
    // length is 2 + 52 + 2 = 56. The last zero is the length of the global mask, which lies
    // outside it.
    section.U32(quint32(2 + record.data.size() + 2)).U16(1).Raw(record.data).U16(0).U32(0);
    FileFormatPSD psd;
    Device d(RampFile({}, section.data));
    snapshots_t snapshots;
    ASSERT_TRUE(psd.LoadData(&d.buffer, snapshots, nullptr)) << psd.LastError().toStdString();
    ASSERT_EQ(snapshots.snapshots.size(), 1);
    const DocumentData& doc = *snapshots.snapshots.front().document;
    ASSERT_EQ(doc.root()->children().size(), 1u);
    // A layer without pixels keeps no plane.
    const auto& layer = static_cast<const RasterLayer&>(*doc.root()->children().front());
    EXPECT_FALSE(layer.plane());
}

TEST(PsdFormat, SaveWithoutMetadataWritesProfileAndJpegThumbnail)
{
    FileFormatPSD psd;
    Device out;
    ASSERT_TRUE(SaveFlat(psd, Rgb(SizeT<int>(33, 20), false), shared_ptr<MetaData>(), &out.buffer))
        << psd.LastError().toStdString();
    Memory check(out.data);
    // The file is read back step by step, in file order: the position of the resources is known
    // only once the header and the colour-mode data are behind.
    check.psd->ReadFileHeader();
    check.psd->ReadColorModeData(26);
    check.psd->ReadImageResources(check.psd->m_resourcesPosition, PContainerNode());
    // Rgb() gives the plane no profile, yet the file has to carry one.
    EXPECT_FALSE(check.psd->m_iccData.isEmpty());
    // FFD8 is the start marker of a JPEG. The width of 33 below shows that a plane this small is
    // stored at its own size.
    EXPECT_TRUE(check.psd->m_thumbnailData.startsWith(Hex("ffd8")));
    EXPECT_EQ(check.psd->m_thumbnailHeader.width, 33u);
}

TEST(PsdFormat, IndexedPlaneIsRefusedBeforeAnythingIsWritten)
{
    FileFormatPSD psd;
    FileFormatBase::OptionsPtr options =
        psd.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt8, SizeT<int>(4, 4), {}, {});
    // The options were created for RGB and only the plane is indexed, so the refusal has to come
    // from Save() looking at the plane. The empty output shows that it does so before the header
    // is written.
    options->SetPlane(PixelPlane(ChannelSet(1, ChannelIndexed), ChannelTypeUInt8, SizeT<int>(4, 4)));
    Device out;
    options->SetTargetDevice(&out.buffer);
    EXPECT_FALSE(psd.Save(options, nullptr));
    EXPECT_TRUE(out.data.isEmpty());
}

// The metadata of an 8 x 8 RGB file saved with them.
shared_ptr<MetaData> SavedMetadata(const shared_ptr<MetaData>& metadata)
{
    FileFormatPSD psd;
    Device out;
    // EXPECT is used because the ASSERT macros can only be used in functions that return void.
    // After a failure the helper goes on and returns whatever was read.
    EXPECT_TRUE(SaveFlat(psd, Rgb(SizeT<int>(8, 8), false), metadata, &out.buffer))
        << psd.LastError().toStdString();
    // Read into a fresh object, so that a value found there can only have come from the file.
    shared_ptr<MetaData> read(new MetaData);
    EXPECT_TRUE(psd.LoadMetaInfo(&out.buffer, read)) << psd.LastError().toStdString();
    return read;
}

TEST(PsdFormat, ExifSaveWritesOrientationOneWhateverTheSourceSays)
{
    shared_ptr<MetaData> metadata(new MetaData);
    // 6 stands for a picture that has to be turned by a quarter. The saved file must say 1,
    // upright, since the save writes the pixels as they lie in the plane.
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 6);
    metadata.data()->rwGetSection("/EXIF").data()->SetValue("ExposureTime", 0.01);
    const shared_ptr<MetaData> read = SavedMetadata(metadata);
    ASSERT_TRUE(read->GetSection("/TMP/IFD0"));
    EXPECT_EQ(read->GetSection("/TMP/IFD0")->GetValue("Orientation").toInt(), 1);
}

// The note is a small TIFF structure of its own. Its inner header starts at byte 10 and its one
// entry gives offset 26 for the text, which therefore lies at byte 36. Such offsets survive only
// if the note is copied whole, so the test compares all 42 bytes.
TEST(PsdFormat, MakerNoteWithItsOwnHeaderIsKeptAsRead)
{
    // A Nikon note whose text value counts from the header inside it.
    const QByteArray note = QByteArray(
        "Nikon\0\x02\x10\0\0MM\0\x2a\0\0\0\x08\0\x01\0\x04\0\x02\0\0\0\x06\0\0\0\x1a\0\0\0\0D850\0\0", 42);
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/EXIF").data()->SetValue("MakerNote", note);
    const shared_ptr<MetaData> read = SavedMetadata(metadata);
    ASSERT_TRUE(read->GetSection("/EXIF"));
    EXPECT_EQ(read->GetSection("/EXIF")->GetValue("MakerNote").toByteArray(), note);
}

TEST(PsdFormat, PrivateDataLossByTheSectionsAPsdCannotKeep)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> values; // section path, key
        bool lost;
    };
    // Of the application's own section only the two guideline keys can be kept. One other key
    // beside them is a loss, and so is a sub-section, even with a guideline key in it, or an
    // unknown section of any kind.
    const Case cases[] = {
        {"standard sections and guides",
         {{"/STD", "Author"},
          {"/TMP/FileHints", "FileFormat"},
          {"/EXIF", "Make"},
          {"/QORVA", "GuidelinesHorz"},
          {"/QORVA", "GuidelinesVert"}},
         false},
        {"one more section", {{"/STD", "Author"}, {"/Mine", "x"}}, true},
        {"other application values", {{"/QORVA", "GuidelinesHorz"}, {"/QORVA", "Strokes"}}, true},
        {"application sub-section", {{"/QORVA/Sub", "GuidelinesHorz"}}, true},
    };
    FileFormatPSD psd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shared_ptr<MetaData> metadata(new MetaData);
        for (const auto& [path, key] : c.values)
            metadata.data()->rwGetSection(path).data()->SetValue(key, QString("1;"));
        BaseCapsFlags features;
        LostFeaturesFlags lost;
        psd.CollectFeatures(Rgb(SizeT<int>(2, 2), false), FileFormatBase::ProfilePtr(), metadata, features,
                            lost);
        // The verdict has to show in both sets: as a loss for the user to be told of, and as a
        // feature the document uses.
        EXPECT_EQ(lost.testFlag(LostQorvaSpecific), c.lost);
        EXPECT_EQ(features.testFlag(CapQorvaSpecific), c.lost);
    }
}

TEST(PsdFormat, FailuresAreLoggedAtCriticalLevel)
{
    FileFormatPSD psd;
    // Captures messages from here on, across the three failures below.
    MessageCapture log;
    const QByteArray multichannel =
        Header(1, 2, 2, 2, 8, 7) + Bytes().U32(0).U32(0).U32(0).U16(0).Zeros(8).data;
    {
        Device d(multichannel);
        snapshots_t snapshots;
        EXPECT_FALSE(psd.LoadData(&d.buffer, snapshots, nullptr));
    }
    {
        Device d(multichannel);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        EXPECT_FALSE(psd.LoadPlane(&d.buffer, plane, profile, metadata, nullptr, nullptr));
    }
    {
        // A buffer open only for reading lets the save get as far as its first write and fail
        // there.
        QByteArray none;
        QBuffer readOnly(&none);
        readOnly.open(QIODevice::ReadOnly);
        FileFormatBase::OptionsPtr options =
            psd.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt8, SizeT<int>(2, 2), {}, {});
        // This save does not go through SaveFlat(), so the plane is set by hand.
        options->SetPlane(Rgb(SizeT<int>(2, 2), false));
        options->SetTargetDevice(&readOnly);
        EXPECT_FALSE(psd.Save(options, nullptr));
    }
    // The whole list is compared, so each failure has to be logged exactly once, in this order and
    // under the name of the method that was called.
    EXPECT_EQ(log.critical(),
              (QStringList{"FileFormatPSD::LoadData() : exception caught Unsupported color space!\n",
                           "FileFormatPSD::LoadPlane() : exception caught Unsupported color space!\n",
                           "FileFormatPSD::Save() : exception caught Write error!\n"}));
}

TEST(PsdFormat, CancelledLoadLeavesTheSnapshotsUnchanged)
{
    FileFormatPSD psd;
    // Flat and layered: the stop is seen in the merged image and in the layer section.
    Device flat(FlatFile(1, 64, 64));
    Device layered;
    // The alpha of 100 is what makes this file layered: a plane with transparency is saved as a
    // layer, not as a flat image.
    ASSERT_TRUE(SaveFlat(psd, Rgb(SizeT<int>(64, 64), true, 100), shared_ptr<MetaData>(), &layered.buffer));
    for (Device* d : {&flat, &layered}) {
        snapshots_t snapshots;
        // A snapshot is put in beforehand, so the test notices both a cancelled load that adds to
        // the list and one that clears it first.
        snapshots.snapshots.append(SnapshotInfo(shared_ptr<DocumentData>(new DocumentData), "kept"));
        ProgressData progress;
        // Set before the load begins, so the first place that looks at it has to stop.
        progress.stop = true;
        EXPECT_FALSE(psd.LoadData(&d->buffer, snapshots, &progress));
        EXPECT_EQ(psd.LastError(), "Canceled by user");
        ASSERT_EQ(snapshots.snapshots.size(), 1);
        EXPECT_EQ(snapshots.snapshots.front().name, "kept");
    }
}

TEST(PsdFormat, FlatPlaneWithAlphaSavesOneLayerOverItsOpaquePart)
{
    PixelPlane plane = Rgb(SizeT<int>(40, 30), true, 0);
    const quint8 opaque = 255;
    // The right and bottom edges are exclusive: 4 to 14 and 5 to 25 make the 10 x 20 pixels that
    // the layer is expected to be cut to, at offset 4, 5.
    plane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(4, 5, 14, 25), &opaque);
    FileFormatPSD psd;
    Device out;
    ASSERT_TRUE(SaveFlat(psd, plane, shared_ptr<MetaData>(), &out.buffer)) << psd.LastError().toStdString();
    snapshots_t snapshots;
    ASSERT_TRUE(psd.LoadData(&out.buffer, snapshots, nullptr)) << psd.LastError().toStdString();
    const DocumentData& doc = *snapshots.snapshots.front().document;
    ASSERT_EQ(doc.root()->children().size(), 1u);
    const auto& layer = static_cast<const RasterLayer&>(*doc.root()->children().front());
    EXPECT_EQ(layer.name(), "Layer 1");
    EXPECT_EQ(layer.offset(), PointT<int>(4, 5));
    EXPECT_EQ(layer.plane()->size(), SizeT<int>(10, 20));
    EXPECT_EQ(snapshots.snapshots.front().ActiveLayers().layerIds, QList<unsigned>{layer.id()});

    // The merged image of the same file still has the full canvas, so its corner is transparent
    // and the layer's first pixel has the plane's colour.
    PixelPlane merged;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata;
    ASSERT_TRUE(psd.LoadPlane(&out.buffer, merged, profile, metadata, nullptr, nullptr));
    EXPECT_EQ(merged.channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(0, 0)), 0);
    EXPECT_EQ(merged.channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(4, 5)), 255);
    EXPECT_EQ(merged.channelReadOnly(ChannelRed)->getElementT<quint8>(PointT<int>(4, 5)), 200);
}

TEST(PsdFormat, AFileCutShortOpensOnlyWithWholeLayersAndThenSaysSo)
{
    // A layered file of noise, so that every section holds real data.
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(70, 66));
    std::vector<quint8> noise(size_t(70) * 66);
    int k = 0;
    for (Channel id : plane.channelSet(ChannelFilterColor | ChannelFilterExtra)) {
        // The multiplication scatters the index over 32 bits and the top byte is taken, which
        // gives the same noise in each run but hardly compresses. Every seventh alpha value is 0,
        // so the layer has real transparency too.
        for (size_t i = 0; i < noise.size(); ++i)
            noise[i] =
                id == ChannelAlpha ? quint8(i % 7 == 0 ? 0 : 255) : quint8((i * 2654435761u + k) >> 24);
        setData(*plane.channelWriteOnly(id), plane.bounds(), noise.data(), 70);
        ++k;
    }
    FileFormatPSD psd;
    Device whole;
    ASSERT_TRUE(SaveFlat(psd, plane, shared_ptr<MetaData>(), &whole.buffer)) << psd.LastError().toStdString();
    quint64 layers = 0, merged = 0;
    {
        // Walks a copy of the saved file to learn where the layer section and the merged image
        // start. The positions depend on how well the sections compress, so they are measured and
        // not written down as numbers.
        Device probe(whole.data);
        PsdFileStruct file(&probe.buffer, 1);
        file.ReadFileHeader();
        file.ReadColorModeData(26);
        file.ReadImageResources(file.m_resourcesPosition, PContainerNode(QByteArray("root")));
        file.SkipLayerAndMaskInfo(file.m_layerAndMaskPosition);
        layers = file.m_layerAndMaskPosition;
        merged = file.m_mergedImagePosition;
    }
    // Makes sure the layer section is long enough for a cut halfway through it to fall within the
    // layer data.
    ASSERT_GT(merged, layers + 100);
    const qint64 size = whole.data.size();
    struct Case
    {
        const char* name;
        qint64 cut;
        bool opens;
    } cases[] = {
        {"in the resources", qint64(layers) / 2, false},
        {"in the layer data", qint64(layers + merged) / 2, false},
        {"in the merged image", (qint64(merged) + size) / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cuts at the middle of the stretch named. The merged image comes last in the file, so a
        // cut there leaves all layers whole and the document can open with a warning; an earlier
        // cut loses data the layers need.
        Device cut(whole.data.left(int(c.cut)));
        snapshots_t snapshots;
        // The object is reused and keeps its warning, so it is cleared before each load; one left
        // from an earlier case would otherwise be taken for this one's.
        psd.ClearLoadWarning();
        EXPECT_EQ(psd.LoadData(&cut.buffer, snapshots, nullptr), c.opens) << psd.LastError().toStdString();
        if (c.opens) {
            EXPECT_TRUE(psd.LoadWarning().contains("merged image")) << psd.LoadWarning().toStdString();
            ASSERT_EQ(snapshots.snapshots.size(), 1);
        } else {
            EXPECT_FALSE(psd.LastError().isEmpty());
            EXPECT_TRUE(snapshots.snapshots.isEmpty());
        }
        // The merged image alone is refused whenever it is cut.
        PixelPlane flat;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        // LoadPlane() needs the merged image itself and has no layers to fall back on, so even the
        // cut that LoadData() accepts is refused here.
        EXPECT_FALSE(psd.LoadPlane(&cut.buffer, flat, profile, metadata, nullptr, nullptr));
    }
    snapshots_t snapshots;
    psd.ClearLoadWarning();
    // The counter-check: the uncut file opens without a warning, so the warnings above come from
    // the cuts.
    ASSERT_TRUE(psd.LoadData(&whole.buffer, snapshots, nullptr));
    EXPECT_TRUE(psd.LoadWarning().isEmpty());
}

TEST(PsdFormat, GpsAndXmpAreWrittenBackAndReadAgain)
{
    const QByteArray packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                              "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li "
                              "xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title></rdf:Description>"
                              "</rdf:RDF></x:xmpmeta>";
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/STD").data()->SetValue("Author", QString("A. Person"));
    metadata.data()->rwGetSection("/XMP").data()->SetValue("XMP", packet);
    MetaDataSection* gps = metadata.data()->rwGetSection("/GPS").data();
    gps->SetValue("GPSLatitudeRef", QString("N"));
    // Degrees, minutes and seconds: 48 + 51 / 60 + 29.88 / 3600 = 48.8583, the value expected from
    // the tool below.
    gps->SetValue("GPSLatitude", QVariantList{48.0, 51.0, 29.88});
    FileFormatPSD psd;
    Device out;
    ASSERT_TRUE(SaveFlat(psd, Rgb(SizeT<int>(8, 8), false), metadata, &out.buffer))
        << psd.LastError().toStdString();

    shared_ptr<MetaData> read(new MetaData);
    ASSERT_TRUE(psd.LoadMetaInfo(&out.buffer, read));
    ASSERT_TRUE(read->IsExistSection("/XMP"));
    // Nothing in this packet contradicts the save, so it has to come back byte for byte.
    EXPECT_EQ(read->GetSection("/XMP")->GetValue("XMP").toByteArray(), packet);
    ASSERT_TRUE(read->IsExistSection("/GPS"));
    // Only the first character is compared, so a terminator kept with the text does not matter.
    EXPECT_EQ(read->GetSection("/GPS")->GetValue("GPSLatitudeRef").toString().left(1), "N");

    // From here a second, independent reader checks the file. Where it is not installed the test
    // is marked as skipped, but the checks above have already run.
    if (!QFile::exists("/usr/bin/exiftool")) GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath("gps.psd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out.data);
    // Closed first, so that all bytes are on disk when the other process opens the file.
    file.close();
    QProcess tool;
    // The -n switch asks for plain numbers instead of formatted degrees, and -G1 puts the group
    // before each name, which gives the keys looked up below.
    tool.start("exiftool", {"-j", "-n", "-G1", file.fileName()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QJsonObject tags = QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
    EXPECT_NEAR(tags.value("GPS:GPSLatitude").toDouble(), 48.8583, 1e-4);
    EXPECT_EQ(tags.value("XMP-dc:Title").toString(), "Harbour");
}

// A JPEG's packet saved as PSD says what the saved file is, as the other
// formats' packets do: "a turned photograph whose packet holds one Latin-1
// byte" loses its orientation of the pixels the loading turned upright and
// the gain map's version of a map no save keeps, and is written in UTF-8.
TEST(PsdFormat, APacketIsBroughtInLineWithTheSave)
{
    const QByteArray packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                              "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                              "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
                              "xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\" "
                              "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" tiff:Orientation=\"6\" "
                              "hdrgm:Version=\"1.0\" xmp:Label=\"caf\xE9\"/></rdf:RDF></x:xmpmeta>";
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/XMP").data()->SetValue("XMP", packet);
    // The orientation is given in both places a loaded JPEG may hold it, in the packet and among
    // the EXIF values.
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 6);
    FileFormatPSD psd;
    Device out;
    ASSERT_TRUE(SaveFlat(psd, Rgb(SizeT<int>(8, 8), false), metadata, &out.buffer))
        << psd.LastError().toStdString();
    shared_ptr<MetaData> read(new MetaData);
    ASSERT_TRUE(psd.LoadMetaInfo(&out.buffer, read));
    ASSERT_TRUE(read->IsExistSection("/XMP"));
    const QByteArray saved = read->GetSection("/XMP")->GetValue("XMP").toByteArray();
    // The attribute stays and its value changes from 6 to 1, while the gain map's version is
    // removed altogether.
    EXPECT_TRUE(saved.contains("tiff:Orientation=\"1\"")) << saved.constData();
    EXPECT_FALSE(saved.contains("hdrgm:Version")) << saved.constData();
    // The single byte E9 is é in Latin-1 and becomes the two bytes C3 A9 in UTF-8.
    EXPECT_TRUE(saved.contains("xmp:Label=\"caf\xC3\xA9\"")) << saved.constData();
}

// What a save cannot keep of the packet is named, as the JPEG, PNG and TIFF
// saves name it: a note of an extension the reader could not join (parts of
// it missing, or those of another extension), which the saved packet does
// not keep; a packet too long to inflate; one the save cannot read whole.
TEST(PsdFormat, WhatTheSaveCannotKeepOfAPacketIsNamed)
{
    const QByteArray title =
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>";
    // Wraps the title in a whole packet, with the given text placed among the attributes of its
    // description. That lets a case add a valid attribute or, with a stray entity, spoil the XML.
    auto packet = [&](const QByteArray& attributes) -> QByteArray {
        return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" " +
               attributes + ">" + title + "</rdf:Description></rdf:RDF></x:xmpmeta>";
    };
    struct Case
    {
        const char* what;
        QByteArray packet;
        bool leftOut;
        bool lost;
        bool keepsTitle;
    };
    // A loss does not have to cost the packet. The note is dropped and reported but the title
    // stays, while in the last two cases the title is lost too.
    const Case cases[] = {
        {"a whole packet", packet(QByteArray()), false, false, true},
        {"a note of an extension not read",
         packet("xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" "
                "xmpNote:HasExtendedXMP=\"01FCE7364107FE0DA9ACA116024E75A3\""),
         false, true, true},
        {"a packet too long to inflate", QByteArray(), true, true, false},
        {"a packet that is no XML", packet("&bad;"), false, true, false},
    };
    FileFormatPSD psd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shared_ptr<MetaData> metadata(new MetaData);
        metadata.data()->rwGetSection("/STD").data()->SetValue("Author", QString("A. Person"));
        MetaDataSection* xmp = metadata.data()->rwGetSection("/XMP").data();
        // For the packet that was too long no value is set at all, so only the mark set next can
        // tell the save that there was one.
        if (!c.packet.isEmpty()) xmp->SetValue("XMP", c.packet);
        if (c.leftOut) xmp->SetValue(kXmpLeftOut, true);
        Device out;
        LostFeaturesFlags lost;
        ASSERT_TRUE(SaveFlat(psd, Rgb(SizeT<int>(8, 8), false), metadata, &out.buffer, &lost))
            << psd.LastError().toStdString();
        // These flags were collected before the file was written, so the loss can be named in time
        // for the user to decide.
        EXPECT_EQ(lost.testFlag(LostXmp), c.lost);
        shared_ptr<MetaData> read(new MetaData);
        ASSERT_TRUE(psd.LoadMetaInfo(&out.buffer, read));
        // A file may come back without the section, which counts as an empty packet here: it then
        // holds neither the note nor the title.
        const QByteArray saved = read->IsExistSection("/XMP")
                                     ? read->GetSection("/XMP")->GetValue("XMP").toByteArray()
                                     : QByteArray();
        EXPECT_FALSE(saved.contains("HasExtendedXMP")) << saved.constData();
        EXPECT_EQ(saved.contains(title), c.keepsTitle) << saved.constData();
    }
}

} // namespace
