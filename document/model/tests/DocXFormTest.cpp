/*
 * Checks that a form's fields (pivot, position, angle, scales, shears) and its two matrices map
 * points as expected, using worked coordinates and round trips. Writing a field does not rebuild
 * the matrices, so forms altered by hand go through UpdateMatrices() or another rebuilding call
 * before points are mapped. Several tests use that gap on purpose: they spoil or copy a matrix to
 * see whether an operation touches it. Matrices are compared exactly, points within a tolerance.
 */
#include "document/model/sDocXForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qorva;
using namespace Qorva::Document;

namespace {

constexpr double Tol = 1e-9;

// A tolerance of 0 asks for exact equality, which some callers use for values that must be reset
// and not merely come close.
void expectPoint(const PointT<double>& p, double x, double y, double tol = Tol)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// Exact on purpose: it serves where matrices must be left alone or restored bit for bit in value,
// so a rebuild with other rounding would show.
void expectSameMatrix(const tAffineTransform<double>& a, const tAffineTransform<double>& b)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a.m[i], b.m[i]) << "element " << i;
    EXPECT_EQ(a.extra[0], b.extra[0]);
    EXPECT_EQ(a.extra[1], b.extra[1]);
}

bool isIdentity(const tAffineTransform<double>& m)
{
    return m.m[0] == 1 && m.m[1] == 0 && m.m[2] == 0 && m.m[3] == 0 && m.m[4] == 1 && m.m[5] == 0 &&
           m.m[6] == 0 && m.m[7] == 0 && m.m[8] == 1;
}

sDocXForm placed() // point (10, 20), size (100, 50)
{
    sDocXForm f;
    f.Set(PointT<int>(10, 20), SizeT<int>(100, 50));
    return f;
}

TEST(DocXForm, DefaultFormIsEmptyWithIdentityMatrices)
{
    sDocXForm f;
    EXPECT_TRUE(f.IsEmpty());
    expectPoint(f.PivotInImage(), 0, 0);
    expectPoint(f.InImageOffsetLT(), 0, 0);
    EXPECT_TRUE(isIdentity(f.matrix));
    EXPECT_TRUE(isIdentity(f.inverseMatrix));
}

