// A multi-resolution image: level 0 at full size, each further level half the
// one before, down to one tile. Only the base level holds data; the others are
// built tile by tile when read. Changes of content, palette and profile and a
// wholesale replacement are announced by signals carrying a fresh update number.
#pragma once

#include "color/planes/DataPalette.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/PyramidLevel.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QObject>

#include <vector>

namespace Qorva {
namespace DataStorage {

class DataChannel;

// No lock: a pyramid is read, written and notified by one thread at a time,
// because reading a level builds tiles. The channel objects and tiles it
// shares with planes are protected by their own mechanisms.
class DataPyramid : public QObject
{
    Q_OBJECT

public:
    DataPyramid();
    DataPyramid(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile = ProfilePtr());
    DataPyramid(const ChannelSet& channels, int type, const SizeT<int>& size,
                const ProfilePtr& profile = ProfilePtr());
    // One Mask channel of the type.
    DataPyramid(int type, const SizeT<int>& size);
    // Indexed: one 8-bit Indexed channel, the palette, no smoothing.
    DataPyramid(const DataPalettePtr& palette, const SizeT<int>& size,
                const ProfilePtr& profile = ProfilePtr());
    DataPyramid(const DataChannel& channel, const DataPalettePtr& palette, const ProfilePtr& profile);
    DataPyramid(const DataChannel& channel, Channel id);
    explicit DataPyramid(const PixelPlane& plane);
    explicit DataPyramid(const PyramidLevel& level);
    DataPyramid(const DataPyramid& other);
    ~DataPyramid() override;

    DataPyramid& operator=(const DataChannel& channel);
    DataPyramid& operator=(const PixelPlane& plane);
    DataPyramid& operator=(const PyramidLevel& level);
    DataPyramid& operator=(const DataPyramid& other);

    void Init(const SizeT<int>& size, const PixelFormat& format, const DataPalettePtr& palette,
              const ProfilePtr& profile, bool ownBase);

    int levelCount() const { return int(m_levels.size()); }
    const PyramidLevel& level(int i) const { return m_levels[i]; }
    PyramidLevel& level(int i) { return m_levels[i]; }
    const tRegion<int>& pendingRegion() const { return m_pendingRegion; }
    int baseLevel() const { return m_baseLevel; }
    const DataPalettePtr& palette() const { return m_palette; }
    const ProfilePtr& profile() const { return m_profile; }
    bool isSmooth() const { return m_smooth; }

    // Level 0's size with level0, the base level's otherwise; 0 x 0 without levels.
    SizeT<int> size(bool level0) const;
    int GetLevelForSize(int size, bool atLeast) const;
    // Chooses a level for the scale and leaves in scale what remains to be applied to it.
    int GetLevelForScale(double& scale, bool finer) const;

    void setProfile(const ProfilePtr& profile);
    void setPalette(const DataPalettePtr& palette);
    void setSmooth(bool smooth) { m_smooth = smooth; }
    void NotifyChanges();
    void NotifyProfileChanged();
    void NotifyPaletteChanged();
    void swap(DataPyramid& other);
    void resize(const SizeT<int>& size, bool flag);

    void SetBaseLevel(int level, bool keepValid);
    void internalValidateLevel(int level);

    // On the base level; null without levels or for an absent id.
    const DataChannel* channelReadOnly(int id) const;
    const DataChannel* channelReadOnly(const RectT<int>& rect, int id) const;
    DataChannel* channelReadWrite(int id);
    DataChannel* channelReadWrite(const RectT<int>& rect, int id);
    DataChannel* channelWriteOnly(int id);
    DataChannel* channelWriteOnly(const RectT<int>& rect, int id);

    DataPyramid& FastUpdate(int id, const DataChannel& channel, const tRegion<int>& region);
    DataPyramid& FastUpdate(const PixelPlane& plane, const tRegion<int>& region);
    DataPyramid& FastUpdate(const PyramidLevel& level, const tRegion<int>& region);
    DataPyramid& FastUpdate(const DataPyramid& pyramid, const tRegion<int>& region);

    bool fastIsClone(const DataPyramid& other, bool level0) const;
    void fastDifferent(const DataPyramid& other, tRegion<int>& out, bool level0) const;

signals:
    void Recreated(int update);
    void Updated(int update);
    void PaletteChanged(int update);
    void ProfileChanged(int update);

private:
    friend class PyramidLevel;

    static int nextUpdateNumber();
    void adoptLevels();
    // Moves the base to `level` without building anything: the new base has
    // no valid bits, every other level has one (clear) word per tile.
    void moveBaseLevel(int level);
    template <class Source>
    void fastUpdateFrom(const Source& source, const PyramidLevel* sourceLevel, const tRegion<int>& region);
    template <class Source>
    bool assignInPlace(const Source& source, const PyramidLevel* sourceLevel,
                       const DataPyramid* sourcePyramid);

    tRegion<int> m_pendingRegion;
    int m_baseLevel = 0;
    std::vector<PyramidLevel> m_levels;
    DataPalettePtr m_palette;
    ProfilePtr m_profile;
    bool m_smooth = true;
};

int CalcPyramidLevels(const SizeT<int>& size);

bool isCompatible(const DataPyramid& pyramid, const ProfilePtr& profile);

void markMonotones(DataPyramid& pyramid, const RectT<int>& rect);
void markMonotones(DataPyramid& pyramid, const tRegion<int>& region);
void markMonotones(DataPyramid& pyramid, const ChannelSet& channels, const RectT<int>& rect);
void markMonotones(DataPyramid& pyramid, const ChannelSet& channels, const tRegion<int>& region);

} // namespace DataStorage
} // namespace Qorva
