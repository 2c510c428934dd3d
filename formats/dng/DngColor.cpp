// The DNG colour steps: the camera profile's white point with the two
// hue/saturation maps mixed for it, and the conversion through linear
// ProPhoto RGB where the maps and the look table apply.
#include "formats/dng/DngFileStruct.h"
#include "formats/dng/HueSatMap.h"

#include "color/planes/PixelPlane.h"
#include "formats/raw/OutputProcessors.h"
#include "formats/raw/RawTemperature.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;

// Applies a DNG profile's hue/saturation tables to a plane held in linear ProPhoto RGB.
// PreTransform has to run first, because it fills hueSatMap, which Transform then reads. Transform
// converts the plane to ProPhoto RGB, runs the mixed map and then the look table over it in place,
// and converts it back. For each sample position processPoint goes through RGBtoHSV, a table
// lookup and HSVtoRGB. Hue is counted in sextants from 0 to 6 throughout, not in degrees.
void RGBtoHSV(float r, float g, float b, float& h, float& s, float& v)
{
    v = std::max(r, std::max(g, b));
    const float gap = v - std::min(r, std::min(g, b));
    if (gap > 0.0f) {
        if (r == v) {
            h = (g - b) / gap;
            if (h < 0.0f) h += 6.0f;
        } else if (g == v) {
            h = 2.0f + (b - r) / gap;
        } else {
            h = 4.0f + (r - g) / gap;
        }
        s = gap / v;
    } else {
        h = 0.0f;
        s = 0.0f;
    }
}

bool HSVtoRGB(float h, float s, float v, float& r, float& g, float& b)
{
    if (s <= 0.0f) {
        r = g = b = v;
        return true;
    }
    if (h < 0.0f) h += 6.0f;
    // Tested after the negative case on purpose: a tiny negative hue plus 6 can round to exactly
    // 6, which must wrap to 0.
    if (h >= 6.0f) h -= 6.0f;
    // Only one turn is unwrapped above, so a hue further out is refused. The negated test also
    // refuses NaN, which must not reach the cast to int.
    if (!(h >= 0.0f && h < 6.0f)) return false;
    const int i = int(h);
    const float f = h - float(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0:
        r = v, g = t, b = p;
        return true;
    case 1:
        r = q, g = v, b = p;
        return true;
    case 2:
        r = p, g = v, b = t;
        return true;
    case 3:
        r = p, g = q, b = v;
        return true;
    case 4:
        r = t, g = p, b = v;
        return true;
    case 5:
        r = v, g = p, b = q;
        return true;
    default:
        return false;
    }
}

// Keeps a bare pointer into map, which must outlive this object, and checks no sizes, so Usable
// has to be asked first. Hue is circular and gets one cell per division (90 divisions give 15
// cells a sextant), while saturation and value run between end points and get one cell fewer than
// their divisions.
ProcessingHueSatMap::ProcessingHueSatMap(PixelPlane& plane, uint32_t hueDivisions, uint32_t satDivisions,
                                         uint32_t valDivisions,
                                         const std::vector<DngFileStruct::HSBModify>& map, float scale_)
    : m_red(plane.channelReadWrite(DataStorage::ChannelRed)),
      m_green(plane.channelReadWrite(DataStorage::ChannelGreen)),
      m_blue(plane.channelReadWrite(DataStorage::ChannelBlue)), V(valDivisions),
      hScale(hueDivisions < 2 ? 0.0f : float(hueDivisions) * (1.0f / 6.0f)),
      sScale(float(satDivisions) - 1.0f), vScale(float(valDivisions) - 1.0f),
      maxHueIndex(int(hueDivisions) - 1), maxSatIndex(int(satDivisions) - 2),
      maxValIndex(int(valDivisions) - 2), table(map.data()), hueStep(int(satDivisions)),
      valStep(int(hueDivisions * satDivisions)), scale(scale_)
{
}

bool ProcessingHueSatMap::Usable(uint32_t hueDivisions, uint32_t satDivisions, uint32_t valDivisions,
                                 const std::vector<DngFileStruct::HSBModify>& map)
{
    // Saturation needs two divisions because the lookup always reads entry si0 + 1; a single hue
    // or value division is handled as a constant.
    if (hueDivisions < 1 || satDivisions < 2 || valDivisions < 1) return false;
    // A map longer than the divisions need is accepted, and its surplus entries are never read.
    return (unsigned long long)hueDivisions * satDivisions * valDivisions <= map.size();
}

