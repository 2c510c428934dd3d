// 15.16 fixed-point numbers, vectors and matrices (1.0 = 0x10000): the integer
// arithmetic of lookup tables and PCS conversions.
#pragma once

#include <cstdint>

namespace Qorva {
namespace CMM {

struct fixed15_16_t
{
    std::int32_t value;

    // (a * b + 0x8000) >> 16 over a 64-bit product; no saturation.
    fixed15_16_t& operator*=(const fixed15_16_t& b)
    {
        value = std::int32_t((std::int64_t(value) * b.value + 0x8000) >> 16);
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

    // Each component sums its three 64-bit products before rounding once.
    vec3fixed_t operator*(const vec3fixed_t& x) const
    {
        vec3fixed_t r;
        for (int i = 0; i < 3; ++i) {
            const std::int64_t s = std::int64_t(v[i][0].value) * x[0].value +
                                   std::int64_t(v[i][1].value) * x[1].value +
                                   std::int64_t(v[i][2].value) * x[2].value;
            r[i].value = std::int32_t((s + 0x8000) >> 16);
        }
        return r;
    }
};

} // namespace CMM
} // namespace Qorva
