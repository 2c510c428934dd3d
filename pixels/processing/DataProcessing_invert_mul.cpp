// Element function and hints of the product with the complement.
#include "pixels/processing/DataProcessing_invert_mul.h"

namespace Qorva {
namespace DataStorage {

template <int R, int A, int B>
int DataProcessing_invert_mul<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    if (m1 && isZeroSample<A>(m1)) return 1;
    if (!m2) return 0;
    if (isZeroSample<B>(m2)) return 1;
    // A full input 2 clears the piece whatever input 1 holds: one element
    // computed from the top left corner is the zero of the whole piece.
    if (isFullSample<B>(m2)) return -1;
    return m1 ? -1 : 0;
}

template <int R, int A, int B>
void DataProcessing_invert_mul<R, A, B>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size,
                                            int) const
{
    constexpr int W = workingType(A, B);
    forEachElement<R, A, B>(dst, s1, s2, size, [](SampleT<A> a, SampleT<B> b) {
        return convertSample<R, W>(
            productSample<W>(convertSample<W, A>(a), convertSample<W, B>(complementSample<B>(b))));
    });
}

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_invert_mul)

} // namespace DataStorage
} // namespace Qorva
