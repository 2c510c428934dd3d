// Bulk operations on channels, tile by tile, preferring tile-level shortcuts:
// shared monotone tiles instead of writes, shared tiles instead of copies,
// monotone states instead of element tests.
#include "pixels/store/ChannelOperations.h"

#include "pixels/convert/ConvertMemory.h"
#include "pixels/core/FillBySample.h"
#include "pixels/store/MonotoneCache.h"
#include "pixels/store/TileGrid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace Qorva {
namespace DataStorage {

namespace {

constexpr int Side = DataChannel::TileSide;
const unsigned char ZeroValue[128] = {};

RectT<int> tileSquare(int column, int row)
{
    return RectT<int>(column * Side, row * Side, column * Side + Side, row * Side + Side);
}

std::size_t offsetInTile(int x, int y, int elementSize)
{
    return (static_cast<std::size_t>(y & (Side - 1)) * Side + static_cast<std::size_t>(x & (Side - 1))) *
           static_cast<std::size_t>(elementSize);
}

template <class T> bool rowEquals(const unsigned char* row, int count, const unsigned char* value)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    for (int i = 0; i < count; ++i) {
        T e;
        std::memcpy(&e, row + i * sizeof(T), sizeof e);
        if (e != v) return false;
    }
    return true;
}

bool rowEquals(const unsigned char* row, int count, const unsigned char* value, int elementSize)
{
    switch (elementSize) {
    case 1:
        return rowEquals<std::uint8_t>(row, count, value);
    case 2:
        return rowEquals<std::uint16_t>(row, count, value);
    case 4:
        return rowEquals<std::uint32_t>(row, count, value);
    default:
        for (int i = 0; i < count; ++i) {
            if (std::memcmp(row + static_cast<std::size_t>(i) * elementSize, value, elementSize) != 0)
                return false;
        }
        return true;
    }
}

// Copies bytes (at least Chunk) as whole chunks of fixed size, the last one
// overlapping the one before: fixed-size copies compile to plain vector moves,
// which beats a library call for the short rows of a tile.
template <std::size_t Chunk>
inline void copyInChunks(unsigned char* dst, const unsigned char* src, std::size_t bytes)
{
    std::size_t k = 0;
    for (; k + Chunk <= bytes; k += Chunk)
        std::memcpy(dst + k, src + k, Chunk);
    if (k < bytes) std::memcpy(dst + bytes - Chunk, src + bytes - Chunk, Chunk);
}

// Writes value over square (a tile's, element coordinates) outside part.
void fillAround(unsigned char* tile, const RectT<int>& square, const RectT<int>& part,
                const unsigned char* value, int es)
{
    const RectT<int> around[4] = {RectT<int>(square.left, square.top, square.right, part.top),
                                  RectT<int>(square.left, part.bottom, square.right, square.bottom),
                                  RectT<int>(square.left, part.top, part.left, part.bottom),
                                  RectT<int>(part.right, part.top, square.right, part.bottom)};
    for (const RectT<int>& band : around) {
        if (!band.isEmpty())
            fillBySample2D(tile + offsetInTile(band.left, band.top, es), value, es, band.width(),
                           band.height(), Side * es);
    }
}

// One block copy per row between two tiles of one element type.
void copyRows(unsigned char* dst, const unsigned char* src, std::size_t bytes, int rows, int stride)
{
    if (bytes == static_cast<std::size_t>(stride)) {
        std::memcpy(dst, src, bytes * static_cast<std::size_t>(rows));
        return;
    }
    for (int y = 0; y < rows; ++y) {
        if (bytes >= 32)
            copyInChunks<32>(dst, src, bytes);
        else if (bytes >= 8)
            copyInChunks<8>(dst, src, bytes);
        else
            for (std::size_t k = 0; k < bytes; ++k)
                dst[k] = src[k];
        dst += stride;
        src += stride;
    }
}

// Whether source (the data of the source tile under square, an aligned copy
// moving it by offset) holds value everywhere in extent (square within the
// target channel) outside part.
bool holdsAround(const unsigned char* source, const RectT<int>& extent, const RectT<int>& part,
                 const PointT<int>& offset, const unsigned char* value, int es)
{
    const RectT<int> around[4] = {RectT<int>(extent.left, extent.top, extent.right, part.top),
                                  RectT<int>(extent.left, part.bottom, extent.right, extent.bottom),
                                  RectT<int>(extent.left, part.top, part.left, part.bottom),
                                  RectT<int>(part.right, part.top, extent.right, part.bottom)};
    for (const RectT<int>& band : around) {
        if (band.isEmpty()) continue;
        for (int y = band.top; y < band.bottom; ++y) {
            const unsigned char* row = source + offsetInTile(band.left - offset.x, y - offset.y, es);
            if (!rowEquals(row, band.width(), value, es)) return false;
        }
    }
    return true;
}

// Pins of one kind on a group of tiles, each held by a keep-alive of the
// caller's until pinned, which then becomes the pin's. The group is pinned
// and released in one pass, tiles of one chunk counted on it in one step.
// Whatever is still held goes with the object.
class GroupPins
{
public:
    explicit GroupPins(TileDescriptor::TileLock kind) : m_kind(kind) {}
    GroupPins(const GroupPins&) = delete;
    GroupPins& operator=(const GroupPins&) = delete;
    ~GroupPins() { release(); }
    // t is retained by the caller; null is skipped.
    void add(TileDescriptor* t)
    {
        if (t) m_tiles[m_count++] = t;
    }
    void pin() { TileDescriptor::lockRetainedMany(m_tiles, m_count, m_kind, m_pinned); }
    void release()
    {
        TileDescriptor::unlockMany(m_tiles, m_pinned, m_kind);
        for (int k = m_pinned; k < m_count; ++k)
            m_tiles[k]->unretain();
        m_count = m_pinned = 0;
    }

private:
    TileDescriptor::TileLock m_kind;
    TileDescriptor* m_tiles[32];
    int m_count = 0;
    int m_pinned = 0;
};

// Asks for a line about to be written. PREFETCHW brings it owned, so that
// the stores later find it writable instead of asking for it a second time
// (a plain prefetch brings it shared); processors without it take it as a
// no-op.
inline void prefetchForWrite(const unsigned char* line)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetchw %0" : : "m"(*line));
#else
    __builtin_prefetch(line, 1);
#endif
}

