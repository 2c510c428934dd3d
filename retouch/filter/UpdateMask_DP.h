// The per-pixel operation with which Run marks the areas of one group as
// processed: a stroke-map sample whose area label is one of the group's
// labels becomes the given value, any other keeps its value.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"

#include <cstdint>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

// Result and first input: the 8-bit stroke map; second input: the 32-bit
// label channel of markAreas (opaque 4-byte elements).
template <int ResultType, class Label> class UpdateMask_DP : public DataStorage::BaseDataProcessing
{
public:
    // The labels are read here, once: the list may change afterwards.
    UpdateMask_DP(const std::vector<Label>* labels, std::uint8_t value);

    int ArgumentType(int index) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

private:
    bool listed(Label label) const;

    std::uint8_t m_value;
    // A group of many small areas lists hundreds of labels, looked up for
    // every pixel of its rectangle: a byte per label from the smallest to the
    // largest listed one answers at once; a span too wide for that table is
    // searched in the sorted list.
    long long m_first = 0;
    std::vector<unsigned char> m_table;
    std::vector<Label> m_sorted;
};

extern template class UpdateMask_DP<-1, int>;

} // namespace Filters
} // namespace Document
} // namespace Qorva
