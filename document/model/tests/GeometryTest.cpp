// Moves, transforms and normalisation of raster layer planes, masks and
// selection rasters against a 100 x 80 document.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGeometry.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Qorva {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

const SizeT<int> DocSize(100, 80);
// Right and bottom are exclusive here and in all rectangles below, so this is a 40 x 40 square.
const RectT<int> DataRect(10, 10, 50, 50);

// The primary template has no body, so using a sample type without a specialisation fails to
// compile. Each specialisation pairs the C++ type with its channel type and the value of full
// coverage.
template <class T> struct SampleType;
template <> struct SampleType<std::uint8_t>
{
    static constexpr int id = DataStorage::ChannelTypeUInt8;
    static constexpr std::uint8_t opaque = 255;
};
template <> struct SampleType<std::uint16_t>
{
    static constexpr int id = DataStorage::ChannelTypeUInt16;
    static constexpr std::uint16_t opaque = 65535;
};
template <> struct SampleType<float>
{
    static constexpr int id = DataStorage::ChannelTypeFloat;
    static constexpr float opaque = 1.0f;
};

// The first argument counts the ids that follow it, so the two must be changed together.
ChannelSet rgba()
{
    return ChannelSet(4, DataStorage::ChannelRed, DataStorage::ChannelGreen, DataStorage::ChannelBlue,
                      DataStorage::ChannelAlpha);
}

// A 100 x 80 RGBA plane whose data (opaque, red at full) fills DataRect.
template <class T> RasterLayer::PlanePtr dataPlane(SizeT<int> size = DocSize, RectT<int> data = DataRect)
{
    // Green and Blue are not written. The layer's opacity bounds come from Alpha, and Red is there
    // to show that colour moves along with it. The pointer returned at the end owns the plane.
    PixelPlane* p = new PixelPlane(rgba(), SampleType<T>::id, size);
    // The fill value is passed by address, so its type has to match the plane's sample type.
    const T full = SampleType<T>::opaque;
    p->channelReadWrite(DataStorage::ChannelAlpha)->fillRect(data, &full);
    p->channelReadWrite(DataStorage::ChannelRed)->fillRect(data, &full);
    return RasterLayer::PlanePtr(SmartPtr<PixelPlane>(p));
}

// Coordinates are relative to the plane's own origin, not to the document, and T must be the type
// the plane was created with.
template <class T> T sampleAt(const PixelPlane& plane, int id, int x, int y)
{
    return plane.channelReadOnly(id)->getElementT<T>(PointT<int>(x, y));
}

// One 8-bit raster serves masks and selections alike, because both setters take the same pointer
// type.
Layer::MaskPtr dataChannel()
{
    DataChannel* c = new DataChannel(DocSize, DataStorage::ChannelTypeUInt8);
    const std::uint8_t full = 255;
    c->fillRect(DataRect, &full);
    return Layer::MaskPtr(SmartPtr<DataChannel>(c));
}

// One move of the layer, mask and selection rasters, all starting as a
// 100 x 80 raster at (0, 0) with data (10, 10, 50, 50).
struct MoveCase
{
    const char* name;
    PointT<int> delta;
    // Kept as an int so that table rows can combine flags with a bitwise or; the tests convert it
    // to eXFormStrategy.
    int strategy;
    SizeT<int> size;
    // Expected origin of the raster in the document. The bounds below are relative to it, so
    // offset plus bounds gives the data's place in the document.
    PointT<int> offset;
    RectT<int> bounds; // a proper rectangle is checked against the pixels too
    bool sameRaster;   // the raster object stays (no pixel touched)
};

