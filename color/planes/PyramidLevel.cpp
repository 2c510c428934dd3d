// Pyramid levels: their queries, the lazy building of derived tiles
// (ValidateData), the invalidation that spreads to every derived level, and
// the accessors built on the two.
#include "color/planes/PyramidLevel.h"

#include "color/planes/DataPyramid.h"
#include "pixels/scale/ScaleData.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>

namespace Qorva {
namespace DataStorage {

namespace {

// Reads and writes of a level meet in two routines. An accessor that reads calls ValidateData,
// which recurses towards the base level until its source tiles are current and then scales them
// tile by tile. An accessor that writes calls InvalidateData, which walks the other way and clears
// the valid bits. The changed region links the two: validation takes an area out of it, and only
// an area that newly enters it is spread to the other levels. All tile arithmetic here counts in
// squares of this side.
constexpr int Side = 64;
// Expects v >= 0, as division truncates towards zero; callers pass sizes or clipped rectangles. 64
// stays 64 and 65 becomes 128.
int roundUp(int v)
{
    return (v + Side - 1) / Side * Side;
}
int roundDown(int v)
{
    return v / Side * Side;
}

RectT<int> roundedOut(const RectT<int>& r)
{
    return RectT<int>(roundDown(r.left), roundDown(r.top), roundUp(r.right), roundUp(r.bottom));
}

bool validSlot(int id)
{
    return id >= 0 && id < PyramidLevel::ChannelSlots;
}

} // namespace

// The copy keeps the source's owner and index, so its neighbour, palette and profile lookups still
// go to the source's pyramid.
PyramidLevel::PyramidLevel(const PyramidLevel& other)
    : m_owner(other.m_owner), m_width(other.m_width), m_height(other.m_height),
      m_tilesAcross(other.m_tilesAcross), m_tilesDown(other.m_tilesDown), m_index(other.m_index),
      m_changedRegion(other.m_changedRegion), m_validTiles(other.m_validTiles)
{
    for (int id = 0; id < ChannelSlots; ++id)
        if (other.m_channels[id]) m_channels[id] = DataChannelPtr(new DataChannel(*other.m_channels[id]));
}

PyramidLevel& PyramidLevel::operator=(const PyramidLevel& other)
{
    if (&other != this) {
        // The copy is complete before anything here changes, so an exception while channels are
        // allocated leaves this level as it was.
        PyramidLevel copy(other);
        swap(copy);
    }
    return *this;
}

PyramidLevel::~PyramidLevel()
{
    m_validTiles.clear();
    m_changedRegion.SetEmpty();
    for (int id = ChannelSlots - 1; id >= 0; --id)
        m_channels[id].reset();
}

void PyramidLevel::swap(PyramidLevel& other)
{
    std::swap(m_owner, other.m_owner);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_tilesAcross, other.m_tilesAcross);
    std::swap(m_tilesDown, other.m_tilesDown);
    std::swap(m_index, other.m_index);
    for (int id = 0; id < ChannelSlots; ++id)
        m_channels[id].swap(other.m_channels[id]);
    std::swap(m_changedRegion, other.m_changedRegion);
    m_validTiles.swap(other.m_validTiles);
}

// The owner's base level must be set before this call, because it decides whether the level gets
// valid bits. A size of 100 x 50 gives 2 x 1 tiles and a changed region of 128 x 64.
void PyramidLevel::Init(DataPyramid* owner, int index, const SizeT<int>& size, const PixelFormat& format,
                        bool noChannels)
{
    m_owner = owner;
    m_index = index;
    m_width = size.width;
    m_height = size.height;
    m_tilesAcross = (m_width + Side - 1) / Side;
    m_tilesDown = (m_height + Side - 1) / Side;
    for (int id = 0; id < ChannelSlots; ++id)
        m_channels[id].reset();
    if (!noChannels) {
        for (int p = 0; p < format.count; ++p) {
            const int id = format.descriptors[p].channel;
            if (id != ChannelNone && validSlot(id))
                m_channels[id] = DataChannelPtr(new DataChannel(size, format.descriptors[p].type));
        }
    }
    m_changedRegion.SetEmpty();
    m_changedRegion.Include(RectT<int>(0, 0, roundUp(m_width), roundUp(m_height)));
    // The base level is the source of the others and needs no valid bits. A derived level starts
    // with zero words, so each tile is built on its first read.
    if (owner && index == owner->m_baseLevel)
        m_validTiles.clear();
    else
        m_validTiles.assign(std::size_t(m_tilesAcross) * m_tilesDown, 0u);
    if (owner && index == 0) owner->m_pendingRegion = m_changedRegion;
}

bool PyramidLevel::hasChannel(int id) const
{
    return validSlot(id) && bool(m_channels[id]);
}

int PyramidLevel::channelType(int id) const
{
    if (id == 0) {
        for (int i = 0; i < ChannelSlots; ++i)
            if (m_channels[i]) return m_channels[i]->type();
        return 0;
    }
    return hasChannel(id) ? m_channels[id]->type() : 0;
}

int PyramidLevel::channelCount() const
{
    int n = 0;
    for (int id = 0; id < ChannelSlots; ++id)
        n += bool(m_channels[id]);
    return n;
}

int PyramidLevel::colorChannelType() const
{
    return commonColorChannelType(m_channels);
}

// Slot 0 is left out here, although channelCount counts it.
ChannelSet PyramidLevel::channelSet(int filter) const
{
    ChannelSet set;
    for (int id = 1; id < ChannelSlots; ++id) {
        if (!m_channels[id]) continue;
        if ((isColorChannel(id) && (filter & ChannelFilterColor)) ||
            (!isColorChannel(id) && (filter & ChannelFilterExtra)))
            set |= ChannelSet(1, id);
    }
    return set;
}

PixelFormat PyramidLevel::pixelFormat(int filter) const
{
    PixelFormat format;
    for (Channel id : channelSet(filter))
        format.addChannel(id, ChannelType(m_channels[id]->type()));
    return format;
}

const DataPalettePtr& PyramidLevel::palette() const
{
    // The function returns a reference, so a level without an owner needs a null object that
    // outlives the call.
    static const DataPalettePtr none;
    return m_owner ? m_owner->m_palette : none;
}

const ProfilePtr& PyramidLevel::profile() const
{
    static const ProfilePtr none;
    return m_owner ? m_owner->m_profile : none;
}

bool PyramidLevel::isSmooth() const
{
    return m_owner ? m_owner->m_smooth : true;
}

// A level without an owner counts as base: it has no neighbour to derive tiles from.
bool PyramidLevel::isBaseLevel() const
{
    return !m_owner || m_index == m_owner->m_baseLevel;
}

DataChannelPtr PyramidLevel::sharedChannel(int id) const
{
    return hasChannel(id) ? m_channels[id] : DataChannelPtr();
}

// The id must be a valid slot. A plane may hold the same channel object, and writing derived tiles
// into it would change that plane too. The slot's object can be replaced here, so a pointer taken
// from the slot earlier may no longer be the level's channel.
DataChannel* PyramidLevel::ownChannel(int id) const
{
    DataChannelPtr& slot = m_channels[id];
    if (slot && slot->refCount() > 1) slot = DataChannelPtr(new DataChannel(*slot));
    return slot.get();
}

PyramidLevel* PyramidLevel::neighbour(int index) const
{
    if (!m_owner || index < 0 || index >= int(m_owner->m_levels.size())) return nullptr;
    return &m_owner->m_levels[index];
}

void PyramidLevel::ValidateData(const RectT<int>& rect, int id) const
{
    const RectT<int> grid(0, 0, m_tilesAcross * Side, m_tilesDown * Side);
    const RectT<int> r = rect & grid;
    if (r.isEmpty()) return;
    // This comes before the base-level return because the base must record reads too: if the area
    // stayed in its region, the next write there would not reach the derived levels. The region
    // covers all channels together, so reading one channel removes the area for all.
    if (!m_changedRegion.isEmpty()) m_changedRegion.Exclude(roundedOut(r));
    if (!m_owner || m_index == m_owner->m_baseLevel || !validSlot(id)) return;

    const bool coarser = m_index > m_owner->m_baseLevel;
    PyramidLevel* source = neighbour(coarser ? m_index - 1 : m_index + 1);
    if (!source || !m_channels[id] || !source->m_channels[id]) return;
    // Palette indices cannot be averaged: the mean of entries 2 and 4 is entry 3, which may be an
    // unrelated colour.
    const bool average = coarser && !m_owner->m_palette && m_owner->m_smooth;

    for (int tr = r.top / Side; tr < (r.bottom + Side - 1) / Side; ++tr) {
        for (int tc = r.left / Side; tc < (r.right + Side - 1) / Side; ++tc) {
            const int tile = tr * m_tilesAcross + tc;
            if (tileValid(tile, id)) continue;
            const RectT<int> t =
                RectT<int>(tc * Side, tr * Side, tc * Side + Side, tr * Side + Side) & bounds();
            RectT<int> s;
            // Tile column 1 covers 64 to 128 and reads 128 to 256 of the finer source. With an odd
            // source width of 101 and a level width of 51, the doubled edge 102 is cut to 101. In
            // the other direction the same tile reads 32 to 64.
            if (coarser)
                s = RectT<int>(2 * t.left, 2 * t.top, std::min(2 * t.right, source->m_width),
                               std::min(2 * t.bottom, source->m_height));
            else
                s = RectT<int>(t.left / 2, t.top / 2, (t.right + 1) / 2, (t.bottom + 1) / 2) &
                    source->bounds();
            source->ValidateData(s, id);
            m_validTiles[tile] |= 1u << id;
            DataChannel* target = ownChannel(id);
            // Read only after the source is validated, as that call may put a new channel object
            // into the source's slot.
            const DataChannel* from = source->m_channels[id].get();
            // The results are ignored: the rectangles are in 2:1 relation by
            // construction and the types are those the pyramid admits.
            if (!coarser)
                scaleData<Nearest>(target, from, t, s);
            else if (average)
                scaleData<HalfAverage>(target, from, t, s);
            else
                scaleData<HalfPick>(target, from, t, s);
        }
    }
}

void PyramidLevel::InvalidateData(const RectT<int>& rect, int id)
{
    const RectT<int> r = rect & bounds();
    if (r.isEmpty()) return;
    const RectT<int> a = roundedOut(r);
    // An area already in the region has been spread before and not read since, so nothing derived
    // from it can be valid. This also ends the recursion when a finer level calls back to the
    // coarser one that invoked it.
    if (!m_changedRegion.Include(a)) return;
    const int base = m_owner ? m_owner->m_baseLevel : m_index;
    if (m_index == base) {
        if (m_owner) {
            const int k = m_index;
            // The pending region is kept in level 0 coordinates: with base level 2, 64 to 128 is
            // recorded as 256 to 512.
            m_owner->m_pendingRegion.Include(
                RectT<int>(a.left << k, a.top << k, a.right << k, a.bottom << k));
        }
    } else {
        bool anyValid = false;
        for (int tr = r.top / Side; tr < (r.bottom + Side - 1) / Side; ++tr) {
            for (int tc = r.left / Side; tc < (r.right + Side - 1) / Side; ++tc) {
                std::uint32_t& word = m_validTiles[tr * m_tilesAcross + tc];
                anyValid = anyValid || word != 0;
                // The whole word goes, so every channel of the tile is rebuilt on its next read,
                // whichever id was passed.
                word = 0;
            }
        }
        // Building a tile further from the base first validates its source here, so with no valid
        // tile here there is none beyond to clear.
        if (!anyValid) return;
    }
    // Halving rounds outwards so that no touched pixel is missed: 101 to 141 becomes 50 to 71.
    if (PyramidLevel* next = neighbour(m_index + 1))
        next->InvalidateData(RectT<int>(r.left / 2, r.top / 2, (r.right + 1) / 2, (r.bottom + 1) / 2), id);
    // Only the base and the levels finer than it pass the change on to finer levels; a level
    // coarser than the base is no source for them.
    if (m_index >= 1 && m_index <= base)
        if (PyramidLevel* finer = neighbour(m_index - 1))
            finer->InvalidateData(RectT<int>(2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom), id);
}

const DataChannel* PyramidLevel::channelReadOnly(const RectT<int>& rect, int id) const
{
    if (!hasChannel(id)) return nullptr;
    const RectT<int> r = rect & bounds();
    if (!r.isEmpty()) ValidateData(r, id);
    // The slot is read after validation, which may have replaced its object.
    return m_channels[id].get();
}

DataChannel* PyramidLevel::channelReadWrite(const RectT<int>& rect, int id)
{
    if (!hasChannel(id)) return nullptr;
    const RectT<int> r = rect & bounds();
    if (!r.isEmpty()) {
        // Validation must come first: the caller may keep part of the old samples, and it takes
        // the area out of the changed region so that the invalidation after it spreads. In the
        // reverse order the area would end up recorded as read.
        ValidateData(r, id);
        InvalidateData(r, id);
    }
    return ownChannel(id);
}

// Unlike channelReadWrite this does not build stale tiles first, so the caller must not rely on
// the old samples inside the rectangle.
DataChannel* PyramidLevel::channelWriteOnly(const RectT<int>& rect, int id)
{
    if (!hasChannel(id)) return nullptr;
    InvalidateData(rect, id);
    return ownChannel(id);
}

namespace {

bool sameProfile(const PyramidLevel& a, const PyramidLevel& b)
{
    return a.profile() == b.profile();
}

} // namespace

bool PyramidLevel::fastIsClone(const PyramidLevel& other) const
{
    if (m_index != other.m_index || !sameProfile(*this, other)) return false;
    // The same index in the same pyramid means the same level, so no channel needs comparing.
    if (m_owner && m_owner == other.m_owner) return true;
    const RectT<int> whole = bounds();
    for (int id = 0; id < ChannelSlots; ++id) {
        const bool mine = bool(m_channels[id]), theirs = bool(other.m_channels[id]);
        if (mine != theirs) return false;
        if (!mine) continue;
        // Derived tiles not built yet would make equal levels look different, so both sides are
        // built in full first; this can make the comparison costly.
        if (!isBaseLevel()) {
            ValidateData(whole, id);
            other.ValidateData(whole, id);
        }
        if (!m_channels[id]->fastIsClone(*other.m_channels[id])) return false;
    }
    return true;
}

void PyramidLevel::fastDifferent(const PyramidLevel& other, tRegion<int>& out) const
{
    const RectT<int> whole(0, 0, roundUp(m_width), roundUp(m_height));
    out.SetEmpty();
    if (m_index != other.m_index || !sameProfile(*this, other)) {
        out.Include(whole);
        return;
    }
    for (int id = 0; id < ChannelSlots; ++id) {
        const bool mine = bool(m_channels[id]), theirs = bool(other.m_channels[id]);
        if (mine != theirs) {
            // One channel present on only one side makes everything differ, so the differences
            // gathered from earlier slots are replaced by the whole tile-rounded area.
            out.SetEmpty();
            out.Include(whole);
            return;
        }
        if (!mine) continue;
        if (!isBaseLevel()) {
            ValidateData(bounds(), id);
            other.ValidateData(bounds(), id);
        }
        m_channels[id]->fastAddDifferences(*other.m_channels[id], out);
    }
}

bool isCompatible(const PyramidLevel& level, const ProfilePtr& profile)
{
    if ((level.width() == 0 && level.height() == 0) || !profile) return true;
    const unsigned int needed = requiredProfileSpace(level.channelSet(3));
    // Channels that need no profile space accept no profile except a null one, which has already
    // returned true above.
    return needed != 0 && profile->ColorSpace() == needed;
}

// These overloads do nothing: a call neither validates nor invalidates tiles.
void markMonotones(PyramidLevel&, const RectT<int>&) {}
void markMonotones(PyramidLevel&, const tRegion<int>&) {}
void markMonotones(PyramidLevel&, const ChannelSet&, const RectT<int>&) {}
void markMonotones(PyramidLevel&, const ChannelSet&, const tRegion<int>&) {}

} // namespace DataStorage
} // namespace Qorva
