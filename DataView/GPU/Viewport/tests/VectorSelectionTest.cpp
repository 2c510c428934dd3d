// The selection outline: tracing, grouping into strips or shared line lists,
// the projection with its edge shift and its reuse, the simplified polylines
// at small zooms, and the erasing of discarded outlines.
#include "DataView/GPU/Viewport/VectorSelection.h"

#include "pixels/core/ChannelTypes.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

using namespace Qorva;
using Qorva::DataStorage::DataChannel;
using Qorva::GPU::cVectorSelection;

namespace {

using Affine = tAffineTransform<double>;

// A mask of `count` separate single elements, three elements apart.
DataChannel Dots(int count, int perRow)
{
    // Rounded up, so that a partly filled last row gets its space.
    const int rows = (count + perRow - 1) / perRow;
    // The extra element leaves background around each dot, also at the right and bottom edges, so
    // none is traced along the border.
    DataChannel ch(SizeT<int>(perRow * 3 + 1, rows * 3 + 1), DataStorage::ChannelTypeUInt8);
    const unsigned char on = 255;
    for (int i = 0; i < count; ++i) {
        const int x = 1 + (i % perRow) * 3, y = 1 + (i / perRow) * 3;
        ch.fillRect(RectT<int>(x, y, x + 1, y + 1), &on);
    }
    return ch;
}

// The offset is written straight into the matrix and therefore stays in screen pixels, not scaled
// by z.
Affine Zoom(double z, double dx = 0, double dy = 0)
{
    Affine m = Affine::scaling(z, z);
    m.m[6] = dx;
    m.m[7] = dy;
    return m;
}

// Larger than any mask here at the zooms used, so clipping plays no part unless a test passes
// another rectangle.
const RectT<int> kBig(0, 0, 1000, 1000);

} // namespace

TEST(VectorSelection, UpTo49OutlinesAreStripsFrom50OnSharedLineLists)
{
    struct
    {
        int outlines;
        int perRow;
        int shapesWithLines;
        // Outlines divided by 50 and rounded up. 101 needs 3 per shape: 33 full shapes and one
        // with the remaining 2, so 34 have lines.
        int outlinesPerShape;
    } cases[] = {{49, 7, 49, 1}, {50, 10, 50, 1}, {120, 12, 40, 3}, {101, 11, 34, 3}};
    for (const auto& c : cases) {
        const DataChannel mask = Dots(c.outlines, c.perRow);
        cVectorSelection sel;
        ASSERT_TRUE(sel.Init(&mask));
        ASSERT_EQ(int(sel.Groups().size()), c.outlines);
        sel.Transform(mask.bounds(), kBig, 1.0, Zoom(1));
        const bool strips = c.outlines < cVectorSelection::MaxShapes;
        // From 50 outlines on, the list has its full fixed length, and shapes beyond the last
        // outline stay empty.
        ASSERT_EQ(int(sel.Shapes().size()), strips ? c.outlines : cVectorSelection::MaxShapes) << c.outlines;
        int withLines = 0;
        for (int k = 0; k < int(sel.Shapes().size()); ++k) {
            const auto& s = sel.Shapes()[size_t(k)];
            if (!strips) {
                // Shape k holds outlines k * n to k * n + n - 1; a single
                // element's outline has 5 points: 4 segments, 8 line points.
                const int held =
                    std::max(0, std::min(c.outlinesPerShape, c.outlines - k * c.outlinesPerShape));
                // With 101 outlines shape 33 holds 101 - 99 = 2 and has 16 points; from shape 34
                // on the difference is negative and is held at 0.
                EXPECT_EQ(int(s.lines.size()), 8 * held) << c.outlines << " shape " << k;
            }
            // Flags of 0 mark a shape with nothing to draw, such as the unused tail of the shared
            // lists.
            if (s.flags == 0) continue;
            ++withLines;
            EXPECT_EQ(s.strip.empty(), !strips);
            EXPECT_EQ(s.lines.empty(), strips);
            EXPECT_FALSE(s.bounds.isEmpty());
        }
        EXPECT_EQ(withLines, c.shapesWithLines) << c.outlines;
    }
}

TEST(VectorSelection, EdgeShiftCoversTheLastScreenPixelsOfAnElement)
{
    // One element at (1, 1): its points sit on the element and the shift
    // 1 - 1/z moves the right and bottom ones to its last screen pixel.
    const DataChannel mask = Dots(1, 1);
    for (double z : {1.0, 4.0}) {
        cVectorSelection sel;
        ASSERT_TRUE(sel.Init(&mask));
        sel.Transform(mask.bounds(), kBig, z, Zoom(z));
        ASSERT_EQ(sel.Shapes().size(), 1u);
        // A set, because the closed strip repeats its first point and the order of the corners
        // does not matter.
        std::set<std::pair<float, float>> corners;
        for (const auto& p : sel.Shapes()[0].strip)
            corners.insert({p.x, p.y});
        // At zoom 4 the element covers screen pixels 4 to 7, so a = 4 and b = 7. At zoom 1 both
        // are 1 and the four corners fall into one point.
        const float a = float(z), b = float(2 * z - 1);
        const std::set<std::pair<float, float>> expected = {{a, a}, {b, a}, {a, b}, {b, b}};
        EXPECT_EQ(corners, expected) << "zoom " << z;
    }
}

