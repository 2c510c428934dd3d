// The pixel plane: its slot table under a spinlock, the two stages of
// copy-on-write (channel objects here, tiles in the channel) and the cheap
// comparisons by identity.
#include "color/planes/PixelPlane.h"

#include "color/planes/DataPyramid.h"
#include "color/planes/PyramidLevel.h"
#include "pixels/base/SwapMembers.h"
#include "pixels/store/DataChannel.h"

#include <functional>
#include <mutex>
#include <stdexcept>

namespace Qorva {
namespace DataStorage {

namespace {

using Guard = std::lock_guard<SpinLock>;

// Two-plane operations take the locks in address order, so that two threads
// working on the same pair in opposite roles cannot block each other.
class PairGuard
{
public:
    // The same lock may be passed for both arguments; it is then locked once and unlocked once.
    PairGuard(SpinLock& a, SpinLock& b) : m_first(&a), m_second(&b)
    {
        // std::less gives a total order even for pointers into unrelated objects, which the
        // built-in comparison does not promise.
        if (std::less<SpinLock*>()(m_second, m_first)) std::swap(m_first, m_second);
        m_first->lock();
        if (m_second != m_first) m_second->lock();
    }
    ~PairGuard()
    {
        if (m_second != m_first) m_second->unlock();
        m_first->unlock();
    }
    PairGuard(const PairGuard&) = delete;
    PairGuard& operator=(const PairGuard&) = delete;

private:
    SpinLock* m_first;
    SpinLock* m_second;
};

// Methods that take an id test it here before indexing m_channels, so an id out of range ends in
// false, null, zero or no action instead of an exception.
bool validId(int id)
{
    return id >= 0 && id < ChannelIdCount;
}

// 1 gives 64, 64 stays 64 and 65 gives 128; zero stays zero.
int roundUpToTile(int v)
{
    return (v + 63) / 64 * 64;
}

} // namespace

PixelPlane::PixelPlane() = default;

// Copies only the channel pointers, so both planes share the channel objects until one asks for
// write access. The new plane has a lock of its own; the other's is held so that its slots, count
// and common type are read as one state.
PixelPlane::PixelPlane(const PixelPlane& other)
    : RefCounted(other), m_width(other.m_width), m_height(other.m_height), m_tilesAcross(other.m_tilesAcross),
      m_tilesDown(other.m_tilesDown), m_palette(other.m_palette), m_profile(other.m_profile)
{
    Guard g(other.m_tableLock);
    m_channelCount = other.m_channelCount;
    m_commonType = other.m_commonType;
    for (int i = 0; i < ChannelIdCount; ++i)
        m_channels[i] = other.m_channels[i];
}

PixelPlane::PixelPlane(const ChannelSet& channels, int type, const SizeT<int>& size,
                       const ProfilePtr& profile)
    : m_profile(profile)
{
    // The size must be set before channels are added, because addChannelLocked creates each one
    // with size().
    setSize(size);
    m_commonType = type;
    Guard g(m_tableLock);
    for (Channel id : channels)
        addChannelLocked(id, type);
}

PixelPlane::PixelPlane(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile)
    : m_profile(profile)
{
    setSize(size);
    Guard g(m_tableLock);
    for (int p = 0; p < format.count; ++p)
        if (format.descriptors[p].channel != ChannelNone)
            addChannelLocked(format.descriptors[p].channel, format.descriptors[p].type);
}

PixelPlane::PixelPlane(const DataPalettePtr& palette, const SizeT<int>& size, const ProfilePtr& profile)
    : m_palette(palette), m_profile(profile)
{
    setSize(size);
    m_commonType = ChannelTypeUInt8;
    Guard g(m_tableLock);
    addChannelLocked(ChannelIndexed, ChannelTypeUInt8);
}

PixelPlane::PixelPlane(const DataChannel& channel, const DataPalettePtr& palette, const ProfilePtr& profile)
    : m_palette(palette), m_profile(profile)
{
    setSize(channel.size());
    m_commonType = channel.type();
    Guard g(m_tableLock);
    addChannelLocked(ChannelIndexed, channel);
}

PixelPlane::PixelPlane(const DataChannel& channel, Channel id)
{
    setSize(channel.size());
    m_commonType = channel.type();
    Guard g(m_tableLock);
    addChannelLocked(id, channel);
}

// Takes over the level's channel objects by reference rather than copying them. While the level
// still holds them their reference count is above one, so the first channelReadWrite here makes a
// private copy and leaves the level alone.
PixelPlane::PixelPlane(const PyramidLevel& level) : m_palette(level.palette()), m_profile(level.profile())
{
    setSize(level.size());
    m_channelCount = level.channelCount();
    m_commonType = level.channelType(0);
    const RectT<int> whole = level.bounds();
    for (int id = 0; id < PyramidLevel::ChannelSlots; ++id) {
        if (!level.hasChannel(id)) continue;
        level.channelReadOnly(whole, id);
        m_channels[id] = level.sharedChannel(id);
    }
}

PixelPlane::PixelPlane(const DataPyramid& pyramid)
{
    // A pyramid without levels gives the same result as a default-constructed plane, without
    // palette or profile.
    if (pyramid.levelCount() == 0) return;
    const PyramidLevel& level = pyramid.level(0);
    m_palette = pyramid.palette();
    m_profile = pyramid.profile();
    setSize(level.size());
    const RectT<int> whole = level.bounds();
    Guard g(m_tableLock);
    m_channelCount = level.channelCount();
    m_commonType = level.channelType(0);
    for (int id = 0; id < PyramidLevel::ChannelSlots; ++id) {
        if (!level.hasChannel(id)) continue;
        level.channelReadOnly(whole, id);
        m_channels[id] = level.sharedChannel(id);
    }
}

// Releases the channels from the last slot to the first, then the profile, then the palette,
// instead of leaving the order to the member declarations.
PixelPlane::~PixelPlane()
{
    for (int i = ChannelIdCount - 1; i >= 0; --i)
        m_channels[i].reset();
    m_profile.reset();
    m_palette.reset();
}

PixelPlane& PixelPlane::operator=(const PixelPlane& other)
{
    if (&other != this) {
        // The copy is complete before anything here changes, so an exception while copying leaves
        // this plane as it was. After the swap the copy holds the old channels and releases them
        // once the locks are free.
        PixelPlane copy(other);
        swap(copy);
    }
    return *this;
}

PixelPlane& PixelPlane::operator=(const PyramidLevel& level)
{
    PixelPlane copy(level);
    swap(copy);
    return *this;
}

PixelPlane& PixelPlane::operator=(const DataPyramid& pyramid)
{
    PixelPlane copy(pyramid);
    swap(copy);
    return *this;
}

void PixelPlane::setSize(const SizeT<int>& size)
{
    // Checked before any channel is made, so that a refused size leaves no
    // half-built plane behind.
    if (!DataChannel::sizeFits(size)) throw std::length_error("PixelPlane size out of range");
    m_width = size.width;
    m_height = size.height;
    // A partly covered tile counts as a whole one: a width of 65 gives 128 / 64 = 2 tiles, a width
    // of 64 gives 127 / 64 = 1.
    m_tilesAcross = (m_width + 63) / 64;
    m_tilesDown = (m_height + 63) / 64;
}

bool PixelPlane::hasChannel(int id) const
{
    if (!validId(id)) return false;
    Guard g(m_tableLock);
    return bool(m_channels[id]);
}

// The returned pointer carries no reference and the lock is released on return, so it is good only
// while the plane or another holder keeps the channel. Use sharedChannel to keep it alive
// independently.
const DataChannel* PixelPlane::channelReadOnly(int id) const
{
    if (!validId(id)) return nullptr;
    Guard g(m_tableLock);
    return m_channels[id].get();
}

// The rectangle is ignored because a plane's channels are held whole; callers can use the same
// form of call as for a PyramidLevel.
const DataChannel* PixelPlane::channelReadOnly(const RectT<int>&, int id) const
{
    return channelReadOnly(id);
}

DataChannelPtr PixelPlane::sharedChannel(int id) const
{
    if (!validId(id)) return DataChannelPtr();
    Guard g(m_tableLock);
    return m_channels[id];
}

int PixelPlane::channelType(int id) const
{
    if (!validId(id)) return 0;
    Guard g(m_tableLock);
    // Id 0 asks for the type shared by the channels, which is 0 when they differ or when there are
    // none. For other ids 0 means the slot is empty.
    if (id == 0) return m_commonType;
    return m_channels[id] ? m_channels[id]->type() : 0;
}

int PixelPlane::colorChannelType() const
{
    Guard g(m_tableLock);
    // A nonzero common type already answers the question; only mixed or empty planes need the scan
    // of the table.
    if (m_commonType != 0) return m_commonType;
    return commonColorChannelType(m_channels);
}

ChannelSet PixelPlane::channelSet(int filter) const
{
    ChannelSet present;
    {
        Guard g(m_tableLock);
        // Starts at 1 because id 0 stands for the common type in channelType and is not reported
        // as a channel.
        for (int id = 1; id < ChannelIdCount; ++id)
            if (m_channels[id]) present |= ChannelSet(1, id);
    }
    return present.filter(filter);
}

PixelFormat PixelPlane::pixelFormat(int filter) const
{
    // channelSet takes the table lock itself, so it has to run before the guard below. A channel
    // could be dropped between the two locks, which is why each slot is tested again in the loop.
    const ChannelSet set = channelSet(filter);
    PixelFormat format;
    Guard g(m_tableLock);
    for (Channel id : set)
        if (m_channels[id]) format.addChannel(id, ChannelType(m_channels[id]->type()));
    return format;
}

// Compares tile grids, not pixel sizes: channels 65 and 128 pixels wide both have two tiles across
// and both pass in a plane of either width. The stored count must also match the occupied slots.
bool PixelPlane::check() const
{
    int count = 0;
    for (int id = 0; id < ChannelIdCount; ++id) {
        if (!m_channels[id]) continue;
        ++count;
        if (m_channels[id]->tilesAcross() != m_tilesAcross || m_channels[id]->tilesDown() != m_tilesDown)
            return false;
    }
    return count == m_channelCount;
}

// The profiles are compared first and need no table lock. After that, both planes must fill the
// same slots, and each pair of channels must pass the channel's own quick test.
bool PixelPlane::fastIsClone(const PixelPlane& other) const
{
    if (m_profile != other.m_profile) return false;
    if (&other == this) return true;
    PairGuard g(m_tableLock, other.m_tableLock);
    for (int id = 0; id < ChannelIdCount; ++id) {
        const DataChannel* a = m_channels[id].get();
        const DataChannel* b = other.m_channels[id].get();
        if (bool(a) != bool(b)) return false;
        if (a && !a->fastIsClone(*b)) return false;
    }
    return true;
}

void PixelPlane::fastDifferent(const PixelPlane& other, tRegion<int>& out) const
{
    // Differences are reported in whole tiles, so the full area is rounded up too: a plane of 100
    // by 30 gives 128 by 64.
    const RectT<int> whole(0, 0, roundUpToTile(m_width), roundUpToTile(m_height));
    out.SetEmpty();
    if (m_profile != other.m_profile) {
        out.Include(whole);
        return;
    }
    if (&other == this) return;
    PairGuard g(m_tableLock, other.m_tableLock);
    for (int id = 0; id < ChannelIdCount; ++id) {
        const DataChannel* a = m_channels[id].get();
        const DataChannel* b = other.m_channels[id].get();
        if (bool(a) != bool(b)) {
            // A channel present on one side only makes everything different. The pieces collected
            // so far are replaced by the whole area, and no later channel could add to it.
            out.SetEmpty();
            out.Include(whole);
            return;
        }
        if (a) a->fastAddDifferences(*b, out);
    }
}

// The caller holds m_tableLock. An existing channel of the same type is kept with its contents,
// one of another type is replaced by a converted copy, and an empty slot gets a new channel of the
// plane's size.
void PixelPlane::addChannelLocked(int id, int type)
{
    if (!validId(id)) return;
    DataChannelPtr& slot = m_channels[id];
    if (slot && slot->type() == type) return;
    if (slot) {
        slot = DataChannelPtr(new DataChannel(*slot, type));
    } else {
        slot = DataChannelPtr(new DataChannel(size(), type));
        ++m_channelCount;
    }
    // The first channel decides the common type. With one channel of type A present, adding one of
    // type B makes the count 2 and the common type 0, meaning mixed.
    if (m_channelCount == 1)
        m_commonType = type;
    else if (type != m_commonType)
        m_commonType = 0;
}

void PixelPlane::addChannelLocked(int id, const DataChannel& channel)
{
    if (!validId(id)) return;
    // Built before the slot or the count is touched, so a failed copy leaves the table unchanged.
    DataChannelPtr fresh(new DataChannel(channel));
    if (!m_channels[id]) ++m_channelCount;
    m_channels[id] = fresh;
    if (m_channelCount == 1) {
        m_commonType = channel.type();
        // A channel that is the only one also sets the plane's size; with others present the plane
        // keeps the size it has.
        setSize(channel.size());
    } else if (channel.type() != m_commonType) {
        m_commonType = 0;
    }
}

void PixelPlane::addChannel(int id, int type)
{
    Guard g(m_tableLock);
    addChannelLocked(id, type);
}

void PixelPlane::addChannel(int id, const DataChannel& channel)
{
    Guard g(m_tableLock);
    addChannelLocked(id, channel);
}

// The caller holds m_tableLock. The result is the type all channels from id 1 up agree on, or 0 at
// the first disagreement or when there are none.
void PixelPlane::recomputeCommonTypeLocked()
{
    m_commonType = 0;
    for (int id = 1; id < ChannelIdCount; ++id) {
        if (!m_channels[id]) continue;
        if (m_commonType == 0) {
            m_commonType = m_channels[id]->type();
        } else if (m_commonType != m_channels[id]->type()) {
            m_commonType = 0;
            return;
        }
    }
}

void PixelPlane::dropChannel(int id)
{
    if (!validId(id)) return;
    // Declared before the guard, so it is destroyed after the unlock: a channel whose last
    // reference goes here is freed outside the spinlock.
    DataChannelPtr old;
    Guard g(m_tableLock);
    if (m_channels[id]) {
        --m_channelCount;
        old.swap(m_channels[id]);
    }
    if (m_channelCount == 0)
        m_commonType = 0;
    else if (m_commonType == 0)
        recomputeCommonTypeLocked();
}

bool PixelPlane::setDataType(int type, bool convert)
{
    bool completed = true;
    Guard g(m_tableLock);
    for (int id = 0; id < ChannelIdCount; ++id) {
        DataChannelPtr& slot = m_channels[id];
        if (!slot || slot->type() == type) continue;
        // A channel is changed only when both its type and the requested one are negative codes;
        // otherwise it stays as it is. Such a skip makes the result false only if convert was
        // asked for.
        if (type >= 0 || slot->type() >= 0) {
            completed = false;
            continue;
        }
        if (convert)
            slot = DataChannelPtr(new DataChannel(*slot, type));
        else
            slot = DataChannelPtr(new DataChannel(size(), type));
    }
    recomputeCommonTypeLocked();
    return completed || !convert;
}

// Only the slot's pointer changes hands: the caller's variable receives the former channel, while
// the count, common type and size stay as they were.
void PixelPlane::swapChannel(int id, DataChannelPtr& channel)
{
    if (!validId(id)) return;
    Guard g(m_tableLock);
    m_channels[id].swap(channel);
}

DataChannel* PixelPlane::channelReadWrite(int id)
{
    if (!validId(id)) return nullptr;
    Guard g(m_tableLock);
    DataChannelPtr& slot = m_channels[id];
    // The first stage of copy-on-write. After a plane is copied, each channel has a count of 2;
    // the first writer gets a new object, the old one drops to 1, and the other plane can then
    // write in place. A handle from sharedChannel counts as a holder too.
    if (slot && slot->refCount() > 1) slot = DataChannelPtr(new DataChannel(*slot));
    return slot.get();
}

DataChannel* PixelPlane::channelReadWrite(const RectT<int>&, int id)
{
    return channelReadWrite(id);
}

DataChannel* PixelPlane::channelWriteOnly(int id)
{
    if (!validId(id)) return nullptr;
    Guard g(m_tableLock);
    DataChannelPtr& slot = m_channels[id];
    // A shared channel is replaced by a new one of the same size and type without its contents,
    // which saves the copy. The caller must therefore write every pixel it wants defined.
    if (slot && slot->refCount() > 1) slot = DataChannelPtr(new DataChannel(slot->size(), slot->type()));
    return slot.get();
}

DataChannel* PixelPlane::channelWriteOnly(const RectT<int>& rect, int id)
{
    // Contents may be dropped only when the whole plane will be written; for a smaller rectangle
    // the pixels around it must survive, so it takes the copying path.
    if (rect == bounds()) return channelWriteOnly(id);
    return channelReadWrite(id);
}

void PixelPlane::setProfile(const ProfilePtr& profile)
{
    m_profile = profile; // SmartPtr assignment does nothing for the same object
}

void PixelPlane::setPalette(const DataPalettePtr& palette)
{
    // A palette that does not differ from the current one is not taken over, so the plane keeps
    // its present palette object.
    if (!paletteDiffers(m_palette.get(), palette.get())) return;
    m_palette = palette;
}

// Builds the resized channels in a second plane and swaps at the end, so an exception on the way
// leaves this plane unchanged.
void PixelPlane::resize(const SizeT<int>& newSize, bool keepData)
{
    PixelPlane fresh;
    {
        Guard g(m_tableLock);
        fresh.setSize(newSize);
        fresh.m_commonType = m_commonType;
        fresh.m_channelCount = m_channelCount;
        fresh.m_palette = m_palette;
        fresh.m_profile = m_profile;
        for (int id = 0; id < ChannelIdCount; ++id) {
            if (!m_channels[id]) continue;
            if (keepData) {
                fresh.m_channels[id] = m_channels[id];
                // The assignment above makes the channel shared, so channelReadWrite clones it
                // first and the resize never touches this plane's own channel. It locks the new
                // plane's table, not the one held here.
                fresh.channelReadWrite(id)->resize(newSize, true);
            } else {
                fresh.m_channels[id] = DataChannelPtr(new DataChannel(newSize, m_channels[id]->type()));
            }
        }
    }
    // Outside the guarded block because swap takes this plane's lock again.
    swap(fresh);
}

// Each plane keeps its own lock; everything else it holds is listed by hand. A new data member
// must be added to this list, or assignment and resize, which both end here, will lose it.
void PixelPlane::swap(PixelPlane& other)
{
    if (&other == this) return;
    PairGuard g(m_tableLock, other.m_tableLock);
    SwapMembers(*this, other, &PixelPlane::m_width, &PixelPlane::m_height, &PixelPlane::m_tilesAcross,
                &PixelPlane::m_tilesDown, &PixelPlane::m_channelCount, &PixelPlane::m_commonType,
                &PixelPlane::m_palette, &PixelPlane::m_profile, &PixelPlane::m_channels);
}

// The results are ICC colour space signatures, four characters padded with blanks. Indexed pixels
// ask for RGB like plain RGB ones, and 0 means that no profile space fits the channels.
unsigned int requiredProfileSpace(const ChannelSet& channels)
{
    switch (channels.colorSpace()) {
    case ColorSpaceGray:
        return CMM::Sig('G', 'R', 'A', 'Y');
    case ColorSpaceRGB:
    case ColorSpaceIndexed:
        return CMM::Sig('R', 'G', 'B', ' ');
    case ColorSpaceCMYK:
        return CMM::Sig('C', 'M', 'Y', 'K');
    case ColorSpaceLab:
        return CMM::Sig('L', 'a', 'b', ' ');
    default:
        return 0;
    }
}

bool isCompatible(const PixelPlane& plane, const ProfilePtr& profile)
{
    // An empty plane goes with any profile, and a missing profile goes with any plane.
    if ((plane.width() == 0 && plane.height() == 0) || !profile) return true;
    const unsigned int needed = requiredProfileSpace(plane.channelSet(7));
    // Without the test for 0, a channel set that has no matching space would depend on what the
    // profile happens to report.
    return needed != 0 && profile->ColorSpace() == needed;
}

void markMonotones(PixelPlane&, const RectT<int>&) {}
void markMonotones(PixelPlane&, const tRegion<int>&) {}
void markMonotones(PixelPlane&, const ChannelSet&, const RectT<int>&) {}
void markMonotones(PixelPlane&, const ChannelSet&, const tRegion<int>&) {}

} // namespace DataStorage
} // namespace Qorva
