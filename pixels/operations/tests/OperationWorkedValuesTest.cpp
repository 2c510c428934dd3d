// The worked values of every operation of the library, one table per family:
// invert and dissolve, add and subtract, two-input interpolation, conditional
// copy, the three-input interpolation on each of its paths and the triple
// product, with their coefficients and monotone hints. Float stored into an
// integer sample saturates (NaN gives 0), so out-of-range float cases expect
// the limit rather than wrapped low bits.
#include "pixels/operations/DataProcessing_add.h"
#include "pixels/operations/DataProcessing_alpha_dissolve.h"
#include "pixels/operations/DataProcessing_copy_not_zero.h"
#include "pixels/operations/DataProcessing_invert.h"
#include "pixels/operations/DataProcessing_ipol.h"
#include "pixels/operations/DataProcessing_ipol3.h"
#include "pixels/operations/DataProcessing_mul3.h"
#include "pixels/operations/DataProcessing_sub.h"
#include "pixels/operations/DataProcessing_sub_sat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
const SizeT<int> kOne(1, 1);

// One row of a family's table: what is computed, how, and the value expected
// (NaN expects NaN; a float zero is compared with its sign).
struct Case
{
    std::string what;
    std::function<double()> actual;
    double expected;
};

void expectTable(const std::vector<Case>& table)
{
    for (const Case& c : table) {
        const double v = c.actual();
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(v)) << c.what << " gave " << v;
        } else {
            EXPECT_EQ(v, c.expected) << c.what;
            if (c.expected == 0.0) {
                EXPECT_EQ(std::signbit(v), std::signbit(c.expected)) << c.what << ": sign of zero";
            }
        }
    }
}

template <int Code> SampleT<Code> sample(double v)
{
    return static_cast<SampleT<Code>>(v);
}

// Do on one element of each buffer; the result element starts at `old`.
template <int R, int A> double run1(const BaseDataProcessing& p, double a)
{
    const SampleT<A> x = sample<A>(a);
    SampleT<R> r{};
    p.Do(&r, &x, kOne, 0);
    return r;
}

template <int R, int A, int B> double run2(const BaseDataProcessing& p, double a, double b, double old = 0)
{
    const SampleT<A> x = sample<A>(a);
    const SampleT<B> y = sample<B>(b);
    SampleT<R> r = sample<R>(old);
    p.Do(&r, &x, &y, kOne, 0);
    return r;
}

template <int R, int A, int B, int C> double run3(const BaseDataProcessing& p, double a, double b, double c)
{
    const SampleT<A> x = sample<A>(a);
    const SampleT<B> y = sample<B>(b);
    const SampleT<C> z = sample<C>(c);
    SampleT<R> r{};
    p.Do(&r, &x, &y, &z, kOne, 0);
    return r;
}

template <template <int, int> class Op, int R, int A> Case one(const char* what, double a, double expected)
{
    return {what, [a] { return run1<R, A>(Op<R, A>(), a); }, expected};
}

template <template <int, int, int> class Op, int R, int A, int B>
Case two(const char* what, double a, double b, double expected)
{
    return {what, [a, b] { return run2<R, A, B>(Op<R, A, B>(), a, b); }, expected};
}

// ---- Invert and dissolve -------------------------------------------------

TEST(WorkedValues, Invert)
{
    expectTable({
        one<DataProcessing_invert, -1, -1>("u8 0", 0, 255),
        one<DataProcessing_invert, -1, -1>("u8 200", 200, 55),
        one<DataProcessing_invert, -1, -2>("u16 0 into u8", 0, 255),
        one<DataProcessing_invert, -1, -2>("u16 65535 into u8", 65535, 0),
        one<DataProcessing_invert, -1, -2>("u16 32768 into u8", 32768, 127),
        one<DataProcessing_invert, -3, -1>("u8 255 into float", 255, 0.0),
        one<DataProcessing_invert, -3, -1>("u8 0 into float", 0, 1.0),
        one<DataProcessing_invert, -2, -3>("float 0.25 into u16", 0.25, 49151),
        one<DataProcessing_invert, -2, -1>("u8 55 into u16", 55, 200 * 257),
        one<DataProcessing_invert, -3, -3>("float 1.5 stays out of range", 1.5, -0.5),
        // 1 - 1.5 = -0.5 saturates to 0 instead of wrapping to 128.
        one<DataProcessing_invert, -1, -3>("float 1.5 into u8", 1.5, 0),
    });
}

