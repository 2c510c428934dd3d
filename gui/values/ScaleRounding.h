// The truncation the parameter scales round with, kept inside int.
#pragma once

#include <cmath>
#include <limits>

namespace Qorva {
namespace GUI {

// trunc(x) toward zero; values beyond int are held at its ends (and NaN is 0)
// rather than left to an undefined conversion.
inline int roundedPosition(double x)
{
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (t >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

} // namespace GUI
} // namespace Qorva
