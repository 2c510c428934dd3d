// Test helpers for the blend-mode processors: the four modes with their
// factories and double-precision blend functions, samples given as doubles in
// buffers of any type, one element through a processor's Do, and the
// separable compositing formula in double precision.
#pragma once

#include "blend/modes/BlendModeFactories.h"
#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/SampleArithmetic.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CombinerTest {

using namespace Qorva::DataStorage;
using Qorva::SizeT;
using Qorva::SmartPtr;

using Factory = SmartPtr<BaseDataProcessing> (*)(int, int, int, int, int);

enum Mode
{
    Darken,
    Multiply,
    Lighten,
    Screen,
    ColorBurn,
    ColorDodge,
    Overlay,
    HardLight,
    SoftLight,
    Difference,
    Exclusion,
    LinearDodge,
    Subtract,
    Divide,
    // The unclipped plus, which no layer mode selects.
    PlusNoclip
};

struct ModeInfo
{
    const char* name;
    Factory factory;
    // B(Cb, Cs) of the unpremultiplied colours; none for the unclipped plus.
    double (*blend)(double cb, double cs);
};

// Multiply below a source of one half, screen above.
inline double hardLight(double b, double s)
{
    return s <= 0.5 ? 2.0 * b * s : 1.0 - 2.0 * (1.0 - b) * (1.0 - s);
}

inline const ModeInfo& modeInfo(int mode)
{
    static const ModeInfo modes[15] = {
        {"Darken", &GetDataProcessing_darken, [](double b, double s) { return std::min(b, s); }},
        {"Multiply", &GetDataProcessing_multiply, [](double b, double s) { return b * s; }},
        {"Lighten", &GetDataProcessing_lighten, [](double b, double s) { return std::max(b, s); }},
        {"Screen", &GetDataProcessing_screen, [](double b, double s) { return b + s - b * s; }},
        {"ColorBurn", &GetDataProcessing_color_burn,
         [](double b, double s) {
             return b >= 1.0 ? 1.0 : s <= 0.0 ? 0.0 : 1.0 - std::min(1.0, (1.0 - b) / s);
         }},
        {"ColorDodge", &GetDataProcessing_color_dodge,
         [](double b, double s) { return b <= 0.0   ? 0.0
                                         : s >= 1.0 ? 1.0
                                                    : std::min(1.0, b / (1.0 - s)); }},
        {"Overlay", &GetDataProcessing_overlay, [](double b, double s) { return hardLight(s, b); }},
        {"HardLight", &GetDataProcessing_hard_light, [](double b, double s) { return hardLight(b, s); }},
        {"SoftLight", &GetDataProcessing_soft_light,
         [](double b, double s) {
             if (s <= 0.5) return b - (1.0 - 2.0 * s) * b * (1.0 - b);
             const double d = b <= 0.25 ? ((16.0 * b - 12.0) * b + 4.0) * b : std::sqrt(b);
             return b + (2.0 * s - 1.0) * (d - b);
         }},
        {"Difference", &GetDataProcessing_difference, [](double b, double s) { return std::fabs(b - s); }},
        {"Exclusion", &GetDataProcessing_exclusion, [](double b, double s) { return b + s - 2.0 * b * s; }},
        {"LinearDodge", &GetDataProcessing_plus, [](double b, double s) { return std::min(1.0, b + s); }},
        {"Subtract", &GetDataProcessing_subtract, [](double b, double s) { return b > s ? b - s : 0.0; }},
        {"Divide", &GetDataProcessing_divide, [](double b, double s) { return b >= s ? 1.0 : b / s; }},
        {"PlusNoclip", &GetDataProcessing_plus_noclip, nullptr},
    };
    return modes[mode];
}

inline const char* typeName(int code)
{
    return code == -1 ? "u8" : code == -2 ? "u16" : "f32";
}

inline int sampleSize(int code)
{
    return code == -1 ? 1 : code == -2 ? 2 : 4;
}

inline double fullOf(int code)
{
    return code == -1 ? 255.0 : code == -2 ? 65535.0 : 1.0;
}

