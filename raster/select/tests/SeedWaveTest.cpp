// The seed wave: fills against a breadth-first reference on images that cross
// tile edges, 4-connectivity, tiles settled whole, the cleanup of rejected
// marks, several seeds, caller-chosen marks and fills on two threads at once.
#include "raster/select/cSeedWave.h"

#include "pixels/store/DataChannel.h"
#include "pixels/store/tests/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::DataStorage::Testing;

namespace {

// Fills where an 8-bit source equals its value at the seed; a constant source
// tile is uniform for the fill.
class EqualWave : public cSeedWave
{
public:
    // The source is held by pointer and must outlive the wave. m_data stays null until the first
    // prepareTile, so isCondition must not be called before that.
    EqualWave(DataChannel* map, const DataChannel* source)
        : cSeedWave(map), m_source(source), m_reader(source, -1)
    {
    }

    // Gathers every tile opened for element-by-element work, over all fills of this object; it is
    // not cleared between them. Tests read it to tell tiles settled whole from tiles walked
    // through.
    std::set<int> preparedTiles;

protected:
    bool isCondition(const PointT<int>& p) const override
    {
        return m_data[((p.y & 63) << 6) | (p.x & 63)] == m_seedValue;
    }
    bool isTileMonotone(int tile) const override { return m_source->isTileMonotone(tile); }
    bool isTileCondition(int tile) const override
    {
        unsigned char v = 0;
        m_source->getTileMonotoneValue(tile, &v);
        return v == m_seedValue;
    }
    void prepareTile(int tile) override
    {
        preparedTiles.insert(tile);
        m_reader.switchTo(tile);
        m_data = m_reader.data();
    }
    void prepareSeed(const PointT<int>& seed) override
    {
        // The value comes from the source and not from the map, so marks written by earlier fills
        // have no influence on what matches.
        m_seedValue = m_source->getElementT<unsigned char>(seed);
    }

private:
    const DataChannel* m_source;
    DataChannel::TileReadOnly m_reader;
    const unsigned char* m_data = nullptr;
    unsigned char m_seedValue = 0;
};

// Row-major pixels without padding. at() does not check its coordinates, so callers test the range
// first.
struct Image
{
    int w, h;
    std::vector<unsigned char> v;
    unsigned char at(int x, int y) const { return v[size_t(y) * w + x]; }
};

// Random values 0..levels-1, with some 64-aligned blocks made uniform so that
// whole tiles are settled as well.
Image randomImage(int w, int h, int levels, unsigned seed, bool uniformBlocks = true)
{
    // The C++ standard fixes the sequence of mt19937, and the plain remainder avoids the
    // library-dependent distributions, so a given seed yields the same image everywhere.
    std::mt19937 rng(seed);
    Image img{w, h, std::vector<unsigned char>(size_t(w) * h)};
    for (auto& x : img.v)
        x = static_cast<unsigned char>(rng() % levels);
    for (int ty = 0; ty * 64 < h; ++ty)
        for (int tx = 0; tx * 64 < w; ++tx) {
            // About one block in three becomes uniform. With uniformBlocks off, the short circuit
            // also leaves the generator untouched here.
            if (!uniformBlocks || rng() % 3) continue;
            // The colour comes from the same levels as the noise, so a uniform block can join
            // areas in the tiles around it and a fill has to pass between both kinds of tile.
            const unsigned char c = static_cast<unsigned char>(rng() % levels);
            for (int y = ty * 64; y < std::min(h, ty * 64 + 64); ++y)
                for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x)
                    img.v[size_t(y) * w + x] = c;
        }
    return img;
}

