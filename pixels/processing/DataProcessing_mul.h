// The product of two channels of any sample types: how alpha channels are
// multiplied by masks and selections.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/ProcessorKernels.h"

namespace Qorva {
namespace DataStorage {

// r = a * b in the working type of the inputs (integer product rounded to the
// nearest step, single-precision product for float), converted to R.
template <int R, int A, int B> class DataProcessing_mul : public BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return argumentType3<R, A, B>(index); }
    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

LARKFEN_PROCESSOR_TRIPLES(extern, DataProcessing_mul)

} // namespace DataStorage
} // namespace Qorva
