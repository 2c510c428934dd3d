// Sample arithmetic of the normal blend on top of the shared sample
// conversions and products: the storing of outcomes, the two source-over
// blends and the three interpolations. Every blend kernel is assembled from
// these, so that all type combinations round identically to the last bit.
#pragma once

#include "pixels/processing/SampleArithmetic.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace BlendMath {

// Storing a blend or lerp outcome into the result type. A float outcome gets
// "+ 0" so that a negative zero is stored as a positive one; the backdrop
// colour kept where the resulting alpha is zero goes through convertSample()
// instead and comes back bit for bit.
template <int To, int From> inline SampleT<To> storeOutcome(SampleT<From> v)
{
    if constexpr (To == -3 && From == -3)
        return v + 0.0f;
    else
        return convertSample<To, From>(v);
}

// (a * b + 32767) / 65535 for 16-bit a and b, with shifts in place of the
// division so that the sample loops vectorise; the identity
// n / 65535 == (n + 1 + (n >> 16)) >> 16 holds for every n this can see
// (checked exhaustively up to 65535 * 65535 + 32767, where the sum still fits).
inline uint16_t mulDiv65535(uint16_t a, uint16_t b)
{
    const uint32_t n = uint32_t(a) * b + 32767u;
    return static_cast<uint16_t>((n + 1u + (n >> 16)) >> 16);
}

// (u * 65535) / ar truncated, for u <= ar <= 65535 and ar > 0. A single-
// precision estimate is within one of the quotient (two roundings of 2^-24
// relative on a value below 65536), and the integer remainder corrects it.
inline uint16_t quotient65535(uint16_t u, uint32_t ar)
{
    const float f = (static_cast<float>(u) / static_cast<float>(static_cast<int32_t>(ar))) * 65535.0f;
    const uint32_t q0 = static_cast<uint32_t>(static_cast<int32_t>(f));
    // The remainder lies in [-ar, 2 ar) and fits a signed 32-bit value.
    const int32_t r = static_cast<int32_t>(uint32_t(u) * 65535u - q0 * ar);
    return static_cast<uint16_t>(q0 - uint32_t(r < 0) + uint32_t(r >= static_cast<int32_t>(ar)));
}

// Source-over blend of straight colours in 16 bits. Sets ar to the resulting
// alpha; when it is zero (both alphas zero) the returned value is meaningless
// and the caller keeps the backdrop colour. Computed without branches so that
// the callers' loops vectorise.
inline uint16_t blend16(uint16_t x1, uint16_t a1, uint16_t x2, uint16_t s, uint32_t& ar)
{
    ar = uint32_t(a1) + s - mulDiv65535(a1, s);
    const uint16_t cb = mulDiv65535(x1, a1);
    const uint16_t t1 = mulDiv65535(cb, static_cast<uint16_t>(65535u - s));
    const uint16_t t2 = mulDiv65535(s, x2);
    // t1 + t2 never exceeds ar, so the quotient stays within 16 bits.
    return quotient65535(static_cast<uint16_t>(t1 + t2), ar + uint32_t(ar == 0));
}

// Source-over blend in single precision; same contract as blend16(). The
// zero test of ar is the caller's, an ordered one: a NaN alpha computes (and
// gives NaN), -0.0 keeps x1.
inline float blendFloat(float x1, float a1, float x2, float s, float& ar)
{
    ar = (a1 + s) - (a1 * s);
    return ((x2 * s) + ((1.0f - s) * (x1 * a1))) / ar;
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
    if (x2 > x1) return static_cast<uint16_t>(x1 + (uint32_t(t) * (x2 - x1) + 32767u) / 65535u);
    return static_cast<uint16_t>(x1 - (uint32_t(t) * (x1 - x2) + 32767u) / 65535u);
}
inline float lerp(float x1, float x2, float t)
{
    return ((x2 - x1) * t) + x1;
}

} // namespace BlendMath
} // namespace DataStorage
} // namespace Qorva
