// Kernel of the complement.
#include "pixels/operations/DataProcessing_invert.h"

namespace Qorva {
namespace DataStorage {

// Runs the complement through the one-input element loop, which reads each element before writing
// its result, so dst may be the input buffer itself.
template <int R, int A>
void DataProcessing_invert<R, A>::Do(void* dst, const void* s1, const SizeT<int>& size, int) const
{
    forEachElement1<R, A>(dst, s1, size,
                          [](SampleT<A> a) { return convertSample<R, A>(complementSample<A>(a)); });
}

LARKFEN_PROCESSOR_PAIRS(, DataProcessing_invert)

} // namespace DataStorage
} // namespace Qorva