// The reference: 4-connected breadth-first fill over map elements holding 0,
// marking 1; returns the bounds.
RectT<int> referenceFill(const Image& src, std::vector<unsigned char>& map, PointT<int> seed)
{
    // The bounds start as the seed's pixel. If the seed is already marked, the first visit returns
    // at once and this 1 x 1 rectangle is the result, which is also what the wave is expected to
    // report.
    RectT<int> b(seed.x, seed.y, seed.x + 1, seed.y + 1);
    const unsigned char value = src.at(seed.x, seed.y);
    std::deque<PointT<int>> queue;
    auto visit = [&](int x, int y) {
        // The range test must stay ahead of the index below, because visit is called with
        // coordinates one step outside the image.
        if (x < 0 || y < 0 || x >= src.w || y >= src.h) return;
        unsigned char& m = map[size_t(y) * src.w + x];
        if (m != 0 || src.at(x, y) != value) return;
        // Marked when queued and not when taken out, so an element reached from several sides is
        // queued once. The map is the caller's and keeps its marks, so successive calls build up
        // the expected result of successive fills.
        m = 1;
        b = b | RectT<int>(x, y, x + 1, y + 1);
        queue.emplace_back(x, y);
    };
    visit(seed.x, seed.y);
    while (!queue.empty()) {
        const PointT<int> p = queue.front();
        queue.pop_front();
        visit(p.x, p.y - 1);
        visit(p.x - 1, p.y);
        visit(p.x + 1, p.y);
        visit(p.x, p.y + 1);
    }
    return b;
}

// The tests of whole tiles rely on a channel filled this way reporting its constant tiles as
// monotone.
DataChannel channelOf(const Image& img)
{
    DataChannel c(SizeT<int>(img.w, img.h), -1);
    fillChannel(c, img.v);
    return c;
}

struct FillCase
{
    int w, h, levels;
    unsigned seed;
};

class SeedWaveFill : public ::testing::TestWithParam<FillCase>
{
};

} // namespace

// Twelve fills go onto one map, so later seeds often land on elements filled before. The expected
// map holds only 0 and 1, so a single rejected mark left behind makes the comparison fail.
TEST_P(SeedWaveFill, MatchesBreadthFirstReferenceAndLeavesNoRejectedMark)
{
    const FillCase c = GetParam();
    const Image img = randomImage(c.w, c.h, c.levels, c.seed);
    const DataChannel source = channelOf(img);
    DataChannel map(SizeT<int>(c.w, c.h), -1);
    std::vector<unsigned char> expected(size_t(c.w) * c.h, 0);
    EqualWave wave(&map, &source);
    std::mt19937 rng(c.seed + 1);
    for (int i = 0; i < 12; ++i) {
        const PointT<int> seed(int(rng() % c.w), int(rng() % c.h));
        // Must be read before referenceFill, which marks the seed's element.
        const bool fresh = expected[size_t(seed.y) * c.w + seed.x] == 0;
        RectT<int> bounds = referenceFill(img, expected, seed);
        if (!fresh) bounds = RectT<int>(seed.x, seed.y, seed.x + 1, seed.y + 1);
        wave.processSeed(seed);
        EXPECT_EQ(wave.m_bounds, bounds) << "fill " << i;
        // A wrong map ends the test, since every later fill would start from it; wrong bounds
        // alone do not.
        ASSERT_EQ(readChannel<unsigned char>(map), expected) << "fill " << i;
    }
}

// The sizes aim at tile borders. 65 x 65 leaves tiles one element wide or high at the right and
// bottom, 1 x 150 is a single column through three tiles, 257 x 3 has five tiles across with the
// last one element wide, and 192 x 192 is exactly three by three.
INSTANTIATE_TEST_SUITE_P(Images, SeedWaveFill,
                         ::testing::Values(FillCase{65, 65, 2, 1}, FillCase{130, 70, 2, 2},
                                           FillCase{200, 129, 3, 3}, FillCase{1, 150, 2, 4},
                                           FillCase{257, 3, 2, 5}, FillCase{192, 192, 2, 6}));