// One step of a type as a real number; float gets its relative precision.
inline double unitOf(int code)
{
    return code == -1 ? 1.0 / 255 : code == -2 ? 1.0 / 65535 : 1e-6;
}

// Stores v (an integer for integer types, rounded once to float for floats)
// at index i of a buffer of the type.
inline void put(int code, void* buf, int i, double v)
{
    auto* b = static_cast<unsigned char*>(buf);
    if (code == -1) {
        b[i] = static_cast<std::uint8_t>(v);
    } else if (code == -2) {
        const auto s = static_cast<std::uint16_t>(v);
        std::memcpy(b + 2 * i, &s, 2);
    } else {
        const auto s = static_cast<float>(v);
        std::memcpy(b + 4 * i, &s, 4);
    }
}

inline double get(int code, const void* buf, int i)
{
    const auto* b = static_cast<const unsigned char*>(buf);
    if (code == -1) return b[i];
    if (code == -2) {
        std::uint16_t s;
        std::memcpy(&s, b + 2 * i, 2);
        return s;
    }
    float s;
    std::memcpy(&s, b + 4 * i, 4);
    return s;
}

// The real number a stored sample stands for.
inline double real(int code, double v)
{
    return v / fullOf(code);
}

// One element of a processor made by the factory for (R, X1, X1, X2, A2)
// with the master coefficient c, through its four-input Do.
inline double blendOne(Factory f, int r, int x1, int x2, int a2, float c, double vx1, double va1, double vx2,
                       double va2)
{
    const SmartPtr<BaseDataProcessing> p = f(r, x1, x1, x2, a2);
    p->SetMasterCoeff(c);
    unsigned char d[4] = {}, bx1[4], ba1[4], bx2[4], ba2[4];
    put(x1, bx1, 0, vx1);
    put(x1, ba1, 0, va1);
    put(x2, bx2, 0, vx2);
    put(a2, ba2, 0, va2);
    p->Do(d, bx1, ba1, bx2, ba2, SizeT<int>(1, 1), 0);
    return get(r, d, 0);
}

// The separable compositing formula with real values: co = (1 - as) cb +
// (1 - ab) cs + ab as B, the result min(1, co / ar), Cb where ar is 0. The
// unclipped plus has co = min(1, ab cb + as cs) instead.
inline double composite(int mode, double cb, double ab, double cs, double a2, double k)
{
    const double as = k * a2;
    const double ar = ab + as - ab * as;
    if (ar == 0.0) return cb;
    if (mode == PlusNoclip) return std::min(1.0, std::min(1.0, ab * cb + as * cs) / ar);
    const double co = (1 - as) * ab * cb + (1 - ab) * as * cs + ab * as * modeInfo(mode).blend(cb, cs);
    return std::min(1.0, co / ar);
}

// The dividing modes branch on premultiplied colours that the working type
// rounds: Color Burn on cs = 0 and cb = ab, Color Dodge on cs = as and
// cb = 0. Where such a value lies within one working step (unit) of its
// branch boundary the kernel may take either side, so the formula is also
// taken with the colour moved onto the boundary. The first value is the
// formula's own.
inline std::vector<double> compositeSides(int mode, double cb, double ab, double cs, double a2, double k,
                                          double unit)
{
    std::vector<double> sides{composite(mode, cb, ab, cs, a2, k)};
    const double as = k * a2;
    std::vector<double> cbs{cb}, css{cs};
    if (mode == ColorBurn) {
        if (as * cs < unit) css.push_back(0.0);
        if (ab * (1.0 - cb) < unit) cbs.push_back(1.0);
    } else if (mode == ColorDodge) {
        if (as * (1.0 - cs) < unit) css.push_back(1.0);
        if (ab * cb < unit) cbs.push_back(0.0);
    }
    for (double b : cbs)
        for (double s : css)
            if (b != cb || s != cs) sides.push_back(composite(mode, b, ab, s, a2, k));
    return sides;
}

} // namespace CombinerTest
