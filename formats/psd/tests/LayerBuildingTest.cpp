// Layer records made into a document: group nesting from dividers and
// closing records, the active-layer rules, masks placed by their bounds,
// blend channels, blend-if ranges and the blend keys.
#include "formats/psd/tests/PsdTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "pixels/store/DataChannel.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// Packs the first character into the highest byte, so K("norm") is 0x6E6F726D. The array reference
// of five fits four characters plus the terminating zero, so a literal of any other length doesn't
// compile.
constexpr quint32 K(const char (&k)[5])
{
    // Going through quint8 first keeps a negative char from sign-extending over the bytes already
    // shifted into place.
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

// Larger than most of the layers and masks below, so that a mask raster's size can be told apart
// from the size of the mask's own rectangle.
const SizeT<int> kDoc(100, 80);

// T has to match type, because the fill is handed only the address of value: quint8 goes with
// ChannelTypeUInt8 and quint16 with ChannelTypeUInt16. A width and height of 0 is used too, for
// masks with an empty rectangle.
template <typename T> SmartPtr<DataChannel> Filled(int w, int h, ChannelType type, T value)
{
    SmartPtr<DataChannel> c(new DataChannel(SizeT<int>(w, h), type));
    c->fillRect(c->bounds(), &value);
    return c;
}

// length is set on its own and not derived from data. The default of 100 stands for an entry that
// has rows; the sharing test passes 0 or 2 for an entry without any.
ChannelStruct Entry(qint16 id, Channel channel, const SmartPtr<DataChannel>& data, quint64 length = 100)
{
    ChannelStruct e;
    e.id = id;
    e.channel = channel;
    e.data = data;
    e.length = length;
    return e;
}

// An 8-bit RGB layer record over bounds, each colour channel one value.
PSDLayerStruct Pixels(int id, const QString& name, const RectT<int>& bounds = RectT<int>(0, 0, 10, 10))
{
    PSDLayerStruct r;
    r.layerId = id;
    r.name = name;
    r.bounds = bounds;
    // The offset repeats the top left corner of bounds, so a record with bounds (5, 6, 15, 26) is
    // placed at (5, 6).
    r.offset = PointT<int>(bounds.left, bounds.top);
    r.state = 1;
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    // Ids 0, 1 and 2 map to red, green and blue with the values 10, 11 and 12, so a check can tell
    // by value which entry landed in which plane.
    for (qint16 k = 0; k < 3; ++k)
        r.channels.push_back(
            Entry(k, Channel(ChannelRed + k), Filled<quint8>(w, h, ChannelTypeUInt8, quint8(10 + k))));
    return r;
}

// Records run from the bottom up: type 3 is the divider that opens a group, and type 1 or 2 is the
// closing record that ends it and gives it its name, state and blending. Such a record has neither
// channels nor bounds.
PSDLayerStruct Section(int id, quint32 type, const QString& name = QString())
{
    PSDLayerStruct r;
    r.layerId = id;
    r.sectionType = type;
    r.name = name;
    r.state = 1;
    return r;
}

// A structure over no bytes with an 8-bit RGB document's facts, and the document.
struct Builder : Memory
{
    // Sets by hand the facts that GetLayers is given here, on both sides: psd, which comes from
    // Memory, and the empty document have to agree on channel type and size.
    explicit Builder(ChannelType type = ChannelTypeUInt8)
    {
        psd->m_colorSpace = ColorSpaceRGB;
        psd->m_channelType = type;
        psd->m_width = quint32(kDoc.width);
        psd->m_height = quint32(kDoc.height);
        doc = shared_ptr<DocumentData>(new DocumentData);
        doc.data()->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, true));
        doc.data()->SetChannelType(type);
        doc.data()->SetSize(kDoc);
    }
    void Build(std::vector<PSDLayerStruct> records)
    {
        psd->m_layers = std::move(records);
        // Taken after the move, because an iterator into the previous contents of m_layers would
        // be invalid.
        auto it = psd->m_layers.begin();
        psd->GetLayers(*doc.data(), it, active, nullptr);
    }
    const LayerGroup& Root() const { return *doc->root(); }
    const Layer& Child(const LayerGroup& g, size_t i) const { return *g.children().at(i); }
    // Lists the direct children from front to back, which is top layer first and so the reverse of
    // the record order.
    QStringList Names(const LayerGroup& g) const
    {
        QStringList names;
        for (const auto& c : g.children())
            names << c->name();
        return names;
    }
    shared_ptr<DocumentData> doc;
    ActiveLayers active;
};

// The cast isn't checked at run time, so pass only a layer that is known to be a group.
const LayerGroup& AsGroup(const Layer& layer)
{
    return static_cast<const LayerGroup&>(layer);
}

