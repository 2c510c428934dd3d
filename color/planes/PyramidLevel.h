// One level of a data pyramid: its channels under the ids 0 to 16, the tiles
// of each channel that hold data derived from the current base level, and the
// area that was invalidated and not read since. Reading a derived level builds
// the tiles it needs from the neighbouring level nearer the base.
// A level and its DataPyramid are one unit: the pyramid owns its levels and a
// level reaches back to its owner for the neighbouring level, so each side's
// source includes the other's header.
#pragma once

#include "color/planes/DataPalette.h"
#include "color/planes/PixelPlane.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <cstdint>
#include <vector>

namespace Qorva {
namespace DataStorage {

class DataChannel;
class DataPyramid;

// A plain structure owned by its pyramid. Levels have no lock: reading one
// changes it (derived tiles, valid bits, changed region), so one pyramid is
// used by one thread at a time.
class PyramidLevel
{
public:
    static constexpr int ChannelSlots = 17;

    PyramidLevel() = default;
    // Every channel slot receives an object of its own that shares the source's tiles.
    PyramidLevel(const PyramidLevel& other);
    PyramidLevel& operator=(const PyramidLevel& other);
    ~PyramidLevel();
    void swap(PyramidLevel& other);

    // With noChannels the slots stay empty (the caller provides level 0's channels).
    void Init(DataPyramid* owner, int index, const SizeT<int>& size, const PixelFormat& format,
              bool noChannels);

    DataPyramid* owner() const { return m_owner; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    SizeT<int> size() const { return SizeT<int>(m_width, m_height); }
    RectT<int> bounds() const { return RectT<int>(0, 0, m_width, m_height); }
    int tilesAcross() const { return m_tilesAcross; }
    int tilesDown() const { return m_tilesDown; }
    int index() const { return m_index; }
    const tRegion<int>& changedRegion() const { return m_changedRegion; }
    const std::vector<std::uint32_t>& validTiles() const { return m_validTiles; }

    bool hasChannel(int id) const;
    // For id 0 the type of the lowest-numbered channel.
    int channelType(int id) const;
    int channelCount() const;
    int colorChannelType() const;
    ChannelSet channelSet(int filter) const;
    PixelFormat pixelFormat(int filter) const;
    const DataPalettePtr& palette() const;
    const ProfilePtr& profile() const;
    bool isSmooth() const;
    bool isBaseLevel() const;

    // Brings the tiles of the channel that the rectangle touches up to date.
    void ValidateData(const RectT<int>& rect, int id) const;
    // Marks the rectangle changed here and in every level derived from it.
    void InvalidateData(const RectT<int>& rect, int id);

    const DataChannel* channelReadOnly(const RectT<int>& rect, int id) const;
    DataChannel* channelReadWrite(const RectT<int>& rect, int id);
    DataChannel* channelWriteOnly(const RectT<int>& rect, int id);

    bool fastIsClone(const PyramidLevel& other) const;
    void fastDifferent(const PyramidLevel& other, tRegion<int>& out) const;

    // The channel object of a slot, with a reference, as it stands (not validated).
    DataChannelPtr sharedChannel(int id) const;

private:
    friend class DataPyramid;

    // Gives the slot an object of its own when it is shared.
    DataChannel* ownChannel(int id) const;
    PyramidLevel* neighbour(int index) const;
    bool tileValid(int tile, int id) const { return (m_validTiles[tile] >> id) & 1u; }

    DataPyramid* m_owner = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_tilesAcross = 0;
    int m_tilesDown = 0;
    int m_index = -1;
    // Readers build derived tiles and replace shared channel objects, hence mutable.
    mutable DataChannelPtr m_channels[ChannelSlots];
    mutable tRegion<int> m_changedRegion;
    mutable std::vector<std::uint32_t> m_validTiles;
};

bool isCompatible(const PyramidLevel& level, const ProfilePtr& profile);

void markMonotones(PyramidLevel& level, const RectT<int>& rect);
void markMonotones(PyramidLevel& level, const tRegion<int>& region);
void markMonotones(PyramidLevel& level, const ChannelSet& channels, const RectT<int>& rect);
void markMonotones(PyramidLevel& level, const ChannelSet& channels, const tRegion<int>& region);

} // namespace DataStorage
} // namespace Qorva
