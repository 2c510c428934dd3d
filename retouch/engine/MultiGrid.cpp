// Full multigrid for the membrane equation n F(p) - sum of neighbours = rhs
// with the natural condition at the border. A coarse cell stands for the 3 x 3
// fine block centred on fine cell (2i + 1, 2j + 1); the transfer weights
// depend on the parities of the fine cell.
#include "retouch/engine/MultiGrid.h"

#include <algorithm>

namespace Qorva {
namespace ns_multigrid {

namespace {

// Indexed by (row parity) * 2 + (column parity).
constexpr float RestrictWeight[4] = {0.0625f, 0.125f, 0.125f, 0.25f};
constexpr float ProlongWeight[4] = {0.25f, 0.5f, 0.5f, 1.0f};

inline int parityIndex(int r, int c)
{
    return (r & 1) * 2 + (c & 1);
}

// Levels below 7 rows or 7 columns are solved by relaxation alone.
inline bool hasCoarseLevel(int columns, int rows)
{
    return columns > 6 && rows > 6;
}

// Calls f(fine row, fine column, parity index) over the block of coarse cell (i, j).
template <class F> void forBlock(int i, int j, int rows, int columns, F&& f)
{
    const int r1 = std::min(2 * i + 2, rows - 1), c1 = std::min(2 * j + 2, columns - 1);
    for (int r = 2 * i; r <= r1; ++r)
        for (int c = 2 * j; c <= c1; ++c)
            f(r, c, parityIndex(r, c));
}

// Sum of the neighbours inside the grid, and their number.
inline float neighbourSum(const Grid& F, int r, int c, int& n)
{
    float s = 0.0f;
    n = 0;
    if (c > 0) {
        s += F.at(r, c - 1);
        ++n;
    }
    if (c + 1 < F.columns) {
        s += F.at(r, c + 1);
        ++n;
    }
    if (r > 0) {
        s += F.at(r - 1, c);
        ++n;
    }
    if (r + 1 < F.rows) {
        s += F.at(r + 1, c);
        ++n;
    }
    return s;
}

} // namespace

void relax(Grid& F, const Grid& rhs, const Mask& M)
{
    for (int r = 0; r < F.rows; ++r) {
        for (int c = 0; c < F.columns; ++c) {
            if (!M.at(r, c)) continue;
            int n;
            const float s = rhs.at(r, c) + neighbourSum(F, r, c, n);
            // A single-cell grid has no neighbour to take a value from.
            if (n == 4)
                F.at(r, c) = s * 0.25f;
            else if (n == 3)
                F.at(r, c) = s / 3.0f;
            else if (n == 2)
                F.at(r, c) = s * 0.5f;
            else if (n == 1)
                F.at(r, c) = s;
        }
    }
}

void restrictMask(const Mask& M, Mask& M2)
{
    M2.resize(M.columns / 2, M.rows / 2);
    for (int i = 0; i < M2.rows; ++i)
        for (int j = 0; j < M2.columns; ++j) {
            unsigned char free = 1;
            forBlock(i, j, M.rows, M.columns, [&](int r, int c, int) {
                if (!M.at(r, c)) free = 0;
            });
            M2.at(i, j) = free;
        }
}

void restrictValues(const Grid& F, const Mask& M, const Mask& M2, Grid& F2)
{
    F2.resize(M2.columns, M2.rows);
    for (int i = 0; i < F2.rows; ++i)
        for (int j = 0; j < F2.columns; ++j) {
            const bool free = M2.at(i, j) != 0;
            float sum = 0.0f, weights = 0.0f;
            forBlock(i, j, F.rows, F.columns, [&](int r, int c, int p) {
                if (free || !M.at(r, c)) {
                    sum += RestrictWeight[p] * F.at(r, c);
                    weights += RestrictWeight[p];
                }
            });
            F2.at(i, j) = weights > 0.0f ? sum / weights : 0.0f;
        }
}

void restrictResidual(const Grid& res, const Mask& M2, Grid& res2)
{
    res2.resize(M2.columns, M2.rows);
    for (int i = 0; i < res2.rows; ++i)
        for (int j = 0; j < res2.columns; ++j) {
            if (!M2.at(i, j)) {
                res2.at(i, j) = 0.0f;
                continue;
            }
            float sum = 0.0f, weights = 0.0f;
            forBlock(i, j, res.rows, res.columns, [&](int r, int c, int p) {
                sum += RestrictWeight[p] * res.at(r, c);
                weights += RestrictWeight[p];
            });
            res2.at(i, j) = sum / weights;
        }
}

void addCorrection(Grid& F, const Mask& M, const Grid& E2)
{
    for (int i = 0; i < E2.rows; ++i)
        for (int j = 0; j < E2.columns; ++j) {
            const float e = E2.at(i, j);
            forBlock(i, j, F.rows, F.columns, [&](int r, int c, int p) {
                if (M.at(r, c)) F.at(r, c) += e * ProlongWeight[p];
            });
        }
}

void prolongInto(Grid& F, const Mask& M, const Grid& F2)
{
    for (int k = 0; k < F.count(); ++k)
        if (M.data[k]) F.data[k] = 0.0f;
    addCorrection(F, M, F2);
}

void vCycle(Grid& F, const Grid& rhs, const Mask& M)
{
    relax(F, rhs, M);
    if (hasCoarseLevel(F.columns, F.rows)) {
        Grid res(F.columns, F.rows);
        for (int r = 0; r < F.rows; ++r)
            for (int c = 0; c < F.columns; ++c) {
                if (!M.at(r, c)) continue;
                int n;
                const float s = neighbourSum(F, r, c, n);
                res.at(r, c) = rhs.at(r, c) + s - float(n) * F.at(r, c);
            }
        Mask M2;
        restrictMask(M, M2);
        Grid res2;
        restrictResidual(res, M2, res2);
        Grid E2(F.columns / 2, F.rows / 2);
        vCycle(E2, res2, M2);
        addCorrection(F, M, E2);
    }
    for (int k = 0; k < 4; ++k)
        relax(F, rhs, M);
}

void FullMultiGrid(Grid& F, const Mask& M)
{
    if (F.count() == 0 || M.columns != F.columns || M.rows != F.rows) return;
    Grid rhs(F.columns, F.rows);
    if (hasCoarseLevel(F.columns, F.rows)) {
        Mask M2;
        restrictMask(M, M2);
        Grid F2;
        restrictValues(F, M, M2, F2);
        FullMultiGrid(F2, M2);
        prolongInto(F, M, F2);
    }
    for (int k = 0; k < 7; ++k)
        vCycle(F, rhs, M);
}

} // namespace ns_multigrid
} // namespace Qorva