// The first divider opens the outer group and the second opens one inside it. Closing records end
// the innermost open group first, so groupB closes the group around "layer 2" and groupA the one
// around both "layer 1" and B.
TEST(PsdLayerBuilding, DividersAndClosingRecordsNestGroupsTopFirst)
{
    Builder b;
    PSDLayerStruct groupB = Section(4, 1, "B");
    groupB.blendMode = LayerCombiner::Multiply;
    groupB.opacity = 0.5f;
    PSDLayerStruct groupA = Section(5, 2, "A");
    // Replaces the 1 that Section sets, so the visible bit must be missing from the finished
    // group.
    groupA.state = 0;
    b.Build({Section(0, 3, "</Layer group>"), Pixels(1, "layer 1"), Section(2, 3), Pixels(3, "layer 2"),
             groupB, groupA});
    ASSERT_EQ(b.Names(b.Root()), QStringList{"A"});
    const LayerGroup& a = AsGroup(b.Child(b.Root(), 0));
    EXPECT_EQ(a.LayerType(), LayerTypeGroup);
    EXPECT_EQ(b.Names(a), (QStringList{"B", "layer 1"}));
    EXPECT_FALSE(a.state() & StateVisible) << "A is hidden by its closing record";
    const LayerGroup& g = AsGroup(b.Child(a, 0));
    EXPECT_EQ(b.Names(g), QStringList{"layer 2"});
    EXPECT_EQ(g.combiner()->Mode(), LayerCombiner::Multiply);
    EXPECT_FLOAT_EQ(g.combiner()->Opacity(), 0.5f);
    // No resources: the bottom record (index 0, a divider) selects nothing,
    // so the top layer becomes the target only in the format's load.
    EXPECT_TRUE(b.active.layerIds.isEmpty());
}

// A closing record with no group open is an error, while a group still open when the records end
// is kept along with its layers.
TEST(PsdLayerBuilding, ClosingRecordFirstIsDamagedAndUnclosedGroupKeepsItsLayers)
{
    Builder damaged;
    EXPECT_EQ(ErrorOf([&] { damaged.Build({Section(0, 1, "stray"), Pixels(1, "x")}); }), "Damaged file!");

    Builder open;
    open.Build({Pixels(0, "below"), Section(1, 3), Pixels(2, "inside")});
    ASSERT_EQ(open.Names(open.Root()).size(), 2);
    const LayerGroup& g = AsGroup(open.Child(open.Root(), 0));
    EXPECT_EQ(open.Names(g), QStringList{"inside"});
    // Compared with a newly made group instead of a literal, so the check holds whatever the
    // default name is.
    EXPECT_EQ(g.name(), LayerGroup().name()) << "a group without its closing record keeps the defaults";
}