TEST(WorkedValues, DissolveCoefficientThresholdsAndHints)
{
    DataProcessing_alpha_dissolve<-1, -1> d8;
    DataProcessing_alpha_dissolve<-2, -2> d16;
    DataProcessing_alpha_dissolve<-3, -3> df;
    EXPECT_EQ(d8.alphaCoeff, 0);
    EXPECT_EQ(d8.seed, 0);
    EXPECT_EQ(d8.masterCoeff, 0.0f);
    struct CoeffCase
    {
        float c;
        int u8;
        int u16;
        float f;
    } coeffs[] = {{0.5f, 128, 32768, 0.5f}, {1.5f, 255, 65535, 1.0f}, {-0.2f, 0, 0, 0.0f}};
    for (const CoeffCase& c : coeffs) {
        d8.SetMasterCoeff(c.c);
        d16.SetMasterCoeff(c.c);
        df.SetMasterCoeff(c.c);
        EXPECT_EQ(d8.alphaCoeff, c.u8) << c.c;
        EXPECT_EQ(d16.alphaCoeff, c.u16) << c.c;
        EXPECT_EQ(df.alphaCoeff, c.f) << c.c;
        EXPECT_EQ(d8.masterCoeff, c.c);
    }

    // Thresholds: (row, column, block height, tile, seed) -> threshold.
    struct ThresholdCase
    {
        int i, j, h, tile, seed;
        int expected;
    } thresholds[] = {
        {0, 0, 1, 0, 0, 55497},  {0, 1, 1, 0, 0, 20667},  {0, 2, 1, 0, 0, 8951},   {0, 3, 1, 0, 0, 911},
        {0, 0, 64, 5, 0, 27648}, {0, 64, 1, 0, 0, 31635}, {1, 0, 64, 0, 0, 31595},
    };
    for (const ThresholdCase& t : thresholds)
        EXPECT_EQ(dissolveThreshold(t.i, t.j, t.h, t.tile, t.seed), t.expected)
            << t.i << "," << t.j << " H " << t.h << " tile " << t.tile;
    // In the first column h1 is 0: T is the low 16 bits of (h2 rem 13) x h2.
    for (int g = 0; g < 50; ++g) {
        const std::uint32_t h2 = 64u * (386561u * std::uint32_t(g) + 84035u);
        const std::int32_t s = h2 < 0x80000000u ? std::int32_t(h2) : -std::int32_t(~h2) - 1;
        EXPECT_EQ(dissolveThreshold(0, 0, 64, g, 0), std::uint16_t(std::uint32_t(s % 13) * h2)) << g;
    }
    // The seed is added to the tile index.
    const int seeded = dissolveThreshold(0, 0, 64, 2, 3);
    EXPECT_EQ(seeded, dissolveThreshold(0, 0, 64, 5, 0));

    // An 8-bit alpha row 216, 80, 35, 3 at full coefficient (strengths 55512,
    // 20560, 8995, 771) against the thresholds above.
    d8.SetMasterCoeff(1.0f);
    const std::uint8_t alpha[4] = {216, 80, 35, 3};
    std::uint8_t out[4] = {9, 9, 9, 9};
    d8.Do(out, alpha, SizeT<int>(4, 1), 0);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{255, 0, 255, 0}));

    // Hints: coefficient 0 settles every tile, as 0 (-1) or as a copy of a
    // zero alpha (1); a full alpha at full coefficient is copied.
    const std::uint8_t zero = 0, full = 255, half = 128;
    d8.SetMasterCoeff(0.0f);
    EXPECT_TRUE(d8.ForceMonotoneHint());
    EXPECT_EQ(d8.MonotoneHint(nullptr), -1);
    EXPECT_EQ(d8.MonotoneHint(&zero), 1);
    EXPECT_EQ(d8.MonotoneHint(&full), -1);
    EXPECT_EQ((run1<-1, -1>(d8, 200)), 0);
    d8.SetMasterCoeff(1.0f);
    EXPECT_FALSE(d8.ForceMonotoneHint());
    EXPECT_EQ(d8.MonotoneHint(&full), 1);
    EXPECT_EQ(d8.MonotoneHint(&half), 0);
    EXPECT_EQ(d8.MonotoneHint(nullptr), 0);
    d8.SetMasterCoeff(0.5f);
    EXPECT_EQ(d8.MonotoneHint(&full), 0);
    const float negZero = -0.0f, fullF = 1.0f;
    df.SetMasterCoeff(1.0f);
    EXPECT_EQ(df.MonotoneHint(&negZero), 1);
    EXPECT_EQ(df.MonotoneHint(&fullF), 1);
    EXPECT_EQ(df.MonotoneHint(&kNaN), 0);
}

TEST(WorkedValues, DissolveFullStrengthIsAlwaysOpaqueAndZeroAlphaAlwaysClear)
{
    // A whole tile as 64 rows and as one run, several tiles and seeds.
    DataProcessing_alpha_dissolve<-3, -2> d;
    d.SetMasterCoeff(1.0f);
    const std::vector<std::uint16_t> opaque(4096, 65535), clear(4096, 0);
    std::vector<float> r(4096);
    for (int tile : {0, 7, 1000}) {
        for (SizeT<int> size : {SizeT<int>(64, 64), SizeT<int>(4096, 1)}) {
            d.seed = tile * 3;
            d.Do(r.data(), opaque.data(), size, tile);
            for (float v : r)
                ASSERT_EQ(v, 1.0f);
            d.Do(r.data(), clear.data(), size, tile);
            for (float v : r)
                ASSERT_EQ(v, 0.0f);
        }
    }
}

