// Element function and hints of the saturating difference.
#include "pixels/operations/DataProcessing_sub_sat.h"

namespace Qorva {
namespace DataStorage {

template <int R, int A, int B>
int DataProcessing_sub_sat<R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    return zeroSubtrahendHint<B>(m1, m2);
}

template <int R, int A, int B>
void DataProcessing_sub_sat<R, A, B>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size,
                                         int) const
{
    constexpr int W = workingType(A, B);
    forEachElement<R, A, B>(dst, s1, s2, size, [](SampleT<A> a, SampleT<B> b) {
        const SampleT<W> x = convertSample<W, A>(a);
        const SampleT<W> y = convertSample<W, B>(b);
        if constexpr (W == -3)
            return convertSample<R, W>(floatClamp01(x - y));
        else
            return convertSample<R, W>(static_cast<SampleT<W>>(x >= y ? x - y : 0));
    });
}

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_sub_sat)

} // namespace DataStorage
} // namespace Qorva
