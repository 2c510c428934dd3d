// The ICC numbers the colour engine shares between its parts: four-character
// signatures, the engine's colour-space codes and the value types of the
// header fields.
#pragma once

#include <cstdint>

namespace Qorva {
namespace CMM {

// A four-character ICC code: the four ASCII characters, most significant first.
constexpr std::uint32_t Sig(char a, char b, char c, char d)
{
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

using icSignature = std::uint32_t;
using icProfileClassSignature = std::uint32_t;
using icColorSpaceSignature = std::uint32_t;
using icTagSignature = std::uint32_t;
using icTagTypeSignature = std::uint32_t;
using icPlatformSignature = std::uint32_t;
// Rendering intents 0..3; -1 stands for "none chosen".
using icRenderingIntent = std::int32_t;

// The engine's colour-space codes; they also occupy bits 16 to 20 of the
// pixel-format codes. Codes 1 and 2 are the gray and RGB spaces as the pixel
// formats of the host name them: they map to the same ICC signatures as 5 and
// 6, but no ICC signature maps back to them.
enum eColorSpace : int
{
    csNone = 0,
    csHostGray = 1,
    csHostRGB = 2,
    csXYZ = 3,
    csLab = 4,
    csGray = 5,
    csRGB = 6,
    csCMY = 7,
    csCMYK = 8,
    csYCbCr = 9,
    csLuv = 10,
    csLuvK = 11,
    csHSV = 12,
    csHLS = 13,
    csYxy = 14,
    csMCH6 = 15,
    csMCH7 = 16,
    csMCH8 = 17,
    csMCH9 = 18,
    csMCHA = 19,
    csMCHB = 20,
    csMCHC = 21,
    csMCHD = 22,
    csMCHE = 23,
    csMCHF = 24,
};

icColorSpaceSignature ColorSpace_CMM2ICC(eColorSpace space);
eColorSpace ColorSpace_ICC2CMM(icColorSpaceSignature signature);

} // namespace CMM
} // namespace Qorva
