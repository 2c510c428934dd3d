// Black-point detection through one or two unprecalculated transforms.
#include "color/xform/BlackPoint.h"

#include "color/cmm/WhitePoint.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"

#include <algorithm>

namespace Qorva {
namespace CMM {

namespace {

// The low bits of both codes follow the pattern BlackPointFromBlackColorant builds: channel count
// shifted left by three, plus a sample size. Four 16-bit channels give (4 << 3) | 2 = 0x22.
constexpr std::uint32_t kLabFloat = 0x40018;
constexpr std::uint32_t kCMYK16 = 0x80022;

// L limited to 50, a and b zeroed, then XYZ relative to D50 and, unless kept
// at D50, adapted to the media white.
void FinishBlack(sCIEXYZ& out, const float* lab, const cProfile& profile, bool keepD50)
{
    // Only lightness survives, so the black is always neutral. An L of 62 comes out as 50, an L of
    // 12 stays 12.
    const sCIELab black{std::min(lab[0], 50.0f), 0.0f, 0.0f};
    sCIEXYZ xyz;
    xyz.Set(black);
    // When the adaptation reports failure, the point relative to D50 is used, so out is set on
    // each path.
    if (keepD50 || !AdaptToIlluminant(out, sCIEXYZ{kD50X, kD50Y, kD50Z}, profile.MediaWhitePoint(), xyz))
        out = xyz;
}

bool Convert(const cProfile* from, std::uint32_t fromCode, const cProfile* to, std::uint32_t toCode,
             icRenderingIntent intent, const void* in, void* out)
{
    // The transform serves a single pixel and is dropped on return. If it is not valid, the output
    // buffer stays untouched.
    const cXForm xform(from, fromCode, to, toCode, intent, XForm_NoPrecalculation, nullptr, 3);
    if (!xform.IsValid()) return false;
    const cInternalProcessing processing(&xform, fromCode, toCode);
    processing.Do(in, out, 1);
    return true;
}

} // namespace

bool BlackPointFromBlackColorant(sCIEXYZ& out, const cProfile& profile, icRenderingIntent intent,
                                 bool keepD50, const cProfile* labProfile)
{
    // Zeroed before the first test, so each early return leaves black at 0, 0, 0.
    out = sCIEXYZ{0.0f, 0.0f, 0.0f};
    if (!profile.IsIntentSupported(intent, 0)) return false;
    const std::uint16_t* black = nullptr;
    const int n = EndPointsBySpace(profile.ColorSpace(), nullptr, &black);
    if (n == 0 || !black) return false;
    float lab[3] = {0.0f, 0.0f, 0.0f};
    // The format follows the channel count of the profile's space: three channels give 26, four
    // give 34, matching the 16-bit values black points to.
    const std::uint32_t code = (std::uint32_t(n) << 3) | 2;
    if (!Convert(&profile, code, labProfile, kLabFloat, intent, black, lab)) return false;
    // Intent 3 is absolute colorimetric, so its point stays relative to D50 whatever keepD50 says.
    FinishBlack(out, lab, profile, keepD50 || intent == 3);
    return true;
}

bool DetectBlackPoint(sCIEXYZ& out, const cProfile& profile, icRenderingIntent intent, bool keepD50,
                      const cProfile* labProfile)
{
    // From version 4 on, perceptual and saturation share one fixed black. Profiles built from
    // curves alone are the exception and are measured with intent 1.
    if (profile.FormatVersion() >= 0x04000000 && (intent == 0 || intent == 2)) {
        const bool grayShaper =
            profile.ColorSpace() == Sig('G', 'R', 'A', 'Y') && profile.HasTag(Sig('k', 'T', 'R', 'C'));
        // One missing tag of the six clears the flag, and the profile then gets the fixed black.
        bool rgbShaper = profile.ColorSpace() == Sig('R', 'G', 'B', ' ');
        for (icTagSignature t : {Sig('r', 'X', 'Y', 'Z'), Sig('g', 'X', 'Y', 'Z'), Sig('b', 'X', 'Y', 'Z'),
                                 Sig('r', 'T', 'R', 'C'), Sig('g', 'T', 'R', 'C'), Sig('b', 'T', 'R', 'C')})
            rgbShaper = rgbShaper && profile.HasTag(t);
        if (grayShaper || rgbShaper) return BlackPointFromBlackColorant(out, profile, 1, keepD50, labProfile);
        // The perceptual reference medium black of version 4.
        const sCIEXYZ perceptual{0.00336f, 0.0034731f, 0.00287f};
        if (keepD50 ||
            !AdaptToIlluminant(out, sCIEXYZ{kD50X, kD50Y, kD50Z}, profile.MediaWhitePoint(), perceptual))
            out = perceptual;
        return true;
    }
    if (intent == 1 && profile.DeviceClass() == Sig('p', 'r', 't', 'r') &&
        profile.ColorSpace() == Sig('C', 'M', 'Y', 'K')) {
        // The black of the press without ink limiting: Lab black to CMYK
        // perceptually, then back colorimetrically.
        out = sCIEXYZ{0.0f, 0.0f, 0.0f};
        if (!profile.IsIntentSupported(0, 0)) return false;
        const float labBlack[3] = {0.0f, 0.0f, 0.0f};
        std::uint16_t cmyk[4] = {0, 0, 0, 0};
        float lab[3] = {0.0f, 0.0f, 0.0f};
        // The first call fills cmyk and the second reads it, so the order matters; a failed first
        // conversion skips the second and leaves out at zero.
        if (!Convert(labProfile, kLabFloat, &profile, kCMYK16, 0, labBlack, cmyk) ||
            !Convert(&profile, kCMYK16, labProfile, kLabFloat, 1, cmyk, lab))
            return false;
        FinishBlack(out, lab, profile, keepD50);
        return true;
    }
    return BlackPointFromBlackColorant(out, profile, intent, keepD50, labProfile);
}

} // namespace CMM
} // namespace Qorva
