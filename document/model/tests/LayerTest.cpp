/*
 * Checks how layers cache opacity bounds, carry masks and effects, keep thumbnails, rasterize and
 * accept visitors. Helpers build a small content layer and paint its alpha; the tests then compare
 * the scanned bounds and the state bits with rectangles worked out by hand or by a plain loop.
 * Reads go through the const side of the shared pointer, writes through data(), which gives a
 * shared holder its own copy first. Rectangles are half-open throughout, so (10, 20, 11, 21) is
 * one pixel. The last test shares one layer between threads to exercise the lazily filled caches.
 */
#include "TestLayers.h"

#include "document/model/LayerVisitor.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::Testing;
using Qorva::DataStorage::ChannelAlpha;
using Qorva::DataStorage::DataChannel;
using Qorva::DataStorage::PixelPlane;

namespace {

// The first argument is the number of channels that follow, so it has to change together with the
// list.
const DataStorage::ChannelSet RGB(3, DataStorage::ChannelRed, DataStorage::ChannelGreen,
                                  DataStorage::ChannelBlue);
const DataStorage::ChannelSet RGBA(4, DataStorage::ChannelRed, DataStorage::ChannelGreen,
                                   DataStorage::ChannelBlue, ChannelAlpha);

// A text-like layer over a zero RGBA plane of the given size and alpha type.
shared_ptr<ContentLayer> layerWithPlane(SizeT<int> size, int alphaType = DataStorage::ChannelTypeUInt8)
{
    shared_ptr<ContentLayer> l(newTextLayer(1));
    // The plane starts with colour only and gets its alpha separately, which lets the alpha type
    // differ from the 8-bit colour channels.
    PixelPlane* p = new PixelPlane(RGB, DataStorage::ChannelTypeUInt8, size);
    p->addChannel(ChannelAlpha, alphaType);
    l.data()->plane = ContentLayer::PlanePtr(p);
    return l;
}

// Takes the holder by reference because data() may replace what it points to. rwPlane() marks the
// bounds dirty once per call, so a channel pointer kept across an OpacityBounds() call would write
// without marking them again; fetch it anew in that case.
DataChannel* alphaOf(shared_ptr<ContentLayer>& l)
{
    return l.data()->rwPlane()->channelReadWrite(ChannelAlpha);
}

// Passes the sample by address in the channel's own type, so this helper fits 8-bit channels only;
// the float case below calls fillRect directly.
void fill8(DataChannel* c, const RectT<int>& r, std::uint8_t v)
{
    c->fillRect(r, &v);
}

TEST(Layer, NewLayerIsInvisibleUntilItHasBlendChannels)
{
    shared_ptr<ContentLayer> l(newRasterLayer(0));
    EXPECT_EQ(l->state(), 0x2Bu);
    EXPECT_EQ(l->id(), 0u);
    EXPECT_FALSE(l->mask());
    EXPECT_FALSE(l->combiner());
    EXPECT_EQ(l->blendChannels().count, 0);
    // The visible bit is set from the start, so the false answer on the next line comes from the
    // empty blend channels alone.
    EXPECT_TRUE(l->state() & StateVisible);
    EXPECT_FALSE(l->IsVisible());
    l.data()->SetBlendChannels(RGB);
    EXPECT_TRUE(l->IsVisible());
    l.data()->SetCommonVisible(false);
    EXPECT_FALSE(l->IsVisible());
    EXPECT_EQ(l->MakePropertyUI(nullptr), nullptr);
    EXPECT_EQ(l.data()->qt_metacast("Qorva::Document::Layer"), static_cast<const void*>(l.get()));
}

TEST(Layer, MissingContentGivesEmptyBoundsAndStaysInvalid)
{
    shared_ptr<ContentLayer> l(newTextLayer(1));
    // With no plane, ContentLayer hands a null alpha to Layer::DoOpacityBounds. The result is an
    // empty rectangle that is not recorded as valid, so content added later is still noticed.
    EXPECT_EQ(l->OpacityBounds(), RectT<int>(0, 0, 0, 0));
    EXPECT_TRUE(l->state() & StateBoundsInvalid);
    EXPECT_FALSE(l->state() & StateBoundsDirty);
    // A zero-width plane is missing content too, and the next call checks afresh.
    l.data()->plane =
        ContentLayer::PlanePtr(new PixelPlane(RGBA, DataStorage::ChannelTypeUInt8, SizeT<int>(0, 10)));
    EXPECT_EQ(l->OpacityBounds(), RectT<int>(0, 0, 0, 0));
    EXPECT_TRUE(l->state() & StateBoundsInvalid);
}

TEST(Layer, WholeScanFindsTheNonZeroSamples)
{
    shared_ptr<ContentLayer> clear = layerWithPlane(SizeT<int>(100, 100));
    // Fully transparent content also gives an empty box, but here the answer is final: both bounds
    // bits are clear, unlike the missing content case.
    EXPECT_TRUE(clear->OpacityBounds().isEmpty());
    EXPECT_EQ(clear->state() & (StateBoundsInvalid | StateBoundsDirty), 0u);

    shared_ptr<ContentLayer> one = layerWithPlane(SizeT<int>(100, 100));
    fill8(alphaOf(one), RectT<int>(10, 20, 11, 21), 1);
    EXPECT_EQ(one->OpacityBounds(), RectT<int>(10, 20, 11, 21));

    // Each value breaks a careless test for coverage: NaN fails every ordered comparison, 1e-30
    // would vanish if rounded to 8 bits, and -1 fails a test for greater than zero. The sample at
    // (65, 64) lies beyond the first 64-pixel tile in both directions.
    for (float v : {std::numeric_limits<float>::quiet_NaN(), 1e-30f, -1.0f}) {
        shared_ptr<ContentLayer> f = layerWithPlane(SizeT<int>(130, 70), DataStorage::ChannelTypeFloat);
        alphaOf(f)->fillRect(RectT<int>(65, 64, 66, 65), &v);
        EXPECT_EQ(f->OpacityBounds(), RectT<int>(65, 64, 66, 65)) << v;
    }
}

// Sparse points scattered over a 200 x 150 alpha (tile edges crossed): the
// bounds equal the box a brute-force loop finds.
TEST(Layer, WholeScanAgreesWithABruteForceBox)
{
    // A fixed seed gives the same points on every run, so a failing round number can be
    // reproduced. The arithmetic wraps modulo 2^32, and the shift drops the low bits, which repeat
    // with short periods in such a generator.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 40; ++round) {
        shared_ptr<ContentLayer> l = layerWithPlane(SizeT<int>(200, 150));
        DataChannel* a = alphaOf(l);
        // Starts inverted so that the first point sets all four edges: with x = 30, left becomes
        // min(200, 30) = 30 and right max(0, 31) = 31. At least one point is drawn per round, so
        // the box never stays inverted.
        RectT<int> box(200, 150, 0, 0);
        const int points = 1 + static_cast<int>(next() % 6);
        for (int i = 0; i < points; ++i) {
            const int x = static_cast<int>(next() % 200), y = static_cast<int>(next() % 150);
            // Adding 1 keeps the value in 1 to 255; a zero would extend the expected box without
            // leaving a sample to find.
            fill8(a, RectT<int>(x, y, x + 1, y + 1), static_cast<std::uint8_t>(1 + next() % 255));
            box = RectT<int>(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                             std::max(box.bottom, y + 1));
        }
        if (round % 5 == 0) { // a whole constant tile as well
            const std::uint8_t v = 7;
            // This may paint over points drawn above, but 7 is non-zero too, so the union on the
            // next line still holds.
            fill8(a, RectT<int>(64, 64, 128, 128), v);
            box = box | RectT<int>(64, 64, 128, 128);
        }
        EXPECT_EQ(l->OpacityBounds(), box) << round;
    }
}

