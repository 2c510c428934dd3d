// 15.16 fixed-point numbers, vectors and matrices (1.0 = 0x10000): the integer
// arithmetic of lookup tables and PCS conversions.
#pragma once

#include <cstdint>
#include <limits>

namespace Qorva {
namespace CMM {

// A wide sum limited to the range of a 15.16 value. A matrix taken from a
// file may hold any s15.16 entry, so its products pass the range of `int`
// long before they reach an output word; limiting them keeps the sign, and
// the word clamps that follow give the extreme the product meant.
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

    // Each component sums its three products before rounding once, limited
    // to the 15.16 range. One product of two 32-bit values fits 64 bits, but
    // three of them together need 65, so the sum is 128 bits wide: two adds
    // with carry, where a test for overflow would branch on every pixel.
    vec3fixed_t operator*(const vec3fixed_t& x) const
    {
        __extension__ typedef __int128 wide_t;
        vec3fixed_t r;
        for (int i = 0; i < 3; ++i) {
            const wide_t s = wide_t(std::int64_t(v[i][0].value) * x[0].value) +
                             wide_t(std::int64_t(v[i][1].value) * x[1].value) +
                             wide_t(std::int64_t(v[i][2].value) * x[2].value);
            // Shifted, the sum is below 2^48 and fits 64 bits again.
            r[i].value = SaturateToInt32(std::int64_t((s + 0x8000) >> 16));
        }
        return r;
    }
};

} // namespace CMM
} // namespace Qorva