TEST(WorkedValues, DissolveFloatAlphaAboveOneStaysOpaque)
{
    // Strength of 1.0001 x 65535 saturates at 65535 instead of wrapping to 7.
    DataProcessing_alpha_dissolve<-1, -3> d;
    d.SetMasterCoeff(1.0f);
    const std::vector<float> alpha(4096, 1.0001f);
    std::vector<std::uint8_t> r(4096);
    d.Do(r.data(), alpha.data(), SizeT<int>(64, 64), 3);
    for (std::uint8_t v : r)
        ASSERT_EQ(v, 255);
}

// ---- Addition and subtraction ---------------------------------------------

TEST(WorkedValues, AddAndSubtract)
{
    const double k8 = 1.0f / 255.0f;
    expectTable({
        two<DataProcessing_add, -1, -1, -1>("add u8 200 + 100 wraps", 200, 100, 44),
        two<DataProcessing_add, -2, -2, -2>("add u16 60000 + 10000 wraps", 60000, 10000, 4464),
        two<DataProcessing_add, -2, -1, -2>("add u8 255 (65535) + u16 1", 255, 1, 0),
        two<DataProcessing_add, -3, -1, -1>("add u8 into float wraps first", 200, 100, float(44 * float(k8))),
        two<DataProcessing_add, -3, -3, -3>("add float not limited", 0.8f, 0.4f, 1.2f),
        two<DataProcessing_add, -1, -3, -3>("add float 1.2 into u8 saturates", 0.8f, 0.4f, 255),
        two<DataProcessing_sub, -1, -1, -1>("sub u8 51 - 128 wraps", 51, 128, 179),
        two<DataProcessing_sub, -2, -1, -1>("sub u8 51 - 128 into u16", 51, 128, 46003),
        two<DataProcessing_sub, -3, -3, -3>("sub float not limited", 0.2f, 0.5f, 0.2f - 0.5f),
        two<DataProcessing_sub, -1, -3, -3>("sub float -0.3 into u8 saturates", 0.2f, 0.5f, 0),
        two<DataProcessing_sub_sat, -1, -1, -1>("sub_sat u8 51 - 128", 51, 128, 0),
        two<DataProcessing_sub_sat, -1, -1, -1>("sub_sat u8 128 - 51", 128, 51, 77),
        two<DataProcessing_sub_sat, -2, -2, -1>("sub_sat u16 1000 - u8 4 (1028)", 1000, 4, 0),
        two<DataProcessing_sub_sat, -2, -2, -1>("sub_sat u16 1100 - u8 4 (1028)", 1100, 4, 72),
        two<DataProcessing_sub_sat, -3, -3, -3>("sub_sat float 1.5 - 0.2", 1.5f, 0.2f, 1.0f),
        two<DataProcessing_sub_sat, -3, -3, -3>("sub_sat float 0.3 - 0.2", 0.3f, 0.2f, 0.100000024f),
        two<DataProcessing_sub_sat, -3, -3, -3>("sub_sat float NaN", kNaN, 0.2f, kNaN),
    });
}

TEST(WorkedValues, WrappedDifferencePlusSecondGivesFirstBack)
{
    const DataProcessing_sub<-1, -1, -1> sub;
    const DataProcessing_add<-1, -1, -1> add;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ((run2<-1, -1, -1>(add, run2<-1, -1, -1>(sub, a, b), b)), a) << a << " " << b;
    const DataProcessing_sub<-2, -2, -2> sub16;
    const DataProcessing_add<-2, -2, -2> add16;
    for (int a = 0; a < 65536; a += 251)
        for (int b = 0; b < 65536; b += 241)
            ASSERT_EQ((run2<-2, -2, -2>(add16, run2<-2, -2, -2>(sub16, a, b), b)), a) << a << " " << b;
}

TEST(WorkedValues, AddAndSubtractHints)
{
    const std::uint8_t zero = 0, five = 5;
    const float negZero = -0.0f;
    const DataProcessing_add<-1, -1, -1> add;
    EXPECT_EQ(add.MonotoneHint(&zero, nullptr), 2); // input 1 zero, input 2 not monotone
    EXPECT_EQ(add.MonotoneHint(&five, nullptr), 0);
    EXPECT_EQ(add.MonotoneHint(nullptr, &zero), 1);
    EXPECT_EQ(add.MonotoneHint(&five, &five), -1);
    EXPECT_EQ(add.MonotoneHint(nullptr, &five), 0);
    const DataProcessing_sub<-1, -1, -3> sub;
    const DataProcessing_sub_sat<-1, -1, -3> subSat;
    for (const BaseDataProcessing* p :
         {static_cast<const BaseDataProcessing*>(&sub), static_cast<const BaseDataProcessing*>(&subSat)}) {
        EXPECT_EQ(p->MonotoneHint(&zero, nullptr), 0);
        EXPECT_EQ(p->MonotoneHint(&five, nullptr), 0);
        EXPECT_EQ(p->MonotoneHint(nullptr, &negZero), 1);
        EXPECT_EQ(p->MonotoneHint(&five, &negZero), 1);
        EXPECT_EQ(p->MonotoneHint(&five, &kNaN), -1);
        EXPECT_EQ(p->MonotoneHint(nullptr, &kNaN), 0);
    }
}

