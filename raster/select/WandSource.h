// What the magic wand needs of its source, for a pixel plane or a data
// pyramid alike, and the per-sample-type rules of its colour match: the
// tolerance scale, the distance of two samples and the smoothing ring's value.
#pragma once

#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/PyramidLevel.h"
#include "pixels/base/Geometry.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/DataChannel.h"

#include <cmath>
#include <vector>

namespace Qorva {
namespace DataStorage {

inline SizeT<int> wandSourceSize(const PixelPlane& source)
{
    return source.size();
}
inline SizeT<int> wandSourceSize(const DataPyramid& source)
{
    return source.size(/*level0=*/true);
}
inline bool wandSourceHasLevels(const PixelPlane&)
{
    return true;
}
inline bool wandSourceHasLevels(const DataPyramid& source)
{
    return source.levelCount() > 0;
}
inline int wandSourceType(const PixelPlane& source)
{
    return source.channelType(0);
}
inline int wandSourceType(const DataPyramid& source)
{
    return source.levelCount() > 0 ? source.level(0).channelType(0) : 0;
}
inline ChannelSet wandDefaultChannels(const PixelPlane& source)
{
    return source.channelSet(ChannelFilterColor);
}
inline ChannelSet wandDefaultChannels(const DataPyramid& source)
{
    return source.levelCount() > 0 ? source.level(0).channelSet(ChannelFilterColor) : ChannelSet();
}

// The source channels of the set in ascending id order. A channel the source
// lacks, or whose element type or size is not the one the wand reads, takes
// no part: reading it as T would run past its tiles.
template <class Source>
std::vector<const DataChannel*> wandChannels(const Source& source, const ChannelSet& channels, int type,
                                             const SizeT<int>& size)
{
    std::vector<const DataChannel*> out;
    for (Channel id : channels) {
        const DataChannel* c = source.channelReadOnly(int(id));
        if (c && c->type() == type && c->size() == size) out.push_back(c);
    }
    return out;
}

template <class T> struct WandSample;

template <> struct WandSample<unsigned char>
{
    static constexpr int type = ChannelTypeUInt8;
    static unsigned char tolerance(int t) { return static_cast<unsigned char>(t); }
    static int distance(unsigned char a, unsigned char b) { return a > b ? a - b : b - a; }
    static bool within(unsigned char a, unsigned char b, unsigned char tol) { return distance(a, b) <= tol; }
    // d is the largest distance over the channels.
    static unsigned char ringValue(int d) { return static_cast<unsigned char>(1 + (250 * d) / 255); }
    using Distance = int;
};

template <> struct WandSample<unsigned short>
{
    static constexpr int type = ChannelTypeUInt16;
    static unsigned short tolerance(int t) { return static_cast<unsigned short>(t * 65535 / 255); }
    static int distance(unsigned short a, unsigned short b) { return a > b ? a - b : b - a; }
    static bool within(unsigned short a, unsigned short b, unsigned short tol)
    {
        return distance(a, b) <= tol;
    }
    static unsigned char ringValue(int d) { return static_cast<unsigned char>(1 + (250 * d) / 65535); }
    using Distance = int;
};

template <> struct WandSample<float>
{
    static constexpr int type = ChannelTypeFloat;
    static float tolerance(int t) { return float(t) / 255.f; }
    static float distance(float a, float b) { return std::fabs(a - b); }
    static bool within(float a, float b, float tol) { return distance(a, b) <= tol; }
    // Samples outside 0 to 1 (or not numbers) would give values beyond 251,
    // which would wrap in 8 bits and could even read as selected: clamped.
    static unsigned char ringValue(float d)
    {
        const float v = 250.f * d + 1.f;
        if (!(v < 251.f)) return 251;
        return v < 1.f ? 1 : static_cast<unsigned char>(v);
    }
    using Distance = float;
};

} // namespace DataStorage
} // namespace Qorva