TEST(DocXForm, EmptinessFollowsTheContentsRectangle)
{
    // A rectangle of zero extent, such as (5, 5, 5, 5), still counts as contents; the empty cases
    // have right below left and bottom below top.
    struct Case
    {
        RectT<int> rect;
        bool empty;
    } cases[] = {{{0, 0, 5, 5}, false}, {{5, 5, 5, 5}, false}, {{0, 0, -1, -1}, true}, {{3, 3, 2, -1}, true}};
    for (const Case& c : cases) {
        sDocXForm f;
        f.contentsRect = c.rect;
        EXPECT_EQ(f.IsEmpty(), c.empty)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

TEST(DocXForm, SetPlacesContentsAtThePoint)
{
    const sDocXForm f = placed();
    // The pivot is the middle of the contents, and position is where it lands in the image: 10 +
    // 50 and 20 + 25.
    expectPoint(f.pivot, 50, 25);
    expectPoint(f.position, 60, 45);
    expectPoint(f.ContentsToImage(PointT<double>(0, 0)), 10, 20);
    expectPoint(f.ContentsToImage(PointT<double>(100, 50)), 110, 70);
    expectPoint(f.ImageToContents(PointT<double>(10, 20)), 0, 0);
    expectPoint(f.ImageToContents(PointT<double>(110, 70)), 100, 50);
    EXPECT_EQ(f.ContentsToImage(PointT<int>(3, 4)), PointT<int>(13, 24));
}

TEST(DocXForm, QuarterTurnCoversTheTurnedBox)
{
    sDocXForm f = placed();
    f.angle = 90;
    f.ContentsResize(PointT<int>(10, 20), SizeT<int>(100, 50));
    // Turned by 90 degrees, 100 x 50 covers a box of 50 x 100. Its middle is (25, 50), the
    // position is (10 + 25, 20 + 50), and the box ends at (60, 120).
    expectPoint(f.PivotInImage(), 25, 50, 1e-5);
    expectPoint(f.position, 35, 70, 1e-5);
    const RectT<double> r = f.ContentsToImage(RectT<double>(0, 0, 100, 50));
    EXPECT_NEAR(r.left, 10, 1e-5);
    EXPECT_NEAR(r.top, 20, 1e-5);
    EXPECT_NEAR(r.right, 60, 1e-5);
    EXPECT_NEAR(r.bottom, 120, 1e-5);
}

TEST(DocXForm, AnglesWithinTheToleranceStayOutOfTheMatrix)
{
    sDocXForm f = placed();
    const tAffineTransform<double> plain = f.matrix;
    // An angle of 5e-7 counts as no turn and must leave the matrix exactly as it was; 1e-5 is
    // already a real turn.
    f.angle = 0.0000005f;
    f.UpdateMatrices();
    expectSameMatrix(f.matrix, plain);
    f.angle = 0.00001f;
    f.UpdateMatrices();
    EXPECT_NE(f.matrix.m[1], 0.0);
    EXPECT_NE(f.matrix.m[3], 0.0);
}

TEST(DocXForm, ChangePivotKeepsEveryCornerInPlace)
{
    sDocXForm forms[3] = {placed(), placed(), placed()};
    forms[1].angle = 33;
    forms[1].scaleX = 1.5;
    forms[1].UpdateMatrices();
    forms[2].angle = -71;
    forms[2].scaleY = -0.5;
    forms[2].shearX = 0.25;
    forms[2].shearY = -0.1;
    forms[2].UpdateMatrices();
    const PointT<double> corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    for (sDocXForm& f : forms) {
        PointT<double> before[4];
        for (int i = 0; i < 4; ++i)
            before[i] = f.ContentsToImage(corners[i]);
        // The new pivot lies outside the contents, which is allowed. Position has to move along
        // with it, or the corners would shift.
        f.ChangePivot(PointT<double>(7.5, -12));
        expectPoint(f.pivot, 7.5, -12);
        for (int i = 0; i < 4; ++i)
            expectPoint(f.ContentsToImage(corners[i]), before[i].x, before[i].y, 1e-9);
    }
}

TEST(DocXForm, ChangePivotWithinToleranceChangesNothing)
{
    sDocXForm f = placed();
    f.angle = 10;
    f.UpdateMatrices();
    f.matrix.m[6] += 1000; // a stale matrix: a rebuild would show
    const sDocXForm before = f;
    // Both offsets are below the tolerance, so the call must return before it changes a field or
    // rebuilds a matrix.
    f.ChangePivot(PointT<double>(f.pivot.x + 5e-7, f.pivot.y - 5e-7));
    EXPECT_EQ(f.pivot.x, before.pivot.x);
    EXPECT_EQ(f.pivot.y, before.pivot.y);
    EXPECT_EQ(f.position.x, before.position.x);
    expectSameMatrix(f.matrix, before.matrix);
    expectSameMatrix(f.inverseMatrix, before.inverseMatrix);
}

TEST(DocXForm, DoubleFlipRestoresEverything)
{
    for (bool horizontal : {true, false}) {
        sDocXForm f = placed();
        f.angle = 20;
        f.shearX = 0.2;
        f.shearY = 0.1;
        f.scaleY = 2;
        f.UpdateMatrices();
        const sDocXForm before = f;
        f.Flip(horizontal);
        EXPECT_FALSE(f == before);
        // Mirrored about the pivot's image position.
        const PointT<double> p = before.ContentsToImage(PointT<double>(0, 0));
        const PointT<double> q = f.ContentsToImage(PointT<double>(0, 0));
        // A flip leaves the pivot's image position fixed, so a point at p.x lands at 2 * c.x -
        // p.x: with the centre at 60, 10 goes to 110.
        const PointT<double> c = before.position;
        if (horizontal)
            expectPoint(q, 2 * c.x - p.x, p.y, 1e-9);
        else
            expectPoint(q, p.x, 2 * c.y - p.y, 1e-9);
        f.Flip(horizontal);
        EXPECT_TRUE(f == before);
        // Equality of forms has a tolerance and ignores matrices, so the fields and matrices are
        // compared exactly as well: two flips may not leave even a rounding error.
        EXPECT_EQ(f.angle, before.angle);
        EXPECT_EQ(f.scaleX, before.scaleX);
        EXPECT_EQ(f.scaleY, before.scaleY);
        EXPECT_EQ(f.shearX, before.shearX);
        EXPECT_EQ(f.shearY, before.shearY);
        expectSameMatrix(f.matrix, before.matrix);
        expectSameMatrix(f.inverseMatrix, before.inverseMatrix);
    }
}

TEST(DocXForm, CombineWithOwnInverseGivesTheNeutralFormAndKeepsMatrices)
{
    sDocXForm f = placed();
    f.angle = 37;
    f.scaleX = 3;
    f.scaleY = 0.7;
    f.shearX = 0.3;
    f.UpdateMatrices();
    sDocXForm inverse = f;
    inverse.Inverse();
    // Copies are taken first because Combine() works on the fields alone. Afterwards the fields
    // are neutral while the matrices still describe the old form, until someone calls
    // UpdateMatrices().
    const tAffineTransform<double> m = f.matrix, mi = f.inverseMatrix;
    f.Combine(inverse);
    EXPECT_EQ(f.angle, 0.0f);
    EXPECT_NEAR(f.scaleX, 1, 1e-12);
    EXPECT_NEAR(f.scaleY, 1, 1e-12);
    EXPECT_EQ(f.shearX, 0);
    EXPECT_EQ(f.shearY, 0);
    expectPoint(f.pivot, 0, 0, 0);
    expectPoint(f.position, 0, 0, 0);
    expectSameMatrix(f.matrix, m);
    expectSameMatrix(f.inverseMatrix, mi);
}

TEST(DocXForm, CombineOfPlainFormsMovesOnly)
{
    sDocXForm f = placed();
    sDocXForm d;
    d.position = PointT<double>(5, 6);
    d.pivot = PointT<double>(1, 2);
    d.angle = 1e-7f; // at rest
    f.Combine(d);
    EXPECT_EQ(f.angle, 0.0f);
    // Positions and pivots simply add up: (60 + 5, 45 + 6) and (50 + 1, 25 + 2). The tiny angle is
    // dropped, not accumulated.
    expectPoint(f.position, 65, 51);
    expectPoint(f.pivot, 51, 27);
}

TEST(DocXForm, ShearAnglesRoundTripForAnyScales)
{
    for (double sx : {1.0, 2.5, -0.3})
        for (double sy : {1.0, 0.4, -4.0}) {
            sDocXForm f = placed();
            f.scaleX = sx;
            f.scaleY = sy;
            // The scales are set before the conversion because the round trip must hold under each
            // pair, mirrored ones included.
            const PointT<double> shear = f.AnglesToShear(PointT<double>(30, -15));
            f.shearX = shear.x;
            f.shearY = shear.y;
            expectPoint(f.ShearToAngles(), 30, -15, 1e-9);
        }
    // A side of length 0 gives zero angles instead of a division by it.
    expectPoint(ShearSidesToAngles(PointT<double>(3, 4), SizeT<int>(0, 10)), 0, 0, 0);
    expectPoint(ShearSidesToAngles(PointT<double>(3, 4), SizeT<int>(10, 0)), 0, 0, 0);
}

TEST(DocXForm, EqualityIgnoresTheMatrices)
{
    sDocXForm a = placed();
    sDocXForm b = a;
    b.matrix.m[6] = 1000;
    b.inverseMatrix.m[0] = -3;
    EXPECT_TRUE(a == b);
    b.pivot.x += 5e-7; // within the tolerance
    EXPECT_TRUE(a == b);
    // Together with the step before, the pivot is now about 1.05e-5 away, beyond the tolerance.
    b.pivot.x += 1e-5;
    EXPECT_FALSE(a == b);
}

// A form that maps the contents nowhere counts as empty and never carries a
// non-finite inverse.
TEST(DocXForm, SingularOrNonFiniteFormsAreEmptyWithFiniteInverse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The shears 2 and 0.5 make a singular form without any zero scale: the determinant is 1 - 2 *
    // 0.5 = 0.
    struct Case
    {
        double scaleX, scaleY, shearX, shearY;
    } cases[] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {nan, 1, 0, 0}, {inf, 1, 0, 0}, {1, 1, 2, 0.5}, {1, 1, nan, 0}};
    for (const Case& c : cases) {
        sDocXForm f = placed();
        f.scaleX = c.scaleX;
        f.scaleY = c.scaleY;
        f.shearX = c.shearX;
        f.shearY = c.shearY;
        f.UpdateMatrices();
        EXPECT_TRUE(f.IsEmpty());
        // Code that maps through the inverse without asking IsEmpty() must still get finite
        // numbers.
        for (double v : f.inverseMatrix.m)
            EXPECT_TRUE(std::isfinite(v));
        f.Inverse(); // a zero scale has no reciprocal: nothing changes
        if (c.scaleX == 0 || c.scaleY == 0) {
            EXPECT_EQ(f.scaleX, c.scaleX);
            EXPECT_EQ(f.scaleY, c.scaleY);
        }
    }
    sDocXForm nanAngle = placed();
    nanAngle.angle = std::numeric_limits<float>::quiet_NaN();
    nanAngle.UpdateMatrices();
    EXPECT_TRUE(nanAngle.IsEmpty());
    // The counter-check: the same starting form without the bad value is not empty.
    EXPECT_FALSE(placed().IsEmpty());
}

} // namespace
