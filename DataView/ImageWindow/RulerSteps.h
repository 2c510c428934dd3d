// How the rulers and the grid divide a distance: the labelled tick step for a
// unit at a given scale, and thinning of subdivisions that would crowd.
#pragma once

namespace Qorva {
namespace DataView {

// The ruler units, in the order of the rulers' menu.
enum eRulerUnits
{
    UnitsPixels = 0,
    UnitsInches = 1,
    UnitsCentimeters = 2,
    UnitsMillimeters = 3,
    UnitsPoints = 4,
    UnitsPicas = 5,
    UnitsPercent = 6
};

// Turns zoom (screen pixels per image pixel) into screen pixels per unit in
// place; dpi is the resolution along the axis and extent the image's extent
// along it in the same pixels as zoom, which percent is taken of.
void SetZoom(double& zoom, int units, double dpi, double extent);

// For units at pixelsPerUnit screen pixels each: step is the distance in
// units between labels (about 50 screen pixels or more), sub1 the ticks per
// label and sub2 the ticks per sub1 tick.
void GetSteps(int units, double pixelsPerUnit, int& step, int& sub1, int& sub2);

// Lowers n (the divisions of a cell of cell pixels) to a divisor of n whose
// parts stay above minimum pixels; 1 when none does.
void SetSubdivisions(double cell, double minimum, int& n);

} // namespace DataView
} // namespace Qorva
