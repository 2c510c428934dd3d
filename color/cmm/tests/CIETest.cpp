/*
 * Checks the conversions between XYZ, xyY, Lab and LCh, their 16-bit encodings, daylight white
 * points, the mapping of ICC colour space signatures and the matrix inverse. Each test builds its
 * own values and shares no state with the others. Results that must be exact, such as black or a
 * clamped limit, are compared with EXPECT_EQ, and computed floats with a tolerance. The encoding
 * table runs as a parameterised suite, in which one colour goes through both Lab encodings.
 */
#include "color/cmm/CIE.h"
#include "color/cmm/IccTypes.h"
#include "color/cmm/Matrix33.h"
#include "color/cmm/WhitePoint.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qorva::CMM;

TEST(CIEConversions, NearZeroXYZGivesBlackLab)
{
    // The second colour lies 1e-7 to either side of zero, so a small negative part must give exact
    // black too, not a slightly negative L or a tint.
    for (const sCIEXYZ& xyz : {sCIEXYZ{0, 0, 0}, sCIEXYZ{1e-7f, -1e-7f, 0}}) {
        sCIELab lab;
        lab.Set(xyz);
        EXPECT_EQ(lab.L, 0);
        EXPECT_EQ(lab.a, 0);
        EXPECT_EQ(lab.b, 0);
    }
}

TEST(CIEConversions, LabWhiteIsD50AndNegativeLightnessIsBlack)
{
    sCIEXYZ xyz;
    xyz.Set(sCIELab{100, 0, 0});
    EXPECT_FLOAT_EQ(xyz.X, 0.9642f);
    EXPECT_FLOAT_EQ(xyz.Y, 1.0f);
    EXPECT_FLOAT_EQ(xyz.Z, 0.8249f);
    // With L below 0 the a and b of 20 must have no effect; otherwise X and Z would differ from 0.
    xyz.Set(sCIELab{-1, 20, 20});
    EXPECT_EQ(xyz.X, 0);
    EXPECT_EQ(xyz.Y, 0);
    EXPECT_EQ(xyz.Z, 0);
}

TEST(CIEConversions, LabRoundTripThroughXYZ)
{
    // The colours with L of 5 and 0.5 fall on the straight segment that CIE Lab uses below L = 8,
    // the other two on its cube root part, so both branches are inverted.
    const sCIELab colours[] = {{50, 20, -30}, {5, 1, 1}, {90, -60, 70}, {0.5f, 0, 0}};
    for (const sCIELab& c : colours) {
        sCIEXYZ xyz;
        xyz.Set(c);
        sCIELab back;
        back.Set(xyz);
        EXPECT_NEAR(back.L, c.L, 1e-3);
        EXPECT_NEAR(back.a, c.a, 1e-3);
        EXPECT_NEAR(back.b, c.b, 1e-3);
    }
    sCIExyY xyY;
    // Goes through chromaticities and back: X and Z have to be rebuilt from x, y and Y, as X = x *
    // Y / y.
    xyY.Set(sCIEXYZ{0.9642f, 1.0f, 0.8249f});
    sCIEXYZ xyz;
    xyz.Set(xyY);
    EXPECT_NEAR(xyz.X, 0.9642f, 1e-6);
    EXPECT_NEAR(xyz.Z, 0.8249f, 1e-6);
}

TEST(CIEConversions, CubeRootExactOnCubes)
{
    EXPECT_EQ(CubeRoot(8), 2.0f);
    EXPECT_EQ(CubeRoot(27), 3.0f);
    EXPECT_EQ(CubeRoot(1e6f), 100.0f);
    EXPECT_NEAR(CubeRoot(0.5f), 0.7937005f, 1e-7);
    // Starts just above 0.008856, where CIE Lab switches to the cube root. The tolerance is
    // relative, about two and a half float epsilons, so it is equally strict over the whole range.
    for (float x = 0.009f; x < 2.0f; x *= 1.37f)
        EXPECT_NEAR(CubeRoot(x), std::cbrt(x), std::cbrt(x) * 3e-7f) << x;
}

// One Lab colour and the words expected from ToFixed (v2) and ToFixed_V4 (v4). In v2, L = 100 is
// 0xFF00 and a is (a + 128) * 256; in v4, L = 100 is 0xFFFF and a is (a + 128) * 257. So b = -1
// gives 127 * 256 = 0x7F00 and 127 * 257 = 0x7F7F.
struct LabEncodingCase
{
    float L, a, b;
    std::uint16_t v2[3];
    std::uint16_t v4[3];
};

