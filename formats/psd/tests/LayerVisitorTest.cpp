// Layer records from document layers: the background record, transparency
// entries, empty layers, blend restrictions, groups as four records, the
// flag bits of hidden and locked layers, masks, and what the writer makes of
// Pass Through groups.
#include "formats/psd/tests/PsdTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/model/AdjustLayer.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/VectorLayer.h"
#include "formats/psd/PsdLayerVisitor.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// Packs a four-letter key with its first letter in the top byte, so K("bgnd") is 0x62676e64, the
// big-endian number its bytes spell. The parameter type takes an array of exactly five chars, four
// letters and the terminator, so a key of another length does not compile. Going through quint8
// keeps a negative char from spreading its sign bit over the other bytes.
constexpr quint32 K(const char (&k)[5])
{
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

// Width and height differ, so bounds built with the two swapped would not pass.
const SizeT<int> kDoc(70, 65);

// An 8-bit RGBA plane of the size, colours 10, 20, 30 and the given alpha.
SharedPtr<PixelPlane> Plane(const SizeT<int>& size, quint8 alpha = 255, bool withAlpha = true)
{
    SharedPtr<PixelPlane> p(
        new PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, withAlpha), ChannelTypeUInt8, size));
    // The values are handed out in the iteration order of the channel set, colours first and then
    // alpha. Without alpha the loop ends after three channels and the fourth value stays unused.
    const quint8 values[] = {10, 20, 30, alpha};
    int k = 0;
    for (Channel id : p->channelSet(ChannelFilterColor | ChannelFilterExtra))
        p->channelReadWrite(id)->fillRect(p->bounds(), &values[k++]);
    return p;
}

shared_ptr<Layer> Raster(const QString& name, const SharedPtr<PixelPlane>& plane, PointT<int> offset = {0, 0})
{
    RasterLayer* r = new RasterLayer;
    shared_ptr<Layer> layer(r);
    r->SetName(name);
    r->SetPlane(plane);
    r->SetOffset(offset);
    // Colour and alpha but no mask channel: no colour is restricted, and a mask on such a layer
    // counts as disabled.
    r->SetBlendChannels(ChannelSet::standardChannels(ColorSpaceRGB, true));
    r->SetState(StateVisible | StateBoundsInvalid);
    return layer;
}

// An 8-bit RGB document with the canvas kDoc. Layers go in through Add; Records then walks the
// tree with a new visitor and returns a copy of its records, bottom layer first. As a side effect
// it fills selected, which therefore belongs to the latest call and is empty before the first.
struct Doc
{
    Doc()
    {
        doc = shared_ptr<DocumentData>(new DocumentData);
        doc.data()->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, true));
        doc.data()->SetChannelType(ChannelTypeUInt8);
        doc.data()->SetSize(kDoc);
    }
    // Added at the front of the parent: add bottom layers first.
    unsigned Add(shared_ptr<Layer> layer, unsigned parent = 0)
    {
        // The returned id serves as the parent of later calls and as an entry of ActiveLayers.
        // Parent 0 is the top level.
        return doc.data()->internalAddLayer(layer, parent, 0, InsertBefore);
    }
    Layer* Writable(unsigned id) { return doc.data()->rwRoot().data()->rwGetChild(id).data(); }
    std::vector<PSDLayerStruct> Records(ActiveLayers active = ActiveLayers())
    {
        // The visitor is given the address of the by-value parameter, which outlives it.
        PsdLayerVisitor visitor(kDoc, doc->channelSet(), &active, doc->channelType(), doc->profile(), false);
        doc->root()->Accept(&visitor);
        selected = visitor.activeRecords;
        return visitor.records;
    }
    shared_ptr<DocumentData> doc;
    std::set<quint32> selected;
};

// Channel ids in stored order: -1 is transparency, 0 to 2 are red, green and blue, and -2 is the
// layer mask.
std::vector<qint16> Ids(const PSDLayerStruct& r)
{
    std::vector<qint16> ids;
    for (const ChannelStruct& c : r.channels)
        ids.push_back(c.id);
    return ids;
}

