// The layer and mask section: records read from built bytes (masks, blending
// ranges, names, tagged blocks, PSB widths, damaged records), the writer's
// worked lengths, and records with their channels written and read back.
#include "formats/psd/tests/PsdTestSupport.h"

#include "document/compositing/cSceneGraph.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "formats/psd/FileFormatPSD.h"
#include "formats/psd/tests/DeflatedMergedImage.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

constexpr quint32 K(const char (&k)[5])
{
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

// One record as the file stores it; the extra data is assembled from the
// parts so that a test changes only what it is about.
struct RecordBytes
{
    int top = 0, left = 0, bottom = 1, right = 1;
    std::vector<std::pair<qint16, quint64>> channels{{-1, 2}, {0, 2}, {1, 2}, {2, 2}};
    quint32 signature = K("8BIM");
    quint32 key = K("norm");
    quint8 opacity = 255, clipping = 0, flags = 0;
    QByteArray mask = Bytes().U32(0).data;
    QByteArray ranges = Bytes().U32(0).data;
    QByteArray name = Bytes().U8(3).Raw("abc").data;
    QByteArray blocks;

    QByteArray Build(quint16 version) const
    {
        Bytes b;
        b.U32(quint32(top)).U32(quint32(left)).U32(quint32(bottom)).U32(quint32(right));
        b.U16(quint16(channels.size()));
        for (const auto& [id, length] : channels) {
            b.U16(quint16(id));
            if (version == 2) b.U32(quint32(length >> 32));
            b.U32(quint32(length));
        }
        b.U32(signature).U32(key).U8(opacity).U8(clipping).U8(flags).U8(0);
        const QByteArray extra = mask + ranges + name + blocks;
        b.U32(quint32(extra.size())).Raw(extra);
        return b.data;
    }
};

QByteArray Block(const char (&key)[5], const QByteArray& data)
{
    return Bytes().U32(K("8BIM")).U32(K(key)).U32(quint32(data.size())).Raw(data).data;
}

QByteArray Wide(quint16 version, quint64 v)
{
    return version == 2 ? Bytes().U32(quint32(v >> 32)).U32(quint32(v)).data : Bytes().U32(quint32(v)).data;
}

// The whole section around a layer info body (count, records, channel data).
QByteArray Section(quint16 version, const QByteArray& body, const QByteArray& additional = QByteArray())
{
    const QByteArray info = Wide(version, quint64(body.size())) + body;
    const QByteArray content = info + Bytes().U32(0).data + additional;
    return Wide(version, quint64(content.size())) + content;
}

QByteArray Body(qint16 count, const std::vector<RecordBytes>& records, quint16 version,
                const QByteArray& channelData = QByteArray())
{
    Bytes b;
    b.U16(quint16(count));
    for (const RecordBytes& r : records)
        b.Raw(r.Build(version));
    // Every channel without data: its compression word alone.
    if (channelData.isNull())
        for (const RecordBytes& r : records)
            for (size_t c = 0; c < r.channels.size(); ++c)
                b.U16(0);
    return b.Raw(channelData).data;
}

struct Layered : Memory
{
    Layered(const QByteArray& section, quint16 version = 1, ColorSpace space = ColorSpaceRGB,
            ChannelType type = ChannelTypeUInt8)
        : Memory(section, version)
    {
        psd->m_colorSpace = space;
        psd->m_channelType = type;
        psd->m_depth = type == ChannelTypeUInt8 ? 8 : type == ChannelTypeUInt16 ? 16 : 32;
    }
    bool Read() { return psd->ReadLayerAndMaskInfo(0); }
    const PSDLayerStruct& Record(size_t i) const { return psd->m_layers.at(i); }
};

TEST(PsdLayerRecord, DefaultsAndCopiesThatShareRasters)
{
    const PSDLayerStruct record;
    EXPECT_EQ(record.blendMode, LayerCombiner::Normal);
    EXPECT_EQ(record.opacity, 1.0f);
    EXPECT_TRUE(record.grayRanges == BlendingRanges());
    EXPECT_EQ(BlendingRanges().values, (std::array<quint8, 8>{{0, 0, 255, 255, 0, 0, 255, 255}}));
    ASSERT_EQ(record.channelRanges.size(), 4u);
    for (const BlendingRanges& r : record.channelRanges)
        EXPECT_TRUE(r == BlendingRanges());
    EXPECT_TRUE(record.channels.empty());
    EXPECT_EQ(record.maskBounds.right - record.maskBounds.left, 0);
    EXPECT_EQ(record.nameSource, 0u);
    EXPECT_EQ(record.sectionType, 0u);
    EXPECT_FALSE(bool(record.textData));

    PSDLayerStruct source;
    ChannelStruct entry;
    entry.data = SmartPtr<DataChannel>(new DataChannel(SizeT<int>(2, 2), ChannelTypeUInt8));
    source.channels.push_back(entry);
    entry.data = SmartPtr<DataChannel>();
    const PSDLayerStruct copy = source;
    EXPECT_EQ(copy.channels[0].data.get(), source.channels[0].data.get());
    EXPECT_EQ(source.channels[0].data->refCount(), 2);
    EXPECT_TRUE(copy.textData.sameNode(source.textData));
    // Two default records do not share one tree.
    EXPECT_FALSE(PSDLayerStruct().textData.sameNode(source.textData));
}

TEST(PsdLayerRead, RecordFieldsFlagsAndTaggedBlocks)
{
    RecordBytes r;
    r.top = 2, r.left = 3, r.bottom = 12, r.right = 23;
    r.key = K("mul ");
    r.opacity = 128, r.clipping = 1, r.flags = 0x01 | 0x02;
    r.blocks = Block("lnsr", Bytes().U32(K("bgnd")).data) + Block("lspf", Bytes().U32(0x2).data) +
               Block("brst", Bytes().U32(2).U32(0).data) + Block("lyid", Bytes().U32(77).data) +
               Block("xxxx", Bytes().U32(1).data);
    Layered m(Section(1, Body(1, {r}, 1)));
    ASSERT_TRUE(m.Read());
    ASSERT_EQ(m.psd->m_layers.size(), 1u);
    const PSDLayerStruct& rec = m.Record(0);
    EXPECT_EQ(rec.bounds.left, 3);
    EXPECT_EQ(rec.bounds.bottom, 12);
    EXPECT_EQ(rec.offset.x, 3);
    EXPECT_EQ(rec.offset.y, 2);
    EXPECT_EQ(rec.blendMode, LayerCombiner::Multiply);
    EXPECT_FLOAT_EQ(rec.opacity, 128.0f / 255.0f);
    EXPECT_EQ(rec.clipping, 1);
    EXPECT_EQ(rec.name.toStdString(), "abc");
    EXPECT_EQ(rec.nameSource, K("bgnd"));
    // "lspf" replaces the locks that flag 0x01 gave; hidden: not visible.
    EXPECT_EQ(rec.locks, 2u);
    EXPECT_EQ(rec.state, 0u);
    EXPECT_EQ(rec.blendRestrictions, (std::set<quint32>{0, 2}));
    // "lyid" counts only when the file selects layers.
    EXPECT_EQ(rec.layerId, 0);
    ASSERT_EQ(rec.channels.size(), 4u);
    EXPECT_EQ(rec.channels[0].channel, ChannelAlpha);
    EXPECT_EQ(rec.channels[3].channel, ChannelBlue);
    EXPECT_EQ(m.psd->m_mergedImagePosition, quint64(m.data.size()));

    Layered selected(Section(1, Body(1, {r}, 1)));
    selected.psd->m_activeLayers.insert(77);
    ASSERT_TRUE(selected.Read());
    EXPECT_EQ(selected.Record(0).layerId, 77);
}

TEST(PsdLayerRead, OnlyTheBottomColourOnlyRecordIsTheBackgroundAndCountMayBeNegative)
{
    RecordBytes background;
    background.channels = {{0, 2}, {1, 2}, {2, 2}};
    background.name = Bytes().U8(7).Raw("Ignored").data;
    RecordBytes named = background;
    named.blocks = Block("luni", Bytes().U32(2).U16('H').U16('i').data);
    // Opaque layers above the bottom one, as some writers store every layer.
    RecordBytes opaque = background;
    opaque.name = Bytes().U8(2).Raw("L2 ").data; // padded to a multiple of four with its length byte
    for (qint16 count : {3, -3}) {
        Layered m(Section(1, Body(count, {background, named, opaque}, 1)));
        ASSERT_TRUE(m.Read()) << count;
        ASSERT_EQ(m.psd->m_layers.size(), 3u) << count;
        EXPECT_EQ(m.Record(0).name.toStdString(), "Background");
        EXPECT_EQ(m.Record(0).locks, 5u);
        EXPECT_EQ(m.Record(1).name.toStdString(), "Hi");
        EXPECT_EQ(m.Record(1).layerId, 1);
        EXPECT_EQ(m.Record(1).locks, 0u);
        EXPECT_EQ(m.Record(2).name.toStdString(), "L2");
        EXPECT_EQ(m.Record(2).locks, 0u);
    }
}

TEST(PsdLayerRead, MaskDataReadsEighteenBytesAndSkipsTheRest)
{
    RecordBytes r;
    r.mask = Bytes().U32(36).U32(1).U32(2).U32(5).U32(7).U8(255).U8(0x02).Zeros(18).data;
    Layered m(Section(1, Body(1, {r}, 1)));
    ASSERT_TRUE(m.Read());
    const PSDLayerStruct& rec = m.Record(0);
    EXPECT_EQ(rec.maskBounds.top, 1);
    EXPECT_EQ(rec.maskBounds.left, 2);
    EXPECT_EQ(rec.maskBounds.bottom, 5);
    EXPECT_EQ(rec.maskBounds.right, 7);
    EXPECT_EQ(rec.maskColor, 255);
    EXPECT_EQ(rec.maskFlags, 0x02);
    // Visible, and the mask is linked (flag 0x01 clear).
    EXPECT_EQ(rec.state, 3u);
    EXPECT_EQ(rec.name.toStdString(), "abc");
}

TEST(PsdLayerRead, BlendingRangesByLength)
{
    auto ranges = [](int entries, int extra) {
        Bytes b;
        b.U32(quint32(entries * 8 + extra));
        b.U8(200).U8(100).U8(50).U8(255).U8(0).U8(0).U8(255).U8(255);
        for (int k = 1; k < entries; ++k)
            b.U8(quint8(k)).U8(quint8(k)).U8(254).U8(254).U8(0).U8(0).U8(255).U8(255);
        return b.Zeros(extra).data;
    };
    struct Case
    {
        int entries, extra;
        size_t size;
        int read;
    };
    // 48 bytes: gray and 5 channels; 24: gray and 2; 44: gray, the rest skipped.
    for (const Case& c : {Case{6, 0, 5, 5}, Case{3, 0, 4, 2}, Case{5, 4, 4, 0}}) {
        RecordBytes r;
        r.ranges = ranges(c.entries, c.extra);
        Layered m(Section(1, Body(1, {r}, 1)));
        ASSERT_TRUE(m.Read());
        const PSDLayerStruct& rec = m.Record(0);
        SCOPED_TRACE(c.entries * 8 + c.extra);
        EXPECT_EQ(rec.grayRanges.values, (std::array<quint8, 8>{{50, 50, 50, 255, 0, 0, 255, 255}}));
        ASSERT_EQ(rec.channelRanges.size(), c.size);
        for (size_t k = 0; k < c.size; ++k) {
            const bool read = int(k) < c.read;
            EXPECT_EQ(rec.channelRanges[k][0], read ? k + 1 : 0u) << k;
            EXPECT_EQ(rec.channelRanges[k][3], read ? 254 : 255) << k;
        }
        EXPECT_EQ(rec.name.toStdString(), "abc");
    }
}

TEST(PsdLayerRead, SectionDividerOfLengthSixteenSetsOnlyItsType)
{
    RecordBytes open;
    open.blocks = Block("lsct", Bytes().U32(1).U32(K("8BIM")).U32(K("mul ")).U32(0).data) +
                  Block("lnsr", Bytes().U32(K("lset")).data);
    RecordBytes closed;
    closed.blocks = Block("lsct", Bytes().U32(2).U32(K("8BIM")).U32(K("pass")).data);
    Layered m(Section(1, Body(2, {open, closed}, 1)));
    ASSERT_TRUE(m.Read());
    EXPECT_EQ(m.Record(0).sectionType, 1u);
    EXPECT_EQ(m.Record(0).blendMode, LayerCombiner::Normal);
    EXPECT_EQ(m.Record(0).nameSource, K("lset"));
    EXPECT_EQ(m.Record(1).sectionType, 2u);
    EXPECT_EQ(m.Record(1).blendMode, LayerCombiner::PassThrough);
}

TEST(PsdLayerRead, PsbEntriesAndTheSixteenBitBlock)
{
    // A 16-bit PSB: an empty layer info, then "Lr16" with an 8-byte length,
    // holding one record with 10-byte channel entries and 4-byte block lengths.
    RecordBytes r;
    r.channels = {{-1, 2}, {0, 2}};
    r.blocks = Block("lnsr", Bytes().U32(K("layr")).data);
    const QByteArray body = Body(1, {r}, 2);
    QByteArray lr16 = Bytes().U32(K("8BIM")).U32(K("Lr16")).data + Wide(2, quint64(body.size())) + body;
    while (lr16.size() % 4)
        lr16.append('\0');
    const QByteArray content = Wide(2, 0) + Bytes().U32(0).data + lr16;
    Layered m(Wide(2, quint64(content.size())) + content, 2, ColorSpaceGray, ChannelTypeUInt16);
    ASSERT_TRUE(m.Read());
    ASSERT_EQ(m.psd->m_layers.size(), 1u);
    EXPECT_EQ(m.Record(0).channels[1].channel, ChannelGray);
    EXPECT_EQ(m.Record(0).nameSource, K("layr"));
    EXPECT_EQ(m.Record(0).channels[0].data->type(), ChannelTypeUInt16);
}

TEST(PsdLayerRead, DamagedRecordsEndTheWalkBeforeAllocating)
{
    RecordBytes good;
    RecordBytes huge;
    huge.right = 40000;
    RecordBytes badMask;
    badMask.mask = Bytes().U32(20).U32(5).U32(5).U32(1).U32(1).U8(0).U8(0).U16(0).data;
    RecordBytes longRanges;
    longRanges.ranges = Bytes().U32(4000).data;
    RecordBytes noSignature;
    noSignature.signature = K("8BIX");
    for (const RecordBytes& bad : {huge, badMask, longRanges, noSignature}) {
        Layered m(Section(1, Body(2, {good, bad}, 1)));
        EXPECT_TRUE(m.Read());
        EXPECT_EQ(m.psd->m_layers.size(), 1u);
        EXPECT_EQ(m.psd->m_mergedImagePosition, quint64(m.data.size()));
    }
    // A "luni" count beyond its block ends the section; the records before stay.
    RecordBytes badName;
    badName.blocks = Block("luni", Bytes().U32(0x7fffffff).data);
    Layered m(Section(1, Body(2, {good, badName}, 1)));
    EXPECT_FALSE(m.Read());
    EXPECT_EQ(m.psd->m_layers.size(), 1u);
    // An empty section leaves the records alone.
    Layered empty(Bytes().U32(0).data);
    EXPECT_FALSE(empty.Read());
    EXPECT_EQ(empty.psd->m_mergedImagePosition, 4u);
}

// Inverted bounds stay records (fill layers are written that way) whatever
// their span: the raster is computed wide and is empty, where an int
// difference of the two fields would wrap.
TEST(PsdLayerRead, InvertedBoundsOfAnySpanGiveAnEmptyRaster)
{
    const int far = int(0x80000002u);
    struct Case
    {
        const char* name;
        int top, left, bottom, right;
        SizeT<int> raster;
    } cases[] = {
        {"right far before left", 0, 9472, 1, far, SizeT<int>(0, 1)},
        {"bottom far above top", 9472, 0, far, 1, SizeT<int>(1, 0)},
        {"both", 9472, 9472, far, far, SizeT<int>(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes r;
        r.top = c.top, r.left = c.left, r.bottom = c.bottom, r.right = c.right;
        for (quint16 version : {1, 2}) {
            Layered m(Section(version, Body(1, {r}, version)), version);
            ASSERT_TRUE(m.Read()) << version;
            ASSERT_EQ(m.psd->m_layers.size(), 1u);
            for (const ChannelStruct& channel : m.Record(0).channels)
                EXPECT_EQ(channel.data->size(), c.raster) << version;
        }
    }
}

// Every entry is a channel of its layer's raster whatever its length: the
// rasters' tiles are weighed against the file before any is made. A file
// of a few hundred bytes may hold 2^20 tiles of layer and channels.
TEST(PsdLayerRead, RastersBeyondWhatTheFileHoldsAreRefusedBeforeAllocating)
{
    struct Case
    {
        const char* name;
        int side;
        int entries;
        bool refused;
    } cases[] = {
        {"a small layer", 4000, 4, false},
        {"2^18 tiles, layer and three channels", 32768, 3, false},
        {"2^18 tiles, layer and four channels", 32768, 4, true},
        {"the largest raster, sixty entries", 300000, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes r;
        r.bottom = c.side, r.right = c.side;
        r.channels.assign(size_t(c.entries), {0, 0});
        r.channels[0].first = -1;
        Layered m(Section(2, Body(1, {r}, 2, QByteArray(""))), 2, ColorSpaceGray);
        EXPECT_EQ(m.Read(), !c.refused);
        ASSERT_EQ(m.psd->m_layers.size(), 1u);
        EXPECT_EQ(m.psd->m_mergedImagePosition, quint64(m.data.size()));
        if (c.refused) {
            EXPECT_EQ(m.psd->m_layerSectionError, QStringLiteral("Damaged file!"));
            EXPECT_FALSE(m.Record(0).channels.back().data);
        } else {
            EXPECT_TRUE(m.psd->m_layerSectionError.isEmpty());
            EXPECT_EQ(m.Record(0).channels.back().data->size(), SizeT<int>(c.side, c.side));
        }
    }
}

// Each block of records makes the rasters of every record read so far again:
// the blocks of one section share the file's allowance.
TEST(PsdLayerRead, RepeatedRecordBlocksShareTheRasterAllowance)
{
    RecordBytes r;
    r.bottom = 32768, r.right = 32768;
    r.channels = {{0, 0}};
    auto block = [](const QByteArray& body) {
        QByteArray b = Bytes().U32(K("8BIM")).U32(K("Lr16")).data + Wide(2, quint64(body.size())) + body;
        while (b.size() % 4)
            b.append('\0');
        return b;
    };
    // A layer and its channel: 2^19 tiles a block.
    for (int blocks : {2, 3}) {
        QByteArray content = Wide(2, 0) + Bytes().U32(0).data + block(Body(1, {r}, 2, QByteArray("")));
        for (int k = 1; k < blocks; ++k)
            content += block(Body(0, {}, 2, QByteArray("")));
        Layered m(Wide(2, quint64(content.size())) + content, 2, ColorSpaceGray, ChannelTypeUInt16);
        EXPECT_EQ(m.Read(), blocks == 2) << blocks;
        EXPECT_EQ(m.psd->m_layerSectionError.isEmpty(), blocks == 2) << blocks;
    }
}

// A gray 8-bit document of layers without pixels whose masks reveal all: no
// rectangle, no rows, colour 255.
QByteArray RevealAllRecords(int layers, quint16 version)
{
    RecordBytes r;
    r.bottom = 0, r.right = 0;
    r.channels = {{-1, 2}, {0, 2}, {-2, 2}};
    r.mask = Bytes().U32(20).U32(0).U32(0).U32(0).U32(0).U8(255).U8(0).U16(0).data;
    return Section(version, Body(qint16(layers), std::vector<RecordBytes>(size_t(layers), r), version));
}

// Each record with a mask entry gets a mask raster of the whole document when
// its layer is built. Masks that hold no rows are their colour around zeros
// over their rectangle and share one raster per colour and rectangle, so any
// number of masks that reveal all cost one table of the document; every other
// mask costs a table of its own, and those tables may hold together 2^28 tile
// references (4,096 rasters of a 16,384-pixel square, which is 2^16 tiles) or
// those of 64 rasters of a larger document. A valid file past that is too
// large to open, never damaged.
TEST(PsdLayerRead, MaskRastersCostATableEachUnlessTheyHoldNoRows)
{
    const int side = 16384;
    Bytes zip;
    zip.data = DeflatedMergedImage(side);
    // As a writer of PackBits stores it: 256 bytes a row.
    Bytes packBits;
    packBits.U16(1);
    for (int y = 0; y < side; ++y)
        packBits.U16(256);
    QByteArray row;
    for (int k = 0; k < side / 128; ++k)
        row.append(char(0x81)).append('\0');
    for (int y = 0; y < side; ++y)
        packBits.Raw(row);
    enum Masks
    {
        RevealAll,       // no rectangle, no rows, colour 255
        OnePixel,        // a pixel with a row of its own, each at another place
        RowlessApart,    // a pixel without rows, each at another place
        RowlessTogether, // a pixel without rows, all at one place
        NoMask
    };
    struct Case
    {
        const char* name;
        int layers;
        Masks masks;
        const QByteArray* merged;
        quint16 version;
        int docSide;
        bool tooLarge;
        // Layers of a pixel on the document, under their masks: the
        // composite gives each whose mask may hide it a cache of the
        // document, a table for the gray and the alpha channel.
        bool onDocument = false;
    } const cases[] = {
        // Every layer keeps a thumbnail of 256 x 256 pixels, 256 KiB, and
        // every mask raster its table of 512 KiB and a thumbnail: 2 GiB
        // hold 8,192 layers, 2,048 masks of their own or 1,024 such masks
        // that weigh their layers' pixels with a cache of 1 MiB each.
        {"8,192 layers of a pixel: their thumbnails fill the allowance", 8192, NoMask, nullptr, 1, side,
         false, true},
        {"8,193 of them: a valid file just past", 8193, NoMask, nullptr, 1, side, true, true},
        {"64 masks that reveal all beside a deflated merged image", 64, RevealAll, &zip.data, 1, side, false},
        {"65 of them: a valid file that was refused as damaged", 65, RevealAll, &zip.data, 1, side, false},
        {"two hundred of them and no merged image", 200, RevealAll, nullptr, 1, side, false},
        {"64 of them beside a PackBits merged image", 64, RevealAll, &packBits.data, 1, side, false},
        {"65 of them beside a PackBits merged image", 65, RevealAll, &packBits.data, 1, side, false},
        {"2,048 masks of a pixel each: a table and two thumbnails each", 2048, OnePixel, nullptr, 1, side,
         false},
        {"2,049 masks of a pixel each: a valid file just past", 2049, OnePixel, nullptr, 1, side, true},
        {"4,096 masks of a pixel each", 4096, OnePixel, nullptr, 1, side, true},
        {"4,097 masks without rows, each at another place", 4097, RowlessApart, nullptr, 1, side, true},
        {"4,097 masks without rows at one place", 4097, RowlessTogether, nullptr, 1, side, false},
        {"64 masks of a pixel each on a PSB of the largest side", 64, OnePixel, nullptr, 2, 300000, false},
        {"65 of them: a valid file just past", 65, OnePixel, nullptr, 2, 300000, true},
        {"4,097 layers of a pixel under masks that reveal all", 4097, RevealAll, nullptr, 1, side, false,
         true},
        {"1,024 layers of a pixel under masks of a pixel: a table, two thumbnails and a cache of two each",
         1024, OnePixel, nullptr, 1, side, false, true},
        {"1,025 of them: a valid file just past", 1025, OnePixel, nullptr, 1, side, true, true},
        {"1,365 of them", 1365, OnePixel, nullptr, 1, side, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordBytes> records;
        Bytes data;
        for (int i = 0; i < c.layers; ++i) {
            // Layers without pixels: each record makes its mask raster and
            // the raster of its mask entry.
            RecordBytes r;
            const bool rows = c.masks == OnePixel;
            r.channels = {{-1, 2}, {0, 2}};
            if (c.masks != NoMask) r.channels.push_back({-2, rows ? 3 : 2});
            const int x = c.masks == RowlessTogether ? 0 : i % 128 * 128;
            const int y = c.masks == RowlessTogether ? 0 : i / 128 * 128;
            if (c.onDocument)
                r.top = y, r.left = x, r.bottom = y + 1, r.right = x + 1;
            else
                r.bottom = 0, r.right = 0;
            Bytes mask;
            mask.U32(20);
            if (c.masks == RevealAll)
                mask.U32(0).U32(0).U32(0).U32(0);
            else
                mask.U32(quint32(y)).U32(quint32(x)).U32(quint32(y + 1)).U32(quint32(x + 1));
            if (c.masks != NoMask) r.mask = mask.U8(255).U8(0).U16(0).data;
            records.push_back(r);
            data.U16(0).U16(0);
            if (c.masks != NoMask) data.U16(0);
            if (rows) data.U8(0x80);
        }
        const QByteArray section = Section(c.version, Body(qint16(c.layers), records, c.version, data.data));
        Layered m(section + (c.merged ? *c.merged : QByteArray()), c.version, ColorSpaceGray);
        m.psd->m_width = m.psd->m_height = quint32(c.docSide);
        EXPECT_EQ(m.Read(), !c.tooLarge);
        EXPECT_EQ(m.psd->m_layerSectionError.toStdString(),
                  c.tooLarge ? "The picture is too large to open!" : "");
    }
}

// The file above with 65 such masks, opened whole: every layer's mask is one
// raster of the document that reveals all.
TEST(PsdLayerFile, SixtyFiveMasksThatRevealAllOpenAsOneSharedRaster)
{
    const int side = 16384;
    QByteArray bytes = Bytes().Raw("8BPS").U16(1).Zeros(6).U16(1).U32(side).U32(side).U16(8).U16(1).data;
    bytes += Bytes().U32(0).U32(0).data + RevealAllRecords(65, 1) + DeflatedMergedImage(side);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const FileFormatPSD format;
    snapshots_t snapshots;
    ASSERT_TRUE(format.LoadData(&device, snapshots, nullptr)) << format.LastError().toStdString();
    const DocumentData& doc = *snapshots.snapshots.front().document;
    ASSERT_EQ(doc.root()->children().size(), 65u);
    const DataChannel* shared = doc.root()->children().front()->mask().constData();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->size(), SizeT<int>(side, side));
    quint8 value = 0;
    EXPECT_TRUE(shared->isMonotone(&value));
    EXPECT_EQ(value, 255);
    for (const auto& layer : doc.root()->children())
        EXPECT_EQ(layer->mask().constData(), shared);
}

// Layers of a pixel on a large document, under masks that reveal all, or
// hold a pixel of their own over the layer's at 0 or half way, opened and
// composited as the window shows them: a mask that reveals all composes as no
// mask and one that hides all of its layer shows nothing, so only the layers
// whose masks weigh their pixels get a cache of the document (a table of its
// tiles for the gray and the alpha channel), and the merge shows each layer
// as its mask lets it.
TEST(PsdLayerFile, MasksThatRevealOrHideAllCostTheCompositeNoCache)
{
    const int side = 4096, revealing = 40, hiding = 1, halving = 2;
    std::vector<RecordBytes> records;
    Bytes data;
    for (int i = 0; i < revealing + hiding + halving; ++i) {
        const bool rows = i >= revealing;
        const int x = i * 64, y = i * 64;
        RecordBytes r;
        r.top = y, r.left = x, r.bottom = y + 1, r.right = x + 1;
        r.channels = {{-1, 3}, {0, 3}, {-2, rows ? 3 : 2}};
        Bytes mask;
        mask.U32(20);
        if (rows)
            mask.U32(quint32(y)).U32(quint32(x)).U32(quint32(y + 1)).U32(quint32(x + 1));
        else
            mask.U32(0).U32(0).U32(0).U32(0);
        r.mask = mask.U8(255).U8(0).U16(0).data;
        records.push_back(r);
        data.U16(0).U8(255).U16(0).U8(200).U16(0);
        if (rows) data.U8(i < revealing + hiding ? 0 : 0x80);
    }
    QByteArray bytes = Bytes().Raw("8BPS").U16(1).Zeros(6).U16(1).U32(side).U32(side).U16(8).U16(1).data;
    bytes += Bytes().U32(0).U32(0).data + Section(1, Body(qint16(records.size()), records, 1, data.data)) +
             DeflatedMergedImage(side);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const FileFormatPSD format;
    snapshots_t snapshots;
    ASSERT_TRUE(format.LoadData(&device, snapshots, nullptr)) << format.LastError().toStdString();
    const shared_ptr<DocumentData>& document = snapshots.snapshots.front().document;
    ASSERT_EQ(document->root()->children().size(), records.size());

    Qorva::Document::Detail::cSceneGraph graph;
    graph.BuildTree(document, 0, document->activeLayers());
    graph.UpdateInitLayerPtr();
    graph.Validate();
    qint64 cacheTiles = 0;
    for (const auto& layer : document->root()->children()) {
        const Qorva::Document::Detail::cBaseNodeSG* node = graph.LayerNode(layer->id());
        ASSERT_TRUE(node);
        const PixelPlane& cache = node->cache;
        for (const Channel id : cache.channelSet(ChannelFilter(7)))
            cacheTiles += cache.channelReadOnly(id)->tileCount();
    }
    const qint64 documentTiles = qint64(side / DataChannel::TileSide) * (side / DataChannel::TileSide);
    EXPECT_EQ(cacheTiles, halving * 2 * documentTiles);
    const PixelPlane& merged = graph.result;
    const auto alphaAt = [&](int i) {
        return merged.channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(i * 64, i * 64));
    };
    EXPECT_EQ(merged.channelReadOnly(ChannelGray)->getElementT<quint8>(PointT<int>(0, 0)), 200);
    EXPECT_EQ(alphaAt(0), 255);
    EXPECT_EQ(alphaAt(revealing - 1), 255);
    EXPECT_EQ(alphaAt(revealing), 0);
    EXPECT_NEAR(alphaAt(revealing + hiding), 128, 1);
    EXPECT_EQ(merged.channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(1, 1)), 0);
}

TEST(PsdLayerRead, ChannelRowsStopAtTheStatedLength)
{
    // A 2 x 2 record: its transparency channel states 4 bytes (code and two
    // samples) of raw data, the gray channel follows it.
    RecordBytes r;
    r.bottom = 2, r.right = 2;
    r.channels = {{-1, 4}, {0, 6}};
    const QByteArray data = Bytes().U16(0).U8(9).U8(8).U16(0).Raw(Hex("01020304")).data;
    Layered m(Section(1, Body(1, {r}, 1, data)), 1, ColorSpaceGray);
    ASSERT_TRUE(m.Read());
    std::vector<quint8> alpha(4), gray(4);
    getData(*m.Record(0).channels[0].data, RectT<int>(0, 0, 2, 2), alpha.data(), 2);
    getData(*m.Record(0).channels[1].data, RectT<int>(0, 0, 2, 2), gray.data(), 2);
    EXPECT_EQ(alpha, (std::vector<quint8>{9, 8, 0, 0}));
    EXPECT_EQ(gray, (std::vector<quint8>{1, 2, 3, 4}));
}

TEST(PsdLayerFile, EightElementBlocksFileGivesItsTwoRecords)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    QFile file(PsdFixtures() + "2layer_8ele_tblocks.psd");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PsdFileStruct psd(&file, 1);
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.m_resourcesPosition, PContainerNode(QByteArray("root")));
    psd.ReadLayerAndMaskInfo(psd.m_layerAndMaskPosition);
    EXPECT_EQ(psd.m_layers.size(), 2u);
}

