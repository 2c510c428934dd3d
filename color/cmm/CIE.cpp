// Conversions between the CIE colour values and their ICC 16-bit encodings,
// the daylight locus and the colour-space code mapping.
#include "color/cmm/CIE.h"

#include "color/cmm/IccTypes.h"
#include "color/cmm/Rounding.h"

#include <QtGlobal>

#include <cmath>

namespace Qorva {
namespace CMM {

namespace {

// Colour values are converted step by step between neighbouring types, xyY with XYZ, XYZ with Lab
// and Lab with LCh, so a longer way goes through the types between. The encoders to 16-bit words
// check the range before they round, which keeps values outside it from wrapping around and turns
// NaN into 0. Colour spaces are matched with ICC signatures through one table, and the
// multichannel ones by a digit. This constant exists for its side effect: it registers sCIELab
// with Qt's type system during static initialisation.
const int s_labMetaType = qRegisterMetaType<sCIELab>("Qorva::CMM::sCIELab");

// The largest a or b that fits 8.8 fixed point: (127.9961 + 128) x 256 is about 65535.
constexpr float kLabMax = 127.9961f;

// Cube root for larger values and a straight line near black. Both give about 0.2069 at the limit
// 0.008856452, so the curve has no step there.
float LabF(float t)
{
    return t > 0.008856452f ? CubeRoot(t) : 7.787037f * t + 0.13793103f;
}

// Undoes LabF with the limit on the other axis. The line would go below zero for small t, so it is
// cut off at 0.
float LabFInverse(float t)
{
    if (t > 0.20689656f) return t * t * t;
    const float v = (t - 0.13793103f) * 0.12841855f;
    return v > 0 ? v : 0.0f;
}

// Expects lo <= hi. A NaN fails both comparisons and is returned as it is.
float Limit(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Encoders limit first and then round with v + 0.5 truncated.
std::uint16_t EncodeNonNegative(float v)
{
    return RoundToWord(v);
}

} // namespace

// Splits a positive x into u x 2^(3 x e3) with u from 0.125 up to 1, approximates the root of u by
// a quotient of two polynomials and scales it by 2^e3. For x = 8, frexp gives 0.5 and e = 4, so r
// = -2, e3 = 2 and u = 0.125; the root 0.5 x 4 is 2.
float CubeRoot(float x)
{
    int e = 0;
    const float m = std::frexp(x, &e);
    int r = e % 3;
    // Brings the remainder into -2 to 0, also for negative exponents, so that e - r divides by 3
    // exactly.
    if (r >= 1) r -= 3;
    const int e3 = (e - r) / 3;
    const double u = std::ldexp(double(m), r);
    const double p =
        (((45.2548339756803 * u + 192.2798368355061) * u + 119.16548242855816) * u + 13.432501390862399) * u +
        0.16361612265857542;
    const double q = u * (((14.808840932191346 * u + 151.97140510444356) * u + 168.52544141015682) * u +
                          33.99059413502156) +
                     1;
    return std::ldexp(float(p / q), e3);
}

// Divides by y, so y must not be zero.
sCIEXYZ& sCIEXYZ::Set(const sCIExyY& c)
{
    X = c.x / c.y * c.Y;
    Y = c.Y;
    Z = (1 - c.x - c.y) / c.y * c.Y;
    return *this;
}

sCIEXYZ& sCIEXYZ::Set(const sCIELab& lab)
{
    return Set(lab, sCIEXYZ{kD50X, kD50Y, kD50Z});
}

sCIEXYZ& sCIEXYZ::Set(const sCIELab& lab, const sCIEXYZ& white)
{
    // Negative lightness is black, whatever a and b say.
    if (lab.L < 0) {
        X = Y = Z = 0;
        return *this;
    }
    // Solves the formulas of sCIELab::Set backwards: 0.002 is 1/500 and 0.005 is 1/200. L = 100
    // with a = b = 0 gives 1 three times, which is the white itself.
    const float fy = (lab.L + 16) / 116;
    const float fx = fy + 0.002f * lab.a;
    const float fz = fy - 0.005f * lab.b;
    X = white.X * LabFInverse(fx);
    Y = white.Y * LabFInverse(fy);
    Z = white.Z * LabFInverse(fz);
    return *this;
}

sCIEXYZ& sCIEXYZ::SetFromFixed115(const std::uint16_t* w)
{
    // The word 0x8000 stands for 1.0, and the largest word for just under 2.
    X = w[0] * 2 / 65536.0f;
    Y = w[1] * 2 / 65536.0f;
    Z = w[2] * 2 / 65536.0f;
    return *this;
}

void sCIEXYZ::ToFixed115(std::uint16_t* w) const
{
    if (Y < 0) {
        w[0] = w[1] = w[2] = 0;
        return;
    }
    const float c[3] = {X, Y, Z};
    for (int i = 0; i < 3; ++i) {
        // Written as a negation so that NaN also ends up as 0.
        if (!(c[i] >= 0))
            w[i] = 0;
        else if (c[i] > 1.99996f)
            w[i] = 0xFFFF;
        else
            w[i] = EncodeNonNegative(c[i] * 32768.0f);
    }
}

bool sCIEXYZ::SetWhitePointFromTemp(int kelvin)
{
    sCIExyY xyY;
    // A refused temperature leaves the old XYZ values in place.
    if (!xyY.SetWhitePointFromTemp(kelvin)) return false;
    Set(xyY);
    return true;
}

// The sum of X, Y and Z must not be zero.
sCIExyY& sCIExyY::Set(const sCIEXYZ& c)
{
    const float s = 1 / (c.X + c.Y + c.Z);
    x = c.X * s;
    y = c.Y * s;
    Y = c.Y;
    return *this;
}

// For 6500 K the first formula gives x = 0.3128, and the curve below then gives y = 0.3292. The
// temperature is a whole number, so nothing falls between 7000 and 7001. Outside 4000 to 25000 the
// members stay unchanged.
bool sCIExyY::SetWhitePointFromTemp(int kelvin)
{
    const float t = float(kelvin);
    const float t2 = t * t;
    const float t3 = t * t * t;
    float xd;
    if (kelvin >= 4000 && kelvin <= 7000)
        xd = (1e9f / t3) * -4.6070f + (1e6f / t2) * 2.9678f + (1e3f / t) * 0.09911f + 0.244063f;
    else if (kelvin >= 7001 && kelvin <= 25000)
        xd = (1e9f / t3) * -2.0064f + (1e6f / t2) * 1.9018f + (1e3f / t) * 0.24748f + 0.23704f;
    else {
        qCritical("WhitePointFromTemp: invalid temperature\n");
        return false;
    }
    x = xd;
    y = -3.0f * xd * xd + 2.87f * xd - 0.275f;
    Y = 1.0f;
    return true;
}

sCIELab& sCIELab::Set(const sCIELCh& lch)
{
    const float h = lch.h * 0.017453292f;
    L = Limit(lch.L, 0, 100);
    a = Limit(lch.C * std::cos(h), -128, kLabMax);
    b = Limit(lch.C * std::sin(h), -128, kLabMax);
    return *this;
}

sCIELab& sCIELab::Set(const sCIEXYZ& xyz)
{
    return Set(xyz, sCIEXYZ{kD50X, kD50Y, kD50Z});
}

sCIELab& sCIELab::Set(const sCIEXYZ& xyz, const sCIEXYZ& white)
{
    // Gives exact zeros for black, where the formula would leave a small rounding remainder in L.
    if (std::fabs(xyz.X) <= 1e-6f && std::fabs(xyz.Y) <= 1e-6f && std::fabs(xyz.Z) <= 1e-6f) {
        L = a = b = 0;
        return *this;
    }
    // The D50 form leaves Y undivided: the white's Y is 1.
    const float fx = LabF(xyz.X / white.X);
    const float fy = LabF(white.Y == 1.0f ? xyz.Y : xyz.Y / white.Y);
    const float fz = LabF(xyz.Z / white.Z);
    L = 116 * fy - 16;
    a = 500 * (fx - fy);
    b = 200 * (fy - fz);
    return *this;
}

sCIELab& sCIELab::SetFromFixed(const std::uint16_t* w)
{
    // The factor is 100 / 65280, so 0xFF00 means L = 100 and higher words give slightly more.
    L = w[0] * 0.0015318628f;
    a = w[1] / 256.0f - 128;
    b = w[2] / 256.0f - 128;
    return *this;
}

void sCIELab::ToFixed(std::uint16_t* w) const
{
    w[0] = !(L >= 0) ? 0 : (L > 100 ? 0xFF00 : EncodeNonNegative(L * 652.8f));
    w[1] = !(a >= -128) ? 0 : (a > kLabMax ? 0xFFFF : EncodeNonNegative((a + 128) * 256));
    w[2] = !(b >= -128) ? 0 : (b > kLabMax ? 0xFFFF : EncodeNonNegative((b + 128) * 256));
}

sCIELab& sCIELab::SetFromFixed_V4(const std::uint16_t* w)
{
    // Here the full word 0xFFFF is L = 100. Steps of 257 put a = 0 at 0x8080 and the top at 127,
    // not at 127.9961.
    L = w[0] * (100.0f / 65535.0f);
    a = w[1] * (1.0f / 257.0f) - 128;
    b = w[2] * (1.0f / 257.0f) - 128;
    return *this;
}

void sCIELab::ToFixed_V4(std::uint16_t* w) const
{
    w[0] = !(L >= 0) ? 0 : (L > 100 ? 0xFFFF : EncodeNonNegative(L * 655.35f));
    w[1] = !(a >= -128) ? 0 : (a > 127 ? 0xFFFF : EncodeNonNegative((a + 128) * 257));
    w[2] = !(b >= -128) ? 0 : (b > 127 ? 0xFFFF : EncodeNonNegative((b + 128) * 257));
}

sCIELCh& sCIELCh::Set(const sCIELab& lab)
{
    L = Limit(lab.L, 0, 100);
    const float a = Limit(lab.a, -128, kLabMax);
    const float b = Limit(lab.b, -128, kLabMax);
    C = std::sqrt(a * a + b * b);
    // A neutral colour has no hue. Fixing it at 0 keeps tiny remainders in a and b from giving an
    // arbitrary angle.
    if (std::fabs(double(a)) <= 1e-6 && std::fabs(double(b)) <= 1e-6) {
        h = 0;
        return *this;
    }
    h = std::atan2(b, a) * 57.29578f;
    while (h >= 360)
        h -= 360;
    // atan2 gives -180 to 180 degrees, so a negative hue is moved up by a full turn, for example
    // -90 to 270.
    while (h < 0)
        h += 360;
    return *this;
}

namespace {

// The signature of each space that has one of its own. The host spaces share
// the signatures of the standard ones and come after them, so that the
// reverse lookup never gives a host space.
const struct
{
    eColorSpace space;
    icColorSpaceSignature signature;
} kSignatures[] = {
    {csXYZ, Sig('X', 'Y', 'Z', ' ')},      {csLab, Sig('L', 'a', 'b', ' ')},
    {csGray, Sig('G', 'R', 'A', 'Y')},     {csRGB, Sig('R', 'G', 'B', ' ')},
    {csCMY, Sig('C', 'M', 'Y', ' ')},      {csCMYK, Sig('C', 'M', 'Y', 'K')},
    {csYCbCr, Sig('Y', 'C', 'b', 'r')},    {csLuv, Sig('L', 'u', 'v', ' ')},
    {csLuvK, Sig('L', 'u', 'v', 'K')},     {csHSV, Sig('H', 'S', 'V', ' ')},
    {csHLS, Sig('H', 'L', 'S', ' ')},      {csYxy, Sig('Y', 'x', 'y', ' ')},
    {csHostGray, Sig('G', 'R', 'A', 'Y')}, {csHostRGB, Sig('R', 'G', 'B', ' ')},
};

// The position of a digit is the distance from csMCH6, so those enum values must stay consecutive
// and in this order: A is at 4 and belongs to csMCH6 + 4.
const char kChannelDigits[] = "6789ABCDEF";

} // namespace

icColorSpaceSignature ColorSpace_CMM2ICC(eColorSpace space)
{
    for (const auto& entry : kSignatures)
        if (entry.space == space) return entry.signature;
    if (space >= csMCH6 && space <= csMCHF) return Sig('M', 'C', 'H', kChannelDigits[space - csMCH6]);
    // No signature is known for this space. The way back gives csNone for such a value.
    return 0xFFFFFFFFu;
}

eColorSpace ColorSpace_ICC2CMM(icColorSpaceSignature s)
{
    for (const auto& entry : kSignatures)
        if (entry.signature == s) return entry.space;
    for (int i = 0; i < 10; ++i) {
        // Two spellings are accepted for each channel count, so both MCHA and ACLR give csMCH6 +
        // 4, while the other direction writes only the MCH form.
        if (s == Sig('M', 'C', 'H', kChannelDigits[i]) || s == Sig(kChannelDigits[i], 'C', 'L', 'R'))
            return eColorSpace(csMCH6 + i);
    }
    return csNone;
}

} // namespace CMM
} // namespace Qorva
