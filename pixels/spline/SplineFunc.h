// The lookup table of a tone curve: a natural cubic spline through a few
// control points, sampled at every table index and scaled to integer levels.
// QtCore-free on purpose, so that the camera raw readers can build their
// decode and tone curves with it as well as the tone-curve editor.
#pragma once

#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace GUI {

// Writes table[0 .. size - 1] in place from `points` (x strictly increasing,
// both coordinates normalised to 0 .. 1). Index i stands for x = i / (size - 1)
// at the ends and i / size inside the segments; values run 0 .. levels - 1.
// The table is never written outside 0 .. min(size, table.size()) - 1 and an
// empty point list leaves it unchanged: the raw readers feed it points read
// from camera files. Instantiated for unsigned int, unsigned short and
// unsigned char, which agree value for value.
template <class T>
void SplineFunc(const std::vector<Detail::PointT<float>>& points, std::vector<T>& table, int size,
                int levels);

extern template void SplineFunc<unsigned int>(const std::vector<Detail::PointT<float>>&,
                                              std::vector<unsigned int>&, int, int);
extern template void SplineFunc<unsigned short>(const std::vector<Detail::PointT<float>>&,
                                                std::vector<unsigned short>&, int, int);
extern template void SplineFunc<unsigned char>(const std::vector<Detail::PointT<float>>&,
                                               std::vector<unsigned char>&, int, int);

} // namespace GUI
} // namespace Qorva
