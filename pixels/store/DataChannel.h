// The raster of the whole system: one channel of one sample type, cut into
// 64 x 64 tiles that are shared copy-on-write between channels and replaced by
// one shared tile per value where all their elements are equal.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/Region.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/core/MemoryBudget.h"
#include "pixels/store/SpinLock.h"
#include "pixels/store/TileDescriptor.h"

#include <cstdint>
#include <vector>

namespace Qorva {
namespace DataStorage {

// Owns its tile references. `m_tableLock` guards `m_tiles` (the entries, not
// the tiles' data) and the lineage fields: it is held only while references
// are read or replaced.
// Pins protect tile data; copy-on-write keeps a write from changing a tile
// that another channel sees. Several threads may write one channel when they
// write different tiles.
class DataChannel : public RefCounted<MultiThreadedLocks>
{
public:
    using TilePtr = SmartPtr<TileDescriptor>;
    static constexpr int TileSide = 64;

    class TileReadOnly;
    class TileReadWrite;

    // Empty: type -1, element size 1, no tiles.
    DataChannel();
    // Every tile is the shared zero tile. Type 0 throws std::runtime_error, a
    // size that fails sizeFits std::length_error. The elements it will hold
    // are weighed on the calling thread's memory budget (MemoryBudget) for
    // the channel's life: MemoryBudget::Refused where they do not fit it.
    DataChannel(const SizeT<int>& size, int type);
    // The same with every tile the shared tile of value (null: zeros), also
    // where the border cuts it: a constant channel costs one table, however
    // large, and no write.
    DataChannel(const SizeT<int>& size, int type, const void* value);
    // Whether a channel of the size can exist: each side rounded up to whole
    // tiles, and the number of tiles, stay within an int. Negative sides
    // count as 0.
    static bool sizeFits(const SizeT<int>& size);
    // Shares every tile. The source must not change meanwhile; readers of
    // it on other threads may go on (their merges of monotone tiles are safe).
    DataChannel(const DataChannel& other);
    // Same type: shares every tile; another type: converts tile by tile,
    // weighed as a new channel is.
    DataChannel(const DataChannel& other, int type);
    DataChannel& operator=(const DataChannel& other);
    ~DataChannel() override;

