// A tone curve held as float samples on the 16-bit scale, so that curves can
// be joined, rescaled and smoothed without rounding between the steps.
#pragma once

#include <vector>

namespace Qorva {
namespace CMM {

class cGammaTable;

class cSampledCurve
{
public:
    cSampledCurve() = default;
    // n samples of the curve at evenly spread 16-bit inputs.
    cSampledCurve(const cGammaTable& curve, int n);

    cSampledCurve& Rescale(float lo, float hi, int n);
    void Endpoints(float& min, float& max) const;
    bool Smooth(float lambda);
    cSampledCurve& Clamp(float lo, float hi);
    // Y as a function of X, at n even steps of X.
    cSampledCurve& Join(const cSampledCurve& X, const cSampledCurve& Y, int n);

    std::vector<float> samples;
};

// Capacity of the smoother's working arrays.
constexpr int kMaxSmoothPoints = 4096;

// Whittaker smoother with second differences on arrays indexed 1..m (m at
// least 4 and at most kMaxSmoothPoints; arrays of kMaxSmoothPoints + 1).
void SmoothSamples(const float* w, const float* y, float* z, float lambda, int m);

} // namespace CMM
} // namespace Qorva
