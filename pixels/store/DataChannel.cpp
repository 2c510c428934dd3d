// The tiled channel: construction, the tile table and the tile cursors.
#include "pixels/store/DataChannel.h"

#include "pixels/convert/ConvertMemory.h"
#include "pixels/store/MonotoneCache.h"
#include "pixels/store/TileGrid.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace Qorva {
namespace DataStorage {

namespace {

constexpr int Side = DataChannel::TileSide;
// Stands for the value with all bits zero, long enough for any element size.
const unsigned char ZeroValue[128] = {};

std::size_t tileBytes(int elementSize)
{
    return static_cast<std::size_t>(elementSize) * TileDescriptor::TileElements;
}

// The lazy test: the last k elements hold one value and the first k hold it too.
bool endsLookMonotone(const unsigned char* data, int elementSize)
{
    int k = Side / elementSize;
    if (k < 4) k = 3;
    const std::size_t run = static_cast<std::size_t>(k) * elementSize;
    const unsigned char* last = data + tileBytes(elementSize) - run;
    return std::memcmp(last + elementSize, last, run - elementSize) == 0 &&
           std::memcmp(data + elementSize, data, run - elementSize) == 0 &&
           std::memcmp(data, last, elementSize) == 0;
}

// The index (row by row in the tile) of the first element of area (tile
// coordinates) that differs from the elementSize bytes at value; -1 when
// they all equal it.
int firstDiffering(const unsigned char* data, int elementSize, const RectT<int>& area,
                   const unsigned char* value)
{
    if (area.isEmpty()) return -1;
    const std::size_t s = static_cast<std::size_t>(elementSize);
    const std::size_t rowBytes = s * static_cast<std::size_t>(area.width());
    TileDescriptor::countChecked(static_cast<std::size_t>(area.width()) *
                                 static_cast<std::size_t>(area.height()));
    for (int y = area.top; y < area.bottom; ++y) {
        const unsigned char* row = data + (static_cast<std::size_t>(y) * Side + area.left) * s;
        if (std::memcmp(row, value, s) != 0) return y * Side + area.left;
        if (std::memcmp(row + s, row, rowBytes - s) == 0) continue;
        for (int x = 1; x < area.width(); ++x)
            if (std::memcmp(row + static_cast<std::size_t>(x) * s, value, s) != 0)
                return y * Side + area.left + x;
    }
    return -1;
}

// Whether the visible elements (tile coordinates from the tile's corner)
// all hold element 0's value; otherwise witness names one that does not,
// the last visible one where it can, as a writer going down the tile
// reaches it last.
bool visibleMonotone(const unsigned char* data, int elementSize, const RectT<int>& visible, int& witness)
{
    const std::size_t s = static_cast<std::size_t>(elementSize);
    const int last = (visible.bottom - 1) * Side + visible.right - 1;
    if (std::memcmp(data + static_cast<std::size_t>(last) * s, data, s) != 0) {
        witness = last;
        return false;
    }
    witness = firstDiffering(data, elementSize, visible, data);
    return witness < 0;
}

std::uint64_t nextSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return serial.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Releases runs of references to one tile in one step each and destroys the
// tiles left without references a batch at a time, so that a table dropped
// whole gives its private tiles back a chunk of memory at a time.
class TileReleaser
{
public:
    TileReleaser() = default;
    TileReleaser(const TileReleaser&) = delete;
    TileReleaser& operator=(const TileReleaser&) = delete;
    ~TileReleaser() { flush(); }

    void release(TileDescriptor* t, std::uint32_t references)
    {
        if (!t->dropRefs(references)) return;
        m_dead[m_count++] = t;
        if (m_count == Batch) flush();
    }

private:
    static constexpr int Batch = 64;

    void flush()
    {
        TileDescriptor::destroyMany(m_dead, m_count);
        m_count = 0;
    }

