// The matrix operations of the colour steps: shapes, the closed-form and the
// elimination inverses, the pseudo-inverse and every error message.
#include "pixels/matrix/MatrixDynamic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Qorva::MatrixDynamic;
using Qorva::MatrixError;
using M = MatrixDynamic<double>;

namespace {

// Builds small matrices from lists written row by row, runs the operators and inverses on them,
// and compares shape and elements or the message of the error thrown. The helper here takes rows
// first, while the MatrixDynamic constructor takes columns first, so M(3, 1) below is one row of
// three. The list must hold exactly rows * columns values, as they are written straight through
// the data pointer.
M make(int rows, int columns, std::initializer_list<double> values)
{
    M m(columns, rows);
    int i = 0;
    for (double v : values)
        m.data[i++] = v;
    return m;
}

void expectNear(const M& a, const M& b, double tolerance)
{
    // A failed ASSERT leaves this helper before the loop could read past the smaller matrix; the
    // calling test goes on. A tolerance of 0 asks for equal values.
    ASSERT_EQ(a.rows, b.rows);
    ASSERT_EQ(a.columns, b.columns);
    for (int i = 0; i < a.count(); ++i)
        EXPECT_NEAR(a.data[i], b.data[i], tolerance) << "element " << i;
}

std::string messageOf(const std::function<void()>& f)
{
    // Only MatrixError is turned into text. A call that returns normally gives "no error", which
    // then fails the comparison with the expected message.
    try {
        f();
    } catch (const MatrixError& e) {
        return e.what();
    }
    return "no error";
}

const M identity3 = M::AsDiagonal({1, 1, 1});

} // namespace

TEST(MatrixOperations, EveryFailureCarriesItsMessage)
{
    // The two equal rows make the determinant exactly 0: 3 * 1 + 2 * (-4) + 1 * 5.
    const M singular = make(3, 3, {1, 2, 3, 1, 2, 3, 0, 1, 4});
    const M swap = make(2, 2, {0, 1, 1, 0}); // its own inverse, but the first pivot is 0
    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"1 x 3", [] { Qorva::Invert(M(3, 1)); }, "Matrix Invert error"},
        {"3 x 1", [] { Qorva::Invert(M(1, 3)); }, "Matrix Invert error"},
        {"two equal rows", [&] { Qorva::Invert(singular); }, "Matrix Invert3by3 error"},
        {"NaN determinant",
         [] {
             // The determinant becomes NaN, which is not below the 1e-16 limit either, so only the
             // isnan() check in Invert3by3 catches it.
             Qorva::Invert(make(3, 3, {NAN, 0, 0, 0, 1, 0, 0, 0, 1}));
         },
         "Matrix Invert3by3 error"},
        {"2 x 2 swap", [&] { Qorva::Invert(swap); }, "Matrix InvertNbyN error"},
        {"vector of 4 for 3 columns",
         [] {
             identity3* std::vector<double>{1, 2, 3, 4};
         },
         "Matrix operator* error"},
        {"3 x 3 times 4 x 3", [] { identity3* M(3, 4); }, "Matrix operator* error"},
        {"3 x 3 plus 3 x 4", [] { identity3 + M(4, 3); }, "Matrix operator+ error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(c.call), c.message) << c.name;
}

TEST(MatrixOperations, InversesOfSquareMatrices)
{
    expectNear(Qorva::Invert(identity3), identity3, 0);
    // The determinant is 2 * 11 + 1 * (-4) = 18, far from the singular limit.
    const M a = make(3, 3, {2, 1, 0, 1, 3, 1, 0, 1, 4});
    expectNear(Qorva::Invert(a) * a, identity3, 1e-12);
    // 4 x 4 goes through the elimination.
    const M b = make(4, 4, {4, 1, 0, 0, 1, 5, 1, 0, 0, 1, 6, 1, 0, 0, 1, 7});
    // The large diagonal keeps the pivots away from 0, which an elimination without row exchanges
    // needs: the second one is 5 - 1/4 = 4.75.
    expectNear(Qorva::Invert(b) * b, M::AsDiagonal({1, 1, 1, 1}), 1e-12);
}

TEST(MatrixOperations, PseudoInverseAndHint)
{
    // 4 rows, 3 columns of full rank: P x A is the identity.
    const M a = make(4, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1});
    // The transpose times a is 3 x 3, with 2 on the diagonal and 1 elsewhere (determinant 4), so
    // the inner inverse takes the closed form.
    const M p = Qorva::Invert(a);
    EXPECT_EQ(p.rows, 3);
    EXPECT_EQ(p.columns, 4);
    expectNear(p * a, identity3, 1e-12);

    // It has the transposed shape of a, which makes Invert use it; hint * a has 1.5 on the
    // diagonal and 0.5 elsewhere and can be inverted.
    const M hint = make(3, 4, {1, 0, 0, 0.5, 0, 1, 0, 0.5, 0, 0, 1, 0.5});
    expectNear(Qorva::Invert(a, hint), Qorva::Invert(hint * a) * hint, 0);
    // A square matrix ignores the hint.
    const M s = make(3, 3, {2, 0, 0, 0, 4, 0, 0, 0, 5});
    expectNear(Qorva::Invert(s, hint), Qorva::Invert(s), 0);
}

TEST(MatrixOperations, ProductsSumsAndDiagonal)
{
    const M d = M::AsDiagonal({2, 3, 4});
    expectNear(d, make(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 4}), 0);
    EXPECT_TRUE(M::AsDiagonal({}).isEmpty());

    const M a = make(2, 3, {1, 2, 3, 4, 5, 6});
    const M b = make(3, 2, {7, 8, 9, 10, 11, 12});
    // The first element is 1 * 7 + 2 * 9 + 3 * 11 = 58.
    expectNear(a * b, make(2, 2, {58, 64, 139, 154}), 0);
    const std::vector<double> v = a * std::vector<double>{1, 0, -1};
    EXPECT_EQ(v, (std::vector<double>{-2, -2}));
    // The factor must be a double: T is deduced from the number and the matrix alike, so a plain 2
    // would not compile.
    expectNear(a + a, 2.0 * a, 0);
    expectNear(0.5 * a, make(2, 3, {0.5, 1, 1.5, 2, 2.5, 3}), 0);
    // Values: the arguments stay as they were.
    EXPECT_EQ(a.at(1, 2), 6);
}

TEST(MatrixPoint, TwoColumnsMapThePointOthersAreErrors)
{
    const Qorva::Detail::PointT<double> p(2.0, 3.0);
    // x is 1 * 2 + 2 * 3 = 8 and y is 3 * 2 + 4 * 3 = 18.
    const Qorva::Detail::PointT<double> r = make(2, 2, {1, 2, 3, 4}) * p;
    EXPECT_DOUBLE_EQ(r.x, 8.0);
    EXPECT_DOUBLE_EQ(r.y, 18.0);
    // A third row is ignored.
    const Qorva::Detail::PointT<double> q = make(3, 2, {0, -1, 1, 0, 9, 9}) * p;
    EXPECT_DOUBLE_EQ(q.x, -3.0);
    EXPECT_DOUBLE_EQ(q.y, 2.0);
    try {
        (void)(make(2, 3, {1, 0, 0, 0, 1, 0}) * p);
        // Reached only when the product did not throw; three columns must be refused although
        // there are two rows.
        FAIL() << "no error";
    } catch (const MatrixError& e) {
        EXPECT_STREQ(e.what(), "Matrix operator* error");
    }
}
