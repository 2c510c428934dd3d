// The point-processing walks: element order and coverage, element and tile
// flags against the neighbour contract, the coarsening walk, whole-tile
// decisions, progress ranges and cancellation.
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "raster/select/SimplePointProcessingT.h"

#include "pixels/core/ProgressData.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

// One processed element in absolute coordinates, with the raw value of its flags and the OnEdge
// template argument it was called with.
struct Visit
{
    int x, y, flags;
    bool onEdge;
};

// One call of the tile hook. The position is a tile index, not a pixel, and border is the value of
// m_tileBorder at that moment.
struct TileVisit
{
    int tx, ty, border;
};

// Records every call of the walk with neighbours; the decision per tile is
// taken from a table (ProcessAll by default).
template <class Progress> struct RecordingPP : PointProcessingWithNeighborsT<RecordingPP<Progress>, Progress>
{
    std::vector<Visit> visits;
    std::vector<TileVisit> tiles;
    // Keyed by tile column, then tile row.
    std::map<std::pair<int, int>, TileProcessing> decisions;
    bool coarsen = false;
    // When set, the tile hook raises the stop flag of this object, which imitates a cancel
    // arriving while a tile is being worked on.
    ProgressData* stopAfterFirst = nullptr;

    // Chooses between the two walks of the base class. The base depends on a template parameter,
    // so its members are found only through this->.
    void iterate(const RectT<int>& rect)
    {
        if (coarsen)
            this->iterateCoarsening(rect);
        else
            this->iterateByTiles(rect);
    }
    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        // Recorded before the decision is looked up, so skipped tiles appear in the list too.
        tiles.push_back({tile.x, tile.y, this->m_tileBorder.value()});
        if (stopAfterFirst) stopAfterFirst->stop = true;
        auto it = decisions.find({tile.x, tile.y});
        return it == decisions.end() ? ProcessAll : it->second;
    }
    // The lowest bit of pos is the lowest bit of the column, so this keeps the even columns. It
    // matters only for tiles that answer ProcessNeeded.
    bool needProcessPoint(unsigned int pos) const { return (pos & 1) == 0; }
    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        // pos holds the column within the tile in its low 6 bits and the row above them: 130 is
        // row 2, column 2. Adding the tile position times 64 gives absolute coordinates.
        visits.push_back({this->m_tile.x * 64 + int(pos & 63), this->m_tile.y * 64 + int(pos >> 6),
                          flags.value(), OnEdge});
    }
};

// The counterpart for the walk without neighbours. It gives one decision for all tiles and
// receives no flags.
struct SimplePP : SimplePointProcessingT<SimplePP, ProgressOnlyStep>
{
    std::vector<std::pair<int, int>> visits;
    TileProcessing decision = ProcessAll;
    TileProcessing prepareForProcessing(const PointT<int>&) { return decision; }
    bool needProcessPoint(unsigned int pos) const { return (pos & 1) == 0; }
    void processPoint(unsigned int pos)
    {
        visits.emplace_back(m_tile.x * 64 + int(pos & 63), m_tile.y * 64 + int(pos >> 6));
    }
};

using Recorder = RecordingPP<ProgressNoOp>;

// Returns the first match. A missing element fails the test without ending it, and the -1 in the
// returned flags equals no real combination.
Visit find(const std::vector<Visit>& visits, int x, int y)
{
    for (const Visit& v : visits)
        if (v.x == x && v.y == y) return v;
    ADD_FAILURE() << "no visit of (" << x << ", " << y << ")";
    return {x, y, -1, false};
}

// Rows of tiles, each tile's block in row order.
std::vector<std::pair<int, int>> expectedOrder(const RectT<int>& r)
{
    std::vector<std::pair<int, int>> out;
    const RectT<int> g = tileGridRect(r);
    // Each tile is clipped to the rectangle and finished before the next one starts. For (60, 0,
    // 70, 10), columns 60 to 63 come for all ten rows, then columns 64 to 69.
    for (int ty = g.top; ty < g.bottom; ++ty)
        for (int tx = g.left; tx < g.right; ++tx)
            for (int y = std::max(ty * 64, r.top); y < std::min(ty * 64 + 64, r.bottom); ++y)
                for (int x = std::max(tx * 64, r.left); x < std::min(tx * 64 + 64, r.right); ++x)
                    out.emplace_back(x, y);
    return out;
}

} // namespace

