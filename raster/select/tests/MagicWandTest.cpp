// The magic wand: tolerance scales per sample type, contiguous against global
// selection, uniform images, chosen channels, and the bound expansion and
// smoothing ring against references computed from the selection itself.
#include "raster/select/MagicWand.h"
#include "raster/select/WandingEdge.h"

#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/tests/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::DataStorage::Testing;

namespace {

// Small images are built twice, as plain vectors and as pixel planes, then run through
// magicWandMap, and the map read back is compared with values worked out by slow, tile-free loops
// over the vectors. The selection is checked first, against a reference flood fill or a plain
// per-pixel test. The expansion and smoothing references start instead from a map the wand made
// with radius 0 and antialiasing off, so those tests judge the added step apart from the
// selection. Vectors are row by row, with element (x, y) at y * w + x, and images are mostly wider
// and higher than one 64-pixel tile.
const ChannelSet Gray(1, ChannelGray);
const ChannelSet Rgb(3, ChannelRed, ChannelGreen, ChannelBlue);

// The primary template has no body, so a sample type without a specialisation below fails to build
// instead of getting a wrong channel type.
template <class T> int typeOf();
template <> int typeOf<unsigned char>()
{
    return ChannelTypeUInt8;
}
template <> int typeOf<unsigned short>()
{
    return ChannelTypeUInt16;
}
template <> int typeOf<float>()
{
    return ChannelTypeFloat;
}

// The values are given row by row, w * h of them, and T alone decides the channel type through
// typeOf.
template <class T> PixelPlane grayPlane(int w, int h, const std::vector<T>& values)
{
    PixelPlane plane(Gray, typeOf<T>(), SizeT<int>(w, h));
    fillChannel(*plane.channelReadWrite(ChannelGray), values);
    return plane;
}

// Reads the map back as one row-major vector, which lets whole maps be compared with the
// references by a single equality.
std::vector<unsigned char> mapOf(const DataChannel& map)
{
    return readChannel<unsigned char>(map);
}

// The smallest rectangle holding every non-zero element must lie inside r.
void expectHoldsAllNonZero(const std::vector<unsigned char>& m, int w, const RectT<int>& r)
{
    // The check goes one way: r may be larger than needed, but a non-zero element outside it
    // fails.
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i]) {
            const int x = int(i % w), y = int(i / w);
            // The assertion leaves this helper at the first bad element but not the calling test,
            // which goes on with its next statement.
            ASSERT_TRUE(r.contains(x, y)) << "(" << x << ", " << y << ") = " << int(m[i]);
        }
}

// 4-connected reference selection of the pixels within tol of the seed (per-channel max distance).
std::vector<unsigned char> referenceSelection(const std::vector<std::vector<int>>& planes, int w, int h,
                                              PointT<int> seed, int tol, bool contiguous)
{
    // The comparison is with the seed's colour, not with the neighbour the fill came from, so a
    // gradient cannot carry the selection away: with seed 10 and tolerance 5, a 15 matches but a
    // 16 beside it does not.
    auto match = [&](int i) {
        for (const auto& p : planes)
            if (std::abs(p[i] - p[size_t(seed.y) * w + seed.x]) > tol) return false;
        return true;
    };
    std::vector<unsigned char> out(size_t(w) * h, 0);
    // The global selection tests each pixel alone; its position relative to the seed plays no
    // part.
    if (!contiguous) {
        for (int i = 0; i < w * h; ++i)
            out[i] = match(i) ? 255 : 0;
        return out;
    }
    // The seed needs no test, being at distance 0 from itself. Elements are marked when they are
    // queued, not when they are taken out, so no index enters the queue twice.
    std::deque<int> q{seed.y * w + seed.x};
    out[q.front()] = 255;
    while (!q.empty()) {
        const int i = q.front();
        q.pop_front();
        const int x = i % w, y = i / w;
        const int nb[4][2] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
        for (auto& n : nb) {
            // This test has to come before the index is formed: x == w would otherwise turn into
            // the first element of the next row.
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            const int j = n[1] * w + n[0];
            if (!out[j] && match(j)) {
                out[j] = 255;
                q.push_back(j);
            }
        }
    }
    return out;
}

