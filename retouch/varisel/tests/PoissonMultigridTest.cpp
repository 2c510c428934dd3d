// Tests of the tiled Poisson multigrid solver: level and step counts, the
// restriction and prolongation rules, the solution's equations, stopping.
#include "retouch/varisel/PoissonMultigrid.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"
#include "retouch/varisel/MaskRestriction.h"
#include "retouch/varisel/NotImplemented.h"
#include "retouch/varisel/PoissonExpandError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

template <class T> std::vector<T> readAll(const DataChannel& c)
{
    std::vector<T> out(static_cast<std::size_t>(c.width()) * c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            out[static_cast<std::size_t>(y) * c.width() + x] = c.getElementT<T>(PointT<int>(x, y));
    return out;
}

template <class T> void writeAll(DataChannel& c, const std::vector<T>& data)
{
    for (int t = 0; t < c.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&c, t);
        T* d = reinterpret_cast<T*>(w.data());
        const RectT<int> r = c.tileRect(t);
        for (int y = r.top; y < std::min(r.bottom, c.height()); ++y)
            for (int x = r.left; x < std::min(r.right, c.width()); ++x)
                d[(y - r.top) * 64 + (x - r.left)] = data[static_cast<std::size_t>(y) * c.width() + x];
    }
}

// Counts every step and sets the stop flag at step stopAt (0: never).
class CountingProgress : public ProgressData
{
public:
    int counted = 0;
    int stopAt = 0;
    void incStep() override
    {
        ++counted;
        ProgressData::incStep();
        if (stopAt && counted == stopAt) stop.store(true);
    }
};

// b of an unknown cell from the data by the solver's rule: differences to the unknown 4-neighbours.
struct Problem
{
    int w, h;
    std::vector<unsigned char> mask;
    std::vector<float> data;

    float at(const std::vector<float>& v, int x, int y) const
    {
        return v[static_cast<std::size_t>(y) * w + x];
    }
    bool unknown(int x, int y) const { return mask[static_cast<std::size_t>(y) * w + x] == 0; }

    // The largest |operator(v) - b| over the unknown cells.
    float maxResidual(const std::vector<float>& v) const
    {
        const int dx[4] = {0, -1, 1, 0}, dy[4] = {-1, 0, 0, 1};
        float worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!unknown(x, y)) continue;
                double b = 0, op = 0;
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    if (unknown(nx, ny)) b += at(data, x, y) - at(data, nx, ny);
                    op += at(v, x, y) - at(v, nx, ny);
                }
                worst = std::max(worst, float(std::fabs(op - b)));
            }
        return worst;
    }
};

PoissonMultigrid<float> makeSolver(const Problem& p)
{
    PoissonMultigrid<float> mg;
    mg.levels = PoissonMultigrid<float>::buildLevels(SizeT<int>(p.w, p.h));
    writeAll(mg.levels[0].mask, p.mask);
    writeAll(mg.levels[0].values, p.data);
    return mg;
}

} // namespace

struct LevelCase
{
    int w, h, levels, steps;
};

class PoissonLevels : public ::testing::TestWithParam<LevelCase>
{
};

// The examples: 100 x 37 has four levels and 413 steps, 64 x 64 five and 561,
// 4 x 100 one and 58; 5 x 5 has two levels.
TEST_P(PoissonLevels, CountsAndEstimate)
{
    const LevelCase c = GetParam();
    EXPECT_EQ(PoissonMultigrid<float>::levelCount(SizeT<int>(c.w, c.h)), c.levels);
    if (c.steps) {
        EXPECT_EQ(PoissonMultigrid<float>::progressEstimate(SizeT<int>(c.w, c.h)), c.steps);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, PoissonLevels,
                         ::testing::Values(LevelCase{100, 37, 4, 413}, LevelCase{64, 64, 5, 561},
                                           LevelCase{4, 100, 1, 58}, LevelCase{5, 5, 2, 0},
                                           LevelCase{4, 4, 1, 0}));

TEST(PoissonMultigrid, LevelSizesHalveByIntegerDivision)
{
    // 100 x 37: 100 x 37, 50 x 18, 25 x 9, 12 x 4; 5 x 5: 5 x 5, 2 x 2.
    const auto a = PoissonMultigrid<float>::buildLevels(SizeT<int>(100, 37));
    ASSERT_EQ(a.size(), 4u);
    const int expect[4][2] = {{100, 37}, {50, 18}, {25, 9}, {12, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i].size().width, expect[i][0]);
        EXPECT_EQ(a[i].size().height, expect[i][1]);
        EXPECT_EQ(a[i].mask.type(), ChannelTypeUInt8);
        EXPECT_EQ(a[i].values.type(), ChannelTypeFloat);
    }
    const auto b = PoissonMultigrid<float>::buildLevels(SizeT<int>(5, 5));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].size().width, 2);
}