// Worked example for (-30, 0): the data moves to x from -20 to 20. The raster grows left to the
// next multiple of 64, so its origin is -64, its width 100 + 64 = 164, and the data starts at
// column -20 + 64 = 44. With cropping only x from 0 to 20 is left. A fast move changes just the
// offset, unless cropping is asked for too, which forces the pixels to be rewritten.
const std::vector<MoveCase>& moveCases()
{
    static const std::vector<MoveCase> cases = {
        {"by (5, 5)", {5, 5}, 0, {100, 80}, {0, 0}, {15, 15, 55, 55}, false},
        {"by (-30, 0) grows to the tile grid", {-30, 0}, 0, {164, 80}, {-64, 0}, {44, 10, 84, 50}, false},
        {"by (-30, 0) cropped", {-30, 0}, CropToDocument, {100, 80}, {0, 0}, {0, 10, 20, 50}, false},
        {"fast moves the offset only", {-30, 7}, Fast, {100, 80}, {-30, 7}, {10, 10, 50, 50}, true},
        {"fast and cropped re-places",
         {-30, 0},
         Fast | CropToDocument,
         {100, 80},
         {0, 0},
         {0, 10, 20, 50},
         false},
        {"by (0, 0) of a placed raster", {0, 0}, 0, {100, 80}, {0, 0}, {10, 10, 50, 50}, true},
    };
    return cases;
}

// Compares the expected bounds with real pixels: the first and last pixel inside must be set, and
// neighbours just outside must be zero.
template <class Read> void expectData(const MoveCase& c, Read read, int width, int height)
{
    const RectT<int>& b = c.bounds;
    EXPECT_NE(read(b.left, b.top), 0) << c.name;
    EXPECT_NE(read(b.right - 1, b.bottom - 1), 0) << c.name;
    // A neighbour is read only where the raster has one. Bounds that start at column 0, as in the
    // cropped cases, have nothing to their left.
    if (b.left > 0) {
        EXPECT_EQ(read(b.left - 1, b.top), 0) << c.name;
    }
    if (b.right < width) {
        EXPECT_EQ(read(b.right, b.top), 0) << c.name;
    }
    if (b.bottom < height) {
        EXPECT_EQ(read(b.left, b.bottom), 0) << c.name;
    }
}

// Holds no state; typed tests need a class template to be instantiated with each sample type.
template <class T> class GeometryTyped : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float>;
TYPED_TEST_SUITE(GeometryTyped, SampleTypes);

TYPED_TEST(GeometryTyped, TranslateTable)
{
    for (const MoveCase& c : moveCases()) {
        RasterLayer layer;
        layer.SetPlane(dataPlane<TypeParam>());
        // This call also fills the bounds cache. Without it the check that a zero move leaves the
        // cache clean would have nothing to look at.
        const RectT<int> before = layer.OpacityBounds();
        ASSERT_EQ(before, DataRect);
        // constData() reads the pointer without detaching, so the address can be compared after
        // the move.
        const PixelPlane* old = layer.plane().constData();
        layer.Translate(c.delta, DocSize, eXFormStrategy(c.strategy));
        const PixelPlane& p = layer.RasterPlane();
        EXPECT_EQ(p.size(), c.size) << c.name;
        EXPECT_EQ(layer.offset(), c.offset) << c.name;
        EXPECT_EQ(layer.plane().constData() == old, c.sameRaster) << c.name;
        if (c.sameRaster && c.delta == PointT<int>(0, 0)) {
            // Nothing changed, so the cached bounds were not even marked dirty.
            EXPECT_EQ(layer.state() & (StateBoundsDirty | StateBoundsInvalid), 0u) << c.name;
        }
        // A rewritten raster gets its new bounds straight from the move. The cache has to be
        // checked before the OpacityBounds() call below, which could otherwise fill it in.
        if (!c.sameRaster) {
            EXPECT_EQ(layer.boundsCache(), c.bounds) << c.name;
            EXPECT_EQ(layer.state() & (StateBoundsDirty | StateBoundsInvalid), 0u) << c.name;
        }
        EXPECT_EQ(layer.OpacityBounds(), c.bounds) << c.name;
        // Samples are widened to double so that one checker serves all three types.
        expectData(
            c, [&](int x, int y) { return double(sampleAt<TypeParam>(p, DataStorage::ChannelAlpha, x, y)); },
            p.width(), p.height());
        EXPECT_EQ(sampleAt<TypeParam>(p, DataStorage::ChannelRed, c.bounds.left, c.bounds.top),
                  SampleType<TypeParam>::opaque)
            << c.name;
    }
}

