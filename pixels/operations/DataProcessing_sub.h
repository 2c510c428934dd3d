// The wrapping difference of two channels of any sample types: general channel
// arithmetic offered through the factories.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/ProcessorKernels.h"

namespace Qorva {
namespace DataStorage {

// r = a - b in the working type of the inputs, wrapping in 8-bit and 16-bit,
// not limited in float; converted to R.
template <int R, int A, int B> class DataProcessing_sub : public BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return argumentType3<R, A, B>(index); }
    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

LARKFEN_PROCESSOR_TRIPLES(extern, DataProcessing_sub)

} // namespace DataStorage
} // namespace Qorva