// The walks make exactly the estimated number of steps.
TEST(PoissonMultigrid, StepsOfASolveMatchTheEstimate)
{
    for (const SizeT<int> size : {SizeT<int>(100, 37), SizeT<int>(64, 64), SizeT<int>(4, 100)}) {
        Problem p{size.width, size.height, {}, {}};
        p.mask.assign(static_cast<std::size_t>(p.w) * p.h, 0);
        p.data.assign(p.mask.size(), 0.5f);
        PoissonMultigrid<float> mg = makeSolver(p);
        CountingProgress progress;
        mg.progress = &progress;
        mg.solveFMG(nullptr);
        EXPECT_EQ(progress.counted, PoissonMultigrid<float>::progressEstimate(size))
            << size.width << "x" << size.height;
        EXPECT_TRUE(progress.isolationStack.isEmpty());
    }
}

TEST(PoissonMultigrid, AllKnownMaskChangesNothing)
{
    // 130 x 70 random data, every cell known: bit-identical after the solve.
    Problem p{130, 70, {}, {}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    p.mask.assign(static_cast<std::size_t>(p.w) * p.h, 1);
    for (std::size_t i = 0; i < p.mask.size(); ++i)
        p.data.push_back(u(rng));
    PoissonMultigrid<float> mg = makeSolver(p);
    mg.solveFMG(nullptr);
    const std::vector<float> out = readAll<float>(mg.levels[0].values);
    EXPECT_EQ(std::memcmp(out.data(), p.data.data(), out.size() * sizeof(float)), 0);
}

// Random data, unknown cells in a disc that crosses tile edges and a band
// along the area's border (cells with 3 and 2 neighbours): the solution meets
// every equation and keeps the known cells. 129 x 130 has a last tile column
// of one cell and a last tile row of two (one odd row for the coarsening).
TEST(PoissonMultigrid, SolutionMeetsTheEquations)
{
    for (const SizeT<int> size : {SizeT<int>(150, 133), SizeT<int>(129, 130)}) {
        Problem p{size.width, size.height, {}, {}};
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(0.f, 1.f);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const bool disc = (x - 66) * (x - 66) + (y - 63) * (y - 63) < 45 * 45;
                const bool band = y < 3 || x > p.w - 10;
                p.mask.push_back(disc || band ? 0 : 1);
                p.data.push_back(u(rng));
            }
        PoissonMultigrid<float> mg = makeSolver(p);
        mg.solveFMG(nullptr);
        const std::vector<float> out = readAll<float>(mg.levels[0].values);
        // The fixed schedule (4 V-cycles per level, no convergence test) leaves
        // residuals of a few thousandths for data of unit range; a neighbour read
        // from a wrong tile leaves ones of tenths.
        EXPECT_LT(p.maxResidual(out), 5e-3f) << size.width << "x" << size.height;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (p.mask[i]) {
                ASSERT_EQ(out[i], p.data[i]) << i;
            }
    }
}

// A ramp pasted with an offset of 0.3 into the same ramp (129 x 65, the
// pasted block crossing the tile edge): the step is gone, the cells along the
// seam lie within 1 unit of 8 bits of the surrounding ramp.
TEST(PoissonMultigrid, OffsetRampJoinsItsSurroundings)
{
    Problem p{129, 65, {}, {}};
    std::vector<float> ramp;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const bool inside = x >= 5 && x < 120 && y >= 4 && y < 60;
            const float r = 0.002f * x + 0.003f * y;
            ramp.push_back(r);
            p.mask.push_back(inside ? 0 : 1);
            p.data.push_back(inside ? r + 0.3f : r);
        }
    PoissonMultigrid<float> mg = makeSolver(p);
    mg.solveFMG(nullptr);
    const std::vector<float> out = readAll<float>(mg.levels[0].values);
    float seam = 0, inner = 0;
    for (int y = 4; y < 60; ++y)
        for (int x = 5; x < 120; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * p.w + x;
            const float d = std::fabs(out[i] - ramp[i]);
            if (x == 5 || x == 119 || y == 4 || y == 59) seam = std::max(seam, d);
            inner = std::max(inner, d);
        }
    EXPECT_LT(seam, 1.f / 255.f);
    // Nothing of the 0.3 step survives inside.
    EXPECT_LT(inner, 0.03f);
}

