// The blob readers on the byte examples of the record format, their refusals
// of damaged blobs, and the layer records built from a file's pages and its
// private layer directory.
#include "color/planes/PixelPlane.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/TiffBlobs.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include <QBuffer>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

// A blob stream as the reader sets it up: little-endian, zlib tile data.
struct Blob
{
    // Members are initialised in the order they are declared, so the array exists before the
    // buffer points at it. The comma expression then opens the buffer before the stream receives
    // it.
    explicit Blob(const QByteArray& data)
        : bytes(data), buffer(&bytes), stream((buffer.open(QIODevice::ReadOnly), &buffer), 0x4949)
    {
        // The codec keeps to the stream of this same object, so a Blob has to stay where it was
        // built while it is read.
        stream.SetCodec(boost::make_shared<Codecs::QorvaZipCodec>(&stream));
    }
    // The order of these three fields is part of the set-up: buffer holds the address of bytes and
    // stream that of buffer. Destruction runs the other way round, so neither address outlives its
    // target. Moving a field up or down breaks this.
    QByteArray bytes;
    QBuffer buffer;
    BaseReadWrite stream;
};

// Returns the elements row by row without padding, by wrapping the channel as the gray channel of
// a plane and copying that out with a stride of one row of T. T must be the C++ type that matches
// channel.type(), since the buffer is sized by T and the copy by the channel's own type.
template <typename T> std::vector<T> Elements(const DataChannel& channel)
{
    const PixelPlane plane(channel, ChannelGray);
    const PixelFormat format(ChannelSet(1, ChannelGray), ChannelType(channel.type()));
    // The size_t cast comes first so that the product is not formed in int. The one spare element
    // gives data() real storage to point at even for an empty channel, and pop_back removes it
    // again after the copy.
    std::vector<T> out(size_t(channel.width()) * channel.height() + 1);
    getData(plane, plane.bounds(), out.data(), unsigned(channel.width() * sizeof(T)), format);
    out.pop_back();
    return out;
}

// Takes ints so that values above 127, such as 0xFF, can stand in the braces without a narrowing
// error. Each is cut to its low byte on append.
QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// The nine bytes before a channel's tile records: the header byte and two little-endian sizes. In
// the headers used here the low bits follow the element type (0x10 8-bit, 0x11 16-bit, 0x13
// double), and adding 0x08 means that one tile record stands for the whole channel (0x18, 0x19,
// 0x1B).
QByteArray ChannelHeader(int header, quint32 width, quint32 height)
{
    return QByteArray(1, char(header)) + Le32(width) + Le32(height);
}

TEST(TiffBlobTest, ConstantChannelIsElevenBytesAndFillsEveryElement)
{
    // 64 x 64 8-bit, every element 255: header 0x18, size, constant tile 08 FF.
    Blob blob(Bytes({0x18, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0x08, 0xFF}));
    DataChannel channel;
    ReadDataChannel(&blob.stream, channel);
    // Nine header bytes and a two-byte tile record: a single record is consumed, although 64 x 64
    // elements are filled.
    EXPECT_EQ(blob.stream.Position(), 11);
    EXPECT_EQ(channel.type(), ChannelTypeUInt8);
    EXPECT_EQ(channel.size(), (SizeT<int>{64, 64}));
    const auto values = Elements<quint8>(channel);
    EXPECT_EQ(std::count(values.begin(), values.end(), 255), 64 * 64);
}

