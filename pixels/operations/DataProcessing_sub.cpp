// Element function and hints of the wrapping difference.
#include "pixels/operations/DataProcessing_sub.h"

namespace Qorva {
namespace DataStorage {

// Only a zero input 2 settles a piece by copy: a zero input 1 is no special
// case for a difference, and a monotone input 1 alone never skips Do.
template <int R, int A, int B>
int DataProcessing_sub<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    if (!m2) return 0;
    if (isZeroSample<B>(m2)) return 1;
    return m1 ? -1 : 0;
}

template <int R, int A, int B>
void DataProcessing_sub<R, A, B>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size,
                                     int) const
{
    constexpr int W = workingType(A, B);
    forEachElement<R, A, B>(dst, s1, s2, size, [](SampleT<A> a, SampleT<B> b) {
        const SampleT<W> x = convertSample<W, A>(a);
        const SampleT<W> y = convertSample<W, B>(b);
        if constexpr (W == -3)
            return convertSample<R, W>(x - y);
        else
            return convertSample<R, W>(static_cast<SampleT<W>>(x - y));
    });
}

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_sub)

} // namespace DataStorage
} // namespace Qorva
