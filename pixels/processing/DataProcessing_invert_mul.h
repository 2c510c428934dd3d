// Input 1 times the complement of input 2: how a selected area is cleared from
// an alpha channel or a layer mask.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/ProcessorKernels.h"

namespace Qorva {
namespace DataStorage {

// r = a * (full - b), the complement taken in input 2's own type before it is
// widened into the working type.
template <int R, int A, int B> class DataProcessing_invert_mul : public BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return argumentType3<R, A, B>(index); }
    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

LARKFEN_PROCESSOR_TRIPLES(extern, DataProcessing_invert_mul)

} // namespace DataStorage
} // namespace Qorva
