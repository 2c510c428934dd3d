// The membrane solver: fills the free cells of a float grid with the harmonic
// interpolation of its fixed cells by a recursive full multigrid over 2:1
// coarsenings, Gauss-Seidel relaxation and a fixed number of V-cycles. The work
// is fixed in advance: no convergence test, no progress, no cancellation.
#pragma once

#include "pixels/matrix/MatrixDynamic.h"

namespace Qorva {
namespace ns_multigrid {

using Grid = MatrixDynamic<float>;
using Mask = MatrixDynamic<unsigned char>;

// Solves F in place: cells where M is 1 are free, cells where M is 0 keep their
// values. F and M must have the same size.
void FullMultiGrid(Grid& F, const Mask& M);

// The steps, on one level each; exposed for their own tests.
void relax(Grid& F, const Grid& rhs, const Mask& M);
void restrictMask(const Mask& M, Mask& M2);
void restrictValues(const Grid& F, const Mask& M, const Mask& M2, Grid& F2);
void restrictResidual(const Grid& res, const Mask& M2, Grid& res2);
void prolongInto(Grid& F, const Mask& M, const Grid& F2);
void addCorrection(Grid& F, const Mask& M, const Grid& E2);
void vCycle(Grid& F, const Grid& rhs, const Mask& M);

} // namespace ns_multigrid
} // namespace Qorva
