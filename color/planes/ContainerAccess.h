// What the transfers use of each kind of container: its extent as a target and
// as a source, whether it has a channel, and the read and write accesses that
// bring a pyramid level up to date or invalidate it. One specialisation per
// container keeps the transfer algorithms generic.
#pragma once

#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/PyramidLevel.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {

// Declared without a body, so using a transfer with a container that has no specialisation below
// stops at compile time.
template <class C> struct ContainerAccess;

// A bare channel carries no id, so has() accepts any id and both accesses hand back the channel
// itself, never null. It offers no sampleType, channels, profile or hasPalette, so the whole-image
// comparison cannot be compiled for it; one-channel transfers do not need them.
template <> struct ContainerAccess<DataChannel>
{
    static RectT<int> targetExtent(const DataChannel& c) { return c.bounds(); }
    static RectT<int> sourceExtent(const DataChannel& c) { return c.bounds(); }
    static bool has(const DataChannel&, int) { return true; }
    static const DataChannel* read(const DataChannel& c, const RectT<int>&, int) { return &c; }
    static DataChannel* write(DataChannel& c, const RectT<int>&, int) { return &c; }
};

// Both extents are the plane's bounds. The rectangle given to read and write is the clipped area
// of the transfer, and the callers test the returned pointers for null before copying.
template <> struct ContainerAccess<PixelPlane>
{
    static RectT<int> targetExtent(const PixelPlane& p) { return p.bounds(); }
    static RectT<int> sourceExtent(const PixelPlane& p) { return p.bounds(); }
    static bool has(const PixelPlane& p, int id) { return p.hasChannel(id); }
    static const DataChannel* read(const PixelPlane& p, const RectT<int>& r, int id)
    {
        return p.channelReadOnly(r, id);
    }
    static DataChannel* write(PixelPlane& p, const RectT<int>& r, int id)
    {
        return p.channelWriteOnly(r, id);
    }
    static int sampleType(const PixelPlane& p) { return p.commonType(); }
    static ChannelSet channels(const PixelPlane& p) { return p.channelSet(7); }
    static const ProfilePtr& profile(const PixelPlane& p) { return p.profile(); }
    // Reports only whether a palette is present; two planes with different palettes give the same
    // answer.
    static bool hasPalette(const PixelPlane& p) { return bool(p.palette()); }
};

template <> struct ContainerAccess<PyramidLevel>
{
    static RectT<int> targetExtent(const PyramidLevel& l) { return l.bounds(); }
    static RectT<int> sourceExtent(const PyramidLevel& l) { return l.bounds(); }
    static bool has(const PyramidLevel& l, int id) { return l.hasChannel(id); }
    static const DataChannel* read(const PyramidLevel& l, const RectT<int>& r, int id)
    {
        return l.channelReadOnly(r, id);
    }
    static DataChannel* write(PyramidLevel& l, const RectT<int>& r, int id)
    {
        return l.channelWriteOnly(r, id);
    }
    // The type of channel 0 stands for the whole level.
    static int sampleType(const PyramidLevel& l) { return l.channelType(0); }
    static ChannelSet channels(const PyramidLevel& l) { return l.channelSet(7); }
    static const ProfilePtr& profile(const PyramidLevel& l) { return l.profile(); }
    static bool hasPalette(const PyramidLevel& l) { return bool(l.palette()); }
};

// The only container here whose target and source extents are asked for separately, through the
// flag of size(), so the two may differ. Both rectangles start at (0, 0).
template <> struct ContainerAccess<DataPyramid>
{
    static RectT<int> targetExtent(const DataPyramid& p)
    {
        const SizeT<int> s = p.size(false);
        return RectT<int>(0, 0, s.width, s.height);
    }
    static RectT<int> sourceExtent(const DataPyramid& p)
    {
        const SizeT<int> s = p.size(true);
        return RectT<int>(0, 0, s.width, s.height);
    }
    // The level count is tested first, so that level(0) is not asked for in an empty pyramid,
    // which then has no channel at all.
    static bool has(const DataPyramid& p, int id) { return p.levelCount() > 0 && p.level(0).hasChannel(id); }
    static const DataChannel* read(const DataPyramid& p, const RectT<int>& r, int id)
    {
        return p.channelReadOnly(r, id);
    }
    static DataChannel* write(DataPyramid& p, const RectT<int>& r, int id)
    {
        return p.channelWriteOnly(r, id);
    }
    // An empty pyramid reports type 0, which the whole-image test refuses, so it never takes the
    // sharing route as a source or as a target.
    static int sampleType(const DataPyramid& p) { return p.levelCount() ? p.level(0).channelType(0) : 0; }
    static ChannelSet channels(const DataPyramid& p)
    {
        return p.levelCount() ? p.level(0).channelSet(7) : ChannelSet();
    }
    static const ProfilePtr& profile(const DataPyramid& p) { return p.profile(); }
    static bool hasPalette(const DataPyramid& p) { return bool(p.palette()); }
};

} // namespace DataStorage
} // namespace Qorva