// Bounding rectangle of the elements that are at least atLeast, with right and bottom exclusive: a
// lone element at (3, 4) gives (3, 4, 4, 5).
RectT<int> boundsOf(const std::vector<unsigned char>& m, int w, unsigned char atLeast = 1)
{
    // The start is inverted so that the first matching element's own rectangle takes its place. If
    // nothing matches, this inverted rectangle is what the caller gets.
    RectT<int> b(1 << 30, 1 << 30, -1, -1);
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i] >= atLeast) b = b | RectT<int>(int(i % w), int(i / w), int(i % w) + 1, int(i / w) + 1);
    return b;
}

// The same picture in two forms: planes feeds the reference loops as ints, whose differences
// cannot wrap, and plane is the source given to the wand. The two must hold equal values for a
// comparison to mean anything.
struct RgbImage
{
    int w, h;
    std::vector<std::vector<int>> planes; // R, G, B
    PixelPlane plane;
};

// Noisy colours in a few bands, with some uniform tiles, across tile edges.
RgbImage randomRgb(int w, int h, unsigned seed)
{
    // The engine's sequence is fixed by the standard and is reduced with % instead of a library
    // distribution, so a given seed yields the same image everywhere.
    std::mt19937 rng(seed);
    RgbImage img{w, h, std::vector<std::vector<int>>(3, std::vector<int>(size_t(w) * h)),
                 PixelPlane(Rgb, ChannelTypeUInt8, SizeT<int>(w, h))};
    for (int i = 0; i < w * h; ++i) {
        // The bands start at 0, 60 and 120 with noise of 0 to 19 per channel. Two pixels of one
        // band differ by at most 19 in a channel, and pixels of different bands by at least 60 -
        // 19 = 41.
        const int band = int(rng() % 3) * 60;
        for (auto& p : img.planes)
            p[i] = band + int(rng() % 20);
    }
    for (int ty = 0; ty * 64 < h; ++ty)
        for (int tx = 0; tx * 64 < w; ++tx) {
            // About one tile in three becomes uniform, which mixes tiles the wave can settle whole
            // with tiles it must fill row by row.
            if (rng() % 3) continue;
            // The uniform colours 5, 65 and 125 lie inside the noise range of their bands, so a
            // selection can pass between uniform and noisy tiles.
            const int c = int(rng() % 3) * 60 + 5;
            // The limits are clipped to the image, since the last tile column and row may be
            // partial.
            for (int y = ty * 64; y < std::min(h, ty * 64 + 64); ++y)
                for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x)
                    for (auto& p : img.planes)
                        p[size_t(y) * w + x] = c;
        }
    const Channel ids[3] = {ChannelRed, ChannelGreen, ChannelBlue};
    for (int c = 0; c < 3; ++c) {
        // The largest value is 120 + 19 = 139, so narrowing to bytes loses nothing.
        std::vector<unsigned char> bytes(img.planes[c].begin(), img.planes[c].end());
        fillChannel(*img.plane.channelReadWrite(ids[c]), bytes);
    }
    return img;
}

} // namespace

// The fixture holds no state; it exists to run the test body once per sample type.
template <class T> class WandTolerance : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(WandTolerance, SampleTypes);