// ---- Two-input interpolation ----------------------------------------------

template <int R, int A, int B> Case ipol(const char* what, float coeff, double a, double b, double expected)
{
    return {what,
            [=] {
                DataProcessing_ipol<R, A, B> p;
                p.SetMasterCoeff(coeff);
                return run2<R, A, B>(p, a, b);
            },
            expected};
}

TEST(WorkedValues, Interpolation)
{
    expectTable({
        ipol<-1, -1, -1>("u8 0.5: 0 towards 255", 0.5f, 0, 255, 128),
        ipol<-1, -1, -1>("u8 0.5: 255 towards 0", 0.5f, 255, 0, 127),
        ipol<-2, -2, -2>("u16 0.5: 0 towards 65535", 0.5f, 0, 65535, 32768),
        ipol<-2, -2, -2>("u16 0.5: 65535 towards 0", 0.5f, 65535, 0, 32767),
        ipol<-1, -1, -1>("u8 0.3 (77): 10 towards 20", 0.3f, 10, 20, 13),
        ipol<-3, -3, -3>("float 0.25: 0.2 towards 0.6", 0.25f, 0.2f, 0.6f, 0.2f + (0.6f - 0.2f) * 0.25f),
        ipol<-1, -2, -1>("u16 into u8 0.5: 0 towards u8 255 (32768)", 0.5f, 0, 255, 127),
        ipol<-1, -1, -1>("u8 coefficient above 1 is full", 3.0f, 10, 20, 20),
        ipol<-1, -1, -1>("u8 negative coefficient is 0", -1.0f, 10, 20, 10),
    });

    DataProcessing_ipol<-1, -1, -1> fresh; // a new instance mixes halfway
    EXPECT_EQ(fresh.masterCoeff, 0.5f);
    EXPECT_EQ(fresh.workingCoeff, 128);
    EXPECT_EQ((run2<-1, -1, -1>(fresh, 0, 255)), 128);
    EXPECT_FALSE(fresh.ForceMonotoneHint());
    EXPECT_EQ((DataProcessing_ipol<-2, -1, -2>().workingCoeff), 32768);
    EXPECT_EQ((DataProcessing_ipol<-2, -3, -2>().workingCoeff), 0.5f);

    const std::uint8_t v = 77;
    EXPECT_EQ(fresh.MonotoneHint(&v, &v), -1);
    EXPECT_EQ(fresh.MonotoneHint(&v, nullptr), 0);
    fresh.SetMasterCoeff(0.0f);
    EXPECT_TRUE(fresh.ForceMonotoneHint());
    EXPECT_EQ(fresh.MonotoneHint(nullptr, nullptr), 1);
    fresh.SetMasterCoeff(1.0f);
    EXPECT_TRUE(fresh.ForceMonotoneHint());
    EXPECT_EQ(fresh.MonotoneHint(&v, nullptr), 2);
    EXPECT_EQ(fresh.masterCoeff, 1.0f);
}

// ---- Conditional copy ------------------------------------------------------

template <int R, int A, int B>
Case copyIf(const char* what, double a, double condition, double old, double expected)
{
    return {what, [=] { return run2<R, A, B>(DataProcessing_copy_not_zero<R, A, B>(), a, condition, old); },
            expected};
}

TEST(WorkedValues, ConditionalCopy)
{
    expectTable({
        copyIf<-1, -2, -1>("u16 130 into u8", 130, 1, 77, 1),
        copyIf<-1, -2, -1>("u16 129 into u8", 129, 1, 77, 0),
        copyIf<-2, -3, -2>("float 0.5 into u16", 0.5f, 65535, 7, 32768),
        copyIf<-1, -1, -3>("float condition -0.0: no copy", 200, -0.0f, 77, 77),
        copyIf<-1, -1, -3>("float condition NaN: copy", 200, kNaN, 77, 200),
        copyIf<-1, -1, -2>("u16 condition 0: no copy", 200, 0, 77, 77),
        copyIf<-3, -3, -1>("float NaN copied bit for bit", kNaN, 3, 0.25f, kNaN),
        copyIf<-3, -3, -1>("float 1.5 copied unchanged", 1.5f, 3, 0.25f, 1.5f),
        copyIf<-1, -3, -1>("float 1.5 into u8 saturates", 1.5f, 3, 0, 255),
    });

    // Mixed condition inside a block: only the passing places change.
    const DataProcessing_copy_not_zero<-1, -1, -1> p;
    std::vector<std::uint8_t> a(4096, 200), cond(4096, 0), r(4096, 9);
    for (int i = 0; i < 4096; i += 3)
        cond[i] = 1;
    p.Do(r.data(), a.data(), cond.data(), SizeT<int>(64, 64), 0);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(r[i], i % 3 == 0 ? 200 : 9) << i;

    const std::uint8_t zero = 0, one = 1;
    const float negZero = -0.0f;
    EXPECT_EQ(p.MonotoneHint(&one, nullptr), 0);
    EXPECT_EQ(p.MonotoneHint(nullptr, &one), 1);
    EXPECT_EQ(p.MonotoneHint(&one, &zero), -2);
    const DataProcessing_copy_not_zero<-1, -1, -3> pf;
    EXPECT_EQ(pf.MonotoneHint(nullptr, &negZero), -2);
    EXPECT_EQ(pf.MonotoneHint(nullptr, &kNaN), 1);
    EXPECT_FALSE(pf.ForceMonotoneHint());
}