    TileDescriptor* m_dead[Batch];
    int m_count = 0;
};

} // namespace

DataChannel::DataChannel()
{
    startLineage(nullptr);
}

DataChannel::DataChannel(const SizeT<int>& size, int type)
{
    weigh(size, type);
    makeTiles(size, type, nullptr);
}

void DataChannel::weigh(const SizeT<int>& size, int type)
{
    // Before the table is made: a refused channel allocates nothing. The
    // sides are checked by makeTiles; a size that fails them weighs nothing.
    if (!sizeFits(size)) return;
    const std::uint64_t elements =
        std::uint64_t(std::max(size.width, 0)) * std::uint64_t(std::max(size.height, 0));
    m_weight = MemoryBudget::Require(elements * std::uint64_t(DataStorage::elementSize(type)));
}

DataChannel::DataChannel(const SizeT<int>& size, int type, const void* value)
{
    makeTiles(size, type, value);
}

bool DataChannel::sizeFits(const SizeT<int>& size)
{
    const long long limit = std::numeric_limits<int>::max();
    const long long width = std::max(size.width, 0), height = std::max(size.height, 0);
    if (width > limit - (Side - 1) || height > limit - (Side - 1)) return false;
    const long long across = (width + Side - 1) / Side, down = (height + Side - 1) / Side;
    return across * down <= limit;
}

void DataChannel::startLineage(const DataChannel* base)
{
    m_serial = nextSerial();
    m_changes = 0;
    m_baseSerial = base ? base->m_serial : 0;
    m_baseChanges = base ? base->m_changes : 0;
    m_written.clear();
    m_writtenBits.clear();
}

bool DataChannel::derivedFrom(const DataChannel& base) const
{
    return m_baseSerial != 0 && m_baseSerial == base.m_serial && m_baseChanges == base.m_changes;
}

void DataChannel::listWritten(int i) noexcept
{
    if (m_baseSerial == 0) return;
    // Beyond an eighth of the table a look at every entry costs about what
    // keeping the list does.
    const std::size_t limit = std::max<std::size_t>(64, m_tiles.size() / 8);
    const std::uint64_t bit = std::uint64_t(1) << (i & 63);
    try {
        if (m_writtenBits.empty()) m_writtenBits.assign((m_tiles.size() + 63) / 64, 0);
        std::uint64_t& word = m_writtenBits[static_cast<std::size_t>(i) >> 6];
        if (word & bit) return;
        if (m_written.size() < limit) {
            m_written.push_back(i);
            word |= bit;
            return;
        }
    } catch (const std::bad_alloc&) {
    }
    m_baseSerial = 0;
    m_written.clear();
    m_writtenBits.clear();
}

void DataChannel::installTile(int i, TilePtr& tile)
{
    std::lock_guard<SpinLock> guard(m_tableLock);
    noteWritten(i);
    m_tiles[i].swap(tile);
}

void DataChannel::makeTiles(const SizeT<int>& size, int type, const void* value)
{
    const int es = DataStorage::elementSize(type);
    if (es == 0) throw std::runtime_error("DataChannel with element size = 0");
    // Tile counts and tile coordinates are ints everywhere; a size read from
    // a damaged file must not wrap them.
    if (!sizeFits(size)) throw std::length_error("DataChannel size out of range");
    m_type = type;
    m_elementSize = es;
    m_width = std::max(size.width, 0);
    m_height = std::max(size.height, 0);
    startLineage(nullptr);
    if (m_width == 0 || m_height == 0) {
        m_tilesAcross = m_tilesDown = 0;
        return;
    }
    m_tilesAcross = tilesCovering(m_width);
    m_tilesDown = tilesCovering(m_height);
    TilePtr shared;
    MonotoneCache::getMonotone(shared, es, value);
    // The shared tile's references are counted once for the whole table,
    // not one atomic step per entry.
    const std::size_t count = static_cast<std::size_t>(m_tilesAcross) * m_tilesDown;
    std::vector<TilePtr> tiles(count);
    shared->addRefs(static_cast<std::uint32_t>(count));
    for (TilePtr& entry : tiles)
        entry.adopt(shared.get());
    m_tiles.swap(tiles);
}

DataChannel::DataChannel(const DataChannel& other)
    : RefCounted(other), m_type(other.m_type), m_elementSize(other.m_elementSize), m_width(other.m_width),
      m_height(other.m_height), m_tilesAcross(other.m_tilesAcross), m_tilesDown(other.m_tilesDown)
{
    // A reader of the source on another thread may merge a tile into the
    // shared tile of its value meanwhile, which replaces the table entry:
    // the entries are taken under the table lock, allocated before it.
    m_tiles.reserve(static_cast<std::size_t>(m_tilesAcross) * m_tilesDown);
    std::lock_guard<SpinLock> guard(other.m_tableLock);
    m_tiles.assign(other.m_tiles.begin(), other.m_tiles.end());
    startLineage(&other);
}

DataChannel::DataChannel(const DataChannel& other, int type) : RefCounted(other)
{
    const int es = DataStorage::elementSize(type);
    if (es == 0) throw std::runtime_error("DataChannel with element size = 0");
    if (type == other.m_type) {
        m_type = other.m_type;
        m_elementSize = other.m_elementSize;
        m_width = other.m_width;
        m_height = other.m_height;
        m_tilesAcross = other.m_tilesAcross;
        m_tilesDown = other.m_tilesDown;
        std::lock_guard<SpinLock> guard(other.m_tableLock);
        m_tiles = other.m_tiles;
        startLineage(&other);
        return;
    }
    weigh(other.size(), type);
    makeTiles(other.size(), type, nullptr);
    unsigned char value[128];
    unsigned char converted[128];
    for (int i = 0; i < tileCount(); ++i) {
        if (other.tileMonotoneValue(i, value)) {
            if (convertMemory(converted, value, m_type, other.m_type, 1)) tileFill(i, converted);
            continue;
        }
        TilePtr fresh = allocTile();
        installTile(i, fresh);
        TileReadOnly source(&other, i);
        TileReadWrite target(this, i, TileReadWrite::LazyMonotone);
        // An unsupported pair of types leaves zeros rather than uninitialised memory.
        if (!convertMemory(target.data(), source.data(), m_type, other.m_type, TileDescriptor::TileElements))
            std::memset(target.data(), 0, tileBytes(m_elementSize));
    }
}

DataChannel& DataChannel::operator=(const DataChannel& other)
{
    if (this != &other) {
        DataChannel copy(other);
        swap(copy);
    }
    return *this;
}

DataChannel::~DataChannel()
{
    // Runs of one tile (the zero tile of a new channel, a fill's tile) give
    // their references back in one step.
    const std::size_t count = m_tiles.size();
    TileReleaser releaser;
    std::size_t k = 0;
    while (k < count) {
        TileDescriptor* t = m_tiles[k].detach();
        std::size_t run = 1;
        while (k + run < count && m_tiles[k + run].get() == t) {
            m_tiles[k + run].detach();
            ++run;
        }
        if (t) releaser.release(t, static_cast<std::uint32_t>(run));
        k += run;
    }
}

RectT<int> DataChannel::tileRect(int i) const
{
    const int x = (i % m_tilesAcross) * Side;
    const int y = (i / m_tilesAcross) * Side;
    return RectT<int>(x, y, x + Side, y + Side);
}

void DataChannel::swap(DataChannel& other)
{
    if (this == &other) return;
    SpinLockPair guard(m_tableLock, other.m_tableLock);
    std::swap(m_type, other.m_type);
    std::swap(m_elementSize, other.m_elementSize);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_tilesAcross, other.m_tilesAcross);
    std::swap(m_tilesDown, other.m_tilesDown);
    m_tiles.swap(other.m_tiles);
    std::swap(m_weight, other.m_weight);
    std::swap(m_serial, other.m_serial);
    std::swap(m_changes, other.m_changes);
    std::swap(m_baseSerial, other.m_baseSerial);
    std::swap(m_baseChanges, other.m_baseChanges);
    m_written.swap(other.m_written);
    m_writtenBits.swap(other.m_writtenBits);
}