TEST(PsdLayerBuilding, ActiveLayerByTargetIndexOrBySelectedIds)
{
    struct Case
    {
        const char* what;
        // An index into the records, counted from the bottom, whereas selected holds layer ids.
        // With ids 5, 7 and 9, target 0 would pick "l5", but a selected 7 picks "l7".
        qint16 target;
        std::set<quint32> selected;
        std::vector<int> ids;
        QString expected;
    };
    const Case cases[] = {
        {"no 1024 and no 1069: the bottom record", 0, {}, {0, 1, 2}, "l0"},
        {"1024 names index 2", 2, {}, {0, 1, 2}, "l2"},
        {"1069 lists the lyid 7", 0, {7}, {5, 7, 9}, "l7"},
        {"1069 wins over 1024", 2, {9}, {5, 7, 9}, "l9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Builder b;
        b.psd->m_targetLayer = c.target;
        b.psd->m_activeLayers = c.selected;
        std::vector<PSDLayerStruct> records;
        for (int id : c.ids)
            records.push_back(Pixels(id, QString("l%1").arg(id)));
        b.Build(records);
        ASSERT_EQ(b.active.layerIds.size(), 1);
        // The name carries the record's id, so the check doesn't depend on the ids the document
        // itself gives its layers.
        EXPECT_EQ(b.doc->GetLayer(b.active.layerIds.front())->name(), c.expected);
    }
}

// In these cases the raster starts at the lesser of 0 and the mask's left or top, and on each axis
// is as large as the larger of document and mask. Bounds from -5 to 145 are 150 wide, so the
// raster is 150 by 80 at offset (-5, 0).
TEST(PsdLayerBuilding, MaskRasterPlacedByItsBounds)
{
    struct Case
    {
        RectT<int> bounds;
        PointT<int> offset;
        SizeT<int> raster;
        PointT<int> inside;  // a document point on the mask data
        PointT<int> outside; // a document point on the default colour
    };
    const Case cases[] = {
        {RectT<int>(-10, -10, 40, 30), PointT<int>(-10, -10), kDoc, PointT<int>(0, 0), PointT<int>(45, 35)},
        {RectT<int>(20, 30, 60, 70), PointT<int>(0, 0), kDoc, PointT<int>(20, 30), PointT<int>(19, 29)},
        {RectT<int>(-5, 0, 145, 10), PointT<int>(-5, 0), SizeT<int>(150, 80), PointT<int>(99, 5),
         PointT<int>(50, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounds.left);
        Builder b;
        PSDLayerStruct r = Pixels(0, "masked");
        r.maskBounds = c.bounds;
        r.maskColor = 255;
        r.channels.push_back(
            Entry(-2, ChannelMask,
                  Filled<quint8>(c.bounds.right - c.bounds.left, c.bounds.bottom - c.bounds.top,
                                 ChannelTypeUInt8, quint8(40))));
        b.Build({r});
        const Layer& layer = b.Child(b.Root(), 0);
        ASSERT_TRUE(layer.mask());
        EXPECT_EQ(layer.maskOffset(), c.offset);
        EXPECT_EQ(layer.mask()->size(), c.raster);
        // Turns a document point into a raster point: with the offset (-10, -10), document point
        // (0, 0) is read at (10, 10).
        const auto at = [&](const PointT<int>& p) {
            return layer.mask()->getElementT<quint8>(PointT<int>(p.x - c.offset.x, p.y - c.offset.y));
        };
        EXPECT_EQ(at(c.inside), 40);
        EXPECT_EQ(at(c.outside), 255);
        EXPECT_TRUE(layer.blendChannels().hasChannels(ChannelSet(1, ChannelMask)));
        EXPECT_FALSE(layer.thumbnails(/*mask=*/true).isEmpty());
    }
}

// Masks whose entries hold no rows (a compression code at most) are their
// colour around zeros over their rectangle: those of one colour and
// rectangle share one raster, copy-on-write, with its thumbnail; a mask with
// rows, another colour or another rectangle has its own.
TEST(PsdLayerBuilding, MasksWithoutRowsOfOneColourAndRectangleShareOneRaster)
{
    struct Mask
    {
        quint8 colour;
        RectT<int> bounds;
        quint64 length;
    };
    const Mask masks[] = {
        {255, RectT<int>(), 2},                 // 0: reveals all
        {255, RectT<int>(), 0},                 // 1: the same, without a compression code
        {0, RectT<int>(), 2},                   // 2: hides all
        {255, RectT<int>(10, 10, 20, 20), 2},   // 3: zeros over its rectangle
        {255, RectT<int>(10, 10, 20, 20), 2},   // 4: the same
        {255, RectT<int>(10, 10, 20, 20), 100}, // 5: with rows
    };
    std::vector<PSDLayerStruct> records;
    for (const Mask& m : masks) {
        PSDLayerStruct r = Pixels(int(records.size()), "masked");
        r.maskColor = m.colour;
        r.maskBounds = m.bounds;
        const int w = m.bounds.right - m.bounds.left, h = m.bounds.bottom - m.bounds.top;
        // The data is zeros in every record, so records 3, 4 and 5 differ in length alone. An
        // empty rectangle gives a channel of 0 by 0.
        r.channels.push_back(
            Entry(-2, ChannelMask, Filled<quint8>(w, h, ChannelTypeUInt8, quint8(0)), m.length));
        records.push_back(r);
    }
    Builder b;
    b.Build(records);
    // Each new layer goes to the front: record k is child 5 - k.
    const auto mask = [&](int k) { return b.Child(b.Root(), size_t(5 - k)).mask().constData(); };
    // Checked before the comparisons, since two null pointers would compare equal and the element
    // reads below go through these pointers.
    for (int k = 0; k < 6; ++k)
        ASSERT_TRUE(mask(k)) << k;
    // These compare addresses, not pixels: equal means one shared raster, which is more than two
    // rasters with the same contents.
    EXPECT_EQ(mask(0), mask(1));
    EXPECT_EQ(mask(3), mask(4));
    EXPECT_NE(mask(0), mask(2));
    EXPECT_NE(mask(0), mask(3));
    EXPECT_NE(mask(3), mask(5));
    // With an empty rectangle every point has the mask colour, so (15, 15) is 255. In record 4 the
    // same point lies inside the rectangle and is 0, while (5, 5) lies outside it and is 255.
    EXPECT_EQ(mask(0)->getElementT<quint8>(PointT<int>(15, 15)), 255);
    EXPECT_EQ(mask(2)->getElementT<quint8>(PointT<int>(15, 15)), 0);
    EXPECT_EQ(mask(4)->getElementT<quint8>(PointT<int>(15, 15)), 0);
    EXPECT_EQ(mask(4)->getElementT<quint8>(PointT<int>(5, 5)), 255);
    // Child 4 is record 1, which shares its raster with record 0, so a layer that reuses a raster
    // must still get the thumbnail.
    EXPECT_FALSE(b.Child(b.Root(), 4).thumbnails(/*mask=*/true).isEmpty());
    // A write to one layer's mask leaves the others' as they were.
    shared_ptr<Layer> edited = b.Root().children().back();
    const quint8 painted = 7;
    edited.data()->rwMask().data()->fillRect(RectT<int>(0, 0, 1, 1), &painted);
    EXPECT_EQ(edited->mask()->getElementT<quint8>(PointT<int>(0, 0)), 7);
    // The edited layer was taken from record 0, yet the document's own record 0 still reads 255:
    // the write reaches only what edited holds.
    EXPECT_EQ(mask(0)->getElementT<quint8>(PointT<int>(0, 0)), 255);
    EXPECT_EQ(mask(1)->getElementT<quint8>(PointT<int>(0, 0)), 255);
}

TEST(PsdLayerBuilding, SixteenBitMaskDefaultColourAndDisabledMask)
{
    Builder b(ChannelTypeUInt16);
    // Built by hand because Pixels makes 8-bit channels, and this document is 16-bit.
    PSDLayerStruct r;
    r.layerId = 0;
    r.name = "disabled";
    r.bounds = RectT<int>(0, 0, 4, 4);
    r.state = 1;
    r.maskBounds = RectT<int>(10, 10, 20, 20);
    r.maskColor = 255;
    r.maskFlags = 0x2;
    r.channels.push_back(Entry(0, ChannelRed, Filled<quint16>(4, 4, ChannelTypeUInt16, quint16(1000))));
    r.channels.push_back(Entry(-2, ChannelMask, Filled<quint16>(10, 10, ChannelTypeUInt16, quint16(7))));
    b.Build({r});
    const Layer& layer = b.Child(b.Root(), 0);
    ASSERT_TRUE(layer.mask());
    // The record's colour is an 8-bit value widened to the document's depth: 255 becomes 65535,
    // not 255. The bounds lie within the document, so raster points equal document points here.
    EXPECT_EQ(layer.mask()->getElementT<quint16>(PointT<int>(0, 0)), 65535);
    EXPECT_EQ(layer.mask()->getElementT<quint16>(PointT<int>(12, 12)), 7);
    EXPECT_FALSE(layer.blendChannels().hasChannels(ChannelSet(1, ChannelMask)))
        << "disabled: kept, not blended";
}

TEST(PsdLayerBuilding, PixelsAlphaBlendChannelsAndBlendIf)
{
    Builder b;
    PSDLayerStruct opaque = Pixels(0, "opaque", RectT<int>(5, 6, 15, 26));
    // Lists channel indexes to leave out of blending; 1 is green, which must then be missing from
    // the blend channels.
    opaque.blendRestrictions = {1};
    // The first four values are for this layer and the last four for the underlying one, so the
    // two blackHigh values read below are 20 and 5.
    opaque.grayRanges.values = {{10, 20, 200, 250, 0, 5, 240, 255}};
    PSDLayerStruct see = Pixels(1, "transparent");
    see.channels.push_back(Entry(-1, ChannelAlpha, Filled<quint8>(10, 10, ChannelTypeUInt8, quint8(99))));
    // Comes after the alpha entry with a different value, so the alpha plane reading 99 shows that
    // this one doesn't replace it.
    see.channels.push_back(Entry(-3, ChannelNone, Filled<quint8>(10, 10, ChannelTypeUInt8, quint8(1))));
    b.Build({opaque, see});
    ASSERT_EQ(b.Names(b.Root()), (QStringList{"transparent", "opaque"}));

    const auto& o = static_cast<const RasterLayer&>(b.Child(b.Root(), 1));
    EXPECT_EQ(o.offset(), PointT<int>(5, 6));
    const PixelPlane& p = *o.plane();
    EXPECT_EQ(p.size(), SizeT<int>(10, 20));
    // Plane points count from the layer's own corner, so (3, 3) is document point (8, 9).
    EXPECT_EQ(p.channelReadOnly(ChannelBlue)->getElementT<quint8>(PointT<int>(3, 3)), 12);
    // The record has no alpha entry, so the plane's alpha must be filled as opaque.
    EXPECT_EQ(p.channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(3, 3)), 255);
    EXPECT_FALSE(o.blendChannels().hasChannels(ChannelSet(1, ChannelGreen)));
    // The first argument is the number of channels that follow and has to match them.
    EXPECT_TRUE(o.blendChannels().hasChannels(ChannelSet(3, ChannelRed, ChannelBlue, ChannelAlpha)));
    ASSERT_TRUE(o.combinerFilter());
    EXPECT_EQ(o.combinerFilter()->thisLayer.blackHigh, 20);
    EXPECT_EQ(o.combinerFilter()->underlyingLayer.blackHigh, 5);
    EXPECT_FALSE(o.thumbnails(/*mask=*/false).isEmpty());

    const auto& t = static_cast<const RasterLayer&>(b.Child(b.Root(), 0));
    EXPECT_EQ(t.plane()->channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(0, 0)), 99);
    EXPECT_FALSE(t.combinerFilter()) << "default ranges make no filter";
}

