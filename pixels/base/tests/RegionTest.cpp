/*
 * Checks rectangle and point arithmetic, then the region operations built on them. Most regions
 * come from make, which goes through Include, so their lists may already be merged. Some tests
 * assign rects directly to get a list that Include would not produce, or to control the bounds
 * flag by hand. Expected lists are compared in order, so a change in how pieces are stored or
 * merged shows up even where the covered area is the same.
 */
#include "pixels/base/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qorva;
using R = RectT<int>;
using Region = tRegion<int>;

namespace {

// The result can hold fewer rectangles than were passed, because neighbours merge.
Region make(std::initializer_list<R> rs)
{
    Region g;
    for (const R& r : rs)
        g.Include(r);
    return g;
}

// Coverage as a set of elements inside a small window, to compare regions whose lists differ.
std::vector<bool> coverage(const Region& g, R window = R(-10, -10, 40, 40))
{
    std::vector<bool> cov;
    for (int y = window.top; y < window.bottom; ++y)
        for (int x = window.left; x < window.right; ++x) {
            int hits = 0;
            for (const R& r : g.rects)
                hits += r.contains(x, y);
            EXPECT_LE(hits, 1) << "rectangles overlap at " << x << "," << y;
            cov.push_back(hits == 1);
        }
    return cov;
}

TEST(Rect, IntersectionIsNotNormalisedAndCountsEmpty)
{
    R a(0, 0, 10, 10), b(20, 20, 30, 30);
    R x = a & b;
    // The left edge is max(0, 20) and the right edge min(10, 30), so they come out inverted.
    EXPECT_EQ(x, R(20, 20, 10, 10));
    EXPECT_TRUE(x.isEmpty());
    EXPECT_EQ(a | b, R(0, 0, 30, 30));
    EXPECT_EQ(a.translated(PointT<int>(3, -2)), R(3, -2, 13, 8));
}

TEST(Point, MixedArithmeticConvertsToLeftType)
{
    PointT<int> p(3, 4);
    // 3 + 1.7 = 4.7 and 4 + 1.2 = 5.2, both truncated.
    EXPECT_EQ(p + PointT<double>(1.7, 1.2), PointT<int>(4, 5));
    EXPECT_EQ(p * 2, PointT<int>(6, 8));
    EXPECT_EQ(p - 1, PointT<int>(2, 3));
    SizeT<int> s(10, 6);
    EXPECT_EQ(s / 2, SizeT<int>(5, 3));
}

TEST(Region, IncludeOfEmptyRectangleChangesNothing)
{
    Region g = make({R(0, 0, 5, 5)});
    Region before = g;
    // Zero width makes this empty despite its height of 6. The unchanged flag below shows that
    // Include returns before touching the bounds.
    EXPECT_FALSE(g.Include(R(3, 3, 3, 9)));
    EXPECT_EQ(g.rects, before.rects);
    EXPECT_EQ(g.boundsStale, before.boundsStale);
}

TEST(Region, IncludeInsideOneRectangleIsFalseButAcrossTwoIsTrue)
{
    Region g = make({R(0, 0, 10, 10)});
    EXPECT_FALSE(g.Include(R(2, 2, 5, 5)));
    Region h = make({R(0, 0, 10, 10), R(10, 20, 20, 30)});
    ASSERT_EQ(h.rects.size(), 2u);
    Region two;
    two.Include(R(0, 0, 10, 10));
    two.Include(R(0, 10, 10, 20)); // merges vertically
    Region split;
    // Set directly, since Include would merge the two into (0, 0, 20, 10) and the call below would
    // then return false.
    split.rects = {R(0, 0, 10, 10), R(10, 0, 20, 10)};
    std::vector<bool> before = coverage(split);
    // Both entries are cut, to (0, 0, 5, 10) and (15, 0, 20, 10), and the new one is appended:
    // true is returned though the coverage stays the same.
    EXPECT_TRUE(split.Include(R(5, 0, 15, 10)));
    EXPECT_EQ(coverage(split), before);
}

TEST(Region, SideAndVerticalNeighboursMerge)
{
    // Side neighbours merge in the first scan of Include, the stacked ones below in its second
    // pass.
    Region a = make({R(0, 0, 64, 64), R(64, 0, 128, 64)});
    EXPECT_EQ(a.rects, std::vector<R>{R(0, 0, 128, 64)});
    Region b = make({R(0, 0, 64, 64), R(0, 64, 64, 128)});
    EXPECT_EQ(b.rects, std::vector<R>{R(0, 0, 64, 128)});
}

TEST(Region, OverlapCutsExistingRectangleInDocumentedOrder)
{
    Region g = make({R(5, 5, 15, 15)});
    EXPECT_TRUE(g.Include(R(0, 0, 10, 10)));
    // The overlap (5, 5, 10, 10) leaves a right piece and a bottom band, then the new rectangle
    // follows: 25 + 50 + 100 = 175.
    EXPECT_EQ(g.rects, (std::vector<R>{R(10, 5, 15, 10), R(5, 10, 15, 15), R(0, 0, 10, 10)}));
    EXPECT_EQ(g.area(), 175);
    EXPECT_EQ(g.BoundsBox(), R(0, 0, 15, 15));
}

TEST(Region, ExcludeWholeAndDisjoint)
{
    Region g = make({R(0, 0, 10, 10), R(20, 0, 30, 10)});
    EXPECT_FALSE(g.Exclude(R(50, 50, 60, 60)));
    EXPECT_TRUE(g.Exclude(R(-5, -5, 100, 100)));
    EXPECT_TRUE(g.isEmpty());
    EXPECT_EQ(g.BoundsBox(), R(0, 0, 0, 0));
}

TEST(Region, DifferenceAndClipping)
{
    Region a = make({R(0, 0, 10, 10), R(12, 0, 20, 5)});
    EXPECT_TRUE((a ^ a).isEmpty());
    EXPECT_EQ((a ^ Region()).rects, a.rects);
    EXPECT_EQ((a & R(0, 0, 0, 0)).rects, a.rects) << "an empty rectangle does not empty a region";
    EXPECT_TRUE((a & R(100, 100, 110, 110)).isEmpty());
    Region hole = a ^ make({R(2, 2, 4, 4)});
    // The hole is 2 by 2 and lies in the first rectangle; the second adds 8 * 5 = 40.
    EXPECT_EQ(hole.area(), 100 + 40 - 4);
}

TEST(Region, TranslateMovesRectanglesAndValidBounds)
{
    Region a = make({R(0, 0, 10, 10)});
    Region same = a.translated(PointT<int>(0, 0));
    EXPECT_EQ(same.rects, a.rects);
    Region moved = a.translated(PointT<int>(3, -2));
    EXPECT_EQ(moved.rects, std::vector<R>{R(3, -2, 13, 8)});
    // A region of one rectangle has a fresh box, which moves along without being recomputed.
    EXPECT_FALSE(moved.boundsStale);
    EXPECT_EQ(moved.bounds, R(3, -2, 13, 8));
}

TEST(Region, AdjustGrowsAndMerges)
{
    Region a;
    a.rects = {R(0, 0, 10, 10), R(14, 0, 24, 10)};
    // Needed after assigning rects directly: the box is still all zero, and the shrink below reads
    // it through BoundsBox().
    a.boundsStale = true;
    Region g = a.adjusted(2, 2);
    // The grown rectangles meet at x = 12 with equal heights, so they become one.
    EXPECT_EQ(g.rects, std::vector<R>{R(-2, -2, 26, 12)});
    Region one = make({R(0, 0, 10, 10)}).adjusted(-1, 3);
    EXPECT_EQ(one.rects, std::vector<R>{R(1, -3, 9, 13)});
    EXPECT_FALSE(one.boundsStale);
    // A shrink of several rectangles only cuts the outer border.
    Region s = a.adjusted(-1, -1);
    EXPECT_EQ(s.BoundsBox(), R(1, 1, 23, 9));
    // The box (0, 0, 24, 10) shrinks to (1, 1, 23, 9); each rectangle loses one column on its
    // outer side and two rows, while the gap from 10 to 14 stays.
    EXPECT_EQ(s.area(), 9 * 8 + 9 * 8);
}

} // namespace