TEST(TiffBlobTest, NonConstantChannelReadsItsDataTileAndStopsAtTheLength)
{
    // 50 x 50: 255 inside, 7 in the part of the tile outside the channel.
    QByteArray tile(4096, char(7));
    // A data tile carries all 64 x 64 elements even when the channel covers less of it, so rows
    // lie 64 apart, not 50. A reader that took 50 as the stride would pick up some of the 7s and
    // the count below would fall short of 2500.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            tile[y * 64 + x] = char(255);
    QByteArray bytes = ChannelHeader(0x10, 50, 50) + DataTileRecord(0, tile);
    // Taken before the trailer is added, so the position check shows that the reader stops at the
    // record's own length and leaves following bytes for the next reader.
    const int recordEnd = bytes.size();
    bytes.append("trailer");
    Blob blob(bytes);
    DataChannel channel;
    ReadDataChannel(&blob.stream, channel);
    EXPECT_EQ(blob.stream.Position(), recordEnd);
    const auto values = Elements<quint8>(channel);
    EXPECT_EQ(std::count(values.begin(), values.end(), 255), 50 * 50);
}

TEST(TiffBlobTest, PlaneMask201CReadsRedGreenBlueAlphaInOrder)
{
    // A plane blob starts with 13 bytes: its own header byte, width, height and the channel mask.
    // 0x201C has bits 2, 3, 4 and 13 set, so four complete channel blobs follow, each with a
    // header of its own, in the order of rising bits.
    QByteArray bytes = QByteArray(1, char(0x20)) + Le32(2) + Le32(2) + Le32(0x201C);
    for (int value : {11, 22, 33, 44})
        bytes += ChannelHeader(0x18, 2, 2) + Bytes({0x08, value});
    Blob blob(bytes);
    PixelPlane plane;
    ReadPixelPlane(&blob.stream, plane);
    EXPECT_EQ(plane.channelSet(7), ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha));
    EXPECT_EQ(plane.size(), (SizeT<int>{2, 2}));
    // Samples gives the pixels interleaved, so each of the four pixels repeats 11, 22, 33, 44.
    // Channels assigned in another order would show up as a permutation within the pixel.
    EXPECT_EQ(Samples<quint8>(plane),
              (std::vector<quint8>{11, 22, 33, 44, 11, 22, 33, 44, 11, 22, 33, 44, 11, 22, 33, 44}));
}

TEST(TiffBlobTest, SixteenBitChannelOfFourTilesMixesDataZeroAndConstantTiles)
{
    // 100 x 70 16-bit: 2 x 2 tiles; tile 1 is the zero tile 09 00 00.
    QByteArray ramp(8192, '\0');
    // Element i of the tile holds the number i, low byte first, so a value read back tells which
    // place in the tile it came from.
    for (int i = 0; i < 4096; ++i) {
        ramp[2 * i] = char(i & 0xFF);
        ramp[2 * i + 1] = char(i >> 8);
    }
    // Records follow the tiles row by row: the ramp at top left, zeros at top right, 0x1234 at
    // bottom left and the ramp again at bottom right. 100 x 70 rounds up to two tiles each way.
    const QByteArray bytes = ChannelHeader(0x11, 100, 70) + DataTileRecord(1, ramp) + Bytes({0x09, 0, 0}) +
                             Bytes({0x09, 0x34, 0x12}) + DataTileRecord(1, ramp);
    Blob blob(bytes);
    DataChannel channel;
    ReadDataChannel(&blob.stream, channel);
    ASSERT_EQ(channel.type(), ChannelTypeUInt16);
    const auto values = Elements<quint16>(channel);
    auto at = [&](int x, int y) { return values[size_t(y * 100 + x)]; };
    // Within a tile the index is y * 64 + x: (1, 1) gives 65 and (63, 63) gives 4095. (64, 0) is
    // the first column of the second tile, and (65, 65) is (1, 1) of the fourth, hence 65 once
    // more.
    EXPECT_EQ(at(1, 1), 65);
    EXPECT_EQ(at(63, 63), 4095);
    EXPECT_EQ(at(64, 0), 0);
    EXPECT_EQ(at(99, 63), 0);
    EXPECT_EQ(at(0, 64), 0x1234);
    EXPECT_EQ(at(65, 65), 65);
    EXPECT_EQ(blob.stream.Position(), bytes.size());
}

