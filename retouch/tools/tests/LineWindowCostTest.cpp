// The Linear Retouch's chunked source weighing against its plain loop, over
// windows narrower and wider than a chunk, at the picture's edges, with left-out
// pixels, with pixels still to fill in the source, and with bounds that tie;
// and the refinement's loop for the default patch, whose counts of groups and
// chunks are fixed when compiled; and the window's own match weighed 32 bytes
// at a time.
#include "retouch/tools/LineWindowCost.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document::Filters::LineWindow;

namespace {

// A picture of a few flat colours with noise, so that some sources match the
// target exactly and most do not; holes along a band and a slant and a few
// single pixels, and a mask of the pixels known from the start that leaves
// out some of the known ones.
struct Picture
{
    int w = 48, h = 40;
    std::vector<unsigned char> mask, image, initial;
    Picture()
    {
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        mask.assign(std::size_t(w) * h, 1);
        initial.assign(mask.size(), 1);
        image.resize(3 * mask.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                for (int c = 0; c < 3; ++c)
                    image[3 * i + c] = (unsigned char)(60 * ((x / 7 + y / 5 + c) % 4) + (next() % 3));
                if ((x >= 20 && x <= 22 && y >= 4 && y <= 30) || (x == y + 10 && y < 25) || next() % 200 == 0)
                    mask[i] = 0;
                if (!mask[i] || next() % 9 == 0) initial[i] = 0;
            }
    }
    Level level() const { return Level{w, h, mask.data(), image.data()}; }
};

} // namespace

