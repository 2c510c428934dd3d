// Colour values: construction from pixels, comparison, and conversion into
// pixels, Qt colours and CIE Lab through the converter factory.
#include "color/bridge/ColorExchange.h"

#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "pixels/convert/ConvertMemory.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace Qorva {
namespace DataStorage {

using CMM::cProcessing;
using CMM::cProfile;

namespace {

// With this scale a neutral a or b of 0 becomes 128 * 256 / 65535 = 32768 / 65535, which is a
// whole number in 16-bit samples. The value 1.0 stands for about 127.996.
constexpr float kLabABScale = 255.99609375f; // 65535 / 256
const CMM::eXForm_Flags kNoPrecalculation = CMM::XForm_NoPrecalculation;

// Every converter used in this file is requested here, so all of them share the no-precalculation
// flag. The result can be null, and each caller tests it before calling Do.
cProcessing::ptr_t Converter(const PixelFormat& from, const cProfile::ptr_t& fromProfile,
                             const PixelFormat& to, const cProfile::ptr_t& toProfile)
{
    return GetProcessingCMM(from, fromProfile, to, toProfile, -1, -1, kNoPrecalculation);
}

bool IsSampleType(int type)
{
    return type == ChannelTypeUInt8 || type == ChannelTypeUInt16 || type == ChannelTypeFloat;
}

// One sample of a 0..1 value; integers round half away from zero and
// saturate instead of keeping the low bits of an out-of-range value.
void StoreSample(unsigned char* at, int type, float value)
{
    if (type == ChannelTypeFloat) {
        // The bytes are copied because a sample address inside a packed pixel need not be aligned
        // for a float; the 16-bit branch does the same.
        std::memcpy(at, &value, sizeof value);
        return;
    }
    const float full = type == ChannelTypeUInt8 ? 255.0f : 65535.0f;
    float scaled = value * full;
    scaled = scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f;
    // The range is settled before the cast, as converting an out-of-range float to long is
    // undefined. For 8 bits, 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5 and is capped at
    // 255. The negated comparison also sends NaN to 0.
    const long v = !(scaled > 0.0f) ? 0 : scaled >= full ? long(full) : long(scaled);
    if (type == ChannelTypeUInt8) {
        *at = static_cast<unsigned char>(v);
    } else {
        const unsigned short s = static_cast<unsigned short>(v);
        std::memcpy(at, &s, sizeof s);
    }
}

PixelFormat FloatFormat(ColorSpace space, bool alpha)
{
    return PixelFormat(ChannelSet::standardChannels(space, alpha), ChannelTypeFloat);
}

PixelFormat SingleFloat(Channel c)
{
    const int list[] = {c, ChannelListEnd};
    return PixelFormat(list, ChannelTypeFloat);
}

// Returns null when there is no registry.
cProfile::ptr_t DefaultProfile(ColorSpace space)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    return registry ? registry->Get(registry->ProfileName(space)) : cProfile::ptr_t();
}

} // namespace

ColorExchange::ColorExchange()
    : m_colorSpace(ColorSpaceRGB), m_channel(ChannelNone), m_components{0, 0, 0, 1, 0}
{
}

// Takes real CIE units and stores the 0..1 scaling. Lab has three colours, so index 3 is the
// alpha, set to opaque.
ColorExchange::ColorExchange(const CMM::sCIELab& lab) : m_colorSpace(ColorSpaceLab), m_channel(ChannelNone)
{
    CMM::sCIELab scaled;
    CIELabToQorvaLab(lab, scaled);
    m_components[0] = scaled.L;
    m_components[1] = scaled.a;
    m_components[2] = scaled.b;
    m_components[3] = 1.0f;
    m_components[4] = 0.0f;
}

ColorExchange::ColorExchange(const QColor& color) : m_colorSpace(ColorSpaceRGB), m_channel(ChannelNone)
{
    m_components[0] = float(color.redF());
    m_components[1] = float(color.greenF());
    m_components[2] = float(color.blueF());
    m_components[3] = float(color.alphaF());
    m_components[4] = 0.0f;
}

