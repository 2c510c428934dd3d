// Sample arithmetic shared by the per-element processors: the C++ type of each
// sample type code, the working type of two inputs, the exact conversions
// between 8-bit, 16-bit and float samples, and the integer product, complement
// and float clamp. Every rounding step is written out in single precision, as
// the results are part of the processors' contracts (bit-exact per triple).
#pragma once

#include <cmath>
#include <cstdint>

namespace Qorva {
namespace DataStorage {

template <int Code> struct Sample;

template <> struct Sample<-1>
{
    using type = std::uint8_t;
    static constexpr type full = 255;
};

template <> struct Sample<-2>
{
    using type = std::uint16_t;
    static constexpr type full = 65535;
};

template <> struct Sample<-3>
{
    using type = float;
    static constexpr type full = 1.0f;
};

template <int Code> using SampleT = typename Sample<Code>::type;

// Float when either input is float, else 16-bit when either is 16-bit, else
// 8-bit: with the codes -1, -2, -3 that is the smaller code.
constexpr int workingType(int a, int b)
{
    return a < b ? a : b;
}

// Widening multiplies by these rounded reciprocals rather than dividing: 255
// and 65535 then map to exactly 1.0.
constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kInv65535 = 1.0f / 65535.0f;

// Float to an integer sample: scale, round half away from zero, then saturate
// to 0..full (NaN gives 0) instead of keeping the low bits, so that a value
// above white never turns dark. Values in range are rounded exactly as before.
inline std::uint32_t floatToUnsigned(float w, float scale, float maxValue)
{
    const float y = w * scale;
    float t = (y < 0.0f) ? y - 0.5f : y + 0.5f;
    t = (t > 0.0f) ? t : 0.0f; // a NaN fails the test and becomes 0
    t = (t < maxValue) ? t : maxValue;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(t));
}

// Converts one sample between the codes -1, -2 and -3 by the store's rules.
template <int To, int From> inline SampleT<To> convertSample(SampleT<From> v)
{
    if constexpr (To == From) {
        return v;
    } else if constexpr (From == -1 && To == -2) {
        return static_cast<std::uint16_t>(v * 257u);
    } else if constexpr (From == -1 && To == -3) {
        return static_cast<float>(v) * kInv255;
    } else if constexpr (From == -2 && To == -1) {
        return static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) + 127u) / 257u);
    } else if constexpr (From == -2 && To == -3) {
        return static_cast<float>(v) * kInv65535;
    } else if constexpr (From == -3 && To == -1) {
        return static_cast<std::uint8_t>(floatToUnsigned(v, 255.0f, 255.0f));
    } else {
        static_assert(From == -3 && To == -2, "sample type codes are -1, -2 and -3");
        return static_cast<std::uint16_t>(floatToUnsigned(v, 65535.0f, 65535.0f));
    }
}

// The product of two normalised samples: rounded integer quotient for 8-bit
// and 16-bit (unsigned 32-bit arithmetic: 65535 * 65535 + 32767 fits), one
// single-precision multiplication for float.
template <int Code> inline SampleT<Code> productSample(SampleT<Code> a, SampleT<Code> b)
{
    if constexpr (Code == -1)
        return static_cast<std::uint8_t>((static_cast<std::uint32_t>(a) * b + 127u) / 255u);
    else if constexpr (Code == -2)
        return static_cast<std::uint16_t>((static_cast<std::uint32_t>(a) * b + 32767u) / 65535u);
    else
        return a * b;
}

template <int Code> inline SampleT<Code> complementSample(SampleT<Code> v)
{
    if constexpr (Code == -3)
        return 1.0f - v;
    else
        return static_cast<SampleT<Code>>(Sample<Code>::full - v);
}

// Limits x to 0..1 without comparisons. The roundings are part of the rule:
// 0.1 becomes 0.10000002 and 0.99999994 becomes 1.0; NaN and infinities give NaN.
inline float floatClamp01(float x)
{
    const float y = x + std::fabs(x);
    const float twice = y + 2.0f;
    return (twice - std::fabs(y - 2.0f)) * 0.25f;
}

// A master coefficient (0..1 nominal) as a working coefficient of type Code:
// integers get 0 below 0 (and for NaN), full above 1, else c x full rounded
// half up in single precision; float gets 0.0 below 0, else at most 1.0 (a
// NaN stays NaN).
template <int Code> inline SampleT<Code> workingCoefficient(float c)
{
    if constexpr (Code == -3) {
        if (c < 0.0f) return 0.0f;
        return (1.0f < c) ? 1.0f : c;
    } else {
        constexpr float full = static_cast<float>(Sample<Code>::full);
        if (c > 1.0f) return Sample<Code>::full;
        if (!(c >= 0.0f)) return 0;
        const float y = c * full;
        return static_cast<SampleT<Code>>(static_cast<std::int32_t>(y + 0.5f));
    }
}

// Tests of a monotone tile value in its own sample type. The float tests are
// ordered equalities: -0.0 is zero and a NaN is neither zero nor full.
template <int Code> inline bool isZeroSample(const void* p)
{
    return *static_cast<const SampleT<Code>*>(p) == SampleT<Code>(0);
}

template <int Code> inline bool isFullSample(const void* p)
{
    return *static_cast<const SampleT<Code>*>(p) == Sample<Code>::full;
}

// The monotone hint of a two-input operation for which one value in either
// input is the result: zero for the product and the minimum, full for the
// maximum. 1 copies input 1, 2 copies input 2; floats beyond that value in the
// other input (below 0, above 1) do not count.
template <bool Full, int A, int B> inline int absorbingValueHint(const void* m1, const void* m2)
{
    if (m1 && (Full ? isFullSample<A>(m1) : isZeroSample<A>(m1))) return 1;
    if (!m2) return 0;
    if (Full ? isFullSample<B>(m2) : isZeroSample<B>(m2)) return 2;
    return m1 ? -1 : 0;
}

// The monotone hint of a difference: only a zero input 2 settles a piece, by
// copying input 1; a zero input 1 is no special case, and a monotone input 1
// alone never skips Do.
template <int B> inline int zeroSubtrahendHint(const void* m1, const void* m2)
{
    if (!m2) return 0;
    if (isZeroSample<B>(m2)) return 1;
    return m1 ? -1 : 0;
}

template <int Code> inline SampleT<Code> sampleAt(const void* p)
{
    return *static_cast<const SampleT<Code>*>(p);
}

} // namespace DataStorage
} // namespace Qorva
