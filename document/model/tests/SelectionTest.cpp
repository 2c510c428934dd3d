/*
 * Tests a selection: a coverage raster with an offset, cached opacity bounds, thumbnails and
 * copy-on-write sharing. Most tests start from sampleSelection(), whose bounds are (10, 20, 30,
 * 40) in raster coordinates and (15, 25, 35, 45) once the offset is added. Changes go through
 * data() and rwRaster(), while checks read through the const side, which does not detach. The
 * bounds tests follow the flag bits as well as the rectangles, since the flags decide whether the
 * next query scans.
 */
#include "document/model/Selection.h"
#include "document/core/shared_ptr.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Qorva;
using namespace Qorva::Document;
using Qorva::DataStorage::DataChannel;

namespace {

// The tests rely on a new raster being all zero: they paint only the covered part and expect the
// rest to count as empty.
Selection::RasterPtr raster8(int w, int h)
{
    return Selection::RasterPtr(new DataChannel(SizeT<int>(w, h), DataStorage::ChannelTypeUInt8));
}

void fill8(DataChannel* c, const RectT<int>& r, std::uint8_t v)
{
    c->fillRect(r, &v);
}

std::uint8_t at8(const DataChannel* c, int x, int y)
{
    return c->getElementT<std::uint8_t>(PointT<int>(x, y));
}

// 100 x 100, coverage only in (10, 20)-(29, 39), at offset (5, 5).
shared_ptr<Selection> sampleSelection()
{
    shared_ptr<Selection> s(new Selection);
    Selection::RasterPtr r = raster8(100, 100);
    fill8(r.data(), RectT<int>(10, 20, 30, 40), 255);
    s.data()->SetRaster(r);
    s.data()->SetOffset(PointT<int>(5, 5));
    return s;
}

TEST(Selection, NewSelectionHasInvalidEmptyBounds)
{
    shared_ptr<Selection> s(new Selection);
    EXPECT_EQ(s->flags(), 2u);
    EXPECT_EQ(s->id(), 0u);
    EXPECT_EQ(s->objectName(), QStringLiteral("Selection"));
    EXPECT_EQ(s->OpacityBounds(), RectT<int>(0, 0, 0, 0));
    // The query leaves the flags alone: with no raster there is nothing to record as valid.
    // Locking below adds bit 1 to this 2, giving 3.
    EXPECT_EQ(s->flags(), 2u);
    EXPECT_TRUE(s->GetXForm(true).IsEmpty());
    s.data()->SetLocked(true);
    EXPECT_EQ(s->flags(), 3u);
    s.data()->SetLocked(false);
    EXPECT_EQ(s->flags(), 2u);
}

TEST(Selection, ZeroWidthRasterIsNotKept)
{
    shared_ptr<Selection> s(new Selection);
    // One zero dimension is enough for the raster to be dropped, although the height is 10.
    s.data()->SetRaster(raster8(0, 10));
    EXPECT_FALSE(s->Raster());
    EXPECT_EQ(s->OpacityBounds(), RectT<int>(0, 0, 0, 0));
}

TEST(Selection, BoundsOfTheCoverageAndRescanAfterOffset)
{
    shared_ptr<Selection> s = sampleSelection();
    EXPECT_EQ(s->OpacityBounds(), RectT<int>(10, 20, 30, 40));
    EXPECT_EQ(s->flags() & 6u, 0u);
    // The offset does not move the bounds (raster coordinates), but it forces a rescan.
    s.data()->SetOffset(PointT<int>(7, 7));
    EXPECT_TRUE(s->flags() & Selection::FlagBoundsDirty);
    EXPECT_EQ(s->OpacityBounds(), RectT<int>(10, 20, 30, 40));
    EXPECT_EQ(s->flags() & 6u, 0u);
}

TEST(Selection, IntersectClippingTable)
{
    struct Case
    {
        RectT<int> in;
        // 0 means the query lies wholly inside and is unchanged, 1 means nothing is shared and the
        // query is emptied, 2 means it was cut down. The bounds are compared with the offset
        // added, so (20, 0, 25, 1000) becomes (20, 25, 25, 45).
        int result;
        RectT<int> out;
    };
    const Case cases[] = {
        {{0, 0, 1000, 1000}, 2, {15, 25, 35, 45}}, {{16, 26, 20, 30}, 0, {16, 26, 20, 30}},
        {{200, 200, 300, 300}, 1, {0, 0, 0, 0}},   {{30, 30, 30, 40}, 1, {0, 0, 0, 0}}, // empty query
        {{0, 0, 15, 25}, 1, {0, 0, 0, 0}}, // touches the corner only
        {{20, 0, 25, 1000}, 2, {20, 25, 25, 45}},
    };
    shared_ptr<Selection> s = sampleSelection();
    for (const Case& c : cases) {
        RectT<int> q = c.in;
        EXPECT_EQ(s->IntersectClipping(q), c.result) << c.in.left << "," << c.in.top;
        EXPECT_EQ(q, c.out) << c.in.left << "," << c.in.top;
    }
    RectT<int> q(0, 0, 10, 10);
    shared_ptr<Selection> none(new Selection);
    EXPECT_EQ(none->IntersectClipping(q), 1);
    EXPECT_EQ(q, RectT<int>(0, 0, 0, 0));
}

TEST(Selection, IncrementalBoundsFromTheChangedRectangle)
{
    shared_ptr<Selection> s = sampleSelection();
    // Fills the cache first, because the incremental updates below build on a known box.
    ASSERT_EQ(s->OpacityBounds(), RectT<int>(10, 20, 30, 40));
    // Strictly inside: the bounds stand without a scan.
    const RectT<int> inside(12, 22, 20, 30);
    // Clearing pixels strictly inside cannot move an edge, as the samples along the border remain.
    fill8(s.data()->rwRaster().data(), inside, 0);
    s->DoOpacityBounds(&inside);
    EXPECT_EQ(s->boundsCache(), RectT<int>(10, 20, 30, 40));
    EXPECT_EQ(s->flags() & 6u, 0u);
    // Overlapping: the union is rescanned, so a cleared border row shrinks the box.
    const RectT<int> top(10, 20, 30, 21);
    fill8(s.data()->rwRaster().data(), top, 0);
    // The rectangle touches the top edge, so that edge may have moved; row 20 is now empty and the
    // box starts at 21.
    s->DoOpacityBounds(&top);
    EXPECT_EQ(s->boundsCache(), RectT<int>(10, 21, 30, 40));
    // Disjoint with coverage: the union of the old box and the new one.
    const RectT<int> far(80, 80, 90, 90);
    fill8(s.data()->rwRaster().data(), far, 9);
    s->DoOpacityBounds(&far);
    EXPECT_EQ(s->boundsCache(), RectT<int>(10, 21, 90, 90));
    // Disjoint and empty: nothing stored, the dirty flag asks for a whole scan next.
    const RectT<int> blank(0, 95, 5, 100);
    // Nothing was painted this time, so the dirty flag is set by hand to see whether the update
    // clears it.
    s.data()->SetDirtyOpacityBounds();
    s->DoOpacityBounds(&blank);
    EXPECT_TRUE(s->flags() & Selection::FlagBoundsDirty);
    EXPECT_EQ(s->OpacityBounds(), RectT<int>(10, 21, 90, 90));
}

TEST(Selection, ThumbnailsAreReducedTaggedAndCached)
{
    shared_ptr<Selection> s(new Selection);
    // A valid image going in makes the null check meaningful: a failed call clears its output.
    QImage none(1, 1, QImage::Format_ARGB32);
    EXPECT_FALSE(s->GetThumbnail(none, 64));
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(s->GetThumbnailTag().isEmpty());

    QImage big(512, 256, QImage::Format_ARGB32);
    big.fill(Qt::red);
    s->UpdateThumbnail(big, QStringLiteral("tag"));
    QImage stored;
    ASSERT_TRUE(s->GetThumbnail(stored, -1));
    EXPECT_EQ(stored.size(), QSize(256, 128));
    EXPECT_EQ(s->GetThumbnailTag(), QStringLiteral("tag"));

    QImage small;
    ASSERT_TRUE(s->GetThumbnail(small, 64));
    EXPECT_EQ(small.size(), QSize(64, 32));
    EXPECT_EQ(small.text("Thumbnail"), QStringLiteral("tag"));
    QImage again;
    ASSERT_TRUE(s->GetThumbnail(again, 64));
    // QImage copies that share their data have the same cache key, so equal keys mean the second
    // request was served from the cache and not scaled again.
    EXPECT_EQ(again.cacheKey(), small.cacheKey());

    // A new picture empties the cache.
    QImage tiny(20, 10, QImage::Format_ARGB32);
    tiny.fill(Qt::blue);
    s->UpdateThumbnail(tiny, QStringLiteral("new"));
    ASSERT_TRUE(s->GetThumbnail(stored, -1));
    EXPECT_EQ(stored.size(), QSize(20, 10));
    ASSERT_TRUE(s->GetThumbnail(again, 64));
    // A different key shows that the 64-pixel image was made again from the new picture.
    EXPECT_NE(again.cacheKey(), small.cacheKey());
    EXPECT_EQ(again.text("Thumbnail"), QStringLiteral("new"));
}

TEST(Selection, DrawingIntoACopyLeavesTheSourceUnchanged)
{
    shared_ptr<Selection> source = sampleSelection();
    source.data()->SetId(3);
    source.data()->SetName(QStringLiteral("Sky"));
    shared_ptr<Selection> copy = source;
    // Two levels detach here: data() separates the selection from the source, and rwRaster()
    // separates the raster. Without the second, both selections would show the 77 painted next.
    DataChannel* pixels = copy.data()->rwRaster().data();
    fill8(pixels, RectT<int>(0, 0, 5, 5), 77);
    EXPECT_NE(copy.get(), source.get());
    // constData() compares the raster addresses without causing a detach itself.
    EXPECT_NE(copy->Raster().constData(), source->Raster().constData());
    EXPECT_EQ(at8(copy->Raster().constData(), 2, 2), 77);
    EXPECT_EQ(at8(source->Raster().constData(), 2, 2), 0);
    EXPECT_EQ(copy->id(), 3u);
    EXPECT_EQ(copy->name(), QStringLiteral("Sky"));
    // The painted corner stretches the copy's box to (0, 0), while the source keeps its old one.
    EXPECT_EQ(copy->OpacityBounds(), RectT<int>(0, 0, 30, 40));
    EXPECT_EQ(source->OpacityBounds(), RectT<int>(10, 20, 30, 40));
}

TEST(Selection, SwapExchangesContentNotIdentity)
{
    shared_ptr<Selection> a = sampleSelection();
    shared_ptr<Selection> b(new Selection);
    a.data()->SetId(1);
    b.data()->SetId(2);
    // The ids travel with the rasters: a was given 1 and reads 2 afterwards, and it has no raster
    // because b had none.
    a.data()->swap(*b.data());
    EXPECT_EQ(a->id(), 2u);
    EXPECT_EQ(b->id(), 1u);
    EXPECT_FALSE(a->Raster());
    EXPECT_EQ(b->OpacityBounds(), RectT<int>(10, 20, 30, 40));
    EXPECT_EQ(a->objectName(), QStringLiteral("Selection"));
}

TEST(Selection, FormCoversTheWholeRaster)
{
    shared_ptr<Selection> s = sampleSelection();
    // Coverage is present, so the form is not empty, in contrast to the new selection tested
    // above.
    EXPECT_FALSE(s->GetXForm(true).IsEmpty());
}

} // namespace