// Builds the value in one of two ways. If the format's channels point to a colour space, the whole
// pixel is converted to float and sorted into the layout of PF(); otherwise a single non-colour
// channel is picked and read on its own.
ColorExchange::ColorExchange(const PixelFormat& format, const cProfile::ptr_t& profile, const void* pixel)
    : m_colorSpace(format.channels().incompleteColorSpace()), m_channel(ChannelNone),
      m_profile(profile), m_components{0, 0, 0, 1, 0}
{
    const int type = format.commonType;
    if (m_colorSpace != ColorSpaceNone) {
        // Leaving here keeps the initial components from the member list.
        if (!pixel || type == ChannelTypeInvalid || type > 0) return;
        const PixelFormat pf = PF();
        float samples[PixelFormat::MaxPositions];
        if (!convertMemory(samples, pixel, ChannelTypeFloat, type, format.count)) return;
        // The defaults go in first and the samples present overwrite them. A format without alpha
        // therefore stays opaque, and a colour channel it lacks reads as 0.
        for (int k = 0; k < pf.count; ++k)
            m_components[k] = pf.descriptors[k].channel == ChannelAlpha ? 1.0f : 0.0f;
        for (int i = 0; i < format.count; ++i) {
            const int c = format.descriptors[i].channel;
            // Samples arrive in buffer order and are placed by channel id, so a B, G, R pixel
            // still ends up as R, G, B. Skipped slots and channels that PF() does not hold are
            // passed over.
            if (c > ChannelNone && pf.indexOf[c] >= 0) m_components[pf.indexOf[c]] = samples[i];
        }
        return;
    }
    // A single channel value never keeps the profile it was given.
    m_profile = cProfile::ptr_t();
    m_components[0] = 0.0f;
    m_components[1] = 1.0f;
    const ChannelSet set = format.channels();
    // Without an alpha, mask, selection or extra channel the value names the
    // first user channel present.
    for (int c = ChannelAlpha; c < ChannelIdCount; ++c)
        if (set.flags[c]) {
            m_channel = Channel(c);
            break;
        }
    if (!pixel || m_channel == ChannelNone) return;
    const unsigned char* sample =
        static_cast<const unsigned char*>(pixel) + format.offsets[format.indexOf[m_channel]];
    switch (type) {
    case ChannelTypeUInt8:
        m_components[0] = float(*sample) * (1.0f / 255.0f);
        break;
    case ChannelTypeUInt16: {
        unsigned short v;
        std::memcpy(&v, sample, sizeof v);
        m_components[0] = float(v) * (1.0f / 65535.0f);
        break;
    }
    case ChannelTypeFloat:
        std::memcpy(&m_components[0], sample, sizeof(float));
        break;
    default:
        break;
    }
}

void ColorExchange::swap(ColorExchange& other)
{
    std::swap(m_colorSpace, other.m_colorSpace);
    std::swap(m_channel, other.m_channel);
    m_profile.swap(other.m_profile);
    std::swap(m_components, other.m_components);
}

// This layout defines what each entry of m_components means, with the colours first and the alpha
// after them. CMYK with alpha fills all five entries, so a longer layout would need a larger
// array. Without a colour space the layout is the one channel in m_channel.
PixelFormat ColorExchange::PF() const
{
    switch (m_colorSpace) {
    case ColorSpaceGray:
    case ColorSpaceRGB:
    case ColorSpaceCMYK:
    case ColorSpaceLab:
        return FloatFormat(m_colorSpace, true);
    case ColorSpaceIndexed:
        return SingleFloat(ChannelIndexed);
    default:
        return SingleFloat(m_channel);
    }
}

bool ColorExchange::IsEqual(const ColorExchange& other, bool ignoringAlpha) const
{
    if (m_colorSpace != other.m_colorSpace || m_channel != other.m_channel || m_colorSpace > ColorSpaceLab)
        return false;
    const int colours =
        m_colorSpace == ColorSpaceNone ? 1 : ChannelSet::standardChannels(m_colorSpace, false).count;
    // The alpha follows the colours, so RGB compares four components, or three when alpha is
    // ignored. A single channel value compares one.
    const int n = colours + (m_colorSpace != ColorSpaceNone && !ignoringAlpha ? 1 : 0);
    for (int i = 0; i < n; ++i)
        if (!(m_components[i] == other.m_components[i])) return false;
    if (m_profile == other.m_profile) return true;
    if (m_profile && other.m_profile) return false;
    // No profile means the default of the space, so a value without one equals a value that names
    // the default profile explicitly. Two different profiles have already been rejected above.
    return DefaultProfile(m_colorSpace) == (m_profile ? m_profile : other.m_profile);
}

void ColorExchange::ConvertTo(const PixelFormat& format, const cProfile::ptr_t& profile, void* pixel) const
{
    unsigned char* const out = static_cast<unsigned char*>(pixel);
    const int type = format.commonType;
    const ChannelSet set = format.channels();
    if (m_colorSpace != ColorSpaceNone) {
        const PixelFormat pf = PF();
        // A converter writes the complete pixel, alpha included. The loop further down runs only
        // when none is available, and it matches channels by id without converting any colour.
        if (const cProcessing::ptr_t converter = Converter(pf, m_profile, format, profile)) {
            converter->Do(m_components, pixel, 1);
            return;
        }
        if (!IsSampleType(type)) return;
        for (int i = 0; i < format.count; ++i) {
            const int c = format.descriptors[i].channel;
            if (c <= ChannelNone) continue;
            // A colour channel this value does not have is written as 0, and any other missing
            // channel as 1, so an added alpha is opaque.
            const float v = pf.indexOf[c] >= 0  ? m_components[pf.indexOf[c]]
                            : isColorChannel(c) ? 0.0f
                                                : 1.0f;
            StoreSample(out + format.offsets[i], type, v);
        }
        return;
    }
    const float value = m_components[0];
    if (set.filter(ChannelFilterColor).count > 0) {
        // A gray target of a plain sample type can take the number directly. Other colour targets
        // treat the value as a gray colour and need a converter; without one the pixel stays
        // untouched.
        if (set.colorSpace() != ColorSpaceGray || !IsSampleType(type)) {
            if (const cProcessing::ptr_t converter =
                    Converter(SingleFloat(ChannelGray), m_profile, format, profile))
                converter->Do(&value, pixel, 1);
            return;
        }
    } else if (!IsSampleType(type)) {
        return;
    }
    // With a gray channel present, the value goes to gray and the alpha to extra channels become
    // 1. Without any colour channel the value goes into each of those instead. Channels with ids
    // above ChannelExtra are not written.
    for (int i = 0; i < format.count; ++i) {
        const int c = format.descriptors[i].channel;
        if (c == ChannelGray || (c >= ChannelAlpha && c <= ChannelExtra))
            StoreSample(out + format.offsets[i], type,
                        c == ChannelGray || set.filter(ChannelFilterColor).count == 0 ? value : 1.0f);
    }
}

