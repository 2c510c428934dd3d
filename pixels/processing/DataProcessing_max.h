// The larger of two channels' elements, compared in the working type.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/ProcessorKernels.h"

namespace Qorva {
namespace DataStorage {

// r = b when a < b, else a: ties and a NaN in input 1 give input 1's value,
// a NaN in input 2 gives input 1.
template <int R, int A, int B> class DataProcessing_max : public BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return argumentType3<R, A, B>(index); }
    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

LARKFEN_PROCESSOR_TRIPLES(extern, DataProcessing_max)

} // namespace DataStorage
} // namespace Qorva
