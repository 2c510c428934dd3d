// Marked-area labelling: the documented shapes with their exact labels, and
// random blob maps across tile edges against a breadth-first reference for
// the partition, pixel counts, bounds and tiles.
#include "raster/select/MarkedArea.h"

#include "pixels/store/DataChannel.h"
#include "pixels/store/tests/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::DataStorage::Testing;

namespace {

// The bitwise or of two enumerators is an int in C++, so the cast is needed to get back the type
// that markAreas takes.
const auto BoundsAndTiles = MarkedArea::StatMode(MarkedArea::Bounds | MarkedArea::Tiles);

// Marks are kept row by row, one byte per pixel, so pixel (x, y) is at y * w + x. The reference
// and the label checks use the same index.
struct Map
{
    int w, h;
    std::vector<unsigned char> v;
    // The position is not checked: an x past the right edge would land in the next row, and a y
    // past the bottom would write outside the vector.
    void set(int x, int y, unsigned char value = 1) { v[size_t(y) * w + x] = value; }
    // The right and bottom limits are excluded, so rect(2, 1, 3, 10) fills a single column of 9
    // pixels. Callers keep the rectangle inside the map.
    void rect(int l, int t, int r, int b, unsigned char value = 1)
    {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                set(x, y, value);
    }
};

Map blank(int w, int h)
{
    return Map{w, h, std::vector<unsigned char>(size_t(w) * h, 0)};
}

DataChannel channelOf(const Map& m)
{
    DataChannel c(SizeT<int>(m.w, m.h), -1);
    fillChannel(c, m.v);
    return c;
}

struct Result
{
    std::vector<MarkedArea> areas;
    std::vector<std::int32_t> labels;
};

// The outputs start with stale content on purpose, so each test that goes through this helper also
// checks that markAreas replaces it.
Result label(const Map& m, int value = 1, MarkedArea::ValueMode mode = MarkedArea::Equal,
             MarkedArea::StatMode stat = BoundsAndTiles)
{
    const DataChannel marks = channelOf(m);
    // The size and type differ from the expected ones, so the checks after the call pass only if
    // markAreas sets the label channel up anew.
    DataChannel labels(SizeT<int>(3, 3), -1);
    Result r;
    r.areas.push_back(MarkedArea()); // must be emptied
    markAreas(labels, r.areas, &marks, value, mode, stat);
    EXPECT_EQ(labels.type(), 4);
    EXPECT_EQ(labels.size(), SizeT<int>(m.w, m.h));
    r.labels = readChannel<std::int32_t>(labels);
    return r;
}

// Components of the pixels satisfying marked, 4-connected, as pixel sets keyed by their first pixel in raster
// order.
std::vector<std::vector<int>> referenceAreas(const Map& m, const std::vector<bool>& marked)
{
    // Holds the component number of each pixel and also serves as the visited mark, with -1 for
    // not yet reached.
    std::vector<int> comp(marked.size(), -1);
    std::vector<std::vector<int>> out;
    // Starts are tried in raster order, and the start is the first pixel taken from the queue, so
    // element 0 of a component is its first pixel in that order.
    for (int start = 0; start < int(marked.size()); ++start) {
        if (!marked[start] || comp[start] >= 0) continue;
        const int id = int(out.size());
        out.emplace_back();
        std::deque<int> q{start};
        comp[start] = id;
        while (!q.empty()) {
            const int p = q.front();
            q.pop_front();
            out[id].push_back(p);
            const int x = p % m.w, y = p / m.w;
            // Diagonal neighbours are left out, which is what keeps corner-touching pixels in
            // separate components.
            const int nb[4][2] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
            for (auto& n : nb) {
                // The column has to be tested before an index is formed. With a width of 70, the
                // position (-1, 1) would become index 69, the last pixel of the row above.
                if (n[0] < 0 || n[1] < 0 || n[0] >= m.w || n[1] >= m.h) continue;
                const int i = n[1] * m.w + n[0];
                if (marked[i] && comp[i] < 0) {
                    // Pixels are claimed when queued, not when taken out. Otherwise a pixel
                    // reached from two sides could be queued twice and counted twice.
                    comp[i] = id;
                    q.push_back(i);
                }
            }
        }
    }
    return out;
}

// The label values need not equal the reference numbers. Equal counts, one label throughout each
// component and no label used twice together prove that the partitions agree. An ASSERT in here
// leaves only this helper, not the calling test.
void expectMatchesReference(const Map& m, const Result& r, const std::vector<bool>& marked)
{
    const auto ref = referenceAreas(m, marked);
    ASSERT_EQ(r.areas.size(), ref.size());
    std::map<int, const MarkedArea*> byLabel;
    // Starting from 0 demands positive, strictly rising labels, since 0 is kept for unmarked
    // pixels. Gaps are allowed because a merge can drop a label.
    int previous = 0;
    for (const MarkedArea& a : r.areas) {
        EXPECT_GT(a.label, previous);
        previous = a.label;
        byLabel[a.label] = &a;
    }
    for (size_t i = 0; i < marked.size(); ++i) {
        if (!marked[i]) {
            ASSERT_EQ(r.labels[i], 0) << i;
        }
    }
    // Rounded up so that a partial last tile column counts: a width of 200 gives 263 / 64 = 4.
    const int tilesAcross = (m.w + 63) / 64;
    std::set<int> used;
    for (const auto& pixels : ref) {
        const int l = r.labels[pixels[0]];
        ASSERT_TRUE(byLabel.count(l)) << "label " << l;
        // The insertion fails when two components carry the same label, that is, when separate
        // areas were joined.
        EXPECT_TRUE(used.insert(l).second);
        // Starts inverted so that it adds nothing to the union, and the first pixel alone sets the
        // rectangle.
        RectT<int> bounds(m.w, m.h, 0, 0);
        std::set<int> tiles;
        for (int p : pixels) {
            ASSERT_EQ(r.labels[p], l);
            const int x = p % m.w, y = p / m.w;
            bounds = bounds | RectT<int>(x, y, x + 1, y + 1);
            // The set drops repeats and sorts, so the area must list its tiles once each in
            // ascending order. Pixel (64, 64) in a map 70 wide gives 1 * 2 + 1 = 3.
            tiles.insert((y / 64) * tilesAcross + x / 64);
        }
        const MarkedArea& a = *byLabel[l];
        EXPECT_EQ(a.pixelCount, int(pixels.size()));
        EXPECT_EQ(a.bounds, bounds);
        EXPECT_EQ(a.tiles, std::vector<int>(tiles.begin(), tiles.end()));
    }
}

// The byte is compared as an int, so a value outside 0 to 255 would match no pixel.
std::vector<bool> equalTo(const Map& m, int value)
{
    std::vector<bool> out(m.v.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = m.v[i] == value;
    return out;
}

} // namespace

TEST(MarkAreas, NothingMarkedGivesNoAreaAndZeroLabels)
{
    // 130 x 70 leaves partial tiles on the right and at the bottom, so these are covered as well
    // as full ones.
    const Result r = label(blank(130, 70));
    EXPECT_TRUE(r.areas.empty());
    for (std::int32_t l : r.labels)
        ASSERT_EQ(l, 0);
}

TEST(MarkAreas, WholyMarkedChannelIsOneAreaOfUniformTiles)
{
    Map m = blank(200, 130);
    m.rect(0, 0, 200, 130);
    const DataChannel marks = channelOf(m);
    DataChannel labels;
    std::vector<MarkedArea> areas;
    markAreas(labels, areas, &marks, 1, MarkedArea::Equal, BoundsAndTiles);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].label, 1);
    EXPECT_EQ(areas[0].bounds, RectT<int>(0, 0, 200, 130));
    EXPECT_EQ(areas[0].pixelCount, 26000);
    // 200 x 130 pixels need 4 x 3 tiles, the last column and row being partial, hence indices 0 to
    // 11.
    EXPECT_EQ(areas[0].tiles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (int tile = 0; tile < labels.tileCount(); ++tile)
        EXPECT_TRUE(tileIsConstant<std::int32_t>(labels, tile, 1)) << tile;
}