TEST(Geometry, MaskAndSelectionFollowTheTable)
{
    // Masks and selections keep offsets of their own but follow the same placement rules as
    // planes, so the same table holds for both.
    for (const MoveCase& c : moveCases()) {
        RasterLayer layer;
        layer.SetMask(dataChannel());
        ASSERT_EQ(layer.MaskOpacityBounds(), DataRect);
        const DataChannel* oldMask = layer.mask().constData();
        layer.TranslateMask(c.delta, DocSize, eXFormStrategy(c.strategy));
        EXPECT_EQ(layer.mask()->size(), c.size) << c.name;
        EXPECT_EQ(layer.maskOffset(), c.offset) << c.name;
        EXPECT_EQ(layer.mask().constData() == oldMask, c.sameRaster) << c.name;
        EXPECT_EQ(layer.MaskOpacityBounds(), c.bounds) << c.name;
        // Read after the move, since a rewritten mask is a different object from the one set
        // above.
        const DataChannel& mask = *layer.mask().constData();
        expectData(
            c, [&](int x, int y) { return int(mask.getElementT<std::uint8_t>(PointT<int>(x, y))); },
            mask.width(), mask.height());

        Selection selection;
        selection.SetRaster(dataChannel());
        ASSERT_EQ(selection.OpacityBounds(), DataRect);
        const DataChannel* oldRaster = selection.Raster().constData();
        selection.Translate(c.delta, DocSize, eXFormStrategy(c.strategy));
        EXPECT_EQ(selection.Raster()->size(), c.size) << c.name;
        EXPECT_EQ(selection.offset(), c.offset) << c.name;
        EXPECT_EQ(selection.Raster().constData() == oldRaster, c.sameRaster) << c.name;
        EXPECT_EQ(selection.OpacityBounds(), c.bounds) << c.name;
    }
}

TEST(Geometry, WithoutRasterOrMaskNothingMoves)
{
    // Without pixels there is nothing to place: the offset stays at zero, and no mask is created
    // along the way.
    Selection selection;
    selection.Translate(PointT<int>(5, 5), DocSize, eXFormStrategy());
    EXPECT_EQ(selection.offset(), PointT<int>(0, 0));
    RasterLayer layer;
    layer.TranslateMask(PointT<int>(5, 5), DocSize, eXFormStrategy());
    EXPECT_EQ(layer.maskOffset(), PointT<int>(0, 0));
    EXPECT_FALSE(layer.mask());
}

TEST(Geometry, PlaneWithoutAlphaIsDataEverywhere)
{
    // An RGB plane 100 x 80 moved by (-30, 0): all of it moves, bounds stay empty.
    PixelPlane* p = new PixelPlane(
        ChannelSet(3, DataStorage::ChannelRed, DataStorage::ChannelGreen, DataStorage::ChannelBlue),
        DataStorage::ChannelTypeUInt8, DocSize);
    const std::uint8_t v = 200;
    p->channelReadWrite(DataStorage::ChannelRed)->fillRect(p->bounds(), &v);
    RasterLayer layer;
    layer.SetPlane(RasterLayer::PlanePtr(SmartPtr<PixelPlane>(p)));
    // The plane now spans x from -30 to 70 in the document. With the origin at -64 its first
    // column is -30 + 64 = 34 and its last 34 + 99 = 133, so column 33 must be zero.
    layer.Translate(PointT<int>(-30, 0), DocSize, eXFormStrategy());
    const PixelPlane& q = layer.RasterPlane();
    EXPECT_EQ(q.size(), SizeT<int>(164, 80));
    EXPECT_EQ(layer.offset(), PointT<int>(-64, 0));
    EXPECT_EQ(sampleAt<std::uint8_t>(q, DataStorage::ChannelRed, 34, 0), 200);
    EXPECT_EQ(sampleAt<std::uint8_t>(q, DataStorage::ChannelRed, 133, 79), 200);
    EXPECT_EQ(sampleAt<std::uint8_t>(q, DataStorage::ChannelRed, 33, 0), 0);
    // Bounds are derived from Alpha, so for this plane empty bounds do not mean that there are no
    // pixels.
    EXPECT_TRUE(layer.OpacityBounds().isEmpty());
}