void DataChannel::resize(const SizeT<int>& newSize, bool keep)
{
    DataChannel fresh(newSize, m_type);
    if (keep) {
        const int across = std::min(m_tilesAcross, fresh.m_tilesAcross);
        const int down = std::min(m_tilesDown, fresh.m_tilesDown);
        for (int r = 0; r < down; ++r) {
            for (int c = 0; c < across; ++c)
                fresh.m_tiles[static_cast<std::size_t>(r) * fresh.m_tilesAcross + c] =
                    coalesced(r * m_tilesAcross + c);
        }
        // Kept edge tiles bring their padding along; where it becomes part of
        // the channel it must read 0 like every other new element. Padding
        // that already reads 0 keeps the tile shared.
        const RectT<int> kept(0, 0, std::min(m_width, fresh.m_width), std::min(m_height, fresh.m_height));
        const RectT<int> keptTiles(0, 0, across * Side, down * Side);
        const RectT<int> strips[2] = {RectT<int>(kept.right, 0, fresh.m_width, kept.bottom),
                                      RectT<int>(0, kept.bottom, fresh.m_width, fresh.m_height)};
        unsigned char value[128];
        for (const RectT<int>& strip : strips) {
            const RectT<int> exposed = strip & keptTiles;
            for (int r = exposed.top / Side; r < tilesCovering(exposed.bottom); ++r) {
                for (int c = exposed.left / Side; c < tilesCovering(exposed.right); ++c) {
                    const RectT<int> part =
                        exposed & RectT<int>(c * Side, r * Side, c * Side + Side, r * Side + Side);
                    if (part.isEmpty()) continue;
                    if (fresh.isMonotone(part, value) &&
                        std::all_of(value, value + m_elementSize, [](unsigned char b) { return b == 0; }))
                        continue;
                    fresh.fillRect(part, nullptr);
                }
            }
        }
    }
    swap(fresh);
}

void DataChannel::replaceTile(int i, TilePtr& tile, const TileDescriptor* expected) const
{
    std::lock_guard<SpinLock> guard(m_tableLock);
    if (!expected || m_tiles[i].get() == expected) m_tiles[i].swap(tile);
}

TileDescriptor* DataChannel::acquireCoalesced(int i) const
{
    TileDescriptor* t;
    int state;
    {
        std::lock_guard<SpinLock> guard(m_tableLock);
        t = m_tiles[i].get();
        t->retain();
        state = t->rawMonotoneState();
    }
    if (state != TileDescriptor::Unknown) return t;
    // Settling may read the tile back from the swap file: done outside the table lock.
    if (t->monotoneState() != TileDescriptor::FoundMonotone) return t;
    TilePtr merged(t);
    MonotoneCache::cacheMonotone(merged, m_elementSize);
    TileDescriptor* shared = merged.get();
    if (shared == t) return t; // registered as the shared tile of its value
    shared->retain();
    replaceTile(i, merged, t);
    merged.reset();
    t->unretain();
    return shared;
}

DataChannel::TilePtr DataChannel::coalesced(int i) const
{
    TileDescriptor* t = acquireCoalesced(i);
    TilePtr result(t);
    t->unretain();
    return result;
}

