// Every operation of the library over every combination of sample types,
// against a double-precision reference of its formula with a tolerance of
// half a step per rounding of the types involved (the worked-value tables pin
// the exact roundings). Also: in-place use, and the three-input paths agreeing
// with each other where they compute in the same type.
#pragma once

#include "pixels/operations/DataProcessing_add.h"
#include "pixels/operations/DataProcessing_alpha_dissolve.h"
#include "pixels/operations/DataProcessing_copy_not_zero.h"
#include "pixels/operations/DataProcessing_invert.h"
#include "pixels/operations/DataProcessing_ipol.h"
#include "pixels/operations/DataProcessing_ipol3.h"
#include "pixels/operations/DataProcessing_mul3.h"
#include "pixels/operations/DataProcessing_sub.h"
#include "pixels/operations/DataProcessing_sub_sat.h"
#include "pixels/operations/tests/SampleTypeCombinations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

constexpr int kElements = 4096;

template <int Code> double normalised(SampleT<Code> v)
{
    return static_cast<double>(v) / static_cast<double>(Sample<Code>::full);
}

// One step of a type on the 0..1 scale; float counts as exact here.
template <int Code> double stepOf()
{
    return Code == -3 ? 0.0 : 1.0 / static_cast<double>(Sample<Code>::full);
}

template <int Code> SampleT<Code> fromNormalised(double v)
{
    if constexpr (Code == -3)
        return static_cast<float>(v);
    else
        return static_cast<SampleT<Code>>(std::lround(v * Sample<Code>::full));
}

// In-range input with 0 and full among the first elements.
template <int Code> std::vector<SampleT<Code>> randomInput(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    std::vector<SampleT<Code>> v(kElements);
    for (SampleT<Code>& e : v)
        e = fromNormalised<Code>(dist(rng));
    v[0] = 0;
    v[1] = Sample<Code>::full;
    v[2] = Sample<Code>::full;
    v[3] = 0;
    return v;
}

// What an R sample holds for the reference value x: saturated for integers.
template <int R> double storedAs(double x)
{
    return R == -3 ? x : std::min(1.0, std::max(0.0, x));
}

template <int R>
void expectNear(const std::vector<SampleT<R>>& r, const std::function<double(int)>& ref, double tol)
{
    for (int i = 0; i < kElements; ++i)
        ASSERT_NEAR(normalised<R>(r[i]), storedAs<R>(ref(i)), tol * 1.0001 + 1e-6) << "element " << i;
}

// ---- One input --------------------------------------------------------------

template <class T> class OneInputCombinations : public ::testing::Test
{
};
TYPED_TEST_SUITE_P(OneInputCombinations);

TYPED_TEST_P(OneInputCombinations, InvertIsTheComplement)
{
    constexpr int R = TypeParam::at(0), A = TypeParam::at(1);
    const auto a = randomInput<A>(1);
    std::vector<SampleT<R>> r(kElements);
    DataProcessing_invert<R, A>().Do(r.data(), a.data(), SizeT<int>(kElements, 1), 0);
    expectNear<R>(
        r, [&](int i) { return 1.0 - normalised<A>(a[i]); }, 0.51 * stepOf<R>());

    if constexpr (R == A) {
        auto inPlace = a;
        DataProcessing_invert<R, A>().Do(inPlace.data(), inPlace.data(), SizeT<int>(64, 64), 0);
        EXPECT_EQ(0, std::memcmp(inPlace.data(), r.data(), sizeof(SampleT<R>) * kElements));
    }
}

TYPED_TEST_P(OneInputCombinations, DissolveGivesOnlyClearOrOpaqueAtTheRateOfAlpha)
{
    constexpr int R = TypeParam::at(0), A = TypeParam::at(1);
    DataProcessing_alpha_dissolve<R, A> d;
    d.SetMasterCoeff(0.5f);
    // Alpha 0.6 under coefficient 0.5: about 30 % of the elements opaque.
    const std::vector<SampleT<A>> a(kElements, fromNormalised<A>(0.6));
    std::vector<SampleT<R>> r(kElements);
    int opaque = 0;
    for (int tile = 0; tile < 16; ++tile) {
        d.Do(r.data(), a.data(), SizeT<int>(64, 64), tile);
        for (SampleT<R> v : r) {
            ASSERT_TRUE(v == SampleT<R>(0) || v == Sample<R>::full) << +v;
            opaque += v != SampleT<R>(0);
        }
    }
    EXPECT_NEAR(opaque / (16.0 * kElements), 0.3, 0.03);

    // In place gives the pattern of separate buffers.
    if constexpr (R == A) {
        const auto varied = randomInput<A>(2);
        d.Do(r.data(), varied.data(), SizeT<int>(40, 64), 3);
        auto inPlace = varied;
        d.Do(inPlace.data(), inPlace.data(), SizeT<int>(40, 64), 3);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(inPlace[y * 64 + x], r[y * 64 + x]);
    }
}