// Returns a raw pointer that the caller must put into a holder. Size, channel set and sample type
// are what InitValidation brings layers and selections into line with.
DocumentData* newDocument()
{
    DocumentData* doc = new DocumentData;
    doc->SetSize(DocSize);
    doc->SetChannelSet(rgba());
    doc->SetChannelType(DataStorage::ChannelTypeUInt8);
    return doc;
}

TEST(Geometry, InitValidationConvertsAnUnsharedPlaneOnly)
{
    // A 16-bit plane of 100 x 80 at (0, 0) in an 8-bit document.
    shared_ptr<DocumentData> doc(newDocument());
    shared_ptr<RasterLayer> shared(new RasterLayer);
    shared.data()->SetPlane(dataPlane<std::uint16_t>());
    // Two holders now share the layer object. In that state InitValidation changes nothing,
    // neither the sample type nor the blend set, so the other holder sees no change.
    shared_ptr<RasterLayer> second = shared;
    shared->InitValidation(doc.get());
    EXPECT_EQ(shared->RasterPlane().commonType(), DataStorage::ChannelTypeUInt16);
    EXPECT_EQ(shared->blendChannels().count, 0);

    // Dropping the second holder leaves a single owner, and the same call now converts the plane.
    second.reset();
    shared->InitValidation(doc.get());
    const PixelPlane& p = shared->RasterPlane();
    EXPECT_EQ(p.commonType(), DataStorage::ChannelTypeUInt8);
    EXPECT_EQ(p.size(), DocSize);
    EXPECT_EQ(shared->offset(), PointT<int>(0, 0));
    // Full coverage stays full across the conversion: 65535 becomes 255. The pixel left of the
    // data stays zero.
    EXPECT_EQ(sampleAt<std::uint8_t>(p, DataStorage::ChannelAlpha, 10, 10), 255);
    EXPECT_EQ(sampleAt<std::uint8_t>(p, DataStorage::ChannelAlpha, 9, 10), 0);
    EXPECT_EQ(shared->OpacityBounds(), DataRect);
    // An empty blend set covers no colour space: it only gains Alpha.
    EXPECT_EQ(shared->blendChannels(), ChannelSet(1, DataStorage::ChannelAlpha));
}

