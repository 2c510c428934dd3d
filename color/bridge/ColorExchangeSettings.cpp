// Saving and loading colour values through the settings interface. A colour
// in a profile other than its space's default is stored as Lab, since the
// profile itself is never stored.
#include "color/bridge/ColorExchangeSettings.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "pixels/settings/ISettings.h"

#include <QStringList>

#include <cmath>

namespace Qorva {
namespace DataStorage {

namespace {

// The keys stand in the order of the components, because saving and loading pair key i with
// component i and take the alpha from the index just past the last key. An empty list means that
// the space has no named components. Gray, Lab and single channel values all use L, so only the
// stored colorSpace tells them apart.
QStringList ComponentKeys(int space)
{
    switch (space) {
    case ColorSpaceGray:
        return {QStringLiteral("L")};
    case ColorSpaceRGB:
        return {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")};
    case ColorSpaceCMYK:
        return {QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("Y"), QStringLiteral("K")};
    case ColorSpaceLab:
        return {QStringLiteral("L"), QStringLiteral("a"), QStringLiteral("b")};
    default:
        return {};
    }
}

} // namespace

void SaveColorExchange(ISettings& settings, const char* key, const ColorExchange& colour)
{
    settings.beginGroup(QString::fromUtf8(key));
    // T and Extra are written only in some cases. One left over from an earlier save under the
    // same key would otherwise be read back as part of the new colour.
    settings.remove(QString());
    ColorExchange stored = colour;
    const int space = colour.colorSpace();
    if (space >= ColorSpaceGray && space <= ColorSpaceIndexed && colour.profile()) {
        cManagerCMM_Profile* registry = ManagerCMM_Profile();
        const CMM::cProfile::ptr_t defaultProfile =
            registry ? registry->Get(registry->ProfileName(colour.colorSpace())) : CMM::cProfile::ptr_t();
        // Loading attaches no profile, which means the default of the space, so the numbers of a
        // colour in another profile would come back as a different colour. Such a colour returns
        // from loading as Lab and not in its former space.
        if (colour.profile() != defaultProfile) {
            ColorExchange lab(CMM::sCIELab{0, 0, 0});
            colour.ConvertTo(lab);
            stored = lab;
        }
    }
    settings.setValue(QStringLiteral("colorSpace"), int(stored.colorSpace()));
    const float* c = stored.components();
    const QStringList keys = ComponentKeys(stored.colorSpace());
    if (!keys.isEmpty()) {
        for (int i = 0; i < keys.size(); ++i)
            settings.setValue(keys[i], double(c[i]));
        const float alpha = c[keys.size()];
        // An opaque alpha is left out, and LoadColorExchange puts 1.0 in its place when T is
        // missing.
        if (alpha != 1.0f || std::isnan(alpha)) settings.setValue(QStringLiteral("T"), double(alpha));
    } else {
        settings.setValue(QStringLiteral("Extra"), int(stored.channel()));
        settings.setValue(QStringLiteral("L"), double(c[0]));
    }
    settings.endGroup();
}

ColorExchange LoadColorExchange(const ISettings& constSettings, const char* key,
                                const ColorExchange& defaultColour)
{
    // Reading needs the group opened; it is closed again before returning,
    // so the store is left as it was found.
    ISettings& settings = const_cast<ISettings&>(constSettings);
    settings.beginGroup(QString::fromUtf8(key));
    float c[5] = {0, 0, 0, 0, 0};
    const int space = settings.value(QStringLiteral("colorSpace")).toInt();
    if (space == ColorSpaceNone) {
        const int channel = settings.value(QStringLiteral("Extra")).toInt();
        // The stored number becomes a channel id, so anything outside the range from alpha to
        // extra yields the default colour.
        if (channel < ChannelAlpha || channel > ChannelExtra) {
            settings.endGroup();
            return defaultColour;
        }
        c[0] = settings.value(QStringLiteral("L")).toFloat();
        settings.endGroup();
        const int list[] = {channel, ChannelListEnd};
        // The array serves as a pixel with one float sample, from which the constructor takes both
        // the channel and the value.
        return ColorExchange(PixelFormat(list, ChannelTypeFloat), CMM::cProfile::ptr_t(), c);
    }
    const QStringList keys = ComponentKeys(space);
    if (keys.isEmpty()) {
        settings.endGroup();
        return defaultColour;
    }
    for (int i = 0; i < keys.size(); ++i)
        c[i] = settings.value(keys[i]).toFloat();
    // This index matches the place of the alpha in the format built below: 1 for gray, 3 for RGB
    // and Lab, 4 for CMYK, which is the last element of c.
    c[keys.size()] = settings.value(QStringLiteral("T"), 1.0).toFloat();
    settings.endGroup();
    // The array already has the standard float layout with alpha, so the pixel constructor takes
    // it over unchanged.
    return ColorExchange(PixelFormat(ChannelSet::standardChannels(ColorSpace(space), true), ChannelTypeFloat),
                         CMM::cProfile::ptr_t(), c);
}

} // namespace DataStorage
} // namespace Qorva