// The tiles of a group that follow the one being written, or null.
struct NextTiles
{
    unsigned char* target = nullptr;
    const unsigned char* source = nullptr;
};

// A tile of an aligned copy in one pass over its rows: the source's row
// where the row meets part (a rectangle of the tile, in channel
// coordinates), value around it. Each line of the target is written while
// it is at hand, in order, rather than in bands and then again in pieces.
// Each row also asks for the same row of the next tile and of its source:
// a copy like this waits on memory, and the whole next tile on its way
// while this one is written keeps the memory system busy throughout.
template <class T>
void composeRows(unsigned char* target, const unsigned char* source, const RectT<int>& part, const T value,
                 const NextTiles& next)
{
    constexpr std::size_t RowBytes = Side * sizeof(T), LineBytes = 64;
    const int left = part.left & (Side - 1), top = part.top & (Side - 1);
    const int right = left + part.width(), bottom = top + part.height();
    T* row = reinterpret_cast<T*>(target);
    const T* from = reinterpret_cast<const T*>(source);
    for (int y = 0; y < Side; ++y, row += Side, from += Side) {
        if (next.target) {
            const std::size_t at = static_cast<std::size_t>(y) * RowBytes;
            for (std::size_t b = 0; b < RowBytes; b += LineBytes) {
                __builtin_prefetch(next.source + at + b, 0);
                prefetchForWrite(next.target + at + b);
            }
        }
        if (y < top || y >= bottom) {
            std::fill_n(row, Side, value);
            continue;
        }
        std::memcpy(row, from, Side * sizeof(T));
        std::fill_n(row, left, value);
        std::fill_n(row + right, Side - right, value);
    }
}

bool composeTile(unsigned char* target, const unsigned char* source, const RectT<int>& part,
                 const unsigned char* value, int es, const NextTiles& next)
{
    switch (es) {
    case 1:
        composeRows<std::uint8_t>(target, source, part, value[0], next);
        return true;
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, value, sizeof v);
        composeRows(target, source, part, v, next);
        return true;
    }
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, value, sizeof v);
        composeRows(target, source, part, v, next);
        return true;
    }
    default:
        return false;
    }
}

// Starts the memory system on the next tile: each is a page of its own, on
// which the prefetchers start afresh; the first lines asked for early let
// them run ahead while the current tile is written.
void startStream(const unsigned char* data, bool forWrite)
{
    constexpr int Lines = 4, LineBytes = 64;
    for (int k = 0; k < Lines; ++k) {
        if (forWrite)
            __builtin_prefetch(data + k * LineBytes, 1);
        else
            __builtin_prefetch(data + k * LineBytes, 0);
    }
}

// Fills a piece of a tile with one value of a channel of type `from`, written
// in the tile's type `to` (through `scratch` when the two differ); a value
// that does not convert leaves the piece as it was.
void fillPieceWithValue(unsigned char* dst, const unsigned char* value, int to, int from,
                        unsigned char* scratch, int es, const RectT<int>& piece)
{
    if (to != from) {
        if (!convertMemory(scratch, value, to, from, 1)) return;
        value = scratch;
    }
    fillBySample2D(dst, value, es, piece.width(), piece.height(), Side * es);
}

} // namespace

