// Every combination of result and input types on every blend path against a
// double-precision source-over reference, within a tolerance derived from the
// rounding steps of the path's working, blend and lerp types.
#include "blend/normal/tests/BlendTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace BlendTest;

namespace {

// The stored value that stands for one, used for opaque alphas and unit coefficients.
double fullOf(int code)
{
    return code == -1 ? 255.0 : code == -2 ? 65535.0 : 1.0;
}
// One step of a type, as a real number.
double unitOf(int code)
{
    // For float this is an allowance for accumulated error, not the spacing of the type.
    return code == -1 ? 1.0 / 255 : code == -2 ? 1.0 / 65535 : 1e-6;
}

// A random sample of the type, as the double that put() stores exactly.
double randomSample(int code, std::mt19937& rng)
{
    if (code == -3) return static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(rng));
    return std::uniform_int_distribution<int>(0, static_cast<int>(fullOf(code)))(rng);
}

const char* typeName(int code)
{
    return code == -1 ? "u8" : code == -2 ? "u16" : "f32";
}

// Fills the inputs as the path requires, runs the kernel and compares each sample with the
// reference.
void checkCombination(int r, int cx1, int cx2, int ca2, int path)
{
    // Codes fall as types widen, so the minimum is the widest type. A1 shares X1's type and adds
    // nothing.
    const int w = std::min(cx1, std::min(cx2, ca2));
    // The blend works in at least 16 bits, even when all inputs are 8-bit.
    const int bt = w == -3 ? -3 : -2;
    // The lerp type depends on the colours alone; a wider A2 does not change it.
    const int lt = std::min(cx1, cx2);
    const bool uniformA2 = path == 1 || path == 4;
    const bool opaque = path >= 3;
    const bool unitCoeff = path == 2 || path == 3;

    // A fixed seed for each combination makes a failure repeatable.
    std::mt19937 rng(1234u + static_cast<unsigned>(-r * 1000 - cx1 * 100 - cx2 * 10 - ca2 + path * 7));
    const int n = 2000;
    std::vector<std::uint8_t> x1(4 * n), a1(4 * n), x2(4 * n), a2(4 * n), d(4 * n);
    const double a2uniform = randomSample(ca2, rng);
    for (int i = 0; i < n; ++i) {
        put(cx1, x1.data(), i, randomSample(cx1, rng));
        put(cx1, a1.data(), i, opaque ? fullOf(cx1) : randomSample(cx1, rng));
        put(cx2, x2.data(), i, randomSample(cx2, rng));
        put(ca2, a2.data(), i, uniformA2 ? a2uniform : randomSample(ca2, rng));
    }
    for (int round = 0; round < 4; ++round) {
        // Paths 2 and 3 assume a coefficient of one, so any other value would make the reference
        // scale an alpha that the kernel does not.
        const double coeff = unitCoeff ? fullOf(w) : randomSample(w, rng);
        runner(r, cx1, cx2, ca2)(path, coeff, d.data(), x1.data(), a1.data(), x2.data(), a2.data(),
                                 SizeT<int>(n, 1));
        const double k = real(w, coeff);
        // The rounding of the source alpha factor in the path's own type.
        const double ds = path == 0 ? 0.5 * unitOf(bt) : path == 1 ? 0.5 * unitOf(w) : 0.0;
        for (int i = 0; i < n; ++i) {
            const double vx1 = real(cx1, get(cx1, x1.data(), i));
            const double va1 = real(cx1, get(cx1, a1.data(), i));
            const double vx2 = real(cx2, get(cx2, x2.data(), i));
            const double va2 = real(ca2, get(ca2, a2.data(), i));
            const double want = sourceOver(vx1, va1, vx2, va2, k);
            const double got = real(r, get(r, d.data(), i));
            const double as = k * va2;
            const double ar = va1 + as - va1 * as;
            // Half a step for the final rounding, slightly widened, plus a small allowance for
            // float arithmetic.
            double tol = 0.5 * unitOf(r) * 1.001 + 1e-6;
            // With everything 8-bit the tolerance is about 2.5 / 255: half a step for the result,
            // one for the lerp and one for its factor.
            if (opaque)
                tol += unitOf(lt) + unitOf(w);
            else if (ar > 0.0)
                tol += (3.0 * unitOf(bt) + 2.0 * ds) / ar;
            ASSERT_NEAR(got, want, tol) << "sample " << i << " coeff " << coeff << " x1 " << vx1 << " a1 "
                                        << va1 << " x2 " << vx2 << " a2 " << va2;
        }
    }
}

using ResultAndPath = std::tuple<int, int>;

class BlendReferenceTest : public ::testing::TestWithParam<ResultAndPath>
{
};

// One test per result type and path, over the 27 input combinations.
TEST_P(BlendReferenceTest, MatchesDoubleSourceOver)
{
    const auto [r, path] = GetParam();
    for (int x1 : {-1, -2, -3})
        for (int x2 : {-1, -2, -3})
            for (int a2 : {-1, -2, -3}) {
                SCOPED_TRACE(std::string("X1 ") + typeName(x1) + ", X2 " + typeName(x2) + ", A2 " +
                             typeName(a2));
                checkCombination(r, x1, x2, a2, path);
                // A failed ASSERT leaves only checkCombination, so the loops have to be stopped
                // here.
                if (::testing::Test::HasFatalFailure()) return;
            }
}

// Range excludes its end, giving paths 0 to 5 and 18 tests, with names such as Ru8_path0.
INSTANTIATE_TEST_SUITE_P(AllCombinations, BlendReferenceTest,
                         ::testing::Combine(::testing::Values(-1, -2, -3), ::testing::Range(0, 6)),
                         [](const ::testing::TestParamInfo<ResultAndPath>& info) {
                             return std::string("R") + typeName(std::get<0>(info.param)) + "_path" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
