// The CIE colour values of the engine (XYZ, xyY, Lab, LCh), their conversions,
// the 16-bit encodings of the ICC connection space and the daylight white
// points. Plain single-precision value operations without state.
#pragma once

#include <QMetaType>

#include <cstdint>

namespace Qorva {
namespace CMM {

struct sCIExyY;
struct sCIELab;
struct sCIELCh;

// The ICC PCS illuminant rounded to four decimals, used everywhere in the engine.
constexpr float kD50X = 0.9642f;
constexpr float kD50Y = 1.0f;
constexpr float kD50Z = 0.8249f;

struct sCIEXYZ
{
    float X;
    float Y;
    float Z;

    sCIEXYZ& Set(const sCIExyY& xyY);
    // Lab relative to D50.
    sCIEXYZ& Set(const sCIELab& lab);
    sCIEXYZ& Set(const sCIELab& lab, const sCIEXYZ& white);
    // Three words of the 1.15 encoding (0x8000 = 1.0).
    sCIEXYZ& SetFromFixed115(const std::uint16_t* words);
    void ToFixed115(std::uint16_t* words) const;
    bool SetWhitePointFromTemp(int kelvin);
};

struct sCIExyY
{
    float x;
    float y;
    float Y;

    sCIExyY& Set(const sCIEXYZ& xyz);
    bool SetWhitePointFromTemp(int kelvin);
};

struct sCIExyYTriple
{
    sCIExyY Red;
    sCIExyY Green;
    sCIExyY Blue;
};

struct sCIELab
{
    float L;
    float a;
    float b;

    sCIELab& Set(const sCIELCh& lch);
    // XYZ relative to D50.
    sCIELab& Set(const sCIEXYZ& xyz);
    sCIELab& Set(const sCIEXYZ& xyz, const sCIEXYZ& white);

    // Version 2 encoding (0xFF00 is L 100, 0x8000 is a = 0).
    sCIELab& SetFromFixed(const std::uint16_t* words);
    void ToFixed(std::uint16_t* words) const;
    // Version 4 encoding (0xFFFF is L 100, 0x8080 is a = 0).
    sCIELab& SetFromFixed_V4(const std::uint16_t* words);
    void ToFixed_V4(std::uint16_t* words) const;

    // Colour differences; this colour is the reference, the argument the sample.
    float DeltaE(const sCIELab& sample) const;
    float CIE94DeltaE(const sCIELab& sample) const;
    float CIE2000DeltaE(const sCIELab& sample, float kL, float kC, float kH) const;
    float CMCdeltaE(const sCIELab& sample) const;
    float BFDdeltaE(const sCIELab& sample) const;
    // Limits the colour to a box of the a-b plane along its hue line.
    void Clamp(float amax, float amin, float bmax, float bmin);
};

struct sCIELCh
{
    float L;
    float C;
    float h;

    sCIELCh& Set(const sCIELab& lab);
};

// Cube root by a rational approximation; meant for arguments above 0.008856.
float CubeRoot(float x);

} // namespace CMM
} // namespace Qorva

Q_DECLARE_METATYPE(Qorva::CMM::sCIELab)
