// Coefficient, hints and the three kernel paths of the interpolation through a
// weight.
#include "pixels/operations/DataProcessing_ipol3.h"

namespace Qorva {
namespace DataStorage {

namespace {

// The factor of a weight t and the coefficient c in the working type: the
// rounded integer product, or one single-precision product (+ 0.0 turns a
// negative zero positive).
template <int K> inline SampleT<K> weightFactor(SampleT<K> t, SampleT<K> c)
{
    if constexpr (K == -3)
        return c * t + 0.0f;
    else
        return productSample<K>(t, c);
}

// The interpolation with a negative zero turned positive in float; the integer types have none.
template <int K> inline SampleT<K> interpolateResult(SampleT<K> a, SampleT<K> b, SampleT<K> f)
{
    if constexpr (K == -3)
        return interpolateSample<K>(a, b, f) + 0.0f;
    else
        return interpolateSample<K>(a, b, f);
}

} // namespace

template <int R, int A, int B, int T>
DataProcessing_ipol3<R, A, B, T>::DataProcessing_ipol3() : workingCoeff(Sample<K>::full)
{
    // Set to match workingCoeff, so a new instance mixes by the weight alone until SetMasterCoeff
    // is called.
    masterCoeff = 1.0f;
}

template <int R, int A, int B, int T> void DataProcessing_ipol3<R, A, B, T>::SetMasterCoeff(float c)
{
    masterCoeff = c;
    if constexpr (K == -3)
        workingCoeff = workingCoefficient<K>(c) + 0.0f;
    else
        workingCoeff = workingCoefficient<K>(c);
}

template <int R, int A, int B, int T> bool DataProcessing_ipol3<R, A, B, T>::ForceMonotoneHint() const
{
    // Full counts as well as 0, because the FullCoefficient path is chosen only in MonotoneHint.
    return workingCoeff == SampleT<K>(0) || workingCoeff == Sample<K>::full;
}

template <int R, int A, int B, int T>
int DataProcessing_ipol3<R, A, B, T>::MonotoneHint(const void* m1, const void* m2, const void* m3) const
{
    const bool fullCoeff = workingCoeff == Sample<K>::full;
    // A zero coefficient makes every factor 0, so the result is input 1 whatever the weight holds.
    if (workingCoeff == SampleT<K>(0)) return 1;
    if (!m3) {
        fastPath = fullCoeff ? FullCoefficient : General;
        return 0;
    }
    if (isZeroSample<T>(m3)) return 1;
    // Both must be full for the piece to become b; a full weight under a smaller coefficient still
    // mixes.
    if (fullCoeff && isFullSample<T>(m3)) return 2;
    // The factor depends on the weight and the coefficient alone, so this path holds even where a
    // and b vary.
    fastPath = MonotoneWeight;
    return (m1 && m2) ? -1 : 0;
}

template <int R, int A, int B, int T>
void DataProcessing_ipol3<R, A, B, T>::Do(void* dst, const void* s1, const void* s2, const void* s3,
                                          const SizeT<int>& size, int) const
{
    const std::int32_t path = fastPath;
    // Reset before the empty-size return, so that a path recorded for one piece can't reach a
    // later Do that had no hint.
    fastPath = General;
    if (size.width <= 0 || size.height <= 0) return;

    if (path == FullCoefficient) {
        forEachElement3<R, A, B, T>(dst, s1, s2, s3, size, [](SampleT<A> a, SampleT<B> b, SampleT<T> t) {
            return Ipol3Pixel<R, A, B, T>(a, b, t);
        });
    } else if (path == MonotoneWeight) {
        // T's first element is read before any result is written (in-place use).
        const SampleT<K> factor = weightFactor<K>(convertSample<K, T>(sampleAt<T>(s3)), workingCoeff);
        // P can be narrower than K: with 8-bit a and b and a 16-bit weight, the factor is formed
        // in 16 bits, then converted to 8.
        const SampleT<P> f = convertSample<P, K>(factor);
        forEachElement<R, A, B>(dst, s1, s2, size, [f](SampleT<A> a, SampleT<B> b) {
            return convertSample<R, P>(
                interpolateResult<P>(convertSample<P, A>(a), convertSample<P, B>(b), f));
        });
    } else {
        const SampleT<K> c = workingCoeff;
        forEachElement3<R, A, B, T>(dst, s1, s2, s3, size, [c](SampleT<A> a, SampleT<B> b, SampleT<T> t) {
            // With 8-bit samples, t = 128 and c = 153 give f = 77; a = 200 and b = 100 then give
            // 170.
            const SampleT<K> f = weightFactor<K>(convertSample<K, T>(t), c);
            return convertSample<R, K>(
                interpolateResult<K>(convertSample<K, A>(a), convertSample<K, B>(b), f));
        });
    }
}

LARKFEN_PROCESSOR_QUADRUPLES(, DataProcessing_ipol3)

} // namespace DataStorage
} // namespace Qorva