    int type() const { return m_type; }
    int elementSize() const { return m_elementSize; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    SizeT<int> size() const { return SizeT<int>(m_width, m_height); }
    RectT<int> bounds() const { return RectT<int>(0, 0, m_width, m_height); }
    int tilesAcross() const { return m_tilesAcross; }
    int tilesDown() const { return m_tilesDown; }
    int tileCount() const { return m_tilesAcross * m_tilesDown; }
    // How often this channel's table has been looked at under its lock since
    // it was made (for tests and statistics): a writer's cost in the store
    // beside the tiles it writes.
    std::uint64_t tableLooks() const { return m_tableLock.taken(); }
    // The 64 x 64 square of tile i in element coordinates.
    RectT<int> tileRect(int i) const;

    void swap(DataChannel& other);
    // New size; with keep, tiles at tile coordinates inside both sizes are kept
    // and every element outside the old size reads 0.
    void resize(const SizeT<int>& size, bool keep);

    // Tile i, merged first into the shared tile of its value when it has just
    // been found monotone.
    TilePtr coalesced(int i) const;
    bool isTileMonotone(int i) const;
    void getTileMonotoneValue(int i, void* out) const;
    // Tile i as it stands in the table; std::out_of_range beyond the table.
    TileDescriptor* pointer_by_number(int i) const;
    // A new private tile of this channel's element size.
    TilePtr allocTile() const;
    // `count` of them into out, made in bulk (see TileDescriptor::createMany).
    void allocTiles(int count, TilePtr* out) const;
    // How many of tiles first to first + count - 1 are shared with another
    // channel or the cache, as a write would find them now: one look at the
    // table, for a writer that makes their private copies in advance.
    int sharedTileCount(int first, int count) const;
    // Tile i becomes the shared tile of value (null: zeros).
    void tileFill(int i, const void* value);
    // The same for callers that fill many tiles: shared carries the shared
    // tile of the last value from one call to the next, so that the cache is
    // asked only when the value changes. shared must be empty or have been set
    // by an earlier call; the caller's reference keeps it the cache's tile of
    // that value (the cache drops only tiles nobody else holds).
    void tileFill(int i, const void* value, TilePtr& shared);
    // Tiles first to first + count - 1 likewise, under one look at the table
    // per 64 tiles and with their reference counts moved in bulk.
    void tileFill(int first, int count, const void* value, TilePtr& shared);
    // Whether tile i is settled monotone with a value its descriptor carries
    // (element sizes up to 4), the value then written to out: one look at the
    // table under its lock, no pin and no merge. False says only "ask the
    // tile": it may be unknown, not monotone or of larger elements.
    bool peekTileMonotoneValue(int i, void* out) const;
    // The same for up to 32 tiles from first (clipped to the table) under one
    // look: bit k of the answer tells tile first + k, whose value is then in
    // the low elementSize bytes of values[k] (in memory order). When
    // notMonotone is given, bit k of it tells that tile first + k is settled
    // not monotone, so that pinning it would tell nothing more.
    std::uint32_t peekTileMonotoneValues(int first, int count, std::uint32_t* values,
                                         std::uint32_t* notMonotone = nullptr) const;
    // Tile i becomes a reference to the source's tile j.
    void tileCopy(int i, const DataChannel& source, int j);

    // Channel operations.
    void fillRect(const RectT<int>& rect, const void* value);
    void copy(const DataChannel& source, const RectT<int>& rect, const PointT<int>& point);
    bool isMonotone(const RectT<int>& rect, void* out) const;
    bool isMonotone(void* out) const;
    bool isMonotone(const tRegion<int>& region, void* out) const;
    bool fastIsClone(const DataChannel& other) const;
    void fastAddDifferences(const DataChannel& other, tRegion<int>& region) const;
    // For T matching the channel's type (8-bit, 16-bit, float); the point must lie inside.
    template <class T> T getElementT(const PointT<int>& point) const;

private:
    friend class TileReadOnly;
    friend class TileReadWrite;

    void makeTiles(const SizeT<int>& size, int type, const void* value);
    // How finishing a write on tile i leaves d, whose only write pin the
    // caller holds: FinishKeep when d stays (the lazy test marks it unknown
    // where its ends look monotone); FinishShared when i is cut by the
    // channel's border and its visible elements hold one value, written to
    // value; FinishMerge when the eager test found the whole tile monotone.
    enum WriteFinish
    {
        FinishKeep,
        FinishShared,
        FinishMerge
    };
    WriteFinish finishWrite(int i, TileDescriptor* d, bool eager, unsigned char* value) const;
    // What a write cursor knows of its tile besides its elements: the part it
    // wrote (tile coordinates) and what the tile held before, the one value
    // or the witness of two, and the tile's count of write opens as its own
    // open left it (the knowledge holds only while no other cursor opened).
    struct WriteKnowledge
    {
        RectT<int> wrote;
        int witness = 0;
        bool hadValue = false;
        unsigned char value[4] = {};
        std::uint32_t opens = 0;
    };
    // finishWrite for a write that tells what it wrote: the test reads the
    // written part alone, and the rest of the tile only when nothing is known
    // of it or the write touched its witness.
    WriteFinish finishKnownWrite(int i, TileDescriptor* d, const WriteKnowledge& known,
                                 unsigned char* value) const;
    // Whether shared is the tile of value; asks the cache for it otherwise.
    void settleFillTile(const void* value, TilePtr& shared) const;
    // Releases references taken out of the table, runs of one tile in bulk.
    static void releaseTiles(TileDescriptor* const* tiles, int count);
    // Tile i with a keep-alive taken, merged as by coalesced(); the caller unretains it.
    TileDescriptor* acquireCoalesced(int i) const;
    // Whether tile i is monotone, with its value when it is.
    bool tileMonotoneValue(int i, void* out) const;
    // Replaces entry i by tile when it still holds expected; tile receives the
    // old reference. Notes no write: for merges, which keep the elements, and
    // for writers that noted theirs already.
    void replaceTile(int i, TilePtr& tile, const TileDescriptor* expected) const;
    // Entry i becomes tile, whose elements may differ; tile receives the old reference.
    void installTile(int i, TilePtr& tile);
    // The elements of tile i may change; called under m_tableLock.
    void noteWritten(int i) noexcept
    {
        ++m_changes;
        if (m_baseSerial != 0) listWritten(i);
    }
    void listWritten(int i) noexcept;
    // A table of no known origin (a new or rebuilt channel) or one copied from base.
    void startLineage(const DataChannel* base);
    // Whether this table is base's as it stood at the copy, but for m_written.
    bool derivedFrom(const DataChannel& base) const;
    // Indices whose coalesced tiles differ between the two channels (same tile count).
    std::vector<int> differingTiles(const DataChannel& other, bool firstOnly) const;
    bool isMonotoneIn(const RectT<int>& rect, unsigned char* value, bool& haveValue) const;
    void copyFromOther(const DataChannel& source, const RectT<int>& d, const PointT<int>& offset,
                       bool sharedWholeTiles);
    // A tile of this channel that a copy's rectangle cuts: tile i takes part
    // (this channel's coordinates) from the source, from its tile j when the
    // copy is aligned to the tile grid.
    struct CutTile
    {
        int i;
        int j;
        RectT<int> part;
    };
    // The cut tiles of an aligned copy between channels of one type, a group
    // at a time: shared with the source tile where it holds around the part
    // what tile i keeps there, else copied into a new private tile. Those it
    // cannot settle that way go to rest, in order, for the tile-by-tile walk.
    void copyCutTiles(const DataChannel& source, const std::vector<CutTile>& cut, const PointT<int>& offset,
                      std::vector<CutTile>& rest);
    bool holdsOutside(TileReadOnly& reader, const RectT<int>& extent, const RectT<int>& part,
                      const PointT<int>& offset, int i) const;

    // The elements a new channel will hold, as a background decode weighs
    // them; a copy that shares the tiles weighs nothing more.
    void weigh(const SizeT<int>& size, int type);

    MemoryBudget::Grant m_weight;
    int m_type = ChannelTypeUInt8;
    int m_elementSize = 1;
    int m_width = 0;
    int m_height = 0;
    int m_tilesAcross = 0;
    int m_tilesDown = 0;
    // Readers merge monotone tiles into shared ones, hence mutable.
    mutable std::vector<TilePtr> m_tiles;
    mutable SpinLock m_tableLock;
    // The lineage lets a comparison with the channel this one was copied
    // from (a version before an edit, and back) look at the tiles written
    // since instead of at every entry: the serial names this table's
    // elements apart from any other channel's, the change count tells
    // whether they have been written since a copy took them, and a copy
    // keeps its source's pair and the indices it has written (m_writtenBits
    // says which are in m_written). Merges keep elements and count nothing;
    // a copy that writes many tiles stops tracking (m_baseSerial 0).
    std::uint64_t m_serial = 0;
    std::uint64_t m_changes = 0;
    std::uint64_t m_baseSerial = 0;
    std::uint64_t m_baseChanges = 0;
    std::vector<int> m_written;
    std::vector<std::uint64_t> m_writtenBits;
};

// Read cursor: pins one tile of a channel for reading.
class DataChannel::TileReadOnly
{
public:
    TileReadOnly() = default;
    TileReadOnly(const DataChannel* channel, int index);
    TileReadOnly(const TileReadOnly& other);
    TileReadOnly& operator=(const TileReadOnly& other);
    ~TileReadOnly();