TEST(MarkAreas, CornerTouchingPixelsAreTwoAreas)
{
    Map m = blank(70, 70);
    // The two pixels lie in tiles 0 and 3 of a 2 x 2 grid and meet only at the point shared by all
    // four tiles.
    m.set(63, 63);
    m.set(64, 64);
    const Result r = label(m);
    ASSERT_EQ(r.areas.size(), 2u);
    EXPECT_EQ(r.areas[0].label, 1);
    EXPECT_EQ(r.areas[1].label, 2);
    EXPECT_EQ(r.areas[0].bounds, RectT<int>(63, 63, 64, 64));
    EXPECT_EQ(r.areas[1].tiles, std::vector<int>{3});
}

TEST(MarkAreas, UShapeMergesIntoItsSmallestLabel)
{
    // Arms at columns 2 and 8 (labels 1 and 2), joined by the bottom row; then a
    // separate blob found later, which keeps its provisional label 3.
    Map m = blank(20, 20);
    m.rect(2, 1, 3, 10);
    m.rect(8, 1, 9, 10);
    m.rect(2, 9, 9, 10);
    m.rect(14, 15, 17, 17);
    const Result r = label(m);
    ASSERT_EQ(r.areas.size(), 2u);
    EXPECT_EQ(r.areas[0].label, 1);
    // Each arm covers rows 1 to 9. The bottom row spans columns 2 to 8, and 5 of its 7 pixels are
    // not already part of an arm.
    EXPECT_EQ(r.areas[0].pixelCount, 9 + 9 + 5);
    EXPECT_EQ(r.areas[0].bounds, RectT<int>(2, 1, 9, 10));
    EXPECT_EQ(r.areas[1].label, 3);
    EXPECT_EQ(r.areas[1].pixelCount, 6);
    for (std::int32_t l : r.labels)
        ASSERT_NE(l, 2);
    // The top of the right arm was labelled 2 before the join was known, so it shows that earlier
    // pixels are rewritten after a merge.
    EXPECT_EQ(r.labels[size_t(1) * 20 + 8], 1);
}

