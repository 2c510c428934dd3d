// The linear retouch walks the rasterised polyline; wherever it passes from
// an unselected pixel into the selection it fills the selected pixels around
// the line with patches taken from near the line, one every few points, each
// merged along a graph-cut seam. With "Gradient" a crossing that the line
// leaves again is also filled from its far end and the two fills are blended
// by the distance to the ends. On large images the sources are searched on a
// reduced copy, whose patches are as wide as the strip the line repaints;
// the strip is then assembled at full resolution from patches of the
// full-scale size, laid on the line first, each looked for again near the
// reduced-scale match and along the line and merged along its own seam, as
// copying the strip's wide squares whole showed their outlines. Only pixels
// that were filled or whose work bytes changed are written back; all others
// keep their stored samples.
#include "retouch/tools/LarkfenLine.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/MaxFlow.h"
#include "retouch/engine/WorkBufferAccess.h"
#include "retouch/tools/LarkfenToolOptions.h"
#include "retouch/tools/LineWindowCost.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

struct Isolation
{
    ProgressData& p;
    explicit Isolation(ProgressData& progress) : p(progress) { p.startIsolation(); }
    ~Isolation() { p.endIsolation(); }
};

int roundHalfAway(float v)
{
    return int(std::round(v));
}

// The polyline as a chain of neighbouring pixels, one per step along the
// longer axis of each segment.
std::vector<PointT<int>> rasterise(const std::vector<PointT<int>>& polyline)
{
    std::vector<PointT<int>> L;
    L.push_back(polyline.front());
    for (const PointT<int>& Q : polyline) {
        const PointT<int> A = L.back();
        if (Q == A) continue;
        const int dx = std::abs(Q.x - A.x), dy = std::abs(Q.y - A.y);
        const int sx = Q.x > A.x ? 1 : -1, sy = Q.y > A.y ? 1 : -1;
        if (dx >= dy) {
            const float slope = float(dy) / float(dx);
            for (int i = 1; i <= dx; ++i)
                L.emplace_back(A.x + sx * i, A.y + sy * roundHalfAway(float(i) * slope));
        } else {
            const float slope = float(dx) / float(dy);
            for (int i = 1; i <= dy; ++i)
                L.emplace_back(A.x + sx * roundHalfAway(float(i) * slope), A.y + sy * i);
        }
    }
    return L;
}

using namespace LineWindow;

// Neighbouring points share most of their centres; a centre met again
// cannot cost less than it did, so only its first visit is weighed. The
// stamps lie scattered over the work area beside the pixels weighed: two
// bytes each keep more of those in cache than four, and the clear they need
// once every 65535 starts costs nothing that shows.
struct Visits
{
    std::vector<std::uint16_t> stamp;
    std::uint16_t round = 0;
    void start(std::size_t size)
    {
        if (stamp.size() != size || ++round == 0) {
            stamp.assign(size, 0);
            round = 1;
        }
    }
    bool first(std::size_t i)
    {
        if (stamp[i] == round) return false;
        stamp[i] = round;
        return true;
    }
};

// A centre the search along the line would weigh: within r of a known
// candidate point, its window inside the level, itself known.
bool alongLine(const Level& L, const std::vector<PointT<int>>& points, int k, int r, PointT<int> c)
{
    if (c.x < k || c.y < k || c.x > L.w - 1 - k || c.y > L.h - 1 - k || !L.known(c.x, c.y)) return false;
    for (const PointT<int>& p : points)
        if (std::abs(c.x - p.x) <= r && std::abs(c.y - p.y) <= r && L.inside(p.x, p.y) && L.known(p.x, p.y))
            return true;
    return false;
}

// Sources near the known points of the line: every centre within r of a
// known candidate point whose window is fully known; the first lowest cost
// wins. With whole (at a reduced scale: per centre, whether its window holds
// only reduced pixels all of whose full-resolution pixels are known), the
// same pass also gives the best such centre, as a centre costs the same for
// either. Guesses (centres where the match likely lies) are weighed first
// and bound the others from the start, so that most centres are dropped
// after a row or two; a centre met before a guess may still tie with it
// and win, as it would in the plain order, so the result is the same.
// With FixedCounts, windows of the default half-size are weighed with the
// loops whose counts are fixed when compiled (the same costs).
template <bool FixedCounts = false>
bool searchAlongLine(const Level& L, const std::vector<PointT<int>>& points, int k, int r, PointT<int> T,
                     Visits& visits, Target& target, PointT<int>& result,
                     const unsigned char* whole = nullptr, PointT<int>* wholeResult = nullptr,
                     bool* wholeFound = nullptr, const std::vector<PointT<int>>& guesses = {})
{
    visits.start(std::size_t(L.w) * L.h);
    target.set(L, T, k);
    const bool fixed = FixedCounts && target.paired && target.groups == 2 && target.chunks == 2;
#if defined(LARKFEN_LINE_HAVE_WIDE)
    const bool widePair = fixed && wideWeighing();
#endif
    auto cost = [&](int xs, int ys, int bound) {
#if defined(LARKFEN_LINE_HAVE_WIDE)
        if (widePair) return widePairCostOf<false, false>(L, xs, ys, target, bound, false);
#endif
        return fixed ? windowCostOf<false, false, true, 2, 2>(L, xs, ys, target, bound, false)
                     : windowCost(L, xs, ys, target, bound, false);
    };
    int best = INT_MAX, bestWhole = INT_MAX;
    bool found = false;
    if (wholeFound) *wholeFound = false;
    struct Guess
    {
        std::size_t at;
        int cost;
        bool whole, passed;
    };
    std::vector<Guess> bounds;
    for (const PointT<int>& g : guesses) {
        if (!alongLine(L, points, k, r, g)) continue;
        const int c = cost(g.x, g.y, INT_MAX);
        const std::size_t at = std::size_t(g.y) * L.w + g.x;
        if (c != INT_MAX) bounds.push_back(Guess{at, c, whole && whole[at], false});
    }
    // The bounds a centre must stay under to take the place of the best so
    // far: a guess not yet passed in the order still loses a tie.
    auto limits = [&](int& all, int& wholeOnly) {
        all = best;
        wholeOnly = bestWhole;
        for (const Guess& g : bounds) {
            const int b = g.passed ? g.cost : g.cost + 1;
            all = std::min(all, b);
            if (g.whole) wholeOnly = std::min(wholeOnly, b);
        }
    };
    int limitAll = best, limitWhole = bestWhole;
    limits(limitAll, limitWhole);
    // best never exceeds bestWhole: once the one that is looked for is 0, nothing can fall.
    int& last = whole ? bestWhole : best;
    // The last point's square was looked at whole (or nothing is left to
    // fall): neighbouring points' squares overlap, and its centres are passed over.
    int pxa = 0, pxb = -1, pya = 0, pyb = -1;
    for (const PointT<int>& p : points) {
        if (!L.inside(p.x, p.y) || !L.known(p.x, p.y)) continue;
        const int xa = std::max(k, p.x - r), xb = std::min(L.w - 1 - k, p.x + r);
        const int ya = std::max(k, p.y - r), yb = std::min(L.h - 1 - k, p.y + r);
        for (int xs = xa; xs <= xb && last != 0; ++xs)
            for (int ys = ya; ys <= yb && last != 0; ++ys) {
                if (xs >= pxa && xs <= pxb && ys >= pya && ys <= pyb) {
                    ys = pyb;
                    continue;
                }
                const std::size_t at = std::size_t(ys) * L.w + xs;
                if (!L.known(xs, ys) || !visits.first(at)) continue;
                const bool isWhole = whole && whole[at];
                const int limit = isWhole ? limitWhole : limitAll;
                const int c = cost(xs, ys, limit);
                bool changed = false;
                if (c < limitAll) {
                    best = c;
                    result = PointT<int>(xs, ys);
                    found = changed = true;
                }
                if (isWhole && c < limitWhole) {
                    bestWhole = c;
                    *wholeResult = PointT<int>(xs, ys);
                    *wholeFound = changed = true;
                }
                for (Guess& g : bounds)
                    if (g.at == at) g.passed = changed = true;
                if (changed) limits(limitAll, limitWhole);
            }
        pxa = xa;
        pxb = xb;
        pya = ya;
        pyb = yb;
    }
    return found;
}

