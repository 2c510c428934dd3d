// Coefficient, hints and kernel of the two-input interpolation.
#include "pixels/operations/DataProcessing_ipol.h"

#include "pixels/operations/InterpolationArithmetic.h"

namespace Qorva {
namespace DataStorage {

template <int R, int A, int B>
DataProcessing_ipol<R, A, B>::DataProcessing_ipol() : TwoInputCoefficientProcessing<R, A, B>(0.5f)
{
}

template <int R, int A, int B> bool DataProcessing_ipol<R, A, B>::ForceMonotoneHint() const
{
    return workingCoeff == SampleT<K>(0) || workingCoeff == Sample<K>::full;
}

// The input values are not looked at: only the coefficient and whether both
// tiles are monotone decide.
template <int R, int A, int B>
int DataProcessing_ipol<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    if (workingCoeff == SampleT<K>(0)) return 1;
    if (workingCoeff == Sample<K>::full) return 2;
    return (m1 && m2) ? -1 : 0;
}

template <int R, int A, int B>
void DataProcessing_ipol<R, A, B>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size,
                                      int) const
{
    const SampleT<K> c = workingCoeff;
    forEachElement<R, A, B>(dst, s1, s2, size, [c](SampleT<A> a, SampleT<B> b) {
        return convertSample<R, K>(interpolateSample<K>(convertSample<K, A>(a), convertSample<K, B>(b), c));
    });
}

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_ipol)

} // namespace DataStorage
} // namespace Qorva
