// Element function and hints of the maximum.
#include "pixels/processing/DataProcessing_max.h"

namespace Qorva {
namespace DataStorage {

struct MaxElements : ElementOperation
{
    template <int A, int B> static int hint(const void* m1, const void* m2)
    {
        return absorbingValueHint</*Full=*/true, A, B>(m1, m2);
    }

    template <int W> static SampleT<W> element(SampleT<W> x, SampleT<W> y) { return x < y ? y : x; }
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(, DataProcessing_max, MaxElements)

} // namespace DataStorage
} // namespace Qorva