// Full-resolution refinement in the square of radius r around centre.
// With bound, only a cost below *bound counts, and the lowest found goes there.
// target holds the window to match. With visits, a centre already weighed
// since visits started is skipped: it cannot fall below the bound it set.
// With seen (only beside visits), the centres of that rectangle were all
// weighed since visits started: they are passed over without a look.
template <bool LeftOut, bool Chunked, int Groups = 0, int Chunks = 0>
bool refineOf(const Level& L, PointT<int> centre, int r, const Target& target, PointT<int>& result,
              int* bound, Visits* visits, bool partial, const RectT<int>* seen)
{
    int best = bound ? *bound : INT_MAX;
    bool found = false;
    for (int ys = std::max(0, centre.y - r); ys <= std::min(L.h - 1, centre.y + r); ++ys)
        for (int xs = std::max(0, centre.x - r); xs <= std::min(L.w - 1, centre.x + r); ++xs) {
            if (seen && seen->contains(xs, ys)) {
                xs = seen->right - 1;
                continue;
            }
            if (visits && !visits->first(std::size_t(ys) * L.w + xs)) continue;
            const int cost =
                windowCostInline<LeftOut, true, Chunked, Groups, Chunks>(L, xs, ys, target, best, partial);
            if (cost < best) {
                best = cost;
                result = PointT<int>(xs, ys);
                found = true;
            }
        }
    if (bound) *bound = best;
    return found;
}

#if defined(LARKFEN_LINE_HAVE_WIDE)
// refineOf's loop over wideWindowCost, for the window's own match on
// processors with AVX2: its rows are three to five times as wide as a
// patch's, and weighed 32 bytes at a time they take about half the steps.
template <int Groups = 0, int Chunks = 0>
__attribute__((target("avx2"))) bool refineWide(const Level& L, PointT<int> centre, int r,
                                                const Target& target, PointT<int>& result, int* bound,
                                                Visits* visits)
{
    int best = bound ? *bound : INT_MAX;
    bool found = false;
    for (int ys = std::max(0, centre.y - r); ys <= std::min(L.h - 1, centre.y + r); ++ys)
        for (int xs = std::max(0, centre.x - r); xs <= std::min(L.w - 1, centre.x + r); ++xs) {
            if (visits && !visits->first(std::size_t(ys) * L.w + xs)) continue;
            const int cost = wideWindowCost<Groups, Chunks>(L, xs, ys, target, best);
            if (cost < best) {
                best = cost;
                result = PointT<int>(xs, ys);
                found = true;
            }
        }
    if (bound) *bound = best;
    return found;
}

// refineOf's loop for the default patch over widePairCost, on processors with AVX2.
template <bool LeftOut>
__attribute__((target("avx2"))) bool refineWidePair(const Level& L, PointT<int> centre, int r,
                                                    const Target& target, PointT<int>& result, int* bound,
                                                    Visits* visits, bool partial, const RectT<int>* seen)
{
    int best = bound ? *bound : INT_MAX;
    bool found = false;
    for (int ys = std::max(0, centre.y - r); ys <= std::min(L.h - 1, centre.y + r); ++ys)
        for (int xs = std::max(0, centre.x - r); xs <= std::min(L.w - 1, centre.x + r); ++xs) {
            if (seen && seen->contains(xs, ys)) {
                xs = seen->right - 1;
                continue;
            }
            if (visits && !visits->first(std::size_t(ys) * L.w + xs)) continue;
            const int cost = widePairCost<LeftOut, true>(L, xs, ys, target, best, partial);
            if (cost < best) {
                best = cost;
                result = PointT<int>(xs, ys);
                found = true;
            }
        }
    if (bound) *bound = best;
    return found;
}
#endif

