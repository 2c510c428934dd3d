// The vocabulary of the pixel store: channel ids, sample types, colour spaces
// and channel filters, with the few helpers every container needs to size and
// name its elements.
#pragma once

#include <QString>

namespace Qorva {
namespace DataStorage {

// Channel ids. Lists of ids handed to the store end with ChannelListEnd (-1).
enum Channel : int
{
    ChannelListEnd = -1,
    ChannelNone = 0, // also a skipped slot in a pixel format
    ChannelGray = 1,
    ChannelRed = 2,
    ChannelGreen = 3,
    ChannelBlue = 4,
    ChannelCyan = 5,
    ChannelMagenta = 6,
    ChannelYellow = 7,
    ChannelBlack = 8,
    ChannelL = 9,
    ChannelA = 10,
    ChannelB = 11,
    ChannelIndexed = 12,
    ChannelAlpha = 13,
    ChannelMask = 14,
    ChannelSelection = 15,
    ChannelExtra = 16,
    ChannelUser0 = 17,
    ChannelUser1 = 18,
    ChannelUser2 = 19,
    ChannelUser3 = 20,
    ChannelUser4 = 21,
    ChannelUser5 = 22,
    ChannelUser6 = 23,
    ChannelUser7 = 24,
};

// Number of channel ids (0 to 24): the size of every per-id table.
constexpr int ChannelIdCount = 25;

// Sample types. A positive value n is an opaque element of n bytes; 0 is invalid.
enum ChannelType : int
{
    ChannelTypeInvalid = 0,
    ChannelTypeUInt8 = -1,
    ChannelTypeUInt16 = -2,
    ChannelTypeFloat = -3,
    ChannelTypeDouble = -4,
};

enum ColorSpace : int
{
    ColorSpaceNone = 0,
    ColorSpaceGray = 1,
    ColorSpaceRGB = 2,
    ColorSpaceCMYK = 3,
    ColorSpaceLab = 4,
    ColorSpaceIndexed = 5,
};

// Bit mask over groups of channel ids; channel 0 is never selected.
enum ChannelFilter : int
{
    ChannelFilterColor = 1, // ids 1 to 12
    ChannelFilterExtra = 2, // Alpha, Mask, Selection, Extra
    ChannelFilterUser = 4,  // ids 17 to 24
};

constexpr bool isColorChannel(int channel)
{
    return channel >= ChannelGray && channel <= ChannelIndexed;
}

// Bytes of one element: 1, 2, 4, 8 for -1 to -4, n for a positive n, 0 for
// codes that name no element (0 and below -4).
inline constexpr int elementSize(int channelType)
{
    if (channelType > 0) return channelType;
    if (channelType >= -4 && channelType <= -1) return 1 << ~channelType;
    return 0;
}

// Display name of a channel id; "(wrong channel id)" for ids outside 0 to 24.
QString channelName(int channel);

} // namespace DataStorage
} // namespace Qorva