// Bounds (10,10,50,50) known and valid, then marked dirty; each case passes one dirty rectangle.
TEST(Layer, DirtyRectangleUpdatesFollowTheRules)
{
    struct Case
    {
        const char* name;
        RectT<int> dirty;
        RectT<int> painted; // where non-zero samples lie besides the known bounds
        // For the overlapping case the union of old and dirty box is (10, 10, 80, 50). The sample
        // at column 75 is the rightmost one found there, so the right edge ends at 76 and not at
        // 80.
        RectT<int> bounds;
        // Stays set only where the dirty rectangle is apart from the known box and holds no
        // samples, since that case stores nothing.
        bool dirtyBitAfter;
    } cases[] = {
        {"strictly inside: only the dirty bit goes", {20, 20, 30, 30}, {0, 0, 0, 0}, {10, 10, 50, 50}, false},
        {"outside with samples: grows", {60, 60, 70, 70}, {60, 60, 70, 70}, {10, 10, 70, 70}, false},
        {"outside without samples: nothing changes", {60, 60, 70, 70}, {0, 0, 0, 0}, {10, 10, 50, 50}, true},
        {"overlapping: rescans the union", {40, 40, 80, 45}, {75, 41, 76, 42}, {10, 10, 76, 50}, false},
    };
    for (const Case& c : cases) {
        shared_ptr<ContentLayer> l = layerWithPlane(SizeT<int>(100, 100));
        fill8(alphaOf(l), RectT<int>(10, 10, 50, 50), 200);
        if (!c.painted.isEmpty()) fill8(alphaOf(l), c.painted, 9);
        // The known box has to be stored before the dirty mark is set; the incremental update
        // takes the cached box as its starting point.
        l->SetOpacityBounds(RectT<int>(10, 10, 50, 50), true);
        l->SetDirtyOpacityBounds();
        const std::uint32_t before = l->state();
        l->DoOpacityBounds(&c.dirty);
        EXPECT_EQ((l->state() & StateBoundsDirty) != 0, c.dirtyBitAfter) << c.name;
        // Setting the dirty bit on both sides takes it out of the comparison, so this line demands
        // that every other state bit is unchanged.
        EXPECT_EQ(l->state() | StateBoundsDirty, before | StateBoundsDirty) << c.name;
        // Reads the stored box directly. OpacityBounds() could scan again where the dirty bit is
        // left set and hide what the update stored.
        EXPECT_EQ(l->boundsCache(), c.bounds) << c.name;
    }
}

