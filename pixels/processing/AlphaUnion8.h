// The alpha union of two 8-bit inputs in 16-bit steps that the compiler can
// vectorise: every division of the exact formula is replaced by a
// multiply-high and shifts on 16-bit values (pmulhuw on x86), with results
// identical to the quotients they replace (the tests check each substitute
// over its whole input range).
#pragma once

#include "pixels/base/Geometry.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace AlphaUnion8 {

// The high half of the 32-bit product of two 16-bit values.
inline std::uint16_t mulHi16(std::uint16_t a, std::uint16_t b)
{
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(a) * b) >> 16);
}

// floor(n / 255) for every 16-bit n.
inline std::uint16_t div255(std::uint16_t n)
{
    return static_cast<std::uint16_t>(mulHi16(n, 0x8081) >> 7);
}

// (257 x * 257 y + 32767) / 65535 for 8-bit x and y: with v = x y that is
// v + (2 v + 127) / 255, and (2 v + 127) / 255 = (v + 191) / 255 + (v + 63) / 255
// (v = 255 k + r gives 2 k + [r >= 64] + [r >= 192] on both sides).
inline std::uint16_t mulDiv8(std::uint16_t x, std::uint16_t y)
{
    const auto v = static_cast<std::uint16_t>(x * y);
    return static_cast<std::uint16_t>(v + div255(static_cast<std::uint16_t>(v + 191)) +
                                      div255(static_cast<std::uint16_t>(v + 63)));
}

// (a * b + 32767) / 65535 for 16-bit a and b. With n = a b + 32767 split into
// halves H * 65536 + L, n / 65535 = (n + 1 + (n >> 16)) >> 16 = H + [H + L >= 65535].
inline std::uint16_t mulDiv65535(std::uint16_t a, std::uint16_t b)
{
    const auto lo = static_cast<std::uint16_t>(a * b);
    const auto l = static_cast<std::uint16_t>(lo + 32767);
    const auto h = static_cast<std::uint16_t>(mulHi16(a, b) + (lo >= 32769 ? 1 : 0));
    // h + l >= 65535 is l >= 65535 - h = ~h, kept in 16 bits for the vector loop.
    return static_cast<std::uint16_t>(h + (l >= static_cast<std::uint16_t>(~h) ? 1 : 0));
}

// (v + 127) / 257 for every 16-bit v: v + 127 saturated at 65535 has the same
// quotient, and 65281 = ceil(2^24 / 257) divides every 16-bit value exactly.
inline std::uint8_t narrow257(std::uint16_t v)
{
    const std::uint16_t t = v >= 65408 ? 65535 : static_cast<std::uint16_t>(v + 127);
    return static_cast<std::uint8_t>(mulHi16(t, 65281) >> 8);
}

// a + s − a·s in 16-bit with a widened by 257 and s already 16-bit:
// 257 a + s − (257 a · s + 32767) / 65535. The sum may wrap in 16 bits; the
// difference is at most 65535 and comes out exact.
inline std::uint16_t union16(std::uint8_t a, std::uint16_t s)
{
    const auto x = static_cast<std::uint16_t>(257 * a);
    return static_cast<std::uint16_t>(x + s - mulDiv65535(x, s));
}

// Where the 16-bit factor s of the union comes from.
enum class Factor
{
    Product, // (257 p · 257 b + 32767) / 65535 of the coefficient p and each b
    Input2,  // 257 b: the coefficient is full
    Uniform, // p itself, one 16-bit value for the window
};

// r = (union16(a, s) + 127) / 257 over a window of rows 64 elements apart.
// Every element is written after both inputs at its place are read, so d may
// be the very buffer of an input.
template <Factor F>
inline void unionRows(std::uint8_t* d, const std::uint8_t* a, const std::uint8_t* b, const SizeT<int>& size,
                      std::uint16_t p)
{
    const int w = size.width;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint16_t s = p;
            if constexpr (F == Factor::Product)
                s = mulDiv8(p, b[x]);
            else if constexpr (F == Factor::Input2)
                s = static_cast<std::uint16_t>(257 * b[x]);
            d[x] = narrow257(union16(a[x], s));
        }
        d += 64;
        a += 64;
        b += 64;
    }
}

} // namespace AlphaUnion8
} // namespace DataStorage
} // namespace Qorva
