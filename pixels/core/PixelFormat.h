// The layout of one interleaved pixel in memory: an ordered list of up to 16
// channels with their sample types, and the byte offsets derived from them.
// A position whose channel is 0 is a skipped slot: it takes its bytes in the
// pixel but carries no channel.
#pragma once

#include "pixels/core/ChannelSet.h"
#include "pixels/core/ChannelTypes.h"

namespace Qorva {
namespace DataStorage {

struct ChannelDescriptor
{
    Channel channel;
    ChannelType type;
};

// A plain value, copied bytewise.
class PixelFormat
{
public:
    static constexpr int MaxPositions = 16;

    ChannelDescriptor descriptors[MaxPositions];
    int offsets[MaxPositions];
    int indexOf[ChannelIdCount]; // first position of each channel id, or -1
    int count;
    int pixelSize;
    ChannelType commonType; // type of every position, or 0 when they differ

    PixelFormat() { clear(); }
    // From a list of ids ending with -1, all of one type; a null list gives an empty format.
    PixelFormat(const int* channelList, ChannelType type);
    // The set's ids in ascending order.
    PixelFormat(const ChannelSet& set, ChannelType type);
    PixelFormat(const PixelFormat&) = default;
    PixelFormat& operator=(const PixelFormat&) = default;

    bool operator==(const PixelFormat& other) const;
    bool operator!=(const PixelFormat& other) const { return !(*this == other); }

    void clear();
    // Appends descriptors up to one whose channel is -1, or until the format is full.
    void addChannels(const ChannelDescriptor* list);
    // Appends one position and returns its index; -1 (and no change) when the format is full.
    int addChannel(Channel channel, ChannelType type);
    void removeChannel(int position);
    void removeChannel(Channel channel);
    void removeChannels(const ChannelSet& set);

    ChannelSet channels() const;
    PixelFormat skipped(const ChannelSet& set) const;
    PixelFormat skippedAllExcept(const ChannelSet& set) const;
    PixelFormat withoutSkips() const;

    // The 32-bit Qt ARGB pixel as it lies in memory: Blue, Green, Red, Alpha.
    static PixelFormat qrgbaFormat();

    void buildTables();

private:
    // Removes the positions flagged in drop, keeping the others in order.
    void removePositions(const bool drop[MaxPositions]);
};

} // namespace DataStorage
} // namespace Qorva
