// The tiled Poisson solver: pyramid preparation, V-cycles and the full
// multigrid schedule with its progress estimate.
#include "retouch/varisel/PoissonMultigrid.h"

#include "pixels/core/ProgressData.h"
#include "retouch/varisel/MaskRestriction.h"
#include "retouch/varisel/PoissonCalcFreePart.h"
#include "retouch/varisel/PoissonCalcFreePartBack.h"
#include "retouch/varisel/PoissonCalcResidual.h"
#include "retouch/varisel/PoissonClearUnknown.h"
#include "retouch/varisel/PoissonExpandError.h"
#include "retouch/varisel/PoissonShrinkResidual.h"
#include "retouch/varisel/PoissonSmoother.h"
#include "retouch/varisel/PoissonValuesRestriction.h"

#include <algorithm>

namespace Qorva {
namespace DataStorage {

namespace {

// Counts 64 x 64 tiles, rounding each side up because a partly filled tile is walked too: 65 x 64
// cells make 2 tiles.
int tilesOf(const SizeT<int>& size)
{
    return ((size.width + 63) / 64) * ((size.height + 63) / 64);
}

} // namespace

// A shorter side of 100 gives 100, 50, 25, 12 and 6 above the limit, so 6 levels, the coarsest 3
// cells wide there. A side of 4 or less gives one level. Halving from a larger side ends at 2 to 4
// cells, so no level comes out empty.
template <class T> int PoissonMultigrid<T>::levelCount(const SizeT<int>& size)
{
    const int shorter = std::min(size.width, size.height);
    int n = 1;
    // The bound of 31 keeps the shift within the width of a 32-bit int.
    for (int k = 0; k < 31 && (shorter >> k) > 4; ++k)
        ++n;
    return n;
}

template <class T> std::vector<PoissonEquation<T>> PoissonMultigrid<T>::buildLevels(const SizeT<int>& size)
{
    const int n = levelCount(size);
    std::vector<PoissonEquation<T>> result;
    result.reserve(static_cast<std::size_t>(n));
    SizeT<int> s = size;
    for (int i = 0; i < n; ++i) {
        result.emplace_back(s);
        // An odd side loses its last cell: 101 columns become 50. progressEstimate and the halving
        // of back repeat this division and must stay in step with it.
        s = SizeT<int>(s.width / 2, s.height / 2);
    }
    return result;
}

// An 8 x 8 area has two levels of one tile each: stage 1 costs 1 + 28, stage 0 costs 5 + 40 + 28,
// together 102 steps.
template <class T> int PoissonMultigrid<T>::progressEstimate(const SizeT<int>& size)
{
    const int n = levelCount(size);
    std::vector<int> tiles;
    SizeT<int> s = size;
    for (int i = 0; i < n; ++i) {
        tiles.push_back(tilesOf(s));
        s = SizeT<int>(s.width / 2, s.height / 2);
    }
    // Per stage j: its preparation share (right-hand side, two restrictions,
    // zeroing and prolongation: 5 walks; the coarsest only its right-hand
    // side) and 4 V-cycles reaching every level from j down (7 sweeps each,
    // plus residual, restriction and prolongation above the coarsest).
    long long total = 0;
    for (int j = 0; j < n; ++j) {
        const bool coarsest = j == n - 1;
        total += (coarsest ? 1 : 5) * static_cast<long long>(tiles[j]);
        for (int l = j; l < n; ++l)
            total += (28 + (l == n - 1 ? 0 : 12)) * static_cast<long long>(tiles[l]);
    }
    // The sum is kept in 64 bits and capped here, since a large area could overflow int.
    return static_cast<int>(std::min<long long>(total, 0x7fffffff));
}

template <class T> bool PoissonMultigrid<T>::stopped() const
{
    return progress && progress->stop.load(std::memory_order_relaxed);
}

template <class T> void PoissonMultigrid<T>::smooth(int level, int sweeps)
{
    PoissonEquation<T>& e = levels[static_cast<std::size_t>(level)];
    // One smoother serves all sweeps of the call; the stop flag is tested after each sweep.
    PoissonSmoother<T> smoother(&e.values, &e.mask, &e.freePart);
    for (int i = 0; i < sweeps; ++i) {
        smoother.processRectImpl(e.bounds(), progress);
        if (stopped()) return;
    }
}

// Reads the level's values as data, so it must run after the level's mask and values are filled
// and before a V-cycle or the clearing overwrites them. back must have this level's size.
template <class T> void PoissonMultigrid<T>::calcFreePart(int level, const DataChannel* back)
{
    PoissonEquation<T>& e = levels[static_cast<std::size_t>(level)];
    if (back) {
        PoissonCalcFreePartBack<T> p(&e.freePart, &e.values, &e.mask, back);
        p.processRectImpl(e.bounds(), progress);
    } else {
        PoissonCalcFreePart<T> p(&e.freePart, &e.values, &e.mask);
        p.processRectImpl(e.bounds(), progress);
    }
}

// Adds to the fine values instead of replacing them. In a V-cycle that applies a correction; in
// solveFMG the unknown cells were cleared first, so the sum is the coarse solution itself.
template <class T> void PoissonMultigrid<T>::prolong(int coarse)
{
    PoissonEquation<T>& f = levels[static_cast<std::size_t>(coarse - 1)];
    PoissonEquation<T>& c = levels[static_cast<std::size_t>(coarse)];
    PoissonExpandError<T> p(&f.values, &f.mask, &c.values);
    p.processRectImpl(f.bounds(), progress);
}

template <class T> void PoissonMultigrid<T>::preparePyramid(DataChannel* back)
{
    const int n = static_cast<int>(levels.size());
    if (n == 0) return;
    // Must precede the loop, which replaces back by its half-size version.
    calcFreePart(0, back);
    if (stopped()) return;
    for (int i = 1; i < n; ++i) {
        PoissonEquation<T>& fine = levels[static_cast<std::size_t>(i - 1)];
        PoissonEquation<T>& coarse = levels[static_cast<std::size_t>(i)];
        {
            MaskRestriction m(&coarse.mask, &fine.mask);
            m.processRectImpl(fine.bounds(), progress);
        }
        {
            PoissonValuesRestriction<T> v(&coarse.values, &fine.values, &fine.mask);
            v.processRectImpl(fine.bounds(), progress);
        }
        if (stopped()) return;
        if (back) {
            DataChannel halved(SizeT<int>(back->width() / 2, back->height() / 2), back->type());
            PoissonValuesRestriction<T> b(&halved, back, &fine.mask);
            // Gets no progress object because progressEstimate does not count this walk.
            b.processRectImpl(back->bounds(), nullptr);
            back->swap(halved);
        }
        calcFreePart(i, back);
        if (stopped()) return;
    }
}

// Overwrites the values and free part of every level below a, so those levels lose their
// restricted data. On the coarsest level only the 2 + 5 sweeps run, which gives the 7 sweeps per
// level that the estimate assumes.
template <class T> void PoissonMultigrid<T>::vCycle(int a)
{
    const int n = static_cast<int>(levels.size());
    if (a < 0 || a >= n) return;
    smooth(a, 2);
    if (stopped()) return;
    if (a + 1 < n) {
        PoissonEquation<T>& fine = levels[static_cast<std::size_t>(a)];
        PoissonEquation<T>& coarse = levels[static_cast<std::size_t>(a + 1)];
        {
            // The residual exists only while this level is being corrected.
            DataChannel residual(fine.size(), PoissonSampleType<T>::code);
            {
                PoissonCalcResidual<T> r(&residual, &fine.values, &fine.mask, &fine.freePart);
                r.processRectImpl(fine.bounds(), progress);
            }
            coarse.freePart.fillRect(coarse.bounds(), &zero);
            PoissonShrinkResidual<T> s(&coarse.freePart, &residual, &coarse.mask);
            s.processRectImpl(fine.bounds(), progress);
        }
        // The coarser level solves for a correction, not for the image: its known cells must be 0
        // so that they pull the correction to nothing there, and its unknown cells start from 0.
        coarse.values.fillRect(coarse.bounds(), &zero);
        if (stopped()) return;
        vCycle(a + 1);
        if (stopped()) return;
        prolong(a + 1);
    }
    smooth(a, 5);
}

template <class T> void PoissonMultigrid<T>::solveFMG(DataChannel* back)
{
    const int n = static_cast<int>(levels.size());
    ProgressData* const p = progress;
    if (p) {
        // startIsolation itself does nothing on a disabled object.
        p->startIsolation();
        p->setEstimate(n ? progressEstimate(levels.front().size()) : 0);
    }
    // Ends the isolation range on every return path, including a stop. The disabled test matches
    // startIsolation, which opened nothing in that case.
    struct CloseRange
    {
        ProgressData* p;
        ~CloseRange()
        {
            if (p && !p->disabled) p->endIsolation();
        }
    } closeRange{p};

    preparePyramid(back);
    if (stopped()) return;
    // Runs from the coarsest level to level 0. Stage e touches only level e and coarser ones until
    // its end, so the finer levels still hold their prepared data and right-hand sides. With 3
    // levels this makes 12 top-level V-cycles.
    for (int e = n - 1; e >= 0; --e) {
        for (int cycle = 0; cycle < 4; ++cycle) {
            vCycle(e);
            if (stopped()) return;
        }
        if (e == 0) break;
        PoissonEquation<T>& finer = levels[static_cast<std::size_t>(e - 1)];
        {
            // The unknown cells still hold data that already went into the free part; left in
            // place, it would be added to the prolonged solution. Known cells stay as the fixed
            // border values.
            PoissonClearUnknown<T> clear(&finer.values, &finer.mask);
            clear.processRectImpl(finer.bounds(), progress);
        }
        if (stopped()) return;
        prolong(e);
        if (stopped()) return;
    }
}

// The member definitions live in this source file, so another sample type needs its own
// instantiation here as well as a PoissonSampleType specialization.
template class PoissonMultigrid<float>;
template class PoissonCalcFreePart<float>;
template class PoissonCalcFreePartBack<float>;
template class PoissonSmoother<float>;
template class PoissonCalcResidual<float>;
template class PoissonShrinkResidual<float>;
template class PoissonValuesRestriction<float>;
template class PoissonExpandError<float>;
template class PoissonClearUnknown<float>;

} // namespace DataStorage
} // namespace Qorva
