// The private layer directory writer on its byte examples: entry order and
// count, the value area, the chain of record IFDs, and big-endian numbers
// beside little-endian blobs in an "MM" file.
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/TiffFileStruct.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

SmartPtr<FileSaveOptionsBase> OptionsWith(const std::vector<TIFFLayerStruct>& records)
{
    // The raw pointer goes into the SmartPtr at the return, so the records must be set before
    // that, while the derived type is still at hand. Only the layer records matter to these tests;
    // the 8-bit RGB format and the 64 x 64 size are there because the constructor asks for them.
    auto* tiff = new FileSaveOptionsTiff(nullptr, ColorSpaceRGB, ChannelTypeUInt8, SizeT<int>(64, 64),
                                         BaseCapsFlags(CapLayers | CapQorvaSpecific), LostFeaturesFlags(),
                                         /*withPanel=*/false);
    tiff->layers.Records() = records;
    return SmartPtr<FileSaveOptionsBase>(tiff);
}

// The block the writer appends, with its start in the file.
struct Block
{
    QByteArray bytes;
    // Offsets stored in the directories count from the start of the file, while bytes starts at
    // the block. Subtract base from a stored offset before using it as an index.
    quint32 base = 0;
    bool big = false;
    int returned = 0;

    // Reads in the file's byte order, whatever the host's. The position is an offset into the
    // block and is not checked, so it must leave two bytes inside it.
    quint16 U16(int at) const
    {
        const uchar* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
        return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    quint32 U32(int at) const
    {
        const uchar* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
        return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }
    // The entry of the tag in the IFD at ifd (block offset), or -1.
    int Entry(int ifd, quint16 tag) const
    {
        // An IFD is a 16-bit entry count followed by 12-byte entries: tag at +0, type at +2, count
        // at +4, value or offset at +8. In the Background block tag 254 is entry 2, so the result
        // is 2 + 12 * 2 = 26.
        for (int e = 0; e < U16(ifd); ++e)
            if (U16(ifd + 2 + 12 * e) == tag) return ifd + 2 + 12 * e;
        return -1;
    }
};

Block Write(const std::vector<TIFFLayerStruct>& records, quint16 order = 0x4949)
{
    Block block;
    block.big = order == 0x4D4D;
    QByteArray file;
    QBuffer device(&file);
    device.open(QIODevice::ReadWrite);
    TiffFileStruct tiff(&device, order);
    // Something before the block, so that offsets must count from the file's start.
    tiff.Seek(quint64(device.size()));
    tiff.WriteBuffer(reinterpret_cast<const quint8*>("0123456789"), 10);
    // Taken after the ten digits, so base is never zero and a writer that stored block offsets
    // instead of file offsets would fail the comparisons.
    block.base = quint32(tiff.Position());
    block.returned = tiff.WriteQorvaInfo(OptionsWith(records));
    // The slice is as long as the writer says it wrote. If the file holds less, mid() returns
    // fewer bytes, which is why the byte test checks both the returned number and the size.
    block.bytes = file.mid(int(block.base), block.returned);
    return block;
}

TIFFLayerStruct Background()
{
    TIFFLayerStruct record;
    record.name = QStringLiteral("Background");
    record.blendChannels = ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
    record.newSubfileType = 2;
    record.layerId = 1;
    return record;
}

TEST(TiffPrivateDirectoryWriter, BackgroundRecordByteForByte)
{
    const Block block = Write({Background()});
    // The length adds up as 2 for the count, 14 * 12 = 168 for the entries, 4 for the next-IFD
    // field, 11 and 10 for the two strings and 8 for the opacity fraction: 203. The strings follow
    // each other without a terminator or padding.
    ASSERT_EQ(block.returned, 203);
    ASSERT_EQ(block.bytes.size(), 203);
    EXPECT_EQ(block.U16(0), 14);
    // The order is part of the expected layout and is not ascending: 254 stands third, between
    // 61442 and 61443. Sorting the entries by tag would break this test.
    const quint16 order[] = {61441, 61442, 254,   61443, 61444, 61445, 61446,
                             61447, 61448, 61449, 61450, 61451, 61452, 61453};
    for (int e = 0; e < 14; ++e)
        EXPECT_EQ(block.U16(2 + 12 * e), order[e]) << "entry " << e;
    EXPECT_EQ(block.U32(2 + 12 * 0 + 8), block.base + 174);
    EXPECT_EQ(block.U32(2 + 12 * 1 + 8), block.base + 185);
    EXPECT_EQ(block.U32(2 + 12 * 10 + 8), block.base + 195);
    // Values of up to four bytes stand in the entry itself instead of an offset. Here three
    // channel ids take three bytes and the last one is zero.
    EXPECT_EQ(block.bytes.mid(2 + 12 * 9 + 8, 4), QByteArray("\x02\x03\x04\x00", 4));
    EXPECT_EQ(block.U32(170), 0u) << "next-IFD field";
    EXPECT_EQ(block.bytes.mid(174, 11), QByteArray("LayerStruct"));
    EXPECT_EQ(block.bytes.mid(185, 10), QByteArray("Background"));
    EXPECT_EQ(block.U32(195), 1u);
    EXPECT_EQ(block.U32(199), 1u);
}

TEST(TiffPrivateDirectoryWriter, RecordsAreChained)
{
    TIFFLayerStruct second = Background();
    second.name = QStringLiteral("Top");
    const Block block = Write({Background(), second});
    // The next-IFD field of the first record, at 2 + 14 * 12 = 170, points to the second one,
    // which starts right after the 203 bytes of the first.
    EXPECT_EQ(block.U32(170), block.base + 203);
    EXPECT_EQ(block.U16(203), 14);
    // A short name stands in its entry.
    const int name = block.Entry(203, 61442);
    ASSERT_GE(name, 0);
    EXPECT_EQ(block.bytes.mid(name + 8, 4), QByteArray("Top\0", 4));
    // The same field of the second record, at 203 + 170 = 373, is zero and ends the chain.
    EXPECT_EQ(block.U32(203 + 2 + 12 * 14), 0u);
}

TEST(TiffPrivateDirectoryWriter, EntryCountsFollowTheRecord)
{
    TIFFLayerStruct plain;
    TIFFLayerStruct artistic;
    // This layer type alone adds seven entries, 13 to 20, even with no artistic data attached.
    // Blend channels add one more, and so does each raster blob, which gives 21 and 22 in the
    // table below.
    artistic.layerType = 6;
    TIFFLayerStruct artisticChannels = artistic;
    artisticChannels.blendChannels = ChannelSet(1, ChannelRed);
    TIFFLayerStruct painted = artistic;
    SharedPtr<ArtisticLayer::sDataHolder> holder(new ArtisticLayer::sDataHolder);
    holder.data()->paintColor = SharedPtr<PixelPlane>(
        new PixelPlane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(64, 64)));
    holder.data()->paintBump = SharedPtr<DataChannel>(new DataChannel(SizeT<int>(64, 64), ChannelTypeFloat));
    painted.artisticData = holder;
    struct Case
    {
        const char* what;
        TIFFLayerStruct record;
        int entries;
    } cases[] = {{"no blend channels", plain, 13},
                 {"artistic, no blobs", artistic, 20},
                 {"artistic with blend channels", artisticChannels, 21},
                 {"artistic with paint and bump", painted, 22}};
    for (const Case& c : cases) {
        const Block block = Write({c.record});
        EXPECT_EQ(block.U16(0), c.entries) << c.what;
        EXPECT_EQ(block.Entry(0, 61449) >= 0, c.record.blendChannels.count > 0) << c.what;
    }
}

