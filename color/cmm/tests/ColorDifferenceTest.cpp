/*
 * Checks the colour difference formulas on Lab colours (Euclidean, CIE94, CIEDE2000, CMC and BFD)
 * and the clamping of a colour into an a/b box. Most cases isolate one term, for example by
 * changing lightness alone, so that the expected number can be worked out by hand. CIEDE2000 is
 * instead run over a table of published pairs, one test per row. The colour on which a method is
 * called is the first of the pair, which matters for formulas that weigh by the reference.
 */
#include "color/cmm/CIE.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qorva::CMM;

TEST(DeltaE, EuclideanWithRangeSentinel)
{
    EXPECT_EQ(sCIELab({50, 10, 10}).DeltaE({50, 10, 10}), 0);
    // A colour outside the accepted range, on either side of the call, gives 65536 instead of a
    // distance. L below 0 and an a or b of 201 or -201 are rejected; L above 100 is not, as the
    // last line shows with 150 - 50 = 100.
    EXPECT_EQ(sCIELab({-1, 0, 0}).DeltaE({50, 0, 0}), 65536);
    EXPECT_EQ(sCIELab({50, 201, 0}).DeltaE({50, 0, 0}), 65536);
    EXPECT_EQ(sCIELab({50, 0, 0}).DeltaE({50, 0, -201}), 65536);
    EXPECT_EQ(sCIELab({150, 0, 0}).DeltaE({50, 0, 0}), 100);
}

TEST(DeltaE, CIE94LightnessOnly)
{
    // Equal a and b remove the chroma and hue terms, leaving 53 - 50 = 3.
    EXPECT_NEAR(sCIELab({50, 20, 30}).CIE94DeltaE({53, 20, 30}), 3, 1e-5);
}

// The published CIEDE2000 test pairs (Sharma, Wu and Dalal 2005). Pairs 7 and 8
// hold a colour of zero chroma, for which the formula has a special case that
// this engine does not make; they are left out.
struct SharmaPair
{
    // Two Lab colours and their published difference, given to four decimals; this is why the
    // comparison allows 1e-3.
    float L1, a1, b1, L2, a2, b2, dE;
};

// The rows with a of 2.49 and -2.49 have hues almost exactly 180 degrees apart. As b2 goes from
// 0.0010 to 0.0011 the mean hue jumps to the opposite side and the result steps from 7.1792 to
// 7.2195, so a wrong hue average shows up here.
const SharmaPair kSharma[] = {
    {50.0000f, 2.6772f, -79.7751f, 50.0000f, 0.0000f, -82.7485f, 2.0425f},
    {50.0000f, 3.1571f, -77.2803f, 50.0000f, 0.0000f, -82.7485f, 2.8615f},
    {50.0000f, 2.8361f, -74.0200f, 50.0000f, 0.0000f, -82.7485f, 3.4412f},
    {50.0000f, -1.3802f, -84.2814f, 50.0000f, 0.0000f, -82.7485f, 1.0000f},
    {50.0000f, -1.1848f, -84.8006f, 50.0000f, 0.0000f, -82.7485f, 1.0000f},
    {50.0000f, -0.9009f, -85.5211f, 50.0000f, 0.0000f, -82.7485f, 1.0000f},
    {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0009f, 7.1792f},
    {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0010f, 7.1792f},
    {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0011f, 7.2195f},
    {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0012f, 7.2195f},
    {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0009f, -2.4900f, 4.8045f},
    {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0010f, -2.4900f, 4.8045f},
    {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0011f, -2.4900f, 4.7461f},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 0.0000f, -2.5000f, 4.3065f},
    {50.0000f, 2.5000f, 0.0000f, 73.0000f, 25.0000f, -18.0000f, 27.1492f},
    {50.0000f, 2.5000f, 0.0000f, 61.0000f, -5.0000f, 29.0000f, 22.8977f},
    {50.0000f, 2.5000f, 0.0000f, 56.0000f, -27.0000f, -3.0000f, 31.9030f},
    {50.0000f, 2.5000f, 0.0000f, 58.0000f, 24.0000f, 15.0000f, 19.4535f},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.1736f, 0.5854f, 1.0000f},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.2972f, 0.0000f, 1.0000f},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 1.8634f, 0.5757f, 1.0000f},
    {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.2592f, 0.3350f, 1.0000f},
    {60.2574f, -34.0099f, 36.2677f, 60.4626f, -34.1751f, 39.4387f, 1.2644f},
    {63.0109f, -31.0961f, -5.8663f, 62.8187f, -29.7946f, -4.0864f, 1.2630f},
    {61.2901f, 3.7196f, -5.3901f, 61.4292f, 2.2480f, -4.9620f, 1.8731f},
    {35.0831f, -44.1164f, 3.7933f, 35.0232f, -40.0716f, 1.5901f, 1.8645f},
    {22.7233f, 20.0904f, -46.6940f, 23.0331f, 14.9730f, -42.5619f, 2.0373f},
    {36.4612f, 47.8580f, 18.3852f, 36.2715f, 50.5065f, 21.2231f, 1.4146f},
    {90.8027f, -2.0831f, 1.4410f, 91.1528f, -1.6435f, 0.0447f, 1.4441f},
    {90.9257f, -0.5406f, -0.9208f, 88.6381f, -0.8985f, -0.7239f, 1.5381f},
    {6.7747f, -0.2908f, -2.4247f, 5.8714f, -0.0985f, -2.2286f, 0.6377f},
    {2.0776f, 0.0795f, -1.1350f, 0.9033f, -0.0636f, -0.5514f, 0.9082f},
};

