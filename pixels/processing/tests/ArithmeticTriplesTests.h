// The two-input arithmetic processors against a double-precision reference,
// as type-parameterised tests over (result, input, input) triples; each
// result type is instantiated in a translation unit of its own so that the
// 27 combinations build in parallel.
#pragma once

#include "pixels/base/SmartPtr.h"
#include "pixels/processing/AlphaUnion8.h"
#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/DataProcessing_add_sat.h"
#include "pixels/processing/DataProcessing_alpha_blend.h"
#include "pixels/processing/DataProcessing_invert_mul.h"
#include "pixels/processing/DataProcessing_max.h"
#include "pixels/processing/DataProcessing_min.h"
#include "pixels/processing/DataProcessing_mul.h"
#include "pixels/processing/SampleArithmetic.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace ArithmeticTriplesTest {

using namespace Qorva;
using namespace Qorva::DataStorage;

// ---- Every operation for every triple against a double reference --------

template <int Code> double normalised(SampleT<Code> v)
{
    // Divides in double, so the reference does not inherit the rounded reciprocals of
    // convertSample; a full sample gives exactly 1.0.
    return static_cast<double>(v) / static_cast<double>(Sample<Code>::full);
}

template <int Code> double stepOf()
{
    // A float has no step, so its rounding is left to the fixed 1e-6 in expectNear; for 8 bits the
    // step is 1/255, about 0.0039.
    return Code == -3 ? 0.0 : 1.0 / static_cast<double>(Sample<Code>::full);
}

// The caller keeps v within 0..1, as nothing saturates here: 1.01 would round to 258 and wrap to 2
// in 8 bits. In range, 0.4 gives 102 in 8 bits and 26214 in 16.
template <int Code> SampleT<Code> fromNormalised(double v)
{
    if constexpr (Code == -3)
        return static_cast<float>(v);
    else
        return static_cast<SampleT<Code>>(std::lround(v * Sample<Code>::full));
}

// Turns three type codes into one type, because typed tests are parameterised over types and not
// over values.
template <int R_, int A_, int B_> struct Triple
{
    static constexpr int R = R_;
    static constexpr int A = A_;
    static constexpr int B = B_;
};

#define TRIPLES_R_A(R, A) Triple<R, A, -1>, Triple<R, A, -2>, Triple<R, A, -3>
#define TRIPLES_R(R) TRIPLES_R_A(R, -1), TRIPLES_R_A(R, -2), TRIPLES_R_A(R, -3)

// One tile's worth of elements, 64 x 64: the same buffer can be passed to Do as a single run of
// 4096 or as rows 64 apart.
constexpr int kElements = 4096;

template <class T> class ArithmeticTriples : public ::testing::Test
{
public:
    static constexpr int R = T::R;
    static constexpr int A = T::A;
    static constexpr int B = T::B;
    static constexpr int W = workingType(A, B);

    // Inputs in range, the edges 0 and full included; a monotone buffer holds
    // one value in every element.
    template <int Code> static std::vector<SampleT<Code>> randomInput(unsigned seed)
    {
        // A fixed seed repeats the same samples on each run; the tests use different seeds for the
        // two inputs so that they are not equal element by element.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> dist(0.0, 1.0);
        std::vector<SampleT<Code>> v(kElements);
        for (int i = 0; i < kElements; ++i)
            v[i] = fromNormalised<Code>(dist(rng));
        // Both inputs get their edges at the same indices, so elements 0 to 3 pair zero with zero
        // and full with full.
        v[0] = 0;
        v[1] = Sample<Code>::full;
        v[2] = 0;
        v[3] = Sample<Code>::full;
        return v;
    }
    template <int Code> static std::vector<SampleT<Code>> monotoneInput(double value)
    {
        return std::vector<SampleT<Code>>(kElements, fromNormalised<Code>(value));
    }

    // Runs Do over the whole block (as one run) and compares each element with
    // the reference within half a step of the working type per rounding plus
    // a little over half a step of the result type ((w + 127) / 257 is off by
    // up to 129/257 of a step).
    template <class Proc, class Ref>
    static void expectNear(const Proc& p, const std::vector<SampleT<A>>& a, const std::vector<SampleT<B>>& b,
                           Ref ref, double roundings)
    {
        std::vector<SampleT<R>> r(kElements);
        p.Do(r.data(), a.data(), b.data(), SizeT<int>(kElements, 1), 0);
        // With three 8-bit types and one rounding this is 0.5/255 + 0.51/255 + 1e-6, about
        // 0.00396; with three float types only 1e-6 remains.
        const double tol = roundings * 0.5 * stepOf<W>() + 0.51 * stepOf<R>() + 1e-6;
        for (int i = 0; i < kElements; ++i) {
            const double expected = ref(normalised<A>(a[i]), normalised<B>(b[i]));
            // The assertion leaves only this helper, at the first element that is off, and the
            // calling test goes on. The unary plus prints 8-bit samples as numbers rather than
            // characters.
            ASSERT_NEAR(normalised<R>(r[i]), expected, tol * 1.0001)
                << "element " << i << " a=" << +a[i] << " b=" << +b[i];
        }
    }
};