TEST(MarkAreas, UnmarkedUniformTileKeepsAreasOnEitherSideApart)
{
    // Tile column 1 (x 64..127) is uniformly unmarked; areas touch its left and right borders on the same
    // rows.
    Map m = blank(192, 192);
    // The last marked column here is 63 and the first one of the next area is 128, so only the
    // unmarked tile separates them.
    m.rect(60, 10, 64, 20);
    m.rect(128, 10, 132, 20);
    // And vertically: tile row 1 unmarked between areas above and below it, in tile column 2.
    m.rect(150, 60, 160, 64);
    // Row 63 ends the upper area and row 128 starts this one, with tile row 1 in between.
    m.rect(150, 128, 160, 133);
    const Result r = label(m);
    EXPECT_EQ(r.areas.size(), 4u);
    expectMatchesReference(m, r, equalTo(m, 1));
}

TEST(MarkAreas, AreaSpanningAUniformTileAndMixedTilesAroundIt)
{
    Map m = blank(200, 200);
    m.rect(64, 64, 128, 128);   // uniform marked tile (1, 1)
    m.rect(30, 100, 64, 101);   // arm to the left
    m.rect(100, 128, 101, 190); // arm downwards
    m.rect(128, 70, 199, 71);   // arm to the right, through two tiles
    m.rect(5, 5, 6, 6);         // a separate dot found first
    const Result r = label(m);
    ASSERT_EQ(r.areas.size(), 2u);
    // The dot at (5, 5) takes the first label, so the large area comes second in the list.
    EXPECT_EQ(r.areas[1].bounds, RectT<int>(30, 64, 199, 190));
    // The left arm lies in tile 4, the full block in 5, the right arm in 6 and 7, and the downward
    // arm in 9.
    EXPECT_EQ(r.areas[1].tiles, (std::vector<int>{4, 5, 6, 7, 9})); // 4 tiles across
    expectMatchesReference(m, r, equalTo(m, 1));
}

