// The blob writers on the byte examples of the record format, and blobs of
// every sample type read back through the readers unchanged.
#include "color/planes/PixelPlane.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/tiff/TiffBlobs.h"
#include "formats/tiff/tests/BlobStreamSupport.h"

#include <QBuffer>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::FileFormat;

namespace {

using TiffTest::Written;

// Runs one reader over a blob and checks where it stops. A record has a length known only by
// decoding it, so a reader that took a byte too few or too many would put the next record out of
// step.
void ReadBack(const QByteArray& data, const std::function<void(BaseReadWrite*)>& read)
{
    // QBuffer wants a non-const array and only points at it, so the copy has to outlive the
    // buffer.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // 0x4949 is TIFF's "II" mark, little-endian, as in the expected bytes, where a width of 64 is
    // 64, 0, 0, 0.
    BaseReadWrite stream(&buffer, 0x4949);
    // Set before the read, since tiles in data form are decoded through the stream's codec.
    stream.SetCodec(boost::make_shared<Codecs::QorvaZipCodec>(&stream));
    read(&stream);
    EXPECT_EQ(stream.Position(), bytes.size()) << "the reader must stop right after the record";
}

// Takes ints so that values above 127, such as 0xFF, can be listed without a narrowing error.
QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// T must be the channel's own sample type: fillRect gets only an address, so callers name T
// outright rather than let a literal make it int.
template <typename T> void Fill(DataChannel& channel, const RectT<int>& rect, T value)
{
    channel.fillRect(rect, &value);
}

// Every element of both channels, the parts of edge tiles outside them too.
bool SameTiles(const DataChannel& a, const DataChannel& b)
{
    // Equal size and type make the tile numbers and byte lengths below valid for both channels.
    if (a.size() != b.size() || a.type() != b.type()) return false;
    for (int i = 0; i < a.tileCount(); ++i) {
        DataChannel::TileReadOnly x(&a, i), y(&b, i);
        // A tile has 64 x 64 = 4096 elements, so 8192 bytes at 16 bits. The comparison is bitwise,
        // also for floating-point samples.
        if (std::memcmp(x.data(), y.data(), size_t(4096 * a.elementSize())) != 0) return false;
    }
    return true;
}

TEST(TiffBlobWriter, ConstantChannelIsHeaderAndOneValue)
{
    DataChannel channel(SizeT<int>(64, 64), ChannelTypeUInt8);
    Fill<quint8>(channel, channel.bounds(), 255);
    const QByteArray blob = Written([&](BaseReadWrite* s) { WriteDataChannel(s, channel); });
    // 11 bytes: the form byte, width and height in four bytes each, then a marker and the single
    // value.
    EXPECT_EQ(blob, Bytes({0x18, 64, 0, 0, 0, 64, 0, 0, 0, 0x08, 0xFF}));
}

TEST(TiffBlobWriter, EdgeTileWithOneOtherElementIsWrittenAsData)
{
    // 50 x 50 of 255 but for one element: one tile in data form.
    DataChannel channel(SizeT<int>(50, 50), ChannelTypeUInt8);
    Fill<quint8>(channel, channel.bounds(), 255);
    // The right and bottom of a rectangle are exclusive, so this is just the last element, (49,
    // 49).
    Fill<quint8>(channel, RectT<int>(49, 49, 50, 50), 3);
    const QByteArray blob = Written([&](BaseReadWrite* s) { WriteDataChannel(s, channel); });
    ASSERT_GT(blob.size(), 12);
    EXPECT_EQ(quint8(blob[0]), 0x10);
    // Offset 9 follows the form byte and the two sizes (1 + 4 + 4).
    EXPECT_EQ(quint8(blob[9]), 0x00) << "one tile record in data form";
    DataChannel back;
    ReadBack(blob, [&](BaseReadWrite* s) { ReadDataChannel(s, back); });
    EXPECT_TRUE(SameTiles(channel, back));
}

TEST(TiffBlobWriter, UniformTileOfMixedChannelTakesConstantForm)
{
    // 16-bit 100 x 70: 2 x 2 tiles, the last three left at 0.
    DataChannel channel(SizeT<int>(100, 70), ChannelTypeUInt16);
    // Stays inside the first tile; 40000 also needs the full unsigned 16-bit range.
    Fill<quint16>(channel, RectT<int>(0, 0, 10, 10), 40000);
    const QByteArray blob = Written([&](BaseReadWrite* s) { WriteDataChannel(s, channel); });
    EXPECT_EQ(quint8(blob[0]), 0x11);
    // Each uniform tile takes three bytes, a marker and a 16-bit zero. Only the end is compared,
    // as the first tile's encoded length is not fixed here.
    EXPECT_TRUE(blob.endsWith(Bytes({0x09, 0, 0, 0x09, 0, 0, 0x09, 0, 0})));
    DataChannel back;
    ReadBack(blob, [&](BaseReadWrite* s) { ReadDataChannel(s, back); });
    EXPECT_TRUE(SameTiles(channel, back));
}

TEST(TiffBlobWriter, PaintPlaneExampleWithItsChannelMask)
{
    PixelPlane plane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(64, 64));
    Fill<quint8>(*plane.channelReadWrite(ChannelGray), plane.bounds(), 7);
    const QByteArray blob = Written([&](BaseReadWrite* s) { WritePixelPlane(s, plane); });
    // The plane's own 13 bytes (form byte, sizes, 32-bit channel mask) come first, then the gray
    // channel as a complete channel record with its own sizes.
    EXPECT_EQ(blob, Bytes({0x20, 64,   0,  0, 0, 64, 0,  0, 0, 0x02, 0,    0,
                           0,    0x18, 64, 0, 0, 0,  64, 0, 0, 0,    0x08, 0x07}));
}

