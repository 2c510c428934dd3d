// Exposure ramp, exposure tone and the default tone table.
#include "formats/raw/FunctionExposure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The entries of the default filmic curve known on this machine, as (index,
// value). The published table could not be reached here, so the entries in
// between are a monotone cubic (Fritsch-Carlson) through these, rounded to
// the table's five decimals: it rises wherever the curve rises and has no
// overshoot, so the composed tone curve stays monotone.
const int kKnownIndex[13] = {0, 1, 2, 64, 128, 256, 384, 512, 640, 768, 896, 1023, 1024};
const double kKnownValue[13] = {0.00000, 0.00078, 0.00160, 0.10433, 0.25961, 0.52069, 0.69035,
                                0.80486, 0.88453, 0.93986, 0.97702, 0.99987, 1.00000};

std::array<float, 1025> buildDefaultTable()
{
    constexpr int n = 13;
    double h[n - 1], delta[n - 1], m[n];
    for (int k = 0; k < n - 1; ++k) {
        h[k] = kKnownIndex[k + 1] - kKnownIndex[k];
        delta[k] = (kKnownValue[k + 1] - kKnownValue[k]) / h[k];
    }
    for (int k = 1; k < n - 1; ++k) {
        if (delta[k - 1] * delta[k] <= 0) {
            m[k] = 0;
        } else {
            const double w1 = 2 * h[k] + h[k - 1], w2 = h[k] + 2 * h[k - 1];
            m[k] = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k]);
        }
    }
    // End slopes by the shape-preserving three-point rule.
    const auto endSlope = [](double h0, double h1, double d0, double d1) {
        double s = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (s * d0 <= 0) return 0.0;
        if (d0 * d1 <= 0 && std::fabs(s) > std::fabs(3 * d0)) return 3 * d0;
        return s;
    };
    m[0] = endSlope(h[0], h[1], delta[0], delta[1]);
    m[n - 1] = endSlope(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);

    std::array<float, 1025> table{};
    for (int k = 0; k < n - 1; ++k) {
        for (int i = kKnownIndex[k]; i <= kKnownIndex[k + 1]; ++i) {
            const double t = (i - kKnownIndex[k]) / h[k];
            const double t2 = t * t, t3 = t2 * t;
            const double y = (2 * t3 - 3 * t2 + 1) * kKnownValue[k] + (t3 - 2 * t2 + t) * h[k] * m[k] +
                             (-2 * t3 + 3 * t2) * kKnownValue[k + 1] + (t3 - t2) * h[k] * m[k + 1];
            table[std::size_t(i)] = float(std::round(y * 100000.0) / 100000.0);
        }
    }
    return table;
}

// float to an index in 0 to 1023; NaN gives 0.
int tableIndex(float y)
{
    if (!(y >= 0.0f)) return 0;
    if (y >= 1023.0f) return 1023;
    return static_cast<int>(y);
}

} // namespace

const float* DefaultToneTable()
{
    static const std::array<float, 1025> table = buildDefaultTable();
    return table.data();
}

FunctionExposureRamp::FunctionExposureRamp(double white, double black_, double minBlack)
    : slope(1.0 / (white - black_)), black(black_)
{
    radius = std::min(0.5 * minBlack, 0.0625 / slope);
    qScale = radius > 0 ? slope / (4.0 * radius) : 0.0;
}

double FunctionExposureRamp::Evaluate(double x) const
{
    if (x <= black - radius) return 0.0;
    if (x >= black + radius) return std::min((x - black) * slope, 1.0);
    const double d = x - (black - radius);
    return qScale * d * d;
}

FunctionExposureTone::FunctionExposureTone(double exposure, unsigned short outputReferred_)
    : isNop(exposure >= 0), outputReferred(outputReferred_)
{
    if (!isNop) {
        slope = std::pow(2.0, exposure);
        a = (1.0 - slope) * 16.0 / 9.0;
        b = slope - 0.5 * a;
        c = 1.0 - a - b;
    }
}

double FunctionExposureTone::Evaluate(double x) const
{
    if (!isNop) {
        if (x <= 0.25)
            x = slope * x;
        else
            x = (a * x + b) * x + c; // also for NaN, which compares neither way
    }
    if (outputReferred == 0) {
        const float* table = DefaultToneTable();
        const float y = float(x) * 1024.0f;
        const int i = tableIndex(y);
        const float f = y - float(i);
        x = (1.0f - f) * table[i] + f * table[i + 1];
    }
    return x;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