TYPED_TEST_SUITE_P(ArithmeticTriples);

TYPED_TEST_P(ArithmeticTriples, ProductMinimumAndMaximumFollowTheReference)
{
    constexpr int R = TestFixture::R, A = TestFixture::A, B = TestFixture::B;
    const auto a = TestFixture::template randomInput<A>(1);
    const auto b = TestFixture::template randomInput<B>(2);
    TestFixture::expectNear(
        DataProcessing_mul<R, A, B>(), a, b, [](double x, double y) { return x * y; }, 1);
    TestFixture::expectNear(
        DataProcessing_invert_mul<R, A, B>(), a, b, [](double x, double y) { return x * (1.0 - y); }, 1);
    // Minimum and maximum pick one of the inputs, so no rounding in the working type is allowed
    // for, only the conversion to R.
    TestFixture::expectNear(
        DataProcessing_min<R, A, B>(), a, b, [](double x, double y) { return std::min(x, y); }, 0);
    TestFixture::expectNear(
        DataProcessing_max<R, A, B>(), a, b, [](double x, double y) { return std::max(x, y); }, 0);
}

TYPED_TEST_P(ArithmeticTriples, AlphaUnionFollowsTheReferenceOnEveryPath)
{
    constexpr int R = TestFixture::R, A = TestFixture::A, B = TestFixture::B;
    using Proc = DataProcessing_alpha_blend<R, A, B>;
    const auto a = TestFixture::template randomInput<A>(3);
    const auto b = TestFixture::template randomInput<B>(4);
    const auto zeroA = TestFixture::template monotoneInput<A>(0.0);
    const auto monoB = TestFixture::template monotoneInput<B>(0.4);

    for (float coeff : {0.5f, 0.3f, 1.0f}) {
        Proc p;
        p.SetMasterCoeff(coeff);
        // The reference uses the coefficient as rounded to the working type: in 8 bits 0.5 is
        // 128/255, about 0.502. Taking 0.5 itself would charge that difference to Do.
        const double c = normalised<Proc::K>(p.workingCoeff);
        auto ref = [c](double x, double y) { return x + c * y - x * c * y; };
        SCOPED_TRACE(coeff);

        // No monotone input: the driver asks only for a full coefficient.
        if (p.ForceMonotoneHint()) {
            EXPECT_EQ(p.MonotoneHint(nullptr, nullptr), 0);
        }
        // Two roundings are allowed: one for c·y and one for the product subtracted from the sum.
        TestFixture::expectNear(p, a, b, ref, 2);
        // MonotoneHint stores a path in selector for the next Do, which must set it back to 0; a
        // value left over would send the next piece down the wrong path.
        EXPECT_EQ(p.selector, 0);

        // Input 2 monotone, not zero or full.
        EXPECT_EQ(p.MonotoneHint(nullptr, monoB.data()), 0);
        EXPECT_EQ(p.selector, Proc::MonotoneSecond);
        TestFixture::expectNear(p, a, monoB, ref, 2);
        EXPECT_EQ(p.selector, 0);

        // Input 1 monotone 0, input 2 not monotone.
        EXPECT_EQ(p.MonotoneHint(zeroA.data(), nullptr), 0);
        EXPECT_EQ(p.selector, Proc::ProductOfSecond);
        TestFixture::expectNear(p, zeroA, b, ref, 2);
        EXPECT_EQ(p.selector, 0);

        // Both monotone: one value, or a copy of input 2 when c·v is v.
        const int hint = p.MonotoneHint(zeroA.data(), monoB.data());
        if (coeff == 1.0f) {
            EXPECT_EQ(hint, 2);
        } else if (hint == 2) {
            // c·v happens to equal v in input 2's own type.
            EXPECT_EQ(p.selector, 0);
        } else {
            // With input 1 at zero the union is c·v. For 8 bits and 0.5 that is (128 * 102 + 127)
            // / 255 = 51, not 102, so input 2 cannot be copied and Do still has to compute the
            // value.
            EXPECT_EQ(hint, -1);
            EXPECT_EQ(p.selector, Proc::MonotoneProduct);
            TestFixture::expectNear(p, zeroA, monoB, ref, 2);
            EXPECT_EQ(p.selector, 0);
        }
    }
}

