/*
 * Checks the white-point functions against known chromaticities, matrices, temperatures and names.
 * Each test builds its own inputs and shares no state with the others, so they can run in any
 * order. Calls that return a flag sit in ASSERT_TRUE where later lines read their output, so a
 * failed call ends the test before an unfilled result is compared. Refused inputs are tested
 * beside the accepted ones.
 */
#include "color/cmm/WhitePoint.h"

#include <gtest/gtest.h>

using namespace Qorva::CMM;

TEST(WhitePoint, RGBToXYZMatrixFromPrimaries)
{
    sCIExyY white{};
    ASSERT_TRUE(white.SetWhitePointFromTemp(6504));
    const sCIExyYTriple srgb{{0.64f, 0.33f, 1}, {0.30f, 0.60f, 1}, {0.15f, 0.06f, 1}};
    mat33real_t m;
    ASSERT_TRUE(BuildRGB2XYZ_TransferMatrix(m, white, srgb));
    // The middle row gives Y. RGB (1, 1, 1) has to land on the white, whose Y is 1, so the three
    // entries sum to 1.
    EXPECT_NEAR(m[1][0] + m[1][1] + m[1][2], 1.0f, 1e-5);
    EXPECT_NEAR(m[0][0], 0.4122f, 5e-4);
    EXPECT_NEAR(m[0][1], 0.3577f, 5e-4);
    EXPECT_NEAR(m[0][2], 0.1803f, 5e-4);

    // All three primaries lie on the line x = y and span no triangle, so no matrix can be solved.
    // The call has to return false and leave its output as it was.
    const sCIExyYTriple line{{0.1f, 0.1f, 1}, {0.2f, 0.2f, 1}, {0.3f, 0.3f, 1}};
    mat33real_t untouched = mat33real_t::Identity();
    EXPECT_FALSE(BuildRGB2XYZ_TransferMatrix(untouched, white, line));
    EXPECT_EQ(untouched[0][0], 1);
}

TEST(WhitePoint, AdaptationIdentities)
{
    const sCIEXYZ d50{kD50X, kD50Y, kD50Z};
    mat33real_t m;
    ASSERT_TRUE(AdaptationMatrix(m, d50, d50, nullptr));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[i][j], i == j ? 1 : 0, 1e-6);
    const sCIEXYZ d65{0.9505f, 1.0f, 1.089f};
    sCIEXYZ out;
    ASSERT_TRUE(AdaptToIlluminant(out, d65, d65, sCIEXYZ{0.3f, 0.4f, 0.5f}));
    EXPECT_NEAR(out.X, 0.3f, 1e-6);
    EXPECT_NEAR(out.Z, 0.5f, 1e-6);
    // The white itself adapts onto the illuminant.
    ASSERT_TRUE(AdaptToIlluminant(out, d65, d50, d65));
    EXPECT_NEAR(out.X, kD50X, 1e-4);
    EXPECT_NEAR(out.Z, kD50Z, 1e-4);
    mat33real_t z{};
    EXPECT_FALSE(AdaptationMatrix(m, d50, d65, &z));
}

TEST(WhitePoint, AdaptMatrixToAndFromD50AreInverse)
{
    const sCIExyY d65{0.3127f, 0.3290f, 1};
    // Starting from identity, m gathers both adaptations, so any mismatch between the two
    // directions shows up as a departure from identity.
    mat33real_t m = mat33real_t::Identity();
    ASSERT_TRUE(AdaptMatrixToD50(m, d65));
    ASSERT_TRUE(AdaptMatrixFromD50(m, d65));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[i][j], i == j ? 1 : 0, 1e-5);
}

TEST(WhitePoint, Names)
{
    EXPECT_EQ(ShortIdentifyWhitePoint({0.3457f, 0.3585f, 1}), QStringLiteral("D50"));
    EXPECT_EQ(ShortIdentifyWhitePoint({0.3127f, 0.3291f, 1}), QStringLiteral("D65 (daylight)"));
    EXPECT_EQ(ShortIdentifyWhitePoint({0.4476f, 0.4074f, 1}), QStringLiteral("CIE illuminant A"));
    EXPECT_EQ(ShortIdentifyWhitePoint({0.2831f, 0.2971f, 1}), QStringLiteral("D91"));
    // With no named white close enough, the name falls back to a temperature; at (0.2, 0.2) there
    // is not even that, and the short form is empty.
    EXPECT_EQ(ShortIdentifyWhitePoint({0.3f, 0.3f, 1}), QStringLiteral("7738K"));
    EXPECT_EQ(ShortIdentifyWhitePoint({0.2f, 0.2f, 1}), QString());
    EXPECT_EQ(IdentifyWhitePoint({0.3127f, 0.3291f, 1}), QStringLiteral("WhitePoint : D65 (daylight)"));
    EXPECT_EQ(IdentifyWhitePoint({0.3f, 0.3f, 1}), QStringLiteral("White point near 7738K"));
    EXPECT_EQ(IdentifyWhitePoint({0.2f, 0.2f, 1}), QStringLiteral("Unknown white point (x:0.2, y:0.2, Y:1)"));
}

TEST(WhitePoint, CorrelatedColourTemperature)
{
    EXPECT_NEAR(TemperatureFromWhitePoint({0.3457f, 0.3585f, 1}), 5001, 3);
    EXPECT_NEAR(TemperatureFromWhitePoint({0.4476f, 0.4074f, 1}), 2855, 3);
    EXPECT_EQ(TemperatureFromWhitePoint({0.2f, 0.2f, 1}), -1);
    // The array has exactly as many entries as the call reports filling: D40 to D149 in steps of
    // one is 149 - 40 + 1 = 110.
    WhitePointName entries[110];
    EXPECT_EQ(FillDaylightWhitePoints(entries), 110);
    EXPECT_STREQ(entries[0].name, "D40");
    EXPECT_STREQ(entries[109].name, "D149");
}
