// The stroke-map pens, the bucket fill and the magic wand: footprint placement
// and size, protection, the Varisel stroke's once-per-stroke painting, the
// splitting of long segments, the clamp rectangle, the Clone Stamp's soft
// footprint, 4-connected bucket fills that keep uniform tiles uniform, and the
// wand's transfer into the map.
#include "retouch/tools/LarkfenPens.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/store/ChannelOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using Qorva::Document::Filters::LarkfenPens;
using Qorva::Document::Filters::StrokeExcluded;
using Qorva::Document::Filters::StrokeFree;
using Qorva::Document::Filters::StrokeProcessed;
using Qorva::Document::Filters::StrokeSelected;

namespace {

// Gives the pens a stroke map and a brush mask of one size, held in memory, with the clamp
// rectangle open to the whole map. The tests call a pen directly on this object, then read the
// map, the mask and the regions back. A test that needs a narrower clamp, another job kind or
// protection sets the inherited field before drawing.
struct Pens : LarkfenPens
{
    Pens(int w, int h)
    {
        strokeMap = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
        brushMask = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
        clampRect = RectT<int>(0, 0, w, h);
    }
    std::vector<unsigned char> map() const { return read(strokeMap); }
    std::vector<unsigned char> mask() const { return read(brushMask); }
    static std::vector<unsigned char> read(const DataChannel& c)
    {
        std::vector<unsigned char> v(std::size_t(c.width()) * c.height());
        // The row stride equals the width, so the copy is tightly packed and callers can index it
        // as y * width + x.
        getData(c, c.bounds(), v.data(), unsigned(c.width()));
        return v;
    }
    // Writes straight into the map, past the pens: no protection flag applies, and neither
    // dirtyRegion nor paintedRegion grows. Tests that check those regions afterwards rely on this.
    void set(int x, int y, unsigned char v) { setData(strokeMap, RectT<int>(x, y, x + 1, y + 1), &v, 1); }
    unsigned char at(int x, int y) const { return strokeMap.getElementT<unsigned char>(PointT<int>(x, y)); }
};

// Columns of row y that hold v.
std::vector<int> rowRun(const Pens& p, int y, unsigned char v)
{
    std::vector<int> xs;
    for (int x = 0; x < p.strokeMap.width(); ++x)
        if (p.at(x, y) == v) xs.push_back(x);
    return xs;
}

// Each edge must lie on a 64-pixel tile boundary or on the same edge of the clamp. With clamp (30,
// 40, 150, 170), (30, 64, 128, 170) passes, but a right edge at 100 fails.
bool aligned64OrClamp(const RectT<int>& r, const RectT<int>& clamp)
{
    auto ok = [](int v, int edge) { return v % 64 == 0 || v == edge; };
    return ok(r.left, clamp.left) && ok(r.top, clamp.top) && ok(r.right, clamp.right) &&
           ok(r.bottom, clamp.bottom) && clamp.contains(r);
}

TEST(PenCircle, OddDiameterCentresOnPixelEvenBetweenPixels)
{
    Pens p(64, 64);
    // Radius 1.5 is diameter 3, which is odd, so the centre drops to pixel (10, 20). The corners
    // of the 3 by 3 block lie 1.41 away, inside the radius, so row 19 is as wide as row 20.
    p.penCircle(PointT<float>(10.3f, 20.7f), 1.5f, 1.0f);
    EXPECT_EQ(rowRun(p, 20, 1), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(rowRun(p, 19, 1), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(rowRun(p, 22, 1), std::vector<int>{});
    EXPECT_EQ(p.paintedRegion.BoundsBox(), RectT<int>(9, 19, 12, 22));

    // Diameter 4 is even and puts the centre between pixels. The outer columns of row 20 are 1.5
    // across and 0.5 down from it, well within radius 2; the corners of the box, 1.5 away both
    // ways, fall outside.
    Pens q(64, 64);
    q.penCircle(PointT<float>(10.3f, 20.7f), 2.0f, 1.0f);
    // Centre (9.5, 20.5): four pixels wide through the middle rows.
    EXPECT_EQ(rowRun(q, 20, 1), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(rowRun(q, 21, 1), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(q.paintedRegion.BoundsBox(), RectT<int>(8, 19, 12, 23));
}

TEST(PenCircle, ZeroRadiusMarksNothing)
{
    Pens p(64, 64);
    p.penCircle(PointT<float>(5.0f, 5.0f), 0.0f, 1.0f);
    for (unsigned char v : p.map())
        ASSERT_EQ(v, 0);
    EXPECT_TRUE(p.dirtyRegion.isEmpty());
}

// Which mark is protected depends on the draw type as well as on the flags: selecting leaves an
// excluded pixel alone, while erasing with both flags set clears it and spares the selected ones.
TEST(PenProtection, SelectKeepsExclusionEraseKeepsSelection)
{
    Pens p(64, 64);
    p.set(10, 10, StrokeExcluded);
    p.protectExcluded = true;
    p.drawType = LarkfenPens::DrawSelect;
    p.penCircle(PointT<float>(10.0f, 10.0f), 2.5f, 1.0f);
    EXPECT_EQ(p.at(10, 10), StrokeExcluded);
    EXPECT_EQ(p.at(11, 10), StrokeSelected);

    // Erasing with both flags set protects 1 and clears 2.
    p.set(10, 10, StrokeExcluded);
    p.set(11, 10, StrokeSelected);
    p.protectSelected = true;
    p.drawType = LarkfenPens::DrawErase;
    p.penStroke(PointT<float>(5.0f, 10.0f), PointT<float>(15.0f, 10.0f), 2.5f, 1.0f);
    EXPECT_EQ(p.at(10, 10), StrokeFree);
    EXPECT_EQ(p.at(11, 10), StrokeSelected);
    EXPECT_EQ(p.at(12, 10), StrokeSelected); // selected by the first footprint
}

// With diameter 3 both ends of the first segment snap to (10, 10), so it has no length left, just
// like the second one. A press without movement therefore has to be drawn with penCircle.
TEST(PenStroke, EqualSnappedEndsDrawNothing)
{
    Pens p(64, 64);
    p.penStroke(PointT<float>(10.1f, 10.1f), PointT<float>(10.4f, 10.2f), 1.5f, 1.0f);
    p.penStroke(PointT<float>(12.0f, 12.0f), PointT<float>(12.0f, 12.0f), 1.5f, 1.0f);
    for (unsigned char v : p.map())
        ASSERT_EQ(v, 0);
}

TEST(PenStroke, CoversTheCapsuleAroundTheSnappedSegment)
{
    Pens p(128, 64);
    p.penStroke(PointT<float>(10.0f, 10.0f), PointT<float>(100.0f, 40.0f), 3.0f, 1.0f);
    // Even diameter 6: ends snapped to (9.5, 9.5) and (99.5, 39.5).
    const float ax = 9.5f, ay = 9.5f, bx = 99.5f, by = 39.5f;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const float dx = bx - ax, dy = by - ay;
            // Projects the pixel onto the segment and clamps to its ends, which gives the round
            // caps. Pixel (7, 9) projects before the start, so t is 0 and the squared distance to
            // (9.5, 9.5) is 6.5: below 9, hence painted.
            const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            const float ex = x - (ax + t * dx), ey = y - (ay + t * dy);
            const float d2 = ex * ex + ey * ey;
            if (std::fabs(d2 - 9.0f) < 0.01f) continue; // on the rim: either side is right
            ASSERT_EQ(p.at(x, y), d2 < 9.0f ? 1 : 0) << x << "," << y;
        }
}

// A slanted segment's bounding box grows with the square of its length: undivided, this one would
// need about 1010 by 1010 entries. Splitting keeps each box at no more than 16384, and the lower
// bound shows that the pieces are not needlessly small.
TEST(PenStroke, LongDiagonalSegmentsSplitIntoSmallBoxes)
{
    Pens p(1100, 1100);
    p.penStroke(PointT<float>(0.0f, 0.0f), PointT<float>(1000.0f, 1000.0f), 5.0f, 1.0f);
    // The buffer only grows to the largest box read.
    EXPECT_LE(p.strokeBuffer.size(), 16384u);
    EXPECT_GT(p.strokeBuffer.size(), 60u * 60u);
    // No gap where the pieces meet.
    for (int i = 0; i <= 1000; ++i)
        ASSERT_EQ(p.at(i, i), StrokeSelected) << i;

    // A level segment has a thin box, about 3010 by 10, with hardly any waste. It is read in one
    // piece although that exceeds 16384, so the splitting does not follow from area alone.
    Pens q(3100, 20);
    q.penStroke(PointT<float>(0.0f, 0.0f), PointT<float>(3000.0f, 0.0f), 5.0f, 1.0f);
    EXPECT_GT(q.strokeBuffer.size(), 16384u);
}

TEST(PenStroke, NothingOutsideTheClampRectangle)
{
    Pens p(200, 200);
    p.clampRect = RectT<int>(30, 40, 150, 170);
    // Both ends lie far outside the clamp, so the round caps cannot reach it and the expected band
    // below needs just the distance in y.
    p.penStroke(PointT<float>(-20.0f, 100.0f), PointT<float>(260.0f, 100.0f), 8.0f, 1.0f);
    p.penCircle(PointT<float>(150.0f, 170.0f), 10.0f, 1.0f);
    const auto m = p.map();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // Even diameters: the segment runs along y = 99.5, the disc is centred at (149.5, 169.5).
            const float dy = y - 99.5f, cx = x - 149.5f, cy = y - 169.5f;
            // No pixel can fall exactly on either rim: the offsets all end in .5, so |dy| is at
            // most 7.5 or at least 8.5, and the sum of squares is a whole number plus 0.5.
            const bool inside = std::fabs(dy) <= 8.0f || cx * cx + cy * cy <= 100.0f;
            ASSERT_EQ(m[std::size_t(y) * 200 + x] != 0, p.clampRect.contains(x, y) && inside)
                << x << "," << y;
        }
    // The dirty and pending regions are kept in whole tiles cut by the clamp, whereas
    // paintedRegion below is exact to the pixel.
    for (const auto& r : p.dirtyRegion.rects)
        EXPECT_TRUE(aligned64OrClamp(r, p.clampRect));
    for (const auto& r : p.pendingCloneRegion.rects)
        EXPECT_TRUE(aligned64OrClamp(r, p.clampRect));
    EXPECT_TRUE(p.clampRect.contains(p.paintedRegion.BoundsBox()));
    // Top 92 comes from the segment, 99.5 - 7.5; bottom 170 comes from the disc, which the clamp
    // cuts, as it does the segment at left and right.
    EXPECT_EQ(p.paintedRegion.BoundsBox(), RectT<int>(30, 92, 150, 170));
}

TEST(PenVarisel, AStrokeCrossingItselfChangesNothingTwice)
{
    Pens p(128, 128);
    p.jobKind = LarkfenPens::JobVariselStroke;
    p.drawType = LarkfenPens::DrawSelect;
    p.set(60, 20, StrokeExcluded); // a protected mark does not stop the Varisel brush
    p.penStroke(PointT<float>(60.0f, 10.0f), PointT<float>(60.0f, 110.0f), 4.0f, 1.0f);
    EXPECT_EQ(p.at(60, 20), StrokeSelected);
    // The mask stands at 255 where the stroke has painted. It is not reset before the second pass,
    // so that pass still belongs to the same stroke.
    EXPECT_EQ(p.brushMask.getElementT<unsigned char>(PointT<int>(60, 60)), 255);
    const auto before = p.map();
    // Clears just the record of the touched area; the map and the mask keep the first pass.
    p.paintedRegion.SetEmpty();
    // Crossing back over the painted band with another value.
    p.drawType = LarkfenPens::DrawExclude;
    p.penStroke(PointT<float>(10.0f, 60.0f), PointT<float>(110.0f, 60.0f), 4.0f, 1.0f);
    // Centred at (59.5, 29.5), this disc lies entirely within the painted band, columns 56 to 63,
    // so it must change nothing.
    p.penCircle(PointT<float>(60.0f, 30.0f), 4.0f, 1.0f);
    const auto after = p.map();
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (before[std::size_t(y) * 128 + x] == StrokeSelected) {
                ASSERT_EQ(after[std::size_t(y) * 128 + x], StrokeSelected) << x << "," << y;
            }
    // Shows that the second pass did paint outside the first band. Without this, a pen that drew
    // nothing would pass the loop above.
    EXPECT_EQ(p.at(20, 60), StrokeExcluded);
}

// The soft footprint is gathered in the brush mask over repeated stamps, and the stroke map is
// marked once a pixel's mask reaches 255. One stamp leaves (36, 32) at a partial value and free;
// forty more on the same spot fill it and select it.
TEST(PenCloneStamp, StampsRaiseTheMaskAndMarkOnlyAtFull)
{
    Pens p(64, 64);
    p.jobKind = LarkfenPens::JobCloneStampStroke;
    p.drawType = LarkfenPens::DrawSelect;
    p.penCircle(PointT<float>(32.0f, 32.0f), 6.0f, 0.0f);
    EXPECT_EQ(p.maskBuild.maskWidth, 16);
    const unsigned char centre = p.brushMask.getElementT<unsigned char>(PointT<int>(32, 32));
    const unsigned char rim = p.brushMask.getElementT<unsigned char>(PointT<int>(36, 32));
    EXPECT_GT(centre, rim);
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);
    EXPECT_EQ(p.at(36, 32), StrokeFree);
    // Far pixels of the box whose sampled value is 0 stay out of the touched rectangle.
    EXPECT_TRUE(RectT<int>(26, 26, 39, 39).contains(p.paintedRegion.BoundsBox()));
    for (int k = 0; k < 40; ++k)
        p.penCircle(PointT<float>(32.0f, 32.0f), 6.0f, 0.0f);
    EXPECT_EQ(p.brushMask.getElementT<unsigned char>(PointT<int>(36, 32)), 255);
    EXPECT_EQ(p.at(36, 32), StrokeSelected);
    // A segment draws nothing for the Clone Stamp.
    Pens q(64, 64);
    q.jobKind = LarkfenPens::JobCloneStampStroke;
    q.penStroke(PointT<float>(5.0f, 5.0f), PointT<float>(50.0f, 50.0f), 6.0f, 1.0f);
    for (unsigned char v : q.mask())
        ASSERT_EQ(v, 0);
}

// The asserted widths fit twice the second argument plus 4, cut to a whole number: 10 gives 24, 40
// gives 84, and 0.6 gives 5.
TEST(MaskBuild, FootprintSizesAndSymmetry)
{
    Qorva::Document::Tool::s_MaskBuild<unsigned char, Qorva::DataView::AbstractTool> b;
    b.buildMaskForBrush(5.0f, 10.0f);
    EXPECT_EQ(b.maskWidth, 24);
    // The width is even, so the centre lies between entries 11 and 12; this is one of the four
    // entries around it.
    EXPECT_EQ(b.mask[12 * 24 + 12], 255);
    EXPECT_EQ(b.mask[0], 0);
    b.buildMaskForBrush(40.0f, 40.0f);
    EXPECT_EQ(b.maskWidth, 84);
    b.buildMaskForBrush(0.3f, 0.6f);
    EXPECT_EQ(b.maskWidth, 5);
    b.buildMaskForBrush(10.0f, 33.0f);
    const int s = b.maskWidth;
    // Compares each entry with the one opposite through the centre, a half turn. A footprint
    // sampled half a pixel off centre would fail here.
    for (int r = 0; r < s; ++r)
        for (int c = 0; c < s; ++c)
            ASSERT_EQ(b.mask[std::size_t(r) * s + c], b.mask[std::size_t(s - 1 - r) * s + (s - 1 - c)]);
}

// Bucket fill

TEST(PenPotting, FourConnectedAndOwnValueRefused)
{
    Pens p(130, 70);
    // A closed ring of 1 around (10, 10); a diagonal-only gap at its corner.
    for (int i = 5; i <= 15; ++i) {
        p.set(i, 5, StrokeSelected);
        p.set(i, 15, StrokeSelected);
        p.set(5, i, StrokeSelected);
        p.set(15, i, StrokeSelected);
    }
    // Opens the corner of the ring. The new gap touches the inside at (14, 14) by a corner alone,
    // yet it joins the outside through (16, 15). A fill that also stepped diagonally would leak
    // out here and reach (40, 40).
    p.set(15, 15, StrokeFree);
    p.set(16, 16, StrokeSelected);
    p.set(16, 14, StrokeSelected);
    p.set(14, 16, StrokeSelected);
    EXPECT_TRUE(p.penPotting(p.strokeMap, PointT<int>(10, 10), LarkfenPens::DrawExclude));
    EXPECT_EQ(p.at(10, 10), StrokeExcluded);
    EXPECT_EQ(p.at(14, 14), StrokeExcluded);
    EXPECT_EQ(p.at(15, 15), StrokeFree); // reached only diagonally
    EXPECT_EQ(p.at(40, 40), StrokeFree);
    EXPECT_EQ(p.dirtyRegion.BoundsBox(), RectT<int>(0, 0, 64, 64));

    // The first fill already made the region non-empty, so the refused second fill is checked
    // against this copy. It is refused because the start pixel already holds the value to be
    // written.
    const tRegion<int> before = p.dirtyRegion;
    EXPECT_FALSE(p.penPotting(p.strokeMap, PointT<int>(10, 10), LarkfenPens::DrawExclude));
    EXPECT_EQ(p.dirtyRegion.BoundsBox(), before.BoundsBox());
}

TEST(PenPotting, UniformTilesStayUniform)
{
    // The map is 5 tiles across and 4 down. The wall at x = 100 leaves column 1 mixed, while the
    // columns from 2 on are filled completely and must each remain a tile of one value, including
    // those cut by the map's edge.
    Pens p(300, 200);
    for (int y = 0; y < 200; ++y)
        p.set(100, y, 2); // a wall inside tile column 1
    EXPECT_TRUE(p.penPotting(p.strokeMap, PointT<int>(200, 100), LarkfenPens::DrawSelect));
    const DataChannel& m = p.strokeMap;
    for (int ty = 0; ty < m.tilesDown(); ++ty)
        for (int tx = 2; tx < m.tilesAcross(); ++tx) {
            const int i = ty * m.tilesAcross() + tx;
            ASSERT_TRUE(m.isTileMonotone(i)) << tx << "," << ty;
            unsigned char v = 0;
            m.getTileMonotoneValue(i, &v);
            EXPECT_EQ(v, 1);
        }
    EXPECT_EQ(p.at(99, 50), StrokeFree);
    EXPECT_EQ(p.at(101, 50), StrokeSelected);
    // Right and bottom cut by the map's edge.
    EXPECT_EQ(p.dirtyRegion.BoundsBox(), RectT<int>(64, 0, 300, 200));
}

// Magic wand

PixelPlane twoColourPlane(int w, int h, const RectT<int>& red)
{
    PixelPlane plane(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt16,
                     SizeT<int>(w, h));
    const PixelFormat f(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt16);
    const unsigned short grey[3] = {30000, 30000, 30000}, r[3] = {60000, 1000, 1000};
    fill(plane, plane.bounds(), grey, f);
    fill(plane, red, r, f);
    return plane;
}

TEST(PenWanding, SubtractModeWritesZeroAndWholeTilesStayUniform)
{
    // The red area covers parts of both map halves, so erasing has to write 0 over marks of 1 and
    // of 2 alike. Pixel (50, 80) goes from 2 to 0, while (150, 80) is grey and keeps its 2.
    Pens p(200, 150);
    p.workPlane = twoColourPlane(200, 150, RectT<int>(0, 0, 130, 100));
    p.strokeMap.fillRect(RectT<int>(0, 0, 200, 150), nullptr);
    const unsigned char one = 1, two = 2;
    p.strokeMap.fillRect(RectT<int>(0, 0, 200, 60), &one);
    p.strokeMap.fillRect(RectT<int>(0, 60, 200, 150), &two);
    EXPECT_TRUE(p.penWanding(p.strokeMap, PointT<int>(10, 10), LarkfenPens::DrawErase, 10, true, 0));
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const unsigned char expected = (x < 130 && y < 100) ? 0 : y < 60 ? 1 : 2;
            ASSERT_EQ(p.at(x, y), expected) << x << "," << y;
        }
    const DataChannel& m = p.strokeMap;
    // Before the wand these two tiles were mixed, 1 above y = 60 and 2 below. They lie wholly in
    // the red area, so they must end up as uniform tiles of 0.
    EXPECT_TRUE(m.isTileMonotone(0));
    EXPECT_TRUE(m.isTileMonotone(1));
    // Red ends at (130, 100), inside tile column 2 and tile row 1, so the region is rounded out to
    // 192 by 128.
    EXPECT_EQ(p.dirtyRegion.BoundsBox(), RectT<int>(0, 0, 192, 128));
}

} // namespace