// ---- Three-input interpolation ---------------------------------------------

// Do on one element with the coefficient and the path chosen beforehand.
template <int R, int A, int B, int T>
Case ipol3(const char* what, int path, float coeff, double a, double b, double t, double expected)
{
    return {what,
            [=] {
                DataProcessing_ipol3<R, A, B, T> p;
                p.SetMasterCoeff(coeff);
                p.fastPath = path;
                const double v = run3<R, A, B, T>(p, a, b, t);
                return p.fastPath == 0 ? v : std::nan("fastPath not reset");
            },
            expected};
}

TEST(WorkedValues, ThreeInputInterpolationPaths)
{
    const float k8 = 1.0f / 255.0f, k16 = 1.0f / 65535.0f;
    expectTable({
        ipol3<-1, -1, -1, -1>("u8 full coefficient path: 0 to 255 by 128", 1, 1.0f, 0, 255, 128, 128),
        ipol3<-1, -1, -1, -1>("u8 full coefficient path: 200 to 100 by 128", 1, 1.0f, 200, 100, 128, 150),
        ipol3<-1, -1, -1, -1>("u8 general, coefficient 128", 0, 0.5f, 200, 100, 128, 175),
        ipol3<-1, -1, -1, -1>("u8 general, weight 0", 0, 0.5f, 200, 100, 0, 200),
        ipol3<-1, -1, -1, -1>("u8 general at full coefficient", 0, 1.0f, 200, 100, 128, 150),
        ipol3<-2, -2, -2, -2>("u16 path 1: 65535 to 0 by 32768", 1, 1.0f, 65535, 0, 32768, 32767),
        ipol3<-2, -2, -2, -2>("u16 path 1: 0 to 65535 by 32768", 1, 1.0f, 0, 65535, 32768, 32768),
        ipol3<-2, -2, -2, -2>("u16 path 1: 1000 to 1001 rounds up", 1, 1.0f, 1000, 1001, 32768, 1001),
        ipol3<-2, -2, -2, -2>("u16 path 1: 1001 to 1000 rounds up too", 1, 1.0f, 1001, 1000, 32768, 1000),
        ipol3<-1, -2, -2, -2>("u16 A 128 into u8", 0, 0.5f, 128, 9, 0, 0),
        ipol3<-1, -2, -2, -2>("u16 A 129 into u8", 1, 1.0f, 129, 9, 0, 0),
        ipol3<-1, -2, -2, -2>("u16 A 130 into u8", 2, 0.5f, 130, 9, 0, 1),
        ipol3<-1, -2, -2, -2>("u16 A 386 into u8", 0, 0.5f, 386, 9, 0, 1),
        ipol3<-1, -3, -3, -3>("float path 1 into u8: B at T 1.0", 1, 1.0f, 0, 1.0f, 1.0f, 255),
        ipol3<-1, -3, -3, -3>("float path 1 into u8: halfway", 1, 1.0f, 0, 1.0f, 0.5f, 128),
        ipol3<-3, -3, -3, -3>("float -0.0 general", 0, 0.5f, -0.0f, -0.0f, 0.5f, 0.0),
        ipol3<-3, -3, -3, -3>("float -0.0 path 1", 1, 1.0f, -0.0f, -0.0f, 0.5f, 0.0),
        ipol3<-3, -3, -3, -3>("float -0.0 path 2", 2, 1.0f, -0.0f, -0.0f, -1.0f, 0.0),
        ipol3<-3, -1, -1, -2>("u16 weight narrowed to u8 on path 1", 1, 1.0f, 0, 255, 1000, 4 * k8),
        ipol3<-3, -1, -1, -2>("u16 weight kept on the general path", 0, 0.99999f, 0, 255, 1000, 1000 * k16),
        ipol3<-1, -1, -1, -3>("float weight 0.5 on path 1", 1, 1.0f, 10, 20, 0.5f, 15),
        ipol3<-1, -1, -1, -3>("float weight 0.5 on the general path", 0, 1.0f, 10, 20, 0.5f, 15),
        ipol3<-1, -1, -1, -1>("path 3 runs the general path", 3, 0.5f, 200, 100, 128, 175),
        ipol3<-1, -1, -1, -1>("path -1 runs the general path", -1, 0.5f, 200, 100, 128, 175),
        ipol3<-1, -1, -1, -3>("float weight 2.0 is not clamped", 0, 1.0f, 10, 20, 2.0f, 30),
        ipol3<-1, -3, -3, -3>("float 1.25 into u8 saturates", 0, 1.0f, 1.25f, 1.25f, 0.5f, 255),
        ipol3<-1, -3, -3, -3>("float NaN into u8 gives 0", 0, 1.0f, kNaN, 0, 0.5f, 0),
    });
}