TEST(TileGridRect, CoversTheRectangleWithHalfOpenTileIndices)
{
    EXPECT_EQ(tileGridRect(RectT<int>(0, 0, 64, 64)), RectT<int>(0, 0, 1, 1));
    // Columns 63 and 64 fall in tiles 0 and 1, and rows 1 to 128 in tiles 0 to 2, so the excluded
    // limits are 2 and 3.
    EXPECT_EQ(tileGridRect(RectT<int>(63, 1, 65, 129)), RectT<int>(0, 0, 2, 3));
    EXPECT_EQ(tileGridRect(RectT<int>(10, 0, 150, 64)), RectT<int>(0, 0, 3, 1));
    // An empty rectangle must give an empty grid, so that a walk over it meets no tile.
    EXPECT_EQ(tileGridRect(RectT<int>(64, 64, 64, 64)), RectT<int>(1, 1, 1, 1));
}

// Mismatches are counted instead of asserted one by one, since each element makes eight direction
// checks. The test then needs a single expectation.
struct ContractPP : PointProcessingWithNeighborsT<ContractPP, ProgressNoOp>
{
    // Must be the same rectangle that is passed to process, because the true position of a
    // neighbour is worked out from it.
    RectT<int> area;
    std::vector<std::pair<int, int>> order;
    int failures = 0;
    TileProcessing prepareForProcessing(const PointT<int>&) { return ProcessAll; }
    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags f)
    {
        const int x = m_tile.x * 64 + int(pos & 63), y = m_tile.y * 64 + int(pos >> 6);
        order.emplace_back(x, y);
        // Flags describe the edges of this block, the part of the tile inside the area, not of the
        // tile. In the area (60, 0, 70, 10), column 60 has the Left flag although its tile begins
        // at 0.
        const RectT<int> block =
            RectT<int>(m_tile.x * 64, m_tile.y * 64, m_tile.x * 64 + 64, m_tile.y * 64 + 64) & area;
        // Top is 1, bottom 2, left 4 and right 8. A block one element wide or high sets both
        // opposite flags at once.
        int expectFlags = (y == block.top ? 1 : 0) | (y == block.bottom - 1 ? 2 : 0) |
                          (x == block.left ? 4 : 0) | (x == block.right - 1 ? 8 : 0);
        // OnEdge must be true exactly when at least one flag is set.
        if (expectFlags != f.value() || OnEdge != (expectFlags != 0)) ++failures;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                // 0 this tile, 1 another tile, 2 outside the area.
                auto side = [&](int d, PositionOnBorder lo, PositionOnBorder hi) {
                    if (d == 0) return 0;
                    const PositionOnBorder s = d < 0 ? lo : hi;
                    // Without the flag the element is not on that side of its block, so the
                    // neighbour is in the same tile.
                    if (!f.testFlag(s)) return 0;
                    // On a block edge, the tile border tells whether the area ends there or goes
                    // on in the adjacent tile.
                    return m_tileBorder.testFlag(s) ? 2 : 1;
                };
                const int h = side(dx, PositionOnBorder::Left, PositionOnBorder::Right);
                const int v = side(dy, PositionOnBorder::Top, PositionOnBorder::Bottom);
                // Outside wins over another tile. In the area (0, 0, 65, 65), the upper right
                // neighbour of (63, 0) gives 1 across and 2 upwards, and the result is 2 because
                // row -1 is outside.
                const int rule = (h == 2 || v == 2) ? 2 : (h == 1 || v == 1) ? 1 : 0;
                const int nx = x + dx, ny = y + dy;
                // The area is tested first, so the shifts see only coordinates inside it, which
                // are not negative in these cases.
                const int truth = !area.contains(nx, ny)                             ? 2
                                  : ((nx >> 6) == m_tile.x && (ny >> 6) == m_tile.y) ? 0
                                                                                     : 1;
                if (rule != truth) ++failures;
            }
        }
    }
};

// Block flags by definition and the neighbour contract: for every element and
// each of the eight directions, the rules (flags + m_tileBorder) must say
// "this tile", "the adjacent tile" or "outside the area" exactly as the
// coordinates do.
class NeighbourContract : public ::testing::TestWithParam<RectT<int>>
{
};