TEST(Geometry, InitValidationPlacesMaskAndSelectionOnTheGrid)
{
    // Mask 40 x 40 at (-10, 5) with data everywhere: re-placed at (-64, 0), 164 x 80.
    shared_ptr<DocumentData> doc(newDocument());
    RasterLayer layer;
    DataChannel* m = new DataChannel(SizeT<int>(40, 40), DataStorage::ChannelTypeUInt8);
    const std::uint8_t full = 255;
    m->fillRect(m->bounds(), &full);
    // Copied before the layer takes over the original, so the selection below starts from the same
    // unplaced raster.
    const DataChannel copy(*m);
    layer.SetMask(Layer::MaskPtr(SmartPtr<DataChannel>(m)));
    // The mask covers x from -10 to 30 and y from 5 to 45. Its left edge rounds down to -64 and
    // its top to 0, and the raster reaches to the document's far edges. Inside it the data starts
    // at -10 + 64 = 54 and ends at 30 + 64 = 94.
    layer.SetMaskOffset(PointT<int>(-10, 5));
    layer.InitValidation(doc.get());
    EXPECT_EQ(layer.maskOffset(), PointT<int>(-64, 0));
    EXPECT_EQ(layer.mask()->size(), SizeT<int>(164, 80));
    EXPECT_EQ(layer.MaskOpacityBounds(), RectT<int>(54, 5, 94, 45));

    Selection selection;
    selection.SetRaster(Layer::MaskPtr(SmartPtr<DataChannel>(new DataChannel(copy))));
    // Same start position as the mask, so the same offset and bounds are expected.
    selection.SetOffset(PointT<int>(-10, 5));
    selection.InitValidation(doc.get());
    EXPECT_EQ(selection.offset(), PointT<int>(-64, 0));
    EXPECT_EQ(selection.OpacityBounds(), RectT<int>(54, 5, 94, 45));
}

TEST(Geometry, InitValidationBlendSet)
{
    shared_ptr<DocumentData> doc(newDocument());
    // Alpha and Mask belong to no colour space, so a set made of these alone is not replaced by
    // the document's channels. A set with a foreign colour channel such as Gray is.
    struct Case
    {
        const char* name;
        ChannelSet blend;
        bool withMask;
        ChannelSet expected;
    };
    const ChannelSet alpha(1, DataStorage::ChannelAlpha);
    const ChannelSet alphaMask(2, DataStorage::ChannelAlpha, DataStorage::ChannelMask);
    const Case cases[] = {
        {"only Alpha and Mask survive, Mask kept with a mask", alphaMask, true, alphaMask},
        {"Mask dropped without a mask", alphaMask, false, alpha},
        {"Alpha always added", ChannelSet(), false, alpha},
        {"another colour space becomes the document's", ChannelSet(1, DataStorage::ChannelGray), false,
         rgba()},
    };
    for (const Case& c : cases) {
        RasterLayer layer;
        // Mask stays in the blend set only while the layer has a mask, so this line decides
        // between the first two rows.
        if (c.withMask) layer.SetMask(dataChannel());
        layer.SetBlendChannels(c.blend);
        layer.InitValidation(doc.get());
        EXPECT_EQ(layer.blendChannels(), c.expected) << c.name;
    }
}

TEST(Geometry, InitValidationTagsUntaggedThumbnails)
{
    shared_ptr<DocumentData> doc(newDocument());
    RasterLayer layer;
    // The layer stores the picture with an empty tag. A tag contains the document's address, so it
    // can be filled in only once InitValidation receives the document.
    layer.UpdateThumbnail(QImage(8, 8, QImage::Format_ARGB32), /*mask=*/false, QString());
    layer.InitValidation(doc.get());
    EXPECT_EQ(layer.GetThumbnailTag(false), genThumbnailTag(doc.get(), &layer));
}

// A form from the source's own frame with its position moved by delta.
sDocXForm movedForm(const Layer& source, PointT<double> delta)
{
    // The matrices are derived from the form's fields and have to be recomputed after each change
    // to them.
    sDocXForm form = source.GetXForm(true);
    form.position = PointT<double>(form.position.x + delta.x, form.position.y + delta.y);
    form.UpdateMatrices();
    return form;
}