// The squares end at (63, 63) in tile (0, 0) and begin at (64, 64) in tile (1, 1). A fill that
// also stepped diagonally would report 62..66 instead of 62..64.
TEST(SeedWave, CornerTouchingAreasStayApart)
{
    // Two 2 x 2 squares of 1 touching at one corner, across the tile edge at 64.
    Image img{100, 100, std::vector<unsigned char>(100 * 100, 0)};
    for (int y = 62; y < 64; ++y)
        for (int x = 62; x < 64; ++x)
            img.v[size_t(y) * 100 + x] = 1;
    for (int y = 64; y < 66; ++y)
        for (int x = 64; x < 66; ++x)
            img.v[size_t(y) * 100 + x] = 1;
    const DataChannel source = channelOf(img);
    DataChannel map(SizeT<int>(100, 100), -1);
    EqualWave wave(&map, &source);
    wave.processSeed(PointT<int>(62, 62));
    EXPECT_EQ(wave.m_bounds, RectT<int>(62, 62, 64, 64));
    const auto m = readChannel<unsigned char>(map);
    EXPECT_EQ(m[size_t(64) * 100 + 64], 0);
    EXPECT_EQ(m[size_t(63) * 100 + 63], 1);
}

// The 150 x 140 image has three by three tiles: two columns of 4 and a third column, 22 elements
// wide, of 9. Every tile is uniform, so no tile may be opened element by element, which the empty
// preparedTiles set confirms.
TEST(SeedWave, UniformTilesAreSettledWhole)
{
    // Columns 0..127 hold 4, the rest 9: the fill from the left ends on the tile boundary.
    Image img{150, 140, std::vector<unsigned char>(150 * 140, 9)};
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 128; ++x)
            img.v[size_t(y) * 150 + x] = 4;
    const DataChannel source = channelOf(img);
    DataChannel map(SizeT<int>(150, 140), -1);
    EqualWave wave(&map, &source);
    wave.processSeed(PointT<int>(3, 100));
    EXPECT_EQ(wave.m_bounds, RectT<int>(0, 0, 128, 140));
    EXPECT_TRUE(wave.preparedTiles.empty());
    // Tile indices run row by row, three to a row, so these are the two left columns.
    for (int tile : {0, 1, 3, 4, 6, 7})
        EXPECT_TRUE(tileIsConstant<unsigned char>(map, tile, 1)) << tile;
    // The fill borders on these tiles without entering them; they must read 0 again afterwards,
    // with no rejected mark left.
    for (int tile : {2, 5, 8})
        EXPECT_TRUE(tileIsConstant<unsigned char>(map, tile, 0)) << tile;

    // The right part reaches the map's right and bottom edges in partial tiles.
    wave.processSeed(PointT<int>(149, 139));
    EXPECT_EQ(wave.m_bounds, RectT<int>(128, 0, 150, 140));
    const auto m = readChannel<unsigned char>(map);
    // The two fills together cover the image, so no element may still be 0.
    for (unsigned char v : m)
        ASSERT_EQ(v, 1);
}

// The ring runs along 80 and 99, which leaves 81..98 for the square and bounds of 81..99 with the
// exclusive end. Tile (1, 1) spans 64..127 and has index 1 * 3 + 1 = 4. The ring stops the wave
// before a tile edge, so no other tile may be prepared.
TEST(SeedWave, AreaInsideOneTileOpensNoOtherTile)
{
    // Tile (1, 1) of a noisy 0/1 image holds a closed ring of 5 around a square of 7.
    Image img = randomImage(192, 192, 2, 11, /*uniformBlocks=*/false);
    for (int y = 80; y < 100; ++y)
        for (int x = 80; x < 100; ++x)
            img.v[size_t(y) * 192 + x] = (y == 80 || y == 99 || x == 80 || x == 99) ? 5 : 7;
    const DataChannel source = channelOf(img);
    DataChannel map(SizeT<int>(192, 192), -1);
    EqualWave wave(&map, &source);
    wave.processSeed(PointT<int>(90, 90));
    EXPECT_EQ(wave.m_bounds, RectT<int>(81, 81, 99, 99));
    EXPECT_EQ(wave.preparedTiles, std::set<int>{4});
}