TEST_P(NeighbourContract, FlagsAndTileBorderLocateEveryNeighbour)
{
    const RectT<int> area = GetParam();
    ContractPP pp;
    pp.area = area;
    pp.process(area);
    EXPECT_EQ(pp.failures, 0);
    // Comparing the whole sequence also rules out missing and repeated elements.
    EXPECT_EQ(pp.order, expectedOrder(area));
}

// The areas include exact tile multiples, unaligned starts, last tiles one element wide, single
// rows and columns, and a start beyond tile 0.
INSTANTIATE_TEST_SUITE_P(Areas, NeighbourContract,
                         ::testing::Values(RectT<int>(0, 0, 65, 65), RectT<int>(1, 1, 66, 66),
                                           RectT<int>(63, 63, 130, 129), RectT<int>(0, 0, 128, 128),
                                           RectT<int>(60, 0, 70, 10), RectT<int>(5, 7, 6, 8),
                                           RectT<int>(0, 0, 100, 1), RectT<int>(3, 0, 4, 200),
                                           RectT<int>(64, 1, 193, 2)));

TEST(NeighbourWalk, OneElementGetsAllFourFlags)
{
    Recorder pp;
    pp.process(RectT<int>(5, 7, 6, 8));
    ASSERT_EQ(pp.visits.size(), 1u);
    // The single element is the first and last of its row and of its column: 1 + 2 + 4 + 8.
    EXPECT_EQ(pp.visits[0].flags, 15);
    EXPECT_TRUE(pp.visits[0].onEdge);
}

TEST(NeighbourWalk, FourTileAreaVisitsTilesInRowOrderWithTheirBorders)
{
    Recorder pp;
    pp.process(RectT<int>(0, 0, 128, 128));
    ASSERT_EQ(pp.tiles.size(), 4u);
    // Each row is tile column, tile row and border: 5 is top and left, 9 top and right, 6 bottom
    // and left, 10 bottom and right.
    const int expected[4][3] = {{0, 0, 5}, {1, 0, 9}, {0, 1, 6}, {1, 1, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pp.tiles[i].tx, expected[i][0]);
        EXPECT_EQ(pp.tiles[i].ty, expected[i][1]);
        EXPECT_EQ(pp.tiles[i].border, expected[i][2]);
    }
    // The area goes on to the right of column 63, yet the element has the Right flag because its
    // block ends there. Only the border of tile 0, which lacks Right, tells the two cases apart.
    EXPECT_EQ(find(pp.visits, 63, 10).flags, 8);
    EXPECT_EQ(find(pp.visits, 64, 10).flags, 4);
    EXPECT_FALSE(find(pp.visits, 10, 10).onEdge);
}

TEST(NeighbourWalk, BlocksSplitAtTileEdges)
{
    Recorder a;
    a.process(RectT<int>(60, 0, 70, 10));
    EXPECT_EQ(a.tiles.size(), 2u);
    // Right and top, 8 + 1. Columns 60 and 64 each start a block, so both give left and top, 4 +
    // 1.
    EXPECT_EQ(find(a.visits, 63, 0).flags, 9);
    EXPECT_EQ(find(a.visits, 60, 0).flags, 5);
    EXPECT_EQ(find(a.visits, 64, 0).flags, 5);

    Recorder b;
    b.process(RectT<int>(0, 0, 100, 1));
    for (const Visit& v : b.visits) {
        // With a single row, each element has top and bottom, 3. The first column of a block adds
        // 4 and the last adds 8.
        const int expected = (v.x == 0 || v.x == 64) ? 7 : (v.x == 63 || v.x == 99) ? 11 : 3;
        EXPECT_EQ(v.flags, expected) << v.x;
    }
}

TEST(NeighbourWalk, SkipAndNeededDecisionsPerTile)
{
    Recorder pp;
    pp.decisions[{0, 0}] = SkipTile;
    pp.decisions[{1, 0}] = ProcessNeeded;
    pp.process(RectT<int>(0, 0, 128, 64));
    // The skipped tile still reaches the hook, since the hook is what decides to skip it.
    EXPECT_EQ(pp.tiles.size(), 2u);
    // Only the second tile contributes: 64 rows of 32 even columns.
    ASSERT_EQ(pp.visits.size(), 64u * 32u);
    for (const Visit& v : pp.visits) {
        EXPECT_GE(v.x, 64);
        EXPECT_EQ(v.x % 2, 0);
    }
}