class LabEncoding : public ::testing::TestWithParam<LabEncodingCase>
{
};

TEST_P(LabEncoding, EncodesWithLimits)
{
    const LabEncodingCase& c = GetParam();
    std::uint16_t w[3];
    sCIELab{c.L, c.a, c.b}.ToFixed(w);
    EXPECT_EQ(w[0], c.v2[0]);
    EXPECT_EQ(w[1], c.v2[1]);
    EXPECT_EQ(w[2], c.v2[2]);
    sCIELab{c.L, c.a, c.b}.ToFixed_V4(w);
    EXPECT_EQ(w[0], c.v4[0]);
    EXPECT_EQ(w[1], c.v4[1]);
    EXPECT_EQ(w[2], c.v4[2]);
}

// The second and third rows go past the limits. L = 120 stops at the word for 100, which in v2 is
// 0xFF00 and not 0xFFFF, while a and b may use the full word: 127.9961 is the largest v2 value.
INSTANTIATE_TEST_SUITE_P(
    Table, LabEncoding,
    ::testing::Values(LabEncodingCase{100, 0, 0, {0xFF00, 0x8000, 0x8000}, {0xFFFF, 0x8080, 0x8080}},
                      LabEncodingCase{
                          120, 127.9961f, 200, {0xFF00, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}},
                      LabEncodingCase{-5, -130, -128, {0, 0, 0}, {0, 0, 0}},
                      LabEncodingCase{25, 127, -1, {0x3FC0, 0xFF00, 0x7F00}, {0x4000, 0xFFFF, 0x7F7F}}));

TEST(CIEEncodings, DecodeWhite)
{
    const std::uint16_t v2[3] = {0xFF00, 0x8000, 0x8000};
    sCIELab lab;
    lab.SetFromFixed(v2);
    EXPECT_FLOAT_EQ(lab.L, 100);
    EXPECT_EQ(lab.a, 0);
    EXPECT_EQ(lab.b, 0);
    const std::uint16_t v4[3] = {0xFFFF, 0x8080, 0x8080};
    lab.SetFromFixed_V4(v4);
    EXPECT_FLOAT_EQ(lab.L, 100);
    EXPECT_NEAR(lab.a, 0, 1e-5);
    EXPECT_NEAR(lab.b, 0, 1e-5);
}

TEST(CIEEncodings, XYZ115)
{
    std::uint16_t w[3];
    // In 1.15 format 0x8000 is 1.0, so 2.0 would need 0x10000 and saturates at 0xFFFF.
    sCIEXYZ{1.0f, 2.0f, 0.5f}.ToFixed115(w);
    EXPECT_EQ(w[0], 0x8000);
    EXPECT_EQ(w[1], 0xFFFF);
    EXPECT_EQ(w[2], 0x4000);
    // One negative component blackens the whole colour: X and Z of 0.5 come out as 0 as well.
    sCIEXYZ{0.5f, -0.1f, 0.5f}.ToFixed115(w);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 0);
    const std::uint16_t in[3] = {0x8000, 0xFFFF, 0};
    sCIEXYZ xyz;
    xyz.SetFromFixed115(in);
    EXPECT_EQ(xyz.X, 1.0f);
    EXPECT_FLOAT_EQ(xyz.Y, 65535 / 32768.0f);
    EXPECT_EQ(xyz.Z, 0);
}

TEST(CIEDaylight, LocusValuesAndLimits)
{
    sCIExyY w{};
    ASSERT_TRUE(w.SetWhitePointFromTemp(6504));
    EXPECT_NEAR(w.x, 0.31271, 5e-5);
    EXPECT_NEAR(w.y, 0.32912, 5e-5);
    ASSERT_TRUE(w.SetWhitePointFromTemp(4000));
    EXPECT_NEAR(w.x, 0.38234, 5e-5);
    // 7000 K uses the first polynomial, 7001 K the second: both near 0.3063.
    ASSERT_TRUE(w.SetWhitePointFromTemp(7000));
    const float x7000 = w.x;
    ASSERT_TRUE(w.SetWhitePointFromTemp(7001));
    EXPECT_NEAR(w.x, x7000, 1e-4);
    EXPECT_TRUE(w.SetWhitePointFromTemp(25000));

    // The capture covers only the failing calls. The count of 2 is read before the third failure,
    // on sCIEXYZ, which would otherwise be able to change it.
    Qorva::TestSupport::MessageCapture messages;
    const sCIExyY before = w;
    EXPECT_FALSE(w.SetWhitePointFromTemp(3999));
    EXPECT_FALSE(w.SetWhitePointFromTemp(25001));
    // A rejected temperature must leave the caller's colour as it was.
    EXPECT_EQ(w.x, before.x);
    EXPECT_EQ(messages.critical().count("WhitePointFromTemp: invalid temperature\n"), 2);
    sCIEXYZ xyz{1, 2, 3};
    EXPECT_FALSE(xyz.SetWhitePointFromTemp(100));
    EXPECT_EQ(xyz.X, 1);
}