bool DataChannel::tileMonotoneValue(int i, void* out) const
{
    TileDescriptor* t = acquireCoalesced(i);
    const bool monotone = t->rawMonotoneState() != TileDescriptor::NotMonotone;
    if (monotone && out) t->getMonotoneValue(out);
    t->unretain();
    return monotone;
}

bool DataChannel::isTileMonotone(int i) const
{
    return tileMonotoneValue(i, nullptr);
}

void DataChannel::getTileMonotoneValue(int i, void* out) const
{
    TileDescriptor* t = acquireCoalesced(i);
    t->getMonotoneValue(out);
    t->unretain();
}

TileDescriptor* DataChannel::pointer_by_number(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_tiles.size())
        throw std::out_of_range("DataChannel::pointer_by_number: tile index out of range");
    return m_tiles[i].get();
}

DataChannel::TilePtr DataChannel::allocTile() const
{
    return TilePtr(new TileDescriptor(m_elementSize));
}

void DataChannel::allocTiles(int count, TilePtr* out) const
{
    if (count <= 0) return;
    std::vector<TileDescriptor*> made(static_cast<std::size_t>(count));
    TileDescriptor::createMany(m_elementSize, count, made.data());
    for (int i = 0; i < count; ++i)
        out[i] = made[static_cast<std::size_t>(i)];
}

int DataChannel::sharedTileCount(int first, int count) const
{
    first = std::max(first, 0);
    const int last = std::min(first + std::max(count, 0), tileCount());
    int shared = 0;
    std::lock_guard<SpinLock> guard(m_tableLock);
    for (int i = first; i < last; ++i)
        shared += m_tiles[static_cast<std::size_t>(i)]->refCount() > 1;
    return shared;
}

void DataChannel::tileFill(int i, const void* value)
{
    TilePtr shared;
    MonotoneCache::getMonotone(shared, m_elementSize, value);
    installTile(i, shared);
}

void DataChannel::settleFillTile(const void* value, TilePtr& shared) const
{
    const unsigned char* v = value ? static_cast<const unsigned char*>(value) : ZeroValue;
    if (shared && shared->elementSize() == m_elementSize && shared->hasKnownMonotoneValue(v)) return;
    MonotoneCache::getMonotone(shared, m_elementSize, v);
}

void DataChannel::releaseTiles(TileDescriptor* const* tiles, int count)
{
    TileReleaser releaser;
    int k = 0;
    while (k < count) {
        int run = 1;
        while (k + run < count && tiles[k + run] == tiles[k])
            ++run;
        releaser.release(tiles[k], static_cast<std::uint32_t>(run));
        k += run;
    }
}

void DataChannel::tileFill(int i, const void* value, TilePtr& shared)
{
    tileFill(i, 1, value, shared);
}

void DataChannel::tileFill(int first, int count, const void* value, TilePtr& shared)
{
    settleFillTile(value, shared);
    TileDescriptor* const s = shared.get();
    constexpr int Batch = 64;
    TileDescriptor* old[Batch];
    for (int done = 0; done < count; done += Batch) {
        const int n = std::min(Batch, count - done);
        int replaced = 0;
        {
            std::lock_guard<SpinLock> guard(m_tableLock);
            TilePtr* entry = &m_tiles[static_cast<std::size_t>(first + done)];
            const bool listing = m_baseSerial != 0;
            for (int k = 0; k < n; ++k) {
                if (entry[k].get() == s) continue;
                if (listing) listWritten(first + done + k);
                old[replaced++] = entry[k].detach();
                entry[k].adopt(s);
            }
            m_changes += static_cast<std::uint64_t>(replaced);
            if (replaced) s->addRefs(static_cast<std::uint32_t>(replaced));
        }
        releaseTiles(old, replaced);
    }
}

bool DataChannel::peekTileMonotoneValue(int i, void* out) const
{
    if (m_elementSize > 4) return false;
    std::lock_guard<SpinLock> guard(m_tableLock);
    return m_tiles[i]->knownMonotoneValue(out);
}

std::uint32_t DataChannel::peekTileMonotoneValues(int first, int count, std::uint32_t* values,
                                                  std::uint32_t* notMonotone) const
{
    if (notMonotone) *notMonotone = 0;
    count = std::min({count, 32, tileCount() - first});
    if (m_elementSize > 4 || first < 0 || count <= 0) return 0;
    std::uint32_t mask = 0, settledNot = 0;
    std::lock_guard<SpinLock> guard(m_tableLock);
    for (int k = 0; k < count; ++k) {
        values[k] = 0;
        const TileDescriptor* t = m_tiles[static_cast<std::size_t>(first + k)].get();
        if (t->knownMonotoneWord(values[k]))
            mask |= std::uint32_t(1) << k;
        else if (t->rawMonotoneState() == TileDescriptor::NotMonotone)
            settledNot |= std::uint32_t(1) << k;
    }
    if (notMonotone) *notMonotone = settledNot;
    return mask;
}