// The 1s form diagonals at every multiple of 7 in x + y, which a 4-connected fill cannot cross.
// The cleared square breaks the diagonals 21, 28 and 35 but not 14 or 42, so the fill covers sums
// 15..41 and its bounds are 0..42 both ways. Aligned to 64 and widened by one tile, the cleanup
// ends at 128: element 100 lies inside, element 250 outside.
TEST(SeedWave, RejectedMarksAreResetInsideTheCleanupRectangleOnly)
{
    // Default marks on a map that already holds rejected marks (2) near and far.
    Image img{300, 300, std::vector<unsigned char>(300 * 300, 0)};
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            img.v[size_t(y) * 300 + x] = (x + y) % 7 == 0 ? 1 : 0;
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            img.v[size_t(y) * 300 + x] = 0;
    const DataChannel source = channelOf(img);
    DataChannel map(SizeT<int>(300, 300), -1);
    std::vector<unsigned char> before(300 * 300, 0);
    before[size_t(100) * 300 + 100] = 2; // inside the cleanup rectangle (tiles 0..2)
    before[size_t(250) * 300 + 250] = 2; // outside it
    fillChannel(map, before);
    EqualWave wave(&map, &source);
    wave.processSeed(PointT<int>(12, 12));
    const auto m = readChannel<unsigned char>(map);
    EXPECT_EQ(m[size_t(100) * 300 + 100], 0);
    EXPECT_EQ(m[size_t(250) * 300 + 250], 2);
    int filled = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        // This element keeps its 2, as checked above, and would fail the test for 0 or 1.
        if (i == size_t(250) * 300 + 250) continue;
        ASSERT_TRUE(m[i] == 0 || m[i] == 1) << i;
        filled += m[i];
    }
    // The cleared square alone has 100 elements, so a larger count shows that the fill spread
    // beyond it.
    EXPECT_GT(filled, 100);
}

TEST(SeedWave, SeedOnAVisitedElementFillsNothing)
{
    Image img = randomImage(130, 130, 2, 21, /*uniformBlocks=*/false);
    const DataChannel source = channelOf(img);
    DataChannel map(SizeT<int>(130, 130), -1);
    std::vector<unsigned char> before(130 * 130, 0);
    before[size_t(70) * 130 + 70] = 1;
    // A value that is none of the three default marks, right below the seed; it has to survive as
    // well.
    before[size_t(71) * 130 + 70] = 3;
    fillChannel(map, before);
    EqualWave wave(&map, &source);
    wave.processSeed(PointT<int>(70, 70));
    EXPECT_EQ(wave.m_bounds, RectT<int>(70, 70, 71, 71));
    EXPECT_EQ(readChannel<unsigned char>(map), before);
}

TEST(SeedWave, SeedVectors)
{
    Image img = randomImage(130, 130, 2, 31);
    const DataChannel source = channelOf(img);
    DataChannel map(SizeT<int>(130, 130), -1);
    EqualWave wave(&map, &source);
    // Arbitrary bounds, set beforehand so that the empty vector can be seen to leave them alone.
    wave.m_bounds = RectT<int>(1, 2, 3, 4);
    wave.processSeed(std::vector<PointT<int>>{});
    EXPECT_EQ(wave.m_bounds, RectT<int>(1, 2, 3, 4));
    EXPECT_TRUE(tileIsConstant<unsigned char>(map, 0, 0));

    // Two seeds of one area: the second adds only its own pixel to the union.
    std::vector<unsigned char> expected(130 * 130, 0);
    const RectT<int> first = referenceFill(img, expected, PointT<int>(5, 5));
    PointT<int> second(5, 5);
    // Takes the first other element of the area in raster order. If the area is just (5, 5),
    // second stays there, and a repeated seed adds nothing either.
    for (int i = 0; i < 130 * 130; ++i)
        if (expected[i] && (i % 130 != 5 || i / 130 != 5)) {
            second = PointT<int>(i % 130, i / 130);
            break;
        }
    // And a third seed elsewhere, whose own wave is added.
    PointT<int> third(0, 0);
    // Searched from the end, so the third seed usually lies far from the first area. It continues
    // on the same expected map, as the wave does within one call.
    for (int i = 130 * 130 - 1; i >= 0; --i)
        if (!expected[i]) {
            third = PointT<int>(i % 130, i / 130);
            break;
        }
    const RectT<int> thirdBounds = referenceFill(img, expected, third);
    wave.processSeed(std::vector<PointT<int>>{PointT<int>(5, 5), second, third});
    EXPECT_EQ(wave.m_bounds, first | thirdBounds);
    EXPECT_EQ(readChannel<unsigned char>(map), expected);
}