void ColorExchange::ConvertTo(ColorExchange& target) const
{
    // Between two single channel values only the number moves. The target keeps its own channel,
    // so an alpha value can be loaded into a mask value.
    if (m_colorSpace == ColorSpaceNone && target.m_colorSpace == ColorSpaceNone) {
        target.m_components[0] = m_components[0];
        return;
    }
    // PF() describes the target's own component array, which is why the converted pixel can be
    // written straight into it.
    ConvertTo(target.PF(), target.m_profile, target.m_components);
}

CMM::sCIELab ColorExchange::GetCIELab() const
{
    float lab[3] = {0, 0, 0};
    // The empty profile stands for the default of Lab. The format is requested without alpha
    // because the buffer has room for three floats only.
    ConvertTo(FloatFormat(ColorSpaceLab, false), cProfile::ptr_t(), lab);
    CMM::sCIELab result{0, 0, 0};
    QorvaLabToCIELab(CMM::sCIELab{lab[0], lab[1], lab[2]}, result);
    return result;
}

QColor ColorExchange::GetQColor(const cProfile::ptr_t& displayProfile) const
{
    QColor color;
    // A single channel value is shown as an opaque gray of that level.
    if (m_colorSpace == ColorSpaceNone) {
        color.setRgbF(m_components[0], m_components[0], m_components[0], 1.0);
        return color;
    }
    // Gray with no profile on either side skips the converter and repeats its level in all three
    // colours; component 1 is its alpha.
    if (m_colorSpace == ColorSpaceGray && !m_profile && !displayProfile) {
        color.setRgbF(m_components[0], m_components[0], m_components[0], m_components[1]);
        return color;
    }
    float rgba[4] = {0, 0, 0, 1};
    ConvertTo(FloatFormat(ColorSpaceRGB, true), displayProfile, rgba);
    color.setRgbF(rgba[0], rgba[1], rgba[2], rgba[3]);
    return color;
}

// L 50 becomes 0.5, and a or b of -128 becomes 0. QorvaLabToCIELab undoes this apart from float
// rounding, so both must change together. Values outside the range are not clamped.
void CIELabToQorvaLab(const CMM::sCIELab& in, CMM::sCIELab& out)
{
    out.L = in.L / 100.0f;
    out.a = (in.a + 128.0f) / kLabABScale;
    out.b = (in.b + 128.0f) / kLabABScale;
}

void QorvaLabToCIELab(const CMM::sCIELab& in, CMM::sCIELab& out)
{
    out.L = in.L * 100.0f;
    out.a = in.a * kLabABScale - 128.0f;
    out.b = in.b * kLabABScale - 128.0f;
}

void CIELabToQColor(const CMM::sCIELab& lab, QColor& color, const cProfile* displayProfile)
{
    const cProcessing::ptr_t converter =
        Converter(FloatFormat(ColorSpaceLab, false), cProfile::ptr_t(), FloatFormat(ColorSpaceRGB, false),
                  cProfile::ptr_t(const_cast<cProfile*>(displayProfile)));
    if (!converter) return;
    CMM::sCIELab scaled;
    // The converter's Lab format uses the 0..1 scaling, so CIE units must be rescaled before Do;
    // QColorToCIELab rescales after it.
    CIELabToQorvaLab(lab, scaled);
    const float in[3] = {scaled.L, scaled.a, scaled.b};
    float rgb[3] = {0, 0, 0};
    converter->Do(in, rgb, 1);
    color.setRgbF(rgb[0], rgb[1], rgb[2], 1.0);
}

// The alpha of the colour is dropped, and both sides use the default profiles of their spaces.
// Without a converter lab keeps what it held.
void QColorToCIELab(const QColor& color, CMM::sCIELab& lab)
{
    const cProcessing::ptr_t converter = Converter(FloatFormat(ColorSpaceRGB, false), cProfile::ptr_t(),
                                                   FloatFormat(ColorSpaceLab, false), cProfile::ptr_t());
    if (!converter) return;
    const float in[3] = {float(color.redF()), float(color.greenF()), float(color.blueF())};
    float out[3] = {0, 0, 0};
    converter->Do(in, out, 1);
    QorvaLabToCIELab(CMM::sCIELab{out[0], out[1], out[2]}, lab);
}

} // namespace DataStorage
} // namespace Qorva
