// Coefficient, hints, threshold hash and kernel of the dissolve pattern.
#include "pixels/operations/DataProcessing_alpha_dissolve.h"

namespace Qorva {
namespace DataStorage {

namespace {

// The hash is specified on 32-bit two's-complement integers that wrap; it is
// computed on unsigned ones (where wrapping is defined) and only the
// remainders, which take the dividend's sign, need the signed view.
inline std::int32_t asSigned(std::uint32_t u)
{
    return u < 0x80000000u ? static_cast<std::int32_t>(u) : -static_cast<std::int32_t>(~u) - 1;
}

// The strength of alpha a under the coefficient k as an unsigned 16-bit number.
template <int A> inline std::uint32_t dissolveStrength(SampleT<A> a, SampleT<A> k)
{
    if constexpr (A == -1)
        return 257u * ((std::uint32_t(k) * a + 127u) / 255u);
    else if constexpr (A == -2)
        return (std::uint32_t(k) * a + 32767u) / 65535u;
    else
        // Saturated like every float stored into 16 bits: an alpha a little
        // above 1 stays opaque instead of wrapping to a near-zero strength.
        return floatToUnsigned(k * a, 65535.0f, 65535.0f);
}

} // namespace

std::uint16_t dissolveThreshold(int i, int j, int height, int tileIndex, int seed)
{
    const std::uint32_t g = std::uint32_t(tileIndex) + std::uint32_t(seed);
    const std::uint32_t n = std::uint32_t((j + height - i) % 67);
    const std::uint32_t uj = std::uint32_t(j);
    const std::uint32_t h1 = (uj * 16807u) * (23u * g + 214013u * n + 2531011u);
    const std::uint32_t h2 = n * (uj * 1160842683u + 386561u * g + 84035u);
    const std::int32_t rems = asSigned(h1) % 31 + asSigned(h2) % 13;
    return static_cast<std::uint16_t>(std::uint32_t(rems) * (h1 + h2));
}

template <int R, int A> void DataProcessing_alpha_dissolve<R, A>::SetMasterCoeff(float c)
{
    masterCoeff = c;
    alphaCoeff = workingCoefficient<A>(c);
}

template <int R, int A> bool DataProcessing_alpha_dissolve<R, A>::ForceMonotoneHint() const
{
    return alphaCoeff == SampleT<A>(0);
}

template <int R, int A> int DataProcessing_alpha_dissolve<R, A>::MonotoneHint(const void* m1) const
{
    if (m1 && isZeroSample<A>(m1)) return 1;
    if (m1 && isFullSample<A>(m1) && alphaCoeff == Sample<A>::full) return 1;
    return alphaCoeff == SampleT<A>(0) ? -1 : 0;
}

template <int R, int A>
void DataProcessing_alpha_dissolve<R, A>::Do(void* dst, const void* s1, const SizeT<int>& size,
                                             int tileIndex) const
{
    auto* d = static_cast<SampleT<R>*>(dst);
    auto* src = static_cast<const SampleT<A>*>(s1);
    const SampleT<A> k = alphaCoeff;
    const int h = size.height;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < size.width; ++j) {
            const std::uint32_t e = dissolveStrength<A>(src[j], k);
            const bool opaque = e != 0 && e >= dissolveThreshold(i, j, h, tileIndex, seed);
            d[j] = opaque ? Sample<R>::full : SampleT<R>(0);
        }
        d += kTileRowElements;
        src += kTileRowElements;
    }
}

LARKFEN_PROCESSOR_PAIRS(, DataProcessing_alpha_dissolve)

} // namespace DataStorage
} // namespace Qorva