namespace {

// The bucket fill's way of using the wave: the map is its own condition.
class RepaintWave : public cSeedWave
{
public:
    using cSeedWave::cSeedWave;

protected:
    // True for every element because the unvisited mark is set to the seed's old value: only
    // elements that still hold that value are asked about at all. Without the matching setMarks
    // call this class would fill the wrong area.
    bool isCondition(const PointT<int>&) const override { return true; }
    bool isTileMonotone(int tile) const override { return getMapChannel()->isTileMonotone(tile); }
    bool isTileCondition(int tile) const override
    {
        unsigned char v = 0;
        getMapChannel()->getTileMonotoneValue(tile, &v);
        return v == m_seedValue;
    }
    void prepareTile(int) override {}
    void prepareSeed(const PointT<int>& seed) override
    {
        // Read before the wave writes anything, since the fill replaces this very value in the
        // map.
        m_seedValue = getMapChannel()->getElementT<unsigned char>(seed);
    }

private:
    unsigned char m_seedValue = 0;
};

} // namespace

// The image holds only 0 and 1, so the marks 9 and 10 cannot be mistaken for pixels. The mask from
// the reference gives the area, and expected is the image with 9 painted over it.
TEST(SeedWave, CallerChosenMarksRepaintTheSeedsArea)
{
    Image img = randomImage(200, 150, 2, 41);
    DataChannel map = channelOf(img);
    std::vector<unsigned char> mask(200 * 150, 0);
    // Reference on the map itself: the area of the seed's value.
    Image asSource = img;
    const RectT<int> bounds = referenceFill(asSource, mask, PointT<int>(100, 75));
    std::vector<unsigned char> expected = img.v;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) expected[i] = 9;
    RepaintWave wave(&map);
    wave.setMarks(img.at(100, 75), 9, 10);
    wave.processSeed(PointT<int>(100, 75));
    EXPECT_EQ(wave.m_bounds, bounds);
    EXPECT_EQ(readChannel<unsigned char>(map), expected);
}

// Each thread has its own image, channels and wave, so any disturbance could come only from state
// shared inside the code under test.
TEST(SeedWave, FillsOnTwoThreadsAtOnceDoNotDisturbEachOther)
{
    // Failures are counted in an int owned by one thread and checked after join, which makes the
    // counts visible to the main thread without atomics.
    auto work = [](unsigned seed, int* failures) {
        const Image img = randomImage(260, 200, 2, seed);
        const DataChannel source = channelOf(img);
        for (int round = 0; round < 6; ++round) {
            DataChannel map(SizeT<int>(260, 200), -1);
            std::vector<unsigned char> expected(260 * 200, 0);
            EqualWave wave(&map, &source);
            // Gives 5100..5105 for one thread and 5200..5205 for the other, so no two rounds share
            // a sequence of points.
            std::mt19937 rng(seed * 100 + round);
            for (int i = 0; i < 6; ++i) {
                const PointT<int> p(int(rng() % 260), int(rng() % 200));
                // Elements filled before are skipped, so every fill that is counted starts a new
                // area.
                if (expected[size_t(p.y) * 260 + p.x]) continue;
                const RectT<int> b = referenceFill(img, expected, p);
                wave.processSeed(p);
                if (wave.m_bounds != b) ++*failures;
            }
            if (readChannel<unsigned char>(map) != expected) ++*failures;
        }
    };
    int failuresA = 0, failuresB = 0;
    std::thread a(work, 51u, &failuresA);
    std::thread b(work, 52u, &failuresB);
    a.join();
    b.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);
}
