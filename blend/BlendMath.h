// Sample arithmetic of the normal blend on top of the shared sample
// conversions and products: the storing of outcomes, the two source-over
// blends and the three interpolations. Every blend kernel is assembled from
// these, so that all type combinations round identically to the last bit.
#pragma once

#include "pixels/SampleArithmetic.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace BlendMath {

// Storing a blend or lerp outcome into the result type. A float outcome gets
// "+ 0" so that a negative zero is stored as a positive one; the backdrop
// colour kept where the resulting alpha is zero goes through convertSample()
// instead and comes back bit for bit.
template <int To, int From>
inline SampleT<To> storeOutcome(SampleT<From> v)
{
    if constexpr (To == -3 && From == -3)
        return v + 0.0f;
    else
        return convertSample<To, From>(v);
}

// Source-over blend of straight colours in 16 bits. Returns false when the
// resulting alpha is zero (the caller keeps the backdrop colour), else stores
// the blended colour in q.
inline bool blend16(uint16_t x1, uint16_t a1, uint16_t x2, uint16_t s, uint16_t& q)
{
    const uint32_t p = (uint32_t(a1) * s + 32767u) / 65535u;
    const uint32_t ar = uint32_t(a1) + s - p;
    if (ar == 0)
        return false;
    const uint32_t cb = (uint32_t(x1) * a1 + 32767u) / 65535u;
    const uint32_t t1 = (cb * (65535u - s) + 32767u) / 65535u;
    const uint32_t t2 = (uint32_t(s) * x2 + 32767u) / 65535u;
    // t1 + t2 never exceeds ar, so the product stays below 2^32 and q within 16 bits.
    q = static_cast<uint16_t>((t1 + t2) * 65535u / ar);
    return true;
}

// Source-over blend in single precision; same contract as blend16(). The
// zero test is ordered: a NaN alpha computes (and gives NaN), -0.0 keeps x1.
inline bool blendFloat(float x1, float a1, float x2, float s, float& r)
{
    const float ar = (a1 + s) - (a1 * s);
    if (ar == 0.0f)
        return false;
    r = ((x2 * s) + ((1.0f - s) * (x1 * a1))) / ar;
    return true;
}

// Interpolations of x1 towards x2 by t, for an opaque backdrop.
inline uint8_t lerp(uint8_t x1, uint8_t x2, uint8_t t)
{
    // The numerator is never negative since t <= 255.
    const int32_t n = int32_t(x1) * 255 + (int32_t(x2) - int32_t(x1)) * int32_t(t) + 127;
    return static_cast<uint8_t>(uint32_t(n) / 255u);
}
inline uint16_t lerp(uint16_t x1, uint16_t x2, uint16_t t)
{
    // The step is rounded alike in both directions, so exchanging x1 and x2
    // together with t and 65535 - t gives the same value.
    if (x2 > x1)
        return static_cast<uint16_t>(x1 + (uint32_t(t) * (x2 - x1) + 32767u) / 65535u);
    return static_cast<uint16_t>(x1 - (uint32_t(t) * (x1 - x2) + 32767u) / 65535u);
}
inline float lerp(float x1, float x2, float t) { return ((x2 - x1) * t) + x1; }

} // namespace BlendMath
} // namespace DataStorage
} // namespace Qorva
