// Picks the widest vector build of the all-8-bit blend-mode runs that the
// processor supports, once; without SSE2 every run is left to the scalar kernel.
#include "blend/modes/CombinerRow8.h"

namespace Qorva {
namespace DataStorage {
namespace CombinerRow8 {

namespace Detail {

// Asked here, in a file built for the baseline processor, never in the AVX2 file.
bool hasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace Detail

namespace {

const Detail::Table* pickTable()
{
    if (Detail::hasAvx2() && Detail::tableAvx2()) return Detail::tableAvx2();
    return Detail::tableSse2();
}

const Detail::Table* table()
{
    static const Detail::Table* const t = pickTable();
    return t;
}

} // namespace

std::size_t run(CombinerRowMode mode, std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                const std::uint8_t* x2, const std::uint8_t* a2, std::uint8_t coeff, std::size_t n)
{
    const Detail::Table* t = table();
    const int i = static_cast<int>(mode);
    if (!t || i < 0 || i > 3) return 0;
    return t->runs[i](d, x1, a1, x2, a2, coeff, n);
}

std::size_t runChannels(CombinerRowMode mode, std::uint8_t* const* d, const std::uint8_t* const* x1,
                        const std::uint8_t* a1, const std::uint8_t* const* x2, const std::uint8_t* a2,
                        std::uint8_t coeff, int count, std::size_t n)
{
    const Detail::Table* t = table();
    const int i = static_cast<int>(mode);
    if (!t || i < 0 || i > 3) return 0;
    return t->runChannels[i](d, x1, a1, x2, a2, coeff, count, n);
}

} // namespace CombinerRow8
} // namespace DataStorage
} // namespace Qorva