TEST(LineWindowCost, ChunkedWeighingMatchesThePlainLoop)
{
    const Picture p;
    const Level L = p.level();
    int finite = 0, ruledOut = 0, tied = 0, partialOnly = 0, leftOut = 0, fixedCounts = 0;
    // The refinement's and the reduced search's instances for targets of two
    // groups and two chunks, and the refinement's for those of two groups and
    // three chunks (side 13, mostly with left-out pixels).
    auto fixedCost = [&L](int xs, int ys, const Target& t, int best, bool clamp, bool partial) {
        if (t.chunks == 3) {
            if (clamp)
                return t.leftOut ? windowCostOf<true, true, true, 2, 3>(L, xs, ys, t, best, partial)
                                 : windowCostOf<false, true, true, 2, 3>(L, xs, ys, t, best, partial);
            return t.leftOut ? windowCostOf<true, false, true, 2, 3>(L, xs, ys, t, best, partial)
                             : windowCostOf<false, false, true, 2, 3>(L, xs, ys, t, best, partial);
        }
        if (clamp)
            return t.leftOut ? windowCostOf<true, true, true, 2, 2>(L, xs, ys, t, best, partial)
                             : windowCostOf<false, true, true, 2, 2>(L, xs, ys, t, best, partial);
        return t.leftOut ? windowCostOf<true, false, true, 2, 2>(L, xs, ys, t, best, partial)
                         : windowCostOf<false, false, true, 2, 2>(L, xs, ys, t, best, partial);
    };
    // The window's own match at half-sizes 12 and 16 (no left-out pixels).
    auto windowMatch = [&L](int xs, int ys, const Target& t, int best, bool clamp, bool partial) {
        if (t.groups == 4)
            return clamp ? windowCostOf<false, true, true, 4, 5>(L, xs, ys, t, best, partial)
                         : windowCostOf<false, false, true, 4, 5>(L, xs, ys, t, best, partial);
        return clamp ? windowCostOf<false, true, true, 5, 7>(L, xs, ys, t, best, partial)
                     : windowCostOf<false, false, true, 5, 7>(L, xs, ys, t, best, partial);
    };
#if defined(LARKFEN_LINE_HAVE_WIDE)
    // The window's own match 32 bytes at a time (no partial weighing, no
    // left-out pixels): the general loop, and at half-sizes 12 and 16 the
    // fixed counts, which must agree with it.
    const bool wide = wideWeighing();
    int wideWeighed = 0;
    auto wideMatch = [&L](int xs, int ys, const Target& t, int best) {
        const int any = wideWindowCostOf(L, xs, ys, t, best);
        if (t.groups == 4 && t.wideChunks == 3) {
            EXPECT_EQ((wideWindowCostOf<4, 3>(L, xs, ys, t, best)), any);
        }
        if (t.groups == 5 && t.wideChunks == 4) {
            EXPECT_EQ((wideWindowCostOf<5, 4>(L, xs, ys, t, best)), any);
        }
        return any;
    };
    // And the default patch's two chunks as one of 32 bytes.
    auto widePair = [&L](int xs, int ys, const Target& t, int best, bool clamp, bool partial) {
        if (clamp)
            return t.leftOut ? widePairCostOf<true, true>(L, xs, ys, t, best, partial)
                             : widePairCostOf<false, true>(L, xs, ys, t, best, partial);
        return t.leftOut ? widePairCostOf<true, false>(L, xs, ys, t, best, partial)
                         : widePairCostOf<false, false>(L, xs, ys, t, best, partial);
    };
#else
    const bool wide = false;
    int wideWeighed = 0;
    auto wideMatch = [](int, int, const Target&, int) { return 0; };
    auto widePair = [](int, int, const Target&, int, bool, bool) { return 0; };
#endif
    // One target for all, as the tool keeps one: windows too narrow for
    // chunks come between wider ones.
    Target t;
    t.paired = true;
    t.wide = wide;
    for (int half : {4, 3, 4, 5, 6, 8, 12, 16})
        for (PointT<int> T : {PointT<int>(24, 20), PointT<int>(0, 0), PointT<int>(47, 39),
                              PointT<int>(21, 15), PointT<int>(3, 36), PointT<int>(45, 2)})
            for (int inner : {INT_MAX, half - 2}) {
                t.set(L, T, half, inner, inner == INT_MAX ? nullptr : p.initial.data());
                leftOut += t.leftOut;
                const bool fixed = t.groups == 2 && (t.chunks == 2 || t.chunks == 3);
                for (bool partial : {false, true})
                    for (bool clamp : {true, false})
                        for (int ys = clamp ? 0 : half; ys < (clamp ? L.h : L.h - half); ++ys)
                            for (int xs = clamp ? 0 : half; xs < (clamp ? L.w : L.w - half); ++xs) {
                                const int free = plainWindowCost(L, xs, ys, t, INT_MAX, clamp, partial);
                                ASSERT_EQ(windowCost(L, xs, ys, t, INT_MAX, clamp, partial), free)
                                    << half << " " << T.x << "," << T.y << " " << inner << " " << partial
                                    << clamp << " at " << xs << "," << ys;
                                fixedCounts += fixed;
                                const bool own = !t.leftOut && (half == 12 || half == 16);
                                const bool wideRows = wide && !t.leftOut && !partial && t.wideChunks > 0;
                                wideWeighed += wideRows;
                                if (wideRows) {
                                    ASSERT_EQ(wideMatch(xs, ys, t, INT_MAX), free)
                                        << "wide " << half << " " << T.x << "," << T.y << " " << clamp
                                        << " at " << xs << "," << ys;
                                }
                                if (own) {
                                    ASSERT_EQ(windowMatch(xs, ys, t, INT_MAX, clamp, partial), free)
                                        << "window " << half << " " << T.x << "," << T.y << " " << inner
                                        << " " << partial << clamp << " at " << xs << "," << ys;
                                }
                                if (fixed) {
                                    ASSERT_EQ(fixedCost(xs, ys, t, INT_MAX, clamp, partial), free)
                                        << "fixed counts " << T.x << "," << T.y << " " << inner << " "
                                        << partial << clamp << " at " << xs << "," << ys;
                                }
                                const bool pair = wide && t.groups == 2 && t.chunks == 2;
                                wideWeighed += pair;
                                if (pair) {
                                    ASSERT_EQ(widePair(xs, ys, t, INT_MAX, clamp, partial), free)
                                        << "wide pair " << T.x << "," << T.y << " " << inner << " " << partial
                                        << clamp << " at " << xs << "," << ys;
                                }
                                if (free == INT_MAX) {
                                    ++ruledOut;
                                    continue;
                                }
                                ++finite;
                                if (partial &&
                                    plainWindowCost(L, xs, ys, t, INT_MAX, clamp, false) == INT_MAX)
                                    ++partialOnly;
                                for (int best : {free, free + 1, free / 2 + 1}) {
                                    const int want = plainWindowCost(L, xs, ys, t, best, clamp, partial);
                                    tied += best == free && want == INT_MAX;
                                    ASSERT_EQ(windowCost(L, xs, ys, t, best, clamp, partial), want)
                                        << half << " " << T.x << "," << T.y << " " << inner << " " << partial
                                        << clamp << " at " << xs << "," << ys << " below " << best;
                                    if (wideRows) {
                                        ASSERT_EQ(wideMatch(xs, ys, t, best), want)
                                            << "wide " << half << " " << T.x << "," << T.y << " " << clamp
                                            << " at " << xs << "," << ys << " below " << best;
                                    }
                                    if (own) {
                                        ASSERT_EQ(windowMatch(xs, ys, t, best, clamp, partial), want)
                                            << "window " << half << " " << T.x << "," << T.y << " " << inner
                                            << " " << partial << " at " << xs << "," << ys << " below "
                                            << best;
                                    }
                                    if (pair) {
                                        ASSERT_EQ(widePair(xs, ys, t, best, clamp, partial), want)
                                            << "wide pair " << T.x << "," << T.y << " " << inner << " "
                                            << partial << " at " << xs << "," << ys << " below " << best;
                                    }
                                    if (fixed) {
                                        ASSERT_EQ(fixedCost(xs, ys, t, best, clamp, partial), want)
                                            << "fixed counts " << T.x << "," << T.y << " " << inner << " "
                                            << partial << " at " << xs << "," << ys << " below " << best;
                                    }
                                }
                            }
            }
    // Every branch was met: sources weighed and ruled out, sources only a
    // partial weighing takes, left-out pixels, and bounds a cost ties.
    EXPECT_GT(finite, 1000);
    EXPECT_GT(ruledOut, 1000);
    EXPECT_GT(partialOnly, 100);
    EXPECT_GT(leftOut, 10);
    EXPECT_GT(tied, 100);
    EXPECT_GT(fixedCounts, 1000);
    if (wide) {
        EXPECT_GT(wideWeighed, 1000);
    }
}