// ---- Two inputs ---------------------------------------------------------------

template <class T> class TwoInputCombinations : public ::testing::Test
{
public:
    static constexpr int R = T::at(0), A = T::at(1), B = T::at(2);
    static constexpr int W = workingType(A, B);

    // Runs p over the whole block as one run.
    static std::vector<SampleT<R>> run(const BaseDataProcessing& p, const std::vector<SampleT<A>>& a,
                                       const std::vector<SampleT<B>>& b, SampleT<R> old = 0)
    {
        std::vector<SampleT<R>> r(kElements, old);
        p.Do(r.data(), a.data(), b.data(), SizeT<int>(kElements, 1), 0);
        return r;
    }

    // A wrapping integer working value w (in steps of W) on the 0..1 scale.
    static double wrapped(double steps)
    {
        const double modulus = static_cast<double>(Sample<W>::full) + 1.0;
        return std::fmod(std::fmod(steps, modulus) + modulus, modulus) / static_cast<double>(Sample<W>::full);
    }
};
TYPED_TEST_SUITE_P(TwoInputCombinations);

TYPED_TEST_P(TwoInputCombinations, AddAndSubtractWrapInIntegersAndLimitInFloat)
{
    using F = TestFixture;
    constexpr int R = F::R, A = F::A, B = F::B, W = F::W;
    const auto a = randomInput<A>(3);
    const auto b = randomInput<B>(4);
    const double tol = 0.5 * stepOf<W>() + 0.51 * stepOf<R>();
    const double fullW = W == -3 ? 1.0 : double(Sample<W>::full);
    // Integer inputs widen to W exactly, so the wrap is computed on exact steps.
    auto x = [&](int i) { return normalised<A>(a[i]); };
    auto y = [&](int i) { return normalised<B>(b[i]); };

    auto add = F::run(DataProcessing_add<R, A, B>(), a, b);
    auto sub = F::run(DataProcessing_sub<R, A, B>(), a, b);
    auto subSat = F::run(DataProcessing_sub_sat<R, A, B>(), a, b);
    if constexpr (W == -3) {
        expectNear<R>(
            add, [&](int i) { return x(i) + y(i); }, tol + 1e-6);
        expectNear<R>(
            sub, [&](int i) { return x(i) - y(i); }, tol + 1e-6);
    } else {
        expectNear<R>(
            add, [&](int i) { return F::wrapped(std::round(x(i) * fullW) + std::round(y(i) * fullW)); }, tol);
        expectNear<R>(
            sub, [&](int i) { return F::wrapped(std::round(x(i) * fullW) - std::round(y(i) * fullW)); }, tol);
    }
    expectNear<R>(
        subSat, [&](int i) { return std::min(1.0, std::max(0.0, x(i) - y(i))); }, tol + 1e-6);
}

TYPED_TEST_P(TwoInputCombinations, InterpolationMixesByTheWorkingCoefficient)
{
    using F = TestFixture;
    constexpr int R = F::R, A = F::A, B = F::B, W = F::W;
    const auto a = randomInput<A>(5);
    const auto b = randomInput<B>(6);
    for (float coeff : {0.5f, 0.3f, 0.9f}) {
        DataProcessing_ipol<R, A, B> p;
        p.SetMasterCoeff(coeff);
        const double c = normalised<W>(p.workingCoeff);
        expectNear<R>(
            F::run(p, a, b),
            [&](int i) { return normalised<A>(a[i]) + (normalised<B>(b[i]) - normalised<A>(a[i])) * c; },
            0.5 * stepOf<W>() + 0.51 * stepOf<R>() + 1e-6);
    }
}