void DataChannel::fillRect(const RectT<int>& rect, const void* value)
{
    const RectT<int> r = rect & bounds();
    if (r.isEmpty()) return;
    const unsigned char* v = value ? static_cast<const unsigned char*>(value) : ZeroValue;
    const std::size_t es = static_cast<std::size_t>(m_elementSize);
    unsigned char current[128];
    TilePtr fillTile;
    std::vector<TileDescriptor*> replaced;
    std::vector<int> slow;
    const int firstColumn = r.left / Side, endColumn = tilesCovering(r.right);
    auto extentOf = [&](int column, int row) {
        RectT<int> extent = tileSquare(column, row);
        if (column == m_tilesAcross - 1 && rect.right >= m_width) extent.right = m_width;
        if (row == m_tilesDown - 1 && rect.bottom >= m_height) extent.bottom = m_height;
        return extent;
    };
    // Rows of tiles are taken together up to 64 tiles a look at the table,
    // so that a narrow rectangle (a picture of one column) costs a look per
    // 64 tiles, not per tile row.
    const int endRow = tilesCovering(r.bottom);
    const int rowsPerLook = std::max(1, 64 / std::max(1, endColumn - firstColumn));
    for (int firstRow = r.top / Side; firstRow < endRow; firstRow += rowsPerLook) {
        const int lastRow = std::min(endRow, firstRow + rowsPerLook);
        // Covered tiles whose state is settled are decided for the whole
        // group under one lock; replacing them costs a reference each. Tiles
        // that need a look at their data go the long way below.
        slow.clear();
        replaced.clear();
        for (int row = firstRow; !fillTile && row < lastRow; ++row)
            for (int column = firstColumn; !fillTile && column < endColumn; ++column) {
                if (rect.contains(extentOf(column, row)))
                    MonotoneCache::getMonotone(fillTile, m_elementSize, v);
            }
        // The table's new references to the fill tile are counted in one
        // step and the old ones released in runs after the lock: the fill
        // tile's own holder keeps its count above 1 meanwhile.
        replaced.reserve(static_cast<std::size_t>(endColumn - firstColumn) *
                         static_cast<std::size_t>(lastRow - firstRow));
        {
            std::lock_guard<SpinLock> guard(m_tableLock);
            for (int row = firstRow; row < lastRow; ++row)
                for (int column = firstColumn; column < endColumn; ++column) {
                    const int i = row * m_tilesAcross + column;
                    TilePtr& entry = m_tiles[static_cast<std::size_t>(i)];
                    if (entry == fillTile) continue;
                    const int state = entry->rawMonotoneState();
                    if (!fillTile || state == TileDescriptor::Unknown ||
                        (state == TileDescriptor::Monotone && es > 4) ||
                        !rect.contains(extentOf(column, row))) {
                        slow.push_back(i);
                        continue;
                    }
                    // From the descriptor, no pin.
                    if (state == TileDescriptor::Monotone && entry->hasKnownMonotoneValue(v)) continue;
                    noteWritten(i);
                    replaced.push_back(entry.detach());
                    entry.adopt(fillTile.get());
                }
            if (!replaced.empty()) fillTile->addRefs(static_cast<std::uint32_t>(replaced.size()));
        }
        releaseTiles(replaced.data(), static_cast<int>(replaced.size()));
        replaced.clear();
        for (int i : slow) {
            if (tileMonotoneValue(i, current) && std::memcmp(current, v, es) == 0) continue;
            const RectT<int> extent = extentOf(i % m_tilesAcross, i / m_tilesAcross);
            if (rect.contains(extent)) {
                tileFill(i, v);
                continue;
            }
            const RectT<int> part = extent & rect;
            TileReadWrite target(this, i, TileReadWrite::LazyMonotone);
            fillBySample2D(target.data() + offsetInTile(part.left, part.top, m_elementSize), v, m_elementSize,
                           part.width(), part.height(), Side * m_elementSize);
        }
    }
}

void getData(const DataChannel& channel, const RectT<int>& wanted, void* buffer, unsigned int rowStride)
{
    // Only the part inside the channel moves; the buffer keeps its origin.
    const RectT<int> rect = wanted & channel.bounds();
    if (rect.isEmpty()) return;
    const int es = channel.elementSize();
    unsigned char* out = static_cast<unsigned char*>(buffer) +
                         static_cast<std::size_t>(rect.top - wanted.top) * rowStride +
                         static_cast<std::size_t>(rect.left - wanted.left) * es;
    DataChannel::TileReadOnly cursor(&channel, -1);
    for (int row = rect.top / Side; row < tilesCovering(rect.bottom); ++row) {
        for (int column = rect.left / Side; column < tilesCovering(rect.right); ++column) {
            cursor.switchTo(row * channel.tilesAcross() + column);
            const RectT<int> part = tileSquare(column, row) & rect;
            const unsigned char* src = cursor.data() + offsetInTile(part.left, part.top, es);
            unsigned char* dst = out + static_cast<std::size_t>(part.top - rect.top) * rowStride +
                                 static_cast<std::size_t>(part.left - rect.left) * es;
            const std::size_t bytes = static_cast<std::size_t>(part.width()) * es;
            for (int y = part.top; y < part.bottom; ++y) {
                std::memcpy(dst, src, bytes);
                src += Side * es;
                dst += rowStride;
            }
        }
    }
}

