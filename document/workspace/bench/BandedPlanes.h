// The layer planes the workspace benchmarks build their documents from:
// 8-bit RGBA in 32-pixel bands, so that no tile is a single value, with
// half-opaque bands that let every layer below show through.
#pragma once

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cstdint>

namespace BenchDocuments {

inline Qorva::DataStorage::ChannelSet rgba()
{
    using namespace Qorva::DataStorage;
    return ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
}

// A new plane of size; seed shifts the bands and their grey.
inline Qorva::DataStorage::PixelPlane* bandedPlane(const Qorva::SizeT<int>& size, int seed)
{
    using namespace Qorva;
    using namespace Qorva::DataStorage;
    PixelPlane* plane = new PixelPlane(rgba(), ChannelTypeUInt8, size, SmartPtr<CMM::cProfile>());
    for (int x = 0; x < size.width; x += 32) {
        const RectT<int> band(x, 0, std::min(size.width, x + 32), size.height);
        const bool odd = (x / 32 + seed) % 2;
        const std::uint8_t value = std::uint8_t(40 + 10 * seed + (odd ? 60 : 0));
        const std::uint8_t alpha = odd ? 255 : 128;
        for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
            plane->channelReadWrite(c)->fillRect(band, &value);
        plane->channelReadWrite(ChannelAlpha)->fillRect(band, &alpha);
    }
    return plane;
}

} // namespace BenchDocuments
