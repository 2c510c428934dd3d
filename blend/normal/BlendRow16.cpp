// Picks the AVX2 build of the all-16-bit blend runs when the processor has
// it, once. SSE2 alone has neither 32-bit products nor an unsigned 32-bit
// pack, which the exact quotient needs, so older processors keep the scalar
// kernel.
#include "blend/normal/BlendRow16.h"

namespace Qorva {
namespace DataStorage {
namespace BlendRow16 {

namespace {

const Detail::Table* pickTable()
{
#if defined(LARKFEN_BLEND_HAVE_AVX2)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return &Detail::tableAvx2();
#endif
    return nullptr;
}

} // namespace
} // namespace BlendRow16

template <> const BlendRow<std::uint16_t>::Table* BlendRow<std::uint16_t>::picked()
{
    static const Table* const t = BlendRow16::pickTable();
    return t;
}

} // namespace DataStorage
} // namespace Qorva
