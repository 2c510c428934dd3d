// Hand-vectorised runs of the separable blend modes for the combination that
// carries most documents: 8-bit backdrop, source colour, source alpha and
// result. Each run computes the longest prefix of n samples that fills whole
// vectors and returns its length; the scalar kernel finishes the rest and
// serves every other architecture (where the runs return 0). The results are
// bit-identical to the scalar kernel's.
#pragma once

#include "blend/modes/CombinerTerms.h"

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace CombinerRow8 {

// One run of the mode with the 8-bit working coefficient coeff; coeff 255
// uses each source alpha as it is.
std::size_t run(CombinerRowMode mode, std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                const std::uint8_t* x2, const std::uint8_t* a2, std::uint8_t coeff, std::size_t n);

// The same over count colour channels (at most 8) that share the alphas a1
// and a2: d[c] from x1[c], a1, x2[c] and a2, with what depends on the alphas
// alone computed once per element. d[c] may be x1[c] itself.
std::size_t runChannels(CombinerRowMode mode, std::uint8_t* const* d, const std::uint8_t* const* x1,
                        const std::uint8_t* a1, const std::uint8_t* const* x2, const std::uint8_t* a2,
                        std::uint8_t coeff, int count, std::size_t n);

namespace Detail {

using RunChannelsFn = std::size_t (*)(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                      const std::uint8_t* a1, const std::uint8_t* const* x2,
                                      const std::uint8_t* a2, std::uint8_t coeff, int count, std::size_t n);
using RunFn = std::size_t (*)(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                              const std::uint8_t* x2, const std::uint8_t* a2, std::uint8_t coeff,
                              std::size_t n);
// The exact divisions the runs use in place of integer ones, over whole
// arrays, so that tests can check them on every input they can see: q[i] =
// n[i] / 255 for n[i] <= 65152, n[i] / 65025 for n[i] <= 16613633, and
// t[i] * 255 / ar[i] for 1 <= ar[i] <= 255 and t[i] < ar[i]. A count that is
// not a whole number of vectors leaves the tail unwritten.
using DivideFn = void (*)(const std::uint32_t* n, std::uint32_t* q, std::size_t count);
using QuotientFn = void (*)(const std::uint32_t* t, const std::uint32_t* ar, std::uint32_t* q,
                            std::size_t count);

// The runs built for one instruction set, indexed by CombinerRowMode.
struct Table
{
    RunFn runs[4];
    RunChannelsFn runChannels[4];
    DivideFn divide255;
    DivideFn divide65025;
    QuotientFn quotient;
    std::size_t lanes;
};

// Null where the build lacks the instruction set; the AVX2 table may only
// be used where hasAvx2() holds.
const Table* tableSse2();
const Table* tableAvx2();
bool hasAvx2();

} // namespace Detail
} // namespace CombinerRow8
} // namespace DataStorage
} // namespace Qorva
