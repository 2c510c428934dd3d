/*
 * Checks cGammaTable and cSampledCurve against closed-form curves, hand-written entries and fixed
 * checksums. Several tests turn on the seed, that is the type, parameters and crc that Build
 * leaves beside the entries: while the crc still matches the table, operations can work from the
 * formula, and after an edit they have to work from the entries. Gamma() makes curves with such a
 * seed, while FromEntries() fills the table directly and leaves the other fields at their
 * defaults. Tolerances are in 16-bit units, where 65535 is full scale.
 */
#include "color/xform/cGammaTable.h"
#include "color/xform/cSampledCurve.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qorva::CMM;

namespace {

cGammaTable Gamma(unsigned long n, float g)
{
    const float p[1] = {g};
    cGammaTable t;
    t.Build(n, 1, p);
    return t;
}

cGammaTable FromEntries(std::initializer_list<std::uint16_t> e)
{
    cGammaTable t;
    t.table.assign(e);
    return t;
}

} // namespace

TEST(GammaTable, ChecksumsOfKnownCurves)
{
    const cGammaTable two = Gamma(2, 1.0f);
    ASSERT_EQ(two.table.size(), 2u);
    // With two entries a type 1 curve holds just its endpoints, so this checksum depends on the
    // seed fields and the words 0 and 0xFFFF. The default table below pins the checksum of an
    // empty curve.
    EXPECT_EQ(two.table[0], 0);
    EXPECT_EQ(two.table[1], 0xFFFF);
    EXPECT_EQ(two.crc, 0x8FC6A170u);
    EXPECT_EQ(cGammaTable().CalcCrc32(), 0xA9CD114Fu);
}

TEST(GammaTable, BuildLimitsEntriesAndComputesPowers)
{
    // A request above the limit is cut to 65530 entries and not refused.
    EXPECT_EQ(Gamma(70000, 1.0f).table.size(), 65530u);
    const cGammaTable g = Gamma(4096, 2.2f);
    // The comparison is exact, so the expected value repeats the float division and the floor(x +
    // 0.5) rounding. The entry comes to roughly 0.2178 of full scale.
    EXPECT_EQ(g.table[2048], std::uint16_t(std::floor(65535 * std::pow(2048 / 4095.0f, 2.2f) + 0.5f)));
    EXPECT_TRUE(g.IsSeedIntact());
}

// With an intact seed the inverse is rebuilt from the formula with the type negated, so it equals
// a direct Build of type -1 entry for entry.
TEST(GammaTable, ReverseUsesSeedUntilEdited)
{
    cGammaTable g = Gamma(4096, 2.2f);
    const cGammaTable inverse = g.Reverse(0);
    const float p[1] = {2.2f};
    cGammaTable expected;
    expected.Build(4096, -1, p);
    EXPECT_EQ(inverse.table, expected.table);
    EXPECT_EQ(inverse.type, -1);
    // Changing one entry without renewing the crc breaks the match between seed and table. Reverse
    // then inverts the entries numerically, and the result carries no seed: type 0 and crc 0.
    g.table[100] += 1;
    const cGammaTable edited = g.Reverse(0);
    EXPECT_EQ(edited.type, 0);
    EXPECT_EQ(edited.crc, 0u);
    EXPECT_NE(edited.table, expected.table);
    // The check starts at 200 because the inverse of a 2.2 power is very steep near zero, where
    // few distinct table values are available to invert.
    for (std::size_t i = 200; i < 4096; i += 211)
        EXPECT_NEAR(edited.table[i], expected.table[i], 40) << i;
}

TEST(GammaTable, ParametricTypes)
{
    const float srgb[5] = {2.4f, 1 / 1.055f, 0.055f / 1.055f, 1 / 12.92f, 0.04045f};
    cGammaTable s;
    s.Build(1024, 4, srgb);
    EXPECT_EQ(s.table.front(), 0);
    EXPECT_EQ(s.table.back(), 0xFFFF);
    cGammaTable inv;
    inv.Build(1024, -4, srgb);
    EXPECT_EQ(inv.table.back(), 0xFFFF);
    // Dividing by 64 compares buckets: 0x8000 / 64 is 512, so the round trip may return 32768 to
    // 32831 but nothing lower.
    EXPECT_EQ(inv.Interp(s.Interp(0x8000)) / 64, 0x8000 / 64);

    // These parameters give x - 0.5 above x = 0.5 and zero below it. Entry 127 (127 / 255 = 0.498)
    // is the last one required to be zero, and entry 255 comes to about half of full scale.
    const float t2[3] = {1.0f, 1.0f, -0.5f};
    cGammaTable two;
    two.Build(256, 2, t2);
    for (int i = 0; i < 256; ++i) {
        if (i / 255.0f < 0.5f) {
            EXPECT_EQ(two.table[std::size_t(i)], 0) << i;
        }
    }
    EXPECT_GT(two.table[255], 0);
}