TYPED_TEST(WandTolerance, DifferenceEqualToTheScaledToleranceMatches)
{
    using T = TypeParam;
    // Seed 0 at column 0; columns 1..4 hold: just inside, at, just beyond the tolerance, far.
    struct Case
    {
        // Given in 8-bit steps whatever the sample type. The 16-bit limit is 257 times as large,
        // so tolerance 1 accepts a difference of 257 and refuses 258, and 255 covers the full
        // 65535. The float limit is tolerance / 255, so 51 accepts 0.2 and refuses 0.21.
        int tolerance;
        T values[4];
        bool matches[4];
    };
    std::vector<Case> cases;
    // These are ordinary ifs, so all three branches are compiled for every T. The explicit T(...)
    // casts keep the values that do not fit another type from being narrowing errors inside the
    // braces.
    if (std::is_same<T, unsigned char>::value)
        cases = {{10, {T(9), T(10), T(11), T(200)}, {true, true, false, false}},
                 {0, {T(0), T(1), T(2), T(3)}, {true, false, false, false}},
                 {300, {T(43), T(44), T(45), T(46)}, {true, true, false, false}}}; // low 8 bits: 44
    else if (std::is_same<T, unsigned short>::value)
        cases = {{1, {T(256), T(257), T(258), T(1000)}, {true, true, false, false}},
                 {255, {T(1), T(30000), T(65534), T(65535)}, {true, true, true, true}}};
    else
        cases = {{51, {T(0.1f), T(51.f / 255.f), T(0.21f), T(1.f)}, {true, true, false, false}}};
    for (const Case& c : cases) {
        std::vector<T> values(5 * 3, T(0));
        // The four values go into row 1, columns 1 to 4, of an image that is otherwise 0 like the
        // seed.
        for (int k = 0; k < 4; ++k)
            values[size_t(1) * 5 + 1 + k] = c.values[k];
        const PixelPlane plane = grayPlane<T>(5, 3, values);
        DataChannel map;
        // With the global selection each value is judged by its colour alone, with no path from
        // the seed involved.
        magicWandMap(map, plane, PointT<int>(0, 0), c.tolerance, /*contiguous=*/false, false, 0);
        const auto m = mapOf(map);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m[size_t(1) * 5 + 1 + k] == 255, c.matches[k])
                << "tolerance " << c.tolerance << " k " << k;
    }
}

TEST(MagicWand, GlobalSelectsDisconnectedMatchesContiguousJoinsOnlyThroughEdges)
{
    // Value 100 at the seed's square, a separate square and a square touching it only at a corner (at 64,
    // 64).
    std::vector<unsigned char> v(130 * 130, 0);
    // Right and bottom are exclusive, so the first square ends at element (63, 63), and the second
    // begins diagonally next to it at (64, 64), in another tile.
    auto square = [&](int l, int t, int r, int b) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                v[size_t(y) * 130 + x] = 100;
    };
    square(50, 50, 64, 64);
    square(64, 64, 70, 70);
    square(100, 10, 110, 20);
    const PixelPlane plane = grayPlane<unsigned char>(130, 130, v);
    DataChannel map;
    RectT<int> r = magicWandMap(map, plane, PointT<int>(55, 55), 5, /*contiguous=*/true, false, 0);
    EXPECT_EQ(r, RectT<int>(50, 50, 64, 64));
    auto m = mapOf(map);
    // The corner contact must not join the squares: the step from (63, 63) to (64, 64) is diagonal
    // and the fill is 4-connected.
    EXPECT_EQ(m[size_t(64) * 130 + 64], 0);
    EXPECT_EQ(m[size_t(15) * 130 + 105], 0);
    EXPECT_EQ(boundsOf(m, 130), r);

    // The map still holds the contiguous result here, so this call also shows that earlier marks
    // do not disturb the next selection.
    r = magicWandMap(map, plane, PointT<int>(55, 55), 5, /*contiguous=*/false, false, 0);
    // The union of all three squares: the top 10 and right 110 come from the separate one, the
    // left 50 from the seed's and the bottom 70 from the corner one.
    EXPECT_EQ(r, RectT<int>(50, 10, 110, 70));
    m = mapOf(map);
    EXPECT_EQ(m[size_t(64) * 130 + 64], 255);
    EXPECT_EQ(m[size_t(15) * 130 + 105], 255);
    // Without antialiasing or expansion the map is binary, so no internal mark may remain in it.
    for (unsigned char x : m)
        ASSERT_TRUE(x == 0 || x == 255);
}

TEST(MagicWand, RandomColourImagesMatchTheReference)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // The widths are 135, 205 and 275 and the height is 130, none a multiple of 64, so each
        // image has partial tiles at its right and bottom edges.
        const RgbImage img = randomRgb(65 + 70 * int(seed), 130, seed);
        std::mt19937 rng(seed);
        for (bool contiguous : {true, false}) {
            const PointT<int> p(int(rng() % img.w), int(rng() % img.h));
            // At most 39, which is below the smallest gap of 41 between bands, so the selection
            // stays within the seed's band while its outline still depends on the noise.
            const int tol = int(rng() % 40);
            DataChannel map;
            const RectT<int> r = magicWandMap(map, img.plane, p, tol, contiguous, false, 0);
            const auto expected = referenceSelection(img.planes, img.w, img.h, p, tol, contiguous);
            ASSERT_EQ(mapOf(map), expected) << "seed " << seed << " contiguous " << contiguous;
            // The seed always matches itself, so the expected map is never empty and boundsOf
            // returns a real rectangle.
            EXPECT_EQ(r, boundsOf(expected, img.w));
        }
    }
}

