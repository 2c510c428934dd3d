// Three-float column vectors and 3 x 3 float matrices stored row by row: the
// arithmetic of chromatic adaptation, RGB primaries and PCS conversions.
#pragma once

namespace Qorva {
namespace CMM {

struct vec3real_t
{
    float v[3];

    float& operator[](int i) { return v[i]; }
    const float& operator[](int i) const { return v[i]; }
};

struct mat33real_t
{
    vec3real_t v[3];

    vec3real_t& operator[](int i) { return v[i]; }
    const vec3real_t& operator[](int i) const { return v[i]; }

    static mat33real_t Identity()
    {
        return mat33real_t{{{{1.0f, 0.0f, 0.0f}}, {{0.0f, 1.0f, 0.0f}}, {{0.0f, 0.0f, 1.0f}}}};
    }

    // Matrix times column vector.
    vec3real_t operator*(const vec3real_t& x) const
    {
        vec3real_t r;
        for (int i = 0; i < 3; ++i)
            r[i] = v[i][0] * x[0] + v[i][1] * x[1] + v[i][2] * x[2];
        return r;
    }

    mat33real_t operator*(const mat33real_t& b) const
    {
        mat33real_t r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[i][j] = v[i][0] * b[0][j] + v[i][1] * b[1][j] + v[i][2] * b[2][j];
        return r;
    }

    // Gauss-Jordan elimination with partial pivoting. On a pivot of magnitude
    // 1e-6 or less it stops at once: false, and `result` holds the partly
    // reduced matrix.
    bool Inverse(mat33real_t& result) const;
};

} // namespace CMM
} // namespace Qorva
