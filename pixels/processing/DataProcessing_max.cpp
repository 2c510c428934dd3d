// Element function and hints of the maximum.
#include "pixels/processing/DataProcessing_max.h"

namespace Qorva {
namespace DataStorage {

template <int R, int A, int B>
int DataProcessing_max<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    return absorbingValueHint</*Full=*/true, A, B>(m1, m2);
}

template <int R, int A, int B>
void DataProcessing_max<R, A, B>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size,
                                     int) const
{
    constexpr int W = workingType(A, B);
    forEachElement<R, A, B>(dst, s1, s2, size, [](SampleT<A> a, SampleT<B> b) {
        const SampleT<W> x = convertSample<W, A>(a);
        const SampleT<W> y = convertSample<W, B>(b);
        return convertSample<R, W>(x < y ? y : x);
    });
}

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_max)

} // namespace DataStorage
} // namespace Qorva
