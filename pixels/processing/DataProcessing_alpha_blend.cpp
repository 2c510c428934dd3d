// Paths and hints of the alpha union.
#include "pixels/processing/DataProcessing_alpha_blend.h"

#include "pixels/processing/AlphaUnion8.h"

namespace Qorva {
namespace DataStorage {

namespace {

// a + s − a·s in the working type, one rounding per step in float.
template <int W> inline SampleT<W> unionStep(SampleT<W> a, SampleT<W> s)
{
    if constexpr (W == -3) {
        const float sum = s + a;
        return sum - a * s;
    } else {
        // The sum is taken in 32 bits because it can pass the full value before the product is
        // subtracted: 16-bit 40000 + 40000 = 80000, less the rounded product 24414, gives 55586,
        // which fits again.
        return static_cast<SampleT<W>>(static_cast<std::uint32_t>(a) + s - productSample<W>(a, s));
    }
}

// Two 8-bit inputs compute the union in 16-bit on values widened by 257
// (257·c · 257·b = c·b·66049) and narrow only the result; the quotients are
// the exact substitutes of AlphaUnion8.h so that the loops vectorise.
template <int R> inline SampleT<R> fromUnion16(std::uint16_t r16)
{
    if constexpr (R == -1)
        return AlphaUnion8::narrow257(r16);
    else
        return convertSample<R, -2>(r16);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The same loop compiled for AVX2 (sixteen 16-bit lanes), taken when the
// processor has it. The helpers it inlines stay built for the baseline, so no
// AVX2 code can reach a caller on a processor without it.
template <AlphaUnion8::Factor F>
__attribute__((target("avx2"))) void unionRowsAvx2(std::uint8_t* d, const std::uint8_t* a,
                                                   const std::uint8_t* b, const SizeT<int>& size,
                                                   std::uint16_t p)
{
    // The target attribute covers only this function's body, so the loop gains the wider lanes
    // only where the compiler inlines it here.
    AlphaUnion8::unionRows<F>(d, a, b, size, p);
}

bool haveAvx2()
{
    // The processor is asked once, on the first call; later calls read the stored answer.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

// For 8-bit inputs and an 8-bit result only. The meaning of p depends on F: Uniform takes the
// finished factor c·b widened by 257, Product takes the 8-bit coefficient as it is, and Input2 is
// passed 0 because the factor comes from input 2 alone.
template <AlphaUnion8::Factor F>
void unionRows8(void* d, const void* a, const void* b, const SizeT<int>& size, std::uint16_t p)
{
    auto* d8 = static_cast<std::uint8_t*>(d);
    auto* a8 = static_cast<const std::uint8_t*>(a);
    auto* b8 = static_cast<const std::uint8_t*>(b);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (haveAvx2()) {
        unionRowsAvx2<F>(d8, a8, b8, size, p);
        return;
    }
#endif
    AlphaUnion8::unionRows<F>(d8, a8, b8, size, p);
}

} // namespace

template <int R, int A, int B>
DataProcessing_alpha_blend<R, A, B>::DataProcessing_alpha_blend()
    : TwoInputCoefficientProcessing<R, A, B>(1.0f)
{
}

// The resting path General holds for every coefficient, so other pieces can go to Do without a
// hint. At the two ends the hint saves work: at zero the result is input 1, and at full the
// multiplication by c drops out.
template <int R, int A, int B> bool DataProcessing_alpha_blend<R, A, B>::ForceMonotoneHint() const
{
    return workingCoeff == SampleT<K>(0) || workingCoeff == Sample<K>::full;
}

// The answers mean the same as in the saturating add: 1 or 2 names the input that equals the
// result, -1 asks for one value, 0 for every element. The tests run from the cheapest outcome
// down, and the selector is set only when Do has something to compute.
template <int R, int A, int B>
int DataProcessing_alpha_blend<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    const SampleT<K> c = workingCoeff;
    const bool fullCoeff = (c == Sample<K>::full);
    if (c == SampleT<K>(0)) return 1;
    // With a full, a + s − a·s is full whatever s is.
    if (m1 && isFullSample<A>(m1)) return 1;
    if (m1 && isZeroSample<A>(m1)) {
        if (!m2) {
            selector = ProductOfSecond;
            return 0;
        }
        // The one value c·v equals input 2 itself (in input 2's type): share
        // or copy input 2 instead of filling.
        const SampleT<B> v = sampleAt<B>(m2);
        // Rounding can make the product equal v even below full: 8-bit c = 128 and v = 1 give 128
        // / 255, rounded to 1, so input 2 serves as the result. With v = 2 the product is 1 and
        // the piece is filled instead.
        const SampleT<B> scaled = convertSample<B, K>(productSample<K>(c, convertSample<K, B>(v)));
        if (scaled == v) return 2;
        selector = MonotoneProduct;
        return -1;
    }
    if (!m2) {
        selector = fullCoeff ? FullCoefficient : General;
        return 0;
    }
    if (isZeroSample<B>(m2)) return 1;
    // A full input 2 gives a full result only if the coefficient is full too; below that the
    // result still depends on input 1.
    if (fullCoeff && isFullSample<B>(m2)) return 2;
    // Input 2 is one value, so c·b is needed only once. If input 1 is one value as well, the same
    // path computes the single element that fills the piece.
    selector = MonotoneSecond;
    return m1 ? -1 : 0;
}

template <int R, int A, int B>
void DataProcessing_alpha_blend<R, A, B>::Do(void* dst, const void* s1, const void* s2,
                                             const SizeT<int>& size, int) const
{
    const SampleT<K> c = workingCoeff;
    // Input 2's first element is read before anything is written (in-place use).
    const SampleT<B> b0 = sampleAt<B>(s2);
    const std::int32_t path = selector;

    if constexpr (A == -1 && B == -1) {
        const std::uint32_t c8 = c;
        switch (path) {
        case MonotoneSecond: {
            // The product is rounded in 8 bits and then widened: b0 = 100 and c = 128 give 50,
            // then 50 · 257 = 12850. The largest value, 255 · 257 = 65535, just fits 16 bits.
            const auto s = static_cast<std::uint16_t>(257u * ((b0 * c8 + 127u) / 255u));
            // For an 8-bit result the break leaves the switch, so the loop below runs only for
            // 16-bit and float results, which keep the precision of the 16-bit union.
            if constexpr (R == -1) {
                unionRows8<AlphaUnion8::Factor::Uniform>(dst, s1, s2, size, s);
                break;
            }
            forEachElement<R, A, B>(dst, s1, s2, size, [s](std::uint8_t a, std::uint8_t) {
                return fromUnion16<R>(AlphaUnion8::union16(a, s));
            });
            break;
        }
        case FullCoefficient:
            if constexpr (R == -1) {
                unionRows8<AlphaUnion8::Factor::Input2>(dst, s1, s2, size, 0);
                break;
            }
            forEachElement<R, A, B>(dst, s1, s2, size, [](std::uint8_t a, std::uint8_t b) {
                return fromUnion16<R>(AlphaUnion8::union16(a, static_cast<std::uint16_t>(257 * b)));
            });
            break;
        case MonotoneProduct:
            fillWindow<R>(dst, convertSample<R, -1>(static_cast<std::uint8_t>((b0 * c8 + 127u) / 255u)),
                          size);
            break;
        case ProductOfSecond:
            forEachElementOfSecond<R, B>(dst, s2, size, [c8](std::uint8_t b) {
                // The numerator is at most 255 · 255 + 127 = 65152, so the cast to 16 bits loses
                // nothing.
                return convertSample<R, -1>(static_cast<std::uint8_t>(
                    AlphaUnion8::div255(static_cast<std::uint16_t>(b * c8 + 127u))));
            });
            break;
        default: {
            const auto c16 = static_cast<std::uint16_t>(c8);
            if constexpr (R == -1) {
                unionRows8<AlphaUnion8::Factor::Product>(dst, s1, s2, size, c16);
                break;
            }
            forEachElement<R, A, B>(dst, s1, s2, size, [c16](std::uint8_t a, std::uint8_t b) {
                return fromUnion16<R>(AlphaUnion8::union16(a, AlphaUnion8::mulDiv8(c16, b)));
            });
            break;
        }
        }
    } else {
        // At least one input is wider than 8 bits here, so the same five paths run in the working
        // type K, and only the finished value is converted to R.
        switch (path) {
        case MonotoneSecond: {
            const SampleT<K> s = productSample<K>(c, convertSample<K, B>(b0));
            forEachElement<R, A, B>(dst, s1, s2, size, [s](SampleT<A> a, SampleT<B>) {
                return convertSample<R, K>(unionStep<K>(convertSample<K, A>(a), s));
            });
            break;
        }
        case FullCoefficient:
            forEachElement<R, A, B>(dst, s1, s2, size, [](SampleT<A> a, SampleT<B> b) {
                return convertSample<R, K>(unionStep<K>(convertSample<K, A>(a), convertSample<K, B>(b)));
            });
            break;
        case MonotoneProduct:
            fillWindow<R>(dst, convertSample<R, K>(productSample<K>(c, convertSample<K, B>(b0))), size);
            break;
        case ProductOfSecond:
            forEachElementOfSecond<R, B>(dst, s2, size, [c](SampleT<B> b) {
                return convertSample<R, K>(productSample<K>(c, convertSample<K, B>(b)));
            });
            break;
        default:
            forEachElement<R, A, B>(dst, s1, s2, size, [c](SampleT<A> a, SampleT<B> b) {
                const SampleT<K> s = productSample<K>(c, convertSample<K, B>(b));
                return convertSample<R, K>(unionStep<K>(convertSample<K, A>(a), s));
            });
            break;
        }
    }
    // The path serves one piece only. Left at ProductOfSecond, for example, it would make the next
    // piece computed without a hint ignore its input 1.
    selector = General;
}

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_alpha_blend)

} // namespace DataStorage
} // namespace Qorva
