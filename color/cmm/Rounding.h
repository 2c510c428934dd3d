// Rounding from floating point to integers as the engine does it everywhere:
// to nearest with halves away from zero, then limited to the target range.
// Values that are not numbers become 0, so no conversion is ever undefined.
#pragma once

#include <cmath>
#include <cstdint>

namespace Qorva {
namespace CMM {

inline double RoundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
}

// Nearest integer limited to [lo, hi]; NaN gives 0 limited to the range.
inline std::int64_t RoundLimited(double v, std::int64_t lo, std::int64_t hi)
{
    if (std::isnan(v)) return lo > 0 ? lo : (hi < 0 ? hi : 0);
    const double r = RoundHalfAway(v);
    if (r <= double(lo)) return lo;
    if (r >= double(hi)) return hi;
    return std::int64_t(r);
}

inline std::uint16_t RoundToWord(double v)
{
    return std::uint16_t(RoundLimited(v, 0, 0xFFFF));
}

inline std::int32_t RoundToInt32(double v)
{
    return std::int32_t(RoundLimited(v, INT32_MIN, INT32_MAX));
}

} // namespace CMM
} // namespace Qorva