void DataChannel::tileCopy(int i, const DataChannel& source, int j)
{
    // A repeated copy (the entry already refers to the settled source tile)
    // changes nothing: checked without touching any reference count. The
    // source does not change meanwhile, so its tile outlives the two looks.
    const TileDescriptor* wanted;
    int state;
    {
        std::lock_guard<SpinLock> guard(source.m_tableLock);
        wanted = source.m_tiles[j].get();
        state = wanted->rawMonotoneState();
    }
    if (state != TileDescriptor::Unknown) {
        std::lock_guard<SpinLock> guard(m_tableLock);
        if (m_tiles[i].get() == wanted) return;
    }
    TilePtr tile = source.coalesced(j);
    installTile(i, tile);
}

// Read cursor

DataChannel::TileReadOnly::TileReadOnly(const DataChannel* channel, int index)
    : m_channel(channel), m_index(index)
{
    open();
}

DataChannel::TileReadOnly::TileReadOnly(const TileReadOnly& other)
    : m_channel(other.m_channel), m_index(other.m_index), m_data(other.m_data),
      m_descriptor(other.m_descriptor)
{
    if (m_descriptor) m_descriptor->lock(TileDescriptor::LockRead);
}

DataChannel::TileReadOnly& DataChannel::TileReadOnly::operator=(const TileReadOnly& other)
{
    TileReadOnly copy(other);
    std::swap(m_channel, copy.m_channel);
    std::swap(m_index, copy.m_index);
    std::swap(m_data, copy.m_data);
    std::swap(m_descriptor, copy.m_descriptor);
    return *this;
}

DataChannel::TileReadOnly::~TileReadOnly()
{
    close();
}

bool DataChannel::TileReadOnly::valid() const
{
    return m_channel &&
           static_cast<unsigned int>(m_index) < static_cast<unsigned int>(m_channel->tileCount());
}

void DataChannel::TileReadOnly::open()
{
    if (!valid()) return;
    TileDescriptor* t = m_channel->acquireCoalesced(m_index);
    try {
        t->lock(TileDescriptor::LockRead);
    } catch (...) {
        t->unretain();
        throw;
    }
    t->unretain();
    m_descriptor = t;
    m_data = t->data();
}

void DataChannel::TileReadOnly::close()
{
    if (m_descriptor) {
        TileDescriptor* d = m_descriptor;
        m_descriptor = nullptr;
        m_data = nullptr;
        d->unlock(TileDescriptor::LockRead);
    }
}

void DataChannel::TileReadOnly::switchTo(int index)
{
    if (index == m_index) return;
    close();
    m_index =
        m_channel && static_cast<unsigned int>(index) < static_cast<unsigned int>(m_channel->tileCount())
            ? index
            : -1;
    open();
}

bool DataChannel::TileReadOnly::isMonotone()
{
    return m_descriptor && m_descriptor->monotoneState() != TileDescriptor::NotMonotone;
}

void DataChannel::TileReadOnly::getMonotoneValue(void* out)
{
    m_descriptor->getMonotoneValue(out);
}

// Write cursor

DataChannel::TileReadWrite::TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy)
    : m_channel(channel), m_index(index), m_strategy(strategy)
{
    if (valid()) prepareForWrite();
}

DataChannel::TileReadWrite::TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy,
                                          Contents contents)
    : m_channel(channel), m_index(index), m_strategy(strategy)
{
    if (valid()) prepareForWrite(contents);
}

DataChannel::TileReadWrite::TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy,
                                          Contents contents, TilePtr* spare)
    : m_channel(channel), m_index(index), m_strategy(strategy)
{
    if (valid()) prepareForWrite(contents, spare);
}

DataChannel::TileReadWrite::TileReadWrite(const TileReadWrite& other)
    : m_channel(other.m_channel), m_data(other.m_data), m_descriptor(other.m_descriptor),
      m_index(other.m_index), m_strategy(other.m_strategy), m_copied(true)
{
    other.m_copied = true;
    if (!m_descriptor) return;
    m_descriptor->lock(TileDescriptor::LockWrite);
    m_descriptor->countWriteOpen();
}

DataChannel::TileReadWrite& DataChannel::TileReadWrite::operator=(const TileReadWrite& other)
{
    TileReadWrite copy(other);
    std::swap(m_channel, copy.m_channel);
    std::swap(m_data, copy.m_data);
    std::swap(m_descriptor, copy.m_descriptor);
    std::swap(m_index, copy.m_index);
    std::swap(m_strategy, copy.m_strategy);
    std::swap(m_varied, copy.m_varied);
    std::swap(m_told, copy.m_told);
    std::swap(m_copied, copy.m_copied);
    std::swap(m_known, copy.m_known);
    return *this;
}

DataChannel::TileReadWrite::~TileReadWrite()
{
    done();
}

bool DataChannel::TileReadWrite::valid() const
{
    return m_channel &&
           static_cast<unsigned int>(m_index) < static_cast<unsigned int>(m_channel->tileCount());
}

unsigned char* DataChannel::TileReadWrite::prepareForWrite(Contents contents)
{
    return prepareForWrite(contents, nullptr);
}