TEST(GammaTableDeathTest, UnsupportedTypeIsFatal)
{
    const float p[7] = {1, 1, 0, 0, 0, 0, 0};
    // The message prints the type less one, so 6 is reported as 5 and 0 as -1.
    EXPECT_DEATH(cGammaTable().Build(16, 6, p), "Unsupported parametric curve type=5");
    EXPECT_DEATH(cGammaTable().Build(16, 0, p), "Unsupported parametric curve type=-1");
}

TEST(GammaTable, JoinWithItselfIsIdentity)
{
    const cGammaTable g = Gamma(1024, 1.8f);
    cGammaTable j;
    // Joining a curve with itself cancels its shape and leaves a straight line. This form yields
    // 256 entries, whose ideal values are i * 257, since 255 * 257 = 65535.
    j.Join(g, g);
    ASSERT_EQ(j.table.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(j.table[std::size_t(i)], i * 257, 80) << i;
}

TEST(GammaTable, ShapeTests)
{
    // The drop from 5 to 3 is what fails here, as equal neighbours are accepted. An empty table
    // counts as monotonic yet has no proper endpoints.
    EXPECT_FALSE(FromEntries({0, 5, 5, 3}).IsMonotonic());
    EXPECT_TRUE(FromEntries({0, 0, 0}).IsMonotonic());
    EXPECT_TRUE(cGammaTable().IsMonotonic());
    EXPECT_TRUE(FromEntries({0, 0xFFFF}).HasProperEndpoints());
    EXPECT_FALSE(cGammaTable().HasProperEndpoints());
    EXPECT_FALSE(FromEntries({1, 0xFFFF}).HasProperEndpoints());
}

TEST(GammaTable, SlopeLimitingChangesOnlyTheFoot)
{
    cGammaTable g = Gamma(100, 0.5f);
    const cGammaTable before = g;
    g.SlopeLimiting();
    EXPECT_EQ(g.table[0], 0);
    // The foot becomes a straight line from 0 to entry 2, which puts entry 1 at half of entry 2.
    // With 49 entries the table stays as it was.
    EXPECT_EQ(g.table[1], std::uint16_t(std::lround(before.table[2] / 2.0)));
    for (std::size_t i = 2; i < 100; ++i)
        EXPECT_EQ(g.table[i], before.table[i]);
    cGammaTable small = Gamma(49, 0.5f);
    const cGammaTable same = small;
    small.SlopeLimiting();
    EXPECT_EQ(small.table, same.table);
}

TEST(GammaTable, EstimateGamma)
{
    EXPECT_NEAR(Gamma(4096, 2.2f).Estimate(0.1f), 2.2f, 0.01f);
    // The lower half follows exponent 2.2 and the upper half 1.2, so no single exponent fits and
    // the estimate is -1. A one-entry table gives NaN instead.
    cGammaTable mixed = Gamma(256, 2.2f);
    for (std::size_t i = 128; i < 256; ++i)
        mixed.table[i] = std::uint16_t(std::lround(65535 * std::pow(i / 255.0, 1.2)));
    EXPECT_EQ(mixed.Estimate(0), -1);
    EXPECT_TRUE(std::isnan(FromEntries({7}).Estimate(1)));
}

TEST(GammaTable, LabPrelinearizationAndLstar)
{
    cGammaTable out[3];
    cGammaTable::CreateLabPrelinearization(out);
    ASSERT_EQ(out[0].table.size(), 257u);
    // Entry 255 of 257 lies at input 65535 * 255 / 256, about 0xFF00, which is L* 100 in the
    // 16-bit Lab encoding of version 2 profiles. Full scale is therefore reached one entry before
    // the end.
    EXPECT_EQ(out[0].table[255], 0xFFFF);
    EXPECT_EQ(out[0].table[256], 0xFFFF);
    EXPECT_EQ(out[1].type, 1);
    EXPECT_TRUE(out[1].IsSeedIntact());
    EXPECT_EQ(out[2].table, out[1].table);

    cGammaTable xyz[3];
    FromEntries({0, 0xFFFF}).FromLstarToXYZ(xyz);
    for (const cGammaTable& c : xyz) {
        ASSERT_EQ(c.table.size(), 4096u);
        EXPECT_EQ(c.table.front(), 0);
        EXPECT_EQ(c.table.back(), 0xFFFF);
    }
    // L* 50 is Y 0.1842.
    EXPECT_NEAR(xyz[1].table[2048], 65535 * 0.18419, 40);
}

TEST(SampledCurve, SamplesEndpointsRescaleJoin)
{
    const cSampledCurve three(FromEntries({0, 0xFFFF}), 3);
    ASSERT_EQ(three.samples.size(), 3u);
    EXPECT_EQ(three.samples[0], 0);
    // The midpoint 32767.5 comes back as the whole number 32768.
    EXPECT_EQ(three.samples[1], 32768);
    EXPECT_EQ(three.samples[2], 65535);

    cSampledCurve s;
    s.samples = {-5, 70000};
    float lo, hi;
    s.Endpoints(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 65535);

    s.samples = {5, 15, 25};
    // The range 10 to 20 is mapped to 0 to 4, one less than the count given: 15 becomes (15 - 10)
    // / 10 * 4 = 2, while 5 and 25 are held at the ends.
    s.Rescale(10, 20, 5);
    EXPECT_EQ(s.samples[0], 0);
    EXPECT_EQ(s.samples[1], 2);
    EXPECT_EQ(s.samples[2], 4);

    cSampledCurve X, Y, r;
    X.samples = {0, 100, 200};
    Y.samples = {0, 50, 100};
    r.Join(X, Y, 3);
    EXPECT_EQ(r.samples, (std::vector<float>{0, 50, 100}));
}

TEST(SampledCurve, SmoothIgnoresNegativeSamples)
{
    cSampledCurve s;
    for (int i = 0; i < 10; ++i)
        s.samples.push_back(float(i * 100));
    // The negative sample stands for a missing point, so the smoothed curve has to bridge 400 and
    // 600 and come back near 500.
    s.samples[5] = -50;
    ASSERT_TRUE(s.Smooth(0.001f));
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(s.samples[std::size_t(i)], i * 100, 0.5) << i;

    Qorva::TestSupport::MessageCapture messages;
    cSampledCurve big;
    big.samples.assign(5000, 1.0f);
    EXPECT_FALSE(big.Smooth(1));
    EXPECT_TRUE(messages.containsCritical("Smooth: too many points.\n"));
}

TEST(GammaTable, SmoothRefusals)
{
    // An identity curve is refused.
    EXPECT_FALSE(Gamma(256, 1.0f).Smooth(1));

    Qorva::TestSupport::MessageCapture messages;
    cGammaTable big = Gamma(5000, 2.2f);
    EXPECT_FALSE(big.Smooth(1));
    EXPECT_TRUE(messages.containsCritical("Smooth: too many points.\n"));

    cGammaTable g;
    g.table.resize(256);
    for (int i = 0; i < 256; ++i)
        g.table[std::size_t(i)] = std::uint16_t(std::lround(65535 * std::pow(i / 255.0, 2.2)));
    EXPECT_TRUE(g.Smooth(1));
    EXPECT_TRUE(g.IsMonotonic());

    // A sawtooth stays non-monotonic after light smoothing: refused, unchanged.
    cGammaTable saw;
    for (int i = 0; i < 64; ++i)
        saw.table.push_back(std::uint16_t((i % 2) ? 40000 : 10000));
    const cGammaTable before = saw;
    // A refusal has to leave the caller's entries as they were.
    EXPECT_FALSE(saw.Smooth(0.01f));
    EXPECT_EQ(saw.table, before.table);
}

TEST(GammaTable, ResampleKeepsOrDropsSeed)
{
    cGammaTable g = Gamma(256, 2.2f);
    // Resampling to the present size keeps the seed. A new size replaces the entries by
    // interpolated ones, so type and crc are cleared.
    g.Resample(256);
    EXPECT_EQ(g.type, 1);
    EXPECT_TRUE(g.IsSeedIntact());
    g.Resample(1024);
    EXPECT_EQ(g.table.size(), 1024u);
    EXPECT_EQ(g.type, 0);
    EXPECT_EQ(g.crc, 0u);
    EXPECT_EQ(g.table.back(), 0xFFFF);
}

TEST(GammaTable, ThreeArgumentJoin)
{
    const cGammaTable a = Gamma(256, 2.2f);
    const cGammaTable b = Gamma(256, 2.2f);
    cGammaTable j;
    j.Join(a, b, 256);
    ASSERT_EQ(j.table.size(), 256u);
    // Steps of 17 end exactly on entry 255, so both endpoints are covered.
    for (int i = 0; i < 256; i += 17)
        EXPECT_NEAR(j.table[std::size_t(i)], i * 257, 300) << i;
}
