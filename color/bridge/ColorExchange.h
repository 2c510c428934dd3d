// One colour value: a colour space (or a single alpha, mask, selection or
// extra channel value), the profile it is defined in (none meaning the
// space's default profile) and up to five float components in 0..1. It
// converts through the colour-management pipeline into pixels of any format
// and profile, Qt colours and CIE Lab.
#pragma once

#include "color/cmm/CIE.h"
#include "color/xform/cProfile.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/core/PixelFormat.h"

#include <QColor>

namespace Qorva {
namespace DataStorage {

class ColorExchange
{
public:
    // Opaque black RGB without a profile.
    ColorExchange();
    explicit ColorExchange(const CMM::sCIELab& lab);
    explicit ColorExchange(const QColor& color);
    // From one pixel of the format (null: the format's defaults).
    ColorExchange(const PixelFormat& format, const CMM::cProfile::ptr_t& profile, const void* pixel);
    ColorExchange(const ColorExchange&) = default;
    ColorExchange& operator=(const ColorExchange&) = default;

    void swap(ColorExchange& other);

    bool IsEqual(const ColorExchange& other, bool ignoringAlpha) const;
    // The float layout of the components.
    PixelFormat PF() const;

    void ConvertTo(const PixelFormat& format, const CMM::cProfile::ptr_t& profile, void* pixel) const;
    // Into the colour space, channel and profile of the target, overwriting its components.
    void ConvertTo(ColorExchange& target) const;
    CMM::sCIELab GetCIELab() const;
    QColor GetQColor(const CMM::cProfile::ptr_t& displayProfile) const;

    ColorSpace colorSpace() const { return m_colorSpace; }
    Channel channel() const { return m_channel; }
    const CMM::cProfile::ptr_t& profile() const { return m_profile; }
    const float* components() const { return m_components; }

private:
    ColorSpace m_colorSpace;
    Channel m_channel;
    CMM::cProfile::ptr_t m_profile;
    float m_components[5];
};

// The internal 0..1 Lab scaling: L' = L / 100, a' = (a + 128) / 255.99609375.
void CIELabToQorvaLab(const CMM::sCIELab& in, CMM::sCIELab& out);
void QorvaLabToCIELab(const CMM::sCIELab& in, CMM::sCIELab& out);
// Unchanged output when no converter can be had.
void CIELabToQColor(const CMM::sCIELab& lab, QColor& color, const CMM::cProfile* displayProfile);
void QColorToCIELab(const QColor& color, CMM::sCIELab& lab);

} // namespace DataStorage
} // namespace Qorva
