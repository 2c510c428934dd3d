// Hand-vectorised runs of the normal blend for the one combination that
// carries most documents: 8-bit backdrop, source colour, source alpha and
// result. Each function computes the longest prefix of a run of n samples
// that fills whole vectors and returns its length; the caller finishes the
// rest with the scalar kernel, which also serves every other architecture
// (where these functions return 0). The results are bit-identical to the
// scalar kernel's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace BlendRow8 {

// Paths 0 to 2: the 16-bit source-over blend stored to 8 bits. General takes
// the 8-bit coefficient and multiplies it, widened by 257, with each source
// alpha widened alike; Uniform takes the 16-bit source alpha factor of the whole run; Unit
// takes each source alpha widened by 257.
std::size_t blendGeneral(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                         const std::uint8_t* x2, const std::uint8_t* a2, std::uint8_t coeff, std::size_t n);
std::size_t blendUniform(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                         const std::uint8_t* x2, std::uint16_t s, std::size_t n);
std::size_t blendUnit(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1, const std::uint8_t* x2,
                      const std::uint8_t* a2, std::size_t n);

// Paths 3 to 5: the 8-bit interpolation of x1 towards x2. Unit takes each
// source alpha as the factor, Uniform one factor for the run, General the
// 8-bit product of the coefficient and each source alpha.
std::size_t lerpUnit(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* x2, const std::uint8_t* a2,
                     std::size_t n);
std::size_t lerpUniform(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* x2, std::uint8_t t,
                        std::size_t n);
std::size_t lerpGeneral(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* x2,
                        const std::uint8_t* a2, std::uint8_t coeff, std::size_t n);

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
using BlendGeneralFn = decltype(&blendGeneral);
using BlendUniformFn = decltype(&blendUniform);
using BlendUnitFn = decltype(&blendUnit);
using LerpUnitFn = decltype(&lerpUnit);
using LerpUniformFn = decltype(&lerpUniform);
using LerpGeneralFn = decltype(&lerpGeneral);
using BlendGeneralChannelsFn = decltype(&blendGeneralChannels);
using BlendUniformChannelsFn = decltype(&blendUniformChannels);
using BlendUnitChannelsFn = decltype(&blendUnitChannels);

struct Table
{
    BlendGeneralFn blendGeneral;
    BlendUniformFn blendUniform;
    BlendUnitFn blendUnit;
    LerpUnitFn lerpUnit;
    LerpUniformFn lerpUniform;
    LerpGeneralFn lerpGeneral;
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