class CIEDE2000Pairs : public ::testing::TestWithParam<SharmaPair>
{
};

TEST_P(CIEDE2000Pairs, MatchPublishedValueBothWays)
{
    const SharmaPair& p = GetParam();
    const sCIELab c1{p.L1, p.a1, p.b1};
    const sCIELab c2{p.L2, p.a2, p.b2};
    // CIEDE2000 is symmetric, so swapping the colours must give the same value; a slip in the sign
    // or wrap of the hue difference can break this.
    EXPECT_NEAR(c1.CIE2000DeltaE(c2, 1, 1, 1), p.dE, 1e-3);
    EXPECT_NEAR(c2.CIE2000DeltaE(c1, 1, 1, 1), p.dE, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sharma, CIEDE2000Pairs, ::testing::ValuesIn(kSharma));

TEST(DeltaE, CIEDE2000OfIdenticalColoursIsZero)
{
    EXPECT_EQ(sCIELab({40, 30, -20}).CIE2000DeltaE({40, 30, -20}, 1, 1, 1), 0);
}

TEST(DeltaE, CMCIdenticalAndDarkReference)
{
    EXPECT_EQ(sCIELab({40, 30, -20}).CMCdeltaE({40, 30, -20}), 0);
    // L1 = 10 uses SL = 0.511: a pure lightness step of 1 gives 1 / 0.511.
    EXPECT_NEAR(sCIELab({10, 0, 0}).CMCdeltaE({11, 0, 0}), 1 / 0.511f, 1e-4);
}

TEST(DeltaE, BFDNeutralIsLightnessDifference)
{
    // BFD measures lightness on a logarithmic scale of Y, where L = 50 maps to 61.340 and L = 51
    // to 62.330, so one step of L gives 0.990 and not 1.
    EXPECT_NEAR(sCIELab({50, 0, 0}).BFDdeltaE({51, 0, 0}), 62.330 - 61.340, 2e-3);
}

TEST(LabClamp, BoxLimitsAlongHueLine)
{
    struct Case
    {
        sCIELab in, out;
    };
    // A colour outside the box moves towards the neutral axis with its hue kept, so a and b shrink
    // by the same factor: {200, 100} is scaled by 127 / 200 to {127, 63.5}. L stops at 100, and a
    // negative L turns the whole colour black.
    const Case cases[] = {
        {{110, 0, 0}, {100, 0, 0}},
        {{50, 200, 100}, {50, 127, 63.5f}},
        {{50, 0, 300}, {50, 0, 127}},
        {{-5, 20, 20}, {0, 0, 0}},
        {{50, -200, -10}, {50, -128, -6.4f}},
        {{50, 10, 10}, {50, 10, 10}},
        {{50, 10, -300}, {50, 10 * -128 / -300.0f, -128}},
    };
    for (const Case& c : cases) {
        sCIELab lab = c.in;
        lab.Clamp(127, -128, 127, -128);
        EXPECT_NEAR(lab.L, c.out.L, 1e-4);
        EXPECT_NEAR(lab.a, c.out.a, 1e-4);
        EXPECT_NEAR(lab.b, c.out.b, 1e-4);
    }
}

TEST(LabClamp, NotANumberHueReportsInvalidAngle)
{
    Qorva::TestSupport::MessageCapture messages;
    // b = 300 lies outside the box, and with a not a number the hue angle is not a number either.
    // Only the message is checked, not the resulting colour.
    sCIELab lab{50, std::nanf(""), 300};
    lab.Clamp(127, -128, 127, -128);
    EXPECT_TRUE(messages.containsCritical("Invalid angle\n"));
}
