// The spline's worked tables for every element type, its clamping and the
// guarantee that camera-file points never make it write outside its table.
#include "pixels/spline/SplineFunc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using Qorva::Detail::PointT;
using Qorva::GUI::SplineFunc;
using Points = std::vector<PointT<float>>;

namespace {

template <class T> std::vector<unsigned> run(const Points& points, int size, int levels, T fill = T(77))
{
    std::vector<T> table(static_cast<std::size_t>(size), fill);
    SplineFunc(points, table, size, levels);
    return std::vector<unsigned>(table.begin(), table.end());
}

// An independent natural spline in double precision (dense solve), evaluated
// at i / size as the tables are, for comparing whole curves within one level.
double referenceAt(const Points& p, double t)
{
    const std::size_t n = p.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    a[0][0] = a[n - 1][n - 1] = 1.0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = p[i].x - p[i - 1].x, h1 = p[i + 1].x - p[i].x;
        a[i][i - 1] = h0 / 6;
        a[i][i] = (h0 + h1) / 3;
        a[i][i + 1] = h1 / 6;
        a[i][n] = (p[i + 1].y - p[i].y) / h1 - (p[i].y - p[i - 1].y) / h0;
    }
    for (std::size_t c = 0; c < n; ++c)
        for (std::size_t r = 0; r < n; ++r)
            if (r != c && a[c][c] != 0.0) {
                const double f = a[r][c] / a[c][c];
                for (std::size_t k = c; k <= n; ++k)
                    a[r][k] -= f * a[c][k];
            }
    std::size_t k = 1;
    while (k + 1 < n && t >= p[k].x)
        ++k;
    const double m0 = a[k - 1][n] / a[k - 1][k - 1], m1 = a[k][n] / a[k][k];
    const double h = p[k].x - p[k - 1].x, g = t - p[k - 1].x, hh = p[k].x - t;
    return (m0 * hh * hh * hh + m1 * g * g * g + hh * (6 * p[k - 1].y - m0 * h * h) +
            g * (6 * p[k].y - m1 * h * h)) /
           (6 * h);
}

} // namespace

template <class T> class SplineFuncTyped : public ::testing::Test
{
};
using ElementTypes = ::testing::Types<unsigned int, unsigned short, unsigned char>;
TYPED_TEST_SUITE(SplineFuncTyped, ElementTypes);

TYPED_TEST(SplineFuncTyped, WorkedTablesMatchForEveryElementType)
{
    // (0,0)-(1,1), 256 x 256: the straight-line path, index i holds i.
    const auto identity = run<TypeParam>({{0, 0}, {1, 1}}, 256, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(identity[static_cast<std::size_t>(i)], unsigned(i)) << i;

    // A middle point at 0.75: 0 at the start, 192 at the point, 255 at the end fill.
    const auto middle = run<TypeParam>({{0, 0}, {0.5f, 0.75f}, {1, 1}}, 256, 256);
    EXPECT_EQ(middle[0], 0u);
    EXPECT_EQ(middle[128], 192u);
    EXPECT_EQ(middle[255], 255u);
    // Continuous slope through the middle point: the steps on both sides agree.
    EXPECT_NEAR(int(middle[129]) - int(middle[128]), int(middle[128]) - int(middle[127]), 1);

    // Size 5, levels 11, two points at height 0.5: everything is 5.
    EXPECT_EQ(run<TypeParam>({{0.25f, 0.5f}, {0.75f, 0.5f}}, 5, 11), (std::vector<unsigned>{5, 5, 5, 5, 5}));

    // A single point fills the whole table with R(99 * 0.2) = 20.
    EXPECT_EQ(run<TypeParam>({{0.3f, 0.2f}}, 10, 100), std::vector<unsigned>(10, 20));
}

TEST(SplineFunc, ElementTypesAgreeValueForValue)
{
    // Five points with a dip: exercises the tridiagonal solve and both clamps.
    const Points p{{0.05f, 0.1f}, {0.2f, 0.05f}, {0.5f, 0.6f}, {0.8f, 0.97f}, {0.95f, 0.9f}};
    const auto wide = run<unsigned int>(p, 256, 256);
    EXPECT_EQ(run<unsigned short>(p, 256, 256), wide);
    EXPECT_EQ(run<unsigned char>(p, 256, 256), wide);
}

TEST(SplineFunc, FollowsAnIndependentSplineWithinOneLevel)
{
    // 16-bit decode-curve sized table with four points.
    const Points p{{0, 0}, {0.3f, 0.45f}, {0.7f, 0.8f}, {1, 1}};
    const int size = 4096, levels = 65536;
    const auto table = run<unsigned short>(p, size, levels);
    const int iEnd = size - 1;
    for (int i = 1; i < iEnd; ++i) {
        const double v = std::clamp(referenceAt(p, double(i) / size) * levels, 0.0, levels - 1.0);
        ASSERT_NEAR(double(table[std::size_t(i)]), v, 1.0) << "index " << i;
    }
}

TEST(SplineFunc, OvershootAndUndershootAreClampedToTheLevels)
{
    // A steep rise to 1 near the left overshoots above 1 before the end, and
    // a fall to 0 near the right undershoots below 0.
    const Points up{{0, 0}, {0.1f, 0.95f}, {0.2f, 1.0f}, {1, 1}};
    const auto rising = run<unsigned char>(up, 256, 256);
    EXPECT_GT(referenceAt(up, 38.0 / 256) * 256, 255.5) << "the fixture must overshoot";
    EXPECT_EQ(rising[38], 255u);
    EXPECT_EQ(*std::max_element(rising.begin(), rising.end()), 255u);

    const Points down{{0, 1}, {0.8f, 0.0f}, {0.9f, 0.05f}, {1, 0}};
    EXPECT_LT(referenceAt(down, 181.0 / 256), -0.01) << "the fixture must undershoot";
    EXPECT_EQ(run<unsigned int>(down, 256, 256)[181], 0u);
}

TEST(SplineFunc, HostileInputNeverWritesOutsideTheTable)
{
    // Points read from a damaged camera file: outside 0 .. 1 on both axes.
    // The tables have exactly `size` elements, so the sanitizer catches any
    // write past the end; values stay within the levels.
    const std::vector<Points> cases{
        {{-0.5f, -0.2f}, {1.7f, 1.4f}},
        {{-1.0f, 0.5f}, {0.5f, 2.0f}, {3.0f, -1.0f}},
        {{2.0f, 0.5f}},
        {{-3.0f, 0.5f}},
    };
    for (const auto& p : cases) {
        const auto table = run<unsigned short>(p, 64, 1024);
        for (unsigned v : table)
            ASSERT_LE(v, 1023u);
    }
    // A table shorter than the size asked for is only written where it exists.
    std::vector<unsigned char> small(3, 9);
    SplineFunc(Points{{0, 0}, {1, 1}}, small, 256, 256);
    EXPECT_EQ(small, (std::vector<unsigned char>{0, 1, 2}));
}

TEST(SplineFunc, EmptyPointListLeavesTheTableUnchanged)
{
    EXPECT_EQ(run<unsigned int>({}, 8, 256, 42u), std::vector<unsigned>(8, 42));
}
