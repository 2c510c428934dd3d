// Small planes for the development tests: interleaved 16-bit pixels in and out.
#pragma once

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <vector>

namespace RawTest {

using namespace Qorva::DataStorage;
using Qorva::SizeT;

// Pixels of the given channels, interleaved in ascending id order.
inline void writePixels(PixelPlane& plane, const ChannelSet& set, const std::vector<unsigned short>& values)
{
    // Rows are packed without padding, 2 bytes a sample: 65 RGBA pixels make a stride of 520. The
    // vector must hold width x height x count values, as its size is not checked here.
    const PixelFormat format(set, ChannelTypeUInt16);
    setData(plane, plane.bounds(), values.data(), unsigned(plane.width() * set.count * 2), format);
}

inline std::vector<unsigned short> readPixels(const PixelPlane& plane, const ChannelSet& set)
{
    // Sized from the requested set, so ask for the channels the plane holds after a conversion.
    std::vector<unsigned short> values(std::size_t(plane.width()) * plane.height() * set.count);
    const PixelFormat format(set, ChannelTypeUInt16);
    getData(plane, plane.bounds(), values.data(), unsigned(plane.width() * set.count * 2), format);
    return values;
}

inline ChannelSet rgb()
{
    // The leading number is the count of ids that follow.
    return ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
}

inline ChannelSet rgba()
{
    return ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
}

inline ChannelSet gcmy()
{
    // Green comes first, so a pixel written as 100, 200, 300, 400 has green 100 and yellow 400.
    return ChannelSet(4, ChannelGreen, ChannelCyan, ChannelMagenta, ChannelYellow);
}

} // namespace RawTest