TEST(Layer, MovesAndMasksMarkTheirBoundsDirty)
{
    shared_ptr<ContentLayer> l = layerWithPlane(SizeT<int>(10, 10));
    // Brings the bounds up to date first, so that the dirty bit seen below comes from the move.
    l->OpacityBounds();
    l.data()->SetOffset(PointT<int>(3, 4));
    EXPECT_TRUE(l->state() & StateBoundsDirty);

    l->MaskOpacityBounds();
    // A mask of zero width is dropped, leaving the layer without one, yet the mask bounds are
    // still marked dirty.
    l.data()->SetMask(Layer::MaskPtr(new DataChannel(SizeT<int>(0, 5), DataStorage::ChannelTypeUInt8)));
    EXPECT_FALSE(l->mask());
    EXPECT_TRUE(l->state() & StateMaskBoundsDirty);

    l.data()->SetMask(Layer::MaskPtr(new DataChannel(SizeT<int>(70, 5), DataStorage::ChannelTypeUInt8)));
    EXPECT_TRUE(l->MaskOpacityBounds().isEmpty());
    // rwMask() sets the dirty bit when it is called, before the fill runs. The painted columns 66
    // and 67 lie in the second tile, at the narrow end of the 70-pixel mask.
    fill8(l.data()->rwMask().data(), RectT<int>(66, 1, 68, 3), 1);
    EXPECT_TRUE(l->state() & StateMaskBoundsDirty);
    EXPECT_EQ(l->MaskOpacityBounds(), RectT<int>(66, 1, 68, 3));
    l.data()->SetMaskOffset(PointT<int>(64, 0));
    // Passing true adds the mask offset: 64 + 70 gives the right edge 134. Passing false leaves
    // the rectangle in the mask's own coordinates.
    EXPECT_EQ(l->GetMaskXForm(true).contentsRect, RectT<int>(64, 0, 134, 5));
    EXPECT_EQ(l->GetMaskXForm(false).contentsRect, RectT<int>(0, 0, 70, 5));
}