// The loop of the target's case, as windowCost would choose it.
bool refine(const Level& L, PointT<int> centre, int r, const Target& target, PointT<int>& result,
            int* bound = nullptr, Visits* visits = nullptr, bool partial = false,
            const RectT<int>* seen = nullptr)
{
    if (target.chunks == 0)
        return target.leftOut
                   ? refineOf<true, false>(L, centre, r, target, result, bound, visits, partial, seen)
                   : refineOf<false, false>(L, centre, r, target, result, bound, visits, partial, seen);
    // The patches' windows of the default half-size (two groups, two chunks)
    // take a loop of fixed trip counts, which reads the paired mask bits: a
    // target laid out without them takes the general loop.
    if (target.paired && target.groups == 2 && target.chunks == 2) {
#if defined(LARKFEN_LINE_HAVE_WIDE)
        if (wideWeighing())
            return target.leftOut
                       ? refineWidePair<true>(L, centre, r, target, result, bound, visits, partial, seen)
                       : refineWidePair<false>(L, centre, r, target, result, bound, visits, partial, seen);
#endif
        return target.leftOut
                   ? refineOf<true, true, 2, 2>(L, centre, r, target, result, bound, visits, partial, seen)
                   : refineOf<false, true, 2, 2>(L, centre, r, target, result, bound, visits, partial, seen);
    }
    // The patches matched on two more rings (side 13), most of them with left-out pixels.
    if (target.paired && target.groups == 2 && target.chunks == 3)
        return target.leftOut
                   ? refineOf<true, true, 2, 3>(L, centre, r, target, result, bound, visits, partial, seen)
                   : refineOf<false, true, 2, 3>(L, centre, r, target, result, bound, visits, partial, seen);
#if defined(LARKFEN_LINE_HAVE_WIDE)
    // The window's own match, with its counts fixed at the scales of 24 and
    // 42 MP (half-sizes 12 and 16).
    if (target.wide && target.wideChunks > 0 && !target.leftOut && !partial && !seen) {
        if (target.groups == 4 && target.wideChunks == 3)
            return refineWide<4, 3>(L, centre, r, target, result, bound, visits);
        if (target.groups == 5 && target.wideChunks == 4)
            return refineWide<5, 4>(L, centre, r, target, result, bound, visits);
        return refineWide(L, centre, r, target, result, bound, visits);
    }
#endif
    // And the window's own match at the scales of 24 and 42 MP (half-sizes 12 and 16).
    if (!target.leftOut && target.groups == 4 && target.chunks == 5)
        return refineOf<false, true, 4, 5>(L, centre, r, target, result, bound, visits, partial, seen);
    if (!target.leftOut && target.groups == 5 && target.chunks == 7)
        return refineOf<false, true, 5, 7>(L, centre, r, target, result, bound, visits, partial, seen);
    return target.leftOut ? refineOf<true, true>(L, centre, r, target, result, bound, visits, partial, seen)
                          : refineOf<false, true>(L, centre, r, target, result, bound, visits, partial, seen);
}

// The buffers of one fill direction.
struct Fill
{
    // coarseWhole: per reduced pixel, whether all the full-resolution pixels
    // under it are known; wholeRows and wholeWindows: whether they all are
    // along the row of half-size zone, and over the square, around it.
    std::vector<unsigned char> known, image, coarseKnown, coarseImage, coarseWhole, wholeRows, wholeWindows;
    // Per reduced pixel, the sums of the colours and the count of the known
    // pixels under it, so that a fill changes them by what it changed.
    std::vector<int> sums;
    MaxFlow seam;
    // The last reduced target and its matches: the next target's matches
    // mostly lie as far from it.
    PointT<int> lastTarget;
    std::vector<PointT<int>> lastFound;
};

class LineRetouch
{
public:
    LineRetouch(LarkfenEngineData& filter, ProgressData& progress) : f(filter), progress(progress) {}

    // False when stopped or when no source was found (nothing written).
    bool run(const std::vector<PointT<int>>& polyline);

private:
    bool stopped() const { return progress.stop.load(std::memory_order_relaxed); }
    std::size_t at(int x, int y) const { return std::size_t(y) * w + x; }
    bool knownInitial(PointT<int> p) const
    {
        return p.x < 0 || p.y < 0 || p.x >= w || p.y >= h || known0[at(p.x, p.y)];
    }
    void progressTo(int m);
    void downsample(Fill& fill, int x0, int y0, int x1, int y1);
    void setReduced(Fill& fill, int X, int Y);
    void keepWindow(const Fill& fill, PointT<int> C);
    void updateReduced(Fill& fill, PointT<int> C);
    void refreshWhole(Fill& fill, int X0, int Y0, int X1, int Y1);
    void setBand();
    bool refineAround(const Level& full, PointT<int> centre, int r, PointT<int>& source) const;
    PointT<int> reducedTarget(PointT<int> C) const;
    bool findSource(Fill& fill, PointT<int> C, PointT<int>& source);
    bool findReduced(Fill& fill, PointT<int> C, std::vector<PointT<int>>& found);
    void placePatch(Fill& fill, PointT<int> C, PointT<int> S);
    void copyPatch(Fill& fill, PointT<int> C, PointT<int> S, int k, const RectT<int>& rect);
    bool assemble(Fill& fill, int index, const std::vector<PointT<int>>& found);
    bool fillAt(Fill& fill, int index);
    bool forwardFill(int i, int& m, bool& farFound, int& farIndex);
    bool backwardFill(int k);
    void takeWindow(const Fill& fill, PointT<int> centre);
    void combine(int entry, bool farFound, int farIndex);

    LarkfenEngineData& f;
    ProgressData& progress;
    std::vector<PointT<int>> L, coarseL, matches, guesses;
    int n = 0;
    int s = 1, e = 0, P = 1, q = 1, half = 0, dw = 0, dh = 0;
    int zone = 0, searchRadius = 0;
    bool gradient = true;
    int left = 0, top = 0, w = 0, h = 0;
    int reported = 0;
    std::vector<unsigned char> map, known0, result, original, patchBuffer;
    std::vector<int> columns;                // the reduction's column sums of one row of windows
    std::vector<unsigned char> windowBefore; // the known mask and colours of the window before its fill
    std::vector<int> blockedRows;            // per column, the pixels not wholly known in a sliding window
    // Per reduced row, the first and last reduced pixel the reduced search can read.
    std::vector<int> bandLo, bandHi;
    // Per row, the first and last pixel a window around a point of the line covers:
    // no fill writes a pixel beyond them.
    std::vector<int> rowLo, rowHi;
    Visits visits, tileVisits;
    // The window's own match has a target of its own: sharing the patches'
    // would resize and clear its buffers twice a window.
    Target target, windowTarget;
    Fill fwd, bwd;
};

void LineRetouch::progressTo(int m)
{
    if (m > reported) {
        progress.addStep(m - reported);
        reported = m;
    }
}

