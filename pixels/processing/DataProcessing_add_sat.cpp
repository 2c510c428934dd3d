// Paths and hints of the saturating add.
#include "pixels/processing/DataProcessing_add_sat.h"

namespace Qorva {
namespace DataStorage {

namespace {

// Limits a working sum to the full value and converts it to R. Integer sums
// arrive in 32 bits (at most twice the full value); float sums go through the
// comparison-free clamp.
template <int R, int W> inline SampleT<R> saturateTo(std::conditional_t<W == -3, float, std::uint32_t> s)
{
    if constexpr (W == -3) {
        return convertSample<R, -3>(floatClamp01(s));
    } else {
        constexpr std::uint32_t full = Sample<W>::full;
        // The limit comes before the narrowing cast, which would otherwise wrap: 8-bit 200 + 100
        // gives 300, limited to 255, while a bare cast would leave 44.
        return convertSample<R, W>(static_cast<SampleT<W>>(s < full ? s : full));
    }
}

} // namespace

template <int R, int A, int B>
DataProcessing_add_sat<R, A, B>::DataProcessing_add_sat() : TwoInputCoefficientProcessing<R, A, B>(1.0f)
{
}

// A coefficient below full needs the hint on each piece, because the selector's resting path
// ignores c: with 8-bit a = 10, b = 100 and c = 128 it would give 110 instead of 10 + 50 = 60.
template <int R, int A, int B> bool DataProcessing_add_sat<R, A, B>::ForceMonotoneHint() const
{
    if constexpr (K == -3)
        return workingCoeff >= 0.0f && workingCoeff < 1.0f;
    else
        return workingCoeff != Sample<K>::full;
}

// A null m1 or m2 means that input is not known to hold one value. The answer is 1 or 2 when the
// result equals that input, -1 when one computed value fills the piece, and 0 when Do has to
// compute every element.
template <int R, int A, int B>
int DataProcessing_add_sat<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    const SampleT<K> c = workingCoeff;
    if (c == Sample<K>::full) {
        if (m1 && isZeroSample<A>(m1)) return 2;
        if (!m2) {
            selector = FullCoefficient;
            return 0;
        }
        if (isZeroSample<B>(m2)) return 1;
        selector = FullCoefficient;
        return m1 ? -1 : 0;
    }
    if (c == SampleT<K>(0)) return 1;
    if (m2 && isZeroSample<B>(m2)) return 1;
    if (!m1) {
        selector = General;
        return 0;
    }
    // Input 1 holds one value here. If that is zero it drops out of the sum, and Do can compute
    // c·b without reading input 1.
    selector = isZeroSample<A>(m1) ? ProductOfSecond : General;
    return m2 ? -1 : 0;
}

template <int R, int A, int B>
void DataProcessing_add_sat<R, A, B>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size,
                                         int) const
{
    using Sum = std::conditional_t<K == -3, float, std::uint32_t>;
    const SampleT<K> c = workingCoeff;
    switch (selector) {
    case ProductOfSecond:
        forEachElementOfSecond<R, B>(dst, s2, size, [c](SampleT<B> b) {
            return convertSample<R, K>(productSample<K>(c, convertSample<K, B>(b)));
        });
        break;
    case General:
        forEachElement<R, A, B>(dst, s1, s2, size, [c](SampleT<A> a, SampleT<B> b) {
            const Sum s = static_cast<Sum>(convertSample<K, A>(a)) +
                          static_cast<Sum>(productSample<K>(c, convertSample<K, B>(b)));
            return saturateTo<R, K>(s);
        });
        break;
    default:
        forEachElement<R, A, B>(dst, s1, s2, size, [](SampleT<A> a, SampleT<B> b) {
            const Sum s = static_cast<Sum>(convertSample<K, A>(a)) + static_cast<Sum>(convertSample<K, B>(b));
            return saturateTo<R, K>(s);
        });
        break;
    }
    // Return to the plain sum, so that a later piece computed without a hint does not inherit this
    // piece's path.
    selector = FullCoefficient;
}

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_add_sat)

} // namespace DataStorage
} // namespace Qorva
