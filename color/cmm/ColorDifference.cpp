// Colour differences of two Lab colours (CIE76 with a range sentinel, CIE94,
// CIEDE2000, CMC and BFD) and the a-b gamut clamp of a Lab colour.
#include "color/cmm/CIE.h"

#include <QtGlobal>

#include <cmath>

namespace Qorva {
namespace CMM {

namespace {

// Measures how far a sample lies from a reference Lab colour and pulls a colour outside an a-b box
// back onto its edge. The CIE94, CMC and BFD formulas split the Euclidean distance of DeltaE into
// lightness, chroma and hue parts, taking as hue whatever the other two leave over. DeltaE's range
// sentinel therefore reaches their results as a huge hue part. CIE2000DeltaE does not call DeltaE
// and gets a signed hue difference from the angles instead. No state is kept between calls.
constexpr float kDeg = 0.017453292f;

float Sqr(float v)
{
    return v * v;
}

float CosD(float degrees)
{
    return std::cos(degrees * kDeg);
}

float SinD(float degrees)
{
    return std::sin(degrees * kDeg);
}

// Hue angle in [0, 360) degrees; 0 for a colour on the neutral axis.
float HueOf(float a, float b)
{
    // On the neutral axis the angle would be decided by rounding noise, so it is fixed at 0 here.
    if (std::fabs(double(a)) <= 1e-6 && std::fabs(double(b)) <= 1e-6) return 0;
    float h = std::atan2(b, a) * 57.29578f;
    while (h >= 360)
        h -= 360;
    while (h < 0)
        h += 360;
    return h;
}

// Goes back from L to luminance on a 0..100 scale, then takes a logarithm. The two branches meet
// at the threshold, where both give about 0.885.
double LightnessBFD(float L)
{
    double y;
    if (L > 7.996969f)
        y = 100 * std::pow((L + 16) / 116.0, 3);
    else
        y = 100 * L / 903.3;
    // The factor 0.434... is 1 / ln 10 and turns the natural logarithm into a decimal one. The 1.5
    // keeps its argument positive at L = 0. L = 100 gives y = 100 and a result of about 99.95.
    return 54.6 * 0.43429448190325182 * std::log(y + 1.5) - 9.6;
}

} // namespace

float sCIELab::DeltaE(const sCIELab& s) const
{
    // 65536 marks a colour outside the accepted range and is no distance. L has no upper limit
    // here, while a and b may reach 200 either way, limits included.
    if (L < 0 || s.L < 0) return 65536;
    if (a < -200 || a > 200 || b < -200 || b > 200 || s.a < -200 || s.a > 200 || s.b < -200 || s.b > 200)
        return 65536;
    return std::sqrt(Sqr(L - s.L) + Sqr(a - s.a) + Sqr(b - s.b));
}

float sCIELab::CIE94DeltaE(const sCIELab& s) const
{
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(s);
    const float dL = std::fabs(L - s.L);
    const float dC = std::fabs(c1.C - c2.C);
    const float dE = DeltaE(s);
    // The geometric mean of both chromas makes the weights the same whichever colour is the
    // reference. With both chromas at 25, sc is 2.2 and sh is 1.35.
    const float c12 = std::sqrt(c1.C * c2.C);
    const float sc = 1 + 0.048f * c12;
    const float sh = 1 + 0.014f * c12;
    // Squared hue difference as the remainder of the total. For nearly equal hues rounding can
    // push it just below zero, which would make the root below NaN, hence the limit at 0.
    float dH2 = Sqr(dE) - Sqr(dL) - Sqr(dC);
    if (dH2 < 0) dH2 = 0;
    return std::sqrt(Sqr(dL) + Sqr(dC) / Sqr(sc) + dH2 / Sqr(sh));
}

float sCIELab::CIE2000DeltaE(const sCIELab& s, float kL, float kC, float kH) const
{
    const float pow25_7 = 6103515625.0f;
    const float C1 = std::sqrt(a * a + b * b);
    const float C2 = std::sqrt(s.a * s.a + s.b * s.b);
    const float Cm = (C1 + C2) / 2;
    const float Cm7 = std::pow(Cm, 7.0f);
    // G stretches the a axis for colours of low chroma: it is 0.5 at chroma 0, about 0.146 at 25
    // and approaches 0 for strong colours. Chroma and hue must be computed after this step, from
    // a1 and a2.
    const float G = 0.5f * (1 - std::sqrt(Cm7 / (Cm7 + pow25_7)));
    const float a1 = (1 + G) * a;
    const float a2 = (1 + G) * s.a;
    const float C1p = std::sqrt(a1 * a1 + b * b);
    const float C2p = std::sqrt(a2 * a2 + s.b * s.b);
    const float h1 = HueOf(a1, b);
    const float h2 = HueOf(a2, s.b);

    const float dL = s.L - L;
    const float dC = C2p - C1p;
    // Takes the shorter way round the hue circle, with a result above -180 and up to 180. Hues 350
    // and 10 give -340, which becomes 20.
    float dh = h2 - h1;
    if (dh <= -180)
        dh += 360;
    else if (dh > 180)
        dh -= 360;
    // The sign of dh is kept because the rotation term at the end multiplies dC by dH. If either
    // colour is neutral the product of chromas is 0, so its arbitrary hue has no effect here.
    const float dH = 2 * std::sqrt(C1p * C2p) * SinD(dh / 2);

    const float Lm = (L + s.L) / 2;
    const float Cmp = (C1p + C2p) / 2;
    float hm;
    // The mean hue must lie on the shorter arc as well. Hues 350 and 20 add up to 370 and give 5,
    // not 185; 300 and 10 add up to 310 and give 335.
    if (std::fabs(h1 - h2) <= 180)
        hm = (h1 + h2) / 2;
    else if (h1 + h2 < 360)
        hm = (h1 + h2 + 360) / 2;
    else
        hm = (h1 + h2 - 360) / 2;

    const float T = 1 - 0.17f * CosD(hm - 30) + 0.24f * CosD(2 * hm) + 0.32f * CosD(3 * hm + 6) -
                    0.20f * CosD(4 * hm - 63);
    const float SL = 1 + 0.015f * Sqr(Lm - 50) / std::sqrt(20 + Sqr(Lm - 50));
    const float SC = 1 + 0.045f * Cmp;
    const float SH = 1 + 0.015f * Cmp * T;
    // The rotation is centred on hue 275 and fades out on both sides. RT is negative or zero
    // there, so chroma and hue differences of equal sign reduce the result and those of opposite
    // sign raise it.
    const float dTheta = 30 * std::exp(-Sqr((hm - 275) / 25));
    const float Cmp7 = std::pow(Cmp, 7.0f);
    const float RC = 2 * std::sqrt(Cmp7 / (Cmp7 + pow25_7));
    const float RT = -SinD(2 * dTheta) * RC;

    // kL, kC and kH are divisors and must not be 0; 1 leaves a part at its normal weight.
    const double l = double(dL) / (double(kL) * SL);
    const double c = double(dC) / (double(kC) * SC);
    const float hh = dH / (kH * SH);
    return float(std::sqrt(l * l + c * c + double(hh) * hh + double(RT) * c * hh));
}

// The weights come from this colour alone, so exchanging reference and sample can change the
// result. Lightness and chroma have no extra factors, which corresponds to CMC(1:1).
float sCIELab::CMCdeltaE(const sCIELab& s) const
{
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(s);
    const float dL = s.L - L;
    const float dC = c2.C - c1.C;
    const float dE = DeltaE(s);
    float dH = 0;
    if (Sqr(dE) > Sqr(dL) + Sqr(dC)) dH = std::sqrt(Sqr(dE) - Sqr(dL) - Sqr(dC));
    float t;
    if (c1.h > 164 && c1.h < 345)
        t = 0.56f + std::fabs(0.2f * CosD(c1.h + 168));
    else
        t = 0.36f + std::fabs(0.4f * CosD(c1.h + 35));
    // Below L = 16 the weight stays at 0.511, close to what the formula gives at 16, so dark
    // colours do not get an ever smaller divisor.
    const float SL = L >= 16 ? 0.040975f * L / (1 + 0.01765f * L) : 0.511f;
    const float SC = 0.0638f * c1.C / (1 + 0.0131f * c1.C) + 0.638f;
    const float C4 = Sqr(Sqr(c1.C));
    // F runs from 0 for a neutral reference to nearly 1 for a strong colour and so fades in the
    // hue-dependent t. At F = 0, SH equals SC, which is at least 0.638.
    const float F = std::sqrt(C4 / (C4 + 1900));
    const float SH = SC * (F * t + 1 - F);
    return std::sqrt(Sqr(dL / SL) + Sqr(dC / SC) + Sqr(dH / SH));
}

float sCIELab::BFDdeltaE(const sCIELab& s) const
{
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(s);
    // Lightness is compared on the BFD scale, while DeltaE below works with L itself.
    const float dL = float(LightnessBFD(s.L) - LightnessBFD(L));
    const float dC = c2.C - c1.C;
    const float Cm = (c1.C + c2.C) / 2;
    const float hm = (c1.h + c2.h) / 2;
    const float dE = DeltaE(s);
    // The difference of L is removed here, not dL, because dE was built from L. Subtracting dL
    // would leave part of the lightness difference in the hue term.
    const float r = Sqr(dE) - Sqr(s.L - L) - Sqr(dC);
    const float dH = r > 0 ? std::sqrt(r) : 0;
    const float DC = 0.035f * Cm / (1 + 0.00365f * Cm) + 0.521f;
    const float Cm4 = Sqr(Sqr(Cm));
    const float G = std::sqrt(Cm4 / (Cm4 + 14000));
    const float T = 0.627f + 0.055f * CosD(hm - 254) - 0.040f * CosD(2 * hm - 136) +
                    0.070f * CosD(3 * hm - 31) + 0.049f * CosD(4 * hm + 114) - 0.015f * CosD(5 * hm - 103);
    const float DH = DC * (G * T + 1 - G);
    const float RH = -0.260f * CosD(hm - 308) - 0.379f * CosD(2 * hm - 160) - 0.636f * CosD(3 * hm + 254) +
                     0.226f * CosD(4 * hm + 140) - 0.194f * CosD(5 * hm + 280);
    const float Cm6 = Cm4 * Sqr(Cm);
    // RC fades the chroma-hue interaction in with chroma: it is 0 for neutral colours and
    // approaches 1 for strong ones.
    const float RC = std::sqrt(Cm6 / (Cm6 + 7e7f));
    const float RT = RH * RC;
    return std::sqrt(Sqr(dL) + Sqr(dC / DC) + Sqr(dH / DH) + RT * (dC / DC) * (dH / DH));
}

// Moves the colour along its hue line to the box edge that its 45-degree sector faces, so the
// ratio b / a is kept. Each maximum comes before its minimum in the argument list. Negative L
// turns the colour into black, and L above 100 is cut even if a and b already fit.
void sCIELab::Clamp(float amax, float amin, float bmax, float bmin)
{
    if (L < 0) {
        L = a = b = 0;
        return;
    }
    if (L > 100) L = 100;
    if (a >= amin && a <= amax && b >= bmin && b <= bmax) return;
    // A vertical hue line has no finite slope, so b goes straight to its limit. This also keeps
    // the division by a below valid.
    if (std::fabs(double(a)) <= 1e-6) {
        b = b < 0 ? bmin : bmax;
        return;
    }
    sCIELCh lch;
    lch.Set(*this);
    const float h = lch.h;
    const float slope = b / a;
    // With amax = 127, a = 200 and b = 100 have a hue near 27 and a slope of 0.5, and become 127
    // and 63.5. In the sectors around 90 and 270 degrees b is fixed and a follows by division; b
    // is at least about as large as a there, so the slope is not near 0.
    if ((h >= 0 && h < 45) || (h >= 315 && h <= 360)) {
        a = amax;
        b = amax * slope;
    } else if (h >= 45 && h < 135) {
        b = bmax;
        a = bmax / slope;
    } else if (h >= 135 && h < 225) {
        a = amin;
        b = amin * slope;
    } else if (h >= 225 && h < 315) {
        b = bmin;
        a = bmin / slope;
    } else {
        // Reached when the hue fits no sector, as with NaN; a and b stay as they were.
        qCritical("Invalid angle\n");
    }
}

} // namespace CMM
} // namespace Qorva