// A coarse pixel's colour is the mean of the known pixels of its window only:
// the selected pixels still hold the damage the line replaces, and averaged
// in, they would make the coarse search pick sources that look like it. Its
// colour is never read when no pixel of the window is known. Only the
// reduced pixels of the band around the line are made (see setBand).
void LineRetouch::downsample(Fill& fill, int x0, int y0, int x1, int y1)
{
    if (s <= 1) return;
    const int t = (s + 1) / 2;
    const int X0 = std::max(0, (x0 + half) / s), X1 = std::min(dw - 1, (x1 + half) / s);
    const int Y0 = std::max(0, (y0 + half) / s), Y1 = std::min(dh - 1, (y1 + half) / s);
    for (int Y = Y0; Y <= Y1; ++Y) {
        const int ya = std::max(0, Y * s - t), yb = std::min(h - 1, Y * s + t);
        const int Xa = std::max(X0, bandLo[std::size_t(Y)]), Xb = std::min(X1, bandHi[std::size_t(Y)]);
        if (ya > yb || Xa > Xb) continue;
        // The windows overlap: each row of them sums its columns once, and
        // each window adds its columns' sums.
        const int ca = std::max(0, Xa * s - t), cb = std::min(w - 1, Xb * s + t);
        columns.resize(4 * std::size_t(cb - ca + 1));
        for (int x = ca; x <= cb; ++x) {
            int sum0 = 0, sum1 = 0, sum2 = 0, count = 0;
            const unsigned char* kn = &fill.known[at(x, ya)];
            const unsigned char* px = &fill.image[3 * at(x, ya)];
            for (int y = ya; y <= yb; ++y, kn += w, px += 3 * std::size_t(w))
                if (*kn) {
                    sum0 += px[0];
                    sum1 += px[1];
                    sum2 += px[2];
                    ++count;
                }
            int* col = &columns[4 * std::size_t(x - ca)];
            col[0] = sum0;
            col[1] = sum1;
            col[2] = sum2;
            col[3] = count;
        }
        for (int X = Xa; X <= Xb; ++X) {
            const int xa = std::max(0, X * s - t), xb = std::min(w - 1, X * s + t);
            int* sum = &fill.sums[4 * (std::size_t(Y) * dw + X)];
            std::fill_n(sum, 4, 0);
            for (int x = xa; x <= xb; ++x) {
                const int* col = &columns[4 * std::size_t(x - ca)];
                sum[0] += col[0];
                sum[1] += col[1];
                sum[2] += col[2];
                sum[3] += col[3];
            }
            setReduced(fill, X, Y);
        }
    }
    refreshWhole(fill, X0, Y0, X1, Y1);
}

void LineRetouch::setReduced(Fill& fill, int X, int Y)
{
    const int t = (s + 1) / 2;
    const int count = (std::min(w - 1, X * s + t) - std::max(0, X * s - t) + 1) *
                      (std::min(h - 1, Y * s + t) - std::max(0, Y * s - t) + 1);
    const std::size_t o = std::size_t(Y) * dw + X;
    const int* sum = &fill.sums[4 * o];
    const int known = sum[3];
    for (int c = 0; c < 3; ++c)
        fill.coarseImage[3 * o + c] = known ? static_cast<unsigned char>((sum[c] + known / 2) / known) : 0;
    fill.coarseKnown[o] = static_cast<unsigned char>((known + count / 2) / count);
    fill.coarseWhole[o] = known == count;
}

// A fill changes only the pixels of its window: they are kept before it,
// and the reduced pixels over them change by the difference.
void LineRetouch::keepWindow(const Fill& fill, PointT<int> C)
{
    const int x0 = std::max(0, C.x - e), x1 = std::min(w - 1, C.x + e);
    const int y0 = std::max(0, C.y - e), y1 = std::min(h - 1, C.y + e);
    const std::size_t side = std::size_t(x1 - x0 + 1);
    windowBefore.resize(4 * side * std::size_t(y1 - y0 + 1));
    unsigned char* out = windowBefore.data();
    for (int y = y0; y <= y1; ++y, out += 4 * side) {
        std::copy_n(&fill.known[at(x0, y)], side, out);
        std::copy_n(&fill.image[3 * at(x0, y)], 3 * side, out + side);
    }
}

void LineRetouch::updateReduced(Fill& fill, PointT<int> C)
{
    const int t = (s + 1) / 2;
    const int x0 = std::max(0, C.x - e), x1 = std::min(w - 1, C.x + e);
    const int y0 = std::max(0, C.y - e), y1 = std::min(h - 1, C.y + e);
    const std::size_t side = std::size_t(x1 - x0 + 1);
    // The reduced pixels whose windows hold pixel v: those within t of it at the full scale.
    auto first = [this, t](int v) { return v - t <= 0 ? 0 : (v - t + s - 1) / s; };
    const unsigned char* before = windowBefore.data();
    for (int y = y0; y <= y1; ++y, before += 4 * side)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = at(x, y), j = std::size_t(x - x0);
            // Most of the window is as it was: sixteen pixels alike are passed over at once.
            if (x + 16 <= x1 + 1 && std::memcmp(before + j, &fill.known[i], 16) == 0 &&
                std::memcmp(before + side + 3 * j, &fill.image[3 * i], 48) == 0) {
                x += 15;
                continue;
            }
            const int was = before[j] != 0, is = fill.known[i] != 0;
            const unsigned char* a = before + side + 3 * j;
            const unsigned char* b = &fill.image[3 * i];
            if (was == is && (!is || (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]))) continue;
            const int d[4] = {is * b[0] - was * a[0], is * b[1] - was * a[1], is * b[2] - was * a[2],
                              is - was};
            for (int Y = first(y); Y <= std::min(dh - 1, (y + t) / s); ++Y)
                for (int X = first(x); X <= std::min(dw - 1, (x + t) / s); ++X) {
                    int* sum = &fill.sums[4 * (std::size_t(Y) * dw + X)];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += d[c];
                }
        }
    const int X0 = first(x0), X1 = std::min(dw - 1, (x1 + t) / s);
    const int Y0 = first(y0), Y1 = std::min(dh - 1, (y1 + t) / s);
    for (int Y = Y0; Y <= Y1; ++Y)
        for (int X = std::max(X0, bandLo[std::size_t(Y)]); X <= std::min(X1, bandHi[std::size_t(Y)]); ++X)
            setReduced(fill, X, Y);
    refreshWhole(fill, X0, Y0, X1, Y1);
}