void setData(DataChannel& channel, const RectT<int>& wanted, const void* buffer, unsigned int rowStride)
{
    const RectT<int> rect = wanted & channel.bounds();
    if (rect.isEmpty()) return;
    const int es = channel.elementSize();
    const unsigned char* in = static_cast<const unsigned char*>(buffer) +
                              static_cast<std::size_t>(rect.top - wanted.top) * rowStride +
                              static_cast<std::size_t>(rect.left - wanted.left) * es;
    DataChannel::TileReadWrite cursor(&channel, -1, DataChannel::TileReadWrite::EagerMonotone);
    for (int row = rect.top / Side; row < tilesCovering(rect.bottom); ++row) {
        for (int column = rect.left / Side; column < tilesCovering(rect.right); ++column) {
            cursor.switchTo(row * channel.tilesAcross() + column);
            const RectT<int> part = tileSquare(column, row) & rect;
            unsigned char* dst = cursor.data() + offsetInTile(part.left, part.top, es);
            const unsigned char* src = in + static_cast<std::size_t>(part.top - rect.top) * rowStride +
                                       static_cast<std::size_t>(part.left - rect.left) * es;
            const std::size_t bytes = static_cast<std::size_t>(part.width()) * es;
            for (int y = part.top; y < part.bottom; ++y) {
                std::memcpy(dst, src, bytes);
                dst += Side * es;
                src += rowStride;
            }
        }
    }
}

// Between two channels the order of the pieces cannot be observed, so the
// walk goes destination tile by destination tile: each is opened for writing
// once, and the up to four source tiles under it stay pinned in a small set of
// read cursors that the next tile to the right mostly reuses.
void DataChannel::copyFromOther(const DataChannel& source, const RectT<int>& d, const PointT<int>& offset,
                                bool sharedWholeTiles)
{
    const int es = m_elementSize;
    const int ses = source.m_elementSize;
    unsigned char value[128];
    unsigned char converted[128];
    TileReadWrite target(this, -1, TileReadWrite::LazyMonotone);
    TileReadOnly readers[4] = {TileReadOnly(&source, -1), TileReadOnly(&source, -1),
                               TileReadOnly(&source, -1), TileReadOnly(&source, -1)};
    unsigned int lastUse[4] = {0, 0, 0, 0};
    unsigned int clock = 0;
    auto readerFor = [&](int j) -> TileReadOnly& {
        int pick = 0;
        for (int k = 0; k < 4; ++k) {
            if (readers[k].index() == j) {
                pick = k;
                break;
            }
            if (lastUse[k] < lastUse[pick]) pick = k;
        }
        lastUse[pick] = ++clock;
        readers[pick].switchTo(j);
        return readers[pick];
    };
    const int firstColumn = d.left / Side, endColumn = tilesCovering(d.right);
    const bool aligned = sharedWholeTiles && m_type == source.m_type;
    std::vector<CutTile> pieces;
    for (int drow = d.top / Side; drow < tilesCovering(d.bottom); ++drow) {
        // In a row the rectangle does not cut, only its first and last tiles
        // can be cut; those between are shared already.
        const bool rowCut = drow * Side < d.top || drow * Side + Side > d.bottom;
        for (int dcol = firstColumn; dcol < endColumn; ++dcol) {
            if (sharedWholeTiles && !rowCut && dcol == firstColumn + 1) dcol = std::max(dcol, endColumn - 1);
            const RectT<int> destPart = tileSquare(dcol, drow) & d;
            if (sharedWholeTiles && destPart == tileSquare(dcol, drow)) continue;
            const RectT<int> area = destPart.translated(-offset.x, -offset.y);
            const int j = aligned ? (area.top / Side) * source.m_tilesAcross + area.left / Side : -1;
            pieces.push_back(CutTile{drow * m_tilesAcross + dcol, j, destPart});
        }
    }
    if (aligned && es <= 4) {
        std::vector<CutTile> rest;
        copyCutTiles(source, pieces, offset, rest);
        pieces.swap(rest);
    }
    // New tiles for the private copies of cut tiles; the unused ones go at the end.
    std::vector<TilePtr> spares;
    std::size_t spareUsed = 0;
    int run = 2;
    for (std::size_t next = 0; next < pieces.size(); ++next) {
        const int i = pieces[next].i;
        const int dcol = i % m_tilesAcross, drow = i / m_tilesAcross;
        const RectT<int> destPart = pieces[next].part;
        const RectT<int> area = destPart.translated(-offset.x, -offset.y);
        if (aligned) {
            const int j = pieces[next].j;
            TileReadOnly& reader = readerFor(j);
            if (holdsOutside(reader, tileSquare(dcol, drow) & bounds(), destPart, offset, i)) {
                if (target.index() == i) target.switchTo(-1);
                // The reader pins the source's tile there, settled as a
                // tile copy would take it: that very tile is shared.
                TilePtr tile(reader.descriptor());
                {
                    std::lock_guard<SpinLock> guard(m_tableLock);
                    if (m_tiles[i].get() != tile.get()) {
                        noteWritten(i);
                        m_tiles[i].swap(tile);
                    }
                }
                continue;
            }
            // Aligned, the part comes from this one source tile: the
            // private tile is filled around it and the part copied once,
            // its tile taken from a stock allocated in runs.
            if (!reader.isMonotone() && peekTileMonotoneValue(i, value)) {
                if (target.index() != -1) target.switchTo(-1);
                if (spareUsed == spares.size()) {
                    // Runs double while the copies go on, so that a copy
                    // needing few private tiles makes few more than those.
                    const int left = static_cast<int>(pieces.size() - next);
                    run = std::min(run * 2, 64);
                    spares.assign(static_cast<std::size_t>(std::min(std::max(left, 1), run)), TilePtr());
                    allocTiles(static_cast<int>(spares.size()), spares.data());
                    spareUsed = 0;
                }
                TileReadWrite fresh(this, i, TileReadWrite::LazyMonotone, TileReadWrite::DiscardContents,
                                    &spares[spareUsed]);
                if (!spares[spareUsed]) ++spareUsed;
                fillAround(fresh.data(), tileSquare(dcol, drow), destPart, value, es);
                copyRows(fresh.data() + offsetInTile(destPart.left, destPart.top, es),
                         reader.data() + offsetInTile(area.left, area.top, es),
                         static_cast<std::size_t>(destPart.width()) * es, destPart.height(), Side * es);
                continue;
            }
        }
        // A tile of one value that no source tile replaces whole gets its
        // private copy filled with that value around the part, not copied
        // from the shared tile first and then mostly overwritten.
        const bool wholeShared =
            destPart == tileSquare(dcol, drow) && es == ses && offset.x % Side == 0 && offset.y % Side == 0;
        if (!wholeShared && target.index() != i && peekTileMonotoneValue(i, value)) {
            target.switchTo(i, TileReadWrite::DiscardContents);
            fillAround(target.data(), tileSquare(dcol, drow), destPart, value, es);
        }
        for (int srow = area.top / Side; srow < tilesCovering(area.bottom); ++srow) {
            for (int scol = area.left / Side; scol < tilesCovering(area.right); ++scol) {
                const int j = srow * source.m_tilesAcross + scol;
                const RectT<int> piece = (tileSquare(scol, srow) & area).translated(offset);
                if (piece.width() == Side && piece.height() == Side && es == ses) {
                    if (target.index() == i) target.switchTo(-1);
                    tileCopy(i, source, j);
                    continue;
                }
                target.switchTo(i);
                unsigned char* dst = target.data() + offsetInTile(piece.left, piece.top, es);
                TileReadOnly& reader = readerFor(j);
                if (reader.isMonotone()) {
                    reader.getMonotoneValue(value);
                    fillPieceWithValue(dst, value, m_type, source.m_type, converted, es, piece);
                    continue;
                }
                const unsigned char* src =
                    reader.data() + offsetInTile(piece.left - offset.x, piece.top - offset.y, ses);
                if (m_type == source.m_type) {
                    copyRows(dst, src, static_cast<std::size_t>(piece.width()) * es, piece.height(),
                             Side * es);
                    continue;
                }
                convertMemory2D(dst, src, m_type, source.m_type, piece.width(), piece.height(), es, ses,
                                Side * es, Side * ses);
            }
        }
    }
}

