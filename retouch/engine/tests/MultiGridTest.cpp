// The membrane solver and its dense matrices: fixed cells stay exact, enclosed
// free regions take the value around them, a free column between two fixed
// ones ends near their mean, and slivers and grids without a coarse level
// are solved without leaving the grid.
#include "retouch/engine/MultiGrid.h"

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::ns_multigrid;

namespace {

TEST(MatrixDynamic, ResizeZeroFillsAndCopiesOwnStorage)
{
    MatrixDynamic<float> a(3, 2);
    EXPECT_EQ(a.columns, 3);
    EXPECT_EQ(a.rows, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.data[i], 0.0f);
    a.at(1, 2) = 5.0f;
    EXPECT_EQ(a.data[1 * 3 + 2], 5.0f);
    MatrixDynamic<float> b(a);
    EXPECT_NE(b.data, a.data);
    b.at(1, 2) = 1.0f;
    EXPECT_EQ(a.at(1, 2), 5.0f);
    a = b;
    EXPECT_EQ(a.at(1, 2), 1.0f);
    EXPECT_NE(a.data, b.data);
}

TEST(FullMultiGrid, AllFixedGridUnchanged)
{
    Grid F(9, 8);
    Mask M(9, 8);
    for (int i = 0; i < F.count(); ++i)
        F.data[i] = float(i % 7) * 3.5f;
    const Grid before = F;
    FullMultiGrid(F, M);
    for (int i = 0; i < F.count(); ++i)
        EXPECT_EQ(F.data[i], before.data[i]);
}

// 40 x 30 grid, a free 20 x 12 hole in a frame of value 80.
TEST(FullMultiGrid, EnclosedRegionTakesSurroundingValue)
{
    Grid F(40, 30);
    Mask M(40, 30);
    F.fill(80.0f);
    for (int r = 9; r < 21; ++r)
        for (int c = 10; c < 30; ++c) {
            M.at(r, c) = 1;
            F.at(r, c) = 127.0f;
        }
    FullMultiGrid(F, M);
    for (int r = 9; r < 21; ++r)
        for (int c = 10; c < 30; ++c)
            EXPECT_NEAR(F.at(r, c), 80.0f, 0.05f) << r << "," << c;
}

// Left column 0, right column 100, middle free: a 3-column grid has no coarse level.
TEST(FullMultiGrid, ThreeColumnsEndNearMean)
{
    for (int rows : {3, 6, 40}) {
        Grid F(3, rows);
        Mask M(3, rows);
        for (int r = 0; r < rows; ++r) {
            F.at(r, 2) = 100.0f;
            F.at(r, 1) = 127.0f;
            M.at(r, 1) = 1;
        }
        FullMultiGrid(F, M);
        for (int r = 0; r < rows; ++r) {
            EXPECT_NEAR(F.at(r, 1), 50.0f, 0.5f) << rows;
            EXPECT_EQ(F.at(r, 0), 0.0f);
            EXPECT_EQ(F.at(r, 2), 100.0f);
        }
    }
}

// A linear ramp is harmonic: fixed cells on the border of a 65 x 65 grid keep
// it, and the solved interior must come close to it (the work is fixed, not
// run to convergence: within 2 % of the ramp's range).
TEST(FullMultiGrid, LinearRampIsReproducedAndFixedCellsExact)
{
    const int n = 65;
    Grid F(n, n);
    Mask M(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const bool border = r == 0 || c == 0 || r == n - 1 || c == n - 1;
            F.at(r, c) = border ? float(c) * 2.0f : 0.0f;
            M.at(r, c) = border ? 0 : 1;
        }
    FullMultiGrid(F, M);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (r == 0 || c == 0 || r == n - 1 || c == n - 1)
                EXPECT_EQ(F.at(r, c), float(c) * 2.0f);
            else
                EXPECT_NEAR(F.at(r, c), float(c) * 2.0f, 2.6f) << r << "," << c;
        }
}

// Slivers of one row or one column, and a single cell: no cell reads outside.
TEST(FullMultiGrid, SliversAreSolvedInside)
{
    Grid row(10, 1);
    Mask rowMask(10, 1);
    row.at(0, 0) = 10.0f;
    row.at(0, 9) = 10.0f;
    for (int c = 1; c < 9; ++c)
        rowMask.at(0, c) = 1;
    FullMultiGrid(row, rowMask);
    for (int c = 1; c < 9; ++c)
        EXPECT_NEAR(row.at(0, c), 10.0f, 0.5f);

    Grid one(1, 1);
    Mask oneMask(1, 1);
    one.at(0, 0) = 3.0f;
    oneMask.at(0, 0) = 1;
    FullMultiGrid(one, oneMask);
    EXPECT_EQ(one.at(0, 0), 3.0f);
}

TEST(MultiGridSteps, RestrictMaskIsFreeOnlyWhenWholeBlockFree)
{
    Mask M(7, 7);
    M.fill(1);
    M.at(2, 2) = 0; // shared by the blocks of coarse cells (0,0), (0,1), (1,0), (1,1)
    Mask M2;
    restrictMask(M, M2);
    ASSERT_EQ(M2.columns, 3);
    ASSERT_EQ(M2.rows, 3);
    EXPECT_EQ(M2.at(0, 0), 0);
    EXPECT_EQ(M2.at(1, 1), 0);
    EXPECT_EQ(M2.at(0, 1), 0);
    EXPECT_EQ(M2.at(2, 2), 1);
    EXPECT_EQ(M2.at(0, 2), 1);
}

} // namespace