// The whole-window flags of the centres whose square meets the reduced
// pixels X0..X1, Y0..Y1, by rows and then by columns, each from a count of
// the pixels not wholly known that slides along. Flags outside the band may
// be stale: a flag the search reads counts only pixels of the band.
void LineRetouch::refreshWhole(Fill& fill, int X0, int Y0, int X1, int Y1)
{
    const int k = zone;
    int xa = std::max(0, X0 - k), xb = std::min(dw - 1, X1 + k);
    for (int Y = Y0; Y <= Y1; ++Y) {
        const int Xa = std::max(xa, bandLo[std::size_t(Y)]), Xb = std::min(xb, bandHi[std::size_t(Y)]);
        if (Xa > Xb) continue;
        const unsigned char* whole = &fill.coarseWhole[std::size_t(Y) * dw];
        unsigned char* rows = &fill.wholeRows[std::size_t(Y) * dw];
        int blocked = 0;
        for (int x = std::max(0, Xa - k); x <= std::min(dw - 1, Xa + k); ++x)
            blocked += !whole[x];
        for (int X = Xa; X <= Xb; ++X) {
            rows[X] = blocked == 0;
            if (X - k >= 0) blocked -= !whole[X - k];
            if (X + k + 1 <= dw - 1) blocked += !whole[X + k + 1];
        }
    }
    const int ya = std::max(0, Y0 - k), yb = std::min(dh - 1, Y1 + k);
    int ua = xb, ub = xa; // the columns of the band along those rows
    for (int Y = ya; Y <= yb; ++Y) {
        ua = std::min(ua, std::max(xa, bandLo[std::size_t(Y)]));
        ub = std::max(ub, std::min(xb, bandHi[std::size_t(Y)]));
    }
    if (ua > ub) return;
    xa = ua;
    xb = ub;
    blockedRows.assign(std::size_t(xb - xa + 1), 0);
    for (int y = std::max(0, ya - k); y <= std::min(dh - 1, ya + k); ++y)
        for (int X = xa; X <= xb; ++X)
            blockedRows[std::size_t(X - xa)] += !fill.wholeRows[std::size_t(y) * dw + X];
    for (int Y = ya; Y <= yb; ++Y) {
        const int Xa = std::max(xa, bandLo[std::size_t(Y)]), Xb = std::min(xb, bandHi[std::size_t(Y)]);
        for (int X = Xa; X <= Xb; ++X)
            fill.wholeWindows[std::size_t(Y) * dw + X] = blockedRows[std::size_t(X - xa)] == 0;
        if (Y - k >= 0)
            for (int X = xa; X <= xb; ++X)
                blockedRows[std::size_t(X - xa)] -= !fill.wholeRows[std::size_t(Y - k) * dw + X];
        if (Y + k + 1 <= dh - 1)
            for (int X = xa; X <= xb; ++X)
                blockedRows[std::size_t(X - xa)] += !fill.wholeRows[std::size_t(Y + k + 1) * dw + X];
    }
}

// The reduced pixels the coarse search and the reduced targets can read: a
// centre lies within the search radius of a point of the reduced line, its
// window and its whole-window flag reach half-size further, and the flags
// of those centres are made from the pixels another half-size away: per
// reduced row, the span of the pixels within half-size + radius of a point
// of the reduced line or of a reduced target.
void LineRetouch::setBand()
{
    const int B = zone + searchRadius;
    bandLo.assign(std::size_t(dh), dw);
    bandHi.assign(std::size_t(dh), -1);
    auto add = [&](PointT<int> p) {
        for (int Y = std::max(0, p.y - B); Y <= std::min(dh - 1, p.y + B); ++Y) {
            bandLo[std::size_t(Y)] = std::min(bandLo[std::size_t(Y)], std::max(0, p.x - B));
            bandHi[std::size_t(Y)] = std::max(bandHi[std::size_t(Y)], std::min(dw - 1, p.x + B));
        }
    };
    for (const PointT<int>& p : coarseL)
        if (p.x >= 0 && p.y >= 0 && p.x < dw && p.y < dh) add(p);
    for (const PointT<int>& p : L)
        if (p.x >= 0 && p.y >= 0 && p.x < w && p.y < h) add(reducedTarget(p));
}

// Every centre within r of centre, r doubling until one is usable. Doubling
// ends once it covers the whole work area: no fully known window exists
// anywhere then.
bool LineRetouch::refineAround(const Level& full, PointT<int> centre, int r, PointT<int>& source) const
{
    const int cover = std::max(w, h);
    for (;; r *= 2) {
        if (refine(full, centre, r, target, source)) return true;
        if (r >= cover) return false;
    }
}

bool LineRetouch::findSource(Fill& fill, PointT<int> C, PointT<int>& source)
{
    const Level full{w, h, fill.known.data(), fill.image.data()};
    return searchAlongLine(full, L, zone, searchRadius, C, visits, target, source);
}

// Two matches at the reduced scale: one among the reduced pixels of which at
// least half are known, one among those wholly known. Near a thin scratch the
// first may lie on it, where the reduced pixels average the damage away and
// no full-resolution patch can be copied; the second keeps off it.
bool LineRetouch::findReduced(Fill& fill, PointT<int> C, std::vector<PointT<int>>& found)
{
    const PointT<int> T = reducedTarget(C);
    found.clear();
    PointT<int> b, c;
    bool wholeFound = false;
    const Level coarse{dw, dh, fill.coarseKnown.data(), fill.coarseImage.data()};
    guesses.clear();
    for (const PointT<int>& g : fill.lastFound)
        guesses.emplace_back(g.x + T.x - fill.lastTarget.x, g.y + T.y - fill.lastTarget.y);
    if (!searchAlongLine<true>(coarse, coarseL, zone, searchRadius, T, visits, target, b,
                               fill.wholeWindows.data(), &c, &wholeFound, guesses))
        return false;
    found.push_back(b);
    if (wholeFound && c != b) found.push_back(c);
    fill.lastTarget = T;
    fill.lastFound = found;
    return true;
}

PointT<int> LineRetouch::reducedTarget(PointT<int> C) const
{
    return PointT<int>(std::min(dw - 1, (C.x + half) / s), std::min(dh - 1, (C.y + half) / s));
}

void LineRetouch::placePatch(Fill& fill, PointT<int> C, PointT<int> S)
{
    copyPatch(fill, C, S, e, RectT<int>(C.x - e, C.y - e, C.x + e + 1, C.y + e + 1));
}

// The patch of half-size k from source centre S onto target centre C, over
// the part of its square that lies in rect (inside the work area).
void LineRetouch::copyPatch(Fill& fill, PointT<int> C, PointT<int> S, int k, const RectT<int>& rect)
{
    const int side = 2 * k + 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            int sx = std::clamp(S.x - k + i, 0, w - 1), sy = std::clamp(S.y - k + j, 0, h - 1);
            // A source pixel still to fill lies where the target's is known:
            // the patch keeps the target's there, whichever side the seam takes.
            if (!fill.known[at(sx, sy)]) {
                sx = std::clamp(C.x - k + i, 0, w - 1);
                sy = std::clamp(C.y - k + j, 0, h - 1);
            }
            std::copy_n(&fill.image[3 * at(sx, sy)], 3, &patchBuffer[3 * (std::size_t(j) * side + i)]);
        }
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            fill.known[at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1))] = 1;
    // The pixels still to fill hold the damage the line replaces, and the
    // seam weighs every pixel of the overlap: they take the patch anyway, so
    // they take it first and the damage cannot steer the cut.
    const unsigned char* marks = fill.seam.marks();
    for (int y = std::max(0, rect.top); y < std::min(h, rect.bottom); ++y)
        for (int x = std::max(0, rect.left); x < std::min(w, rect.right); ++x)
            if (marks[at(x, y)] == 0)
                std::copy_n(&patchBuffer[3 * (std::size_t(y - C.y + k) * side + (x - C.x + k))], 3,
                            &fill.image[3 * at(x, y)]);
    fill.seam.patch(PointT<int>(rect.left - (C.x - k), rect.top - (C.y - k)),
                    PointT<int>(rect.left, rect.top), SizeT<int>(rect.width(), rect.height()));
}

