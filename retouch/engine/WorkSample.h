// The conversions between stored samples and the bytes of the 8-bit work
// buffers: 16-bit drops the remainder of a division by 257, float rounds half
// away from zero and saturates (a sample outside 0 to 1 must not wrap into a
// wrong byte), and the way back multiplies by 257 or divides by 255.
#pragma once

#include <cmath>
#include <cstdint>

namespace Qorva {
namespace Document {
namespace Filters {

template <class T> inline unsigned char toWorkByte(T v);

template <> inline unsigned char toWorkByte<std::uint8_t>(std::uint8_t v)
{
    return v;
}

template <> inline unsigned char toWorkByte<std::uint16_t>(std::uint16_t v)
{
    return static_cast<unsigned char>(v / 257);
}

template <> inline unsigned char toWorkByte<float>(float v)
{
    const float s = v * 255.0f;
    if (!(s > 0.0f)) // also NaN
        return 0;
    if (s >= 254.5f) return 255;
    return static_cast<unsigned char>(std::floor(s + 0.5f));
}

template <class T> inline T fromWorkByte(unsigned char b);

template <> inline std::uint8_t fromWorkByte<std::uint8_t>(unsigned char b)
{
    return b;
}

template <> inline std::uint16_t fromWorkByte<std::uint16_t>(unsigned char b)
{
    return static_cast<std::uint16_t>(b * 257u);
}

template <> inline float fromWorkByte<float>(unsigned char b)
{
    return float(b) / 255.0f;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