TEST(TiffBlobTest, DamagedBlobsRaiseAnErrorAndLeaveTheTarget)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // The record announces six bytes of zlib data. 78 9C is a valid zlib header, but the FF after
    // it opens a block of the reserved type, so the failure arises inside the decoder and not in
    // the record's framing.
    QByteArray badZlib = ChannelHeader(0x10, 8, 8) + Bytes({0x00, 6, 0, 0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF});
    // These cases fail on the reader's own checks. 0x10001 x 0x10000 is 2^32 + 2^16 elements;
    // 64000 x 64000 needs a million tile records where two bytes remain; the last record announces
    // 0x7FFF bytes and has one.
    const Case cases[] = {
        {"zero bytes", QByteArray()},
        {"header cut short", Bytes({0x18, 0x40, 0})},
        {"constant value missing", ChannelHeader(0x18, 64, 64) + Bytes({0x08})},
        {"more than 2^32 elements", ChannelHeader(0x18, 0x10001, 0x10000) + Bytes({0x08, 1})},
        {"more tiles than the blob can hold", ChannelHeader(0x10, 64 * 1000, 64 * 1000) + Bytes({0x08, 1})},
        {"tile of another width than the channel", ChannelHeader(0x10, 8, 8) + Bytes({0x09, 1, 0})},
        {"tile length past the end", ChannelHeader(0x10, 8, 8) + Bytes({0x00, 0xFF, 0x7F, 0x78})},
    };
    for (const Case& c : cases) {
        Blob blob(c.bytes);
        // The 3 x 3 size is a marker that none of the blobs declares. If it is still there after
        // the error, the reader did not touch the target before it had accepted the blob.
        DataChannel channel(SizeT<int>{3, 3}, ChannelTypeUInt8);
        EXPECT_EQ(ErrorOf([&] { ReadDataChannel(&blob.stream, channel); }), QStringLiteral("Read error!"))
            << c.what;
        EXPECT_EQ(channel.size(), (SizeT<int>{3, 3})) << c.what;
    }
    Blob damaged(badZlib);
    DataChannel channel;
    const QString message = ErrorOf([&] { ReadDataChannel(&damaged.stream, channel); });
    EXPECT_FALSE(message.isEmpty());
    EXPECT_NE(message, QStringLiteral("Read error!")) << "zlib's own message is expected";
}

