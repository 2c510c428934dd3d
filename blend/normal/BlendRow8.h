// Hand-vectorised runs of the normal blend for the one combination that
// carries most documents: 8-bit backdrop, source colour, source alpha and
// result. Each function computes the longest prefix of a run of n samples
// that fills whole vectors and returns its length; the caller finishes the
// rest with the scalar kernel, which also serves every other architecture
// (where these functions return 0). The results are bit-identical to the
// scalar kernel's.
#pragma once

#include "blend/normal/BlendRow.h"

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace BlendRow8 {

// The one-channel runs are BlendRow<std::uint8_t>'s. Their 8-bit
// coefficient is multiplied, widened by 257, with each source alpha widened
// alike; Unit takes each source alpha widened by 257; lerpGeneral's factor is
// the 8-bit product of the coefficient and each source alpha.

// Paths 0 to 2 over count colour channels (at most 8) that share both
// alphas: d[c] from x1[c], a1, x2[c] and the source alpha factor, computed
// once per element for all channels. Same prefix rule and results as the
// one-channel runs above, channel by channel.
std::size_t blendGeneralChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                 const std::uint8_t* a1, const std::uint8_t* const* x2,
                                 const std::uint8_t* a2, std::uint8_t coeff, int count, std::size_t n);
std::size_t blendUniformChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                 const std::uint8_t* a1, const std::uint8_t* const* x2, std::uint16_t s,
                                 int count, std::size_t n);
std::size_t blendUnitChannels(std::uint8_t* const* d, const std::uint8_t* const* x1, const std::uint8_t* a1,
                              const std::uint8_t* const* x2, const std::uint8_t* a2, int count,
                              std::size_t n);

namespace Detail {

// The runs built for one instruction set; the functions above pick a
// table once, by what the processor supports.
using BlendGeneralChannelsFn = decltype(&blendGeneralChannels);
using BlendUniformChannelsFn = decltype(&blendUniformChannels);
using BlendUnitChannelsFn = decltype(&blendUnitChannels);

struct Table : BlendRow<std::uint8_t>::Table
{
    BlendGeneralChannelsFn blendGeneralChannels;
    BlendUniformChannelsFn blendUniformChannels;
    BlendUnitChannelsFn blendUnitChannels;
};

const Table& tableSse2();
const Table& tableAvx2();

} // namespace Detail
} // namespace BlendRow8
} // namespace DataStorage
} // namespace Qorva
