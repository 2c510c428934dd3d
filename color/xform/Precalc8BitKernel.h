// The per-pixel steps of the 8-bit precalculated fast path, shared by its
// portable loop and its AVX2 build: the cell and tetrahedron of a pixel from
// the per-axis tables, and the tetrahedral sum with both roundings (to the
// 16-bit word and from it to the byte) in 32-bit unsigned arithmetic.
#pragma once

#include "color/cmm/cIpol3D.h"

#include <cstdint>

namespace Qorva {
namespace CMM {
namespace Precalc8Bit {

struct sAxis
{
    std::int32_t offset; // words to the cell's lower node along this axis
    std::int32_t step;   // words to the upper node; 0 on the grid's last node
    std::int32_t rest;   // 16-bit position inside the cell
};

// The helpers below have internal linkage: the AVX2 file is compiled with
// other instructions, and an out-of-line copy of its build must never stand
// in for the portable one.
namespace {

// The lower node's word index, the tetrahedron's node offsets from it and
// the four node weights, which are never negative and add up to 0xFFFF.
struct sCell
{
    int node;
    int o1, o2, o3;
    std::uint32_t w0, w1, w2, w3;
};

inline sCell CellOf(const sAxis& x, const sAxis& y, const sAxis& z)
{
    const Detail::sTetrahedron t = Detail::TetrahedronOf(x.step, y.step, z.step, x.rest, y.rest, z.rest);
    return {x.offset + y.offset + z.offset,
            t.o1,
            t.o2,
            t.o3,
            std::uint32_t(0xFFFF - t.r1),
            std::uint32_t(t.r1 - t.r2),
            std::uint32_t(t.r2 - t.r3),
            std::uint32_t(t.r3)};
}

// The general path's word is c0 + (s + 0x7FFF) / 0xFFFF in 64-bit signed
// arithmetic, s = (c1 - c0) r1 + (c2 - c1) r2 + (c3 - c2) r3, the division
// truncating towards zero. With x = c0 0xFFFF + s + 0x7FFF, the weighted sum
// of the nodes plus 0x7FFF, which lies in [0, 0xFFFE8000] and so fits 32
// bits, that word is x / 0xFFFF rounded down when s + 0x7FFF >= 0 (x >=
// c0 0xFFFF) and rounded up otherwise. For y below 0xFFFF0000, y / 0xFFFF
// rounded down is (y + (y >> 16) + 1) >> 16, and for a word q, q / 257
// rounded to nearest, (q + 128) / 257, is (q 0xFF01 + 0x800000) >> 24: both
// checked over their whole ranges.
inline unsigned char ByteOf(std::uint32_t x, std::uint32_t c0)
{
    const std::uint32_t y = x + (x < c0 * 0xFFFFu ? 0xFFFEu : 0u);
    const std::uint32_t q = (y + (y >> 16) + 1) >> 16;
    return static_cast<unsigned char>((q * 0xFF01u + 0x800000u) >> 24);
}

// The output bytes of the pixel whose cell is c, in standard order.
template <int Outputs> inline void PixelBytes(const std::uint16_t* grid, const sCell& c, unsigned char* out)
{
    const std::uint16_t* n = grid + c.node;
#pragma GCC unroll 4
    for (int k = 0; k < Outputs; ++k) {
        const std::uint32_t c0 = n[k];
        const std::uint32_t x =
            c0 * c.w0 + n[c.o1 + k] * c.w1 + n[c.o2 + k] * c.w2 + n[c.o3 + k] * c.w3 + 0x7FFFu;
        out[k] = ByteOf(x, c0);
    }
}

} // namespace
} // namespace Precalc8Bit
} // namespace CMM
} // namespace Qorva
