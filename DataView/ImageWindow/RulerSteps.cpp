// Tick tables: points and picas count in their own natural multiples, every
// other unit in 1-2-5 decades.
#include "DataView/ImageWindow/RulerSteps.h"

#include <cmath>
#include <iterator>

namespace Qorva {
namespace DataView {

namespace {

// Converts a zoom into screen pixels per unit and picks the labelled step for that scale. SetZoom
// comes first, and its result is the pixelsPerUnit of GetSteps, which scans a table from its
// largest entry down. An entry is a step with its two levels of subdivision, and the tables must
// stay in rising order.
struct StepEntry
{
    int value, sub1, sub2;
};

const StepEntry kPoints[] = {{1, 1, 1},  {3, 3, 1},   {6, 2, 3},   {12, 2, 2},  {36, 3, 4},
                             {72, 2, 3}, {144, 2, 2}, {360, 5, 2}, {720, 2, 5}, {1440, 2, 5}};
const StepEntry kPicas[] = {{1, 4, 3}, {3, 3, 4}, {6, 2, 3}, {12, 2, 2}, {30, 5, 2}, {60, 2, 5}, {120, 2, 5}};
const StepEntry kCommon[] = {{1, 1, 1}, {2, 2, 1}, {5, 5, 1}, {10, 2, 5}, {20, 2, 5}, {50, 5, 2}};

} // namespace

void SetZoom(double& zoom, int units, double dpi, double extent)
{
    switch (units) {
    case UnitsInches:
        zoom *= dpi;
        break;
    case UnitsCentimeters:
        zoom *= dpi / 2.54;
        break;
    case UnitsMillimeters:
        zoom *= dpi / 25.4;
        break;
    case UnitsPoints:
        zoom *= dpi / 72.0;
        break;
    case UnitsPicas:
        zoom *= dpi / 6.0;
        break;
    case UnitsPercent:
        // The single-precision constants keep the ticks where they always were.
        zoom = std::fabs(extent) <= double(1e-6f) ? 1.0 : extent * double(0.01f);
        break;
    default:
        break;
    }
}

void GetSteps(int units, double pixelsPerUnit, int& step, int& sub1, int& sub2)
{
    const StepEntry* begin = std::begin(kCommon);
    const StepEntry* end = std::end(kCommon);
    int reference = 10;
    if (units == UnitsPoints) {
        begin = std::begin(kPoints);
        end = std::end(kPoints);
        reference = 360;
    } else if (units == UnitsPicas) {
        begin = std::begin(kPicas);
        end = std::end(kPicas);
        reference = 30;
    }
    sub1 = sub2 = 1;
    // A non-positive or non-finite scale has no sensible tick: one unit.
    const double units50 = pixelsPerUnit > 0.0 ? 50.0 / pixelsPerUnit : 0.0;
    // The cap keeps the conversion to long defined and the final step, which is 1 or at most this
    // e, within int.
    long e = units50 < 2e9 ? long(units50) : 2000000000L;
    int m = 1;
    while (e > 10L * reference) {
        e /= 10;
        m *= 10;
    }
    // Takes the largest entry that fits in 50 screen pixels. At 0.25 pixels per unit e is 200,
    // reduced to 20 with m 10, so entry 20 gives a step of 200 units, 50 pixels.
    for (const StepEntry* it = end; it != begin;) {
        --it;
        if (it->value > e) continue;
        sub1 = it->sub1;
        sub2 = it->sub2;
        if (it->value != 1) {
            step = it->value * m;
            return;
        }
        break;
    }
    // Reached when a single unit is the step. m is still 1 here, because a reduced e stays at 10
    // or more and finds a larger entry.
    switch (units) {
    case UnitsInches:
        sub1 = 4;
        sub2 = 4;
        break;
    case UnitsCentimeters:
    case UnitsMillimeters:
        sub1 = 2;
        sub2 = 5;
        break;
    case UnitsPicas:
        sub1 = 4;
        sub2 = 3;
        break;
    default:
        break;
    }
    step = m;
}

void SetSubdivisions(double cell, double minimum, int& n)
{
    if (n > 0 && cell / n > minimum) return;
    // For 20 pixels in 10 parts with a minimum of 4, 5 parts give exactly 4, which is not above
    // the minimum, so n becomes 2.
    for (int k = n / 2; k >= 2; --k) {
        if (n % k == 0 && cell / k > minimum) {
            n = k;
            return;
        }
    }
    n = 1;
}

} // namespace DataView
} // namespace Qorva
