// Hand-vectorised runs of the normal blend for the all-16-bit combination:
// 16-bit backdrop, source colour, source alpha and result. Each function
// computes a whole run of n samples when it holds at least one vector and
// returns n, or returns 0 and leaves a shorter run to the scalar kernel,
// which also serves processors without AVX2 (where these functions always
// return 0). d may be x1 itself. The results are bit-identical to the
// scalar kernel's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace BlendRow16 {

// Paths 0 to 2: the 16-bit source-over blend. General takes the coefficient
// and multiplies it with each source alpha; Uniform takes the source alpha
// factor of the whole run; Unit takes each source alpha as it is.
std::size_t blendGeneral(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                         const std::uint16_t* x2, const std::uint16_t* a2, std::uint16_t coeff,
                         std::size_t n);
std::size_t blendUniform(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                         const std::uint16_t* x2, std::uint16_t s, std::size_t n);
std::size_t blendUnit(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                      const std::uint16_t* x2, const std::uint16_t* a2, std::size_t n);

// Paths 3 to 5: the 16-bit interpolation of x1 towards x2. Unit takes each
// source alpha as the factor, Uniform one factor for the run, General the
// product of the coefficient and each source alpha.
std::size_t lerpUnit(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2,
                     const std::uint16_t* a2, std::size_t n);
std::size_t lerpUniform(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2, std::uint16_t t,
                        std::size_t n);
std::size_t lerpGeneral(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2,
                        const std::uint16_t* a2, std::uint16_t coeff, std::size_t n);

namespace Detail {

// The runs of one instruction set; the functions above pick the table once.
using BlendGeneralFn = decltype(&blendGeneral);
using BlendUniformFn = decltype(&blendUniform);
using BlendUnitFn = decltype(&blendUnit);
using LerpUnitFn = decltype(&lerpUnit);
using LerpUniformFn = decltype(&lerpUniform);
using LerpGeneralFn = decltype(&lerpGeneral);

struct Table
{
    BlendGeneralFn blendGeneral;
    BlendUniformFn blendUniform;
    BlendUnitFn blendUnit;
    LerpUnitFn lerpUnit;
    LerpUniformFn lerpUniform;
    LerpGeneralFn lerpGeneral;
};

const Table& tableAvx2();

} // namespace Detail
} // namespace BlendRow16
} // namespace DataStorage
} // namespace Qorva
