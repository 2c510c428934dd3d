// The normalised, symmetric, odd-length one-dimensional Gaussian kernel that
// the separable blur runs use.
#pragma once

#include <vector>

namespace Qorva {
namespace DataStorage {
namespace ns_FastBlur {

// Replaces kernel by the sampled Gaussian of sigma: length 6 sigma + 1
// (rounded), at least 3, at most maxLength (one more when that is even),
// summing to 1. Every blur passes 255 as the limit.
void BuildGaussKernel1D(std::vector<float>& kernel, float sigma, int maxLength);

} // namespace ns_FastBlur
} // namespace DataStorage
} // namespace Qorva