// For a pure move, Transform with Fast must give the same pixels and offset as Translate without
// flags. Here Fast does not mean moving the offset only, as it does in Translate.
TYPED_TEST(GeometryTyped, FastTransformOfAMoveEqualsTranslate)
{
    shared_ptr<RasterLayer> source(new RasterLayer);
    source.data()->SetPlane(dataPlane<TypeParam>());
    // Clones share the source's plane, so both operations have to write to another plane. The last
    // two checks confirm that the source kept its pixels.
    shared_ptr<RasterLayer> moved(static_cast<RasterLayer*>(source->Clone()));
    moved.data()->Translate(PointT<int>(7, 3), DocSize, eXFormStrategy());
    shared_ptr<RasterLayer> transformed(static_cast<RasterLayer*>(source->Clone()));
    transformed.data()->Transform(source.get(), movedForm(*source, {7, 3}), DocSize, eXFormStrategy(Fast));

    const PixelPlane& a = moved->RasterPlane();
    const PixelPlane& b = transformed->RasterPlane();
    // Asserted, not just expected, because the loops below use the first plane's size to read from
    // both.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(moved->offset(), transformed->offset());
    for (int id : {int(DataStorage::ChannelRed), int(DataStorage::ChannelAlpha)})
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                ASSERT_EQ(sampleAt<TypeParam>(a, id, x, y), sampleAt<TypeParam>(b, id, x, y))
                    << "channel " << id << " at " << x << ", " << y;
    // The source is untouched.
    EXPECT_EQ(source->RasterPlane().size(), DocSize);
    EXPECT_EQ(source->OpacityBounds(), DataRect);
}

TYPED_TEST(GeometryTyped, ReusedPlaneAlphaIsZeroOutsideTheDestination)
{
    shared_ptr<RasterLayer> source(new RasterLayer);
    source.data()->SetPlane(dataPlane<TypeParam>());
    shared_ptr<RasterLayer> target(static_cast<RasterLayer*>(source->Clone()));
    // An exclusive plane of the result's size, opaque everywhere: reused.
    target.data()->SetPlane(dataPlane<TypeParam>(DocSize, RectT<int>(0, 0, 100, 80)));
    // Taken after SetPlane. If the address is the same after the transform, the existing plane was
    // written into and not replaced.
    const PixelPlane* own = target->plane().constData();
    target.data()->Transform(source.get(), movedForm(*source, {7, 3}), DocSize, eXFormStrategy(Fast));
    const PixelPlane& p = target->RasterPlane();
    EXPECT_EQ(target->plane().constData(), own);
    // The data lands at (17, 13, 57, 53). Two of the points are corners of the plane, (16, 13)
    // lies just left of the data, and (57, 53) lies just past its exclusive lower right corner.
    for (PointT<int> at : {PointT<int>(0, 0), PointT<int>(99, 79), PointT<int>(16, 13), PointT<int>(57, 53)})
        EXPECT_EQ(sampleAt<TypeParam>(p, DataStorage::ChannelAlpha, at.x, at.y), TypeParam(0))
            << at.x << ", " << at.y;
    EXPECT_EQ(sampleAt<TypeParam>(p, DataStorage::ChannelAlpha, 17, 13), SampleType<TypeParam>::opaque);
    EXPECT_EQ(target->OpacityBounds(), RectT<int>(17, 13, 57, 53));
}

TEST(Geometry, EmptyFormChangesNothing)
{
    shared_ptr<RasterLayer> source(new RasterLayer);
    source.data()->SetPlane(dataPlane<std::uint8_t>());
    source.data()->SetOffset(PointT<int>(3, 4));
    // Cloned after the offset was set, so the target starts with the source's plane and with (3,
    // 4).
    shared_ptr<RasterLayer> target(static_cast<RasterLayer*>(source->Clone()));
    sDocXForm singular = source->GetXForm(true);
    // A zero scale flattens the frame to a line, so the form has no inverse. It is treated like a
    // default-constructed form: the target keeps its plane and offset.
    singular.scaleX = 0;
    singular.UpdateMatrices();
    for (const sDocXForm& form : {sDocXForm(), singular}) {
        target.data()->Transform(source.get(), form, DocSize, eXFormStrategy());
        EXPECT_EQ(target->plane().constData(), source->plane().constData());
        EXPECT_EQ(target->offset(), PointT<int>(3, 4));
    }
    // A target without plane stays without one.
    RasterLayer empty;
    // The form is a valid move this time, but the target's missing plane is enough to stop the
    // call, although the source has one.
    empty.Transform(source.get(), movedForm(*source, {1, 1}), DocSize, eXFormStrategy());
    EXPECT_FALSE(empty.plane());
    EXPECT_EQ(empty.offset(), PointT<int>(0, 0));
}

