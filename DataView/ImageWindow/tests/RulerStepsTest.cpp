// Ruler tick steps and grid subdivision thinning.
#include "DataView/ImageWindow/RulerSteps.h"

#include <gtest/gtest.h>

namespace Qorva {
namespace DataView {
namespace {

TEST(RulerSteps, StepTable)
{
    struct Case
    {
        int units;
        double pixelsPerUnit;
        int step, sub1, sub2;
    } cases[] = {
        {UnitsPixels, 1.0, 50, 5, 2},   // labels every 50 pixels
        {UnitsPixels, 10.0, 5, 5, 1},   // every 5 image pixels at zoom 10
        {UnitsPixels, 100.0, 1, 1, 1},  // no entry fits: one unit
        {UnitsPixels, 0.05, 500, 5, 2}, // decades: e 1000 becomes 100, m 10
        {UnitsInches, 72.0, 1, 4, 4},   // quarter inches
        {UnitsCentimeters, 28.3, 1, 2, 5}, {UnitsPoints, 0.1, 360, 5, 2}, {UnitsPicas, 6.0, 6, 2, 3},
        {UnitsPicas, 60.0, 1, 4, 3},       {UnitsPixels, 0.0, 1, 1, 1}, // no scale: one unit, no endless loop
    };
    for (const Case& c : cases) {
        int step = -1, sub1 = -1, sub2 = -1;
        GetSteps(c.units, c.pixelsPerUnit, step, sub1, sub2);
        EXPECT_EQ(step, c.step) << c.units << " at " << c.pixelsPerUnit;
        EXPECT_EQ(sub1, c.sub1) << c.units << " at " << c.pixelsPerUnit;
        EXPECT_EQ(sub2, c.sub2) << c.units << " at " << c.pixelsPerUnit;
    }
}

TEST(RulerSteps, SubdivisionsThinToADivisorOrOne)
{
    struct Case
    {
        double cell, minimum;
        int n, expected;
    } cases[] = {{12, 5, 4, 2}, {40, 5, 4, 4}, {8, 5, 4, 1}, {60, 5, 12, 6}, {7, 5, 3, 1}};
    for (const Case& c : cases) {
        int n = c.n;
        SetSubdivisions(c.cell, c.minimum, n);
        EXPECT_EQ(n, c.expected) << c.cell << " / " << c.n;
    }
}

} // namespace
} // namespace DataView
} // namespace Qorva