TEST(SimpleWalk, VisitsEveryElementOnceInRowOrder)
{
    // The last rectangle has no width, so both the walk and the expected list are empty.
    for (const RectT<int>& r : {RectT<int>(0, 0, 65, 65), RectT<int>(1, 63, 130, 200),
                                RectT<int>(64, 0, 128, 3), RectT<int>(10, 10, 10, 20)}) {
        SimplePP pp;
        pp.process(r);
        EXPECT_EQ(pp.visits, expectedOrder(r));
    }
    SimplePP needed;
    needed.decision = ProcessNeeded;
    needed.process(RectT<int>(0, 0, 64, 2));
    // Two rows of 32 even columns.
    EXPECT_EQ(needed.visits.size(), 64u);
    SimplePP skipped;
    skipped.decision = SkipTile;
    skipped.process(RectT<int>(0, 0, 200, 200));
    EXPECT_TRUE(skipped.visits.empty());
}

TEST(CoarseningWalk, OddElementsWithRightAndBottomFlags)
{
    {
        Recorder pp;
        pp.coarsen = true;
        pp.process(RectT<int>(0, 0, 64, 64));
        // The walk takes the element with odd column and odd row from each 2 x 2 cell, a quarter
        // of the tile.
        ASSERT_EQ(pp.visits.size(), 32u * 32u);
        for (const Visit& v : pp.visits) {
            // Column 63 and row 63 are both the last visited and the last of the block. Row 1 and
            // column 1 get no Top or Left flag here.
            const int expected = (v.x == 63 ? 8 : 0) | (v.y == 63 ? 2 : 0);
            EXPECT_EQ(v.flags, expected);
            EXPECT_EQ(v.onEdge, expected != 0);
            EXPECT_EQ(v.x % 2, 1);
            EXPECT_EQ(v.y % 2, 1);
        }
    }
    {
        Recorder pp;
        pp.coarsen = true;
        // Column 4 and row 4 have no odd partner and are not visited. As they form the edge of the
        // block, the elements at 3 carry no flags.
        pp.process(RectT<int>(0, 0, 5, 5));
        ASSERT_EQ(pp.visits.size(), 4u);
        const int xy[4][2] = {{1, 1}, {3, 1}, {1, 3}, {3, 3}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pp.visits[i].x, xy[i][0]);
            EXPECT_EQ(pp.visits[i].y, xy[i][1]);
            EXPECT_FALSE(pp.visits[i].onEdge);
        }
    }
    {
        Recorder pp;
        pp.coarsen = true;
        pp.process(RectT<int>(0, 0, 4, 2));
        ASSERT_EQ(pp.visits.size(), 2u);
        // Row 1 is the only visited row and is expected with Top as well as Bottom, 1 + 2. The
        // last element, (3, 1), adds Right, which gives 11.
        EXPECT_EQ(pp.visits[0].flags, 3);
        EXPECT_EQ(pp.visits[1].flags, 11);
    }
    {
        RecordingPP<ProgressOnlyStep> pp;
        pp.coarsen = true;
        ProgressData progress;
        // A single element holds no odd position, so neither the hook nor the step counter is
        // touched.
        pp.process(RectT<int>(0, 0, 1, 1), &progress);
        EXPECT_TRUE(pp.visits.empty());
        EXPECT_TRUE(pp.tiles.empty());
        EXPECT_EQ(progress.steps.load(), 0);
    }
    {
        // A last tile column holding one element has no odd column: no step, no hook.
        RecordingPP<ProgressOnlyStep> pp;
        pp.coarsen = true;
        ProgressData progress;
        pp.process(RectT<int>(0, 0, 65, 64), &progress);
        EXPECT_EQ(pp.tiles.size(), 1u);
        EXPECT_EQ(progress.steps.load(), 1);
    }
}