TEST(MagicWand, UniformImageGivesConstantSelectedTiles)
{
    for (bool contiguous : {true, false}) {
        // 130 x 70 makes 3 x 2 tiles, with a last column 2 wide and a last row 6 high. The seed is
        // the very last element, so the contiguous fill must spread from the smallest partial tile
        // up and to the left.
        const PixelPlane plane =
            grayPlane<unsigned short>(130, 70, std::vector<unsigned short>(130 * 70, 777));
        DataChannel map;
        const RectT<int> r = magicWandMap(map, plane, PointT<int>(129, 69), 0, contiguous, false, 0);
        EXPECT_EQ(r, RectT<int>(0, 0, 130, 70));
        // This stops the test on a mismatch because the loop below addresses the tiles by number.
        ASSERT_EQ(map.tileCount(), 6);
        for (int tile = 0; tile < 6; ++tile)
            EXPECT_TRUE(tileIsConstant<unsigned char>(map, tile, 255)) << tile;
    }
}

TEST(MagicWand, OnlyTheChosenChannelsCount)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, /*withAlpha=*/true), ChannelTypeUInt8,
                     SizeT<int>(70, 10));
    std::vector<unsigned char> alpha(700, 255);
    // Only row 0 is changed, columns 35 to 69; in the other nine rows alpha stays 255.
    for (int x = 35; x < 70; ++x)
        alpha[x] = 0;
    fillChannel(*plane.channelReadWrite(ChannelAlpha), alpha);
    DataChannel map;
    // No channel set is passed, and the step in alpha does not limit the result, so alpha does not
    // count by default.
    RectT<int> r = magicWandMap(map, plane, PointT<int>(0, 0), 0, true, false, 0);
    EXPECT_EQ(r, RectT<int>(0, 0, 70, 10));
    r = magicWandMap(map, plane, ChannelSet(1, ChannelAlpha), PointT<int>(0, 0), 0, true, false, 0);
    // The rectangle is again the full image, because rows 1 to 9 still match and reach every
    // column. The hole shows only in the elements: 40 is in row 0 with alpha 0, and 80 is column
    // 10 of row 1.
    EXPECT_EQ(r, RectT<int>(0, 0, 70, 10));
    EXPECT_EQ(mapOf(map)[40], 0);
    EXPECT_EQ(mapOf(map)[80], 255);
}

TEST(MagicWand, MapIsPreparedAndUnsupportedSourcesSelectNothing)
{
    const PixelPlane plane = grayPlane<unsigned char>(70, 70, std::vector<unsigned char>(70 * 70, 3));
    // A map of the right size holding old values is cleared; one of another size or type replaced.
    DataChannel map(SizeT<int>(70, 70), -1);
    const unsigned char old = 77;
    map.fillRect(RectT<int>(0, 0, 70, 70), &old);
    magicWandMap(map, plane, PointT<int>(1, 1), 0, true, false, 0);
    EXPECT_EQ(boundsOf(mapOf(map), 70, 77), RectT<int>(0, 0, 70, 70));
    // The source has one colour, so every element must become 255 and a single 77 left over from
    // before would fail here.
    for (unsigned char v : mapOf(map))
        ASSERT_EQ(v, 255);
    DataChannel other(SizeT<int>(5, 5), -2);
    magicWandMap(other, plane, PointT<int>(1, 1), 0, true, false, 0);
    EXPECT_EQ(other.type(), ChannelTypeUInt8);
    EXPECT_EQ(other.size(), SizeT<int>(70, 70));

    PixelPlane doubles(Gray, ChannelTypeDouble, SizeT<int>(70, 70));
    DataChannel m2;
    // The seed's own pixel comes back as the rectangle even though nothing is selected, so a
    // non-empty rectangle is no proof of a selection; the map has to be looked at.
    EXPECT_EQ(magicWandMap(m2, doubles, PointT<int>(3, 4), 0, true, false, 0), RectT<int>(3, 4, 4, 5));
    EXPECT_TRUE(tileIsConstant<unsigned char>(m2, 0, 0));

    const DataPyramid empty;
    EXPECT_EQ(magicWandMap(m2, empty, PointT<int>(3, 4), 0, true, false, 0), RectT<int>(3, 4, 4, 5));
    EXPECT_EQ(m2.size(), SizeT<int>(0, 0));

    // A seed outside the source selects nothing.
    EXPECT_EQ(magicWandMap(m2, plane, PointT<int>(90, 4), 0, false, true, 3), RectT<int>(90, 4, 91, 5));
    // The returned rectangle lies outside the 70-wide map and is not clipped to it. Antialiasing
    // and a radius of 3 were asked for as well, and with nothing selected they must add nothing.
    for (unsigned char v : mapOf(m2))
        ASSERT_EQ(v, 0);
}

