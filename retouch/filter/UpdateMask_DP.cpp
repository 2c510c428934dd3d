// Marking the processed areas of a Run group.
#include "retouch/filter/UpdateMask_DP.h"

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace Filters {

template <int ResultType, class Label> int UpdateMask_DP<ResultType, Label>::ArgumentType(int index) const
{
    if (index == 0 || index == 1) return ResultType;
    if (index == 2) return int(sizeof(Label));
    return 0;
}

template <int ResultType, class Label>
void UpdateMask_DP<ResultType, Label>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size,
                                          int) const
{
    auto* out = static_cast<std::uint8_t*>(dst);
    const auto* in = static_cast<const std::uint8_t*>(s1);
    const auto* labels = static_cast<const unsigned char*>(s2);
    // A group rarely holds more than a few labels; a linear search beats a set.
    const Label* first = m_labels ? m_labels->data() : nullptr;
    const Label* last = m_labels ? first + m_labels->size() : nullptr;
    // Rows of a block lie one tile row (64 elements) apart.
    for (int y = 0; y < size.height; ++y) {
        const long row = long(y) * 64;
        for (int x = 0; x < size.width; ++x) {
            Label a;
            std::memcpy(&a, labels + (row + x) * long(sizeof(Label)), sizeof(Label));
            out[row + x] = std::find(first, last, a) != last ? m_value : in[row + x];
        }
    }
}

template class UpdateMask_DP<-1, int>;

} // namespace Filters
} // namespace Document
} // namespace Qorva
