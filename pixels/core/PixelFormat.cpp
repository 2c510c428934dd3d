// Building and editing pixel formats, and the offset tables derived from them.
#include "pixels/core/PixelFormat.h"

#include <cstring>

namespace Qorva {
namespace DataStorage {

PixelFormat::PixelFormat(const int* channelList, ChannelType type)
{
    // The fields have no initialisers of their own, so this must run before count is read or a
    // null list returns early.
    clear();
    if (!channelList) return;
    // A list longer than MaxPositions is cut off silently; ids are stored unchecked, and
    // buildTables() skips those outside the range of indexOf.
    for (; *channelList != ChannelListEnd && count < MaxPositions; ++channelList)
        descriptors[count++] = ChannelDescriptor{Channel(*channelList), type};
    buildTables();
}

PixelFormat::PixelFormat(const ChannelSet& set, ChannelType type)
{
    clear();
    for (Channel c : set) {
        if (count == MaxPositions) break;
        descriptors[count++] = ChannelDescriptor{c, type};
    }
    buildTables();
}

bool PixelFormat::operator==(const PixelFormat& other) const
{
    // Only positions below count are compared, in order, so the same channels in another order
    // make a different format.
    if (count != other.count || pixelSize != other.pixelSize) return false;
    for (int i = 0; i < count; ++i)
        if (descriptors[i].channel != other.descriptors[i].channel ||
            descriptors[i].type != other.descriptors[i].type)
            return false;
    return true;
}

void PixelFormat::clear()
{
    // Zero everything, unused positions included, so that bytewise copies and
    // comparisons of whole objects see no indeterminate bytes.
    std::memset(descriptors, 0, sizeof descriptors);
    std::memset(offsets, 0, sizeof offsets);
    // 0 is a valid position, so an absent channel needs -1 rather than the zero fill used above.
    for (int& i : indexOf)
        i = -1;
    count = 0;
    pixelSize = 0;
    commonType = ChannelTypeInvalid;
}

void PixelFormat::addChannels(const ChannelDescriptor* list)
{
    if (!list) return;
    for (; list->channel != ChannelListEnd && count < MaxPositions; ++list)
        descriptors[count++] = *list;
    buildTables();
}

// Extends the tables in place instead of rebuilding them: the new position starts where the pixel
// used to end, so a 2-byte element added to a 3-byte pixel gets offset 3 and the pixel grows to 5.
int PixelFormat::addChannel(Channel channel, ChannelType type)
{
    // Past 16 positions the tables would be overrun; refuse instead.
    if (count >= MaxPositions) return -1;
    const int position = count++;
    descriptors[position] = ChannelDescriptor{channel, type};
    offsets[position] = pixelSize;
    pixelSize += elementSize(type);
    if (channel >= 0 && channel < ChannelIdCount)
        indexOf[channel] = position; // the last occurrence wins here, unlike buildTables()
    if (position == 0)
        commonType = type;
    else if (type != commonType)
        commonType = ChannelTypeInvalid;
    return position;
}

// Packs the kept descriptors towards the front in one pass; kept never passes i, so no unread
// entry is overwritten. With four positions and only drop[1] set, 0, 2 and 3 become 0, 1 and 2,
// and position 3 is blanked. Offsets are then recomputed, so later channels move within the pixel.
void PixelFormat::removePositions(const bool drop[MaxPositions])
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!drop[i]) descriptors[kept++] = descriptors[i];
    for (int i = kept; i < count; ++i)
        descriptors[i] = ChannelDescriptor{};
    count = kept;
    buildTables();
}

void PixelFormat::removeChannel(int position)
{
    if (position < 0 || position >= count) return;
    bool drop[MaxPositions] = {};
    drop[position] = true;
    removePositions(drop);
}

void PixelFormat::removeChannel(Channel channel)
{
    // Scans the descriptors rather than indexOf, which may name the last occurrence after
    // addChannel(). Only the first match goes; later duplicates stay.
    for (int i = 0; i < count; ++i)
        if (descriptors[i].channel == channel) {
            removeChannel(i);
            return;
        }
}

void PixelFormat::removeChannels(const ChannelSet& set)
{
    bool drop[MaxPositions] = {};
    for (int i = 0; i < count; ++i) {
        const int c = descriptors[i].channel;
        // The range test keeps ids outside the table from indexing flags. Unlike removeChannel(),
        // this drops every occurrence of a listed channel.
        drop[i] = c >= 0 && c < ChannelIdCount && set.flags[c];
    }
    removePositions(drop);
}

ChannelSet PixelFormat::channels() const
{
    // One entry more than MaxPositions, so that the end marker still fits when the format is full.
    int list[MaxPositions + 1];
    for (int i = 0; i < count; ++i)
        list[i] = descriptors[i].channel;
    list[count] = ChannelListEnd;
    return ChannelSet(list);
}

// Only the channel id changes, not the type, so offsets and pixelSize stay as they were and the
// result still describes the same memory. The rebuild is needed for indexOf, which would otherwise
// still find the skipped channels.
PixelFormat PixelFormat::skipped(const ChannelSet& set) const
{
    PixelFormat f(*this);
    for (int i = 0; i < f.count; ++i) {
        const int c = f.descriptors[i].channel;
        if (c >= 0 && c < ChannelIdCount && set.flags[c]) f.descriptors[i].channel = ChannelNone;
    }
    f.buildTables();
    return f;
}

PixelFormat PixelFormat::skippedAllExcept(const ChannelSet& set) const
{
    PixelFormat f(*this);
    for (int i = 0; i < f.count; ++i) {
        const int c = f.descriptors[i].channel;
        // Ids outside the table cannot be in the set, so they are skipped as well.
        if (c < 0 || c >= ChannelIdCount || !set.flags[c]) f.descriptors[i].channel = ChannelNone;
    }
    f.buildTables();
    return f;
}

// Closes the gaps, so the result describes a tighter pixel than this one, not another view of the
// same memory.
PixelFormat PixelFormat::withoutSkips() const
{
    PixelFormat f(*this);
    bool drop[MaxPositions] = {};
    for (int i = 0; i < count; ++i)
        drop[i] = descriptors[i].channel == ChannelNone;
    f.removePositions(drop);
    return f;
}

PixelFormat PixelFormat::qrgbaFormat()
{
    static const int order[] = {ChannelBlue, ChannelGreen, ChannelRed, ChannelAlpha, ChannelListEnd};
    return PixelFormat(order, ChannelTypeUInt8);
}

// Derives everything from descriptors and count, so it must run after either is changed directly.
// Element sizes 1, 2, 1 give offsets 0, 1, 3 and a pixelSize of 4.
void PixelFormat::buildTables()
{
    for (int& i : indexOf)
        i = -1;
    pixelSize = 0;
    commonType = count > 0 ? descriptors[0].type : ChannelTypeInvalid;
    for (int i = 0; i < count; ++i) {
        offsets[i] = pixelSize;
        const int c = descriptors[i].channel;
        // The test for -1 lets the first of several equal channels keep its entry.
        if (c >= 0 && c < ChannelIdCount && indexOf[c] == -1) indexOf[c] = i;
        pixelSize += elementSize(descriptors[i].type);
        if (descriptors[i].type != commonType) commonType = ChannelTypeInvalid;
    }
}

} // namespace DataStorage
} // namespace Qorva
