// Element function and hints of the wrapping sum.
#include "pixels/operations/DataProcessing_add.h"

namespace Qorva {
namespace DataStorage {

struct AddElements : ElementOperation
{
    // A zero input 1 makes the result input 2; a zero input 2 makes it input 1.
    template <int A, int B> static int hint(const void* m1, const void* m2)
    {
        if (m1 && isZeroSample<A>(m1)) return 2;
        if (!m2) return 0;
        if (isZeroSample<B>(m2)) return 1;
        return m1 ? -1 : 0;
    }

    // An integer sum is promoted to int, so narrowing it wraps; a float sum
    // is kept as it is.
    template <int W> static SampleT<W> element(SampleT<W> x, SampleT<W> y)
    {
        return static_cast<SampleT<W>>(x + y);
    }
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(, DataProcessing_add, AddElements)

} // namespace DataStorage
} // namespace Qorva