// The background record needs an opaque layer lying exactly on the canvas, and it carries no -1
// entry. The other three cases break one condition each and so become ordinary layers with
// transparency.
TEST(PsdLayerVisitor, OpaqueCanvasLayerIsTheBackgroundOtherwiseATransparencyEntry)
{
    struct Case
    {
        const char* what;
        SizeT<int> size;
        PointT<int> offset;
        quint8 alpha;
        bool onePixelLess;
        quint32 source;
        std::vector<qint16> ids;
    };
    const Case cases[] = {
        {"opaque, covers the canvas", kDoc, {0, 0}, 255, false, K("bgnd"), {0, 1, 2}},
        {"one pixel below full alpha", kDoc, {0, 0}, 255, true, K("layr"), {-1, 0, 1, 2}},
        {"moved one pixel", kDoc, {1, 0}, 255, false, K("layr"), {-1, 0, 1, 2}},
        {"uniformly half transparent", kDoc, {0, 0}, 128, false, K("layr"), {-1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc d;
        SharedPtr<PixelPlane> plane = Plane(c.size, c.alpha);
        if (c.onePixelLess) {
            const quint8 v = 254;
            // A single pixel at 254, inside the 70 x 65 canvas, is enough to lose the background.
            plane->channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(64, 64, 65, 65), &v);
        }
        d.Add(Raster("only", plane, c.offset));
        const auto records = d.Records();
        ASSERT_EQ(records.size(), 1u);
        const PSDLayerStruct& r = records[0];
        EXPECT_EQ(r.layerId, 1);
        EXPECT_EQ(r.nameSource, c.source);
        // 0x08 alone means visible and unlocked; hiding adds 0x02 and locked pixels add 0x01.
        EXPECT_EQ(r.flags, 0x08);
        EXPECT_EQ(Ids(r), c.ids);
        // Bounds are not cut to the canvas: the layer moved by one pixel spans 1 to 71 on a canvas
        // 70 wide.
        EXPECT_EQ(r.bounds,
                  RectT<int>(c.offset.x, c.offset.y, c.offset.x + c.size.width, c.offset.y + c.size.height));
        EXPECT_EQ(r.channels.back().data->size(), c.size);
    }
}

// Numbers are given out from the bottom up, and not just to layers that get a record: vector and
// adjustment layers take none, while the empty artistic layer uses one up.
TEST(PsdLayerVisitor, EmptyLayersAndLayersWithoutRecords)
{
    Doc d;
    d.Add(Raster("visible", Plane(SizeT<int>(5, 5))));
    d.Add(shared_ptr<Layer>(new VectorLayer));
    d.Add(shared_ptr<Layer>(new AdjustLayer));
    shared_ptr<Layer> artistic(new ArtisticLayer);
    artistic.data()->SetName("nothing drawn");
    d.Add(artistic);
    d.Add(Raster("nothing visible", Plane(SizeT<int>(5, 5), 0)));
    const auto records = d.Records();
    ASSERT_EQ(records.size(), 2u) << "adjustment, vector and empty artistic layers give none";
    EXPECT_EQ(records[0].name, "visible");
    EXPECT_EQ(records[0].layerId, 1);
    EXPECT_EQ(records[1].name, "nothing visible");
    EXPECT_EQ(records[1].layerId, 3) << "the empty artistic layer used number 2";
    // The plane is 5 x 5, but a raster layer without a visible pixel gets the bounds of the whole
    // canvas.
    EXPECT_EQ(records[1].bounds, RectT<int>(0, 0, kDoc.width, kDoc.height));
    ASSERT_EQ(records[1].channels.front().id, -1);
    // Starts at 1, so the 0 checked below must have come from isMonotone.
    quint8 v = 1;
    EXPECT_TRUE(records[1].channels.front().data->isMonotone(&v));
    EXPECT_EQ(v, 0) << "nothing of it shows";
}

// A group is stored as a range: an end marker below its children, the children from bottom to top,
// then the record that carries the group's name and settings.
TEST(PsdLayerVisitor, GroupGivesFourRecordsAndFlagsFollowStateAndLocks)
{
    Doc d;
    shared_ptr<Layer> group(new LayerGroup);
    group.data()->SetName("group");
    group.data()->SetState(0);
    ChannelSet noGreen = ChannelSet::standardChannels(ColorSpaceRGB, true);
    // Restrictions list the colour channels left out of blending by their stored index, so taking
    // green away gives the set {1}.
    noGreen -= ChannelSet(1, ChannelGreen);
    group.data()->SetBlendChannels(noGreen);
    const unsigned g = d.Add(group);
    d.Add(Raster("bottom", Plane(SizeT<int>(4, 4))), g);
    shared_ptr<Layer> top = Raster("top", Plane(SizeT<int>(4, 4)));
    // SetState replaces the whole state, so leaving StateVisible out hides the layer.
    top.data()->SetState(StateBoundsInvalid);
    top.data()->SetLayerLocks(LockPixels);
    top.data()->SetBlendChannels(noGreen);
    const unsigned topId = d.Add(top, g);
    ActiveLayers active;
    active.layerIds = {topId};
    const auto records = d.Records(active);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].name, "</Layer group>");
    EXPECT_EQ(records[0].sectionType, 3u);
    // 0x18 is 0x08 with 0x10, which both section records have. The marker stays visible although
    // the group is hidden.
    EXPECT_EQ(records[0].flags, 0x18);
    EXPECT_EQ(Ids(records[0]), (std::vector<qint16>{-1, 0, 1, 2}));
    // The marker has no pixels, so a channel's length is the two bytes of its compression code.
    EXPECT_EQ(records[0].channels[0].length, 2u);
    EXPECT_EQ(records[1].name, "bottom");
    EXPECT_EQ(records[2].name, "top");
    EXPECT_EQ(records[2].flags, 0x08 | 0x02 | 0x01) << "hidden, pixels locked";
    EXPECT_EQ(records[2].blendRestrictions, std::set<quint32>{1});
    EXPECT_EQ(records[3].name, "group");
    EXPECT_EQ(records[3].sectionType, 2u);
    EXPECT_EQ(records[3].flags, 0x1A) << "a hidden group";
    // This group has no combiner of its own and still comes out as Pass Through.
    EXPECT_EQ(records[3].blendMode, LayerCombiner::PassThrough);
    EXPECT_EQ(records[3].blendRestrictions, std::set<quint32>{1});
    EXPECT_TRUE(records[3].bounds.isEmpty());
    // The selection holds record numbers, not document ids, so topId is not what is compared here.
    // A hidden layer can be selected.
    EXPECT_EQ(d.selected, std::set<quint32>{quint32(records[2].layerId)});
}

