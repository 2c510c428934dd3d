// The image type that every subsystem passes around: one tiled channel per
// channel id, all of one size, with a colour profile and an optional palette.
// Copies share the channel objects; a write access gives the plane a channel
// object of its own first, and that channel copies a tile only when it is written.
#pragma once

#include "color/planes/DataPalette.h"
#include "color/xform/cProfile.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/Region.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/SpinLock.h"

namespace Qorva {
namespace DataStorage {

class DataChannel;
class DataPyramid;
class PyramidLevel;

using ProfilePtr = SmartPtr<CMM::cProfile>;
using DataChannelPtr = SmartPtr<DataChannel>;

// The sample type shared by the colour channels of a channel table indexed by
// id, or 0 when they differ or there is none. Used by planes and pyramid levels.
template <class Table> int commonColorChannelType(const Table& channels)
{
    int type = 0;
    for (int id = ChannelGray; id <= ChannelIndexed; ++id) {
        if (!channels[id]) continue;
        if (type == 0)
            type = channels[id]->type();
        else if (type != channels[id]->type())
            return 0;
    }
    return type;
}

// `m_tableLock` guards the slot table, `m_channelCount` and `m_commonType`.
// Size, palette and profile are changed without it (by the plane's owner).
// A channel returned by an accessor is used after the lock is released and
// without an extra reference: nobody may replace or drop that channel of the
// plane meanwhile.
class PixelPlane : public RefCounted<MultiThreadedLocks>
{
public:
    PixelPlane();
    PixelPlane(const PixelPlane& other);
    PixelPlane(const ChannelSet& channels, int type, const SizeT<int>& size,
               const ProfilePtr& profile = ProfilePtr());
    PixelPlane(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile = ProfilePtr());
    PixelPlane(const DataPalettePtr& palette, const SizeT<int>& size,
               const ProfilePtr& profile = ProfilePtr());
    PixelPlane(const DataChannel& channel, const DataPalettePtr& palette, const ProfilePtr& profile);
    PixelPlane(const DataChannel& channel, Channel id);
    // Shares the level's channels, brought up to date over the whole level.
    explicit PixelPlane(const PyramidLevel& level);
    // The same from the pyramid's full-resolution level.
    explicit PixelPlane(const DataPyramid& pyramid);
    ~PixelPlane() override;

    PixelPlane& operator=(const PixelPlane& other);
    PixelPlane& operator=(const PyramidLevel& level);
    PixelPlane& operator=(const DataPyramid& pyramid);

    int width() const { return m_width; }
    int height() const { return m_height; }
    SizeT<int> size() const { return SizeT<int>(m_width, m_height); }
    RectT<int> bounds() const { return RectT<int>(0, 0, m_width, m_height); }
    int tilesAcross() const { return m_tilesAcross; }
    int tilesDown() const { return m_tilesDown; }
    int channelCount() const { return m_channelCount; }
    int commonType() const { return m_commonType; }
    const DataPalettePtr& palette() const { return m_palette; }
    const ProfilePtr& profile() const { return m_profile; }

    bool hasChannel(int id) const;
    const DataChannel* channelReadOnly(int id) const;
    // The rectangle takes no part; the form matches levels and pyramids.
    const DataChannel* channelReadOnly(const RectT<int>& rect, int id) const;
    // For id 0 the plane's common type; otherwise the channel's type, 0 when absent.
    int channelType(int id) const;
    int colorChannelType() const;
    ChannelSet channelSet(int filter) const;
    PixelFormat pixelFormat(int filter) const;
    // Every channel has the plane's tile grid and the count matches. Takes no lock.
    bool check() const;
    bool fastIsClone(const PixelPlane& other) const;
    void fastDifferent(const PixelPlane& other, tRegion<int>& out) const;

    // The channel object of a slot, with a reference: for containers that take
    // the plane's channels over by sharing them.
    DataChannelPtr sharedChannel(int id) const;

    void addChannel(int id, int type);
    void addChannel(int id, const DataChannel& channel);
    void dropChannel(int id);
    bool setDataType(int type, bool convert);
    void swapChannel(int id, DataChannelPtr& channel);

    // Write accesses: the plane's own channel object. Null for an absent id.
    DataChannel* channelReadWrite(int id);
    DataChannel* channelReadWrite(const RectT<int>& rect, int id);
    // A shared channel becomes a blank one (the caller overwrites it all);
    // with a rectangle only when it is the whole plane.
    DataChannel* channelWriteOnly(int id);
    DataChannel* channelWriteOnly(const RectT<int>& rect, int id);

    void setProfile(const ProfilePtr& profile);
    void setPalette(const DataPalettePtr& palette);
    void resize(const SizeT<int>& size, bool keepData);
    void swap(PixelPlane& other);

private:
    void setSize(const SizeT<int>& size);
    void addChannelLocked(int id, int type);
    void addChannelLocked(int id, const DataChannel& channel);
    void recomputeCommonTypeLocked();

    int m_width = 0;
    int m_height = 0;
    int m_tilesAcross = 0;
    int m_tilesDown = 0;
    int m_channelCount = 0;
    int m_commonType = 0;
    DataPalettePtr m_palette;
    ProfilePtr m_profile;
    DataChannelPtr m_channels[ChannelIdCount];
    mutable SpinLock m_tableLock;
};

// Whether the profile fits the plane's colour space (always for an empty plane
// or a null profile; never for a plane without a colour space).
bool isCompatible(const PixelPlane& plane, const ProfilePtr& profile);
// The ICC data colour space signature that a set of channels needs; 0 for none.
unsigned int requiredProfileSpace(const ChannelSet& channels);

// Kept for callers that announce monotone areas; the store finds them itself.
void markMonotones(PixelPlane& plane, const RectT<int>& rect);
void markMonotones(PixelPlane& plane, const tRegion<int>& region);
void markMonotones(PixelPlane& plane, const ChannelSet& channels, const RectT<int>& rect);
void markMonotones(PixelPlane& plane, const ChannelSet& channels, const tRegion<int>& region);

} // namespace DataStorage
} // namespace Qorva