TYPED_TEST_P(TwoInputCombinations, ConditionalCopyChangesOnlyWhereTheConditionHolds)
{
    using F = TestFixture;
    constexpr int R = F::R, A = F::A, B = F::B;
    const auto a = randomInput<A>(7);
    auto cond = randomInput<B>(8);
    for (int i = 0; i < kElements; i += 2)
        cond[i] = 0;
    const SampleT<R> old = fromNormalised<R>(0.25);
    const auto r = F::run(DataProcessing_copy_not_zero<R, A, B>(), a, cond, old);
    for (int i = 0; i < kElements; ++i) {
        if (cond[i] == SampleT<B>(0))
            ASSERT_EQ(r[i], old) << i;
        else
            ASSERT_EQ(r[i], (convertSample<R, A>(a[i]))) << i;
    }
}

TYPED_TEST_P(TwoInputCombinations, InPlaceGivesTheSameAsSeparateBuffers)
{
    using F = TestFixture;
    constexpr int R = F::R, A = F::A, B = F::B;
    if constexpr (R == A) {
        const auto a = randomInput<A>(9);
        auto b = randomInput<B>(10);
        b[5] = 0;
        DataProcessing_ipol<R, A, B> ipol;
        ipol.SetMasterCoeff(0.7f);
        const DataProcessing_sub_sat<R, A, B> sub;
        const DataProcessing_copy_not_zero<R, A, B> copy;
        for (const BaseDataProcessing* p :
             {static_cast<const BaseDataProcessing*>(&ipol), static_cast<const BaseDataProcessing*>(&sub),
              static_cast<const BaseDataProcessing*>(&copy)}) {
            const auto separate = F::run(*p, a, b, SampleT<R>(0));
            auto inPlace = a;
            p->Do(inPlace.data(), inPlace.data(), b.data(), SizeT<int>(64, 64), 0);
            if (p == &copy) { // unchanged where the condition fails, a copy of itself elsewhere
                EXPECT_EQ(inPlace, a);
            } else {
                EXPECT_EQ(0, std::memcmp(separate.data(), inPlace.data(), kElements * sizeof(SampleT<R>)));
            }
        }
    }
}

// ---- Three inputs ---------------------------------------------------------------

template <class T> class ThreeInputCombinations : public ::testing::Test
{
public:
    static constexpr int R = T::at(0), A = T::at(1), B = T::at(2), C = T::at(3);

    static std::vector<SampleT<R>> run(const BaseDataProcessing& p, const std::vector<SampleT<A>>& a,
                                       const std::vector<SampleT<B>>& b, const std::vector<SampleT<C>>& c)
    {
        std::vector<SampleT<R>> r(kElements);
        p.Do(r.data(), a.data(), b.data(), c.data(), SizeT<int>(64, 64), 0);
        return r;
    }
};
TYPED_TEST_SUITE_P(ThreeInputCombinations);

