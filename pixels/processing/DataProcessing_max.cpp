// Element function and hints of the maximum.
#include "pixels/processing/DataProcessing_max.h"

namespace Qorva {
namespace DataStorage {

// A full value is taken as the maximum of anything: floats above 1 in the
// other input do not count.
template <int R, int A, int B>
int DataProcessing_max<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    if (m1 && isFullSample<A>(m1))
        return 1;
    if (!m2)
        return 0;
    if (isFullSample<B>(m2))
        return 2;
    return m1 ? -1 : 0;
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