TEST(WorkedValues, ThreeInputInterpolationUniformWeightPathUsesTheFirstWeight)
{
    // A = 0 and B = 255 everywhere, the first T element 64, the others vary.
    std::vector<std::uint8_t> a(4096, 0), b(4096, 255), t(4096), r(4096);
    for (int i = 1; i < 4096; ++i)
        t[i] = std::uint8_t(i * 7);
    t[0] = 64;
    for (auto [coeff, expected] : {std::pair<float, int>{1.0f, 64}, {0.5f, 32}}) {
        DataProcessing_ipol3<-1, -1, -1, -1> p;
        p.SetMasterCoeff(coeff);
        p.fastPath = 2;
        p.Do(r.data(), a.data(), b.data(), t.data(), SizeT<int>(64, 64), 0);
        EXPECT_EQ(p.fastPath, 0);
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(r[i], expected) << i;
    }
}

TEST(WorkedValues, ThreeInputKernelsWriteExactlyTheirWindow)
{
    const std::vector<std::uint8_t> a(4096, 10), b(4096, 250), c(4096, 255);
    DataProcessing_ipol3<-1, -1, -1, -1> ipol;
    const DataProcessing_mul3<-1, -1, -1, -1> mul;
    struct Window
    {
        int offset;
        SizeT<int> size;
        int written;
    } windows[] = {{65, SizeT<int>(5, 7), 35}, {70, SizeT<int>(7, 9), 63}, {128, SizeT<int>(1024, 1), 1024},
                   {0, SizeT<int>(0, 5), 0},   {0, SizeT<int>(5, 0), 0},   {0, SizeT<int>(-3, 2), 0}};
    for (const Window& w : windows) {
        for (const BaseDataProcessing* p :
             {static_cast<const BaseDataProcessing*>(&ipol), static_cast<const BaseDataProcessing*>(&mul)}) {
            std::vector<std::uint8_t> r(4096, 3);
            ipol.fastPath = 1; // read by the interpolation only
            p->Do(r.data() + w.offset, a.data() + w.offset, b.data() + w.offset, c.data() + w.offset, w.size,
                  0);
            if (p == &ipol) {
                EXPECT_EQ(ipol.fastPath, 0);
            }
            int changed = 0;
            for (int i = 0; i < 4096; ++i) {
                const int row = (i - w.offset) / 64, col = (i - w.offset) % 64;
                const bool inside = i >= w.offset && w.size.height == 1
                                        ? i < w.offset + w.size.width
                                        : i >= w.offset && row < w.size.height && col < w.size.width;
                if (r[i] != 3) {
                    ++changed;
                    ASSERT_TRUE(inside) << i;
                    ASSERT_EQ(r[i], p == &mul ? 10 : 250);
                }
            }
            EXPECT_EQ(changed, w.written);
        }
    }
}