void ProcessingHueSatMap::processPoint(unsigned int pos)
{
    const float r0 = float(r[pos]) / scale, g0 = float(g[pos]) / scale, b0 = float(b[pos]) / scale;
    float h, s, v;
    RGBtoHSV(r0, g0, b0, h, s, v);

    const float hs = h * hScale, ss = s * sScale;
    // At s = 1 with 30 divisions ss is 29, but si0 stops at 28 and sf1 becomes 1, so the last
    // entry is taken whole without reading past it.
    int hi0 = int(hs), si0 = std::min(int(ss), maxSatIndex);
    int hi1 = hi0 + 1;
    // The last hue cell wraps to the first: with 90 divisions, h = 5.95 gives hs = 89.25, mixing
    // 0.75 of entry 89 with 0.25 of entry 0.
    if (hi0 >= maxHueIndex) {
        hi0 = maxHueIndex;
        hi1 = 0;
    }
    const float hf1 = hs - float(hi0), hf0 = 1.0f - hf1;
    const float sf1 = ss - float(si0), sf0 = 1.0f - sf1;
    float hueShift, satScale, valScale;
    // Each quantity mixed over hue, then saturation (and value).
    auto mix = [&](int vi, float DngFileStruct::HSBModify::*field) {
        const DngFileStruct::HSBModify* base = table + vi * valStep;
        const float e00 = base[hi0 * hueStep + si0].*field, e01 = base[hi1 * hueStep + si0].*field;
        const float f00 = base[hi0 * hueStep + si0 + 1].*field, f01 = base[hi1 * hueStep + si0 + 1].*field;
        return std::pair<float, float>(hf0 * e00 + hf1 * e01, hf0 * f00 + hf1 * f01);
    };
    auto quantity = [&](float DngFileStruct::HSBModify::*field) {
        // With one value division there is no upper layer to read, so brightness plays no part in
        // the lookup.
        if (V < 2) {
            const auto [lo, hi] = mix(0, field);
            return sf0 * lo + sf1 * hi;
        }
        const float vs = v * vScale;
        const int vi0 = std::min(int(vs), maxValIndex);
        const float vf1 = vs - float(vi0), vf0 = 1.0f - vf1;
        const auto [lo0, hi0v] = mix(vi0, field);
        const auto [lo1, hi1v] = mix(vi0 + 1, field);
        return sf0 * (vf0 * lo0 + vf1 * lo1) + sf1 * (vf0 * hi0v + vf1 * hi1v);
    };
    hueShift = quantity(&DngFileStruct::HSBModify::hueShift);
    satScale = quantity(&DngFileStruct::HSBModify::satScale);
    valScale = quantity(&DngFileStruct::HSBModify::valScale);

    // The table's shift is in degrees, so 30 degrees adds 0.5 sextant; HSVtoRGB wraps the sum.
    h += hueShift * (1.0f / 60.0f);
    s = std::min(s * satScale, 1.0f);
    v = std::max(0.0f, std::min(v * valScale, 1.0f));
    float r1 = r0, g1 = g0, b1 = b0;
    // A hue that cannot be wrapped leaves the pixel at its input colour.
    if (!HSVtoRGB(h, s, v, r1, g1, b1)) {
        r1 = r0;
        g1 = g0;
        b1 = b0;
    }
    auto out = [this](float x) -> unsigned short {
        const float y = scale * x + 0.5f;
        // Written as a negated comparison so that NaN also ends as 0 before the integer cast.
        if (!(y > 0.0f)) return 0;
        return y >= 65536.0f ? 65535 : static_cast<unsigned short>(static_cast<unsigned>(y));
    };
    r[pos] = out(r1);
    g[pos] = out(g1);
    b[pos] = out(b1);
}

void DngFileStruct::PreTransform()
{
    CameraSensor::PreTransform();
    // Cleared before the early return, so a profile without a first map leaves nothing for
    // Transform to apply.
    hueSatMap.clear();
    const std::size_t n = hueSatMap1.size();
    if (n == 0) return;
    const double t1 = calibrationTemperature1, t2 = calibrationTemperature2;
    // Equal temperatures would make the weight's divisor zero; they, a missing temperature or a
    // shorter second map fall back to the first map alone.
    if (hueSatMap2.size() >= n && t1 > 0 && t2 > 0 && t1 != t2) {
        std::pair<double, double> white = whiteXY;
        // The as-shot neutral, when present, takes precedence over whiteXY.
        if (!asShotNeutral.empty()) white = NeutralToXY(asShotNeutral);
        RawTemperature t;
        t.Set_xy_coord(white);
        // Linear in inverse temperature; beyond either calibration its map alone.
        double w1 = (1.0 / t.temperature - 1.0 / t2) / (1.0 / t1 - 1.0 / t2);
        // With calibrations at 3000 and 6000, a white at 4000 gives w1 = 0.5, and one at 10000
        // gives -0.4, clamped to 0.
        w1 = std::max(0.0, std::min(1.0, w1));
        const double w2 = 1.0 - w1;
        hueSatMap.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const HSBModify& a = hueSatMap1[i];
            const HSBModify& b = hueSatMap2[i];
            hueSatMap.push_back(HSBModify{float(w1 * a.hueShift + w2 * b.hueShift),
                                          float(w1 * a.satScale + w2 * b.satScale),
                                          float(w1 * a.valScale + w2 * b.valScale)});
        }
    } else {
        hueSatMap = hueSatMap1;
    }
}

void DngFileStruct::Transform(PixelPlane& plane)
{
    // The reduced matrix replaces the member itself, so it stays in force after this call.
    if (cameraToXyz.columns == 4 && plane.channelSet(DataStorage::ChannelFilterColor).count != 4)
        cameraToXyz = ReduceFourColors(cameraToXyz);
    ConvertToProPhotoRGB(plane, cameraToXyz, whiteLevel, nullptr);
    const RectT<int> all(0, 0, plane.width(), plane.height());
    // A table whose divisions or data cannot fill it is not applied.
    if (!hueSatMap.empty() && ProcessingHueSatMap::Usable(hueSatHueDivisions, hueSatSatDivisions,
                                                          hueSatValueDivisions, hueSatMap)) {
        ProcessingHueSatMap map(plane, hueSatHueDivisions, hueSatSatDivisions, hueSatValueDivisions,
                                hueSatMap, float(whiteLevel));
        map.process(all, nullptr);
    }
    // The look table works on the samples the map has already changed, so the two cannot be
    // swapped without altering the colours.
    if (!lookTable.empty() && ProcessingHueSatMap::Usable(lookTableHueDivisions, lookTableSatDivisions,
                                                          lookTableValueDivisions, lookTable)) {
        ProcessingHueSatMap look(plane, lookTableHueDivisions, lookTableSatDivisions, lookTableValueDivisions,
                                 lookTable, float(whiteLevel));
        look.process(all, nullptr);
    }
    ConvertFromProPhotoRGB(plane, whiteLevel, nullptr);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
