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
    UpdateMask_DP(const std::vector<Label>* labels, std::uint8_t value) : m_labels(labels), m_value(value) {}

    int ArgumentType(int index) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

private:
    const std::vector<Label>* m_labels;
    std::uint8_t m_value;
};

extern template class UpdateMask_DP<-1, int>;

} // namespace Filters
} // namespace Document
} // namespace Qorva