unsigned char* DataChannel::TileReadWrite::prepareForWrite(Contents contents, TilePtr* spare)
{
    if (m_descriptor) return m_data;
    DataChannel& ch = *m_channel;
    TileDescriptor* t;
    bool shared;
    bool retained;
    {
        std::lock_guard<SpinLock> guard(ch.m_tableLock);
        t = ch.m_tiles[m_index].get();
        // What the elements held before the write, for a close told what was written.
        m_known = WriteKnowledge();
        m_known.witness = t->witness();
        m_known.hadValue = t->knownMonotoneValue(m_known.value);
        // Another channel or the cache holds it too.
        shared = t->refCount() > 1;
        // A shared tile whose elements are not kept is never looked at again:
        // only the entry is replaced, so it needs no hold of its own.
        retained = !shared || contents == KeepContents;
        if (retained) t->retain();
        // Whether shared or written in place, its elements change from here.
        ch.noteWritten(m_index);
    }
    TileDescriptor* mine;
    try {
        if (shared) {
            TilePtr fresh = spare && *spare ? std::move(*spare) : ch.allocTile();
            fresh->lock(TileDescriptor::LockWrite);
            if (contents == KeepContents) {
                t->lock(TileDescriptor::LockRead);
                std::memcpy(fresh->data(), t->data(), tileBytes(ch.m_elementSize));
                t->unlock(TileDescriptor::LockRead);
            }
            mine = fresh.get();
            ch.replaceTile(m_index, fresh, nullptr);
        } else {
            t->lock(TileDescriptor::LockWrite);
            mine = t;
        }
    } catch (...) {
        if (retained) t->unretain();
        throw;
    }
    if (retained) t->unretain();
    m_known.opens = mine->countWriteOpen();
    mine->setMonotone(false);
    mine->markAsChanged();
    m_descriptor = mine;
    m_data = mine->data();
    return m_data;
}

void DataChannel::TileReadWrite::take(DataChannel* channel, int index, MonotoneStrategy strategy,
                                      TileDescriptor* mine)
{
    done();
    m_channel = channel;
    m_index = index;
    m_strategy = strategy;
    m_known = WriteKnowledge();
    m_known.opens = mine->countWriteOpen();
    mine->setMonotone(false);
    mine->markAsChanged();
    m_descriptor = mine;
    m_data = mine->data();
}