TEST(Layer, XFormCoversTheWholePlaneOnlyWithContent)
{
    shared_ptr<ContentLayer> l = layerWithPlane(SizeT<int>(100, 50));
    l.data()->SetOffset(PointT<int>(10, 20));
    // The plane measures 100 x 50, but its alpha is all zero, so there is nothing to transform.
    EXPECT_TRUE(l->GetXForm(true).IsEmpty());
    fill8(alphaOf(l), RectT<int>(1, 1, 2, 2), 1);
    const sDocXForm f = l->GetXForm(true);
    // One painted pixel is enough to get the whole plane, not just the opaque box: (10, 20) plus
    // 100 x 50 gives (10, 20, 110, 70). The position is the centre, hence x = (10 + 110) / 2 = 60.
    EXPECT_EQ(f.contentsRect, RectT<int>(10, 20, 110, 70));
    EXPECT_DOUBLE_EQ(f.position.x, 60);
    EXPECT_EQ(l->GetXForm(false).contentsRect, RectT<int>(0, 0, 100, 50));
}

TEST(Layer, EffectsAreOrderedCountedByPriorityAndByIdentity)
{
    shared_ptr<ContentLayer> l(newTextLayer(1));
    shared_ptr<LayerEffect> behind(new TestEffect(LayerEffect::PriorityBehind));
    TestEffect* disabled = new TestEffect(LayerEffect::PriorityOver);
    disabled->SetDisabled(true);
    shared_ptr<LayerEffect> over(disabled);
    shared_ptr<LayerEffect> emboss(new TestEffect(LayerEffect::PriorityEmboss));
    // An index of -1 appends; on an empty list that is position 0.
    EXPECT_EQ(l.data()->AddEffect(behind, -1), 0);
    EXPECT_EQ(l.data()->AddEffect(over, 1), 1); // index == count appends
    // Inserting at 0 pushes the others back, so the order is now emboss, behind, over.
    EXPECT_EQ(l.data()->AddEffect(emboss, 0), 0);
    EXPECT_EQ(l->IndexOfEffect(emboss), 0);
    EXPECT_EQ(l->IndexOfEffect(behind), 1);
    // Has the same type and priority as an effect in the list but is another object, so the lookup
    // must go by pointer.
    shared_ptr<LayerEffect> twin(new TestEffect(LayerEffect::PriorityOver));
    EXPECT_EQ(l->IndexOfEffect(twin), -1);

    EXPECT_EQ(l->EffectsCount(LayerEffect::PriorityAll), 3);
    // The plain count includes disabled effects; the enabled count leaves them out, which is why
    // the same priority gives 1 here and 0 below.
    EXPECT_EQ(l->EffectsCount(LayerEffect::PriorityOver), 1);
    EXPECT_EQ(l->EnabledEffectsCount(LayerEffect::PriorityAll), 2);
    EXPECT_EQ(l->EnabledEffectsCount(LayerEffect::PriorityOver), 0);
    EXPECT_EQ(l->EnabledEffectsCount(LayerEffect::PriorityBehind), 1);
    l.data()->SetAllEffectsDisabled(true);
    for (auto p : {LayerEffect::PriorityBehind, LayerEffect::PriorityOver, LayerEffect::PriorityEmboss,
                   LayerEffect::PriorityAll})
        EXPECT_EQ(l->EnabledEffectsCount(p), 0);

    // A copied layer shares its effects.
    shared_ptr<ContentLayer> copy(static_cast<ContentLayer*>(l->Clone()));
    EXPECT_EQ(copy->effects()[0].get(), l->effects()[0].get());
}

