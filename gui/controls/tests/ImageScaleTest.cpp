// The zoom ladder's commands, the slider mapping both ways and the fit.
#include "gui/controls/ImageScale.h"

#include <gtest/gtest.h>

using Qorva::ImageScale;
using Rect = Qorva::Detail::RectT<int>;

namespace {

const double kSteps[] = {0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 0.66, 1,  1.25, 1.5,
                         1.75, 2,   3,    4,   5,    6,    8,   10,   12, 16};

struct ZoomCase
{
    double from;
    double in;
    double out;
};

} // namespace

// Steps are compared exactly: they are the table's own values, not computed.
TEST(ImageScaleTest, ZoomInAndOutWalkTheStepsWithTheToleranceAndReturnTheNearestLimitOutside)
{
    const ZoomCase cases[] = {
        {1, 1.25, 0.66},                         // 100% steps both ways
        {0.9995, 1.25, 0.66},                    // within the tolerance of the 100% step
        {0.998, 1, 0.66},                        // just outside it
        {0.1, 0.15, 0.05},    {0.05, 0.1, 0.05}, // the smallest step stays
        {16, 16, 12},         {20, 16, 16},      // beyond the range: the limit, even against the command
        {0.04, 0.05, 0.05},   {0.4, 0.5, 0.33},  // between steps
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(ImageScale(c.from).ZoomIn().factor, c.in);
        EXPECT_EQ(ImageScale(c.from).ZoomOut().factor, c.out);
    }
    EXPECT_EQ(ImageScale::MaxZoomOut().factor, 0.05);
    EXPECT_EQ(ImageScale::MaxZoomIn().factor, 16);
}

TEST(ImageScaleTest, AsPosGivesSixteenthsBelowAndTwentyFourthsAbove)
{
    const std::pair<double, double> cases[] = {
        {0.5, 0.375},
        {0.33, 0.3125},
        {2, 2.0 / 3},
        {16, 1},
        {40, 1},
        {0.05, 0},
        {0.01, 0},
        {1, 0.5},
        // Linear in the factor inside an interval: halfway between 4 and 5.
        {4.5, 0.5 + 6.5 / 24},
        {0.075, 0.5 / 16},
    };
    for (const auto& [z, pos] : cases) {
        SCOPED_TRACE(z);
        EXPECT_NEAR(ImageScale(z).AsPos(), pos, 1e-12);
    }
}

TEST(ImageScaleTest, SetByPosInvertsAsPosAndClampsOutsideTheSlider)
{
    const std::pair<double, double> cases[] = {
        {0.75, 4}, {0.375, 0.5}, {0.5, 1}, {1.2, 16}, {-1, 0.05}, {1, 16}, {0, 0.05}, {0.5 + 6.5 / 24, 4.5},
    };
    for (const auto& [pos, z] : cases) {
        SCOPED_TRACE(pos);
        ImageScale scale;
        scale.SetByPos(pos);
        EXPECT_NEAR(scale.factor, z, 1e-12);
    }
    ImageScale exact;
    exact.SetByPos(0.5);
    EXPECT_EQ(exact.factor, 1.0);
    exact.SetByPos(1.2);
    EXPECT_EQ(exact.factor, 16.0);
    exact.SetByPos(-1);
    EXPECT_EQ(exact.factor, 0.05);

    // Every step and every interval's middle survives the round trip, and so
    // do the boundary positions k/16 and 0.5 + k/24.
    for (size_t i = 0; i < sizeof(kSteps) / sizeof(kSteps[0]); ++i) {
        const double zs[] = {kSteps[i], i + 1 < 21 ? (kSteps[i] + kSteps[i + 1]) / 2 : kSteps[i]};
        for (double z : zs) {
            SCOPED_TRACE(z);
            ImageScale back;
            back.SetByPos(ImageScale(z).AsPos());
            EXPECT_NEAR(back.factor, z, 1e-12 * z);
        }
    }
    for (int k = 0; k <= 8; ++k) {
        ImageScale s;
        s.SetByPos(k / 16.0);
        EXPECT_NEAR(s.factor, kSteps[k], 1e-12) << "k/16 with k " << k;
    }
    for (int k = 0; k <= 12; ++k) {
        ImageScale s;
        s.SetByPos(0.5 + k / 24.0);
        EXPECT_NEAR(s.factor, kSteps[8 + k], 1e-12) << "0.5 + k/24 with k " << k;
    }
}

TEST(ImageScaleTest, FitTakesTheSmallerRatioAndOneForEmptyContent)
{
    // First the container, then the content.
    EXPECT_DOUBLE_EQ(ImageScale::Fit(Rect(0, 0, 200, 200), Rect(0, 0, 400, 300)).factor, 0.5);
    EXPECT_DOUBLE_EQ(ImageScale::Fit(Rect(10, 10, 310, 110), Rect(0, 0, 100, 100)).factor, 1.0);
    EXPECT_DOUBLE_EQ(ImageScale::Fit(Rect(0, 0, 800, 600), Rect(5, 5, 105, 55)).factor, 8.0);
    EXPECT_EQ(ImageScale::Fit(Rect(), Rect()).factor, 1.0);
    // An empty content into a real container: 1, not a division by zero.
    EXPECT_EQ(ImageScale::Fit(Rect(0, 0, 200, 200), Rect(0, 0, 0, 50)).factor, 1.0);
    EXPECT_EQ(ImageScale::Fit(Rect(0, 0, 200, 200), Rect(0, 0, 50, 0)).factor, 1.0);
}
