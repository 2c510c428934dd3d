// Element function and hints of the product with the complement.
#include "pixels/processing/DataProcessing_invert_mul.h"

namespace Qorva {
namespace DataStorage {

struct InvertMulElements : ElementOperation
{
    template <int A, int B> static int hint(const void* m1, const void* m2)
    {
        if (m1 && isZeroSample<A>(m1)) return 1;
        if (!m2) return 0;
        if (isZeroSample<B>(m2)) return 1;
        // A full input 2 clears the piece whatever input 1 holds: one element
        // computed from the top left corner is the zero of the whole piece.
        if (isFullSample<B>(m2)) return -1;
        return m1 ? -1 : 0;
    }

    template <int B> static SampleT<B> second(SampleT<B> b) { return complementSample<B>(b); }

    template <int W> static SampleT<W> element(SampleT<W> x, SampleT<W> y) { return productSample<W>(x, y); }
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(, DataProcessing_invert_mul, InvertMulElements)

} // namespace DataStorage
} // namespace Qorva
