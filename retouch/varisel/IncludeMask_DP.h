// The per-element processor that turns the brush mask into the mask of a
// Varisel solve: a cell stays as the first input says where the brush did
// not paint, and becomes 0 (unknown) where it painted.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"

namespace Qorva {
namespace Document {
namespace Filters {

// Result, first and second input are 8-bit; A and B are their type codes
// (only -1, -1 exists). No data of its own.
template <int A, int B> class IncludeMask_DP : public DataStorage::BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return index >= 0 && index <= 2 ? -1 : 0; }

    static unsigned char merge_mask(unsigned char a, unsigned char b) { return b == 0 ? a : 0; }

    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using DataStorage::BaseDataProcessing::Do;
    using DataStorage::BaseDataProcessing::MonotoneHint;
};

extern template class IncludeMask_DP<-1, -1>;

} // namespace Filters
} // namespace Document
} // namespace Qorva
