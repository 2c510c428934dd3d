// Set operations and colour-space rules of ChannelSet.
#include "pixels/core/ChannelSet.h"

#include <cstring>

namespace Qorva {
namespace DataStorage {

namespace {
// Queued signals carry channel sets between threads under this name.
const int channelSetMetaTypeId = qRegisterMetaType<ChannelSet>("Qorva::DataStorage::ChannelSet");
} // namespace

ChannelSet::ChannelSet(const int* list)
{
    clear();
    addChannels(list);
}

void ChannelSet::clear()
{
    std::memset(flags, 0, sizeof flags);
    count = 0;
}

void ChannelSet::setChannels(const int* list)
{
    clear();
    addChannels(list);
}

void ChannelSet::addChannel(int id)
{
    // An id outside the table would write past the flags; such ids name no channel.
    if (id < 0 || id >= ChannelIdCount || flags[id]) return;
    flags[id] = 1;
    ++count;
}

void ChannelSet::addChannels(const int* list)
{
    if (!list) return;
    for (; *list != ChannelListEnd; ++list)
        addChannel(*list);
}

ChannelSet& ChannelSet::operator|=(const ChannelSet& other)
{
    int n = 0;
    for (int i = 0; i < ChannelIdCount; ++i) {
        flags[i] = (flags[i] || other.flags[i]) ? 1 : 0;
        n += flags[i];
    }
    count = static_cast<unsigned char>(n);
    return *this;
}

ChannelSet& ChannelSet::operator&=(const ChannelSet& other)
{
    int n = 0;
    for (int i = 0; i < ChannelIdCount; ++i) {
        flags[i] = (flags[i] && other.flags[i]) ? 1 : 0;
        n += flags[i];
    }
    count = static_cast<unsigned char>(n);
    return *this;
}

ChannelSet& ChannelSet::operator-=(const ChannelSet& other)
{
    int n = 0;
    for (int i = 0; i < ChannelIdCount; ++i) {
        flags[i] = (flags[i] && !other.flags[i]) ? 1 : 0;
        n += flags[i];
    }
    count = static_cast<unsigned char>(n);
    return *this;
}

bool ChannelSet::operator==(const ChannelSet& other) const
{
    return count == other.count && std::memcmp(flags, other.flags, sizeof flags) == 0;
}

bool ChannelSet::hasChannels(const ChannelSet& other) const
{
    for (int i = 0; i < ChannelIdCount; ++i)
        if (other.flags[i] && !flags[i]) return false;
    return true;
}

ChannelSet ChannelSet::standardChannels(ColorSpace space, bool withAlpha)
{
    ChannelSet s;
    switch (space) {
    case ColorSpaceGray:
        s = ChannelSet(1, ChannelGray);
        break;
    case ColorSpaceRGB:
        s = ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
        break;
    case ColorSpaceCMYK:
        s = ChannelSet(4, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack);
        break;
    case ColorSpaceLab:
        s = ChannelSet(3, ChannelL, ChannelA, ChannelB);
        break;
    case ColorSpaceIndexed:
        // An indexed image never carries alpha of its own.
        return ChannelSet(1, ChannelIndexed);
    default:
        return s;
    }
    if (withAlpha) s.addChannel(ChannelAlpha);
    return s;
}

ColorSpace ChannelSet::deriveColorSpace(bool needAll) const
{
    auto any = [this](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (flags[i]) return true;
        return false;
    };
    auto all = [this](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (!flags[i]) return false;
        return true;
    };
    const bool hasGray = flags[ChannelGray], hasIndexed = flags[ChannelIndexed];
    const bool hasRGB = any(ChannelRed, ChannelBlue);
    const bool hasCMYK = any(ChannelCyan, ChannelBlack);
    const bool hasLab = any(ChannelL, ChannelB);
    // The incomplete colour space is content with one channel of a space.
    const bool fullRGB = needAll ? all(ChannelRed, ChannelBlue) : hasRGB;
    const bool fullCMYK = needAll ? all(ChannelCyan, ChannelBlack) : hasCMYK;
    const bool fullLab = needAll ? all(ChannelL, ChannelB) : hasLab;

    if (fullRGB && !hasLab && !hasCMYK && !hasGray && !hasIndexed) return ColorSpaceRGB;
    if (fullCMYK && !hasLab && !hasRGB && !hasGray && !hasIndexed) return ColorSpaceCMYK;
    if (fullLab && !hasRGB && !hasCMYK && !hasGray && !hasIndexed) return ColorSpaceLab;
    if (hasGray && !hasIndexed && !hasRGB && !hasCMYK && !hasLab) return ColorSpaceGray;
    if (hasIndexed && !hasGray && !hasRGB && !hasCMYK && !hasLab) return ColorSpaceIndexed;
    return ColorSpaceNone;
}

ColorSpace ChannelSet::colorSpace() const
{
    return deriveColorSpace(/*needAll=*/true);
}

ColorSpace ChannelSet::incompleteColorSpace() const
{
    return deriveColorSpace(/*needAll=*/false);
}

ChannelSet ChannelSet::filter(int filterBits) const
{
    ChannelSet s;
    for (int i = 1; i < ChannelIdCount; ++i) {
        const int group = i <= ChannelIndexed ? ChannelFilterColor
                          : i <= ChannelExtra ? ChannelFilterExtra
                                              : ChannelFilterUser;
        if (flags[i] && (filterBits & group)) s.addChannel(i);
    }
    return s;
}

} // namespace DataStorage
} // namespace Qorva