// Reading and writing aren't exact inverses: "lbrn" and "idiv" both read as ColorBurn, which is
// written as "idiv". A key that reads as Normal is written as "norm".
TEST(PsdLayerBuilding, BlendKeysReadAndWritten)
{
    struct Case
    {
        quint32 key;
        LayerCombiner::eMode read;
        quint32 written;
    };
    const Case cases[] = {
        {K("pass"), LayerCombiner::PassThrough, K("pass")}, {K("norm"), LayerCombiner::Normal, K("norm")},
        {K("lbrn"), LayerCombiner::ColorBurn, K("idiv")},   {K("idiv"), LayerCombiner::ColorBurn, K("idiv")},
        {K("mul "), LayerCombiner::Multiply, K("mul ")},    {K("fdiv"), LayerCombiner::Divide, K("fdiv")},
        {K("hue "), LayerCombiner::Normal, K("norm")},      {0x6D756C00u, LayerCombiner::Normal, K("norm")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PsdFileStruct::GetBlendMode(c.key), c.read) << std::hex << c.key;
        EXPECT_EQ(PsdFileStruct::SetBlendMode(PsdFileStruct::GetBlendMode(c.key)), c.written)
            << std::hex << c.key;
    }
    // A mode value outside the enumeration must still give a usable key.
    EXPECT_EQ(PsdFileStruct::SetBlendMode(LayerCombiner::eMode(99)), K("norm"));
}