TEST(CIELCh, HueChromaAndLimits)
{
    sCIELCh lch;
    lch.Set(sCIELab{50, 0, 0});
    EXPECT_EQ(lch.h, 0);
    // Hue is in degrees from 0 up, so a negative b gives 270 and not -90.
    lch.Set(sCIELab{50, 0, -10});
    EXPECT_NEAR(lch.h, 270, 1e-4);
    EXPECT_NEAR(lch.C, 10, 1e-5);
    lch.Set(sCIELab{50, 300, 0});
    EXPECT_FLOAT_EQ(lch.C, 127.9961f);
    sCIELab lab;
    lab.Set(sCIELCh{120, 200, 90});
    // Both limits apply on the way back to Lab: L stops at 100, and a chroma of 200 at 90 degrees
    // becomes b = 127.9961.
    EXPECT_EQ(lab.L, 100);
    EXPECT_FLOAT_EQ(lab.b, 127.9961f);
}

TEST(CIEColorSpaces, MappingBothWays)
{
    EXPECT_EQ(ColorSpace_ICC2CMM(Sig('6', 'C', 'L', 'R')), csMCH6);
    EXPECT_EQ(ColorSpace_ICC2CMM(Sig('M', 'C', 'H', '6')), 15);
    EXPECT_EQ(ColorSpace_ICC2CMM(Sig('F', 'C', 'L', 'R')), 24);
    EXPECT_EQ(ColorSpace_CMM2ICC(eColorSpace(15)), Sig('M', 'C', 'H', '6'));
    EXPECT_EQ(ColorSpace_CMM2ICC(eColorSpace(24)), Sig('M', 'C', 'H', 'F'));
    EXPECT_EQ(ColorSpace_CMM2ICC(eColorSpace(1)), Sig('G', 'R', 'A', 'Y'));
    EXPECT_EQ(ColorSpace_CMM2ICC(eColorSpace(2)), Sig('R', 'G', 'B', ' '));
    EXPECT_EQ(ColorSpace_CMM2ICC(eColorSpace(0)), 0xFFFFFFFFu);
    EXPECT_EQ(ColorSpace_CMM2ICC(eColorSpace(25)), 0xFFFFFFFFu);
    EXPECT_EQ(ColorSpace_ICC2CMM(Sig('G', 'R', 'A', 'Y')), 5);
    EXPECT_EQ(ColorSpace_ICC2CMM(Sig('R', 'G', 'B', ' ')), 6);
    EXPECT_EQ(ColorSpace_ICC2CMM(Sig('Y', 'C', 'b', 'r')), 9);
    EXPECT_EQ(ColorSpace_ICC2CMM(Sig('n', 'o', 'n', 'e')), 0);
    // Starts at 3 because codes 1 and 2 do not round-trip: they are written as GRAY and RGB, which
    // read back as 5 and 6.
    for (int c = 3; c <= 24; ++c)
        EXPECT_EQ(ColorSpace_ICC2CMM(ColorSpace_CMM2ICC(eColorSpace(c))), c);
}

TEST(CIEMatrix, InverseFailsOnZeroColumnAndInvertsBradford)
{
    // The first entry of each triple is 0, so the determinant is 0 and no inverse exists.
    mat33real_t m{{{{0, 1, 2}}, {{0, 3, 4}}, {{0, 5, 7}}}};
    mat33real_t inv;
    EXPECT_FALSE(m.Inverse(inv));
    ASSERT_TRUE(BradfordMatrix().Inverse(inv));
    const mat33real_t p = BradfordMatrix() * inv;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(p[i][j], i == j ? 1 : 0, 1e-5);
}
