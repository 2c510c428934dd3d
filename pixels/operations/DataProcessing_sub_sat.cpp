// Element function and hints of the saturating difference.
#include "pixels/operations/DataProcessing_sub_sat.h"

namespace Qorva {
namespace DataStorage {

// Supplies ElementProcessing with a per-element difference that stops at 0, worked out in the
// working type of the inputs.
struct SubSatElements : ElementOperation
{
    template <int, int B> static int hint(const void* m1, const void* m2)
    {
        return zeroSubtrahendHint<B>(m1, m2);
    }

    template <int W> static SampleT<W> element(SampleT<W> x, SampleT<W> y)
    {
        // The integer types compare first: in 8-bit, 40 - 50 is -10, which the cast alone would
        // turn into 246.
        if constexpr (W == -3)
            return floatClamp01(x - y);
        else
            return static_cast<SampleT<W>>(x >= y ? x - y : 0);
    }
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(, DataProcessing_sub_sat, SubSatElements)

} // namespace DataStorage
} // namespace Qorva