TEST(MagicWand, PyramidSourceSelectsLikeItsPlane)
{
    const RgbImage img = randomRgb(150, 100, 9);
    const DataPyramid pyramid(img.plane);
    for (bool contiguous : {true, false}) {
        DataChannel fromPlane, fromPyramid;
        // Antialiasing is on with radius 0, so the smoothing ring is compared between the two
        // kinds of source along with the selection.
        const RectT<int> a = magicWandMap(fromPlane, img.plane, PointT<int>(70, 40), 12, contiguous, true, 0);
        const RectT<int> b = magicWandMap(fromPyramid, pyramid, PointT<int>(70, 40), 12, contiguous, true, 0);
        EXPECT_EQ(a, b);
        EXPECT_EQ(mapOf(fromPlane), mapOf(fromPyramid));
    }
}

// The expansion from the selection alone: every selected element with an
// unselected 4-neighbour inside the map stamps the disc; then 1..250 -> x 255 / 250.
std::vector<unsigned char> referenceExpansion(const std::vector<unsigned char>& sel, int w, int h, int r,
                                              bool aa)
{
    // A square of side 2 * r + 1 stored row by row with the disc's centre in the middle; its
    // values go up to 250, not 255.
    const std::vector<unsigned char> mask = wandingDiscMask(r, aa);
    std::vector<unsigned char> out = sel;
    // Positions outside the map count as selected, so an element is not taken for a border merely
    // because it lies on the map's edge.
    auto selected = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || sel[size_t(y) * w + x] == 255;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!selected(x, y) ||
                (selected(x - 1, y) && selected(x + 1, y) && selected(x, y - 1) && selected(x, y + 1)))
                continue;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    unsigned char& o = out[size_t(ny) * w + nx];
                    // Taking the maximum makes the result independent of the order of the stamps
                    // and leaves selected elements at 255. For r = 1, the offset dx = 0, dy = -1
                    // reads mask[0 * 3 + 1], the element above the centre.
                    o = std::max(o, mask[size_t(dy + r) * (2 * r + 1) + dx + r]);
                }
        }
    // This must wait until all stamps are done, since they are compared on the mask's scale. It
    // maps 250 to 255 and 125 to 127, rounding down; the selected 255 lies outside the range and
    // is left alone.
    for (auto& o : out)
        if (o >= 1 && o <= 250) o = static_cast<unsigned char>(o * 255 / 250);
    return out;
}

TEST(WandExpansion, RadiusOneStampsAPlusAroundASinglePixel)
{
    std::vector<unsigned char> v(130 * 130, 0);
    // Element (64, 64) is the first of its tile, so the arms of the plus to the left and above
    // fall into two neighbouring tiles.
    v[size_t(64) * 130 + 64] = 9;
    const PixelPlane plane = grayPlane<unsigned char>(130, 130, v);
    DataChannel map;
    const RectT<int> r = magicWandMap(map, plane, PointT<int>(64, 64), 0, true, false, 1);
    EXPECT_EQ(r, RectT<int>(63, 63, 66, 66));
    const auto m = mapOf(map);
    int count = 0;
    for (unsigned char x : m)
        count += x != 0;
    EXPECT_EQ(count, 5);
    for (auto xy : {std::make_pair(64, 64), std::make_pair(63, 64), std::make_pair(65, 64),
                    std::make_pair(64, 63), std::make_pair(64, 65)})
        EXPECT_EQ(m[size_t(xy.second) * 130 + xy.first], 255);
}