TEST(VectorSelection, SubPixelScrollDoesNotReprojectAndSmallZoomsUseTheSimplifiedLines)
{
    const DataChannel mask = Dots(3, 3);
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&mask));
    sel.Transform(mask.bounds(), kBig, 1.0, Zoom(1, 10, 10));
    // Painted is set by hand as a marker: projecting a shape again resets its flags to 1, so a
    // surviving 3 proves that the old points were reused.
    for (auto& s : sel)
        s.flags |= cVectorSelection::sShape::Painted;
    sel.Transform(mask.bounds(), kBig, 1.0, Zoom(1, 10.3, 9.6)); // rounds to the same origin
    for (const auto& s : sel.Shapes())
        EXPECT_EQ(s.flags, 3) << "not projected again";
    // A whole pixel further the rounded origin changes from 10 to 11, and the shapes have to be
    // projected anew.
    sel.Transform(mask.bounds(), kBig, 1.0, Zoom(1, 11, 10));
    for (const auto& s : sel.Shapes())
        EXPECT_EQ(s.flags, 1) << "projected again";

    EXPECT_FALSE(sel.UsesSimplified());
    // The simplified lines serve zooms below 0.5; at exactly 0.5 the full outline is used again,
    // as checked below.
    sel.Transform(mask.bounds(), kBig, 0.49, Zoom(0.49));
    EXPECT_TRUE(sel.UsesSimplified());
    EXPECT_EQ(sel.Groups().size(), 3u);
    sel.Transform(mask.bounds(), kBig, 0.5, Zoom(0.5));
    EXPECT_FALSE(sel.UsesSimplified());
}

TEST(VectorSelection, OutsideTheViewNothingIsDrawn)
{
    const DataChannel mask = Dots(3, 3);
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&mask));
    // The visible part starts at (20, 20), beyond the 10 x 4 mask, so no shape is projected and
    // there is no background to repaint.
    sel.Transform(RectT<int>(20, 20, 40, 40), kBig, 1.0, Zoom(1));
    for (const auto& s : sel.Shapes())
        EXPECT_EQ(s.flags, 0);
    Detail::tRegion<int> region;
    EXPECT_FALSE(sel.AddDirtyBackground(region, kBig));
}

TEST(VectorSelection, EmptyMaskErasesTheOldAntsOnce)
{
    const DataChannel mask = Dots(1, 1); // element (1, 1): screen (1, 1, 2, 2) at zoom 1
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&mask));
    sel.Transform(mask.bounds(), kBig, 1.0, Zoom(1));
    Detail::tRegion<int> region;
    EXPECT_TRUE(sel.AddDirtyBackground(region, kBig));
    EXPECT_FALSE(region.isEmpty());

    // Discards the outline but remembers the area it covered on screen, which still has to be
    // erased.
    sel.MarkFullDirty(0);
    EXPECT_TRUE(sel.GroupsBounds().isEmpty()) << "dirty";
    const DataChannel empty(SizeT<int>(4, 4), DataStorage::ChannelTypeUInt8);
    // False means that the mask has no outline. Transform and AddDirtyBackground still have to
    // follow, or the old ants would stay on screen.
    EXPECT_FALSE(sel.Init(&empty));
    sel.Transform(empty.bounds(), kBig, 1.0, Zoom(1));
    Detail::tRegion<int> erase;
    EXPECT_TRUE(sel.AddDirtyBackground(erase, kBig));
    // The area to erase is the one the old outline occupied.
    EXPECT_EQ(erase.BoundsBox(), region.BoundsBox());
    Detail::tRegion<int> again;
    EXPECT_FALSE(sel.AddDirtyBackground(again, kBig)) << "erased once";

    // A clip that misses the old outline keeps it for later.
    sel.MarkFullDirty(0);
    // Traced and projected again, since the earlier area was already used up by the erase above.
    ASSERT_TRUE(sel.Init(&mask));
    sel.Transform(mask.bounds(), kBig, 1.0, Zoom(1));
    sel.MarkFullDirty(0);
    EXPECT_FALSE(sel.AddLastDirtyBackground(again, RectT<int>(100, 100, 200, 200)));
    EXPECT_TRUE(sel.AddLastDirtyBackground(again, kBig));
}

TEST(VectorSelection, OtherElementTypesAreConvertedAndOnePointLinesDoNotCount)
{
    DataChannel f(SizeT<int>(8, 8), DataStorage::ChannelTypeFloat);
    const float one = 1.0f;
    f.fillRect(RectT<int>(2, 3, 5, 6), &one);
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&f));
    // The float mask gives the bounds of the filled rectangle, with the far sides one past the
    // last element.
    EXPECT_EQ(sel.GroupsBounds(), RectT<double>(2, 3, 5, 6));
    // A null mask keeps the existing trace and reports that there is one.
    EXPECT_TRUE(sel.Init(nullptr)) << "unchanged since the trace";

    // Polyline list: a header and one point, then a header and three points.
    const cVectorSelection::PolyPoints list = {{-777, 2, 0}, {9, 9, 0}, {-777, 6, 0},
                                               {1, 1, 0},    {4, 1, 0}, {4, 2, 0}};
    sel.FillGroups(list, 2);
    ASSERT_EQ(sel.Groups().size(), 2u);
    EXPECT_EQ(sel.Groups()[0].first, 1);
    EXPECT_EQ(sel.Groups()[0].count, 1);
    EXPECT_EQ(sel.Groups()[1].first, 3);
    EXPECT_EQ(sel.Groups()[1].count, 3);
    // The points reach (4, 2), and the far sides lie one beyond.
    EXPECT_EQ(sel.Groups()[1].bounds, RectT<int>(1, 1, 5, 3));
    // The single point (9, 9) keeps its group but does not widen the common bounds.
    EXPECT_EQ(sel.GroupsBounds(), RectT<double>(1, 1, 5, 3));
}