TEST(TiffBlobWriter, RgbaPlaneListsItsChannelsInIdOrder)
{
    PixelPlane plane(ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha), ChannelTypeUInt8,
                     SizeT<int>(65, 65));
    const quint8 values[] = {10, 20, 30, 40};
    const int ids[] = {ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha};
    for (int i = 0; i < 4; ++i)
        Fill<quint8>(*plane.channelReadWrite(ids[i]), plane.bounds(), values[i]);
    const QByteArray blob = Written([&](BaseReadWrite* s) { WritePixelPlane(s, plane); });
    // The mask at offset 9 reads 0x0000201C, four bits set for four channels.
    EXPECT_EQ(blob.mid(9, 4), Bytes({0x1C, 0x20, 0, 0}));
    PixelPlane back;
    ReadBack(blob, [&](BaseReadWrite* s) { ReadPixelPlane(s, back); });
    // Must end the test on a mismatch, because the loop dereferences every channel of the original
    // in the plane read back.
    ASSERT_EQ(back.channelSet(7), plane.channelSet(7));
    for (int id : ids)
        EXPECT_TRUE(SameTiles(*plane.channelReadOnly(id), *back.channelReadOnly(id))) << "channel " << id;
}

// Channels of every sample type with a ramp crossing tile edges.
class TiffBlobWriterTypes : public ::testing::TestWithParam<int>
{
};

TEST_P(TiffBlobWriterTypes, RampChannelReadsBackUnchanged)
{
    const int type = GetParam();
    // 65 x 130 gives 2 x 3 tiles, the right column one element wide and the bottom row two high.
    DataChannel channel(SizeT<int>(65, 130), type);
    // Rows between the steps keep their initial value, so ramp rows alternate with flat ones.
    for (int y = 0; y < 130; y += 3)
        for (int x = 0; x < 65; ++x) {
            const RectT<int> px(x, y, x + 1, y + 1);
            switch (type) {
            case ChannelTypeUInt8:
                Fill<quint8>(channel, px, quint8(x + y));
                break;
            case ChannelTypeUInt16:
                // The largest sum is 64 + 129 = 193, and 193 * 301 = 58093 still fits 16 bits.
                Fill<quint16>(channel, px, quint16((x + y) * 301));
                break;
            case ChannelTypeFloat:
                Fill<float>(channel, px, float(x) / 64.0f - float(y));
                break;
            default:
                // Steps of 1e-9 beside values up to 129 are lost in a float, so a detour through
                // single precision would show.
                Fill<double>(channel, px, double(x) * 1e-9 + double(y));
                break;
            }
        }
    const QByteArray blob = Written([&](BaseReadWrite* s) { WriteDataChannel(s, channel); });
    DataChannel back;
    ReadBack(blob, [&](BaseReadWrite* s) { ReadDataChannel(s, back); });
    EXPECT_TRUE(SameTiles(channel, back));
}

// A type added here without a case in the switch above would be filled as double.
INSTANTIATE_TEST_SUITE_P(SampleTypes, TiffBlobWriterTypes,
                         ::testing::Values(int(ChannelTypeUInt8), int(ChannelTypeUInt16),
                                           int(ChannelTypeFloat), int(ChannelTypeDouble)));

TEST(TiffBlobWriter, PlaneOfMixedTypesWritesNothing)
{
    PixelPlane plane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(8, 8));
    plane.addChannel(ChannelAlpha, ChannelTypeUInt16);
    // Empty means that not even the plane's header is left in the stream.
    EXPECT_TRUE(Written([&](BaseReadWrite* s) { WritePixelPlane(s, plane); }).isEmpty());
}

} // namespace