TEST(WandExpansion, AntiAliasedDiscHasAFullCoreAndASoftRim)
{
    const std::vector<unsigned char> mask = wandingDiscMask(3, true);
    EXPECT_EQ(mask[3 * 7 + 3], 250);
    EXPECT_EQ(mask[3 * 7 + 5], 250); // distance 2 <= 3 - 0.71
    EXPECT_EQ(mask[0], 0);           // corner, distance 4.24
    const int rim = mask[3 * 7 + 6]; // distance 3: about half covered
    // The limits are wide on purpose of the check: a partly covered rim is required, not one exact
    // coverage value.
    EXPECT_GT(rim, 60);
    EXPECT_LT(rim, 200);
    const std::vector<unsigned char> plain = wandingDiscMask(1, false);
    // The corners are at distance 1.41 from the centre, beyond radius 1, which leaves a plus of
    // five elements.
    EXPECT_EQ(plain, (std::vector<unsigned char>{0, 250, 0, 250, 250, 250, 0, 250, 0}));
}

struct ExpandCase
{
    int radius;
    bool antialias;
};

// Each parameter set runs with both the contiguous and the global selection, inside the test body.
class WandExpansionReference : public ::testing::TestWithParam<ExpandCase>
{
};

TEST_P(WandExpansionReference, MatchesStampingFromTheBorder)
{
    const ExpandCase c = GetParam();
    const RgbImage img = randomRgb(200, 140, 4);
    for (bool contiguous : {true, false}) {
        DataChannel plain, grown;
        const PointT<int> seed(100, 70);
        // Same seed and tolerance without expansion: this map is the selection from which the
        // reference stamps its discs.
        magicWandMap(plain, img.plane, seed, 15, contiguous, false, 0);
        const RectT<int> r = magicWandMap(grown, img.plane, seed, 15, contiguous, c.antialias, c.radius);
        const auto expected = referenceExpansion(mapOf(plain), 200, 140, c.radius, c.antialias);
        const auto m = mapOf(grown);
        ASSERT_EQ(m, expected) << "contiguous " << contiguous;
        expectHoldsAllNonZero(m, 200, r);
    }
}

// Radius 40 gives discs 81 wide and radius 70 discs 141 wide. Both exceed a 64-pixel tile, so
// stamps reach beyond the adjacent tile, and the largest cannot fit the 140-high map without
// clipping.
INSTANTIATE_TEST_SUITE_P(Radii, WandExpansionReference,
                         ::testing::Values(ExpandCase{1, false}, ExpandCase{3, true}, ExpandCase{5, false},
                                           ExpandCase{40, true}, ExpandCase{70, false}));

// The smoothing ring from the selection alone.
std::vector<unsigned char> referenceRing(const std::vector<unsigned char>& sel,
                                         const std::vector<std::vector<int>>& planes, int w, int h,
                                         PointT<int> seed, int scale)
{
    std::vector<unsigned char> out = sel;
    // The range starts inverted, so without any ring element low < high is false and the stretch
    // is skipped.
    int low = 255, high = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (sel[size_t(y) * w + x]) continue;
            // The ring counts diagonal neighbours too, unlike the fill and the expansion border,
            // which look at four.
            bool ring = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && sel[size_t(ny) * w + nx] == 255)
                        ring = true;
                }
            if (!ring) continue;
            int d = 0;
            for (const auto& p : planes)
                d = std::max(d, std::abs(p[size_t(y) * w + x] - p[size_t(seed.y) * w + seed.x]));
            // The added 1 keeps a ring element at distance 0 apart from an unselected 0, and a
            // distance equal to scale gives 251, still below the selected 255. With scale 255, a
            // distance of 60 gives 1 + 58 = 59.
            const int v = 1 + 250 * d / scale;
            out[size_t(y) * w + x] = static_cast<unsigned char>(v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // The closest colour becomes 255 and the farthest 0; with low 11 and high 111, a 61 becomes
    // 255 - 127 = 128. Unselected zeros lie below low and selected elements above high, so neither
    // is touched. Equal ends would divide by zero, and the raw values are kept instead.
    if (low < high)
        for (auto& o : out)
            if (o >= low && o <= high) o = static_cast<unsigned char>(255 - ((o - low) * 255) / (high - low));
    return out;
}

