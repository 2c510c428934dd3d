// The mask processor of the Varisel solve.
#include "retouch/varisel/IncludeMask_DP.h"

namespace Qorva {
namespace Document {
namespace Filters {

// The result is uniform in two cases, both answered with -1: a nonzero b makes it 0 whatever a
// holds, and b of 0 with a known gives a. With b 0 and a null the result follows a, which may
// vary, hence 0.
template <int A, int B> int IncludeMask_DP<A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    const unsigned char* a = static_cast<const unsigned char*>(m1);
    const unsigned char* b = static_cast<const unsigned char*>(m2);
    // A piece of 0 stays 0 whatever was painted.
    if (a && *a == 0) return 1;
    if (!b) return 0;
    if (*b != 0) return -1;
    return a ? -1 : 0;
}

// Rows lie 64 bytes apart in all three buffers. An element depends only on its own position, so
// dst may be s1, as when variselRun passes its mask as both result and first input.
template <int A, int B>
void IncludeMask_DP<A, B>::Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int) const
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* a = static_cast<const unsigned char*>(s1);
    const unsigned char* b = static_cast<const unsigned char*>(s2);
    for (int y = 0; y < size.height; ++y, d += 64, a += 64, b += 64)
        for (int x = 0; x < size.width; ++x)
            d[x] = merge_mask(a[x], b[x]);
}

template class IncludeMask_DP<-1, -1>;

} // namespace Filters
} // namespace Document
} // namespace Qorva
