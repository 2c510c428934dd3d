// Float-sampled curves, the Whittaker smoother and the tone-curve operations
// that go through samples (smoothing, resampling, joining).
#include "color/xform/cSampledCurve.h"

#include "color/cmm/Rounding.h"
#include "color/xform/cGammaTable.h"

#include <QtGlobal>

#include <algorithm>

namespace Qorva {
namespace CMM {

// Inputs are spread over 0..65535 with both ends included: n = 4 reads the curve at 0, 21845,
// 43690 and 65535. A single sample is taken at input 0, which avoids dividing by n - 1 = 0.
cSampledCurve::cSampledCurve(const cGammaTable& curve, int n)
{
    if (n <= 0) return;
    samples.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const std::uint16_t at = n > 1 ? RoundToWord(double(i) * 65535.0 / double(n - 1)) : 0;
        samples[std::size_t(i)] = float(curve.Interp(at));
    }
}

cSampledCurve& cSampledCurve::Rescale(float lo, float hi, int n)
{
    for (float& v : samples) {
        // The end tests come first, so the division is reached only with v strictly between lo and
        // hi. With lo = 10, hi = 20 and n = 11, a value of 15 becomes 5 * 10 / 10 = 5.
        if (v <= lo)
            v = 0;
        else if (v >= hi)
            v = float(n - 1);
        else
            v = (v - lo) * float(n - 1) / (hi - lo);
    }
    return *this;
}

void cSampledCurve::Endpoints(float& min, float& max) const
{
    // With no samples these start values come back unchanged, so min is then above max.
    min = 65536;
    max = 0;
    for (float v : samples) {
        min = std::min(min, v);
        max = std::max(max, v);
    }
    if (min < 0) min = 0;
    if (max > 65535) max = 65535;
}

bool cSampledCurve::Smooth(float lambda)
{
    const int m = int(samples.size());
    if (m > kMaxSmoothPoints) {
        qCritical("Smooth: too many points.\n");
        return false;
    }
    // The recurrences need four points; shorter curves are left as they are.
    if (m < 4) return false;
    float w[kMaxSmoothPoints + 1], y[kMaxSmoothPoints + 1], z[kMaxSmoothPoints + 1];
    for (int i = 1; i <= m; ++i) {
        y[i] = samples[std::size_t(i - 1)];
        // A negative sample gets weight 0: it does not pull on the result, and its place is filled
        // from its neighbours by the smoothness term.
        w[i] = y[i] < 0 ? 0.0f : 1.0f;
    }
    SmoothSamples(w, y, z, lambda, m);
    for (int i = 1; i <= m; ++i)
        samples[std::size_t(i - 1)] = z[i];
    return true;
}

cSampledCurve& cSampledCurve::Clamp(float lo, float hi)
{
    for (float& v : samples)
        v = v < lo ? lo : (v > hi ? hi : v);
    return *this;
}

cSampledCurve& cSampledCurve::Join(const cSampledCurve& X, const cSampledCurve& Y, int n)
{
    float xmin, xmax, ymin, ymax;
    X.Endpoints(xmin, xmax);
    Y.Endpoints(ymin, ymax);
    if (n <= 0) {
        samples.clear();
        return *this;
    }
    // X and Y must be objects other than this one, because their samples are still read after this
    // line overwrites ours.
    samples.assign(std::size_t(n), 0.0f);
    samples[0] = ymin;
    // The walk along X reads Y at the same indices: only the common part counts.
    const std::size_t len = std::min(X.samples.size(), Y.samples.size());
    for (int i = 1; i < n; ++i) {
        if (len < 2) {
            samples[std::size_t(i)] = ymin;
            continue;
        }
        const float v = xmin + float(i) * (xmax - xmin) / float(n - 1);
        // Finds the first X sample not below v, which relies on X rising, then interpolates on the
        // segment ending there. With X = {0, 30000, 60000}, Y = {0, 10000, 60000} and n = 5, i = 3
        // gives v = 45000, j = 2, slope 5/3 and the result 35000.
        std::size_t j = 1;
        while (j < len - 1 && v > X.samples[j])
            ++j;
        const float slope = (Y.samples[j - 1] - Y.samples[j]) / (X.samples[j - 1] - X.samples[j]);
        samples[std::size_t(i)] = v * slope + (Y.samples[j - 1] - X.samples[j - 1] * slope);
    }
    return Clamp(ymin, ymax);
}

void SmoothSamples(const float* w, const float* y, float* z, float lambda, int m)
{
    float c[kMaxSmoothPoints + 1], d[kMaxSmoothPoints + 1], e[kMaxSmoothPoints + 1];
    // Solves (W + lambda * D'D) z = W y, where D takes second differences. The matrix is symmetric
    // with five bands, so it is factored in one pass: d holds the pivots, c and e the two bands
    // beside the diagonal, and z the forward-substituted right side. The diagonal terms are 1, 5,
    // 6 .. 6, 5, 1 times lambda.
    d[1] = w[1] + lambda;
    c[1] = -2 * lambda / d[1];
    e[1] = lambda / d[1];
    z[1] = w[1] * y[1];
    d[2] = w[2] + 5 * lambda - d[1] * c[1] * c[1];
    c[2] = (-4 * lambda - d[1] * c[1] * e[1]) / d[2];
    e[2] = lambda / d[2];
    z[2] = w[2] * y[2] - c[1] * z[1];
    for (int i = 3; i < m - 1; ++i) {
        const int i1 = i - 1, i2 = i - 2;
        d[i] = w[i] + 6 * lambda - c[i1] * c[i1] * d[i1] - e[i2] * e[i2] * d[i2];
        c[i] = (-4 * lambda - d[i1] * c[i1] * e[i1]) / d[i];
        e[i] = lambda / d[i];
        z[i] = w[i] * y[i] - c[i1] * z[i1] - e[i2] * z[i2];
    }
    // The last two rows have shorter bands and their own coefficients. They read two rows back,
    // which is why m must be at least 4.
    int i = m - 1;
    int i1 = i - 1, i2 = i - 2;
    d[i] = w[i] + 5 * lambda - c[i1] * c[i1] * d[i1] - e[i2] * e[i2] * d[i2];
    c[i] = (-2 * lambda - d[i1] * c[i1] * e[i1]) / d[i];
    z[i] = w[i] * y[i] - c[i1] * z[i1] - e[i2] * z[i2];
    i = m;
    i1 = i - 1;
    i2 = i - 2;
    d[i] = w[i] + lambda - c[i1] * c[i1] * d[i1] - e[i2] * e[i2] * d[i2];
    z[i] = (w[i] * y[i] - c[i1] * z[i1] - e[i2] * z[i2]) / d[i];
    // Back substitution runs from the end, since z[i] needs the finished z[i + 1] and z[i + 2].
    z[m - 1] = z[m - 1] / d[m - 1] - c[m - 1] * z[m];
    for (i = m - 2; i >= 1; --i)
        z[i] = z[i] / d[i] - c[i] * z[i + 1] - e[i] * z[i + 2];
}

bool cGammaTable::Smooth(float lambda)
{
    const int n = int(table.size());
    if (n == 0) return false;
    bool identity = true;
    for (int i = 0; i < n && identity; ++i) {
        const int ideal = n > 1 ? int(RoundToWord(double(i) * 65535.0 / double(n - 1))) : 0;
        // A table within 3 of the straight line at every entry counts as identity and is left
        // alone.
        identity = std::abs(int(table[std::size_t(i)]) - ideal) <= 3;
    }
    if (identity) return false;
    if (n > kMaxSmoothPoints) {
        qCritical("Smooth: too many points.\n");
        return false;
    }
    if (n < 4) return false;
    float w[kMaxSmoothPoints + 1], y[kMaxSmoothPoints + 1], z[kMaxSmoothPoints + 1];
    for (int i = 1; i <= n; ++i) {
        y[i] = table[std::size_t(i - 1)];
        w[i] = 1.0f;
    }
    SmoothSamples(w, y, z, lambda, n);
    int zeros = 0, poles = 0;
    for (int i = n; i >= 2; --i) {
        if (z[i] == 0) ++zeros;
        if (z[i] >= 65535) ++poles;
        // The result must not fall anywhere; the negated test also rejects NaN. The table is
        // written only after this loop and the count below have passed, so a refused smoothing
        // leaves it unchanged.
        if (!(z[i] >= z[i - 1])) return false;
    }
    if (zeros > n / 3 || poles > n / 3) return false;
    for (int i = 1; i <= n; ++i)
        table[std::size_t(i - 1)] = RoundToWord(double(z[i]));
    return true;
}

void cGammaTable::Resample(unsigned long n)
{
    if (n == table.size()) return;
    *this = cGammaTable(cSampledCurve(*this, int(n)), 65535);
}

cGammaTable& cGammaTable::Join(const cGammaTable& a, const cGammaTable& b, int n)
{
    // The roles are swapped: b supplies X and a supplies Y, so the result maps an output of b to
    // the output of a at the same input.
    const cSampledCurve X(b, n);
    const cSampledCurve Y(a, n);
    cSampledCurve r;
    r.Join(X, Y, n);
    r.Smooth(0.001f);
    *this = cGammaTable(r, 65535);
    return *this;
}

} // namespace CMM
} // namespace Qorva
