// Element function and hints of the product.
#include "pixels/processing/DataProcessing_mul.h"

namespace Qorva {
namespace DataStorage {

template <int R, int A, int B>
int DataProcessing_mul<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    return absorbingValueHint</*Full=*/false, A, B>(m1, m2);
}

template <int R, int A, int B>
void DataProcessing_mul<R, A, B>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size,
                                     int) const
{
    constexpr int W = workingType(A, B);
    forEachElement<R, A, B>(dst, s1, s2, size, [](SampleT<A> a, SampleT<B> b) {
        return convertSample<R, W>(productSample<W>(convertSample<W, A>(a), convertSample<W, B>(b)));
    });
}

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_mul)

} // namespace DataStorage
} // namespace Qorva