void DataChannel::TileReadWrite::openMany(DataChannel* channel, int first, int count,
                                          MonotoneStrategy strategy, const Contents* contents,
                                          TileReadWrite* cursors)
{
    if (count <= 0) return;
    DataChannel& ch = *channel;
    if (first < 0 || first > ch.tileCount() - count) throw std::out_of_range("tiles beyond the channel");
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t base = static_cast<std::size_t>(first);
    // seen[k]: entry first + k at the first look, kept alive (retained) where
    // its elements are used again: written in place or copied into the
    // private tile. mine[k]: the tile cursor k gets.
    std::vector<TileDescriptor*> seen(n), mine(n, nullptr);
    std::vector<unsigned char> shared(n), retained(n);
    int sharedCount = 0;
    {
        // A shared tile copied into several private ones is held once for
        // them all (the copies are made before any hold is given back): the
        // tiles of a new channel are all its zero tile, whose count every
        // writer of every channel would otherwise move at every tile, here
        // under the table's lock.
        TileDescriptor* held = nullptr;
        std::lock_guard<SpinLock> guard(ch.m_tableLock);
        for (std::size_t k = 0; k < n; ++k) {
            TileDescriptor* t = ch.m_tiles[base + k].get();
            seen[k] = t;
            shared[k] = t->refCount() > 1;
            retained[k] = !shared[k] || (contents[k] == KeepContents && t != held);
            if (shared[k] && retained[k]) held = t;
            if (retained[k]) t->retain();
            sharedCount += shared[k];
        }
    }
    auto unretainFrom = [&](std::size_t from) {
        for (std::size_t k = from; k < n; ++k)
            if (retained[k]) seen[k]->unretain();
    };

    // The private copies, pinned and filled before any of them is in the table.
    std::vector<TilePtr> fresh(static_cast<std::size_t>(sharedCount));
    std::size_t pinned = 0;
    // A source tile stays pinned for reading while the copies that follow
    // are made from it too (a new channel's zero tile, a column of one
    // value): a pin a copy would have every writer of the channel at the
    // same counters at every tile.
    TileDescriptor* reading = nullptr;
    try {
        ch.allocTiles(sharedCount, fresh.data());
        for (std::size_t k = 0; k < n; ++k) {
            if (!shared[k]) continue;
            TileDescriptor* f = fresh[pinned].get();
            f->lock(TileDescriptor::LockWrite);
            ++pinned;
            mine[k] = f;
            if (contents[k] == KeepContents) {
                if (seen[k] != reading) {
                    if (reading) reading->unlock(TileDescriptor::LockRead);
                    reading = nullptr;
                    seen[k]->lock(TileDescriptor::LockRead);
                    reading = seen[k];
                }
                std::memcpy(f->data(), seen[k]->data(), tileBytes(ch.m_elementSize));
            }
        }
        if (reading) reading->unlock(TileDescriptor::LockRead);
    } catch (...) {
        if (reading) reading->unlock(TileDescriptor::LockRead);
        for (std::size_t s = 0; s < pinned; ++s)
            fresh[s]->unlock(TileDescriptor::LockWrite);
        unretainFrom(0);
        throw;
    }

    // As the single cursor does, the private copy replaces whatever the entry
    // holds by now.
    std::vector<TileDescriptor*> old(static_cast<std::size_t>(sharedCount));
    {
        std::lock_guard<SpinLock> guard(ch.m_tableLock);
        std::size_t s = 0;
        for (std::size_t k = 0; k < n; ++k) {
            ch.noteWritten(first + int(k));
            if (!shared[k]) continue;
            old[s] = ch.m_tiles[base + k].detach();
            ch.m_tiles[base + k].adopt(fresh[s].detach());
            ++s;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (!shared[k]) continue;
        cursors[k].take(channel, first + int(k), strategy, mine[k]);
        if (retained[k]) seen[k]->unretain();
    }
    releaseTiles(old.data(), sharedCount);

    // The private tiles are written in place.
    for (std::size_t k = 0; k < n; ++k) {
        if (shared[k]) continue;
        try {
            seen[k]->lock(TileDescriptor::LockWrite);
        } catch (...) {
            for (std::size_t j = k; j < n; ++j)
                if (!shared[j]) seen[j]->unretain();
            throw;
        }
        cursors[k].take(channel, first + int(k), strategy, seen[k]);
        seen[k]->unretain();
    }
}

void DataChannel::TileReadWrite::wrote(const RectT<int>& rect)
{
    if (!m_descriptor) return;
    const RectT<int> part = rect & m_channel->tileRect(m_index);
    if (!m_told)
        m_known.wrote = part;
    else if (!part.isEmpty())
        m_known.wrote = m_known.wrote.isEmpty() ? part : (m_known.wrote | part);
    m_told = true;
}

void DataChannel::TileReadWrite::switchTo(int index, Contents contents)
{
    if (index == m_index) return;
    done();
    m_index =
        m_channel && static_cast<unsigned int>(index) < static_cast<unsigned int>(m_channel->tileCount())
            ? index
            : -1;
    if (valid()) prepareForWrite(contents);
}

DataChannel::WriteFinish DataChannel::finishWrite(int i, TileDescriptor* d, bool eager,
                                                  unsigned char* value) const
{
    const int es = m_elementSize;
    const int column = i % m_tilesAcross;
    const int row = i / m_tilesAcross;
    const bool cutRight = column == m_tilesAcross - 1 && m_width % Side != 0;
    const bool cutBottom = row == m_tilesDown - 1 && m_height % Side != 0;
    if (cutRight || cutBottom) {
        if (!d->checkMonotone(es, tileRect(i) & bounds())) return FinishKeep;
        std::memcpy(value, d->data(), static_cast<std::size_t>(es));
        return FinishShared;
    }
    if (eager) {
        d->setMonotoneUnknown();
        return d->checkMonotone(es) ? FinishMerge : FinishKeep;
    }
    if (endsLookMonotone(d->data(), es)) d->setMonotoneUnknown();
    return FinishKeep;
}

DataChannel::WriteFinish DataChannel::finishKnownWrite(int i, TileDescriptor* d, const WriteKnowledge& known,
                                                       unsigned char* value) const
{
    const int es = m_elementSize;
    const RectT<int> square = tileRect(i);
    const RectT<int> visible = (square & bounds()).translated(-square.left, -square.top);
    const RectT<int> written = (known.wrote & bounds()).translated(-square.left, -square.top);
    const unsigned char* data = d->data();
    auto holds = [&](int element) { return written.contains(element % Side, element / Side); };
    const int witness = known.witness;
    const bool witnessVisible = witness > 0 && visible.contains(witness % Side, witness / Side);
    int found = -1;
    bool monotone;
    if (written.isEmpty() && known.hadValue) {
        monotone = true;
    } else if (witnessVisible && !holds(0) && !holds(witness)) {
        // Neither of two elements that differed was written: they still differ.
        found = witness;
        monotone = false;
    } else if (known.hadValue) {
        // Every element outside the written part holds the old value.
        const unsigned char* first = holds(0) ? data : known.value;
        found = firstDiffering(data, es, written, first);
        if (found >= 0) {
            monotone = false;
        } else if (written == visible || std::memcmp(first, known.value, static_cast<std::size_t>(es)) == 0) {
            monotone = true;
        } else {
            // The written part holds one value and the rest another; the
            // written part holds element 0, so not the last visible one.
            found = (visible.bottom - 1) * Side + visible.right - 1;
            monotone = false;
        }
    } else {
        monotone = visibleMonotone(data, es, visible, found);
    }
    if (!monotone) {
        d->setWitness(found);
        return FinishKeep;
    }
    if (visible != RectT<int>(0, 0, Side, Side)) {
        std::memcpy(value, data, static_cast<std::size_t>(es));
        return FinishShared;
    }
    d->setMonotone(true);
    return FinishMerge;
}

DataChannel::WriteFinish DataChannel::TileReadWrite::settle(TileDescriptor*& d, unsigned char* value)
{
    d = m_descriptor;
    if (!d) return FinishKeep;
    const bool varied = m_varied;
    // Another cursor that opened on the tile since this one may have written
    // any of it, whether it closed already or not.
    const bool told = m_told && !m_copied && m_strategy == EagerMonotone && d->writeOpens() == m_known.opens;
    m_descriptor = nullptr;
    m_data = nullptr;
    m_varied = false;
    m_told = false;
    m_copied = false;
    // Opened for writing, the tile is settled not monotone already.
    if (d->writePins() > 1 || varied) {
        d->unlock(TileDescriptor::LockWrite);
        return FinishKeep;
    }
    DataChannel& ch = *m_channel;
    const WriteFinish finish = told ? ch.finishKnownWrite(m_index, d, m_known, value)
                                    : ch.finishWrite(m_index, d, m_strategy == EagerMonotone, value);
    if (finish == FinishKeep) d->unlock(TileDescriptor::LockWrite);
    return finish;
}

void DataChannel::TileReadWrite::done()
{
    TileDescriptor* d;
    unsigned char value[128];
    const WriteFinish finish = settle(d, value);
    if (finish == FinishKeep) return;
    DataChannel& ch = *m_channel;
    const int es = ch.m_elementSize;
    if (finish == FinishShared) {
        d->unlock(TileDescriptor::LockWrite);
        // The shared tile carries the value into the padding too.
        TilePtr shared;
        MonotoneCache::getMonotone(shared, es, value);
        ch.replaceTile(m_index, shared, d);
        return;
    }
    TilePtr merged(d);
    d->unlock(TileDescriptor::LockWrite);
    MonotoneCache::cacheMonotone(merged, es);
    if (merged.get() != d) ch.replaceTile(m_index, merged, d);
}

void DataChannel::TileReadWrite::closeMany(TileReadWrite* cursors, int count)
{
    for (int k = 0; k < count;) {
        DataChannel* const channel = cursors[k].m_channel;
        int end = k + 1;
        while (end < count && cursors[end].m_channel == channel)
            ++end;
        if (channel)
            closeRun(*channel, cursors + k, end - k);
        else
            for (int j = k; j < end; ++j)
                cursors[j].done();
        k = end;
    }
}

void DataChannel::TileReadWrite::closeRun(DataChannel& ch, TileReadWrite* cursors, int count)
{
    const int es = ch.m_elementSize;
    // The tiles that become shared ones: entry indices[j], while it still
    // holds mine[j] (kept alive until then), becomes into[j]. The shared
    // tiles met are kept in `kept`, the one of the last value in `shared`.
    std::vector<int> indices;
    std::vector<TilePtr> mine, kept;
    std::vector<TileDescriptor*> into;
    TilePtr shared;
    unsigned char value[128];
    for (int k = 0; k < count; ++k) {
        TileReadWrite& cursor = cursors[k];
        TileDescriptor* d;
        const WriteFinish finish = cursor.settle(d, value);
        if (finish == FinishKeep) continue;
        TilePtr own(d);
        d->unlock(TileDescriptor::LockWrite);
        const TileDescriptor* last = shared.get();
        if (finish == FinishShared) {
            // The shared tile carries the value into the padding too.
            ch.settleFillTile(value, shared);
        } else if (!(shared && shared->elementSize() == es && d->knownMonotoneValue(value) &&
                     shared->hasKnownMonotoneValue(value))) {
            TilePtr merged(own);
            MonotoneCache::cacheMonotone(merged, es);
            // The tile became the cache's tile of its value: it stays.
            if (merged.get() == d) continue;
            shared = std::move(merged);
        }
        if (shared.get() != last) kept.push_back(shared);
        indices.push_back(cursor.m_index);
        mine.push_back(std::move(own));
        into.push_back(shared.get());
    }
    if (indices.empty()) return;

    // The table's new references to a shared tile are counted a run at a
    // time, while `kept` holds each above 1.
    std::vector<TileDescriptor*> old;
    old.reserve(indices.size());
    {
        std::lock_guard<SpinLock> guard(ch.m_tableLock);
        TileDescriptor* run = nullptr;
        std::uint32_t adopted = 0;
        for (std::size_t j = 0; j < indices.size(); ++j) {
            TilePtr& entry = ch.m_tiles[static_cast<std::size_t>(indices[j])];
            if (entry.get() != mine[j].get()) continue;
            if (into[j] != run) {
                if (adopted) run->addRefs(adopted);
                run = into[j];
                adopted = 0;
            }
            old.push_back(entry.detach());
            entry.adopt(into[j]);
            ++adopted;
        }
        if (adopted) run->addRefs(adopted);
    }
    // The private tiles go with the table's references to them.
    mine.clear();
    releaseTiles(old.data(), static_cast<int>(old.size()));
}

} // namespace DataStorage
} // namespace Qorva