// A copy by whole tiles whose rectangle cuts tile i of this channel (the
// common case: data bounds a pixel inside the tile grid) can still share the
// source tile there when, around the part copied, the source tile holds the
// value that tile i keeps: reading those few elements is far cheaper than a
// private tile. extent is tile i within the channel, part the piece copied.
bool DataChannel::holdsOutside(TileReadOnly& reader, const RectT<int>& extent, const RectT<int>& part,
                               const PointT<int>& offset, int i) const
{
    unsigned char kept[128];
    if (!peekTileMonotoneValue(i, kept)) return false;
    const int es = m_elementSize;
    if (reader.isMonotone()) {
        unsigned char value[128];
        reader.getMonotoneValue(value);
        return std::memcmp(value, kept, static_cast<std::size_t>(es)) == 0;
    }
    return holdsAround(reader.data(), extent, part, offset, kept, es);
}

void DataChannel::copyCutTiles(const DataChannel& source, const std::vector<CutTile>& cut,
                               const PointT<int>& offset, std::vector<CutTile>& rest)
{
    // Tile by tile, each cut tile would take the tables' locks four times and
    // pin two tiles with a keep-alive each; a group shares the looks at the
    // tables, and the source tiles' keep-alives taken there become their pins.
    constexpr int Group = 32;
    const int es = m_elementSize;
    const int count = static_cast<int>(cut.size());
    for (int first = 0; first < count; first += Group) {
        const int n = std::min(Group, count - first);
        const CutTile* c = cut.data() + first;
        std::uint32_t kept[Group];
        std::uint32_t haveKept = 0;
        {
            std::lock_guard<SpinLock> guard(m_tableLock);
            for (int k = 0; k < n; ++k) {
                if (m_tiles[static_cast<std::size_t>(c[k].i)]->knownMonotoneWord(kept[k]))
                    haveKept |= std::uint32_t(1) << k;
            }
        }
        // A part that covers its tile within this channel (a tile cut only by
        // the channel's border) leaves nothing around it to compare.
        std::uint32_t covering = 0;
        for (int k = 0; k < n; ++k) {
            if ((haveKept >> k & 1) && c[k].part == (tileRect(c[k].i) & bounds()))
                covering |= std::uint32_t(1) << k;
        }
        // What each tile becomes: the source tile, a private copy, or the
        // shared tile of the one value a copy cut by the border holds. Where
        // the source tile's descriptor decides (a settled monotone value, or
        // nothing around the part), it is taken here without a pin or a look
        // at its data. A source tile whose state is still to be settled goes
        // the long way, which merges it first as a tile copy would.
        TilePtr entries[Group];
        TileDescriptor* from[Group] = {};
        std::uint32_t decided = 0;
        {
            std::lock_guard<SpinLock> guard(source.m_tableLock);
            for (int k = 0; k < n; ++k) {
                if (!(haveKept >> k & 1)) continue;
                TileDescriptor* t = source.m_tiles[static_cast<std::size_t>(c[k].j)].get();
                const int state = t->rawMonotoneState();
                if (state == TileDescriptor::Unknown) continue;
                if (state == TileDescriptor::Monotone) {
                    if (!t->hasKnownMonotoneValue(&kept[k])) continue;
                    entries[k] = TilePtr(t);
                    decided |= std::uint32_t(1) << k;
                    continue;
                }
                if (covering >> k & 1) {
                    entries[k] = TilePtr(t);
                    decided |= std::uint32_t(1) << k;
                    continue;
                }
                t->retain();
                from[k] = t;
            }
        }
        GroupPins pins(TileDescriptor::LockRead);
        for (int k = 0; k < n; ++k)
            pins.add(from[k]);
        pins.pin();
        // The decisions below start on the first line of each source tile,
        // each on a page of its own: asked for all at once, the group's
        // misses overlap rather than following one another.
        for (int k = 0; k < n; ++k) {
            if (from[k]) __builtin_prefetch(from[k]->data(), 0);
        }
        bool copies[Group] = {};
        int copyCount = 0;
        for (int k = 0; k < n; ++k) {
            if (decided >> k & 1) continue;
            TileDescriptor* t = from[k];
            if (!t) {
                rest.push_back(c[k]);
                continue;
            }
            unsigned char value[4];
            std::memcpy(value, &kept[k], sizeof value);
            const RectT<int> square = tileRect(c[k].i);
            if (holdsAround(t->data(), square & bounds(), c[k].part, offset, value, es)) {
                entries[k] = TilePtr(t);
                continue;
            }
            copies[k] = true;
            ++copyCount;
        }
        {
            TilePtr fresh[Group];
            allocTiles(copyCount, fresh);
            // The new tiles' pins go together once the group is written: a pin
            // released right after its tile's writes would wait for them to
            // reach the cache before the next tile could start.
            GroupPins written(TileDescriptor::LockWrite);
            for (int k = 0; k < copyCount; ++k) {
                fresh[k]->retain();
                written.add(fresh[k].get());
            }
            written.pin();
            int used = 0;
            for (int k = 0; k < n; ++k) {
                if (!copies[k]) continue;
                NextTiles following;
                if (used + 1 < copyCount) {
                    int next = k + 1;
                    while (!copies[next])
                        ++next;
                    following.target = fresh[used + 1]->data();
                    following.source = from[next]->data();
                    startStream(following.target, /*forWrite=*/true);
                    startStream(following.source, /*forWrite=*/false);
                }
                TilePtr tile = std::move(fresh[used++]);
                TileDescriptor* p = tile.get();
                const CutTile& piece = c[k];
                const RectT<int> area = piece.part.translated(-offset.x, -offset.y);
                unsigned char value[128];
                std::memcpy(value, &kept[k], sizeof kept[k]);
                p->markAsChanged();
                if (!composeTile(p->data(), from[k]->data(), piece.part, value, es, following)) {
                    fillAround(p->data(), tileRect(piece.i), piece.part, value, es);
                    copyRows(p->data() + offsetInTile(piece.part.left, piece.part.top, es),
                             from[k]->data() + offsetInTile(area.left, area.top, es),
                             static_cast<std::size_t>(piece.part.width()) * es, piece.part.height(),
                             Side * es);
                }
                const WriteFinish finish = finishWrite(piece.i, p, /*eager=*/false, value);
                if (finish == FinishShared) MonotoneCache::getMonotone(tile, es, value);
                entries[k] = std::move(tile);
            }
        }
        TileDescriptor* replaced[Group];
        int replacedCount = 0;
        {
            std::lock_guard<SpinLock> guard(m_tableLock);
            for (int k = 0; k < n; ++k) {
                if (!entries[k]) continue;
                TilePtr& entry = m_tiles[static_cast<std::size_t>(c[k].i)];
                if (entry == entries[k]) continue;
                noteWritten(c[k].i);
                replaced[replacedCount++] = entry.detach();
                entry.adopt(entries[k].detach());
            }
        }
        releaseTiles(replaced, replacedCount);
    }
}