// The window of half-size e around C, which the line repaints, assembled from
// patches of the full-scale half-size: the reduced-scale match says where to
// copy from, and each patch's source is looked for again at full resolution
// in a small window around the point that lies from its own centre as the
// match lies from the reduced target. Patches with the most known pixels go
// first, so that each is matched on what is already there.
bool LineRetouch::assemble(Fill& fill, int index, const std::vector<PointT<int>>& found)
{
    const PointT<int> C = L[index];
    const Level full{w, h, fill.known.data(), fill.image.data()};
    // Along a slanted line the part filled so far runs beside each patch, and
    // a source moved along the line matches the patch's filled pixels with
    // the same output continued: copied, it carries one colour down the whole
    // line, a pale or dark streak on smooth pictures. There a pixel a patch
    // fills comes from one known from the start; the fill's output is copied
    // only onto pixels already known. (Along rows and columns the same rule
    // drew steps at the slanted edges of bands across 5- and 7-px columns.)
    const PointT<int> before = L[std::max(0, index - zone - 1)], after = L[std::min(n - 1, index + zone + 1)];
    const bool slanted = before.x != after.x && before.y != after.y;
    const Level sources{w, h, slanted ? known0.data() : fill.known.data(), fill.image.data()};
    const PointT<int> T = reducedTarget(C);
    std::vector<PointT<int>> shifts;
    for (const PointT<int>& b : found)
        shifts.emplace_back(s * (b.x - T.x), s * (b.y - T.y));
    // The whole window's own full-resolution match: where the patches keep
    // its offset they join as the one square would, which hard straight
    // edges in the picture need; a patch leaves it only for a source that
    // fits it clearly better.
    PointT<int> whole;
    int wholeCost = INT_MAX;
    windowTarget.set(full, C, e);
    tileVisits.start(std::size_t(w) * h);
    for (const PointT<int>& shift : shifts)
        refine(full, PointT<int>(C.x + shift.x, C.y + shift.y), (s + 1) / 2, windowTarget, whole, &wholeCost,
               &tileVisits);
    const PointT<int> kept(whole.x - C.x, whole.y - C.y);
    // The reduced match is only as good as what the reduced copy still shows:
    // detail it averages away (grain, stems a few pixels wide) can put the
    // best full-resolution source a reduced pixel from where it points, beyond
    // the half pixel its rounding alone leaves; at a scale of 3 even two (on
    // the scratches measured, one cost photographs up to 4 dB there, two cost
    // them at the other scales).
    const int radius = s + (s == 3 ? 2 : 1);
    const int x0 = std::max(0, C.x - e), x1 = std::min(w - 1, C.x + e);
    const int y0 = std::max(0, C.y - e), y1 = std::min(h - 1, C.y + e);
    // Centres k + 1 apart, one of them on the window's own centre m (on the
    // line) and the outer ones flush with the window's sides: a patch that
    // straddles the line sees the known pixels on both sides of it, where
    // one laid from the window's corner may see only one side and carry its
    // colour along the line.
    auto centres = [this](int a, int b, int m) {
        std::vector<int> c;
        if (b - a < 2 * zone) return std::vector<int>{(a + b) / 2};
        const int step = zone + 1;
        int v = std::clamp(m, a + zone, b - zone);
        while (v - step - zone >= a)
            v -= step;
        if (v - zone > a) c.push_back(a + zone);
        for (; v + zone <= b; v += step)
            c.push_back(v);
        if (c.back() + zone < b) c.push_back(b - zone);
        return c;
    };
    // From scale 3 up the window holds several line points a patch apart,
    // and a slanted line passes the grid's centres by: patches on the line
    // points come first. At scale 2 the window is two patches wide and its
    // centre's patch already lies on the line; there the grid's patches
    // beside a row or column scratch, which see the picture past both its
    // sides, place an edge that crosses it, while patches on the line see
    // little more than what the fill drew before them and continue it. That
    // is right only where the damage runs along the line, a stem lying in
    // the scratch: where the window's own match lies along the line too.
    const bool alongRowOrColumn =
        !slanted && wholeCost != INT_MAX && (before.x == after.x ? kept.x : kept.y) == 0;
    std::vector<PointT<int>> tiles;
    // The line moves one pixel per point: only points within e of index can lie in the window.
    if (s >= 3 || (s == 2 && alongRowOrColumn))
        for (int j = std::max(0, index - e); j <= std::min(n - 1, index + e); ++j)
            if (j % (zone + 1) == 0 && L[j].x >= x0 && L[j].y >= y0 && L[j].x <= x1 && L[j].y <= y1)
                tiles.push_back(L[j]);
    const std::size_t onLine = tiles.size();
    for (int cy : centres(y0, y1, C.y))
        for (int cx : centres(x0, x1, C.x))
            tiles.emplace_back(cx, cy);
    std::vector<unsigned char> done(tiles.size(), 0);
    auto rectOf = [&](PointT<int> c) {
        return RectT<int>(std::max(x0, c.x - zone), std::max(y0, c.y - zone), std::min(x1, c.x + zone) + 1,
                          std::min(y1, c.y + zone) + 1);
    };
    for (;;) {
        int best = -1, bestKnown = -1;
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            if (done[t]) continue;
            const RectT<int> r = rectOf(tiles[t]);
            bool unknown = false;
            for (int y = r.top; y < r.bottom && !unknown; ++y) {
                const unsigned char* row = &fill.known[at(r.left, y)];
                unknown = std::memchr(row, 0, std::size_t(r.width())) != nullptr;
            }
            if (!unknown) {
                done[t] = 1;
                continue;
            }
            int known = 0;
            for (int dy = -zone; dy <= zone; ++dy)
                for (int dx = -zone; dx <= zone; ++dx)
                    known += full.known(std::clamp(tiles[t].x + dx, 0, w - 1),
                                        std::clamp(tiles[t].y + dy, 0, h - 1));
            // Patches on the line, then patches whose centre is still to
            // fill, before those that only graze what is left: a patch laid
            // first is matched on the most of what lies around it, but one
            // that grazes the selection repaints known pixels far from it.
            const int side = 2 * zone + 1;
            known += side * side * ((t < onLine ? 2 : 0) + (fill.known[at(tiles[t].x, tiles[t].y)] ? 0 : 1));
            if (known > bestKnown) {
                bestKnown = known;
                best = int(t);
            }
        }
        if (best < 0) break;
        done[best] = 1;
        const PointT<int> c = tiles[best];
        // The kept offset, unless a source near one of the matches costs less
        // than four fifths of it; then the lowest, the first match's on ties.
        PointT<int> S;
        int lowest = INT_MAX;
        target.set(full, c, zone);
        // A patch that reaches past the pixels filled so far (the next on a
        // wide scratch) may see only an edge column on either side, on which
        // a band's wrong continuation costs what the right one does, and
        // carries that band down the line: it is matched on two more rings
        // of the pixels known from the start.
        const int square = (2 * zone + 1) * (2 * zone + 1);
        if (3 * target.knownCount < square) target.set(full, c, zone + 2, zone, known0.data());
        // The matches' squares overlap each other and hold the kept source.
        // A patch on a slanted line still has several line points to fill,
        // and a source just beside it along the damage (the continuation of
        // stems that cross it) has those in its square where the patch's
        // own are known: such a source is weighed on the rest, as requiring
        // it wholly known left only sources six pixels away or more.
        tileVisits.start(std::size_t(w) * h);
        if (wholeCost != INT_MAX && refine(sources, PointT<int>(c.x + kept.x, c.y + kept.y), 0, target, S,
                                           &lowest, &tileVisits, true))
            lowest = int((long long)lowest * 4 / 5);
        for (const PointT<int>& shift : shifts)
            refine(sources, PointT<int>(c.x + shift.x, c.y + shift.y), radius, target, S, &lowest,
                   &tileVisits, true);
        // And the sources the full-scale fill weighs: the patch moved along
        // the line by the offset of a known line point near the window, within
        // the search radius. Detail the reduced copy loses (a stem that
        // starts in the window) may match no source near the reduced match,
        // while the line's own course, which the user drew along the damage,
        // shows where its continuation lies.
        // A patch on the line whose centre is still to fill knows none of
        // the line's pixels at its centre, only the picture beside the
        // damage: moved far along the line, a source beside which the same
        // picture lies may hold something else on the line (a stem where
        // sky runs on), which it copies there and the next patches continue.
        // Such a patch is moved no further than the window and its own
        // square reach, where the window's known pixels vouch for the course.
        // At scale 2 patches lie on the line only where the window's own
        // match runs along it, which vouches for it already.
        const int reach = s >= 3 && best < int(onLine) && !fill.known[at(c.x, c.y)] ? e + zone : 2 * e;
        // Neighbouring points' squares overlap: the last square's centres are passed over.
        RectT<int> last;
        bool lastSet = false;
        for (int j = std::max(0, index - reach); j <= std::min(n - 1, index + reach); ++j) {
            const PointT<int> p = L[j];
            if (!full.inside(p.x, p.y) || !full.known(p.x, p.y)) continue;
            const PointT<int> m(c.x + p.x - C.x, c.y + p.y - C.y);
            refine(sources, m, searchRadius, target, S, &lowest, &tileVisits, true,
                   lastSet ? &last : nullptr);
            last = RectT<int>(m.x - searchRadius, m.y - searchRadius, m.x + searchRadius + 1,
                              m.y + searchRadius + 1);
            lastSet = true;
        }
        if (lowest == INT_MAX &&
            !refineAround(full, PointT<int>(c.x + shifts[0].x, c.y + shifts[0].y), s / 2 + 1, S))
            return false;
        copyPatch(fill, c, S, zone, rectOf(c));
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            fill.known[at(x, y)] = 1;
    return true;
}

