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

const Detail::Table* table()
{
    static const Detail::Table* const t = pickTable();
    return t;
}

} // namespace

std::size_t blendGeneral(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                         const std::uint16_t* x2, const std::uint16_t* a2, std::uint16_t coeff, std::size_t n)
{
    const Detail::Table* t = table();
    return t ? t->blendGeneral(d, x1, a1, x2, a2, coeff, n) : 0;
}

std::size_t blendUniform(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                         const std::uint16_t* x2, std::uint16_t s, std::size_t n)
{
    const Detail::Table* t = table();
    return t ? t->blendUniform(d, x1, a1, x2, s, n) : 0;
}

std::size_t blendUnit(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* a1,
                      const std::uint16_t* x2, const std::uint16_t* a2, std::size_t n)
{
    const Detail::Table* t = table();
    return t ? t->blendUnit(d, x1, a1, x2, a2, n) : 0;
}

std::size_t lerpUnit(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2,
                     const std::uint16_t* a2, std::size_t n)
{
    const Detail::Table* t = table();
    return t ? t->lerpUnit(d, x1, x2, a2, n) : 0;
}

std::size_t lerpUniform(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2, std::uint16_t f,
                        std::size_t n)
{
    const Detail::Table* t = table();
    return t ? t->lerpUniform(d, x1, x2, f, n) : 0;
}

std::size_t lerpGeneral(std::uint16_t* d, const std::uint16_t* x1, const std::uint16_t* x2,
                        const std::uint16_t* a2, std::uint16_t coeff, std::size_t n)
{
    const Detail::Table* t = table();
    return t ? t->lerpGeneral(d, x1, x2, a2, coeff, n) : 0;
}

} // namespace BlendRow16
} // namespace DataStorage
} // namespace Qorva