TEST(PoissonMultigrid, StopEndsAfterTheCurrentTileAndClosesTheRange)
{
    for (int stopAt : {1, 37, 300}) {
        Problem p{100, 37, {}, {}};
        p.mask.assign(static_cast<std::size_t>(p.w) * p.h, 0);
        p.data.assign(p.mask.size(), 0.25f);
        PoissonMultigrid<float> mg = makeSolver(p);
        CountingProgress progress;
        progress.startIsolation();
        progress.stopAt = stopAt;
        mg.progress = &progress;
        mg.solveFMG(nullptr);
        EXPECT_EQ(progress.counted, stopAt);
        EXPECT_EQ(progress.isolationStack.size(), 1);
    }
}

TEST(PoissonMultigrid, StopSetBeforeTheSolveEndsAfterTheFirstTile)
{
    Problem p{70, 70, {}, {}};
    p.mask.assign(static_cast<std::size_t>(p.w) * p.h, 0);
    p.data.assign(p.mask.size(), 0.25f);
    PoissonMultigrid<float> mg = makeSolver(p);
    CountingProgress progress;
    progress.stop.store(true);
    mg.progress = &progress;
    mg.solveFMG(nullptr);
    EXPECT_EQ(progress.counted, 1);
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}

TEST(PoissonMultigrid, BackChannelEndsAtTheCoarsestSize)
{
    // 100 x 37 with back: back has 12 x 4 after the solve, and the solution
    // still keeps the known cells.
    Problem p{100, 37, {}, {}};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            p.mask.push_back(x > 10 && x < 90 && y > 5 && y < 30 ? 0 : 1);
            p.data.push_back(0.01f * float((x * 7 + y * 3) % 50));
        }
    PoissonMultigrid<float> mg = makeSolver(p);
    DataChannel back(SizeT<int>(100, 37), ChannelTypeFloat);
    mg.solveFMG(&back);
    EXPECT_EQ(back.width(), 12);
    EXPECT_EQ(back.height(), 4);
    const std::vector<float> out = readAll<float>(mg.levels[0].values);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (p.mask[i]) {
            ASSERT_EQ(out[i], p.data[i]);
        }
}

TEST(PoissonRestriction, CoarseCellKnownWhenOnlyTheCellBelowItsCentreIsKnown)
{
    // Fine 6 x 6 all unknown but (1, 2), just below the centre (1, 1) of coarse (0, 0).
    DataChannel fine(SizeT<int>(6, 6), ChannelTypeUInt8), coarse(SizeT<int>(3, 3), ChannelTypeUInt8);
    const unsigned char one = 1;
    fine.fillRect(RectT<int>(1, 2, 2, 3), &one);
    MaskRestriction m(&coarse, &fine);
    m.processRectImpl(fine.bounds(), nullptr);
    const std::vector<unsigned char> c = readAll<unsigned char>(coarse);
    // (1, 2) also lies in the block of coarse (0, 1), centred on (1, 3).
    EXPECT_EQ(c, (std::vector<unsigned char>{1, 0, 0, 1, 0, 0, 0, 0, 0}));
}

// Coarse values X + 1000 Y over 65 x 66 prolonged into 131 x 133 zeros
// (crossing both tile edges and the diagonal): the bilinear value, the first
// and last fine columns and rows taken from the first and last coarse ones.
TEST(PoissonRestriction, ProlongationIsBilinearWithEdgesFromOneCoarseLine)
{
    DataChannel fineValues(SizeT<int>(131, 133), ChannelTypeFloat),
        fineMask(SizeT<int>(131, 133), ChannelTypeUInt8);
    DataChannel coarse(SizeT<int>(65, 66), ChannelTypeFloat);
    std::vector<float> cv;
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 65; ++x)
            cv.push_back(float(x) + 1000.f * float(y));
    writeAll(coarse, cv);
    PoissonExpandError<float> e(&fineValues, &fineMask, &coarse);
    e.processRectImpl(fineValues.bounds(), nullptr);
    const std::vector<float> out = readAll<float>(fineValues);
    for (int y = 0; y < 133; ++y)
        for (int x = 0; x < 131; ++x) {
            const float ex = std::min(std::max((x - 1) * 0.5f, 0.f), 64.f);
            const float ey = std::min(std::max((y - 1) * 0.5f, 0.f), 65.f);
            ASSERT_EQ(out[static_cast<std::size_t>(y) * 131 + x], ex + 1000.f * ey) << x << "," << y;
        }
}

TEST(PoissonMultigrid, NotImplementedThrowsItsText)
{
    try {
        notImplemented();
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Not implemented");
    }
}