bool LineRetouch::fillAt(Fill& fill, int index)
{
    const PointT<int> C = L[index];
    if (s == 1) {
        PointT<int> S;
        if (!findSource(fill, C, S)) return false;
        placePatch(fill, C, S);
    } else {
        std::vector<PointT<int>>& found = matches;
        keepWindow(fill, C);
        if (!findReduced(fill, C, found) || !assemble(fill, index, found)) return false;
        updateReduced(fill, C);
    }
    return true;
}

bool LineRetouch::forwardFill(int i, int& m, bool& farFound, int& farIndex)
{
    farFound = false;
    for (;;) {
        if (stopped() || !fillAt(fwd, i)) return false;
        m = i + 1;
        bool end = false;
        for (int k = 1; k <= q; ++k) {
            if (m >= n) {
                end = true;
                break;
            }
            if (knownInitial(L[m - 1]) && knownInitial(L[m])) {
                farFound = true;
                farIndex = m - 1;
                break;
            }
            if (k == q) break;
            ++m;
        }
        progressTo(std::min(m, n));
        i = m;
        if (end || farFound || knownInitial(L[m])) return true;
    }
}

bool LineRetouch::backwardFill(int k)
{
    PointT<int> current = L[k];
    do {
        if (stopped() || !fillAt(bwd, k)) return false;
        for (int step = 0; step < q && k > 0; ++step) {
            --k;
            if (knownInitial(L[k])) break;
        }
        current = L[k];
        progressTo(2 * n - k);
    } while (!knownInitial(current) && k > 0);
    return true;
}

void LineRetouch::takeWindow(const Fill& fill, PointT<int> centre)
{
    for (int y = std::max(0, centre.y - e); y <= std::min(h - 1, centre.y + e); ++y)
        for (int x = std::max(0, centre.x - e); x <= std::min(w - 1, centre.x + e); ++x) {
            const std::size_t i = at(x, y);
            if (known0[i]) std::copy(&fill.image[3 * i], &fill.image[3 * i + 3], &result[3 * i]);
        }
}

void LineRetouch::combine(int entry, bool farFound, int farIndex)
{
    const PointT<int> B = L[entry];
    if (!farFound || !gradient) {
        takeWindow(fwd, B);
        for (int y = 0; y < h; ++y)
            for (int x = rowLo[std::size_t(y)]; x <= rowHi[std::size_t(y)]; ++x) {
                const std::size_t i = at(x, y);
                if (fwd.known[i] && !known0[i]) {
                    std::copy(&fwd.image[3 * i], &fwd.image[3 * i + 3], &result[3 * i]);
                    known0[i] = 1;
                }
            }
        return;
    }
    const PointT<int> E = L[farIndex];
    takeWindow(fwd, B);
    takeWindow(bwd, E);
    const bool same = E == B;
    for (int y = 0; y < h; ++y)
        for (int x = rowLo[std::size_t(y)]; x <= rowHi[std::size_t(y)]; ++x) {
            const std::size_t i = at(x, y);
            if (known0[i] || !fwd.known[i] || !bwd.known[i]) continue;
            float wE = 0.5f, wB = 0.5f;
            if (!same) {
                const float d1 = std::sqrt(float((x - B.x) * (x - B.x) + (y - B.y) * (y - B.y)));
                const float d2 = std::sqrt(float((x - E.x) * (x - E.x) + (y - E.y) * (y - E.y)));
                wE = d1 / (d1 + d2);
                wB = 1.0f - wE;
            }
            for (int c = 0; c < 3; ++c) {
                const float v = float(fwd.image[3 * i + c]) * wB + float(bwd.image[3 * i + c]) * wE;
                result[3 * i + c] = static_cast<unsigned char>(std::clamp(std::round(v), 0.0f, 255.0f));
            }
            known0[i] = 1;
        }
}