TEST(WalkProgress, IsolationCountsOneStepPerTileInItsOwnRange)
{
    ProgressData progress;
    RecordingPP<ProgressIsolation> one;
    one.process(RectT<int>(5, 7, 6, 8), &progress);
    // The range opened for the walk must be closed again by the time process returns.
    EXPECT_EQ(progress.isolationStack.size(), 0);

    // Look inside the range while it is open.
    struct Probe : SimplePointProcessingT<Probe, ProgressIsolation>
    {
        // The values are overwritten at each tile, so after a run they describe the last one. A -1
        // means that the hook did not run.
        int estimate = -1, depth = -1, lastSteps = -1;
        TileProcessing prepareForProcessing(const PointT<int>&)
        {
            estimate = m_progress->estimate;
            depth = m_progress->isolationStack.size();
            lastSteps = m_progress->steps.load();
            return SkipTile;
        }
        // Not called, since each tile is skipped, but the walk template still needs it to compile.
        void processPoint(unsigned int) {}
    };
    Probe probe;
    probe.process(RectT<int>(10, 0, 150, 64), &progress);
    EXPECT_EQ(probe.estimate, 3);
    EXPECT_EQ(probe.depth, 1);
    // The third hook already sees 3, so the step of a tile is counted before its hook. The step of
    // the earlier walk is not included, as the new range starts from zero.
    EXPECT_EQ(probe.lastSteps, 3);
    EXPECT_EQ(progress.isolationStack.size(), 0);

    Probe single;
    single.process(RectT<int>(0, 0, 1, 1), &progress);
    EXPECT_EQ(single.estimate, 1);
    EXPECT_EQ(single.lastSteps, 1);

    // With progress disabled no range is opened, so the depth stays 0. The estimate and the steps
    // are then written straight to the object and can be read after the run.
    ProgressData disabled;
    disabled.disabled = true;
    Probe off;
    off.process(RectT<int>(0, 0, 128, 128), &disabled);
    EXPECT_EQ(off.depth, 0);
    EXPECT_EQ(off.estimate, 4);
    EXPECT_EQ(disabled.steps.load(), 4);

    RecordingPP<ProgressIsolation> none;
    // Progress is optional: without it the walk still covers all four tiles.
    none.process(RectT<int>(0, 0, 128, 128), nullptr);
    EXPECT_EQ(none.tiles.size(), 4u);
}

TEST(WalkProgress, StopFlagSetBeforeTheRunStillFinishesTheFirstTile)
{
    for (bool coarsen : {false, true}) {
        ProgressData progress;
        // The flag is looked at after a tile, not before it, so one tile is completed even when
        // the stop came first.
        progress.stop = true;
        RecordingPP<ProgressIsolation> pp;
        pp.coarsen = coarsen;
        pp.process(RectT<int>(0, 0, 128, 128), &progress);
        EXPECT_EQ(pp.tiles.size(), 1u);
        EXPECT_EQ(pp.visits.size(), coarsen ? 32u * 32u : 64u * 64u);
        // Leaving early must close the range too, or later walks would count inside it.
        EXPECT_EQ(progress.isolationStack.size(), 0);
    }
    {
        SimplePP pp;
        ProgressData progress;
        progress.stop = true;
        pp.process(RectT<int>(0, 0, 128, 128), &progress);
        EXPECT_EQ(pp.visits.size(), 64u * 64u);
    }
    {
        // Stop requested from inside the first tile: the tile's elements still all run.
        ProgressData progress;
        // This recorder is built on ProgressNoOp, so the case also shows that a walk without
        // progress steps still obeys the stop flag.
        Recorder pp;
        pp.stopAfterFirst = &progress;
        pp.process(RectT<int>(0, 0, 200, 64), &progress);
        EXPECT_EQ(pp.tiles.size(), 1u);
        EXPECT_EQ(pp.visits.size(), 64u * 64u);
    }
    {
        // A skipped first tile in the neighbour walk is still followed by the check.
        ProgressData progress;
        progress.stop = true;
        Recorder pp;
        pp.decisions[{0, 0}] = SkipTile;
        pp.process(RectT<int>(0, 0, 200, 64), &progress);
        // The area spans four tiles, and only the first one reaches the hook.
        EXPECT_EQ(pp.tiles.size(), 1u);
    }
}