void DataChannel::copy(const DataChannel& source, const RectT<int>& rect, const PointT<int>& point)
{
    const RectT<int> s = rect & source.bounds();
    if (s.isEmpty()) return;
    const PointT<int> offset = point - rect.topLeft();
    const RectT<int> d = s.translated(offset) & bounds();
    if (d.isEmpty()) return;
    const RectT<int> area = d.translated(-offset.x, -offset.y);
    const int es = m_elementSize;
    const int ses = source.m_elementSize;
    unsigned char value[128];
    unsigned char converted[128];
    std::vector<unsigned char> scratchBuffer(&source == this ? static_cast<std::size_t>(Side) * Side * ses
                                                             : 0);
    unsigned char* scratch = scratchBuffer.data();
    // Aligned whole tiles between two channels are shared a tile row at a
    // time under both table locks: one reference per tile, no element moved.
    const bool batched = &source != this && es == ses && offset.x % Side == 0 && offset.y % Side == 0;
    if (batched) {
        // The references given up are released after the locks, runs of one
        // tile (the zero tile of a new channel) in one step.
        std::vector<TileDescriptor*> replaced;
        replaced.reserve(static_cast<std::size_t>(m_tilesAcross));
        std::vector<int> unsettled;
        const int dx = offset.x / Side, dy = offset.y / Side;
        // The columns whose tiles the rectangle holds whole; a row it cuts
        // holds none.
        const int firstWhole = tilesCovering(d.left);
        const int endWhole = d.right / Side;
        for (int drow = d.top / Side; drow < tilesCovering(d.bottom); ++drow) {
            if (drow * Side < d.top || drow * Side + Side > d.bottom) continue;
            replaced.clear();
            unsettled.clear();
            {
                SpinLockPair guard(m_tableLock, source.m_tableLock);
                // The change count moves once per row; only a copy that lists
                // its writes looks at each.
                const bool listing = m_baseSerial != 0;
                const TilePtr* sourceRow = source.m_tiles.data();
                const std::size_t rowStart = static_cast<std::size_t>(drow - dy) * source.m_tilesAcross;
                // Each reference step is a locked instruction that waits for
                // its descriptor; fetching the descriptors a few tiles ahead
                // keeps those waits from adding up along the row.
                constexpr int Ahead = 8;
                for (int k = 0; k < Ahead && firstWhole + k < endWhole; ++k)
                    __builtin_prefetch(sourceRow[rowStart + (firstWhole + k - dx)].get(), 1);
                for (int dcol = firstWhole; dcol < endWhole; ++dcol) {
                    if (dcol + Ahead < endWhole)
                        __builtin_prefetch(sourceRow[rowStart + (dcol + Ahead - dx)].get(), 1);
                    const std::size_t i = static_cast<std::size_t>(drow) * m_tilesAcross + dcol;
                    TileDescriptor* from = sourceRow[rowStart + (dcol - dx)].get();
                    if (from->rawMonotoneState() == TileDescriptor::Unknown) {
                        unsettled.push_back(dcol);
                        continue;
                    }
                    if (m_tiles[i].get() == from) continue;
                    if (listing) listWritten(static_cast<int>(i));
                    replaced.push_back(m_tiles[i].detach());
                    from->addRef();
                    m_tiles[i].adopt(from);
                }
                m_changes += replaced.size();
            }
            releaseTiles(replaced.data(), static_cast<int>(replaced.size()));
            for (int dcol : unsettled)
                tileCopy(drow * m_tilesAcross + dcol, source,
                         (drow - dy) * source.m_tilesAcross + (dcol - dx));
        }
    }
    if (&source != this) {
        copyFromOther(source, d, offset, batched);
        return;
    }
    TileReadWrite target(this, -1, TileReadWrite::LazyMonotone);
    TileReadOnly reader(&source, -1);
    for (int srow = area.top / Side; srow < tilesCovering(area.bottom); ++srow) {
        for (int scol = area.left / Side; scol < tilesCovering(area.right); ++scol) {
            const int j = srow * source.m_tilesAcross + scol;
            const RectT<int> destPart = (tileSquare(scol, srow) & area).translated(offset);
            for (int drow = destPart.top / Side; drow < tilesCovering(destPart.bottom); ++drow) {
                for (int dcol = destPart.left / Side; dcol < tilesCovering(destPart.right); ++dcol) {
                    const int i = drow * m_tilesAcross + dcol;
                    const RectT<int> piece = tileSquare(dcol, drow) & destPart;
                    if (piece.width() == Side && piece.height() == Side && es == ses) {
                        if (batched) continue;
                        // Aligned whole tile on both sides: share it.
                        if (target.index() == i) target.switchTo(-1);
                        tileCopy(i, source, j);
                        continue;
                    }
                    target.switchTo(i);
                    unsigned char* dst = target.data() + offsetInTile(piece.left, piece.top, es);
                    if (source.tileMonotoneValue(j, value)) {
                        fillPieceWithValue(dst, value, m_type, source.m_type, converted, es, piece);
                        continue;
                    }
                    reader.switchTo(j);
                    const unsigned char* src =
                        reader.data() + offsetInTile(piece.left - offset.x, piece.top - offset.y, ses);
                    int srcStride = Side * ses;
                    if (reader.data() == target.data()) {
                        // A piece copied within one tile of one channel reads
                        // the elements as they were before the piece.
                        std::memcpy(scratch, reader.data(), static_cast<std::size_t>(Side) * srcStride);
                        src = scratch + (src - reader.data());
                    }
                    convertMemory2D(dst, src, m_type, source.m_type, piece.width(), piece.height(), es, ses,
                                    Side * es, srcStride);
                }
            }
        }
    }
}