bool LineRetouch::run(const std::vector<PointT<int>>& polyline)
{
    L = rasterise(polyline);
    n = int(L.size());
    if (n < 2) return false;
    progress.setEstimate(2 * n);

    const OptLine opt = optLine;
    gradient = opt.gradient;
    zone = std::max(0, opt.zone);
    const int radiusSetting = std::max(0, opt.radius);
    searchRadius = gradient ? radiusSetting : 2;
    PixelPlane& plane = f.workPlane;
    s = fillScale(plane.width(), plane.height(), f.coarsening);
    e = s * zone;
    P = 2 * e + 1;
    // The reduced search and the refinement weigh two groups of the mask at once.
    target.paired = s > 1;
    windowTarget.paired = target.paired;
#if defined(LARKFEN_LINE_HAVE_WIDE)
    windowTarget.wide = target.paired && wideWeighing();
#endif
    // A step of no points would place the same patch for ever.
    q = std::max(1, (2 * e + 2) / 5);
    const int R = s * (zone + radiusSetting);

    RectT<int> box(polyline.front().x, polyline.front().y, polyline.front().x + 1, polyline.front().y + 1);
    for (const PointT<int>& p : polyline)
        box = box | RectT<int>(p.x, p.y, p.x + 1, p.y + 1);
    const RectT<int> work =
        RectT<int>(box.left - R, box.top - R, box.right + R, box.bottom + R) & plane.bounds();
    if (work.isEmpty()) return true; // the line lies wholly outside: no crossing, nothing to write
    if (f.strokeMap.type() != ChannelTypeUInt8 || f.strokeMap.size() != plane.size()) return false;
    CMM::cProcessing::ptr_t forward, backward;
    if (!workConverters(plane, forward, backward)) return false;
    const WorkBufferAccess access(plane, forward, backward);
    if (access.kind() == WorkBufferAccess::Unsupported) return false;

    left = work.left;
    top = work.top;
    w = work.width();
    h = work.height();
    for (PointT<int>& p : L) {
        p.x -= left;
        p.y -= top;
    }
    const std::size_t N = std::size_t(w) * h;
    map.assign(N, 0);
    getData(f.strokeMap, work, map.data(), unsigned(w));
    known0.resize(N);
    for (std::size_t i = 0; i < N; ++i)
        known0[i] = map[i] != StrokeSelected;
    fwd.known = bwd.known = known0;
    rowLo.assign(std::size_t(h), w);
    rowHi.assign(std::size_t(h), -1);
    for (const PointT<int>& p : L)
        for (int y = std::max(0, p.y - e); y <= std::min(h - 1, p.y + e); ++y) {
            rowLo[std::size_t(y)] = std::min(rowLo[std::size_t(y)], std::max(0, p.x - e));
            rowHi[std::size_t(y)] = std::max(rowHi[std::size_t(y)], std::min(w - 1, p.x + e));
        }
    result.assign(3 * N, 0);
    access.read(plane, work, result);
    original = result;
    fwd.image = bwd.image = result;

    // At a reduced scale the window is assembled from patches of the full-scale size.
    const int side = s > 1 ? 2 * zone + 1 : P;
    patchBuffer.assign(std::size_t(side) * side * 3, 0);
    for (Fill* fill : {&fwd, &bwd}) {
        fill->seam.setSource(patchBuffer.data(), side, side, 3, 3);
        fill->seam.setResult(fill->image.data(), w, h, 3);
        fill->seam.clear();
        fill->seam.copyMarks(fill->known.data());
    }

    if (s > 1) {
        half = s / 2;
        dw = (w + half) / s;
        dh = (h + half) / s;
        fwd.coarseKnown.assign(std::size_t(dw) * dh, 0);
        fwd.coarseImage.assign(std::size_t(dw) * dh * 3, 0);
        fwd.coarseWhole.assign(std::size_t(dw) * dh, 0);
        fwd.wholeRows.assign(std::size_t(dw) * dh, 0);
        fwd.wholeWindows.assign(std::size_t(dw) * dh, 0);
        fwd.sums.assign(4 * std::size_t(dw) * dh, 0);
        // The candidates of the coarse search: the line mapped to the reduced
        // grid, relative to its origin, without repeated points.
        const int ox = (left + half) / s, oy = (top + half) / s;
        for (const PointT<int>& p : L) {
            const PointT<int> c((p.x + left + half) / s - ox, (p.y + top + half) / s - oy);
            if (coarseL.empty() || coarseL.back() != c) coarseL.push_back(c);
        }
        setBand();
        downsample(fwd, 0, 0, w - 1, h - 1);
        bwd.coarseKnown = fwd.coarseKnown;
        bwd.coarseImage = fwd.coarseImage;
        bwd.coarseWhole = fwd.coarseWhole;
        bwd.wholeRows = fwd.wholeRows;
        bwd.wholeWindows = fwd.wholeWindows;
        bwd.sums = fwd.sums;
    }

    for (int i = 1; i < n;) {
        if (!(knownInitial(L[i - 1]) && !knownInitial(L[i]))) {
            ++i;
            continue;
        }
        int m = i, farIndex = i;
        bool farFound = false;
        if (!forwardFill(i, m, farFound, farIndex)) return false;
        if (farFound && gradient && !backwardFill(farIndex)) return false;
        combine(i, farFound, farIndex);
        i = std::max(m, i + 1);
    }
    if (stopped()) return false;

    std::vector<unsigned char> changed(N);
    for (int y = 0; y < h; ++y)
        for (int x = rowLo[std::size_t(y)]; x <= rowHi[std::size_t(y)]; ++x) {
            const std::size_t i = at(x, y);
            const bool filled = map[i] == StrokeSelected && known0[i];
            if (filled) map[i] = StrokeFree;
            changed[i] = filled || result[3 * i] != original[3 * i] ||
                         result[3 * i + 1] != original[3 * i + 1] || result[3 * i + 2] != original[3 * i + 2];
        }
    access.writeChanged(plane, work, result, changed.data(), work);
    setData(f.strokeMap, work, map.data(), unsigned(w));
    f.dirtyRegion.Include(work);
    return true;
}

} // namespace

bool LarkfenLine(LarkfenEngineData* filter, const std::vector<PointT<int>>& polyline)
{
    if (!filter || polyline.size() < 2) return false;
    ProgressData fallback;
    ProgressData& progress = filter->jobProgress ? *filter->jobProgress : fallback;
    Isolation isolation(progress);
    LineRetouch line(*filter, progress);
    return line.run(polyline);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
