// The system's affine transform: a 3 x 3 matrix in row-vector form (a point
// (x, y) maps to (x m[0] + y m[3] + m[6], x m[1] + y m[4] + m[7]), translation
// in the third row) followed by two derived values that travel with copies.
// The resampling functions take it as the map from destination to source.
#pragma once

namespace Qorva {

template <class T> struct tAffineTransform
{
    // m[row * 3 + column].
    T m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    T extra[2] = {0, 0};

    T& operator()(int row, int column) { return m[row * 3 + column]; }
    T operator()(int row, int column) const { return m[row * 3 + column]; }
    T& operator[](int i) { return m[i]; }
    T operator[](int i) const { return m[i]; }

    T mapX(T x, T y) const { return x * m[0] + y * m[3] + m[6]; }
    T mapY(T x, T y) const { return x * m[1] + y * m[4] + m[7]; }

    // The product this x other: applies this transform first, then other.
    tAffineTransform operator*(const tAffineTransform& other) const
    {
        tAffineTransform r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i * 3 + j] =
                    m[i * 3] * other.m[j] + m[i * 3 + 1] * other.m[3 + j] + m[i * 3 + 2] * other.m[6 + j];
        r.extra[0] = extra[0];
        r.extra[1] = extra[1];
        return r;
    }

    static tAffineTransform translation(T dx, T dy)
    {
        tAffineTransform r;
        r.m[6] = dx;
        r.m[7] = dy;
        return r;
    }
    static tAffineTransform scaling(T sx, T sy)
    {
        tAffineTransform r;
        r.m[0] = sx;
        r.m[4] = sy;
        return r;
    }
    // Clockwise on screen (y downwards) for a positive angle in radians given as cosine and sine.
    static tAffineTransform rotation(T cosine, T sine)
    {
        tAffineTransform r;
        r.m[0] = cosine;
        r.m[1] = sine;
        r.m[3] = -sine;
        r.m[4] = cosine;
        return r;
    }
};

} // namespace Qorva
