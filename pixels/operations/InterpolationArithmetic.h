// Interpolation of two samples of one type by a factor of that type, shared by
// the two-input interpolation and the three-input mix through a weight. The
// integer forms round the change to the nearest step the same way in both
// directions, so the result always lies between a and b.
#pragma once

#include "pixels/processing/SampleArithmetic.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// a + (b - a)·f with f on the scale 0..full of the type.
template <int Code> inline SampleT<Code> interpolateSample(SampleT<Code> a, SampleT<Code> b, SampleT<Code> f)
{
    if constexpr (Code == -1) {
        // (255·a + f·(b - a) + 127) / 255, written as a·(255 - f) + b·f + 127:
        // never negative, so unsigned arithmetic gives the same floor and the
        // loops vectorise.
        const std::uint32_t n = std::uint32_t(a) * (255u - f) + std::uint32_t(b) * f + 127u;
        return static_cast<std::uint8_t>(n / 255u);
    } else if constexpr (Code == -2) {
        if (b > a) return static_cast<std::uint16_t>(a + (std::uint32_t(b - a) * f + 32767u) / 65535u);
        return static_cast<std::uint16_t>(a - (std::uint32_t(a - b) * f + 32767u) / 65535u);
    } else {
        return a + (b - a) * f;
    }
}

} // namespace DataStorage
} // namespace Qorva
