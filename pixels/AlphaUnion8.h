// The alpha union of two 8-bit inputs in 16-bit steps that the compiler can
// vectorise: every division of the exact formula is replaced by a
// multiply-high and shifts on 16-bit values (pmulhuw on x86), with results
// identical to the quotients they replace (the tests check each substitute
// over its whole input range).
#pragma once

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
    return static_cast<std::uint16_t>(h + (static_cast<std::uint32_t>(h) + l >= 65535 ? 1 : 0));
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

} // namespace AlphaUnion8
} // namespace DataStorage
} // namespace Qorva
