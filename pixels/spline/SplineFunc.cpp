// The natural cubic spline behind tone curves, computed in single precision
// so that the editor's curve and the raw readers' tables agree to the level.
#include "pixels/spline/SplineFunc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Qorva {
namespace GUI {

namespace {

// Rounds half away from zero, as the stored tables expect.
int roundAway(float v)
{
    return v >= 0.0f ? static_cast<int>(v + 0.5f) : static_cast<int>(v - 0.5f);
}

// Second derivatives at the points with natural ends (zero at both ends),
// from the tridiagonal system of the inner points.
std::vector<float> secondDerivatives(const std::vector<Detail::PointT<float>>& p)
{
    const std::size_t n = p.size();
    std::vector<float> m(n, 0.0f);
    if (n < 3) return m;

    const std::size_t inner = n - 2;
    std::vector<float> diag(inner), upper(inner), rhs(inner);
    for (std::size_t k = 0; k < inner; ++k) {
        const std::size_t i = k + 1;
        const float hPrev = p[i].x - p[i - 1].x;
        const float hNext = p[i + 1].x - p[i].x;
        diag[k] = (p[i + 1].x - p[i - 1].x) / 3.0f;
        upper[k] = hNext / 6.0f;
        rhs[k] = (p[i + 1].y - p[i].y) / hNext - (p[i].y - p[i - 1].y) / hPrev;
    }
    // Forward elimination; the sub-diagonal of row k is h_{k} / 6 of that row.
    for (std::size_t k = 1; k < inner; ++k) {
        const std::size_t i = k + 1;
        const float lower = (p[i].x - p[i - 1].x) / 6.0f;
        const float f = lower / diag[k - 1];
        diag[k] -= f * upper[k - 1];
        rhs[k] -= f * rhs[k - 1];
    }
    for (std::size_t k = inner; k-- > 0;) {
        const float next = k + 1 < inner ? m[k + 2] : 0.0f;
        m[k + 1] = (rhs[k] - upper[k] * next) / diag[k];
    }
    return m;
}

} // namespace

template <class T>
void SplineFunc(const std::vector<Detail::PointT<float>>& points, std::vector<T>& table, int size, int levels)
{
    if (points.empty() || size <= 0) return;
    const int limit = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(size), table.size()));
    if (limit <= 0) return;

    const std::size_t n = points.size();
    const float s = static_cast<float>(size - 1);
    const int m = levels - 1;
    // Points outside 0 .. 1 can come from camera files: indices are kept
    // inside the table and levels inside 0 .. levels - 1.
    auto clampIndex = [limit](int i) { return std::clamp(i, 0, limit); };
    auto clampLevel = [m](int v) { return static_cast<T>(std::clamp(v, 0, std::max(m, 0))); };

    const int iStart = roundAway(s * points.front().x);
    const int vStart = roundAway(static_cast<float>(m) * points.front().y);
    const int iEnd = roundAway(s * points.back().x);
    const int vEnd = roundAway(static_cast<float>(m) * points.back().y);

    std::fill(table.begin(), table.begin() + clampIndex(iStart + 1), clampLevel(vStart));
    std::fill(table.begin() + clampIndex(iEnd), table.begin() + limit, clampLevel(vEnd));
    if (n == 1) return;

    if (n == 2) {
        const float span = static_cast<float>(iEnd - iStart);
        for (int i = clampIndex(iStart); i < clampIndex(iEnd); ++i) {
            const float v = static_cast<float>(i - iStart) * static_cast<float>(vEnd - vStart) / span;
            table[static_cast<std::size_t>(i)] = clampLevel(vStart + roundAway(v));
        }
        return;
    }

    const std::vector<float> mm = secondDerivatives(points);
    const float fSize = static_cast<float>(size);
    const float fLevels = static_cast<float>(levels);
    for (std::size_t k = 1; k < n; ++k) {
        const float x0 = points[k - 1].x, x1 = points[k].x;
        const float y0 = points[k - 1].y, y1 = points[k].y;
        const float m0 = mm[k - 1], m1 = mm[k];
        const float h = x1 - x0;
        const int a = clampIndex(roundAway(s * x0));
        const int b = clampIndex(roundAway(s * x1));
        for (int i = a; i < b; ++i) {
            // Sampled at i / size, not i / (size - 1): the stored curves of
            // the raw readers were made that way.
            const float t = static_cast<float>(i) / fSize;
            const float g = t - x0;
            const float hh = x1 - t;
            const float v = (m0 * hh * hh * hh + m1 * g * g * g + hh * (6.0f * y0 - m0 * h * h) +
                             g * (6.0f * y1 - m1 * h * h)) *
                            fLevels / (6.0f * h);
            table[static_cast<std::size_t>(i)] = clampLevel(roundAway(v));
        }
    }
}

template void SplineFunc<unsigned int>(const std::vector<Detail::PointT<float>>&, std::vector<unsigned int>&,
                                       int, int);
template void SplineFunc<unsigned short>(const std::vector<Detail::PointT<float>>&,
                                         std::vector<unsigned short>&, int, int);
template void SplineFunc<unsigned char>(const std::vector<Detail::PointT<float>>&,
                                        std::vector<unsigned char>&, int, int);

} // namespace GUI
} // namespace Qorva
