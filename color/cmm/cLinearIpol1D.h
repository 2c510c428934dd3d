// Linear interpolation of a one-dimensional table of 16-bit entries and its
// reverse; the table itself belongs to the caller (a tone curve).
#pragma once

#include "color/cmm/FixedPoint.h"

#include <cstdint>

namespace Qorva {
namespace CMM {

class cLinearIpol1D
{
public:
    cLinearIpol1D() = default;
    explicit cLinearIpol1D(int entries) : samples(entries), domain(entries > 0 ? entries - 1 : 0) {}

    // The table must hold `samples` entries, at least two.
    std::uint16_t Eval016(std::uint16_t v, const std::uint16_t* table) const;
    // The same interpolation without reduction to 16 bits: 0xFFFF reads as 65535/65536.
    fixed15_16_t Eval016To1516(std::uint16_t v, const std::uint16_t* table) const;
    // The input whose interpolated entry is y.
    std::uint16_t EvalReverse016(std::uint16_t y, const std::uint16_t* table) const;

    std::int32_t samples = 0;
    std::int32_t domain = 0;
};

namespace Detail {

// Position of a word on an axis with the given domain: cell index and 16-bit rest.
struct AxisPosition
{
    int cell;
    int rest;
};

inline AxisPosition Locate(std::uint16_t w, int domain)
{
    const std::int64_t p = std::int64_t(w) * domain;
    const std::int64_t f = p + (p + 0x7FFF) / 0xFFFF;
    return AxisPosition{int(f >> 16), int(f & 0xFFFF)};
}

inline std::uint16_t Lerp(int lo, int hi, int r)
{
    return std::uint16_t(lo + int((std::int64_t(hi - lo) * r + 0x8000) >> 16));
}

} // namespace Detail

} // namespace CMM
} // namespace Qorva
