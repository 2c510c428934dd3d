// The tiled Poisson solver: cells that a mask marks as known keep their
// values, the others are solved so that their differences to their neighbours
// follow the data's differences inside the unknown area, joining the known
// surroundings without a step. Full multigrid over a pyramid of tiled levels,
// every step a point processor walked tile by tile, so the solved area may be
// as large as the image.
#pragma once

#include "pixels/base/Geometry.h"
#include "retouch/varisel/PoissonEquation.h"

#include <vector>

namespace Qorva {
namespace DataStorage {

class ProgressData;

// Owns the levels (level 0 the finest). The owner builds them before the
// first solve; one object serves several solves over the same mask. Runs on
// one thread; only the progress object's stop flag is read from another.
template <class T> class PoissonMultigrid
{
public:
    // Filled into every coarse correction before its V-cycle.
    T zero = T(0);
    // May be null; receives the steps and the isolation range and gives the stop flag.
    ProgressData* progress = nullptr;
    std::vector<PoissonEquation<T>> levels;

    // The number of levels for an area: 1 plus the number of k >= 0 for which
    // the shorter side shifted right by k is greater than 4.
    static int levelCount(const SizeT<int>& size);
    // Levels of that count, each side halved by integer division, every cell unknown.
    static std::vector<PoissonEquation<T>> buildLevels(const SizeT<int>& size);
    // The tile steps of one solveFMG over an area of that size.
    static int progressEstimate(const SizeT<int>& size);

    // Solves level 0 in place: known cells keep their data, unknown cells get
    // the solution. back null: the data's own differences form the
    // right-hand side; otherwise a float channel of level 0's size whose
    // larger differences win (mixed gradients), replaced step by step by its
    // restrictions (it holds the coarsest one on return). A stop leaves a
    // partial result; the caller tests the flag and discards it.
    void solveFMG(DataChannel* back);
    // The right-hand side of level 0 and the restricted problems of the coarser levels.
    void preparePyramid(DataChannel* back);
    // One V-cycle on level a: 2 sweeps, the correction from level a + 1, 5 sweeps.
    void vCycle(int a);

private:
    bool stopped() const;
    void smooth(int level, int sweeps);
    void calcFreePart(int level, const DataChannel* back);
    void prolong(int coarse);
};

extern template class PoissonMultigrid<float>;

} // namespace DataStorage
} // namespace Qorva