// A channel of one record per tile: records of one value, and coded records
// whose stream ends at once (the tile keeps its zeros), each cost a table
// entry, not a tile of their own.
QByteArray EmptyCodedRecord(int code)
{
    // A zlib stream of no data.
    return Bytes({code, 8, 0, 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
}

// Repeats one record for every tile. The width is five short of whole tiles, so the last column is
// only partly covered: 128 tiles across give 8187 elements, which still round up to 128 tiles.
QByteArray RecordsChannel(int header, int tilesAcross, int tilesDown, const QByteArray& record)
{
    QByteArray bytes = ChannelHeader(header, quint32(tilesAcross * 64 - 5), quint32(tilesDown * 64));
    for (int i = 0; i < tilesAcross * tilesDown; ++i)
        bytes += record;
    return bytes;
}

TEST(TiffBlobTest, TilesOfOneValueShareTheTileOfTheirValue)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        double value;
    } cases[] = {
        {"8-bit constant records", RecordsChannel(0x10, 128, 128, Bytes({0x08, 0x42})), 0x42},
        {"double constant records", RecordsChannel(0x13, 64, 64, Bytes({0x0B, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})),
         1.0},
        {"16-bit coded records of no data", RecordsChannel(0x11, 64, 64, EmptyCodedRecord(1)), 0},
    };
    for (const Case& c : cases) {
        Blob blob(c.bytes);
        DataChannel channel;
        ReadDataChannel(&blob.stream, channel);
        EXPECT_EQ(blob.stream.Position(), c.bytes.size()) << c.what;
        const int last = channel.tileCount() - 1;
        // Guards the pointer checks below, which would mean little on a small table. The smallest
        // grid, 64 x 64 tiles, has 4095 as its last index.
        ASSERT_GT(last, 4000) << c.what;
        // Equal addresses show that the tiles are one shared block; comparing their elements could
        // not tell sharing from equal copies.
        EXPECT_EQ(channel.pointer_by_number(0), channel.pointer_by_number(last)) << c.what;
        EXPECT_EQ(channel.pointer_by_number(0), channel.pointer_by_number(last / 2)) << c.what;
        double value = 0;
        // Eight bytes hold the largest element type used here, a double. The value is then copied
        // out with memcpy according to the channel type, as the raw array need not be aligned for
        // wider types.
        unsigned char raw[8] = {};
        ASSERT_TRUE(channel.isMonotone(raw)) << c.what;
        switch (channel.type()) {
        case ChannelTypeUInt8:
            value = raw[0];
            break;
        case ChannelTypeUInt16: {
            quint16 v;
            std::memcpy(&v, raw, sizeof v);
            value = v;
            break;
        }
        default:
            std::memcpy(&value, raw, sizeof value);
        }
        EXPECT_EQ(value, c.value) << c.what;
    }
    // A tile of varied elements among them stays its own.
    QByteArray ramp(4096, '\0');
    // The cast wraps at 256, so each row of 64 elements continues the count and the tile cannot be
    // reduced to one value.
    for (int i = 0; i < 4096; ++i)
        ramp[i] = char(i);
    Blob mixed(ChannelHeader(0x10, 64 * 3, 64) + Bytes({0x08, 9}) + DataTileRecord(0, ramp) +
               Bytes({0x08, 9}));
    DataChannel channel;
    ReadDataChannel(&mixed.stream, channel);
    EXPECT_EQ(channel.pointer_by_number(0), channel.pointer_by_number(2));
    EXPECT_NE(channel.pointer_by_number(0), channel.pointer_by_number(1));
    // Index 69 lies in the first row of the 192-wide channel, at x = 5 of the middle tile, where
    // the ramp holds 5. The neighbours would give 9.
    EXPECT_EQ(Elements<quint8>(channel)[64 + 5], 5);
}

