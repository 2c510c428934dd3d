// Element function and hints of the minimum.
#include "pixels/processing/DataProcessing_min.h"

namespace Qorva {
namespace DataStorage {

struct MinElements : ElementOperation
{
    template <int A, int B> static int hint(const void* m1, const void* m2)
    {
        return absorbingValueHint</*Full=*/false, A, B>(m1, m2);
    }

    template <int W> static SampleT<W> element(SampleT<W> x, SampleT<W> y) { return x > y ? y : x; }
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(, DataProcessing_min, MinElements)

} // namespace DataStorage
} // namespace Qorva
