/*
 * Checks what raster, adjustment and vector layers each do with pixels, masks, offsets and
 * rasterizing, and how little a write copies when versions share data. The helpers build planes
 * and masks, and setAlpha and alphaAt turn samples of three types into fractions of opaque, so one
 * set of expectations serves them all. Sharing exists at several levels, from document, group and
 * layer down to plane and tile, and the tests compare addresses to see which level was replaced.
 * The last test joins these parts: it builds a document as one snapshot, copies the pointer, masks
 * one nested layer and checks that the first version still reads its old data.
 */
#include "TestLayers.h"

#include "document/model/AdjustLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "document/model/VectorLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::Testing;
using Qorva::DataStorage::ChannelAlpha;
using Qorva::DataStorage::ChannelRed;
using Qorva::DataStorage::DataChannel;
using Qorva::DataStorage::PixelPlane;

namespace {

const DataStorage::ChannelSet RGB(3, DataStorage::ChannelRed, DataStorage::ChannelGreen,
                                  DataStorage::ChannelBlue);

// Pass 0 as alphaType for a plane with colour channels only. Otherwise Alpha gets the given sample
// type while the colours stay 8 bit.
RasterLayer::PlanePtr newPlane(SizeT<int> size, int alphaType)
{
    PixelPlane* p = new PixelPlane(RGB, DataStorage::ChannelTypeUInt8, size);
    if (alphaType != 0) p->addChannel(ChannelAlpha, alphaType);
    return RasterLayer::PlanePtr(p);
}

Layer::MaskPtr newMask(SizeT<int> size, std::uint8_t value)
{
    Layer::MaskPtr m(new DataChannel(size, DataStorage::ChannelTypeUInt8));
    // fillRect takes the address of one sample in the channel's own type, so a byte is right for
    // this 8 bit mask.
    m.data()->fillRect(m.constData()->bounds(), &value);
    return m;
}

// Sets a sample of any of the three alpha types from a fraction of opaque.
void setAlpha(DataChannel* c, const RectT<int>& r, double fraction)
{
    // The fraction must lie between 0 and 1, or the casts no longer fit the sample. Rounding makes
    // 0.5 into 128 for 8 bit and 32768 for 16 bit, and 200 / 255.0 comes back as exactly 200.
    const std::uint8_t u8 = static_cast<std::uint8_t>(std::lround(fraction * 255));
    const std::uint16_t u16 = static_cast<std::uint16_t>(std::lround(fraction * 65535));
    const float f = static_cast<float>(fraction);
    // The pointer has to match the channel's type, since fillRect gets no other hint of the sample
    // size. All three values are locals that outlive the call.
    const void* v = c->type() == DataStorage::ChannelTypeUInt8    ? static_cast<const void*>(&u8)
                    : c->type() == DataStorage::ChannelTypeUInt16 ? static_cast<const void*>(&u16)
                                                                  : static_cast<const void*>(&f);
    c->fillRect(r, v);
}

// The sample as a fraction of opaque.
double alphaAt(const PixelPlane& p, int x, int y)
{
    // Call this only for a plane that has an Alpha channel, because the result is used without a
    // check.
    const DataChannel* c = p.channelReadOnly(ChannelAlpha);
    switch (c->type()) {
    case DataStorage::ChannelTypeUInt8:
        return c->getElementT<std::uint8_t>(PointT<int>(x, y)) / 255.0;
    case DataStorage::ChannelTypeUInt16:
        return c->getElementT<std::uint16_t>(PointT<int>(x, y)) / 65535.0;
    default:
        return c->getElementT<float>(PointT<int>(x, y));
    }
}

TEST(RasterLayer, NewLayerAndPlaneHandling)
{
    shared_ptr<RasterLayer> l(new RasterLayer);
    EXPECT_EQ(l->objectName(), QStringLiteral("RasterLayer"));
    EXPECT_EQ(l->LayerType(), LayerTypeRaster);
    EXPECT_EQ(l->LayerCaps(), 11u);
    EXPECT_EQ(l.data()->qt_metacast("Qorva::Document::RasterLayer"), static_cast<const void*>(l.get()));
    // With no plane set, RasterPlane() still returns a valid reference to an empty plane. Its
    // address is kept to recognise it again below.
    const PixelPlane* shared = &l->RasterPlane();
    EXPECT_EQ(shared->width(), 0);

    // A plane with zero width counts as no plane, although its height is 5: plane() stays empty
    // and the same shared empty plane is answered.
    l.data()->SetPlane(newPlane(SizeT<int>(0, 5), DataStorage::ChannelTypeUInt8));
    EXPECT_FALSE(l->plane());
    EXPECT_EQ(&l->RasterPlane(), shared);
    EXPECT_EQ(l->OpacityBounds(), RectT<int>(0, 0, 0, 0));

    // Colour without Alpha: nothing counts as opaque.
    RasterLayer::PlanePtr flat = newPlane(SizeT<int>(30, 30), 0);
    const std::uint8_t red = 200;
    flat.data()->channelReadWrite(ChannelRed)->fillRect(RectT<int>(0, 0, 30, 30), &red);
    l.data()->SetPlane(flat);
    // The same address shows that SetPlane keeps the given plane and does not copy its pixels.
    EXPECT_EQ(&l->RasterPlane(), flat.constData());
    EXPECT_EQ(l->OpacityBounds(), RectT<int>(0, 0, 0, 0));

    RasterLayer::PlanePtr withAlpha = newPlane(SizeT<int>(100, 100), DataStorage::ChannelTypeUInt8);
    setAlpha(withAlpha.data()->channelReadWrite(ChannelAlpha), RectT<int>(3, 4, 70, 65), 1.0);
    l.data()->SetPlane(withAlpha);
    EXPECT_EQ(l->OpacityBounds(), RectT<int>(3, 4, 70, 65));
    // withAlpha still holds the plane, so rwPlane().data() detaches first. The bounds were already
    // read once and must be worked out again after this write: one half opaque pixel at (90,90)
    // stretches them to (91,91).
    setAlpha(l.data()->rwPlane().data()->channelReadWrite(ChannelAlpha), RectT<int>(90, 90, 91, 91), 0.5);
    EXPECT_EQ(l->OpacityBounds(), RectT<int>(3, 4, 91, 91));
}

// Carries the alpha sample type as its parameter, so the test body below runs once for each type
// listed in the instantiation.
class ApplyMaskTypes : public ::testing::TestWithParam<int>
{
};

// Mask 100 x 100 at (50, 50), layer at (40, 40), plane 200 x 200: the mask
// covers plane pixels (10, 10) to (109, 109).
TEST_P(ApplyMaskTypes, MultipliesOnlyUnderTheMask)
{
    shared_ptr<RasterLayer> l(new RasterLayer);
    l.data()->SetOffset(PointT<int>(40, 40));
    RasterLayer::PlanePtr plane = newPlane(SizeT<int>(200, 200), GetParam());
    setAlpha(plane.data()->channelReadWrite(ChannelAlpha), RectT<int>(0, 0, 200, 200), 1.0);
    // Columns from 100 on get a lower alpha. The mask crosses this border, so the result must be a
    // product and not just the mask value written over the alpha.
    setAlpha(plane.data()->channelReadWrite(ChannelAlpha), RectT<int>(100, 0, 200, 200), 200 / 255.0);
    l.data()->SetPlane(plane);
    plane = RasterLayer::PlanePtr(); // the layer's alone
    l.data()->SetMask(newMask(SizeT<int>(100, 100), 128));
    l.data()->SetMaskOffset(PointT<int>(50, 50));
    // Read before ApplyMask, while the alpha is still nonzero everywhere. The dirty flag is
    // checked at the end with no further read of the bounds in between.
    ASSERT_EQ(l->OpacityBounds(), RectT<int>(0, 0, 200, 200));

    l.data()->ApplyMask();
    // Take this reference after ApplyMask, not before, since a write may put another plane object
    // into the layer.
    const PixelPlane& p = l->RasterPlane();
    // Integer alphas may be off by one 8 bit step through rounding, while float has to match
    // almost exactly.
    const double tolerance = GetParam() == DataStorage::ChannelTypeFloat ? 1e-6 : 1.0 / 255;
    struct Probe
    {
        int x, y;
        double expected;
    };
    // The probes sit on both sides of each mask edge. Pixel 10 is 50 - 40, the first one covered,
    // and 109 is the last, so 9 and 110 must keep their old alpha.
    for (const Probe& probe :
         {Probe{10, 10, 128 / 255.0}, Probe{99, 109, 128 / 255.0}, Probe{109, 109, 200 / 255.0 * 128 / 255.0},
          Probe{9, 10, 1.0}, Probe{10, 9, 1.0}, Probe{110, 50, 200 / 255.0}, Probe{50, 110, 1.0}})
        EXPECT_NEAR(alphaAt(p, probe.x, probe.y), probe.expected, tolerance) << probe.x << "," << probe.y;
    if (GetParam() == DataStorage::ChannelTypeUInt8) {
        EXPECT_EQ(p.channelReadOnly(ChannelAlpha)->getElementT<std::uint8_t>(PointT<int>(50, 50)), 128);
        // 200 * 128 / 255 is 100.39, which is stored as 100. The tolerance above would let 101
        // pass, so the byte is checked exactly.
        EXPECT_EQ(p.channelReadOnly(ChannelAlpha)->getElementT<std::uint8_t>(PointT<int>(105, 50)), 100);
    }
    EXPECT_TRUE(l->mask()); // the command removes the mask, not the layer
    EXPECT_TRUE(l->state() & StateBoundsDirty);
}

INSTANTIATE_TEST_SUITE_P(AlphaTypes, ApplyMaskTypes,
                         ::testing::Values(DataStorage::ChannelTypeUInt8, DataStorage::ChannelTypeUInt16,
                                           DataStorage::ChannelTypeFloat));

TEST(RasterLayer, ApplyMaskLeavesAnotherHoldersPlaneAlone)
{
    shared_ptr<RasterLayer> a(new RasterLayer);
    a.data()->SetPlane(newPlane(SizeT<int>(70, 70), DataStorage::ChannelTypeUInt8));
    // The alpha is filled after SetPlane, through rwPlane(), which gives write access to the plane
    // the layer holds.
    setAlpha(a.data()->rwPlane().data()->channelReadWrite(ChannelAlpha), RectT<int>(0, 0, 70, 70), 1.0);
    a.data()->SetMask(newMask(SizeT<int>(70, 70), 0));
    // Clone() returns a plain pointer of a base type, so it is cast and handed straight to a
    // shared pointer that owns it.
    shared_ptr<RasterLayer> b(static_cast<RasterLayer*>(a->Clone()));
    // The clone has to start with the same plane object, otherwise the inequality after ApplyMask
    // would prove nothing. constData() is used because it reads without detaching.
    ASSERT_EQ(b->plane().constData(), a->plane().constData());
    b.data()->ApplyMask();
    EXPECT_NE(b->plane().constData(), a->plane().constData());
    // Mask value 0 wipes out b's alpha, so any write that leaked into a's plane would show up
    // here.
    EXPECT_EQ(alphaAt(a->RasterPlane(), 5, 5), 1.0);
    EXPECT_EQ(alphaAt(b->RasterPlane(), 5, 5), 0.0);
    // The colour channels were not written, so their tiles are still shared.
    EXPECT_EQ(b->RasterPlane().channelReadOnly(ChannelRed)->pointer_by_number(0),
              a->RasterPlane().channelReadOnly(ChannelRed)->pointer_by_number(0));
}

TEST(RasterLayer, ApplyMaskWithoutMaskOrAlpha)
{
    shared_ptr<RasterLayer> l(new RasterLayer);
    l.data()->SetPlane(newPlane(SizeT<int>(20, 20), 0));
    l.data()->ApplyMask(); // no mask: nothing happens
    EXPECT_FALSE(l->RasterPlane().hasChannel(ChannelAlpha));
    l.data()->SetMask(newMask(SizeT<int>(10, 10), 128));
    l.data()->ApplyMask(); // an opaque alpha is added, then the mask goes into it
    ASSERT_TRUE(l->RasterPlane().hasChannel(ChannelAlpha));
    EXPECT_NEAR(alphaAt(l->RasterPlane(), 5, 5), 128 / 255.0, 1e-9);
    // Pixel (15,15) lies outside the 10 x 10 mask and shows the value the added alpha starts with.
    EXPECT_EQ(alphaAt(l->RasterPlane(), 15, 15), 1.0);
}

TEST(LayerKinds, AdjustAndVectorHaveNoContent)
{
    shared_ptr<AdjustLayer> adjust(new AdjustLayer);
    shared_ptr<VectorLayer> vector(new VectorLayer);
    EXPECT_EQ(adjust->objectName(), QStringLiteral("AdjustLayer"));
    EXPECT_EQ(vector->objectName(), QStringLiteral("VectorLayer"));
    EXPECT_EQ(adjust->LayerType(), LayerTypeAdjust);
    EXPECT_EQ(vector->LayerType(), LayerTypeVector);
    EXPECT_EQ(adjust->LayerCaps(), 0u);
    EXPECT_EQ(vector->LayerCaps(), 6u);
    for (const Layer* l :
         {static_cast<const Layer*>(adjust.get()), static_cast<const Layer*>(vector.get())}) {
        EXPECT_EQ(l->OpacityBounds(), RectT<int>(0, 0, 0, 0));
        EXPECT_EQ(l->state() & (StateBoundsInvalid | StateBoundsDirty), 0u);
        EXPECT_TRUE(l->GetXForm(true).IsEmpty());
        EXPECT_EQ(l->RasterPlane().width(), 0);
    }
    // A second, temporary layer gives the same address, so the empty plane is shared between
    // instances and is not a member of each.
    EXPECT_EQ(&vector->RasterPlane(), &VectorLayer().RasterPlane());

    adjust.data()->SetOffset(PointT<int>(1, 2));
    vector.data()->SetOffset(PointT<int>(1, 2));
    // Both layers get the same call, but only the vector layer moves, from (1,2) by (5,5) to
    // (6,7). The adjustment layer ignores it.
    adjust.data()->Translate(PointT<int>(5, 5), SizeT<int>(100, 100), eXFormStrategy());
    vector.data()->Translate(PointT<int>(5, 5), SizeT<int>(100, 100), eXFormStrategy());
    EXPECT_EQ(adjust->offset(), PointT<int>(1, 2));
    EXPECT_EQ(vector->offset(), PointT<int>(6, 7));

    shared_ptr<LayerEffect> effect(new TestEffect(LayerEffect::PriorityOver));
    adjust.data()->SetAdjustEffect(effect);
    shared_ptr<AdjustLayer> copy(static_cast<AdjustLayer*>(adjust->Clone()));
    // Cloning copies the pointer to the effect, not the effect, so both layers refer to one
    // object.
    EXPECT_EQ(copy->adjustEffect().get(), effect.get());
}

TEST(LayerKinds, RasterizeOnlyForTheRasterizeCapability)
{
    // The 3 x 3 size and the point (9,9) are marker values: if they are unchanged, Rasterize did
    // not touch its outputs. The vector layer must come last, because it overwrites both.
    PixelPlane out(RGB, DataStorage::ChannelTypeUInt8, SizeT<int>(3, 3));
    PointT<int> at(9, 9);
    shared_ptr<RasterLayer> raster(new RasterLayer);
    raster.data()->SetPlane(newPlane(SizeT<int>(20, 20), DataStorage::ChannelTypeUInt8));
    raster.data()->SetOffset(PointT<int>(4, 4));
    raster->Rasterize(out, at);
    AdjustLayer().Rasterize(out, at);
    EXPECT_EQ(out.width(), 3);
    EXPECT_EQ(at, PointT<int>(9, 9));
    shared_ptr<VectorLayer> vector(new VectorLayer);
    vector.data()->SetOffset(PointT<int>(2, 3));
    vector->Rasterize(out, at);
    // A vector layer has no pixels to give, so the output becomes an empty plane, yet its offset
    // is still reported.
    EXPECT_EQ(out.width(), 0);
    EXPECT_EQ(at, PointT<int>(2, 3));
}

// Counts the kinds a walk meets through their own visit slots.
class KindCounter : public LayerVisitor
{
public:
    KindCounter() : LayerVisitor(true, true) {}
    void VisitRasterLayer(const RasterLayer*) override { ++raster; }
    void VisitAdjustLayer(const AdjustLayer*) override { ++adjust; }
    void VisitVectorLayer(const VectorLayer*) override { ++vector; }
    // Groups have no override in this class, so a walk counts them here.
    void UnhandledVisit(const Layer*) override { ++other; }
    int raster = 0, adjust = 0, vector = 0, other = 0;
};

// What a file reader does: a version with a group of two raster layers, a
// vector and an adjustment layer, and two selections, as one snapshot.
snapshots_t loadLikeAReader()
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc.data()->SetSize(SizeT<int>(130, 130));
    shared_ptr<Layer> group(new LayerGroup);
    // Parent 0 stands for the root. The returned id is needed to place the raster layers inside
    // this group, as ids are given out by the document.
    const unsigned groupId = doc.data()->internalAddLayer(group, 0, 0, InsertBefore);
    for (int k = 0; k < 2; ++k) {
        RasterLayer* r = new RasterLayer;
        RasterLayer::PlanePtr p = newPlane(SizeT<int>(130, 130), DataStorage::ChannelTypeUInt8);
        setAlpha(p.data()->channelReadWrite(ChannelAlpha), RectT<int>(0, 0, 130, 130), 1.0);
        // A gradient, so that no tile collapses into a shared constant tile.
        DataChannel* red = p.data()->channelReadWrite(ChannelRed);
        for (int x = 0; x < 130; ++x) {
            // The highest value is 129 + 1 = 130, so the byte cannot wrap. Adding k makes the two
            // layers differ in every column.
            const std::uint8_t v = static_cast<std::uint8_t>(x + k);
            red->fillRect(RectT<int>(x, 0, x + 1, 130), &v);
        }
        r->SetPlane(p);
        // The shared pointer takes over the raw layer only after it is filled, so r must not be
        // deleted or wrapped a second time.
        shared_ptr<Layer> l(r);
        doc.data()->internalAddLayer(l, groupId, 0, InsertAfter);
    }
    shared_ptr<Layer> vector(new VectorLayer);
    // Sibling 0 puts each new entry in front, so the root ends up as adjustment, vector, group.
    // The last test relies on this when it takes children()[1] as the vector layer.
    doc.data()->internalAddLayer(vector, 0, 0, InsertBefore);
    AdjustLayer* adjust = new AdjustLayer;
    adjust->SetAdjustEffect(shared_ptr<LayerEffect>(new TestEffect(LayerEffect::PriorityOver)));
    shared_ptr<Layer> adjustPtr(adjust);
    doc.data()->internalAddLayer(adjustPtr, 0, 0, InsertBefore);
    for (int k = 0; k < 2; ++k) {
        shared_ptr<Selection> s(new Selection);
        Selection::RasterPtr r(new DataChannel(SizeT<int>(130, 130), DataStorage::ChannelTypeUInt8));
        const std::uint8_t v = 255;
        // The two selections differ in their left edge, 0 and 10, and share the other three.
        r.data()->fillRect(RectT<int>(10 * k, 10, 40, 40), &v);
        s.data()->SetRaster(r);
        doc.data()->AddSelection(s, 0, InsertAfter);
    }
    snapshots_t result;
    // The snapshot keeps the document alive after the local pointer goes out of scope.
    result.snapshots.append(SnapshotInfo(doc, QString()));
    return result;
}