TEST(WandSmoothing, RingMatchesTheReferenceAndGrowsTheRectangleByOne)
{
    const RgbImage img = randomRgb(200, 140, 6);
    for (bool contiguous : {true, false}) {
        DataChannel plain, smooth;
        // The seed is in the first column of one tile and the last row of the tiles above the next
        // boundary, so the fill meets tile edges at once.
        const PointT<int> seed(64, 63);
        const RectT<int> r0 = magicWandMap(plain, img.plane, seed, 15, contiguous, false, 0);
        const RectT<int> r = magicWandMap(smooth, img.plane, seed, 15, contiguous, /*antialias=*/true, 0);
        const auto expected = referenceRing(mapOf(plain), img.planes, 200, 140, seed, 255);
        const auto m = mapOf(smooth);
        ASSERT_EQ(m, expected) << "contiguous " << contiguous;
        // The rectangle is exactly one larger on each side and then clipped to the map. It is not
        // shrunk for ring elements that the stretch turned into 0.
        EXPECT_EQ(r, RectT<int>(r0.left - 1, r0.top - 1, r0.right + 1, r0.bottom + 1) &
                         RectT<int>(0, 0, 200, 140));
        expectHoldsAllNonZero(m, 200, r);
        // The closest ring colour is fully selected.
        const auto before = mapOf(plain);
        bool ringAt255 = false;
        for (size_t i = 0; i < m.size(); ++i)
            ringAt255 = ringAt255 || (before[i] == 0 && m[i] == 255);
        EXPECT_TRUE(ringAt255);
    }
}

TEST(WandSmoothing, UniformBorderColourKeepsRawRingInsideTheResult)
{
    // A square of 10 on 16-bit 1000: every ring pixel is equally far, nothing is stretched.
    std::vector<unsigned short> v(100 * 100, 1000);
    for (int y = 60; y < 70; ++y)
        for (int x = 60; x < 70; ++x)
            v[size_t(y) * 100 + x] = 10;
    const PixelPlane plane = grayPlane<unsigned short>(100, 100, v);
    DataChannel map;
    const RectT<int> r = magicWandMap(map, plane, PointT<int>(65, 65), 0, true, true, 0);
    EXPECT_EQ(r, RectT<int>(59, 59, 71, 71));
    const auto m = mapOf(map);
    expectHoldsAllNonZero(m, 100, r);
    // The distance is 1000 - 10 = 990, and 250 * 990 / 65535 rounds down to 3, so the raw value is
    // 4. Element (59, 59) touches the square only at its corner, which also checks the diagonal
    // part of the ring.
    EXPECT_EQ(m[size_t(59) * 100 + 59], 1 + 250 * 990 / 65535);
    EXPECT_EQ(m[size_t(65) * 100 + 65], 255);
}

TEST(WandSmoothing, FloatDistancesBeyondOneAreClampedNotWrapped)
{
    // Seed 0; ring pixels of 0.5 (raw 126) and 1.5 (raw 376: clamped to 251; wrapped it
    // would be 120 and turn the order of the two round).
    std::vector<float> v(20 * 20, 0.5f);
    for (int y = 5; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            v[size_t(y) * 20 + x] = 0.f;
    // Rows 4 to 10 of column 10 are the whole right side of the ring with both corners, so the
    // ring holds just two distances and they become the two ends of the stretch.
    for (int y = 4; y < 11; ++y)
        v[size_t(y) * 20 + 10] = 1.5f;
    const PixelPlane plane = grayPlane<float>(20, 20, v);
    DataChannel map;
    const RectT<int> r = magicWandMap(map, plane, PointT<int>(6, 6), 0, true, true, 0);
    // Column 10 stays inside the rectangle although its ring elements end up as 0.
    EXPECT_EQ(r, RectT<int>(4, 4, 11, 11));
    const auto m = mapOf(map);
    EXPECT_EQ(m[size_t(7) * 20 + 4], 255); // 0.5: the closest ring colour
    EXPECT_EQ(m[size_t(7) * 20 + 10], 0);  // 1.5: the farthest
}