// The mask's filled part, 20 to 40 by 30 to 35, is moved by the offset (-10, -10) to 10 to 30 by
// 20 to 25. A value of 200 is enough to count; it need not be 255.
TEST(PsdLayerVisitor, MaskCutToItsOpaquePartWithLinkAndDisabledBits)
{
    Doc d;
    shared_ptr<Layer> layer = Raster("masked", Plane(kDoc));
    SharedPtr<DataChannel> mask(new DataChannel(SizeT<int>(80, 80), ChannelTypeUInt8));
    const quint8 v = 200;
    mask->fillRect(RectT<int>(20, 30, 40, 35), &v);
    layer.data()->SetMask(mask);
    layer.data()->SetMaskOffset(PointT<int>(-10, -10));
    layer.data()->SetState(StateVisible | StateBoundsInvalid);
    layer.data()->SetBlendChannels(ChannelSet::standardChannels(ColorSpaceRGB, true));
    d.Add(layer);
    const auto records = d.Records();
    ASSERT_EQ(records.size(), 1u);
    const PSDLayerStruct& r = records[0];
    EXPECT_EQ(r.maskBounds, RectT<int>(10, 20, 30, 25));
    EXPECT_EQ(r.maskFlags, 0x01 | 0x02) << "unlinked, and Mask not among the blend channels";
    EXPECT_EQ(r.maskColor, 0);
    // Looked up by id, so the test does not depend on where the mask stands among the channels.
    const auto mask2 =
        std::find_if(r.channels.begin(), r.channels.end(), [](const ChannelStruct& c) { return c.id == -2; });
    ASSERT_NE(mask2, r.channels.end());
    // The samples are cut along with the bounds: 20 x 5 is left of the 80 x 80 mask.
    EXPECT_EQ(mask2->data->size(), SizeT<int>(20, 5));
}

TEST(PsdLayerVisitor, PlaneWithoutAlphaIsOpaque)
{
    Doc d;
    d.Add(
        Raster("no alpha, smaller", Plane(SizeT<int>(10, 12), 255, /*withAlpha=*/false), PointT<int>(3, 4)));
    const auto records = d.Records();
    ASSERT_EQ(records.size(), 1u);
    // A 10 x 12 plane at (3, 4) ends at (13, 16). Being smaller than the canvas it is no
    // background, so a transparency channel of 255 is made up for it.
    EXPECT_EQ(records[0].bounds, RectT<int>(3, 4, 13, 16));
    EXPECT_EQ(Ids(records[0]), (std::vector<qint16>{-1, 0, 1, 2}));
    quint8 a = 0;
    EXPECT_TRUE(records[0].channels[0].data->isMonotone(&a));
    EXPECT_EQ(a, 255);
}

