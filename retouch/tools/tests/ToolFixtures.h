// Test images for the retouching tools: RGB planes of a chosen sample type
// filled from a per-pixel function, and read back as plain sample vectors.
#pragma once

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "retouch/engine/LarkfenEngineData.h"

#include <functional>
#include <vector>

namespace Qorva {
namespace RetouchTesting {

using namespace DataStorage;

inline ChannelSet rgb()
{
    return ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
}

// Samples of type T, channel c of pixel (x, y) from f.
template <class T>
PixelPlane makePlane(int w, int h, int type, const std::function<T(int x, int y, int c)>& f)
{
    PixelPlane plane(rgb(), type, SizeT<int>(w, h));
    std::vector<T> v(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                v[(std::size_t(y) * w + x) * 3 + c] = f(x, y, c);
    setData(plane, plane.bounds(), v.data(), unsigned(w * 3 * sizeof(T)),
            PixelFormat(rgb(), ChannelType(type)));
    return plane;
}

template <class T> std::vector<T> readPlane(const PixelPlane& plane, int type)
{
    std::vector<T> v(std::size_t(plane.width()) * plane.height() * 3);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 3 * sizeof(T)),
            PixelFormat(rgb(), ChannelType(type)));
    return v;
}

inline std::vector<unsigned char> readMap(const DataChannel& c)
{
    std::vector<unsigned char> v(std::size_t(c.width()) * c.height());
    getData(c, c.bounds(), v.data(), unsigned(c.width()));
    return v;
}

inline void setMap(DataChannel& c, const RectT<int>& r, unsigned char v)
{
    c.fillRect(r, &v);
}

// A filter with a working plane and an all-free stroke map of its size.
inline void attach(Document::Filters::LarkfenEngineData& f, const PixelPlane& plane)
{
    f.workPlane = plane;
    f.strokeMap = DataChannel(plane.size(), ChannelTypeUInt8);
}

// A hash-like texture that differs from pixel to pixel.
inline unsigned noise(int x, int y, int c)
{
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

} // namespace RetouchTesting
} // namespace Qorva