void copy(DataChannel& destination, const tRegion<int>& destinationRegion, const DataChannel& source,
          const PointT<int>& point)
{
    for (const RectT<int>& r : destinationRegion.rects) {
        const RectT<int> from = r.translated(-point.x, -point.y) & source.bounds();
        if (!from.isEmpty()) destination.copy(source, from, from.topLeft() + point);
    }
}

void copy(DataChannel& destination, const DataChannel& source, const tRegion<int>& sourceRegion,
          const PointT<int>& point)
{
    for (const RectT<int>& r : sourceRegion.rects)
        destination.copy(source, r, r.topLeft() + point);
}

bool DataChannel::isMonotoneIn(const RectT<int>& rect, unsigned char* value, bool& haveValue) const
{
    const RectT<int> r = rect & bounds();
    if (r.isEmpty()) return true;
    const int es = m_elementSize;
    unsigned char tileValue[128];
    TileReadOnly reader(this, -1);
    for (int row = r.top / Side; row < tilesCovering(r.bottom); ++row) {
        for (int column = r.left / Side; column < tilesCovering(r.right); ++column) {
            const int i = row * m_tilesAcross + column;
            if (tileMonotoneValue(i, tileValue)) {
                if (!haveValue) {
                    std::memcpy(value, tileValue, es);
                    haveValue = true;
                } else if (std::memcmp(value, tileValue, es) != 0) {
                    return false;
                }
                continue;
            }
            const RectT<int> inside = tileSquare(column, row) & bounds();
            if (r.contains(inside)) return false;
            const RectT<int> part = inside & r;
            reader.switchTo(i);
            const unsigned char* first = reader.data() + offsetInTile(part.left, part.top, es);
            if (!haveValue) {
                std::memcpy(value, first, es);
                haveValue = true;
            }
            for (int y = 0; y < part.height(); ++y) {
                if (!rowEquals(first + static_cast<std::size_t>(y) * Side * es, part.width(), value, es))
                    return false;
            }
        }
    }
    return true;
}