TEST(TiffBlobTest, TileRecordsBeyondFourGigabytesOfTilesAreReadErrors)
{
    // 2^18 tiles: within the 2^32 elements of an 8-bit or a constant channel,
    // but 8 GB of doubles, each given by a coded record of no data.
    const int side = 64 * 512;
    // At 11 bytes a record the blob is under 3 MB, yet 2^18 tiles of 4096 doubles come to 2^33
    // bytes. The blob does hold every record it declares, so the refusal has to come from the
    // limit on tile memory.
    Blob blob(RecordsChannel(0x13, 512, 512, EmptyCodedRecord(3)));
    DataChannel channel(SizeT<int>{3, 3}, ChannelTypeUInt8);
    EXPECT_EQ(ErrorOf([&] { ReadDataChannel(&blob.stream, channel); }), QStringLiteral("Read error!"));
    EXPECT_EQ(channel.size(), (SizeT<int>{3, 3}));
    // The same number of tiles is accepted when the header marks the channel as constant, because
    // one record and one tile then serve them all. Here the reader does replace the 3 x 3 target.
    Blob fill(ChannelHeader(0x1B, side, side) + Bytes({0x0B, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    ReadDataChannel(&fill.stream, channel);
    EXPECT_EQ(channel.size(), (SizeT<int>{side, side}));
}

// Twelve-byte 16-bit constant records whose sizes a damaged blob declared:
// each is refused by the reader itself, never by an exception of the store
// or after building a table of millions of tiles.
TEST(TiffBlobTest, ConstantChannelsTooLargeForTheirTilesAreReadErrors)
{
    // The largest int, 2^31 - 1. Rounding it up to whole tiles by adding 63 would leave the range
    // of int, while most - 63 is just small enough for that sum. The one-row cases have far fewer
    // than 2^32 elements of their own but exceed it by tile area: 2^29 / 64 = 2^23 tiles of 4096
    // elements make 2^35.
    const quint32 most = 0x7FFFFFFF;
    struct Case
    {
        const char* what;
        quint32 width, height;
    } cases[] = {
        {"a side within a tile of the largest int", most - 63, 1},
        {"the largest int as width", most, 1},
        {"the largest int as the width of an empty channel", most, 0},
        {"2^21 tiles of one row", 134228553, 1},
        {"2^23 tiles of one row", 1u << 29, 1},
        {"2^23 tiles of one column", 1, 1u << 29},
    };
    for (const Case& c : cases) {
        Blob blob(ChannelHeader(0x19, c.width, c.height) + Bytes({0x09, 0x34, 0x12}));
        DataChannel channel(SizeT<int>{3, 3}, ChannelTypeUInt8);
        EXPECT_EQ(ErrorOf([&] { ReadDataChannel(&blob.stream, channel); }), QStringLiteral("Read error!"))
            << c.what;
        EXPECT_EQ(channel.size(), (SizeT<int>{3, 3})) << c.what;
    }
}

TEST(TiffBlobTest, LargestConstantChannelsShareOneTile)
{
    // Tiles of 2^32 elements in all, square or one row high.
    for (const SizeT<int> size : {SizeT<int>{65536, 65536}, SizeT<int>{1 << 26, 1}}) {
        Blob blob(ChannelHeader(0x19, quint32(size.width), quint32(size.height)) + Bytes({0x09, 0x34, 0x12}));
        DataChannel channel;
        ReadDataChannel(&blob.stream, channel);
        ASSERT_EQ(channel.size(), size);
        // Nine header bytes and one three-byte record, whatever the declared size.
        EXPECT_EQ(blob.stream.Position(), 12);
        const int last = channel.tileCount() - 1;
        // Both sizes sit exactly on the limit: 1024 x 1024 tiles for the square and 2^26 / 64 for
        // the single row are each 2^20 tiles, or 2^32 elements by tile area.
        EXPECT_EQ(channel.tileCount(), 1 << 20);
        EXPECT_EQ(channel.pointer_by_number(0), channel.pointer_by_number(last));
        // The far corner is read singly, since copying out the whole square would take 8 GB.
        // isMonotone then answers for the remaining elements.
        EXPECT_EQ(channel.getElementT<quint16>(PointT<int>(size.width - 1, size.height - 1)), 0x1234);
        quint16 value = 0;
        EXPECT_TRUE(channel.isMonotone(&value));
        EXPECT_EQ(value, 0x1234);
    }
}

// ---- Layer records from the pages and the private directory ----

PageSpec Rgb(int subfileType = -1, bool privateDirectory = false)
{
    PageSpec spec;
    spec.width = 4;
    spec.height = 3;
    spec.samples = 3;
    spec.photometric = 2;
    spec.subfileType = subfileType;
    spec.privateDirectory = privateDirectory;
    return spec;
}

PageSpec GrayMask(int photometric = 4)
{
    PageSpec spec;
    spec.width = 4;
    spec.height = 3;
    spec.photometric = photometric;
    // In TIFF's subfile type, 4 marks a transparency mask and 2 a page of a multi-page file.
    // Together they give the 6 that the mask test expects in newSubfileType.
    spec.subfileType = 4 | 2;
    return spec;
}

// Fills every sample with one value, a byte per sample, as the layer tests look at the records and
// not at the pixels.
Page PageOf(const PageSpec& spec, int fill = 100)
{
    return {spec,
            Rows(spec.height, spec.width * spec.samples, [&](quint32, quint32) { return quint8(fill); })};
}

std::vector<TIFFLayerStruct> Records(const QByteArray& bytes)
{
    // QBuffer needs an array it may write to, and the copy must outlive the device that points at
    // it.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    PContainerNode root;
    // The metadata has to be read first: it fills the root node from which GetLayerInfo then
    // builds the records.
    file.ReadMetaData(root);
    std::vector<TIFFLayerStruct> records;
    file.GetLayerInfo(records, root);
    return records;
}

const ChannelSet kRgb(3, ChannelRed, ChannelGreen, ChannelBlue);
// A page's own blend channels: its colours and its alpha.
const ChannelSet kRgba(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);

TEST(TiffLayerInfoTest, PagesWithoutDirectoryGiveNumberedEntriesWithTheLastSelected)
{
    // three RGB pages, no private directory
    const auto records = Records(BuildTiff({PageOf(Rgb()), PageOf(Rgb()), PageOf(Rgb())}));
    ASSERT_EQ(records.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TIFFLayerStruct& r = records[size_t(i)];
        EXPECT_EQ(r.layerId, i + 1);
        EXPECT_EQ(r.name, QStringLiteral("Layer %1").arg(i + 1));
        EXPECT_EQ(r.layerType, 1);
        EXPECT_FLOAT_EQ(r.opacity, 1.0f);
        EXPECT_EQ(r.blendModeKey, 2);
        EXPECT_EQ(r.blendChannels, kRgba);
        // With no directory to say which layer is selected, the last page gets the mark.
        EXPECT_EQ(r.selected, i == 2);
        EXPECT_TRUE(TIFFLayerStruct::IfPage(r));
        EXPECT_NE(r.pageOffset, 0u);
    }
}

TEST(TiffLayerInfoTest, MaskPageAddsMaskAndThumbnailPageIsSkipped)
{
    // page, page, mask page, thumbnail page
    const auto records =
        Records(BuildTiff({PageOf(Rgb(2)), PageOf(Rgb(2)), PageOf(GrayMask()), PageOf(Rgb(1))}));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].blendChannels, kRgba);
    // The mask page follows the second page, so it is that record, not the first, which gains
    // ChannelMask. The mask page still keeps a record of its own, while the thumbnail gets none.
    EXPECT_EQ(records[1].blendChannels,
              ChannelSet(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask));
    EXPECT_EQ(records[2].newSubfileType, 6u);
    EXPECT_EQ(records[2].layerId, 3) << "the thumbnail page does not advance the counter";
}

TEST(TiffLayerInfoTest, DirectoryRecordsPlaceGroupsBeforeTheirLayers)
{
    // group 10, raster owned by 10 with blend channels, raster at the top without
    TIFFLayerRecordFields group;
    group.layerId = 10;
    group.layerType = 0;
    group.name = "Group";
    group.newSubfileType = 0;
    group.opacity = 0.5;
    TIFFLayerRecordFields inner;
    inner.layerId = 11;
    inner.ownerId = 10;
    inner.name = "Sky";
    inner.blendChannels = Bytes({2, 3, 4, 200});
    inner.sourceRange = Bytes({10, 20, 230, 250});
    inner.locks = 4;
    TIFFLayerRecordFields top;
    top.layerId = 12;
    top.name = QByteArray("Überschrift und mehr");
    top.selected = 1;
    // Three records face two pages. The group takes no page and keeps offset 0, so the two raster
    // records get one page each, which the last check confirms by their different offsets.
    const QByteArray file = WithPrivateDirectory(BuildTiff({PageOf(Rgb(2, true)), PageOf(Rgb(2))}),
                                                 {RecordTags(group), RecordTags(inner), RecordTags(top)});
    const auto records = Records(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].layerType, 0);
    EXPECT_EQ(records[0].layerId, 10);
    EXPECT_EQ(records[0].name, QStringLiteral("Group"));
    EXPECT_FLOAT_EQ(records[0].opacity, 0.5f);
    EXPECT_EQ(records[0].pageOffset, 0u);
    EXPECT_EQ(records[1].ownerId, 10);
    EXPECT_EQ(records[1].name, QStringLiteral("Sky"));
    EXPECT_EQ(records[1].blendChannels, kRgb) << "bytes above 24 name no channel";
    EXPECT_EQ(records[1].blendSourceRange, (std::array<quint8, 4>{{10, 20, 230, 250}}));
    EXPECT_EQ(records[1].locks, 4);
    EXPECT_FALSE(records[1].selected);
    EXPECT_EQ(records[2].name, QString::fromUtf8("Überschrift und mehr"));
    EXPECT_EQ(records[2].blendChannels, ChannelSet()) << "no LayerBlendChannels: an empty set";
    EXPECT_TRUE(records[2].selected);
    EXPECT_NE(records[1].pageOffset, records[2].pageOffset);
}