TYPED_TEST_P(ThreeInputCombinations, InterpolationFollowsTheReferenceOnEveryPath)
{
    using F = TestFixture;
    constexpr int R = F::R, A = F::A, B = F::B, T = F::C;
    using Proc = DataProcessing_ipol3<R, A, B, T>;
    constexpr int K = Proc::K, P = Proc::P;
    const auto a = randomInput<A>(11);
    const auto b = randomInput<B>(12);
    const auto t = randomInput<T>(13);
    // Each path rounds the factor, the mix and the result; the two short
    // paths may first reduce the weight to the pair type.
    const double tol = 1.5 * std::max(stepOf<K>(), stepOf<P>()) + 0.51 * stepOf<R>() + 2e-6;
    auto mix = [&](int i, double f) {
        return normalised<A>(a[i]) + (normalised<B>(b[i]) - normalised<A>(a[i])) * f;
    };

    for (float coeff : {1.0f, 0.6f}) {
        Proc p;
        p.SetMasterCoeff(coeff);
        const double c = normalised<K>(p.workingCoeff);
        SCOPED_TRACE(coeff);

        // Weight varies: the hint picks the coefficient-free path at full.
        EXPECT_EQ(p.MonotoneHint(nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(p.fastPath, coeff == 1.0f ? Proc::FullCoefficient : Proc::General);
        const auto hinted = F::run(p, a, b, t);
        EXPECT_EQ(p.fastPath, 0);
        expectNear<R>(
            hinted, [&](int i) { return mix(i, c * normalised<T>(t[i])); }, tol);
        const auto general = F::run(p, a, b, t);
        expectNear<R>(
            general, [&](int i) { return mix(i, c * normalised<T>(t[i])); }, tol);
        if constexpr (K == P) {
            EXPECT_EQ(0, std::memcmp(hinted.data(), general.data(), kElements * sizeof(SampleT<R>)));
        }

        // Weight uniform: one factor for the piece.
        const std::vector<SampleT<T>> w(kElements, fromNormalised<T>(0.35));
        EXPECT_EQ(p.MonotoneHint(nullptr, nullptr, w.data()), 0);
        EXPECT_EQ(p.fastPath, Proc::MonotoneWeight);
        const auto uniform = F::run(p, a, b, w);
        expectNear<R>(
            uniform, [&](int i) { return mix(i, c * normalised<T>(w[0])); }, tol);
        if constexpr (K == P) {
            const auto generalUniform = F::run(p, a, b, w);
            EXPECT_EQ(0, std::memcmp(uniform.data(), generalUniform.data(), kElements * sizeof(SampleT<R>)));
        }
    }
}

TYPED_TEST_P(ThreeInputCombinations, ProductFollowsTheReference)
{
    using F = TestFixture;
    constexpr int R = F::R, A = F::A, B = F::B, C = F::C;
    constexpr int W = workingType(A, B, C);
    const auto a = randomInput<A>(14);
    const auto b = randomInput<B>(15);
    const auto c = randomInput<C>(16);
    const auto r = F::run(DataProcessing_mul3<R, A, B, C>(), a, b, c);
    // The 8-bit product rounds up only from a remainder of 32767 of 65025,
    // a little over half a step; 16-bit rounds twice.
    expectNear<R>(
        r, [&](int i) { return normalised<A>(a[i]) * normalised<B>(b[i]) * normalised<C>(c[i]); },
        (W == -2 ? 1.0 : 0.51) * stepOf<W>() + 0.51 * stepOf<R>() + 1e-6);
}

TYPED_TEST_P(ThreeInputCombinations, InPlaceGivesTheSameAsSeparateBuffers)
{
    using F = TestFixture;
    constexpr int R = F::R, A = F::A, B = F::B, C = F::C;
    if constexpr (R == A) {
        const auto a = randomInput<A>(17);
        const auto b = randomInput<B>(18);
        const auto c = randomInput<C>(19);
        DataProcessing_ipol3<R, A, B, C> ipol;
        ipol.SetMasterCoeff(0.8f);
        const DataProcessing_mul3<R, A, B, C> mul;
        for (int path : {0, 1, 2}) {
            for (const BaseDataProcessing* p : {static_cast<const BaseDataProcessing*>(&ipol),
                                                static_cast<const BaseDataProcessing*>(&mul)}) {
                ipol.fastPath = path;
                const auto separate = F::run(*p, a, b, c);
                ipol.fastPath = path;
                auto inPlace = a;
                p->Do(inPlace.data(), inPlace.data(), b.data(), c.data(), SizeT<int>(64, 64), 0);
                EXPECT_EQ(0, std::memcmp(separate.data(), inPlace.data(), kElements * sizeof(SampleT<R>)))
                    << "path " << path;
            }
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(OneInputCombinations, InvertIsTheComplement,
                            DissolveGivesOnlyClearOrOpaqueAtTheRateOfAlpha);
REGISTER_TYPED_TEST_SUITE_P(TwoInputCombinations, AddAndSubtractWrapInIntegersAndLimitInFloat,
                            InterpolationMixesByTheWorkingCoefficient,
                            ConditionalCopyChangesOnlyWhereTheConditionHolds,
                            InPlaceGivesTheSameAsSeparateBuffers);
REGISTER_TYPED_TEST_SUITE_P(ThreeInputCombinations, InterpolationFollowsTheReferenceOnEveryPath,
                            ProductFollowsTheReference, InPlaceGivesTheSameAsSeparateBuffers);

} // namespace