bool DataChannel::isMonotone(const RectT<int>& rect, void* out) const
{
    unsigned char value[128];
    bool haveValue = false;
    if (!isMonotoneIn(rect, value, haveValue)) return false;
    if (out && haveValue) std::memcpy(out, value, m_elementSize);
    return true;
}

bool DataChannel::isMonotone(void* out) const
{
    return isMonotone(bounds(), out);
}

bool DataChannel::isMonotone(const tRegion<int>& region, void* out) const
{
    unsigned char value[128];
    bool haveValue = false;
    for (const RectT<int>& r : region.rects) {
        if (!isMonotoneIn(r, value, haveValue)) return false;
    }
    if (out && haveValue) std::memcpy(out, value, m_elementSize);
    return true;
}

std::vector<int> DataChannel::differingTiles(const DataChannel& other, bool firstOnly) const
{
    std::vector<int> differing;
    std::vector<int> unsettled;
    {
        SpinLockPair guard(m_tableLock, other.m_tableLock);
        // When one table is the other's copy and only the copy has been
        // written since, the tiles it wrote are the only ones that can differ.
        const std::vector<int>* written = nullptr;
        if (other.derivedFrom(*this))
            written = &other.m_written;
        else if (derivedFrom(other))
            written = &m_written;
        const int n = written ? static_cast<int>(written->size()) : tileCount();
        for (int k = 0; k < n; ++k) {
            const int i = written ? (*written)[static_cast<std::size_t>(k)] : k;
            const TileDescriptor* a = m_tiles[i].get();
            const TileDescriptor* b = other.m_tiles[i].get();
            if (a == b) continue;
            // A tile that may have become monotone is merged first; that can
            // read it back from the swap file, so it happens outside the locks.
            if (a->rawMonotoneState() == TileDescriptor::Unknown ||
                b->rawMonotoneState() == TileDescriptor::Unknown) {
                unsettled.push_back(i);
                continue;
            }
            differing.push_back(i);
            if (firstOnly) return differing;
        }
    }
    for (int i : unsettled) {
        if (coalesced(i) != other.coalesced(i)) {
            differing.push_back(i);
            if (firstOnly) break;
        }
    }
    std::sort(differing.begin(), differing.end());
    return differing;
}

bool DataChannel::fastIsClone(const DataChannel& other) const
{
    if (this == &other) return true;
    if (tileCount() != other.tileCount()) return false;
    return differingTiles(other, /*firstOnly=*/true).empty();
}

void DataChannel::fastAddDifferences(const DataChannel& other, tRegion<int>& region) const
{
    if (this == &other) return;
    if (size() != other.size()) {
        region.Include(bounds());
        return;
    }
    if (region.rects.size() == 1 && region.rects[0] == bounds()) return;
    for (int i : differingTiles(other, /*firstOnly=*/false))
        region.Include(tileRect(i));
    region = region & bounds();
    region.boundsStale = true;
}

template <class T> T DataChannel::getElementT(const PointT<int>& point) const
{
    TileReadOnly reader(this, (point.y / Side) * m_tilesAcross + point.x / Side);
    T value;
    std::memcpy(&value, reader.data() + offsetInTile(point.x, point.y, sizeof(T)), sizeof value);
    return value;
}

template std::uint8_t DataChannel::getElementT<std::uint8_t>(const PointT<int>&) const;
template std::uint16_t DataChannel::getElementT<std::uint16_t>(const PointT<int>&) const;
template float DataChannel::getElementT<float>(const PointT<int>&) const;

} // namespace DataStorage
} // namespace Qorva