// Writing.

TEST(PsdLayerWrite, EightBitDocumentWithoutRecordsHasSectionLengthEight)
{
    for (quint16 depth : {8, 16}) {
        Memory m;
        m.psd->m_depth = depth;
        m.psd->WriteLayerAndMaskInfo();
        EXPECT_EQ(m.data, Hex("00000008 00000000 00000000")) << depth;
    }
}

PSDLayerStruct Record(const QString& name)
{
    PSDLayerStruct r;
    r.name = name;
    r.bounds = RectT<int>(0, 0, 1, 1);
    return r;
}

TEST(PsdLayerWrite, WorkedLengthsOfTheRecordParts)
{
    Memory m;
    // "luni": 5 code units need 14 bytes, written as 16; 4 need 12.
    PSDLayerStruct r = Record("Hello");
    r.sectionType = 0;
    const quint64 five = m.psd->WriteLayerTags(r);
    EXPECT_EQ(m.data.mid(8, 4), Hex("00000010"));
    EXPECT_EQ(m.data.mid(12 + 14, 2), Hex("0000"));
    Memory m4;
    m4.psd->WriteLayerTags(Record("Four"));
    EXPECT_EQ(m4.data.mid(8, 4), Hex("0000000c"));
    // luni 28 + lnsr 16 + lyid 16 + lspf 16.
    EXPECT_EQ(five, 28u + 16u + 16u + 16u);

    // A 300-character name: 255 bytes and a length byte, whole in "luni".
    const QString longName(300, QChar('x'));
    Memory n;
    EXPECT_EQ(n.psd->WriteLayerName(longName), 256u);
    EXPECT_EQ(quint8(n.data[0]), 255);
    Memory t;
    t.psd->WriteLayerTags(Record(longName));
    EXPECT_EQ(t.data.mid(12, 4), Hex("0000012c"));

    // Opacity 0.5 is the byte 127, 1.0 is 255; Pass Through is written as
    // "norm" in the record and as "pass" in its divider.
    for (const auto& [opacity, byte] : {std::pair<float, int>{0.5f, 127}, {1.0f, 255}}) {
        Memory o;
        PSDLayerStruct rec = Record("a");
        rec.opacity = opacity;
        rec.blendMode = LayerCombiner::PassThrough;
        rec.sectionType = 2;
        o.psd->m_layers.push_back(rec);
        o.psd->WriteLayerStruct();
        EXPECT_EQ(o.data.mid(2 + 16 + 2, 8), Bytes().U32(K("8BIM")).U32(K("norm")).data);
        EXPECT_EQ(quint8(o.data[2 + 16 + 2 + 8]), byte);
        EXPECT_TRUE(o.data.contains(Bytes().U32(2).U32(K("8BIM")).U32(K("pass")).data));
    }

    // Mask data is 24 bytes written, 4 without a mask; ranges always 44.
    PSDLayerStruct masked = Record("m");
    Memory k;
    EXPECT_EQ(k.psd->WriteLayerMaskData(masked), 4u);
    masked.maskBounds = RectT<int>(1, 2, 3, 4);
    EXPECT_EQ(k.psd->WriteLayerMaskData(masked), 24u);
    EXPECT_EQ(k.psd->WriteLayerBlendingRanges(masked), 44u);
}

