// Element function and hints of the product.
#include "pixels/processing/DataProcessing_mul.h"

namespace Qorva {
namespace DataStorage {

struct MulElements : ElementOperation
{
    template <int A, int B> static int hint(const void* m1, const void* m2)
    {
        return absorbingValueHint</*Full=*/false, A, B>(m1, m2);
    }

    template <int W> static SampleT<W> element(SampleT<W> x, SampleT<W> y) { return productSample<W>(x, y); }
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(, DataProcessing_mul, MulElements)

} // namespace DataStorage
} // namespace Qorva
