// The fill order of the area fill: the confidence blur and the edge energy
// from which fill priorities are made, the bounds of the pixels still to
// fill, and the choice of the next pixel of the fill front.
#pragma once

#include "retouch/engine/FillMaps.h"

namespace Qorva {
namespace Document {
namespace Filters {

// Recursive Gaussian of the map in place (rows into scratch, columns back);
// scratch has the map's size. Lines are blurred on up to `threads` threads,
// each line alike whatever their number.
void blurRecursive(float* map, int width, int height, float sigma, float* scratch, int threads = 1);
// The same blur where it is read at a few columns only: the columns
// wantedColumns marks come out as blurRecursive gives them, the others keep
// their samples; every row variedRows leaves unmarked must hold `plain`
// alone. A small mark in a large work area blurs its own rows and columns.
void blurRecursiveWhere(float* map, int width, int height, float sigma, float* scratch,
                        const unsigned char* variedRows, float plain, const unsigned char* wantedColumns,
                        int threads = 1);
// Squared gradient of the luminance, from derivative-of-Gaussian kernels;
// rows on up to `threads` threads.
void gradientEnergy(const float* luminance, int width, int height, float* energy, int threads = 1);
// The energy gradientEnergy gives at one pixel, bit for bit.
float energyAt(const float* luminance, int width, int height, int x, int y);
// Shrinks box to the bounding box of the unfilled pixels inside it; counts
// them into *count when count is not null. Rows on up to `threads` threads.
void unfilledBounds(int width, int height, FillBox& box, const unsigned char* known, int* count,
                    int threads = 1);
// Priorities of the pixels of box: -1 for known pixels, else
// (n + factor x 0.007 x S / n) x confidence over the (2r + 1)^2 window.
void updatePriority(const FillBox& box, float factor, int r, int width, int height,
                    const unsigned char* known, float* priority, const float* energy,
                    const float* confidence);
// The first unfilled pixel of highest priority in box, rows outer; count
// receives the number of unfilled pixels in box. False when there is none.
bool pickFrontPixel(int width, const FillBox& box, const unsigned char* known, const float* priority, int& px,
                    int& py, int& count);

} // namespace Filters
} // namespace Document
} // namespace Qorva
