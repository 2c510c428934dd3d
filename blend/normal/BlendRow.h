// The one-channel vector runs of the normal blend that the all-8-bit and the
// all-16-bit combinations share in shape. Each function computes a prefix of
// a run of n samples and returns its length (BlendRow8.h and BlendRow16.h
// say which prefix); the scalar kernel computes the rest and serves
// processors without a vector build, where the functions return 0. d may be x1 itself. The results
// are bit-identical to the scalar kernel's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace DataStorage {

// T is the sample type of backdrop, source colour, source alpha and result
// alike; the runs of one instruction set are gathered in a Table, and the
// functions below forward to the table picked once per process.
template <typename T> struct BlendRow
{
    // Paths 0 to 2: the 16-bit source-over blend stored to T. General takes
    // the coefficient and multiplies it with each source alpha; Uniform takes
    // the 16-bit source alpha factor of the whole run; Unit takes each source
    // alpha as it is.
    static std::size_t blendGeneral(T* d, const T* x1, const T* a1, const T* x2, const T* a2, T coeff,
                                    std::size_t n);
    static std::size_t blendUniform(T* d, const T* x1, const T* a1, const T* x2, std::uint16_t s,
                                    std::size_t n);
    static std::size_t blendUnit(T* d, const T* x1, const T* a1, const T* x2, const T* a2, std::size_t n);

    // Paths 3 to 5: the interpolation of x1 towards x2. Unit takes each source
    // alpha as the factor, Uniform one factor for the run, General the product
    // of the coefficient and each source alpha.
    static std::size_t lerpUnit(T* d, const T* x1, const T* x2, const T* a2, std::size_t n);
    static std::size_t lerpUniform(T* d, const T* x1, const T* x2, T t, std::size_t n);
    static std::size_t lerpGeneral(T* d, const T* x1, const T* x2, const T* a2, T coeff, std::size_t n);

    struct Table
    {
        decltype(&BlendRow::blendGeneral) blendGeneral;
        decltype(&BlendRow::blendUniform) blendUniform;
        decltype(&BlendRow::blendUnit) blendUnit;
        decltype(&BlendRow::lerpUnit) lerpUnit;
        decltype(&BlendRow::lerpUniform) lerpUniform;
        decltype(&BlendRow::lerpGeneral) lerpGeneral;
    };

    // The table of the widest instruction set the processor supports, or
    // null where there is none; defined beside each sample type's builds.
    static const Table* picked();
};

template <> const BlendRow<std::uint8_t>::Table* BlendRow<std::uint8_t>::picked();
template <> const BlendRow<std::uint16_t>::Table* BlendRow<std::uint16_t>::picked();

extern template struct BlendRow<std::uint8_t>;
extern template struct BlendRow<std::uint16_t>;

} // namespace DataStorage
} // namespace Qorva