TYPED_TEST_P(ArithmeticTriples, SaturatingAddFollowsTheReferenceOnEveryPath)
{
    constexpr int R = TestFixture::R, A = TestFixture::A, B = TestFixture::B;
    using Proc = DataProcessing_add_sat<R, A, B>;
    const auto a = TestFixture::template randomInput<A>(5);
    const auto b = TestFixture::template randomInput<B>(6);
    const auto zeroA = TestFixture::template monotoneInput<A>(0.0);
    const auto monoA = TestFixture::template monotoneInput<A>(0.7);

    for (float coeff : {1.0f, 0.5f, 0.3f}) {
        Proc p;
        p.SetMasterCoeff(coeff);
        const double c = normalised<Proc::K>(p.workingCoeff);
        auto ref = [c](double x, double y) { return std::min(1.0, x + c * y); };
        SCOPED_TRACE(coeff);

        EXPECT_EQ(p.ForceMonotoneHint(), coeff != 1.0f);
        if (p.ForceMonotoneHint()) {
            EXPECT_EQ(p.MonotoneHint(nullptr, nullptr), 0);
            EXPECT_EQ(p.selector, Proc::General);
        }
        // Only c·y is rounded; the sum and its cut at full are exact in integers, so one rounding
        // is allowed where the union needs two.
        TestFixture::expectNear(p, a, b, ref, 1);
        EXPECT_EQ(p.selector, 0);

        // Input 1 monotone: zero multiplies only, any other value adds.
        if (coeff != 1.0f) {
            EXPECT_EQ(p.MonotoneHint(zeroA.data(), nullptr), 0);
            EXPECT_EQ(p.selector, Proc::ProductOfSecond);
            TestFixture::expectNear(p, zeroA, b, ref, 1);
            EXPECT_EQ(p.selector, 0);
            EXPECT_EQ(p.MonotoneHint(monoA.data(), nullptr), 0);
            EXPECT_EQ(p.selector, Proc::General);
            TestFixture::expectNear(p, monoA, b, ref, 1);
            EXPECT_EQ(p.selector, 0);
        } else {
            // 0 + 1.0 * y is input 2 itself, so the piece is settled as a copy and no Do has to
            // follow.
            EXPECT_EQ(p.MonotoneHint(zeroA.data(), nullptr), 2);
        }
    }
}

TYPED_TEST_P(ArithmeticTriples, InPlaceGivesTheSameAsSeparateBuffers)
{
    constexpr int R = TestFixture::R, A = TestFixture::A, B = TestFixture::B;
    // Input 1's buffer can only receive the result when both have one sample type; for the other
    // 18 of the 27 triples the test has nothing to run.
    if constexpr (R == A) {
        const auto a = TestFixture::template randomInput<A>(7);
        const auto b = TestFixture::template randomInput<B>(8);
        auto check = [&](const BaseDataProcessing& p) {
            std::vector<SampleT<R>> separate(kElements);
            p.Do(separate.data(), a.data(), b.data(), SizeT<int>(64, 64), 0);
            auto inPlace = a;
            p.Do(inPlace.data(), inPlace.data(), b.data(), SizeT<int>(64, 64), 0);
            // Compares bytes, which for floats is stricter than equality: 0.0 and -0.0 would
            // differ.
            EXPECT_EQ(0, std::memcmp(separate.data(), inPlace.data(), kElements * sizeof(SampleT<R>)));
        };
        check(DataProcessing_mul<R, A, B>());
        check(DataProcessing_max<R, A, B>());
        DataProcessing_alpha_blend<R, A, B> blend;
        blend.SetMasterCoeff(0.6f);
        check(blend);
    }
}

TYPED_TEST_P(ArithmeticTriples, WindowLeavesElementsOutsideItUntouched)
{
    constexpr int R = TestFixture::R, A = TestFixture::A, B = TestFixture::B;
    const auto a = TestFixture::template randomInput<A>(9);
    const auto b = TestFixture::template randomInput<B>(10);
    const SampleT<R> marker = fromNormalised<R>(0.25);
    std::vector<SampleT<R>> r(kElements, marker);
    // Element 65 is row 1, column 1 of a tile with 64 elements per row; a window of 3 x 2 covers
    // 65 to 67 and, one row down, 129 to 131.
    DataProcessing_mul<R, A, B>().Do(r.data() + 65, a.data() + 65, b.data() + 65, SizeT<int>(3, 2), 0);
    for (int i = 0; i < kElements; ++i) {
        const bool inside = (i == 65 || i == 66 || i == 67 || i == 129 || i == 130 || i == 131);
        if (!inside) {
            ASSERT_EQ(r[i], marker) << i;
        }
    }
}

// GoogleTest checks this list against the tests defined above, so a new TYPED_TEST_P has to be
// added here as well.
REGISTER_TYPED_TEST_SUITE_P(ArithmeticTriples, ProductMinimumAndMaximumFollowTheReference,
                            AlphaUnionFollowsTheReferenceOnEveryPath,
                            SaturatingAddFollowsTheReferenceOnEveryPath, InPlaceGivesTheSameAsSeparateBuffers,
                            WindowLeavesElementsOutsideItUntouched);

} // namespace ArithmeticTriplesTest