TEST(PsdLayerWrite, MergedTransparencyMakesTheCountNegative)
{
    Memory m;
    m.psd->m_layers = {Record("a"), Record("b")};
    m.psd->m_mergedTransparency = true;
    m.psd->WriteLayerStruct();
    EXPECT_EQ(m.data.left(2), Hex("fffe"));
}

template <typename T> SmartPtr<DataChannel> Raster(int w, int h, ChannelType type, int seed)
{
    SmartPtr<DataChannel> channel(new DataChannel(SizeT<int>(w, h), type));
    std::vector<T> samples(size_t(w) * h);
    for (size_t i = 0; i < samples.size(); ++i) {
        if constexpr (std::is_same<T, float>::value)
            samples[i] = float((i * 37 + seed) % 101) / 100.0f;
        else
            samples[i] = T((i * 2654435761u + seed * 977u) >> (sizeof(T) == 1 ? 24 : 16));
    }
    setData(*channel, channel->bounds(), samples.data(), unsigned(w * sizeof(T)));
    return channel;
}

template <typename T> std::vector<T> All(const DataChannel& channel)
{
    std::vector<T> out(size_t(channel.width()) * channel.height());
    getData(channel, channel.bounds(), out.data(), unsigned(channel.width() * sizeof(T)));
    return out;
}