TEST(WorkedValues, ThreeInputInterpolationCoefficient)
{
    DataProcessing_ipol3<-1, -1, -1, -1> p8;
    DataProcessing_ipol3<-1, -1, -1, -2> p16;
    DataProcessing_ipol3<-1, -1, -1, -3> pf;
    EXPECT_EQ(p8.masterCoeff, 1.0f);
    EXPECT_EQ(p8.workingCoeff, 255);
    EXPECT_EQ(p16.workingCoeff, 65535);
    EXPECT_EQ(pf.workingCoeff, 1.0f);
    EXPECT_EQ(p8.fastPath, 0);
    EXPECT_FALSE(p8.invertColors);
    const float belowOne = std::nextafter(1.0f, 0.0f);
    struct CoeffCase
    {
        float c;
        int u8;
        int u16;
        float f; // NaN: NaN
    } cases[] = {
        {0.5f, 128, 32768, 0.5f},     {0.001f, 0, 66, 0.001f},      {1.0f / 510.0f, 1, 129, 1.0f / 510.0f},
        {0.998f, 254, 65404, 0.998f}, {0.999f, 255, 65469, 0.999f}, {belowOne, 255, 65535, belowOne},
        {0.7f, 179, 45875, 0.7f},     {-1.0f, 0, 0, 0.0f},          {-0.0f, 0, 0, 0.0f},
        {-kInf, 0, 0, 0.0f},          {2.0f, 255, 65535, 1.0f},     {kInf, 255, 65535, 1.0f},
        {kNaN, 0, 0, kNaN},
    };
    for (const CoeffCase& c : cases) {
        p8.SetMasterCoeff(c.c);
        p16.SetMasterCoeff(c.c);
        pf.fastPath = 2;
        pf.SetMasterCoeff(c.c);
        EXPECT_EQ(p8.workingCoeff, c.u8) << c.c;
        EXPECT_EQ(p16.workingCoeff, c.u16) << c.c;
        if (std::isnan(c.f)) {
            EXPECT_TRUE(std::isnan(pf.workingCoeff));
        } else {
            EXPECT_EQ(pf.workingCoeff, c.f) << c.c;
            EXPECT_FALSE(std::signbit(pf.workingCoeff)) << c.c;
        }
        EXPECT_EQ(pf.fastPath, 2) << "SetMasterCoeff leaves the path alone";
        if (std::isnan(c.c)) {
            EXPECT_TRUE(std::isnan(p8.masterCoeff));
        } else {
            EXPECT_EQ(p8.masterCoeff, c.c);
        }
    }

    // Forced hints at either end of the coefficient's range only.
    struct ForceCase
    {
        float workingCoeff;
        bool force;
    };
    for (auto [w, force] : {ForceCase{0, true}, {255, true}, {1, false}, {254, false}}) {
        p8.workingCoeff = std::uint8_t(w);
        EXPECT_EQ(p8.ForceMonotoneHint(), force) << w;
    }
    for (auto [w, force] : {ForceCase{0, true}, {65535, true}, {1, false}, {65534, false}}) {
        p16.workingCoeff = std::uint16_t(w);
        EXPECT_EQ(p16.ForceMonotoneHint(), force) << w;
    }
    for (auto [w, force] : {ForceCase{0.0f, true},
                            {-0.0f, true},
                            {1.0f, true},
                            {belowOne, false},
                            {1e-30f, false},
                            {kNaN, false}}) {
        pf.workingCoeff = w;
        EXPECT_EQ(pf.ForceMonotoneHint(), force) << w;
    }
    p8.SetMasterCoeff(0.0f);
    EXPECT_TRUE(p8.ForceMonotoneHint());
    p8.SetMasterCoeff(0.5f);
    EXPECT_FALSE(p8.ForceMonotoneHint());
}

// Hint answers with the fastPath they leave, from a path of 7 so that an
// unchanged path shows.
struct HintCase
{
    std::string what;
    std::function<std::pair<int, int>()> run;
    int answer;
    int path;
};

template <int R, int A, int B, int T>
HintCase ipol3Hint(const char* what, double coeffOrWorking, const void* a, const void* b, const void* t,
                   int answer, int path)
{
    return {what,
            [=] {
                DataProcessing_ipol3<R, A, B, T> p;
                p.workingCoeff = static_cast<SampleT<DataProcessing_ipol3<R, A, B, T>::K>>(coeffOrWorking);
                p.fastPath = 7;
                const int h = p.MonotoneHint(a, b, t);
                return std::make_pair(h, int(p.fastPath));
            },
            answer, path};
}