    bool valid() const;
    void switchTo(int index);
    // Whether the pinned tile is monotone (settled by a full test when unknown).
    bool isMonotone();
    void getMonotoneValue(void* out);

    const DataChannel* channel() const { return m_channel; }
    int index() const { return m_index; }
    const unsigned char* data() const { return m_data; }
    TileDescriptor* descriptor() const { return m_descriptor; }

private:
    void open();
    void close();

    const DataChannel* m_channel = nullptr;
    int m_index = -1;
    const unsigned char* m_data = nullptr;
    TileDescriptor* m_descriptor = nullptr;
};

// Write cursor: makes one tile of a channel private and pins it for writing;
// finishing it decides whether the tile has become monotone.
class DataChannel::TileReadWrite
{
public:
    enum MonotoneStrategy
    {
        LazyMonotone = 0,
        EagerMonotone = 1
    };

    // What the private copy of a shared tile starts with: the shared tile's
    // elements, or whatever its new memory holds when the caller writes every
    // element of the tile (no copy, and no read back of an evicted tile).
    enum Contents
    {
        KeepContents = 0,
        DiscardContents = 1
    };

    TileReadWrite() = default;
    TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy = LazyMonotone);
    TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy, Contents contents);
    // The same, with the private copy of a shared tile made from *spare (a
    // new tile of the channel's element size, from allocTiles, taken out of
    // it) rather than allocated here; spare is left alone when the tile is
    // already private, and may be null or empty.
    TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy, Contents contents,
                  TilePtr* spare);
    TileReadWrite(const TileReadWrite& other);
    TileReadWrite& operator=(const TileReadWrite& other);
    ~TileReadWrite();

