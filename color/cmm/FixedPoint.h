// 15.16 fixed-point numbers, vectors and matrices (1.0 = 0x10000): the integer
// arithmetic of lookup tables and PCS conversions.
#pragma once

#include <cstdint>
#include <limits>

namespace Qorva {
namespace CMM {

// A 64-bit value limited to the range of a 15.16 value, keeping its sign.
inline std::int32_t SaturateToInt32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

struct fixed15_16_t
{
    std::int32_t value;

    // (a * b + 0x8000) >> 16 over a 64-bit product (at most 2^62, so the
    // rounding cannot wrap), limited to the 15.16 range.
    fixed15_16_t& operator*=(const fixed15_16_t& b)
    {
        value = SaturateToInt32((std::int64_t(value) * b.value + 0x8000) >> 16);
        return *this;
    }
};

struct vec3fixed_t
{
    fixed15_16_t v[3];

    fixed15_16_t& operator[](int i) { return v[i]; }
    const fixed15_16_t& operator[](int i) const { return v[i]; }
};

// A vector of 15.16 values in 64 bits: a matrix product before its stage
// clamps it.
struct vec3wide_t
{
    std::int64_t v[3];

    std::int64_t& operator[](int i) { return v[i]; }
    const std::int64_t& operator[](int i) const { return v[i]; }

    static vec3wide_t Of(const vec3fixed_t& x) { return vec3wide_t{{x[0].value, x[1].value, x[2].value}}; }
};

struct mat33fixed_t
{
    vec3fixed_t v[3];

    vec3fixed_t& operator[](int i) { return v[i]; }
    const vec3fixed_t& operator[](int i) const { return v[i]; }

    static mat33fixed_t Unit()
    {
        mat33fixed_t m{};
        for (int i = 0; i < 3; ++i)
            m[i][i].value = 0x10000;
        return m;
    }

    // Each component summed from its three 64-bit products and rounded once,
    // (sum + 0x8000) >> 16, and left in 64 bits: a matrix from a file may hold
    // any s15.16 entry, so a component may lie far past the 15.16 range, and
    // each stage clamps it to its words itself. The vectors the engine
    // multiplies are words in 15.16, below 2^18 in size, so with any entries
    // the sums stay below 2^51. A limit to 32 bits here would cost the
    // matrix step a third more for a clamp the stage does anyway.
    vec3wide_t operator*(const vec3fixed_t& x) const
    {
        vec3wide_t r;
        for (int i = 0; i < 3; ++i) {
            const std::int64_t s = std::int64_t(v[i][0].value) * x[0].value +
                                   std::int64_t(v[i][1].value) * x[1].value +
                                   std::int64_t(v[i][2].value) * x[2].value;
            r[i] = (s + 0x8000) >> 16;
        }
        return r;
    }
};

} // namespace CMM
} // namespace Qorva
