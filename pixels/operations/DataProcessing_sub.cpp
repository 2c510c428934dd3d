// Element function and hints of the wrapping difference.
#include "pixels/operations/DataProcessing_sub.h"

namespace Qorva {
namespace DataStorage {

struct SubElements : ElementOperation
{
    template <int, int B> static int hint(const void* m1, const void* m2)
    {
        return zeroSubtrahendHint<B>(m1, m2);
    }

    template <int W> static SampleT<W> element(SampleT<W> x, SampleT<W> y)
    {
        return static_cast<SampleT<W>>(x - y);
    }
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(, DataProcessing_sub, SubElements)

} // namespace DataStorage
} // namespace Qorva
