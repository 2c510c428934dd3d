// The CMM pixel-format code: one 32-bit number that describes an interleaved
// pixel in memory (sample size, colour and extra channel counts, sample order,
// colour space). The engine and the colour bridge both read pixels through it.
#pragma once

#include <cstdint>

namespace Qorva {
namespace CMM {

// Holder of one pixel-format code; base of the run-time conversion policies.
class cColorFormat
{
public:
    explicit cColorFormat(std::uint32_t code = 0) : m_code(code) {}

    std::uint32_t Code() const { return m_code; }

    // Bytes per sample: 1, 2, or 0 for 32-bit float.
    static int Bytes(std::uint32_t code) { return int(code & 7); }
    static int Channels(std::uint32_t code) { return int((code >> 3) & 0xF); }
    static int Extras(std::uint32_t code) { return int((code >> 7) & 7); }
    static int Space(std::uint32_t code) { return int((code >> 16) & 0x1F); }
    // Reverse order (0x400) and extra-sample-first (0x800) bits.
    static std::uint32_t Order(std::uint32_t code) { return code & 0xC00; }
    // Index in memory of the sample at standard-order position i of n
    // samples, for an Order() value.
    static constexpr int MemoryIndex(std::uint32_t order, int i, int n)
    {
        switch (order) {
        case 0x400:
            return n - 1 - i;
        case 0x800:
            return i < n - 1 ? i + 1 : 0;
        case 0xC00:
            return i < n - 1 ? n - 2 - i : n - 1;
        default:
            return i;
        }
    }
    // Word at which the extra samples start: a one-channel pixel fills three colour words.
    static int ExtrasWord(std::uint32_t code) { return Channels(code) == 1 ? 3 : Channels(code); }
    static constexpr std::uint32_t Make(int space, int channels, int extras, int bytes)
    {
        return (std::uint32_t(space) << 16) | (std::uint32_t(extras & 7) << 7) |
               (std::uint32_t(channels & 0xF) << 3) | std::uint32_t(bytes & 7);
    }

protected:
    std::uint32_t m_code;
};

// The compile-time counterpart: the code is the template argument.
template <std::uint32_t F> struct tColorFormat
{
    static constexpr std::uint32_t code = F;
};

} // namespace CMM
} // namespace Qorva