TEST(WorkedValues, ThreeInputHints)
{
    const std::uint8_t u0 = 0, u128 = 128, u255 = 255, u5 = 5;
    const std::uint16_t w65535 = 65535;
    const float f0 = 0.0f, fNeg0 = -0.0f, f1 = 1.0f, f2 = 2.0f;
    const HintCase table[] = {
        ipol3Hint<-1, -1, -1, -1>("coefficient 0, all null", 0, nullptr, nullptr, nullptr, 1, 7),
        ipol3Hint<-1, -1, -1, -1>("coefficient 0, all monotone", 0, &u5, &u5, &u128, 1, 7),
        ipol3Hint<-1, -1, -1, -1>("full coefficient, T varies", 255, &u5, &u5, nullptr, 0, 1),
        ipol3Hint<-1, -1, -1, -1>("coefficient 128, T varies", 128, nullptr, nullptr, nullptr, 0, 0),
        ipol3Hint<-1, -1, -1, -1>("full coefficient, T 0", 255, nullptr, nullptr, &u0, 1, 7),
        ipol3Hint<-1, -1, -1, -1>("full coefficient, T full", 255, nullptr, nullptr, &u255, 2, 7),
        ipol3Hint<-1, -1, -1, -1>("254, T full, A B monotone", 254, &u5, &u5, &u255, -1, 2),
        ipol3Hint<-1, -1, -1, -1>("254, T full, A varies", 254, nullptr, &u5, &u255, 0, 2),
        ipol3Hint<-1, -1, -1, -1>("254, T full, B varies", 254, &u5, nullptr, &u255, 0, 2),
        ipol3Hint<-1, -1, -1, -1>("full, T 128, A B monotone", 255, &u5, &u5, &u128, -1, 2),
        ipol3Hint<-1, -1, -1, -1>("full, T 128, B varies", 255, &u5, nullptr, &u128, 0, 2),
        ipol3Hint<-1, -1, -2, -2>("u16 working, T 65535", 65535, nullptr, nullptr, &w65535, 2, 7),
        ipol3Hint<-1, -1, -2, -2>("u16 working 65534, T 65535", 65534, nullptr, nullptr, &w65535, 0, 2),
        ipol3Hint<-1, -1, -3, -1>("float coefficient, u8 T full", 1.0, nullptr, nullptr, &u255, 2, 7),
        ipol3Hint<-1, -1, -3, -1>("float coefficient 0", 0.0, nullptr, nullptr, &u255, 1, 7),
        ipol3Hint<-1, -1, -1, -3>("float T -0.0", 1.0, nullptr, nullptr, &fNeg0, 1, 7),
        ipol3Hint<-1, -1, -1, -3>("float T 0.0", 0.5, nullptr, nullptr, &f0, 1, 7),
        ipol3Hint<-1, -1, -1, -3>("float T NaN", 1.0, nullptr, nullptr, &kNaN, 0, 2),
        ipol3Hint<-1, -1, -1, -3>("float T 1.0", 1.0, nullptr, nullptr, &f1, 2, 7),
        ipol3Hint<-1, -1, -1, -3>("float T 2.0", 1.0, nullptr, nullptr, &f2, 0, 2),
        ipol3Hint<-1, -1, -1, -3>("float NaN coefficient, T varies", kNaN, nullptr, nullptr, nullptr, 0, 0),
    };
    for (const HintCase& c : table) {
        const auto [answer, path] = c.run();
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(path, c.path) << c.what;
    }

    const DataProcessing_mul3<-1, -1, -1, -3> mul;
    struct MulCase
    {
        const void *a, *b, *c;
        int answer;
    } mulCases[] = {
        {&u0, &u0, &f0, 1},         {&u0, nullptr, nullptr, 1},    {&u5, &u0, nullptr, 2},
        {nullptr, nullptr, &f0, 3}, {nullptr, nullptr, &fNeg0, 3}, {&u5, &u5, &f1, -1},
        {nullptr, nullptr, &f1, 0}, {&u5, &u5, &kNaN, -1},         {nullptr, nullptr, nullptr, 0},
    };
    for (const MulCase& c : mulCases)
        EXPECT_EQ(mul.MonotoneHint(c.a, c.b, c.c), c.answer);
}

// ---- Triple product -------------------------------------------------------

template <int R, int A, int B, int C>
Case mul3(const char* what, double a, double b, double c, double expected)
{
    return {what,
            [=] {
                DataProcessing_mul3<R, A, B, C> p;
                p.SetMasterCoeff(0.25f); // plays no part
                return run3<R, A, B, C>(p, a, b, c);
            },
            expected};
}

TEST(WorkedValues, TripleProduct)
{
    const float k8 = 1.0f / 255.0f;
    expectTable({
        mul3<-1, -1, -1, -1>("u8 full", 255, 255, 255, 255),
        mul3<-1, -1, -1, -1>("u8 128 128 255", 128, 128, 255, 64),
        mul3<-1, -1, -1, -1>("u8 255 255 1", 255, 255, 1, 1),
        mul3<-1, -1, -1, -1>("u8 1 128 255 rounds down", 1, 128, 255, 0),
        mul3<-1, -1, -1, -1>("u8 zero", 0, 200, 255, 0),
        mul3<-2, -2, -2, -2>("u16 full", 65535, 65535, 65535, 65535),
        mul3<-2, -2, -2, -2>("u16 halves", 32768, 32768, 32768, 8192),
        mul3<-2, -2, -2, -2>("u16 two roundings", 64895, 45020, 58829, 40018),
        mul3<-2, -1, -1, -2>("u8 widened to u16", 128, 128, 65535, 16513),
        mul3<-3, -1, -1, -1>("u8 product then float", 128, 128, 255, 64 * k8),
        mul3<-1, -1, -2, -3>("mixed full", 255, 65535, 1.0f, 255),
        mul3<-3, -3, -3, -3>("float -0.0 comes out positive", -0.0f, 1.0f, 1.0f, 0.0),
        mul3<-3, -3, -3, -3>("float not clamped", 1.25f, 2.0f, 1.0f, 2.5f),
        mul3<-1, -3, -3, -3>("float quarter into u8", 0.5f, 0.5f, 1.0f, 64),
        mul3<-1, -3, -3, -3>("float full into u8", 1.0f, 1.0f, 1.0f, 255),
        mul3<-1, -3, -3, -3>("float 1.25 into u8 saturates", 1.25f, 1.0f, 1.0f, 255),
        mul3<-2, -3, -3, -3>("float NaN into u16 gives 0", kNaN, 1.0f, 1.0f, 0),
        mul3<-3, -3, -3, -3>("float NaN stays NaN", kNaN, 1.0f, 1.0f, kNaN),
    });
}

} // namespace
