// The ids of a channel set as an ordered list, for code that walks channels by
// position rather than by id.
#pragma once

#include "pixels/core/ChannelTypes.h"

namespace Qorva {
namespace DataStorage {

class ChannelSet;

class ChannelList
{
public:
    int count = 0;
    int channels[ChannelIdCount] = {};

    ChannelList() = default;
    // The set's ids in ascending order.
    explicit ChannelList(const ChannelSet& set);

    ChannelSet channelSet() const;
};

} // namespace DataStorage
} // namespace Qorva
