// Marking the processed areas of a Run group.
#include "retouch/filter/UpdateMask_DP.h"

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

// Widest span of labels that gets a table (4 MiB).
constexpr long long kTableSpan = 1LL << 22;

} // namespace

// Copies what it needs from the labels, so the caller's vector need not outlive the object. A null
// or empty list leaves both lookups empty, and no label is then listed.
template <int ResultType, class Label>
UpdateMask_DP<ResultType, Label>::UpdateMask_DP(const std::vector<Label>* labels, std::uint8_t value)
    : m_value(value)
{
    if (!labels || labels->empty()) return;
    const auto range = std::minmax_element(labels->begin(), labels->end());
    const long long first = static_cast<long long>(*range.first);
    // Widened before subtracting, as the distance between two int labels can overflow int. Labels
    // 5, 9 and 7 give first 5 and span 5, with entries 0, 2 and 4 set.
    const long long span = static_cast<long long>(*range.second) - first + 1;
    if (span <= kTableSpan) {
        m_first = first;
        m_table.assign(static_cast<std::size_t>(span), 0);
        for (const Label l : *labels)
            m_table[static_cast<std::size_t>(static_cast<long long>(l) - first)] = 1;
    } else {
        m_sorted = *labels;
        // The binary search in listed() needs this order; duplicates do no harm.
        std::sort(m_sorted.begin(), m_sorted.end());
    }
}

template <int ResultType, class Label> bool UpdateMask_DP<ResultType, Label>::listed(Label label) const
{
    // A filled table marks which form the constructor chose.
    if (!m_table.empty()) {
        const long long i = static_cast<long long>(label) - m_first;
        // Labels outside the span are rejected before indexing: with first 5, label 4 gives -1.
        return i >= 0 && i < static_cast<long long>(m_table.size()) && m_table[static_cast<std::size_t>(i)];
    }
    return std::binary_search(m_sorted.begin(), m_sorted.end(), label);
}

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
    // Rows of a block lie one tile row (64 elements) apart.
    for (int y = 0; y < size.height; ++y) {
        // A width above 64 would run into the next row.
        const long row = long(y) * 64;
        for (int x = 0; x < size.width; ++x) {
            Label a;
            // Copying bytes asks no alignment of s2.
            std::memcpy(&a, labels + (row + x) * long(sizeof(Label)), sizeof(Label));
            out[row + x] = listed(a) ? m_value : in[row + x];
        }
    }
}

// The member templates are defined in this source file, so each further combination used elsewhere
// needs its own line here to link.
template class UpdateMask_DP<-1, int>;

} // namespace Filters
} // namespace Document
} // namespace Qorva