TEST(Layer, ThumbnailsAreReducedTaggedAndScaledOnce)
{
    shared_ptr<ContentLayer> l(newTextLayer(1));
    QImage big(1000, 500, QImage::Format_ARGB32);
    big.fill(Qt::red);
    l->UpdateThumbnail(big, false, "tag-1");
    QList<QImage> list = l->thumbnails(false);
    ASSERT_EQ(list.size(), 1);
    // The longer side is brought down to 256 and the aspect ratio kept: 1000 x 500 becomes 256 x
    // 128.
    EXPECT_EQ(list[0].size(), QSize(256, 128));
    EXPECT_EQ(l->GetThumbnailTag(false), "tag-1");

    QImage small(200, 100, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    // Replaces the stored picture and its tag. At 200 x 100 it is below the limit and is kept at
    // its own size, not enlarged.
    l->UpdateThumbnail(small, false, "tag-2");
    QImage out;
    ASSERT_TRUE(l->GetThumbnail(out, false, -1));
    EXPECT_EQ(out.size(), QSize(200, 100));
    // A size of -1 returned the stored picture; 64 makes a scaled copy that carries the tag as
    // image text and joins the list, so the list holds two images.
    ASSERT_TRUE(l->GetThumbnail(out, false, 64));
    EXPECT_EQ(out.size(), QSize(64, 32));
    EXPECT_EQ(out.text("Thumbnail"), "tag-2");
    EXPECT_EQ(l->thumbnails(false).size(), 2);
    // The same size again is answered from the list, which therefore does not grow.
    ASSERT_TRUE(l->GetThumbnail(out, false, 64));
    EXPECT_EQ(l->thumbnails(false).size(), 2);

    // A mask thumbnail of a layer without a mask is not delivered.
    l->UpdateThumbnail(small, true, "mask");
    // Starts from a valid image so that the null check below shows that a failed call clears its
    // output. The tag can still be read.
    out = small;
    EXPECT_FALSE(l->GetThumbnail(out, true, -1));
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(l->GetThumbnailTag(true), "mask");
}

TEST(Layer, RasterizeMultipliesTheMaskIntoAlphaWhereItLies)
{
    // Text layer at (5,7), 130 x 70 plane, alpha 200; mask covering the left
    // half (65 columns) at the same offset, value 128.
    shared_ptr<ContentLayer> l = layerWithPlane(SizeT<int>(130, 70));
    fill8(alphaOf(l), RectT<int>(0, 0, 130, 70), 200);
    l.data()->SetOffset(PointT<int>(5, 7));
    Layer::MaskPtr mask(new DataChannel(SizeT<int>(65, 70), DataStorage::ChannelTypeUInt8));
    fill8(mask.data(), RectT<int>(0, 0, 65, 70), 128);
    l.data()->SetMask(mask);
    l.data()->SetMaskOffset(PointT<int>(5, 7));

    PixelPlane plane;
    PointT<int> at;
    l->Rasterize(plane, at);
    EXPECT_EQ(at, PointT<int>(5, 7));
    const DataChannel* a = plane.channelReadOnly(ChannelAlpha);
    ASSERT_NE(a, nullptr);
    // The product is rounded to nearest: 200 * 128 = 25600, plus 127 is 25727, and dividing by 255
    // gives 100.
    const std::uint8_t product = (200 * 128 + 127) / 255;
    EXPECT_EQ(a->getElementT<std::uint8_t>(PointT<int>(0, 0)), product);
    EXPECT_EQ(a->getElementT<std::uint8_t>(PointT<int>(64, 69)), product);
    // Column 65 is the first one past the mask. Outside the mask's rectangle the alpha is kept,
    // not cleared.
    EXPECT_EQ(a->getElementT<std::uint8_t>(PointT<int>(65, 0)), 200);
    EXPECT_EQ(a->getElementT<std::uint8_t>(PointT<int>(129, 69)), 200);
    // The layer itself keeps its alpha.
    EXPECT_EQ(l->RasterPlane().channelReadOnly(ChannelAlpha)->getElementT<std::uint8_t>(PointT<int>(0, 0)),
              200);

    // A mask one pixel further right and down lands shifted.
    l.data()->SetMaskOffset(PointT<int>(6, 8));
    // Mask offset minus layer offset is (1, 1), so the mask now covers plane columns 1 to 65 from
    // row 1 on, and its last row falls off the plane. The 200 at (0, 0) also shows that the output
    // is built from the layer, not from the earlier result in the same plane.
    l->Rasterize(plane, at);
    // The channel is looked up again because Rasterize has refilled the plane, and the earlier
    // pointer may no longer belong to it.
    a = plane.channelReadOnly(ChannelAlpha);
    EXPECT_EQ(a->getElementT<std::uint8_t>(PointT<int>(0, 0)), 200);
    EXPECT_EQ(a->getElementT<std::uint8_t>(PointT<int>(1, 1)), product);
    EXPECT_EQ(a->getElementT<std::uint8_t>(PointT<int>(65, 1)), product);
    EXPECT_EQ(a->getElementT<std::uint8_t>(PointT<int>(66, 1)), 200);
}

TEST(Layer, RasterizeAddsAnOpaqueAlphaToAFlatPlane)
{
    shared_ptr<ContentLayer> l(newTextLayer(1));
    l.data()->plane =
        ContentLayer::PlanePtr(new PixelPlane(RGB, DataStorage::ChannelTypeUInt16, SizeT<int>(70, 3)));
    Layer::MaskPtr mask(new DataChannel(SizeT<int>(70, 3), DataStorage::ChannelTypeUInt8));
    // Ten columns are fully on; the remaining sixty are zero but still inside the mask, so they
    // clear the alpha.
    fill8(mask.data(), RectT<int>(0, 0, 10, 3), 255);
    l.data()->SetMask(mask);
    PixelPlane plane;
    PointT<int> at;
    l->Rasterize(plane, at);
    const DataChannel* a = plane.channelReadOnly(ChannelAlpha);
    ASSERT_NE(a, nullptr);
    // The added alpha takes the type of the colour channels, and the 8-bit mask is scaled to it:
    // 255 leaves 65535 and 0 gives 0.
    EXPECT_EQ(a->type(), DataStorage::ChannelTypeUInt16);
    EXPECT_EQ(a->getElementT<std::uint16_t>(PointT<int>(0, 0)), 65535);
    EXPECT_EQ(a->getElementT<std::uint16_t>(PointT<int>(10, 0)), 0);
    EXPECT_FALSE(l->RasterPlane().hasChannel(ChannelAlpha));
}

TEST(Layer, RasterizeOfAKindThatCannotLeavesTheArguments)
{
    // Raster layers are created without CapsRasterize, which the text layers above carry.
    shared_ptr<ContentLayer> l(newRasterLayer(1));
    l.data()->plane =
        ContentLayer::PlanePtr(new PixelPlane(RGBA, DataStorage::ChannelTypeUInt8, SizeT<int>(8, 8)));
    // The size and position differ from the layer's 8 x 8 plane and zero offset, so any write to
    // the arguments would show.
    PixelPlane plane(RGB, DataStorage::ChannelTypeUInt8, SizeT<int>(3, 3));
    PointT<int> at(9, 9);
    l->Rasterize(plane, at);
    EXPECT_EQ(plane.size(), SizeT<int>(3, 3));
    EXPECT_EQ(at, PointT<int>(9, 9));
}

// Records every call as a short text.
class Recorder : public LayerVisitor
{
public:
    // A stopAt of 0 means no stopping, so the root, whose id is 0, cannot be chosen as the
    // stopping point.
    Recorder(bool groupsFirst, bool forward, unsigned stopAt = 0)
        : LayerVisitor(groupsFirst, forward), m_stopAt(stopAt)
    {
    }
    void EnterLayerGroup(const LayerGroup* g) override
    {
        log += "enter" + std::to_string(g->id()) + " ";
        LayerVisitor::EnterLayerGroup(g);
    }
    void ExitLayerGroup(const LayerGroup* g) override
    {
        log += "exit" + std::to_string(g->id()) + " ";
        LayerVisitor::ExitLayerGroup(g);
    }
    void UnhandledVisit(const Layer* l) override
    {
        log += "visit" + std::to_string(l->id()) + " ";
        // The entry is logged before stop is set, so the layer that ends the walk is the last one
        // visited in the log.
        if (m_stopAt && l->id() == m_stopAt) stop = true;
    }
    std::string log;

private:
    unsigned m_stopAt;
};

// root 0: [group 1: [layer 2, group 3: [layer 4, layer 5]], layer 6]
shared_ptr<LayerGroup> sampleTree()
{
    shared_ptr<LayerGroup> root(newGroup(0));
    shared_ptr<LayerGroup> g1(newGroup(1));
    shared_ptr<LayerGroup> g3(newGroup(3));
    // Every child goes in at the front, so siblings are added in reverse: 5, then 4, gives 4, 5.
    // Each group is also filled before it is attached, because data() on a group that is already
    // shared could write to a separate copy.
    g3.data()->AddChild(shared_ptr<Layer>(newRasterLayer(5)), 0, InsertBefore);
    g3.data()->AddChild(shared_ptr<Layer>(newRasterLayer(4)), 0, InsertBefore);
    g1.data()->AddChild(g3, 0, InsertBefore);
    g1.data()->AddChild(shared_ptr<Layer>(newRasterLayer(2)), 0, InsertBefore);
    root.data()->AddChild(shared_ptr<Layer>(newRasterLayer(6)), 0, InsertBefore);
    root.data()->AddChild(g1, 0, InsertBefore);
    return root;
}

TEST(LayerVisitor, WalkOrdersAndStopping)
{
    const shared_ptr<LayerGroup> root = sampleTree();
    struct Case
    {
        // groupsFirst chooses whether a group is visited right after its enter or right after its
        // exit; forward only sets the order of the children.
        bool groupsFirst, forward;
        unsigned stopAt;
        // With stop set beforehand, not even the root is entered and the log stays empty.
        bool stopBefore;
        const char* log;
    } cases[] = {
        {true, true, 0, false,
         "enter0 visit0 enter1 visit1 visit2 enter3 visit3 visit4 visit5 exit3 exit1 visit6 exit0 "},
        {false, true, 0, false,
         "enter0 enter1 visit2 enter3 visit4 visit5 exit3 visit3 exit1 visit1 visit6 exit0 visit0 "},
        {false, false, 0, false,
         "enter0 visit6 enter1 enter3 visit5 visit4 exit3 visit3 visit2 exit1 visit1 exit0 visit0 "},
        // Stopping at 4 inside group 3: every enclosing group is still exited.
        {true, true, 4, false, "enter0 visit0 enter1 visit1 visit2 enter3 visit3 visit4 exit3 exit1 exit0 "},
        {false, true, 0, true, ""},
    };
    for (const Case& c : cases) {
        Recorder r(c.groupsFirst, c.forward, c.stopAt);
        r.stop = c.stopBefore;
        root->Accept(&r);
        EXPECT_EQ(r.log, c.log);
    }
}

// Three threads read one shared layer's caches while it is shared (run under
// ThreadSanitizer as well): they all see the same answers.
TEST(Layer, SharedLayerCachesFillSafelyFromSeveralThreads)
{
    for (int round = 0; round < 20; ++round) {
        // A new layer per round starts with unfilled caches, so the threads compete to fill them
        // each time.
        shared_ptr<ContentLayer> l = layerWithPlane(SizeT<int>(300, 200));
        fill8(alphaOf(l), RectT<int>(70, 80, 90, 100), 1);
        l.data()->SetMask(
            Layer::MaskPtr(new DataChannel(SizeT<int>(100, 100), DataStorage::ChannelTypeUInt8)));
        QImage img(600, 300, QImage::Format_ARGB32);
        img.fill(Qt::green);
        l->UpdateThumbnail(img, false, "t");
        // These holders are const, so the threads read without detaching; the caches they fill
        // belong to one common object.
        const shared_ptr<ContentLayer> a = l, b = l, c = l;
        // Sized in advance so that each thread writes only its own element and needs no lock.
        std::vector<RectT<int>> bounds(3);
        std::vector<QSize> sizes(3);
        std::vector<std::thread> threads;
        const shared_ptr<ContentLayer>* holders[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&, i] {
                const shared_ptr<ContentLayer>& h = *holders[i];
                bounds[i] = h->OpacityBounds();
                h->MaskOpacityBounds();
                QImage t;
                // Threads 0 and 2 both ask for 32 and thread 1 asks for 48, so two threads may
                // make the same size at once.
                h->GetThumbnail(t, false, 32 + (i % 2) * 16);
                sizes[i] = t.size();
            });
        for (auto& t : threads)
            t.join();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bounds[i], RectT<int>(70, 80, 90, 100));
        EXPECT_EQ(sizes[0], QSize(32, 16));
        EXPECT_EQ(sizes[1], QSize(48, 24));
        // The stored picture plus sizes 32 and 48: the duplicate request must not leave a second
        // entry.
        EXPECT_EQ(l->thumbnails(false).size(), 3);
    }
}

} // namespace