TEST(TiffPrivateDirectoryWriter, OpacityFractions)
{
    struct Case
    {
        float opacity;
        quint32 numerator, denominator;
    } cases[] = {{0.5f, 1, 2}, {0.3f, 3, 10}, {-0.25f, 0, 1}, {0.0f, 0, 1}};
    for (const Case& c : cases) {
        TIFFLayerStruct record;
        record.opacity = c.opacity;
        const Block block = Write({record});
        const int entry = block.Entry(0, 61450);
        ASSERT_GE(entry, 0);
        const int at = int(block.U32(entry + 8) - block.base);
        EXPECT_EQ(block.U32(at), c.numerator) << c.opacity;
        EXPECT_EQ(block.U32(at + 4), c.denominator) << c.opacity;
    }
}

TEST(TiffPrivateDirectoryWriter, BigEndianNumbersLittleEndianBlobs)
{
    TIFFLayerStruct record;
    record.layerType = 6;
    SharedPtr<ArtisticLayer::sDataHolder> holder(new ArtisticLayer::sDataHolder);
    auto* paint = new PixelPlane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(64, 64));
    const quint8 seven = 7;
    // One value over the whole plane keeps the blob short: 24 bytes for 64 x 64 samples, few
    // enough to compare in full.
    paint->channelReadWrite(ChannelGray)->fillRect(paint->bounds(), &seven);
    holder.data()->paintColor = SharedPtr<PixelPlane>(paint);
    record.artisticData = holder;
    const Block block = Write({record}, 0x4D4D);
    EXPECT_EQ(block.bytes.left(2), QByteArray("\x00\x15", 2)) << "21 entries, big-endian";
    const int entry = block.Entry(0, 61479);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(block.U16(entry + 2), 1) << "BYTE";
    ASSERT_EQ(block.U32(entry + 4), 24u);
    const int at = int(block.U32(entry + 8) - block.base);
    // Compared as raw bytes and not through U16 or U32, because those follow the file's byte order
    // and the blob does not.
    const uchar expected[] = {0x20, 64,   0,  0, 0, 64, 0,  0, 0, 0x02, 0,    0,
                              0,    0x18, 64, 0, 0, 0,  64, 0, 0, 0,    0x08, 0x07};
    EXPECT_EQ(block.bytes.mid(at, 24), QByteArray(reinterpret_cast<const char*>(expected), 24));
}

} // namespace
