// Fill order and source search: the blur, the edge energy, the bounds of the
// unfilled pixels, priorities and the front pixel, distances of complete and
// incomplete candidates, the randomised search with the caller's generator,
// the reduced maps and the full-scale refinement.
#include "retouch/engine/FillOrder.h"
#include "retouch/engine/FrontRows.h"
#include "retouch/engine/SourceSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document::Filters;

namespace {

// Owns the buffers behind a FillMaps.
struct Maps
{
    int w, h;
    std::vector<unsigned char> colour, known, forbidden;
    std::vector<float> luminance;
    Maps(int w_, int h_)
        : w(w_), h(h_), colour(std::size_t(w_) * h_ * 3), known(std::size_t(w_) * h_, 1),
          forbidden(std::size_t(w_) * h_, 0), luminance(std::size_t(w_) * h_, 0.0f)
    {
    }
    FillMaps view()
    {
        return FillMaps{w, h, colour.data(), known.data(), forbidden.data(), luminance.data()};
    }
    std::size_t at(int x, int y) const { return std::size_t(y) * w + x; }
    void setColour(int x, int y, int v)
    {
        for (int c = 0; c < 3; ++c)
            colour[3 * at(x, y) + c] = static_cast<unsigned char>(v);
        luminance[at(x, y)] = float(v);
    }
};

TEST(BlurRecursive, ConstantMapStaysConstant)
{
    for (float sigma : {0.3f, 1.2f, 4.0f}) {
        std::vector<float> map(37 * 23, 0.75f), scratch(map.size());
        blurRecursive(map.data(), 37, 23, sigma, scratch.data());
        for (float v : map)
            EXPECT_NEAR(v, 0.75f, 1e-5f) << sigma;
    }
}

TEST(BlurRecursive, ShortLinesStayInside)
{
    std::vector<float> map = {1.0f, 0.0f, 0.0f, 1.0f}, scratch(4);
    blurRecursive(map.data(), 2, 2, 0.6f, scratch.data());
    EXPECT_EQ(map, (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    std::vector<float> line(1, 0.5f), s1(1);
    blurRecursive(line.data(), 1, 1, 3.0f, s1.data());
    EXPECT_EQ(line[0], 0.5f);
}

TEST(GradientEnergy, FlatIsZeroAndEdgeIsSymmetric)
{
    const int w = 12, h = 5;
    std::vector<float> L(w * h, 40.0f), E(w * h);
    gradientEnergy(L.data(), w, h, E.data());
    for (float e : E)
        EXPECT_EQ(e, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 6; x < w; ++x)
            L[y * w + x] = 140.0f;
    gradientEnergy(L.data(), w, h, E.data());
    EXPECT_GT(E[2 * w + 5], 1000.0f);
    EXPECT_FLOAT_EQ(E[2 * w + 5], E[2 * w + 6]);
    EXPECT_EQ(E[2 * w + 1], 0.0f);
}

// The fill makes the confidence only where it reads it, and the energy pixel
// by pixel: both must give the bits of the whole passes there.
TEST(BlurRecursive, WhereItIsReadAsOverTheWholeMap)
{
    struct Case
    {
        int w, h;
        float sigma;
        int marks;
    };
    // Marks all over, and a few in a large map, whose other rows and
    // columns are blurred in blocks or not at all.
    for (const Case& c : {Case{1, 1, 3.0f, 1}, Case{2, 9, 0.6f, 1}, Case{61, 37, 1.2f, 57},
                          Case{200, 90, 9.0f, 451}, Case{700, 403, 2.0f, 5}}) {
        std::vector<float> map(std::size_t(c.w) * c.h, 1.0f);
        std::vector<unsigned char> rows(std::size_t(c.h), 0), columns(std::size_t(c.w), 0);
        unsigned seed = 7;
        for (int k = 0; k < c.marks; ++k) {
            seed = seed * 1103515245u + 12345u;
            const int x = int((seed >> 8) % unsigned(c.w)), y = int((seed >> 20) % unsigned(c.h));
            map[std::size_t(y) * c.w + x] = 0.0f;
            rows[std::size_t(y)] = columns[std::size_t(x)] = 1;
        }
        std::vector<float> whole = map, part = map, scratch(map.size());
        blurRecursive(whole.data(), c.w, c.h, c.sigma, scratch.data());
        blurRecursiveWhere(part.data(), c.w, c.h, c.sigma, scratch.data(), rows.data(), 1.0f, columns.data());
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (columns[std::size_t(x)]) {
                    ASSERT_EQ(part[std::size_t(y) * c.w + x], whole[std::size_t(y) * c.w + x])
                        << c.w << "x" << c.h << " at " << x << "," << y;
                }
    }
}

TEST(GradientEnergy, AtOnePixelAsTheWholePass)
{
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{41, 29}}) {
        std::vector<float> L(std::size_t(w) * h), E(L.size());
        unsigned seed = 3;
        for (float& v : L) {
            seed = seed * 1103515245u + 12345u;
            v = float((seed >> 9) % 25600u) / 100.0f;
        }
        gradientEnergy(L.data(), w, h, E.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(energyAt(L.data(), w, h, x, y), E[std::size_t(y) * w + x]) << x << "," << y;
    }
}

TEST(UnfilledBounds, ShrinksAndCounts)
{
    Maps m(20, 10);
    m.known[m.at(3, 4)] = m.known[m.at(7, 2)] = m.known[m.at(5, 8)] = 0;
    FillBox box{0, 19, 0, 9};
    int count = -1;
    unfilledBounds(20, 10, box, m.known.data(), &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(box.x0, 3);
    EXPECT_EQ(box.x1, 7);
    EXPECT_EQ(box.y0, 2);
    EXPECT_EQ(box.y1, 8);
    std::fill(m.known.begin(), m.known.end(), 1);
    unfilledBounds(20, 10, box, m.known.data(), &count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.x0, 20);
    EXPECT_EQ(box.y1, -1);
}

// 10 x 10, unfilled column 5 rows 2..7; energy 2 everywhere, confidence 0.5.
TEST(UpdatePriority, CountsKnownNeighboursAndEnergy)
{
    Maps m(10, 10);
    for (int y = 2; y < 8; ++y)
        m.known[m.at(5, y)] = 0;
    std::vector<float> prio(100, 9.0f), energy(100, 2.0f), conf(100, 0.5f);
    updatePriority(FillBox{0, 9, 0, 9}, 1.0f, 3, 10, 10, m.known.data(), prio.data(), energy.data(),
                   conf.data());
    EXPECT_EQ(prio[m.at(0, 0)], -1.0f);
    // (5, 2): window x 2..8, y 0..5 = 42 pixels, 4 unfilled -> n = 38, S = 76.
    EXPECT_FLOAT_EQ(prio[m.at(5, 2)], (38.0f + 0.007f * 76.0f / 38.0f) * 0.5f);
    int px = -1, py = -1, count = 0;
    ASSERT_TRUE(pickFrontPixel(10, FillBox{0, 9, 0, 9}, m.known.data(), prio.data(), px, py, count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(px, 5);
    EXPECT_EQ(py, 3); // (5, 3) and (5, 6) both see 44 known pixels; ties go to the first
}

TEST(PickFrontPixel, AllZeroTakesFirstInRowOrder)
{
    Maps m(6, 6);
    m.known[m.at(4, 1)] = m.known[m.at(2, 3)] = 0;
    std::vector<float> prio(36, 0.0f);
    int px = -1, py = -1, count = 0;
    ASSERT_TRUE(pickFrontPixel(6, FillBox{0, 5, 0, 5}, m.known.data(), prio.data(), px, py, count));
    EXPECT_EQ(px, 4);
    EXPECT_EQ(py, 1);
    EXPECT_EQ(count, 2);
    std::fill(m.known.begin(), m.known.end(), 1);
    EXPECT_FALSE(pickFrontPixel(6, FillBox{0, 5, 0, 5}, m.known.data(), prio.data(), px, py, count));
}

// Random masks and priorities (with ties), changed in random windows as the
// fill changes them: the row maxima pick what the full scan picks, outside
// taken boxes too, and the bounds kept from the rows are those the scan of
// the known map finds.
TEST(FrontRows, PicksAndBoundsWhatTheFullScanFinds)
{
    std::mt19937 rng(12);
    // Several blocks of columns to a row.
    const int w = 300, h = 66;
    std::vector<unsigned char> known(w * h);
    std::vector<float> prio(w * h);
    for (int i = 0; i < w * h; ++i) {
        known[i] = rng() % 3 == 0;
        prio[i] = known[i] ? -1.0f : float(rng() % 40) * 0.5f;
    }
    FillBox box{0, w - 1, 0, h - 1};
    FrontRows rows(w, h);
    rows.update(0, h - 1, box, w, known.data(), prio.data());
    for (int step = 0; step < 900; ++step) {
        int ax = -1, ay = -1, count = 0, bx = -2, by = -2;
        const bool a = pickFrontPixel(w, box, known.data(), prio.data(), ax, ay, count);
        const bool b = rows.pick(box, bx, by);
        ASSERT_EQ(a, b);
        if (!a) break;
        ASSERT_EQ(ax, bx);
        ASSERT_EQ(ay, by);
        // Over some of the rows only, in and across groups of rows.
        {
            const int y0 = int(rng() % h), y1 = std::min(h - 1, y0 + int(rng() % 70));
            const FillBox some{box.x0, box.x1, y0, y1};
            int sx = -1, sy = -1, sc = 0, tx = -2, ty = -2;
            const bool s = pickFrontPixel(w, some, known.data(), prio.data(), sx, sy, sc);
            ASSERT_EQ(rows.pick(some, tx, ty), s);
            if (s) {
                ASSERT_EQ(tx, sx);
                ASSERT_EQ(ty, sy);
            }
        }
        // The best outside boxes taken around the pick and elsewhere, boxes
        // reaching past the map and across blocks of columns among them.
        std::vector<FillBox> taken;
        std::vector<unsigned char> covered(h, 0);
        for (int k = 0, boxes = int(rng() % 4); k <= boxes; ++k) {
            const int cx = k == 0 ? ax : int(rng() % w), cy = k == 0 ? ay : int(rng() % h);
            const int r = 1 + int(rng() % 40);
            taken.push_back(FillBox{cx - r, cx + r, cy - r / 3, cy + r / 3});
            for (int y = std::max(0, cy - r / 3); y <= std::min(h - 1, cy + r / 3); ++y)
                covered[y] = 1;
        }
        // No least, or one the pick's own priority or a random one sets.
        const int kind = int(rng() % 3);
        const float least = kind == 0   ? -1.0f
                            : kind == 1 ? 0.97f * prio[ay * w + ax]
                                        : float(rng() % 40) * 0.5f;
        std::vector<int> near;
        rows.rowsAtLeast(box, least, near);
        float best = -1.0f;
        int ox = -1, oy = -1, px = -2, py = -2;
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x) {
                const bool inside = std::any_of(taken.begin(), taken.end(), [&](const FillBox& t) {
                    return t.x0 <= x && x <= t.x1 && t.y0 <= y && y <= t.y1;
                });
                if (!known[y * w + x] && !inside && prio[y * w + x] > best && prio[y * w + x] >= least) {
                    best = prio[y * w + x];
                    ox = x;
                    oy = y;
                }
            }
        ASSERT_EQ(
            rows.pickOutside(near, least, box, w, known.data(), prio.data(), taken, covered.data(), px, py),
            ox >= 0);
        if (ox >= 0) {
            ASSERT_EQ(px, ox);
            ASSERT_EQ(py, oy);
        }
        const int x0 = std::max(0, ax - 4), x1 = std::min(w - 1, ax + 4);
        const int y0 = std::max(0, ay - 4), y1 = std::min(h - 1, ay + 4);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (std::abs(x - ax) <= 2 && std::abs(y - ay) <= 2) known[y * w + x] = 1;
                prio[y * w + x] = known[y * w + x] ? -1.0f : float(rng() % 40) * 0.5f;
            }
        rows.update(y0, y1, x0, x1, box, w, known.data(), prio.data());
        if (step % 20 == 10) {
            const FillBox kept = rows.unfilledBounds(box, w);
            unfilledBounds(w, h, box, known.data(), nullptr);
            ASSERT_EQ(kept.x0, box.x0);
            ASSERT_EQ(kept.x1, box.x1);
            ASSERT_EQ(kept.y0, box.y0);
            ASSERT_EQ(kept.y1, box.y1);
        }
    }
}

TEST(PatchDistance, CompleteIncompleteAndForbidden)
{
    Maps m(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            m.setColour(x, y, x);
    const FillMaps v = m.view();
    // Same rows, candidate 2 columns right: 3 channels x 4 per pixel x 9 pixels.
    EXPECT_EQ(patchDistance(1, PointT<int>(5, 5), PointT<int>(7, 5), v, NoDistance), 108);
    // Candidate window reaching outside the work area.
    EXPECT_EQ(patchDistance(1, PointT<int>(5, 5), PointT<int>(19, 5), v, NoDistance), NoDistance);
    // Target near the edge: the cut offsets, and a candidate at the edge is complete.
    EXPECT_EQ(patchDistance(1, PointT<int>(0, 5), PointT<int>(0, 8), v, NoDistance), 0);
    m.forbidden[m.at(8, 6)] = 1;
    EXPECT_EQ(patchDistance(1, PointT<int>(5, 5), PointT<int>(7, 5), v, NoDistance), NoDistance);
    m.forbidden[m.at(8, 6)] = 0;
    m.known[m.at(6, 4)] = 0;
    EXPECT_EQ(patchDistance(1, PointT<int>(5, 5), PointT<int>(7, 5), v, NoDistance), NoDistance);
    // An unknown target pixel does not count.
    EXPECT_EQ(patchDistance(1, PointT<int>(6, 5), PointT<int>(8, 5), v, NoDistance), 96);
    // The gain scales the candidate and is limited to 255.
    EXPECT_EQ(patchDistanceGain(0, PointT<int>(10, 5), PointT<int>(5, 5), v, NoDistance, 2.0f), 0);
    m.setColour(5, 5, 200);
    EXPECT_EQ(patchDistanceGain(0, PointT<int>(10, 5), PointT<int>(5, 5), v, NoDistance, 2.0f),
              3 * 245 * 245);
}

// Only forbidden known pixels: after the fallback lists come up empty the
// radius doubles until it covers the maps, and nothing is found.
TEST(SearchSource, NoUsableCentreGivesFalse)
{
    Maps m(30, 20);
    std::fill(m.forbidden.begin(), m.forbidden.end(), 1);
    RandomSource random(1);
    PointT<int> s;
    float gain = 0.0f;
    EXPECT_FALSE(searchSource(random, 4, 500, 1, PointT<int>(15, 10), m.view(), false, s, gain));
    EXPECT_FALSE(searchSource(random, 4, 0, 1, PointT<int>(15, 10), m.view(), false, s, gain));
}

// Textured maps: the search finds the exact copy of the target's surroundings,
// and the same seed gives the same source.
TEST(SearchSource, FindsBestAndRepeatsWithSeed)
{
    Maps m(40, 40);
    std::mt19937 tex(5);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            m.setColour(x, y, int(tex() % 200) + 20);
    // Copy the 5 x 5 block around (30, 30) to around (10, 10); target (10, 10) unknown.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            m.setColour(10 + dx, 10 + dy, m.colour[3 * m.at(30 + dx, 30 + dy)]);
    m.known[m.at(10, 10)] = 0;
    PointT<int> a, b;
    float ga = 0.0f, gb = 0.0f;
    RandomSource r1(42), r2(42);
    ASSERT_TRUE(searchSource(r1, 40, 20000, 2, PointT<int>(10, 10), m.view(), false, a, ga));
    ASSERT_TRUE(searchSource(r2, 40, 20000, 2, PointT<int>(10, 10), m.view(), false, b, gb));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, PointT<int>(30, 30));
    EXPECT_EQ(ga, 1.0f);
}

TEST(SearchSource, GainFromLuminanceAndZeroLuminance)
{
    Maps m(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            m.setColour(x, y, 0);
    m.luminance[m.at(10, 10)] = 50.0f;
    RandomSource random(2);
    PointT<int> s;
    float gain = 0.0f;
    ASSERT_TRUE(searchSource(random, 20, 20, 1, PointT<int>(10, 10), m.view(), true, s, gain));
    EXPECT_EQ(gain, 1.0f); // every centre has luminance 0
}

// The colour and luminance of a reduced pixel are the means of the known
// pixels of its box: the unfilled ones hold the damage the fill replaces,
// painted 255 here, and none of it may reach the reduced maps.
TEST(DownscaleMaps, AveragesTheKnownPixelsOfBoxesAroundEvenPixels)
{
    Maps full(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            full.setColour(x, y, 10 * x + y);
    // Box of reduced (1, 1) (x 1..3, y 1..3, E = 1): 4 of 9 known; of reduced (3, 3) (x 5..7): 5 of 9.
    for (PointT<int> p :
         {PointT<int>(1, 1), PointT<int>(2, 2), PointT<int>(3, 3), PointT<int>(3, 1), PointT<int>(1, 3),
          PointT<int>(5, 5), PointT<int>(7, 7), PointT<int>(5, 7), PointT<int>(7, 5)}) {
        full.known[full.at(p.x, p.y)] = 0;
        full.setColour(p.x, p.y, 255);
    }
    // A 2 x 2 corner box without a known pixel: its luminance is the box's.
    for (PointT<int> p : {PointT<int>(0, 6), PointT<int>(1, 6), PointT<int>(0, 7), PointT<int>(1, 7)})
        full.known[full.at(p.x, p.y)] = 0;
    Maps red(4, 4);
    FillMaps rv = red.view();
    downscaleMaps(2, FillBox{0, 7, 0, 7}, full.view(), rv);

    const int known11 = 21 + 12 + 32 + 23; // (2, 1), (1, 2), (3, 2), (2, 3)
    EXPECT_EQ(red.colour[3 * red.at(1, 1)], (2 + known11) / 4);
    EXPECT_EQ(red.known[red.at(1, 1)], 0); // (4 + 4) / 9 = 0
    EXPECT_FLOAT_EQ(red.luminance[red.at(1, 1)], float(known11) / 4.0f);
    const int known33 = 65 + 56 + 66 + 76 + 67; // (6, 5), (5, 6), (6, 6), (7, 6), (6, 7)
    EXPECT_EQ(red.known[red.at(3, 3)], 1);      // (4 + 5) / 9 = 1
    EXPECT_EQ(red.colour[3 * red.at(3, 3) + 2], (2 + known33) / 5);
    EXPECT_FLOAT_EQ(red.luminance[red.at(3, 3)], float(known33) / 5.0f);
    // Reduced (0, 0): full box 0..1 x 0..1, 3 known.
    EXPECT_EQ(red.colour[0], (1 + 0 + 10 + 1) / 3);
    // Reduced (0, 3): full box 0..1 x 5..7, 2 known of 6.
    EXPECT_EQ(red.known[red.at(0, 3)], 0);
    EXPECT_EQ(red.colour[3 * red.at(0, 3)], (1 + 5 + 15) / 2);
    // Reduced (0, 3) again with the known row unknown too: no known pixel.
    full.known[full.at(0, 5)] = full.known[full.at(1, 5)] = 0;
    downscaleMaps(2, FillBox{0, 1, 5, 7}, full.view(), rv);
    EXPECT_EQ(red.known[red.at(0, 3)], 0);
    EXPECT_FLOAT_EQ(red.luminance[red.at(0, 3)], float(5 + 15 + 6 + 16 + 7 + 17) / 6.0f);
}

TEST(RefineSource, FindsNearbyOrGivesUp)
{
    Maps m(30, 30);
    std::mt19937 tex(8);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            m.setColour(x, y, int(tex() % 256));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            m.setColour(5 + dx, 5 + dy, m.colour[3 * m.at(21 + dx, 19 + dy)]);
    m.known[m.at(5, 5)] = 0;
    PointT<int> s;
    float gain = 0.0f;
    ASSERT_TRUE(refineSource(2, PointT<int>(10, 10), 2, PointT<int>(5, 5), m.view(), false, s, gain));
    EXPECT_EQ(s, PointT<int>(21, 19));

    std::fill(m.forbidden.begin(), m.forbidden.end(), 1);
    EXPECT_FALSE(refineSource(2, PointT<int>(10, 10), 2, PointT<int>(5, 5), m.view(), false, s, gain));
}

// Random maps with unknown pixels in blocks, forbidden specks and a patch of
// flat colour, whose equal distances test the order of ties.
Maps patchyMaps(int w, int h, unsigned seed)
{
    Maps m(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool flat = x > w / 2 && y > h / 2;
            const std::size_t i = m.at(x, y);
            for (int c = 0; c < 3; ++c)
                m.colour[3 * i + c] = static_cast<unsigned char>(flat ? 90 + c : rng() % 256);
            m.luminance[i] = float(rng() % 25500) / 100.0f;
            m.known[i] = (x / 5 + y / 3) % 4 != 0 || rng() % 3 == 0;
            m.forbidden[i] = m.known[i] && rng() % 40 == 0;
        }
    return m;
}

// The refinement takes the first centre of least distance in the window's
// order, as measured by patchDistance, whatever way it measures them: targets
// inside and at every edge, windows cut by the maps, several patch sizes,
// and a flat area with ties.
TEST(RefineSource, FindsThePlainScansSource)
{
    Maps m = patchyMaps(61, 47, 5);
    const FillMaps v = m.view();
    auto plain = [&](PointT<int> centre, int radius, int R, PointT<int> target, PointT<int>& best) {
        int bestDistance = NoDistance;
        for (;;) {
            const int x0 = std::max(0, centre.x - radius), x1 = std::min(v.width - 1, centre.x + radius);
            const int y0 = std::max(0, centre.y - radius), y1 = std::min(v.height - 1, centre.y + radius);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    if (!m.known[m.at(x, y)] || m.forbidden[m.at(x, y)]) continue;
                    const int d = patchDistance(R, target, PointT<int>(x, y), v, NoDistance);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = PointT<int>(x, y);
                    }
                }
            if (bestDistance < NoDistance) return true;
            if (x0 == 0 && y0 == 0 && x1 == v.width - 1 && y1 == v.height - 1) return false;
            radius *= 2;
        }
    };
    int compared = 0;
    for (int W : {2, 3, 4})
        for (int R : {1, 3, 5, 9})
            for (PointT<int> target : {PointT<int>(30, 20), PointT<int>(0, 0), PointT<int>(60, 46),
                                       PointT<int>(2, 44), PointT<int>(58, 1), PointT<int>(50, 40)})
                for (PointT<int> found : {PointT<int>(3, 3), PointT<int>(12, 9), PointT<int>(1, 10)}) {
                    const PointT<int> rt(target.x / W, target.y / W);
                    const PointT<int> centre(target.x + W * (found.x - rt.x),
                                             target.y + W * (found.y - rt.y));
                    PointT<int> want(-1, -1), got(-1, -1);
                    float gain = 0.0f;
                    const bool expected = plain(centre, W / 2 + 1, R, target, want);
                    ASSERT_EQ(refineAtFullScale(W, found, rt, R, target, v, false, got, gain), expected)
                        << W << " " << R << " " << target.x << "," << target.y;
                    if (!expected) continue;
                    EXPECT_EQ(got, want) << W << " " << R << " " << target.x << "," << target.y << " from "
                                         << centre.x << "," << centre.y;
                    EXPECT_EQ(gain, 1.0f);
                    ++compared;
                }
    EXPECT_GT(compared, 100);
}

// The reduced maps made in tiles, the first ones at the start and the rest
// as asked for, equal those made over the whole work area at once.
TEST(ReducedTiles, MakeTheMapsOfTheWholeArea)
{
    for (int W : {2, 3, 4}) {
        Maps full = patchyMaps(157, 101, 11);
        // Unknown pixels only in a small block: most tiles are made late.
        std::fill(full.known.begin(), full.known.end(), 1);
        for (int y = 40; y < 52; ++y)
            for (int x = 60; x < 75; ++x)
                full.known[full.at(x, y)] = 0;
        const int half = W / 2, sw = (157 + half) / W, sh = (101 + half) / W;
        Maps whole(sw, sh), tiled(sw, sh);
        FillMaps wv = whole.view(), tv = tiled.view();
        downscaleMaps(W, FillBox{0, 156, 0, 100}, full.view(), wv, 1);
        ReducedTiles tiles;
        tiles.start(W, full.view(), tv, FillBox{60, 74, 40, 51}, 3, 2);
        // What the start made, and then everything.
        const int j = (46 + half) / W, i = (67 + half) / W;
        EXPECT_EQ(tiled.colour[3 * tiled.at(i, j)], whole.colour[3 * whole.at(i, j)]) << W;
        EXPECT_EQ(tiled.known[tiled.at(i, j)], 0) << W;
        tiles.ready(FillBox{0, sw - 1, 0, sh - 1});
        EXPECT_EQ(tiled.colour, whole.colour) << W;
        EXPECT_EQ(tiled.known, whole.known) << W;
        EXPECT_EQ(tiled.forbidden, whole.forbidden) << W;
        EXPECT_EQ(tiled.luminance, whole.luminance) << W;
    }
}

// The batch's searches grow their windows over tiles not yet made on several
// threads at once: each tile is made once, under the lock, and every reader
// sees it whole.
TEST(ReducedTilesThreads, TwoSearchersMakeTheMapsOfTheWholeArea)
{
    const int W = 3, half = W / 2, sw = (157 + half) / W, sh = (101 + half) / W;
    Maps full = patchyMaps(157, 101, 13);
    std::fill(full.known.begin(), full.known.end(), 1);
    for (int y = 40; y < 52; ++y)
        for (int x = 60; x < 75; ++x)
            full.known[full.at(x, y)] = 0;
    Maps whole(sw, sh);
    FillMaps wv = whole.view();
    downscaleMaps(W, FillBox{0, 156, 0, 100}, full.view(), wv, 1);
    // Overlapping windows grown from opposite corners.
    auto boxOf = [&](int k) {
        return k == 0 ? FillBox{0, sw * 2 / 3, 0, sh * 2 / 3} : FillBox{sw / 3, sw - 1, sh / 3, sh - 1};
    };
    for (int round = 0; round < 8; ++round) {
        Maps tiled(sw, sh);
        FillMaps tv = tiled.view();
        ReducedTiles tiles;
        tiles.start(W, full.view(), tv, FillBox{60, 74, 40, 51}, 3, 1);
        std::atomic<int> waiting{2};
        std::vector<unsigned char> seen[2];
        auto search = [&](int k) {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            const FillBox box = boxOf(k);
            tiles.ready(box);
            for (int j = box.y0; j <= box.y1; ++j)
                for (int i = box.x0; i <= box.x1; ++i)
                    seen[k].push_back(tiled.colour[3 * tiled.at(i, j)]);
        };
        std::thread other(search, 1);
        search(0);
        other.join();
        std::vector<unsigned char> expected[2];
        for (int k = 0; k < 2; ++k) {
            const FillBox box = boxOf(k);
            for (int j = box.y0; j <= box.y1; ++j)
                for (int i = box.x0; i <= box.x1; ++i)
                    expected[k].push_back(whole.colour[3 * whole.at(i, j)]);
            EXPECT_EQ(seen[k], expected[k]) << round << " " << k;
        }
        tiles.ready(FillBox{0, sw - 1, 0, sh - 1});
        EXPECT_EQ(tiled.colour, whole.colour) << round;
        EXPECT_EQ(tiled.luminance, whole.luminance) << round;
    }
}

// Boxes wholly known and free, cut by the edges or holding unknown and
// forbidden pixels: every reduced pixel as the means of its box give it, the
// luminance summed in the box's rows' order.
TEST(DownscaleMaps, EveryBoxAsItsMeans)
{
    for (int W : {2, 3, 4}) {
        Maps full = patchyMaps(83, 59, 3);
        const int half = W / 2, E = (W + 1) / 2, sw = (83 + half) / W, sh = (59 + half) / W;
        Maps red(sw, sh);
        FillMaps rv = red.view();
        downscaleMaps(W, FillBox{0, 82, 0, 58}, full.view(), rv, 1);
        for (int j = 0; j < sh; ++j)
            for (int i = 0; i < sw; ++i) {
                int sum[3] = {0, 0, 0}, known = 0, forbidden = 0, c = 0;
                float lumKnown = 0.0f, lumAll = 0.0f;
                for (int y = std::max(0, j * W - E); y <= std::min(58, j * W + E); ++y)
                    for (int x = std::max(0, i * W - E); x <= std::min(82, i * W + E); ++x) {
                        const std::size_t k = full.at(x, y);
                        ++c;
                        forbidden += full.forbidden[k];
                        lumAll += full.luminance[k];
                        if (!full.known[k]) continue;
                        ++known;
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += full.colour[3 * k + ch];
                        lumKnown += full.luminance[k];
                    }
                const std::size_t o = red.at(i, j);
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(red.colour[3 * o + ch], known ? (known / 2 + sum[ch]) / known : 0) << W;
                ASSERT_EQ(red.known[o], (c / 2 + known) / c) << W;
                ASSERT_EQ(red.forbidden[o], (c / 2 + forbidden) / c) << W;
                ASSERT_EQ(red.luminance[o], known ? lumKnown / float(known) : lumAll / float(c)) << W;
            }
    }
}

} // namespace