TEST(LayerKinds, EndToEndCloneWritesOneNestedLayer)
{
    const snapshots_t loaded = loadLikeAReader();
    const shared_ptr<DocumentData> first = loaded.snapshots[0].document;
    ASSERT_EQ(first->root()->children().size(), 3u);
    KindCounter counter;
    first->root()->Accept(&counter);
    EXPECT_EQ(counter.raster, 2);
    EXPECT_EQ(counter.vector, 1);
    EXPECT_EQ(counter.adjust, 1);
    EXPECT_EQ(counter.other, 2); // the root and the group
    EXPECT_EQ(first->selections().size(), 2u);
    EXPECT_EQ(first->activeLayers().layerIds, QList<unsigned>{1}); // the group, added first

    // One of the raster layers inside the group.
    const unsigned groupId = 1;
    // The document hands out the ids, so the target is looked up within the group first. The
    // sibling is then the other of 2 and 3.
    const unsigned target = first->root()->GetChild(groupId)->GetChild(3) ? 3 : 2;
    ASSERT_EQ(first->GetParentGroup(target)->id(), groupId);
    const Layer* oldLayer = first->GetLayer(target).get();
    const Layer* oldSibling = first->GetLayer(target == 3 ? 2 : 3).get();
    const Layer* oldVector = first->root()->children()[1].get();
    // Tile addresses are noted before the write and are only compared later. first keeps the old
    // layer alive, so they cannot be reused by a new tile.
    const void* oldRedTile = oldLayer->RasterPlane().channelReadOnly(ChannelRed)->pointer_by_number(0);
    const void* oldAlphaTile = oldLayer->RasterPlane().channelReadOnly(ChannelAlpha)->pointer_by_number(0);

    shared_ptr<DocumentData> clone = first;
    // Each step detaches one level that first still holds: the document, then its root, then the
    // group on the way to the target. The entry stays a reference so that the layer cloned next
    // lands in the clone's own list.
    shared_ptr<Layer>& entry = clone.data()->rwRoot().data()->rwGetChild(target);
    // data() detaches the layer, and the returned pointer serves both calls below, so the mask and
    // the new alpha end up in the same clone.
    RasterLayer* layer = static_cast<RasterLayer*>(entry.data());
    layer->SetMask(newMask(SizeT<int>(64, 64), 128));
    layer->ApplyMask();

    // The first version reads its old layer, without mask, with its old pixels.
    EXPECT_EQ(first->GetLayer(target).get(), oldLayer);
    EXPECT_FALSE(oldLayer->mask());
    EXPECT_EQ(alphaAt(oldLayer->RasterPlane(), 5, 5), 1.0);
    // The clone differs along the path only.
    EXPECT_NE(clone.get(), first.get());
    EXPECT_NE(clone->root().get(), first->root().get());
    EXPECT_NE(clone->GetLayer(groupId).get(), first->GetLayer(groupId).get());
    EXPECT_NE(clone->GetLayer(target).get(), oldLayer);
    EXPECT_EQ(clone->GetLayer(target == 3 ? 2 : 3).get(), oldSibling);
    EXPECT_EQ(clone->root()->children()[1].get(), oldVector);
    // Entry 0 is the adjustment layer. It lies beside the written path, so both versions hold the
    // same object.
    EXPECT_EQ(clone->root()->children()[0].get(), first->root()->children()[0].get());
    EXPECT_EQ(clone->selections()[0].get(), first->selections()[0].get());
    EXPECT_NEAR(alphaAt(clone->GetLayer(target)->RasterPlane(), 5, 5), 128 / 255.0, 1e-9);
    // The mask covers pixels 0 to 63 in both directions, so (70,70) keeps its opaque alpha.
    EXPECT_EQ(alphaAt(clone->GetLayer(target)->RasterPlane(), 70, 70), 1.0);
    // Unwritten tiles are shared: every colour tile, and the alpha tiles the mask missed.
    const PixelPlane& newPlane = clone->GetLayer(target)->RasterPlane();
    EXPECT_EQ(newPlane.channelReadOnly(ChannelRed)->pointer_by_number(0), oldRedTile);
    // Tile 0 lies under the mask and was rewritten, so it needs its own memory. Tile 4 was not
    // touched and remains common to both versions.
    EXPECT_NE(newPlane.channelReadOnly(ChannelAlpha)->pointer_by_number(0), oldAlphaTile);
    EXPECT_EQ(newPlane.channelReadOnly(ChannelAlpha)->pointer_by_number(4),
              oldLayer->RasterPlane().channelReadOnly(ChannelAlpha)->pointer_by_number(4));
}

} // namespace
