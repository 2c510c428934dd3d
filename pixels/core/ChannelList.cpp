// Conversion between channel sets and ordered channel lists.
#include "pixels/core/ChannelList.h"

#include "pixels/core/ChannelSet.h"

namespace Qorva {
namespace DataStorage {

ChannelList::ChannelList(const ChannelSet& set)
{
    for (Channel c : set)
        channels[count++] = c;
}

ChannelSet ChannelList::channelSet() const
{
    int list[ChannelIdCount + 1];
    int n = 0;
    for (int i = 0; i < count && i < ChannelIdCount; ++i)
        list[n++] = channels[i];
    list[n] = ChannelListEnd;
    return ChannelSet(list);
}

} // namespace DataStorage
} // namespace Qorva