std::vector<PDataNode> ArtisticTags(std::vector<PDataNode> extra)
{
    TIFFLayerRecordFields fields;
    fields.layerType = 6;
    fields.layerId = 1;
    fields.name = "Art";
    std::vector<PDataNode> tags = RecordTags(fields);
    tags.insert(tags.end(), extra.begin(), extra.end());
    return tags;
}

// Builds the tag from the first value and appends the rest, while the count is declared at once
// for all of them. The list must not be empty, because front() is called on it. Type 10 is TIFF's
// signed rational, which the negative component needs.
PDataNode Colour(quint16 id, std::vector<double> values)
{
    PDataNode node = Tag(id, 10, quint32(values.size()), values.front());
    for (size_t i = 1; i < values.size(); ++i)
        node.AddValue(values[i]);
    return node;
}

TEST(TiffLayerInfoTest, ArtisticColoursReadThreeOrFiveComponents)
{
    // colour 1 with count 3, colour 2 with count 7, in a big-endian file
    PageSpec spec = Rgb(2, true);
    // Only the TIFF structure changes its byte order. The channel blob below is still written with
    // Le32, so reading it in the file's order would give a wrong size instead of 8 x 8.
    spec.bigEndian = true;
    const QByteArray channel = ChannelHeader(0x18, 8, 8) + Bytes({0x08, 0x42});
    const QByteArray file = WithPrivateDirectory(
        BuildTiff({PageOf(spec)}), {ArtisticTags({Tag(61473, 5, 1, 0.25), Colour(61477, {50, 10, 20}),
                                                  Colour(61478, {60, 5, -5, 0.5, 0.9, 0.1, 0.2}),
                                                  Tag(61480, 1, quint32(channel.size()), channel)})});
    const auto records = Records(file);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(records[0].artisticData);
    const ArtisticLayer::sDataHolder& data = *records[0].artisticData.constData();
    EXPECT_FLOAT_EQ(data.textureScale, 0.25f);
    EXPECT_FLOAT_EQ(data.colorTrans, 0.5f) << "a missing tag keeps the default";
    EXPECT_FLOAT_EQ(data.backColor1.components()[3], 0.0f) << "count 3: alpha reads as 0";
    // The fourth of the seven values, 0.5, is the alpha. With three values there is no fourth,
    // hence the 0 above.
    EXPECT_FLOAT_EQ(data.backColor2.components()[3], 0.5f);
    ASSERT_TRUE(data.paintBump);
    EXPECT_EQ(data.paintBump.constData()->size(), (SizeT<int>{8, 8}));
    EXPECT_EQ(Elements<quint8>(*data.paintBump.constData())[63], 0x42)
        << "blobs stay little-endian in MM files";
}

TEST(TiffLayerInfoTest, ZeroByteBlobRaisesReadError)
{
    // The tag is present but has a count of 0. That is an error for the whole call, unlike a tag
    // that is absent, which leaves the default in place.
    const QByteArray file = WithPrivateDirectory(BuildTiff({PageOf(Rgb(2, true))}),
                                                 {ArtisticTags({Tag(61481, 1, 0, QByteArray())})});
    EXPECT_EQ(ErrorOf([&] { Records(file); }), QStringLiteral("Read error!"));
}

} // namespace