TEST(Geometry, TransformOutsideTheDocumentCroppedIsEmptyDocumentRaster)
{
    shared_ptr<RasterLayer> source(new RasterLayer);
    source.data()->SetPlane(dataPlane<std::uint8_t>());
    shared_ptr<RasterLayer> target(static_cast<RasterLayer*>(source->Clone()));
    // The data would land at (1010, -990, 1050, -950), so nothing is left after cropping. The
    // target still gets a full 100 x 80 plane at the origin, with empty bounds.
    target.data()->Transform(source.get(), movedForm(*source, {1000, -1000}), DocSize,
                             eXFormStrategy(CropToDocument));
    EXPECT_EQ(target->RasterPlane().size(), DocSize);
    EXPECT_EQ(target->offset(), PointT<int>(0, 0));
    EXPECT_TRUE(target->OpacityBounds().isEmpty());
}

TEST(Geometry, RotatedMaskAndSelection)
{
    // Rotating the 40 x 40 square by 30 degrees about its centre: bicubic, grown to the grid.
    shared_ptr<RasterLayer> source(new RasterLayer);
    source.data()->SetMask(dataChannel());
    shared_ptr<RasterLayer> target(static_cast<RasterLayer*>(source->Clone()));
    sDocXForm form = source->GetMaskXForm(true);
    form.angle = 30;
    // Needed before the form is used, because both the transform and the box below rely on the
    // matrices for the new angle.
    form.UpdateMatrices();
    target.data()->TransformMask(source.get(), form, DocSize, eXFormStrategy());
    // The box around the turned square has sides of 40 x (cos 30 + sin 30), about 54.6. An empty
    // result is kept as an empty integer rectangle.
    const RectT<int> box = form.ContentsToImage(RectT<double>(10, 10, 50, 50)).isEmpty()
                               ? RectT<int>()
                               : RectT<int>(form.ContentsToImage(RectT<double>(10, 10, 50, 50)));
    // The remainder is zero for negative multiples too, such as -64, so this holds whichever way
    // the raster grew.
    EXPECT_EQ(target->maskOffset().x % 64, 0);
    EXPECT_EQ(target->maskOffset().y % 64, 0);
    // Bounds are relative to the raster; adding the offset brings them into document coordinates,
    // where the box lives.
    const RectT<int> b = target->MaskOpacityBounds().translated(target->maskOffset());
    // Containment with a small margin, not equality, because bicubic sampling blurs the edge and
    // the box was cut to whole pixels.
    EXPECT_TRUE(RectT<int>(box.left - 1, box.top - 1, box.right + 2, box.bottom + 2).contains(b));
    // The centre at (30, 30) lies far from any edge, so it must keep full coverage. Subtracting
    // the offset turns the document position into a raster one.
    EXPECT_EQ(target->mask()->getElementT<std::uint8_t>(
                  PointT<int>(30 - target->maskOffset().x, 30 - target->maskOffset().y)),
              255);
    EXPECT_EQ(source->mask()->size(), DocSize);

    Selection from;
    from.SetRaster(dataChannel());
    Selection to(from);
    // The mask's form can be reused because the selection starts from an identical raster at the
    // same place. Both results are compared in document coordinates.
    to.Transform(&from, form, DocSize, eXFormStrategy());
    EXPECT_EQ(to.OpacityBounds().translated(to.offset()), b);
    // Without a mask on the target, nothing.
    RasterLayer bare;
    bare.TransformMask(source.get(), form, DocSize, eXFormStrategy());
    EXPECT_FALSE(bare.mask());
}

} // namespace
} // namespace Document
} // namespace Qorva
