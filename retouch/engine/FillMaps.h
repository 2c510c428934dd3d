// The row-major work maps of one area-fill call, as the fill-order and
// source-search steps see them: the 8-bit RGB colour buffer, the known and
// forbidden masks (1 = known or forbidden) and the float luminance, all of
// width x height pixels in work-area coordinates. Boxes are inclusive.
#pragma once

#include <random>

namespace Qorva {
namespace Document {
namespace Filters {

struct FillMaps
{
    int width = 0;
    int height = 0;
    unsigned char* colour = nullptr;
    unsigned char* known = nullptr;
    unsigned char* forbidden = nullptr;
    float* luminance = nullptr;
};

// Inclusive bounds; empty as (x0 = width, x1 = -1, y0 = height, y1 = -1).
struct FillBox
{
    int x0 = 0;
    int x1 = -1;
    int y0 = 0;
    int y1 = -1;

    bool isEmpty() const { return x0 > x1 || y0 > y1; }
};

// The generator of the randomised source search; the caller owns and seeds it,
// so that a fixed seed repeats a fill exactly.
using RandomSource = std::mt19937;

} // namespace Filters
} // namespace Document
} // namespace Qorva