template <typename T> void RoundTrip(ColorSpace space, ChannelType type, quint16 version)
{
    const int colours = space == ColorSpaceCMYK ? 4 : space == ColorSpaceGray ? 1 : 3;
    Memory out(QByteArray(), version);
    out.psd->m_colorSpace = space;
    out.psd->m_channelType = type;
    out.psd->m_depth = type == ChannelTypeUInt8 ? 8 : type == ChannelTypeUInt16 ? 16 : 32;
    PSDLayerStruct a = Record(QString::fromUtf8("Ebene \xF0\x9F\x98\x80"));
    a.bounds = RectT<int>(-3, 2, 67, 68); // 70 x 66, across a tile edge
    a.maskBounds = RectT<int>(0, 0, 5, 4);
    a.maskColor = 255;
    a.maskFlags = 1;
    a.opacity = 0.6f;
    a.blendMode = LayerCombiner::Screen;
    a.flags = 0x02;
    a.locks = 16;
    a.nameSource = K("layr");
    a.blendRestrictions = {1};
    a.grayRanges[1] = 10;
    int seed = 1;
    a.channels.push_back({-1, ChannelAlpha, 0, Raster<T>(70, 66, type, seed++)});
    for (int c = 0; c < colours; ++c)
        a.channels.push_back(
            {qint16(c), out.psd->GetChannelId(qint16(c)), 0, Raster<T>(70, 66, type, seed++)});
    a.channels.push_back({-2, ChannelMask, 0, Raster<T>(5, 4, type, seed++)});
    PSDLayerStruct group = Record("Group");
    group.bounds = RectT<int>();
    group.sectionType = 3;
    group.channels.push_back({-1, ChannelAlpha, 0, SmartPtr<DataChannel>()});
    out.psd->m_layers = {a, group};
    out.psd->WriteLayerAndMaskInfo();

    Memory in(out.data, version);
    in.psd->m_colorSpace = space;
    in.psd->m_channelType = type;
    ASSERT_TRUE(in.psd->ReadLayerAndMaskInfo(0));
    EXPECT_EQ(in.psd->m_mergedImagePosition, quint64(out.data.size()));
    ASSERT_EQ(in.psd->m_layers.size(), 2u);
    const PSDLayerStruct& b = in.psd->m_layers[0];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.bounds.left, -3);
    EXPECT_EQ(b.bounds.bottom, 68);
    EXPECT_EQ(b.maskBounds.right, 5);
    EXPECT_EQ(b.maskColor, 255);
    EXPECT_EQ(b.maskFlags, 1);
    EXPECT_EQ(quint8(b.opacity * 255 + 0.5f), quint8(a.opacity * 255));
    EXPECT_EQ(b.blendMode, LayerCombiner::Screen);
    EXPECT_EQ(b.locks, 16u);
    EXPECT_EQ(b.state, 0u); // hidden, mask not linked
    EXPECT_EQ(b.blendRestrictions, a.blendRestrictions);
    EXPECT_EQ(b.grayRanges[1], 10);
    ASSERT_EQ(b.channels.size(), a.channels.size());
    for (size_t c = 0; c < a.channels.size(); ++c) {
        EXPECT_EQ(b.channels[c].id, a.channels[c].id);
        EXPECT_EQ(b.channels[c].length, out.psd->m_layers[0].channels[c].length);
        EXPECT_EQ(All<T>(*b.channels[c].data), All<T>(*a.channels[c].data)) << "channel " << c;
    }
    EXPECT_EQ(in.psd->m_layers[1].sectionType, 3u);
    EXPECT_EQ(in.psd->m_layers[1].name.toStdString(), "Group");
    // The 8-bit records live in the layer info, the others in their block.
    EXPECT_EQ(out.data.contains("Lr16"), type == ChannelTypeUInt16);
    EXPECT_EQ(out.data.contains("Lr32"), type == ChannelTypeFloat);
}

TEST(PsdLayerWrite, RecordsAndChannelsRoundTripBitExact)
{
    for (quint16 version : {1, 2}) {
        for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK, ColorSpaceLab}) {
            SCOPED_TRACE("version " + std::to_string(version) + " space " + std::to_string(space));
            RoundTrip<quint8>(space, ChannelTypeUInt8, version);
            RoundTrip<quint16>(space, ChannelTypeUInt16, version);
            RoundTrip<float>(space, ChannelTypeFloat, version);
        }
    }
}

} // namespace