    // Opens cursors[k] (closed ones) on tile first + k of channel for
    // writing, for k below count, as TileReadWrite(channel, first + k,
    // strategy, contents[k]) would, with two looks at the table for them all
    // instead of two for each: the private copies of the shared tiles are
    // made in bulk and put in the table together, and the references they
    // replace are given back in runs (a new channel's tiles are all its zero
    // tile). The range must lie in the table (std::out_of_range otherwise).
    // On a throw, the cursors opened stay open and the others closed, with
    // their entries as they were.
    static void openMany(DataChannel* channel, int first, int count, MonotoneStrategy strategy,
                         const Contents* contents, TileReadWrite* cursors);
    // Closes cursors[k] for k below count as their destructors would, with
    // one look at a channel's table for each run of cursors on that channel
    // rather than one for each tile that becomes a shared one: a writer of
    // many tiles of one value (a picture of one column) then neither queues
    // for the table at every tile nor asks the cache for the value's tile
    // again until the value changes, and the private tiles replaced are
    // given back in batches. Closed cursors are skipped.
    static void closeMany(TileReadWrite* cursors, int count);

    bool valid() const;
    void switchTo(int index, Contents contents = KeepContents);
    void setMonotoneStrategy(MonotoneStrategy strategy) { m_strategy = strategy; }
    // A tile open for writing never counts as monotone.
    bool isMonotone() const { return false; }
    // The writer has put two different elements into the tile (it saw them
    // in what it wrote), so closing the cursor need not read the tile back
    // to look for one value.
    void markVaried() { m_varied = true; }
    // Copy-on-write: gives the channel its own tile, pinned for writing.
    unsigned char* prepareForWrite(Contents contents = KeepContents);
    // The writer wrote rect (channel coordinates, inside this tile) and
    // nothing else since the cursor opened: an eager close then reads what
    // was written, not the whole tile, so that a tile written a row at a
    // time costs its elements once rather than once a row. Where another
    // cursor opened on the tile after this one, the close reads the tile.
    void wrote(const RectT<int>& rect);

    DataChannel* channel() const { return m_channel; }
    int index() const { return m_index; }
    unsigned char* data() const { return m_data; }
    TileDescriptor* descriptor() const { return m_descriptor; }
    MonotoneStrategy strategy() const { return m_strategy; }

private:
    void done();
    // Ends the write up to the tile's replacement: FinishKeep when the tile
    // stays as it is (unpinned already), otherwise how it finishes, the tile
    // in d still pinned for writing and the value of a FinishShared one in
    // value.
    WriteFinish settle(TileDescriptor*& d, unsigned char* value);
    // closeMany for cursors that all write `channel`.
    static void closeRun(DataChannel& channel, TileReadWrite* cursors, int count);
    unsigned char* prepareForWrite(Contents contents, TilePtr* spare);
    // Takes over `mine`, pinned for writing, as the cursor's tile.
    void take(DataChannel* channel, int index, MonotoneStrategy strategy, TileDescriptor* mine);

    DataChannel* m_channel = nullptr;
    unsigned char* m_data = nullptr;
    TileDescriptor* m_descriptor = nullptr;
    int m_index = -1;
    MonotoneStrategy m_strategy = LazyMonotone;
    bool m_varied = false;
    // What the tile held when opened and what was written since (m_told:
    // whether wrote() was called). Mutable: a copy of the cursor writes the
    // same tile, so from then on neither trusts it (m_copied).
    bool m_told = false;
    mutable bool m_copied = false;
    WriteKnowledge m_known;
};

} // namespace DataStorage
} // namespace Qorva
