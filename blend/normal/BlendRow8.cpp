// Picks the widest vector build of the all-8-bit blend runs that the
// processor supports, once; without SSE2 (other architectures) every run is
// left to the scalar kernel.
#include "blend/normal/BlendRow8.h"

namespace Qorva {
namespace DataStorage {
namespace BlendRow8 {

namespace {

#if defined(__x86_64__) || defined(__i386__)
const Detail::Table* pickTable()
{
#if defined(LARKFEN_BLEND_HAVE_AVX2)
    // FMA is tested as well because the AVX2 build's multiply-add steps use FMA instructions. This
    // test must come before the unconditional SSE2 return.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return &Detail::tableAvx2();
#endif
#if defined(__SSE2__)
    // Needs no run-time test, since __SSE2__ means the compiler may already use SSE2 throughout
    // this file.
    return &Detail::tableSse2();
#else
    return nullptr;
#endif
}
#else
const Detail::Table* pickTable()
{
    return nullptr;
}
#endif

const Detail::Table* table()
{
    // Initialised on the first call, even when several threads race to it; a null result is kept
    // too.
    static const Detail::Table* const t = pickTable();
    return t;
}

} // namespace

std::size_t blendGeneralChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                 const std::uint8_t* a1, const std::uint8_t* const* x2,
                                 const std::uint8_t* a2, std::uint8_t coeff, int count, std::size_t n)
{
    const Detail::Table* t = table();
    // The result is how many leading samples were written: for n = 29, 16 with the AVX2 table, 24
    // with SSE2 and 0 without a table, so the caller resumes at that index.
    return t ? t->blendGeneralChannels(d, x1, a1, x2, a2, coeff, count, n) : 0;
}

std::size_t blendUniformChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                 const std::uint8_t* a1, const std::uint8_t* const* x2, std::uint16_t s,
                                 int count, std::size_t n)
{
    const Detail::Table* t = table();
    return t ? t->blendUniformChannels(d, x1, a1, x2, s, count, n) : 0;
}

std::size_t blendUnitChannels(std::uint8_t* const* d, const std::uint8_t* const* x1, const std::uint8_t* a1,
                              const std::uint8_t* const* x2, const std::uint8_t* a2, int count, std::size_t n)
{
    const Detail::Table* t = table();
    return t ? t->blendUnitChannels(d, x1, a1, x2, a2, count, n) : 0;
}

} // namespace BlendRow8

template <> const BlendRow<std::uint8_t>::Table* BlendRow<std::uint8_t>::picked()
{
    // Converts to the base table holding the one-channel runs; null stays null.
    return BlendRow8::table();
}

} // namespace DataStorage
} // namespace Qorva
