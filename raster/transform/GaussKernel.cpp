// Gaussian kernels in single precision, evaluated outward from the centre.
#include "raster/transform/GaussKernel.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace DataStorage {
namespace ns_FastBlur {

void BuildGaussKernel1D(std::vector<float>& kernel, float sigma, int maxLength)
{
    const float sixSigma = 6.f * sigma;
    const int r = static_cast<int>(sixSigma < 0.f ? sixSigma - 0.5f : sixSigma + 0.5f);
    int n = std::max(r + 1, 3);
    n = std::min(n, maxLength);
    if (n % 2 == 0) ++n;
    // A negative limit would leave nothing to hold the centre; one element is
    // the identity kernel.
    n = std::max(n, 1);
    kernel.assign(static_cast<size_t>(n), 0.f);
    const int c = n / 2;
    kernel[c] = 1.f;
    float sum = 1.f;
    const float e = -(1.f / (sigma * sigma + sigma * sigma));
    for (int i = 1; i <= c; ++i) {
        const float v = std::exp(static_cast<float>(i * i) * e);
        kernel[c - i] = v;
        kernel[c + i] = v;
        sum = sum + (v + v);
    }
    for (float& k : kernel)
        k /= sum;
}

} // namespace ns_FastBlur
} // namespace DataStorage
} // namespace Qorva
