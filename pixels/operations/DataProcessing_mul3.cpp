// Hints and kernel of the triple product.
#include "pixels/operations/DataProcessing_mul3.h"

namespace Qorva {
namespace DataStorage {

// The first monotone zero in the order A, B, C makes the piece that input,
// whatever the others hold.
template <int R, int A, int B, int C>
int DataProcessing_mul3<R, A, B, C>::MonotoneHint(const void* m1, const void* m2, const void* m3) const
{
    if (m1 && isZeroSample<A>(m1)) return 1;
    if (m2 && isZeroSample<B>(m2)) return 2;
    if (m3 && isZeroSample<C>(m3)) return 3;
    return (m1 && m2 && m3) ? -1 : 0;
}

template <int R, int A, int B, int C>
void DataProcessing_mul3<R, A, B, C>::Do(void* dst, const void* s1, const void* s2, const void* s3,
                                         const SizeT<int>& size, int) const
{
    forEachElement3<R, A, B, C>(dst, s1, s2, s3, size, [](SampleT<A> a, SampleT<B> b, SampleT<C> c) {
        return Mul3Pixel<R, A, B, C>(a, b, c);
    });
}

LARKFEN_PROCESSOR_QUADRUPLES(, DataProcessing_mul3)

} // namespace DataStorage
} // namespace Qorva
