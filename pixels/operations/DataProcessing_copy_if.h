// Copy of one channel into the result wherever a condition holds on a second
// channel; the result keeps its previous content elsewhere. The layer combiner
// copies colour channels where an alpha channel is not zero with it.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/ProcessorKernels.h"

namespace Qorva {
namespace DataStorage {

// The condition of DataProcessing_copy_not_zero: an element passes when it is
// not zero in its own sample type. Float uses an ordered comparison, so -0.0
// counts as zero and a NaN passes.
struct internalFuncNotZero
{
    template <int Code> static bool test(SampleT<Code> v) { return !(v == SampleT<Code>(0)); }
};

// r = a converted to R where F holds for b (tested in B's own type, never
// converted); r untouched elsewhere, and a is read only where F holds.
template <class F, int R, int A, int B> class DataProcessing_copy_if : public BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return argumentType3<R, A, B>(index); }

    // A monotone condition settles the piece: a passing one copies input 1, a
    // failing one leaves the result tile alone. Input 1 is not looked at.
    int MonotoneHint(const void*, const void* m2) const override
    {
        if (!m2) return 0;
        return F::template test<B>(sampleAt<B>(m2)) ? 1 : -2;
    }

    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int) const override
    {
        auto* d = static_cast<SampleT<R>*>(dst);
        auto* a = static_cast<const SampleT<A>*>(s1);
        auto* b = static_cast<const SampleT<B>*>(s2);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                if (F::template test<B>(b[x])) d[x] = convertSample<R, A>(a[x]);
            d += kTileRowElements;
            a += kTileRowElements;
            b += kTileRowElements;
        }
    }

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

} // namespace DataStorage
} // namespace Qorva
