// A set of bit flags of one enumeration, passed by value and tested bit by bit.
// Unlike QFlags it needs no Qt and converts to int only on request, so that
// the per-element hooks of the tile walks can take it by value at no cost.
#pragma once

namespace Qorva {

template <class Enum> class Flags
{
public:
    constexpr Flags() = default;
    constexpr Flags(Enum flag) : m_value(static_cast<int>(flag)) {}
    constexpr explicit Flags(int value) : m_value(value) {}

    constexpr int value() const { return m_value; }
    constexpr bool isEmpty() const { return m_value == 0; }
    // Whether every bit of flag is set; the zero enumerator is "set" only in an empty set.
    constexpr bool testFlag(Enum flag) const
    {
        return static_cast<int>(flag) == 0 ? m_value == 0
                                           : (m_value & static_cast<int>(flag)) == static_cast<int>(flag);
    }

    constexpr Flags operator|(Flags other) const { return Flags(m_value | other.m_value); }
    constexpr Flags operator|(Enum flag) const { return Flags(m_value | static_cast<int>(flag)); }
    constexpr Flags operator&(Flags other) const { return Flags(m_value & other.m_value); }
    constexpr Flags operator&(Enum flag) const { return Flags(m_value & static_cast<int>(flag)); }
    Flags& operator|=(Flags other)
    {
        m_value |= other.m_value;
        return *this;
    }
    Flags& operator|=(Enum flag)
    {
        m_value |= static_cast<int>(flag);
        return *this;
    }
    Flags& operator&=(Flags other)
    {
        m_value &= other.m_value;
        return *this;
    }
    constexpr bool operator==(Flags other) const { return m_value == other.m_value; }
    constexpr bool operator!=(Flags other) const { return m_value != other.m_value; }

private:
    int m_value = 0;
};

} // namespace Qorva