TEST(PsdLayerVisitor, FlatPlaneWithAlphaIsOneLayerBoundedByItsOpaquePart)
{
    SharedPtr<PixelPlane> plane = Plane(SizeT<int>(50, 40), 0);
    const quint8 v = 255;
    plane->channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(5, 6, 25, 16), &v);
    PSDLayerStruct r;
    // Called without a document or a visitor object: the plane alone gives the record, with a
    // fixed name and number.
    PsdLayerVisitor::VisitPixelPlane(r, *plane);
    EXPECT_EQ(r.name, "Layer 1");
    EXPECT_EQ(r.layerId, 1);
    EXPECT_EQ(r.nameSource, K("layr"));
    EXPECT_EQ(r.bounds, RectT<int>(5, 6, 25, 16));
    EXPECT_EQ(Ids(r), (std::vector<qint16>{-1, 0, 1, 2}));
    // Entry 1 is red, after transparency, and is cut to the same 20 x 10 as the bounds.
    EXPECT_EQ(r.channels[1].data->size(), SizeT<int>(20, 10));
}

// The records written and read back: a Pass Through group's record key is
// "norm" with "pass" in its section block, Linear Burn goes out as Color
// Burn, and an unknown mode as Normal.
TEST(PsdLayerVisitor, WrittenBlendKeysAndSectionBlock)
{
    Doc d;
    shared_ptr<Layer> group(new LayerGroup);
    group.data()->SetName("pass");
    shared_ptr<LayerCombiner> pass(new LayerCombiner);
    pass.data()->SetMode(LayerCombiner::PassThrough);
    group.data()->SetCombiner(pass);
    group.data()->SetState(StateVisible);
    const unsigned g = d.Add(group);
    // Both pairs spell out their type because the elements of the braced list must agree. The burn
    // layer is added first and so lies at the bottom.
    for (const auto& [name, mode] : {std::pair<const char*, int>{"burn", LayerCombiner::ColorBurn},
                                     std::pair<const char*, int>{"odd", 77}}) {
        shared_ptr<Layer> layer = Raster(name, Plane(SizeT<int>(4, 4)));
        shared_ptr<LayerCombiner> c(new LayerCombiner);
        c.data()->SetMode(LayerCombiner::eMode(mode));
        layer.data()->SetCombiner(c);
        d.Add(layer, g);
    }
    Memory out;
    out.psd->m_colorSpace = ColorSpaceRGB;
    out.psd->m_channelType = ChannelTypeUInt8;
    out.psd->m_depth = 8;
    out.psd->m_layers = d.Records();
    out.psd->WriteLayerAndMaskInfo();
    const QByteArray& bytes = out.data;
    // The block's length 0x0c covers type 2, the signature and the blend key, four bytes each.
    EXPECT_TRUE(bytes.contains(QByteArray("lsct") + Hex("0000000c00000002") + "8BIMpass"));
    EXPECT_TRUE(bytes.contains("8BIMidiv"));
    EXPECT_FALSE(bytes.contains("8BIMpass") && !bytes.contains("lsct"))
        << "pass only inside the section block";
    // One occurrence in all, the one in the section block, so the group's layer record does not
    // use this key.
    EXPECT_EQ(bytes.count("8BIMpass"), 1);

    Memory in(bytes);
    in.psd->m_colorSpace = ColorSpaceRGB;
    in.psd->m_channelType = ChannelTypeUInt8;
    ASSERT_TRUE(in.psd->ReadLayerAndMaskInfo(0));
    // End marker, burn, odd and the group record.
    ASSERT_EQ(in.psd->m_layers.size(), 4u);
    EXPECT_EQ(in.psd->m_layers[1].blendMode, LayerCombiner::ColorBurn) << "burn, bottom";
    EXPECT_EQ(in.psd->m_layers[2].blendMode, LayerCombiner::Normal) << "odd";
    // The record key says Normal, so this mode can only have come from the section block.
    EXPECT_EQ(in.psd->m_layers[3].blendMode, LayerCombiner::PassThrough);
    EXPECT_EQ(in.psd->m_layers[3].name, "pass");
}

} // namespace