TEST(MarkAreas, NotEqualAndValueOutOfRange)
{
    Map m = blank(100, 70);
    m.rect(10, 10, 20, 20, 7);
    m.rect(50, 10, 60, 20, 200);
    // The values 7 and 200 both differ from 0, so both blobs count as marked.
    Result r = label(m, 0, MarkedArea::NotEqual);
    EXPECT_EQ(r.areas.size(), 2u);
    r = label(m, 300, MarkedArea::Equal);
    EXPECT_TRUE(r.areas.empty());
    // No byte equals -1, so every pixel is marked and both blobs merge with the background into
    // one area of 100 * 70 pixels.
    r = label(m, -1, MarkedArea::NotEqual);
    ASSERT_EQ(r.areas.size(), 1u);
    EXPECT_EQ(r.areas[0].pixelCount, 7000);
}

TEST(MarkAreas, WithoutBoundsTheRectangleIsWhereTheLabelWasCreated)
{
    Map m = blank(100, 100);
    m.rect(5, 7, 40, 90);
    Result r = label(m, 1, MarkedArea::Equal, MarkedArea::StatMode(0));
    ASSERT_EQ(r.areas.size(), 1u);
    // Without the Bounds flag the rectangle is not grown: it stays at the first marked pixel, (5,
    // 7). The pixel count is still complete.
    EXPECT_EQ(r.areas[0].bounds, RectT<int>(5, 7, 6, 8));
    EXPECT_TRUE(r.areas[0].tiles.empty());
    EXPECT_EQ(r.areas[0].pixelCount, 35 * 83);

    Map full = blank(130, 64);
    full.rect(0, 0, 130, 64);
    r = label(full, 1, MarkedArea::Equal, MarkedArea::Tiles);
    ASSERT_EQ(r.areas.size(), 1u);
    // A uniformly marked tile gets its label as a whole, so here the creation rectangle is the
    // full first tile instead of one pixel.
    EXPECT_EQ(r.areas[0].bounds, RectT<int>(0, 0, 64, 64));
    EXPECT_EQ(r.areas[0].tiles, (std::vector<int>{0, 1, 2}));
}

TEST(MarkAreas, RandomBlobMapsMatchTheReference)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // The seeds are fixed and the output of mt19937 is set by the standard, so a failing map
        // can be reproduced from its seed.
        std::mt19937 rng(seed);
        // Both sides are at least 65, so each map has at least two tiles in both directions.
        const int w = 65 + int(rng() % 200), h = 65 + int(rng() % 150);
        Map m = blank(w, h);
        for (auto& v : m.v)
            v = rng() % 100 < 45 ? 1 : 0;
        // Some large blocks so that uniform marked tiles join mixed ones.
        for (int k = 0; k < 3; ++k) {
            // Blocks are clipped because rect does not check its limits. A block at (40, 50) in a
            // large enough map reaches past 127 both ways and so fills tile (1, 1).
            const int l = int(rng() % w), t = int(rng() % h);
            m.rect(l, t, std::min(w, l + 90), std::min(h, t + 80));
        }
        const Result r = label(m);
        SCOPED_TRACE(seed);
        expectMatchesReference(m, r, equalTo(m, 1));
    }
}

TEST(MarkAreas, NonByteMarksHoldNoMarkedPixel)
{
    DataChannel marks(SizeT<int>(70, 70), -2);
    DataChannel labels;
    // Two stale entries show that the list is cleared even when there is nothing to label.
    std::vector<MarkedArea> areas(2);
    markAreas(labels, areas, &marks, 0, MarkedArea::Equal, BoundsAndTiles);
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(labels.size(), SizeT<int>(70, 70));
    // A null marks pointer is accepted and gives no areas either.
    markAreas(labels, areas, nullptr, 0, MarkedArea::Equal, BoundsAndTiles);
    EXPECT_TRUE(areas.empty());
}