// The load thread's stack is not what bounds a file's nesting: the walk keeps
// its open groups on the heap, and groups beyond the nesting limit are not made.
TEST(PsdLayerBuilding, ThirtyTwoThousandNestedDividersOnASmallStack)
{
    // Over a stack of 512 KB this leaves 16 bytes a level, far too little for a walk that recursed
    // once per group.
    constexpr int depth = 32768;
    Builder b;
    std::vector<PSDLayerStruct> records;
    records.reserve(2 * depth + 1);
    for (int i = 0; i < depth; ++i)
        records.push_back(Section(i, 3));
    records.push_back(Pixels(depth, "deepest"));
    for (int i = 0; i < depth; ++i)
        records.push_back(Section(depth + 1 + i, 1, QString("g%1").arg(i)));
    // Differs from the empty string expected below, so the test can't pass if the thread's
    // function never ran.
    std::string error = "not run";
    QThread* thread = QThread::create([&] { error = ErrorOf([&] { b.Build(records); }); });
    // The size applies only to a thread that hasn't started, so this has to precede start().
    thread->setStackSize(512 * 1024);
    thread->start();
    // The lambda writes to error and b by reference, so both may be read, and the thread deleted,
    // only once it has finished.
    thread->wait();
    delete thread;
    EXPECT_EQ(error, "");

    size_t levels = 0;
    const LayerGroup* g = b.doc->root().get();
    // Goes down while a group holds exactly one child that is itself a group, so it stops at the
    // group that holds "deepest".
    while (g->children().size() == 1 && g->children().front()->LayerType() == LayerTypeGroup) {
        g = &AsGroup(*g->children().front());
        ++levels;
    }
    EXPECT_EQ(levels, PsdFileStruct::MaxGroupNesting);
    ASSERT_EQ(g->children().size(), 1u);
    EXPECT_EQ(g->children().front()->name(), "deepest");
    // The last closing record, "g32767", must end the outermost group. So closing records of
    // groups beyond the limit still have to be paired with their dividers; otherwise the names
    // would shift to the wrong groups.
    EXPECT_EQ(b.Child(b.Root(), 0).name(), QString("g%1").arg(depth - 1))
        << "the outermost closing record names it";
}

} // namespace
