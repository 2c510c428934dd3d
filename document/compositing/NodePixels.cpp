// Pixel steps shared by the compositing nodes.
#include "document/compositing/NodePixels.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <cstdint>

namespace Qorva {
namespace Document {
namespace Detail {

using namespace DataStorage;

namespace {

// The value points to one sample in the channel's own type. Rectangles are cut to the channel's
// bounds first, so a region may reach past the edge or miss the channel altogether.
void fillValue(DataChannel& channel, const tRegion<int>& region, const void* value)
{
    const RectT<int> extent = channel.bounds();
    for (const RectT<int>& r : region.rects) {
        const RectT<int> clipped = r & extent;
        if (!clipped.isEmpty()) channel.fillRect(clipped, value);
    }
}

} // namespace

const DataChannel* alphaOrOpaque(const PixelPlane& plane, SmartPtr<DataChannel>& holder)
{
    // A plane with alpha leaves holder untouched, and the result then lives only as long as the
    // plane's channel does.
    if (const DataChannel* alpha = plane.channelReadOnly(ChannelAlpha)) return alpha;
    // A colour type of zero falls back to 8-bit.
    const int type = plane.colorChannelType() ? plane.colorChannelType() : int(ChannelTypeUInt8);
    holder = new DataChannel(plane.size(), type);
    tRegion<int> all(plane.bounds());
    fillOpaque(*holder.get(), all);
    return holder.get();
}

void fillZero(PixelPlane& plane, const ChannelSet& channels, const tRegion<int>& region)
{
    // Sixteen zero bytes are enough for one sample of any type used here, the widest being an
    // 8-byte double, and all bits zero means 0 in the integer and the floating-point types alike.
    const std::uint64_t zero[2] = {0, 0};
    for (const Channel id : channels) {
        if (!plane.hasChannel(id)) continue;
        fillValue(*plane.channelReadWrite(id), region, zero);
    }
}

void fillOpaque(DataChannel& channel, const tRegion<int>& region)
{
    const std::uint8_t u8 = 255;
    const std::uint16_t u16 = 65535;
    const float f32 = 1.0f;
    const double f64 = 1.0;
    // The pointer starts at the 8-bit value and is redirected for the three wider types, since
    // full coverage is 255, 65535 or 1.0 depending on the type.
    const void* value = &u8;
    if (channel.type() == ChannelTypeUInt16) value = &u16;
    if (channel.type() == ChannelTypeFloat) value = &f32;
    if (channel.type() == ChannelTypeDouble) value = &f64;
    fillValue(channel, region, value);
}

void multiplyByMask(DataChannel& channel, const tRegion<int>& region, const DataChannel& mask,
                    const PointT<int>& maskOffset)
{
    // The mask may have another sample type than the channel; the product is written back in the
    // channel's type, with the channel serving as both first factor and destination.
    const DataProcessingPtr mul = GetDataProcessing_mul(channel.type(), channel.type(), mask.type());
    if (!mul) return; // the factory has said which types it lacks
    DataProcessingResult result;
    result.channel = &channel;
    result.region = region;
    DataProcessing(*mul, result, DataProcessingArgument{&channel, PointT<int>(0, 0)},
                   DataProcessingArgument{&mask, maskOffset}, nullptr);
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
