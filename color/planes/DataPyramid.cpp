// The data pyramid: construction and the format check, level geometry and
// level choice, notifications, the change of the base level, the fast updates
// that take over channel objects, and the assignments that update in place
// when the shape allows it.
#include "color/planes/DataPyramid.h"

#include "pixels/store/DataChannel.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>

namespace Qorva {
namespace DataStorage {

namespace {

// Edge of a square tile in pixels. Tile rounding here and the level count in CalcPyramidLevels
// both rest on 64, so the two must change together.
constexpr int Side = 64;
// Rounds up to whole tiles: 64 stays 64, 65 becomes 128 and 0 stays 0.
int roundUp(int v)
{
    return (v + Side - 1) / Side * Side;
}

// One update counter for the process. It is atomic although one pyramid is
// used by one thread at a time: different pyramids live on different threads
// (the view's, the work thread's) and share the counter.
std::atomic<int> updateCounter{0};

// One side below 1 is enough to replace the whole size by 64 x 64, so a constructor given an empty
// size still ends up with one level of one tile.
SizeT<int> sanitised(const SizeT<int>& size)
{
    return (size.width < 1 || size.height < 1) ? SizeT<int>(64, 64) : size;
}

PixelFormat singleChannel(int id, int type)
{
    PixelFormat format;
    format.addChannel(Channel(id), ChannelType(type));
    return format;
}

// The level's area grown to whole tiles, used wherever everything counts as changed. A level of
// 100 x 30 gives a rectangle of 128 x 64, which may reach past the image edge.
RectT<int> wholeRounded(const PyramidLevel& level)
{
    return RectT<int>(0, 0, roundUp(level.width()), roundUp(level.height()));
}

// The size a source of this size gets as a pyramid.
SizeT<int> pyramidSize(const SizeT<int>& size)
{
    // Assignments compare a source's size through this, because Init gives a source without levels
    // a 64 x 64 pyramid. Comparing the raw size would miss that match.
    return CalcPyramidLevels(size) == 0 ? SizeT<int>(64, 64) : size;
}

} // namespace

// Counts the halvings until the longer side fits one tile. For 1000 x 600 the longer side takes 16
// tiles, and 16, 8, 4, 2, 1 makes five levels. For 130 x 70 it takes 3 tiles, and 3, 2, 1 makes
// three. The result is 0 only when neither side is positive.
int CalcPyramidLevels(const SizeT<int>& size)
{
    int c = std::max((size.width + 63) / 64, (size.height + 63) / 64);
    if (c <= 0) return 0;
    int levels = 1;
    while (c > 1) {
        // Rounding up matches the level sizes Init computes: 130 pixels halve to 65, which still
        // need two tiles, just as 3 tiles halve to 2.
        c = (c + 1) / 2;
        ++levels;
    }
    return levels;
}

// Hands out the number that goes with a signal; 0 is never returned. Relaxed ordering is enough,
// since the counter publishes no other data between threads.
int DataPyramid::nextUpdateNumber()
{
    int u = updateCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    // After a wrap the sum can land on 0, and 1 is returned in its place. The exchange moves the
    // counter from 0 to 1 so that the next call gives 2, and leaves it alone if another thread has
    // already moved it on.
    if (u == 0) {
        int expected = 0;
        updateCounter.compare_exchange_strong(expected, 1, std::memory_order_relaxed);
        u = 1;
    }
    return u;
}

// Leaves the pyramid without levels. Methods that index m_levels therefore have to check for
// emptiness first, or go through levelCount().
DataPyramid::DataPyramid() = default;

DataPyramid::DataPyramid(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile)
{
    Init(sanitised(size), format, DataPalettePtr(), profile, false);
}

DataPyramid::DataPyramid(const ChannelSet& channels, int type, const SizeT<int>& size,
                         const ProfilePtr& profile)
{
    Init(sanitised(size), PixelFormat(channels, ChannelType(type)), DataPalettePtr(), profile, false);
}

DataPyramid::DataPyramid(int type, const SizeT<int>& size)
{
    Init(sanitised(size), singleChannel(ChannelMask, type), DataPalettePtr(), ProfilePtr(), false);
}

DataPyramid::DataPyramid(const DataPalettePtr& palette, const SizeT<int>& size, const ProfilePtr& profile)
{
    Init(sanitised(size), singleChannel(ChannelIndexed, ChannelTypeUInt8), palette, profile, false);
    // Init does not touch m_smooth, whose default is true, so the indexed constructors switch it
    // off themselves.
    m_smooth = false;
}

DataPyramid::DataPyramid(const DataChannel& channel, const DataPalettePtr& palette, const ProfilePtr& profile)
{
    Init(sanitised(channel.size()), singleChannel(ChannelIndexed, ChannelTypeUInt8), palette, profile, true);
    // The slot gets a DataChannel object of its own, constructed from the caller's, so the caller
    // keeps ownership of the one passed in. Init must run first, because it creates the level that
    // holds the slot.
    if (!m_levels.empty()) m_levels[0].m_channels[ChannelIndexed] = DataChannelPtr(new DataChannel(channel));
    m_smooth = false;
}

DataPyramid::DataPyramid(const DataChannel& channel, Channel id)
{
    Init(sanitised(channel.size()), singleChannel(id, channel.type()), DataPalettePtr(), ProfilePtr(), true);
    // The range check protects the slot array, as the id comes straight from the caller.
    if (!m_levels.empty() && id > 0 && id < PyramidLevel::ChannelSlots)
        m_levels[0].m_channels[id] = DataChannelPtr(new DataChannel(channel));
}

// Builds the levels from the plane's format, then puts the plane's own channel objects into level
// 0. The objects are shared through their pointers rather than constructed anew.
DataPyramid::DataPyramid(const PixelPlane& plane)
{
    const PixelFormat format = plane.pixelFormat(3);
    Init(sanitised(plane.size()), format, plane.palette(), plane.profile(), true);
    if (m_levels.empty()) return;
    for (int p = 0; p < format.count; ++p) {
        const int id = format.descriptors[p].channel;
        m_levels[0].m_channels[id] = plane.sharedChannel(id);
    }
}

DataPyramid::DataPyramid(const PyramidLevel& level)
{
    const PixelFormat format = level.pixelFormat(3);
    Init(sanitised(level.size()), format, level.palette(), level.profile(), true);
    if (m_levels.empty()) return;
    for (int p = 0; p < format.count; ++p) {
        const int id = format.descriptors[p].channel;
        // A level other than a base may have tiles that are not built yet, so the whole channel is
        // brought up to date before its object is shared.
        level.ValidateData(level.bounds(), id);
        m_levels[0].m_channels[id] = level.sharedChannel(id);
    }
}

// QObject cannot be copied, so its part starts afresh and signal connections stay with the source.
// The copied levels still name the source as their owner until adoptLevels corrects that. All of
// level 0 is marked pending, so the first NotifyChanges on the copy announces the whole image.
DataPyramid::DataPyramid(const DataPyramid& other)
    : QObject(), m_baseLevel(other.m_baseLevel), m_levels(other.m_levels), m_palette(other.m_palette),
      m_profile(other.m_profile), m_smooth(other.m_smooth)
{
    if (!other.m_levels.empty()) m_pendingRegion.Include(wholeRounded(other.m_levels[0]));
    adoptLevels();
}

DataPyramid::~DataPyramid()
{
    m_profile.reset();
    m_palette.reset();
    m_levels.clear();
    m_pendingRegion.SetEmpty();
}

// Each level points back to the pyramid it belongs to. Copying or swapping m_levels carries the
// old pointer along, so this must follow both, or levels would refer to another pyramid, possibly
// one already destroyed.
void DataPyramid::adoptLevels()
{
    for (PyramidLevel& level : m_levels)
        level.m_owner = this;
}

// Checks the whole format before it changes a member, then stores palette and profile and sizes
// the levels. ownBase is passed on for level 0 alone. m_smooth and m_baseLevel keep the values
// they had.
void DataPyramid::Init(const SizeT<int>& requested, const PixelFormat& format, const DataPalettePtr& palette,
                       const ProfilePtr& profile, bool ownBase)
{
    // Format violations are broken contracts of the callers, not user input.
    int expected = 0;
    bool first = true;
    for (int p = 0; p < format.count; ++p) {
        const int id = format.descriptors[p].channel;
        const int type = format.descriptors[p].type;
        if (id == ChannelNone) continue;
        if (id < 1 || id > 16) {
            qFatal("Unsupported ChannelId: %d\n", id);
            return;
        }
        // This check and the next tie palette and Indexed channel together: neither is accepted
        // without the other. A palette therefore also rules out further channels beside the
        // indexed one.
        if (id == ChannelIndexed && !palette) {
            qFatal("For indexed mode, palette must be defined\n");
            return;
        }
        if (id != ChannelIndexed && palette) {
            qFatal("Unsupported ChannelId: %d with palette\n", id);
            return;
        }
        // Accepted channel type codes are negative; zero and above are refused.
        if (type >= 0) {
            qFatal("Unsupported ChannelType: %d\n", type);
            return;
        }
        // The first descriptor that is not ChannelNone sets the type that the later ones must
        // share, so all channels of a pyramid have one type.
        if (first) {
            if (palette && type != ChannelTypeUInt8) {
                qFatal("Palette supported only 8bit channel type\n");
                return;
            }
            expected = type;
            first = false;
        } else if (type != expected) {
            qFatal("Expected ChannelType: %d\n", expected);
            return;
        }
    }

    m_palette = palette;
    m_profile = profile;
    SizeT<int> size = requested;
    int n = CalcPyramidLevels(size);
    if (n == 0) {
        size = SizeT<int>(64, 64);
        n = 1;
    }
    m_levels.resize(n);
    SizeT<int> levelSize = size;
    for (int i = 0; i < n; ++i) {
        m_levels[i].Init(this, i, levelSize, format, ownBase && i == 0);
        // Halves with rounding up and never goes below 1, so odd sizes lose no pixels: 130 x 70 is
        // followed by 65 x 35 and 33 x 18.
        levelSize =
            SizeT<int>(std::max((levelSize.width + 1) / 2, 1), std::max((levelSize.height + 1) / 2, 1));
    }
}

SizeT<int> DataPyramid::size(bool level0) const
{
    if (m_levels.empty()) return SizeT<int>(0, 0);
    const PyramidLevel& l = m_levels[level0 ? 0 : m_baseLevel];
    return l.size();
}

// With atLeast, the search runs from the coarsest level and returns the smallest one whose longer
// side still reaches size, or level 0 if none does. Otherwise it returns the largest level that
// does not exceed size, or the last. With longer sides 1000, 500, 250, 125 and 63, a size of 200
// gives level 2 (250) with atLeast and level 3 (125) without. Without levels both ways give 0.
int DataPyramid::GetLevelForSize(int size, bool atLeast) const
{
    const int last = std::max(0, levelCount() - 1);
    auto longer = [&](int k) { return std::max(m_levels[k].width(), m_levels[k].height()); };
    if (atLeast) {
        for (int k = last; k >= 1; --k)
            if (longer(k) >= size) return k;
        return 0;
    }
    for (int k = 0; k < last; ++k)
        if (longer(k) <= size) return k;
    return last;
}

int DataPyramid::GetLevelForScale(double& scale, bool finer) const
{
    const double eps = double(1e-6f);
    const int n = levelCount();
    auto factor = [](int k) { return std::ldexp(1.0, -k); };
    int i = n;
    for (int k = 0; k < n; ++k) {
        if (factor(k) <= scale + eps) {
            i = k;
            break;
        }
    }
    // Levels finer than the base are not offered. At level 0 the scale is returned unchanged,
    // because all of it remains to be applied; this also covers a pyramid without levels.
    int level = std::max(i, m_baseLevel);
    if (level == 0) return 0;
    // No level was coarse enough, so the last one serves and the rest is left in scale: 0.05 with
    // four levels gives level 3 and a remainder of 0.4.
    if (level == n)
        level = n - 1;
    else if (finer && m_baseLevel == 0 && std::fabs(scale - factor(level)) > eps)
        level = level - 1;
    scale = scale / factor(level);
    return level;
}

void DataPyramid::setProfile(const ProfilePtr& profile)
{
    if (m_profile == profile) return;
    m_profile = profile;
    NotifyProfileChanged();
}

void DataPyramid::setPalette(const DataPalettePtr& palette)
{
    // A palette equal in content leaves the held object in place and sends no signal. The
    // smoothing flag is part of that comparison, so a change of it alone is still taken over.
    if (!paletteDiffers(m_palette.get(), palette.get())) return;
    m_smooth = palette ? palette->smooth : false;
    m_palette = palette;
    NotifyPaletteChanged();
}

// Does nothing, and uses up no number, while no change is pending. The region is cleared only
// after the signal, so directly connected receivers can read from pendingRegion() what has
// changed.
void DataPyramid::NotifyChanges()
{
    if (m_pendingRegion.isEmpty()) return;
    const int u = nextUpdateNumber();
    emit Updated(u);
    m_pendingRegion.SetEmpty();
}

// Unlike NotifyChanges this signals even with an empty region, since a new profile concerns the
// whole image. Clearing the region means that pixel changes pending at this point get no Updated
// signal of their own.
void DataPyramid::NotifyProfileChanged()
{
    const int u = nextUpdateNumber();
    emit ProfileChanged(u);
    m_pendingRegion.SetEmpty();
}

void DataPyramid::NotifyPaletteChanged()
{
    const int u = nextUpdateNumber();
    emit PaletteChanged(u);
    m_pendingRegion.SetEmpty();
}

// Exchanges the contents while each object keeps its identity and its connections. Changes pending
// before the swap are dropped; receivers on both sides get Recreated with the same number and see
// all of level 0 as pending during the signal.
void DataPyramid::swap(DataPyramid& other)
{
    std::swap(m_baseLevel, other.m_baseLevel);
    m_levels.swap(other.m_levels);
    m_palette.swap(other.m_palette);
    m_profile.swap(other.m_profile);
    std::swap(m_smooth, other.m_smooth);
    adoptLevels();
    other.adoptLevels();
    const int u = nextUpdateNumber();
    for (DataPyramid* p : {this, &other}) {
        p->m_pendingRegion.SetEmpty();
        if (!p->m_levels.empty()) p->m_pendingRegion.Include(wholeRounded(p->m_levels[0]));
        emit p->Recreated(u);
        p->m_pendingRegion.SetEmpty();
        // A pyramid swapped with itself is in the list twice and should signal once.
        if (&other == this) break;
    }
}

// Replaces the pyramid by a fresh one of the new size with the same channels, type, palette and
// profile; pixels are neither scaled nor carried over. The swap sends Recreated, and the old
// contents die with the local object. An unchanged size returns without a signal.
void DataPyramid::resize(const SizeT<int>& size, bool)
{
    if (m_levels.empty()) {
        DataPyramid fresh(ChannelTypeUInt8, size);
        fresh.setProfile(m_profile);
        swap(fresh);
        return;
    }
    if (m_levels[0].width() == size.width && m_levels[0].height() == size.height) return;
    if (m_palette) {
        DataPyramid fresh(m_palette, size, m_profile);
        swap(fresh);
    } else {
        DataPyramid fresh(m_levels[0].channelSet(3), m_levels[0].channelType(0), size, m_profile);
        swap(fresh);
    }
}

// An empty m_validTiles is the mark of the base level, whose data needs no building. The former
// base gets one clear word per tile, so its tiles count as not built until they are validated
// again. Calling this with the current base is harmless, which the assignments rely on.
void DataPyramid::moveBaseLevel(int level)
{
    if (level == m_baseLevel || level < 0 || level >= levelCount()) return;
    PyramidLevel& old = m_levels[m_baseLevel];
    old.m_validTiles.assign(std::size_t(old.m_tilesAcross) * old.m_tilesDown, 0u);
    m_baseLevel = level;
    m_levels[level].m_validTiles.clear();
}

void DataPyramid::SetBaseLevel(int level, bool keepValid)
{
    if (level == m_baseLevel || level < 0 || level >= levelCount()) return;
    std::uint32_t mask = 0;
    if (keepValid) {
        for (Channel id : m_levels[0].channelSet(3)) {
            // The new level has to be built while the old base is still the base, because moving
            // the base clears the old one's valid bits.
            m_levels[level].ValidateData(m_levels[level].bounds(), id);
            // Each channel has the bit of its id in a tile's word; ids 1, 2 and 3 together give
            // 14.
            mask |= 1u << id;
        }
    }
    const int old = m_baseLevel;
    moveBaseLevel(level);
    if (keepValid) {
        // The old base still holds correct pixels, so the bits cleared by moveBaseLevel are set
        // again for every channel and nothing has to be rebuilt there.
        for (std::uint32_t& word : m_levels[old].m_validTiles)
            word = mask;
    } else {
        // Nothing is kept: every level is recorded as changed in full, and all but the new base
        // lose their valid bits, so they are built again from it when read.
        for (int i = 0; i < levelCount(); ++i) {
            PyramidLevel& l = m_levels[i];
            l.m_changedRegion.Include(wholeRounded(l));
            if (i != level) std::fill(l.m_validTiles.begin(), l.m_validTiles.end(), 0u);
        }
    }
}

// Builds every tile of one level for all channels ahead of use. A level outside the range is
// ignored.
void DataPyramid::internalValidateLevel(int level)
{
    if (level < 0 || level >= levelCount()) return;
    for (Channel id : m_levels[0].channelSet(3))
        m_levels[level].ValidateData(m_levels[level].bounds(), id);
}

const DataChannel* DataPyramid::channelReadOnly(int id) const
{
    if (m_levels.empty()) return nullptr;
    const PyramidLevel& base = m_levels[m_baseLevel];
    return base.channelReadOnly(base.bounds(), id);
}

const DataChannel* DataPyramid::channelReadOnly(const RectT<int>& rect, int id) const
{
    return m_levels.empty() ? nullptr : m_levels[m_baseLevel].channelReadOnly(rect, id);
}

DataChannel* DataPyramid::channelReadWrite(int id)
{
    if (m_levels.empty()) return nullptr;
    PyramidLevel& base = m_levels[m_baseLevel];
    return base.channelReadWrite(base.bounds(), id);
}

DataChannel* DataPyramid::channelReadWrite(const RectT<int>& rect, int id)
{
    return m_levels.empty() ? nullptr : m_levels[m_baseLevel].channelReadWrite(rect, id);
}

DataChannel* DataPyramid::channelWriteOnly(int id)
{
    if (m_levels.empty()) return nullptr;
    PyramidLevel& base = m_levels[m_baseLevel];
    return base.channelWriteOnly(base.bounds(), id);
}

DataChannel* DataPyramid::channelWriteOnly(const RectT<int>& rect, int id)
{
    return m_levels.empty() ? nullptr : m_levels[m_baseLevel].channelWriteOnly(rect, id);
}

// Puts a new channel object into the base level and invalidates the given region. Nothing is
// compared here, so the region must cover every pixel that differs; otherwise other levels would
// go on using tiles built from the old pixels. An absent id changes nothing and sends no signal.
DataPyramid& DataPyramid::FastUpdate(int id, const DataChannel& channel, const tRegion<int>& region)
{
    if (m_levels.empty() || !m_levels[m_baseLevel].hasChannel(id)) return *this;
    PyramidLevel& base = m_levels[m_baseLevel];
    base.m_channels[id] = DataChannelPtr(new DataChannel(channel));
    for (const RectT<int>& r : region.rects)
        base.InvalidateData(r, id);
    NotifyChanges();
    return *this;
}

namespace {

// What a fast update reads of its source: the channel objects and whether
// they must be brought up to date first.
struct PlaneSource
{
    // Both source types hold plain references and live only for the FastUpdate call that creates
    // them.
    const PixelPlane& plane;
    DataChannelPtr channel(int id) const { return plane.sharedChannel(id); }
    void validate(const RectT<int>&, int) const {}
    const ProfilePtr& profile() const { return plane.profile(); }
    const DataPalettePtr& palette() const { return plane.palette(); }
};

struct LevelSource
{
    const PyramidLevel& level;
    DataChannelPtr channel(int id) const { return level.sharedChannel(id); }
    void validate(const RectT<int>& r, int id) const { level.ValidateData(r, id); }
    const ProfilePtr& profile() const { return level.profile(); }
    const DataPalettePtr& palette() const { return level.palette(); }
};

} // namespace

template <class Source>
void DataPyramid::fastUpdateFrom(const Source& source, const PyramidLevel*, const tRegion<int>& region)
{
    if (m_levels.empty()) return;
    PyramidLevel& base = m_levels[m_baseLevel];
    bool first = true;
    for (Channel id : m_levels[0].channelSet(3)) {
        DataChannelPtr object = source.channel(id);
        if (!object) continue; // the callers compare the channel sets first
        for (const RectT<int>& r : region.rects)
            source.validate(r, id);
        // Fetched again after validation, so the slot receives the object the source holds now
        // rather than the one seen before.
        base.m_channels[id] = source.channel(id);
        if (first) {
            for (const RectT<int>& r : region.rects)
                base.InvalidateData(r, id);
            first = false;
        }
    }
    const ProfilePtr& p = source.profile();
    const DataPalettePtr& q = source.palette();
    // At most one signal leaves this function. A new profile comes first and brings the palette
    // with it, then a palette of different content, then plain pixel changes. The members are set
    // before the signal, so receivers already see the new state.
    if (p != m_profile) {
        m_profile = p;
        m_palette = q;
        NotifyProfileChanged();
    } else if (m_palette && paletteDiffers(m_palette.get(), q.get())) {
        m_palette = q;
        NotifyPaletteChanged();
    } else {
        NotifyChanges();
    }
}

DataPyramid& DataPyramid::FastUpdate(const PixelPlane& plane, const tRegion<int>& region)
{
    fastUpdateFrom(PlaneSource{plane}, nullptr, region);
    return *this;
}

DataPyramid& DataPyramid::FastUpdate(const PyramidLevel& level, const tRegion<int>& region)
{
    fastUpdateFrom(LevelSource{level}, &level, region);
    return *this;
}

// Reads the source at this pyramid's base level, not at the source's own. assignInPlace moves the
// base to the source's before it calls this, which makes the two agree. A source with too few
// levels changes nothing.
DataPyramid& DataPyramid::FastUpdate(const DataPyramid& pyramid, const tRegion<int>& region)
{
    if (m_baseLevel >= pyramid.levelCount()) return *this;
    const PyramidLevel& level = pyramid.m_levels[m_baseLevel];
    fastUpdateFrom(LevelSource{level}, &level, region);
    return *this;
}

// --- Assignment -------------------------------------------------------------

template <class Source>
bool DataPyramid::assignInPlace(const Source& source, const PyramidLevel* sourceLevel,
                                const DataPyramid* sourcePyramid)
{
    // Shape test against the source's full-resolution extent.
    SizeT<int> sourceSize;
    int sourceType;
    ChannelSet sourceSet;
    bool sourceHasPalette;
    if constexpr (std::is_same_v<Source, PixelPlane>) {
        sourceSize = source.size();
        sourceType = source.channelType(0);
        sourceSet = source.channelSet(7);
        sourceHasPalette = bool(source.palette());
    } else {
        // A pyramid is judged by its level 0 even when its base is coarser; a level assigned on
        // its own counts as the full-size image.
        const PyramidLevel& l0 = sourcePyramid ? sourcePyramid->m_levels[0] : *sourceLevel;
        sourceSize = l0.size();
        sourceType = l0.channelType(0);
        sourceSet = l0.channelSet(3);
        sourceHasPalette = bool(l0.palette());
    }
    // Size, type, channel set and the presence of a palette must all agree. Up to the last return
    // of false nothing has been modified, so the caller is free to build a fresh pyramid instead.
    if (m_levels.empty() || pyramidSize(sourceSize) != m_levels[0].size() ||
        m_levels[0].channelType(0) != sourceType || m_levels[0].channelSet(3) != sourceSet ||
        bool(m_palette) != sourceHasPalette)
        return false;

    const int sourceBase = sourcePyramid ? sourcePyramid->m_baseLevel : 0;
    if (sourceBase >= levelCount()) return false;
    const PyramidLevel& b = m_levels[sourceBase];
    tRegion<int> r;
    bool sameRendering = true;
    if constexpr (!std::is_same_v<Source, PixelPlane>) sameRendering = m_smooth == sourceLevel->isSmooth();
    // With equal profile and smoothing, only b's recorded changes and the differences between the
    // channel objects are collected. Otherwise the same pixel values would be shown differently,
    // so the whole level counts as changed.
    if (m_profile == source.profile() && sameRendering) {
        for (const RectT<int>& rect : b.changedRegion().rects)
            r.Include(rect);
        for (Channel id : sourceSet) {
            DataChannelPtr theirs;
            if constexpr (std::is_same_v<Source, PixelPlane>)
                theirs = source.sharedChannel(id);
            else
                theirs = sourceLevel->sharedChannel(id);
            if (b.m_channels[id] && theirs) b.m_channels[id]->fastAddDifferences(*theirs, r);
        }
    } else {
        r.Include(wholeRounded(b));
    }
    // The pending region is kept in level 0 pixels, so r fits it only when the base is 0. At base
    // 1 a rectangle 64 wide would stand for 128 pixels of level 0.
    if (!sourcePyramid || sourcePyramid->m_baseLevel == 0)
        for (const RectT<int>& rect : r.rects)
            m_pendingRegion.Include(rect);
    // FastUpdate writes into the base level, so the base has to move first. The smoothing flag is
    // also set before it, because FastUpdate sends the signals.
    moveBaseLevel(sourceBase);
    if constexpr (!std::is_same_v<Source, PixelPlane>) m_smooth = sourceLevel->isSmooth();
    if constexpr (std::is_same_v<Source, PixelPlane>)
        FastUpdate(source, r);
    else if (sourcePyramid)
        FastUpdate(*sourcePyramid, r);
    else
        FastUpdate(*sourceLevel, r);
    return true;
}

// A matching shape is updated in place and announces just what changed. Any other is built
// separately and swapped in, which sends Recreated; the old contents go when the local object
// ends.
DataPyramid& DataPyramid::operator=(const PixelPlane& plane)
{
    if (!assignInPlace(plane, nullptr, nullptr)) {
        DataPyramid fresh(plane);
        swap(fresh);
    }
    return *this;
}

DataPyramid& DataPyramid::operator=(const PyramidLevel& level)
{
    if (!assignInPlace(level, &level, nullptr)) {
        DataPyramid fresh(level);
        swap(fresh);
    }
    return *this;
}

DataPyramid& DataPyramid::operator=(const DataPyramid& other)
{
    if (&other == this) return *this;
    // Null when the other pyramid has no levels. It is then copied and swapped in, which leaves
    // this one empty as well.
    const PyramidLevel* sourceLevel =
        other.m_baseLevel < other.levelCount() ? &other.m_levels[other.m_baseLevel] : nullptr;
    if (!sourceLevel || !assignInPlace(*sourceLevel, sourceLevel, &other)) {
        DataPyramid fresh(other);
        swap(fresh);
    }
    return *this;
}

// A pyramid with one channel keeps that channel's id, and with equal size and type it is updated
// in place. With several channels, or none, the new channel replaces everything as a mask.
DataPyramid& DataPyramid::operator=(const DataChannel& channel)
{
    const ChannelSet e = m_levels.empty() ? ChannelSet() : m_levels[0].channelSet(3);
    if (e.count == 1) {
        const int k = *e.begin();
        if (pyramidSize(channel.size()) == m_levels[0].size() &&
            channel.type() == m_levels[0].channelType(0)) {
            tRegion<int> r;
            for (const RectT<int>& rect : m_levels[0].changedRegion().rects)
                r.Include(rect);
            // The comparison must come before FastUpdate, which replaces the very object compared
            // against.
            m_levels[0].m_channels[k]->fastAddDifferences(channel, r);
            for (const RectT<int>& rect : r.rects)
                m_pendingRegion.Include(rect);
            moveBaseLevel(0);
            FastUpdate(k, channel, r);
            return *this;
        }
        // An indexed pyramid keeps only 8-bit indices; another channel is
        // taken as a mask, as when the shapes have nothing in common.
        if (k == ChannelIndexed && channel.type() == ChannelTypeUInt8) {
            // Only the size differs here, so the palette and profile are kept for the new indices.
            DataPyramid fresh(channel, m_palette, m_profile);
            swap(fresh);
        } else if (k != ChannelIndexed) {
            DataPyramid fresh(channel, Channel(k));
            swap(fresh);
        } else {
            DataPyramid fresh(channel, ChannelMask);
            swap(fresh);
        }
        return *this;
    }
    DataPyramid fresh(channel, ChannelMask);
    swap(fresh);
    return *this;
}

// Two pyramids without levels count as equal, one with and one without do not. Unless level0 is
// set, each side is compared at its own base level, and the two may have different indices.
bool DataPyramid::fastIsClone(const DataPyramid& other, bool level0) const
{
    if (m_levels.empty() || other.m_levels.empty()) return m_levels.empty() && other.m_levels.empty();
    const PyramidLevel& a = m_levels[level0 ? 0 : m_baseLevel];
    const PyramidLevel& b = other.m_levels[level0 ? 0 : other.m_baseLevel];
    return a.fastIsClone(b);
}

// Clears out first, so earlier contents are lost. If only this pyramid has levels, its whole level
// 0 is reported; if it has none itself, the result is empty.
void DataPyramid::fastDifferent(const DataPyramid& other, tRegion<int>& out, bool level0) const
{
    out.SetEmpty();
    if (m_levels.empty() || other.m_levels.empty()) {
        if (!m_levels.empty()) out.Include(wholeRounded(m_levels[0]));
        return;
    }
    const PyramidLevel& a = m_levels[level0 ? 0 : m_baseLevel];
    const PyramidLevel& b = other.m_levels[level0 ? 0 : other.m_baseLevel];
    a.fastDifferent(b, out);
}

// A pyramid without levels fits any profile; otherwise level 0 decides for all.
bool isCompatible(const DataPyramid& pyramid, const ProfilePtr& profile)
{
    if (pyramid.levelCount() == 0) return true;
    return isCompatible(pyramid.level(0), profile);
}

void markMonotones(DataPyramid&, const RectT<int>&) {}
void markMonotones(DataPyramid&, const tRegion<int>&) {}
void markMonotones(DataPyramid&, const ChannelSet&, const RectT<int>&) {}
void markMonotones(DataPyramid&, const ChannelSet&, const tRegion<int>&) {}

} // namespace DataStorage
} // namespace Qorva
