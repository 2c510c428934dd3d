// One generic tile walk serves every number of inputs; the overloads only
// gather their arguments. The walk is written once so that the arities cannot
// drift apart; the one place where the three- and four-input drivers differ
// (a copy of the result channel onto itself still makes the tile private) is
// a compile-time switch.
#include "pixels/processing/DataProcessing.h"

#include "pixels/convert/ConvertMemory.h"
#include "pixels/core/BaseProgressData.h"
#include "pixels/core/FillBySample.h"
#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace Qorva {
namespace DataStorage {

namespace {

constexpr int kTileSize = 64;
constexpr int kTileShift = 6;
constexpr int kTileMask = 63;
// Largest element of a processor's sample types (float); the one-element
// buffers are sized for any element the store knows.
constexpr int kMaxElementSize = 16;

using TileReadOnly = DataChannel::TileReadOnly;
using TileReadWrite = DataChannel::TileReadWrite;

inline int floorDiv64(int v)
{
    return v >> kTileShift; // arithmetic shift: floor also for negative values
}

void checkArgumentType(const BaseDataProcessing& processor, int index, int channelType)
{
    const int expected = processor.ArgumentType(index);
    if (expected != channelType)
        qFatal("Different type of argument%d ( DataChannel: %d, Function: %d )\n", index, channelType,
               expected);
}

void accumulateArgumentMargins(RectT<int>& margin, const RectT<int>& rect, const DataChannel& channel)
{
    margin.left = std::min(margin.left, rect.left);
    margin.top = std::min(margin.top, rect.top);
    margin.right = std::max(margin.right, rect.right - channel.width());
    margin.bottom = std::max(margin.bottom, rect.bottom - channel.height());
}

class ChannelBatch;

// What one look at an input's descriptor tells of a tile.
enum class Peek
{
    Monotone,    // its value is in the slot
    NotMonotone, // settled: a pin would tell nothing more
    Unknown      // only a pin (and maybe a full test) can tell
};

template <std::size_t N> class TileWalk
{
public:
    TileWalk(const BaseDataProcessing& processor, DataProcessingResult& result,
             const std::array<const DataProcessingArgument*, N>& args, BaseProgressData* progress)
        : m_processor(processor), m_result(result), m_channel(*result.channel), m_args(args),
          m_progress(progress)
    {
        m_deferFills = m_channel.elementSize() <= 4;
        for (const DataProcessingArgument* a : args)
            m_deferFills = m_deferFills && a->channel != &m_channel;
    }
    // A walk left by an exception keeps the fills of the tiles it settled.
    ~TileWalk() { flushFills(); }

    void run();

    // The steps of run(), for a walk over several colour channels that moves
    // one walk per channel through the same tiles and pieces. Pieces that
    // must be computed are handed to batch instead of to Do.
    bool prepare();
    const tRegion<int>& workRegion() const { return m_work; }
    int planTile(const RectT<int>& rect, int tx, int ty);
    void settlePlanned(int i, int tx, int ty);
    void endTile();
    void finish();
    void setBatch(ChannelBatch* batch)
    {
        m_batch = batch;
        // Every channel of a batch must have recorded its path in MonotoneHint.
        m_force = true;
    }
    const void* elementPtr(std::size_t k) const { return m_elementPtr[k]; }
    void setChannelIndex(int c) { m_channelIndex = c; }
    DataChannel& channel() const { return m_channel; }
    int hintOnce() const { return hint(std::make_index_sequence<N>()); }

private:
    // The pieces of one result tile: every input tile border inside the tile
    // cuts it, so there are at most (N + 1) x (N + 1).
    static constexpr int kMaxPieces = static_cast<int>((N + 1) * (N + 1));
    static constexpr int kPeekTiles = 16;

    // An input tile settled monotone by a look at its descriptor is not
    // pinned: its value is all the hint, a one-element Do and a fill need. It
    // is pinned only when a piece must be computed element by element.
    struct Slot
    {
        TileReadOnly cursor;
        bool monotone = false;
        int tile = -1; // the input tile of the current piece
        alignas(8) unsigned char value[kMaxElementSize] = {};
        // What one look at the input's table told of the next few tiles
        // (inputs other than the result are not changed by the walk).
        int peekFirst = 0;
        int peekCount = 0;
        std::uint32_t peekMask = 0;
        std::uint32_t peekNotMask = 0;
        std::uint32_t peekValues[kPeekTiles];
    };

    void splitPiece(const RectT<int>& piece);
    void visitTile(const RectT<int>& rect, int tx, int ty);
    void settlePiece(const RectT<int>& piece, int tileIndex);
    // The part of settlePiece after the inputs are gathered.
    void settleGathered(const RectT<int>& piece, int tileIndex, bool anyMonotone);
    // A whole tile at tile-aligned offsets whose inputs are all settled
    // monotone by their descriptors: gathered without the piece arithmetic.
    bool gatherMonotoneTile(int tx, int ty);
    void fillPiece(const RectT<int>& piece, int tileIndex, const void* value);
    void compute(const RectT<int>& piece, int tileIndex);
    // What the descriptor of input tile u of input k tells, a monotone value
    // then in the slot.
    Peek peek(std::size_t k, int u);
    void fillWholeTile(int tileIndex, const void* value);
    void flushFills();
    // Pins the input tiles that were settled from their descriptors only.
    void pinAll(const RectT<int>& piece);
    // Pins input k when it was settled from its descriptor only.
    void pin(std::size_t k, const RectT<int>& piece);
    // Pins the inputs that were settled not monotone from their descriptors.
    void pinPending(const RectT<int>& piece);
    const void* elementPointer(std::size_t k, const RectT<int>& piece) const;

    template <std::size_t... I> int hint(std::index_sequence<I...>) const
    {
        return m_processor.MonotoneHint(m_hintPtr[I]...);
    }
    template <std::size_t... I>
    void callDo(void* dst, const SizeT<int>& size, int tileIndex, std::index_sequence<I...>) const
    {
        m_processor.Do(dst, m_elementPtr[I]..., size, tileIndex);
    }

    const BaseDataProcessing& m_processor;
    DataProcessingResult& m_result;
    DataChannel& m_channel;
    const std::array<const DataProcessingArgument*, N>& m_args;
    BaseProgressData* m_progress;

    bool m_aligned = true;
    bool m_force = false;
    bool m_cut = false;
    bool m_wholeTile = false;
    ChannelBatch* m_batch = nullptr;
    int m_channelIndex = 0;
    tRegion<int> m_work;
    RectT<int> m_box;
    std::array<Slot, N> m_slots;
    std::array<const void*, N> m_elementPtr{};
    std::array<const void*, N> m_hintPtr{};
    std::array<int, N> m_inputTile{};
    RectT<int> m_pieces[kMaxPieces];
    int m_pieceCount = 0;
    // The shared tile of the last fill value, so that the monotone tile cache
    // is asked only when the value changes.
    DataChannel::TilePtr m_fillTile;
    // Whole-tile fills with m_fillTile's value on consecutive result tiles
    // are applied as one run; any other write to the result applies them
    // first. Only when no input is the result channel, whose reads must see them.
    bool m_deferFills = false;
    int m_pendingFirst = 0;
    int m_pendingCount = 0;
};

// The pieces of one tile position that the channels of a multi-channel walk
// must compute, each with its write cursor open, handed to the processor in
// one DoChannels call once every channel has settled the piece.
class ChannelBatch
{
public:
    ChannelBatch(const BaseDataProcessing& processor, const DataProcessingColourChannel* channels, int count)
        : m_processor(processor)
    {
        for (int c = 0; c < count; ++c)
            m_cursors[c] = TileReadWrite(channels[c].result, -1, TileReadWrite::LazyMonotone);
    }

    void add(int channel, TileWalk<4>& walk, const RectT<int>& piece, const SizeT<int>& size, int t)
    {
        TileReadWrite& w = m_cursors[channel];
        w.switchTo(t);
        const DataChannel& C = walk.channel();
        Entry& e = m_entries[m_used++];
        e.walk = &walk;
        e.dst = w.data() + ((piece.top & kTileMask) * kTileSize + (piece.left & kTileMask)) * C.elementSize();
        e.channel = channel;
        m_size = size;
        m_tile = t;
    }

    void flush()
    {
        if (m_used == 0) return;
        // The path MonotoneHint records depends on the shared inputs alone,
        // but a one-element Do of another channel may have reset it since.
        const TileWalk<4>& first = *m_entries[0].walk;
        first.hintOnce();
        void* dst[kMaxDataProcessingChannels];
        const void* x1[kMaxDataProcessingChannels];
        const void* x2[kMaxDataProcessingChannels];
        for (int i = 0; i < m_used; ++i) {
            dst[i] = m_entries[i].dst;
            x1[i] = m_entries[i].walk->elementPtr(0);
            x2[i] = m_entries[i].walk->elementPtr(2);
        }
        m_processor.DoChannels(dst, x1, first.elementPtr(1), x2, first.elementPtr(3), m_used, m_size, m_tile);
        for (int i = 0; i < m_used; ++i)
            m_cursors[m_entries[i].channel].switchTo(-1);
        m_used = 0;
    }

private:
    struct Entry
    {
        const TileWalk<4>* walk = nullptr;
        unsigned char* dst = nullptr;
        int channel = 0;
    };

    const BaseDataProcessing& m_processor;
    TileReadWrite m_cursors[kMaxDataProcessingChannels];
    Entry m_entries[kMaxDataProcessingChannels];
    int m_used = 0;
    SizeT<int> m_size;
    int m_tile = -1;
};

template <std::size_t N> bool TileWalk<N>::prepare()
{
    DataChannel& C = m_channel;
    if (m_progress && m_progress->stop.load(std::memory_order_relaxed)) return false;
    checkArgumentType(m_processor, 0, C.type());
    const tRegion<int>& G = m_result.region;
    if (G.isEmpty()) return false;

    const RectT<int> b = G.BoundsBox();
    RectT<int> margin(0, 0, 0, 0);
    accumulateArgumentMargins(margin, b, C);
    for (std::size_t k = 0; k < N; ++k) {
        const DataProcessingArgument& a = *m_args[k];
        checkArgumentType(m_processor, static_cast<int>(k) + 1, a.channel->type());
        accumulateArgumentMargins(margin, b.translated(-a.offset.x, -a.offset.y), *a.channel);
        if ((a.offset.x & kTileMask) != 0 || (a.offset.y & kTileMask) != 0) m_aligned = false;
    }
    const RectT<int> v(b.left - margin.left, b.top - margin.top, b.right - margin.right,
                       b.bottom - margin.bottom);
    if (v.isEmpty()) return false;

    // The work region: cut to where the result and every input exist.
    m_cut = (v != b);
    tRegion<int>& W = m_work;
    W = G;
    if (m_cut) {
        if (W.rects.size() == 1) {
            W.rects[0] = v;
        } else {
            for (long i = static_cast<long>(W.rects.size()) - 1; i >= 0; --i) {
                const RectT<int> x = W.rects[i] & v;
                if (x.isEmpty())
                    W.rects.erase(W.rects.begin() + i);
                else
                    W.rects[i] = x;
            }
        }
        W.boundsStale = true;
        if (W.isEmpty() || W.BoundsBox().isEmpty()) return false;
    }
    m_box = W.BoundsBox();

    if (m_progress) {
        int visits = 0;
        for (const RectT<int>& r : W.rects) {
            const RectT<int> n = tGrid<64u, 64u>::ElementRect2Nodes(r);
            visits += n.width() * n.height();
        }
        m_progress->setEstimate(visits);
    }
    m_force = m_force || m_processor.ForceMonotoneHint();
    for (std::size_t k = 0; k < N; ++k)
        m_slots[k].cursor = TileReadOnly(m_args[k]->channel, -1);
    return true;
}

template <std::size_t N> void TileWalk<N>::endTile()
{
    for (Slot& s : m_slots) {
        if (s.cursor.index() != -1) s.cursor.switchTo(-1);
    }
}

template <std::size_t N> void TileWalk<N>::finish()
{
    DataChannel& C = m_channel;
    flushFills();
    if (m_cut && m_result.fillOutside) {
        unsigned char value[kMaxElementSize] = {};
        convertMemory(value, &m_result.fillValue, C.type(), -1, 1);
        tRegion<int> rest(m_result.region);
        for (const RectT<int>& r : m_work.rects) {
            if (!r.isEmpty()) rest.Exclude(r);
        }
        for (const RectT<int>& r : rest.rects)
            C.fillRect(r, value);
    }
}

template <std::size_t N> void TileWalk<N>::run()
{
    if (!prepare()) return;
    for (const RectT<int>& r : m_work.rects) {
        const RectT<int> n = tGrid<64u, 64u>::ElementRect2Nodes(r);
        for (int ty = n.top; ty < n.bottom; ++ty) {
            for (int tx = n.left; tx < n.right; ++tx) {
                visitTile(r, tx, ty);
                if (m_progress) {
                    m_progress->incStep();
                    if (m_progress->stop.load(std::memory_order_relaxed)) {
                        flushFills();
                        endTile();
                        return;
                    }
                }
                endTile();
            }
        }
    }
    finish();
}

// Splits piece into the largest rectangle at its top left corner that stays
// inside one tile of every input, then the rest to its right (its rows), then
// the band below; depth first, which lists the cells row by row.
template <std::size_t N> void TileWalk<N>::splitPiece(const RectT<int>& piece)
{
    if (piece.isEmpty()) return;
    RectT<int> p = piece;
    for (std::size_t k = 0; k < N; ++k) {
        const PointT<int>& o = m_args[k]->offset;
        const int left = ((piece.left - o.x) & ~kTileMask) + o.x;
        const int top = ((piece.top - o.y) & ~kTileMask) + o.y;
        p = p & RectT<int>(left, top, left + kTileSize, top + kTileSize);
    }
    m_pieces[m_pieceCount++] = p;
    if (p == piece) return;
    splitPiece(RectT<int>(p.right, p.top, piece.right, p.bottom));
    splitPiece(RectT<int>(piece.left, p.bottom, piece.right, piece.bottom));
}

// Lists the pieces of tile (tx, ty) inside rect; a whole tile at tile-aligned
// offsets is one piece that may be settled from the descriptors alone.
template <std::size_t N> int TileWalk<N>::planTile(const RectT<int>& rect, int tx, int ty)
{
    const RectT<int> s =
        RectT<int>(tx * kTileSize, ty * kTileSize, tx * kTileSize + kTileSize, ty * kTileSize + kTileSize) &
        m_box;
    m_pieceCount = 0;
    m_inputTile.fill(-1);
    m_wholeTile = m_aligned && s.width() == kTileSize && s.height() == kTileSize && rect.contains(s);
    if (m_wholeTile) {
        m_pieces[m_pieceCount++] = s;
        return m_pieceCount;
    }
    if (m_aligned) {
        if (!s.isEmpty()) m_pieces[m_pieceCount++] = s;
    } else {
        splitPiece(s);
    }
    int kept = 0;
    for (int i = 0; i < m_pieceCount; ++i) {
        const RectT<int> piece = m_pieces[i] & rect;
        if (!piece.isEmpty()) m_pieces[kept++] = piece;
    }
    m_pieceCount = kept;
    return m_pieceCount;
}

template <std::size_t N> void TileWalk<N>::settlePlanned(int i, int tx, int ty)
{
    const int t = ty * m_channel.tilesAcross() + tx;
    if (m_wholeTile && gatherMonotoneTile(tx, ty))
        settleGathered(m_pieces[i], t, /*anyMonotone=*/true);
    else
        settlePiece(m_pieces[i], t);
}

template <std::size_t N> void TileWalk<N>::visitTile(const RectT<int>& rect, int tx, int ty)
{
    const int pieces = planTile(rect, tx, ty);
    for (int i = 0; i < pieces; ++i)
        settlePlanned(i, tx, ty);
}

template <std::size_t N> const void* TileWalk<N>::elementPointer(std::size_t k, const RectT<int>& piece) const
{
    const DataProcessingArgument& a = *m_args[k];
    const int ix = piece.left - a.offset.x;
    const int iy = piece.top - a.offset.y;
    return m_slots[k].cursor.data() +
           static_cast<std::ptrdiff_t>(((iy & kTileMask) * kTileSize + (ix & kTileMask)) *
                                       a.channel->elementSize());
}

template <std::size_t N> void TileWalk<N>::pin(std::size_t k, const RectT<int>& piece)
{
    Slot& slot = m_slots[k];
    if (slot.cursor.index() == slot.tile) return;
    slot.cursor.switchTo(slot.tile);
    m_elementPtr[k] = elementPointer(k, piece);
    m_hintPtr[k] = slot.monotone ? m_elementPtr[k] : nullptr;
}

template <std::size_t N> void TileWalk<N>::pinAll(const RectT<int>& piece)
{
    for (std::size_t k = 0; k < N; ++k)
        pin(k, piece);
}

template <std::size_t N> void TileWalk<N>::pinPending(const RectT<int>& piece)
{
    for (std::size_t k = 0; k < N; ++k) {
        if (!m_slots[k].monotone) pin(k, piece);
    }
}

template <std::size_t N> void TileWalk<N>::settlePiece(const RectT<int>& piece, int t)
{
    DataChannel& C = m_channel;
    bool anyMonotone = false;
    for (std::size_t k = 0; k < N; ++k) {
        const DataProcessingArgument& a = *m_args[k];
        const DataChannel& Ck = *a.channel;
        const int ix = piece.left - a.offset.x;
        const int iy = piece.top - a.offset.y;
        const int u = floorDiv64(iy) * Ck.tilesAcross() + floorDiv64(ix);
        Slot& slot = m_slots[k];
        if (m_inputTile[k] == u) {
            // The result channel read as an input may have been written by an
            // earlier piece of this tile: its old monotone state says nothing.
            slot.monotone = slot.monotone && (&Ck != &C);
        } else {
            m_inputTile[k] = u;
            slot.tile = u;
            // The result channel itself is always read through a pin: the
            // pieces of this tile may write it. A tile settled not monotone
            // is pinned only when its elements are read, so that a piece
            // settled by the other inputs alone (a mask tile of 0) costs no pin.
            const Peek p = &Ck != &C ? peek(k, u) : Peek::Unknown;
            if (p == Peek::Monotone) {
                slot.monotone = true;
                if (slot.cursor.index() != -1) slot.cursor.switchTo(-1);
            } else if (p == Peek::NotMonotone) {
                slot.monotone = false;
            } else {
                slot.cursor.switchTo(u);
                slot.monotone = slot.cursor.isMonotone();
            }
        }
        if (slot.cursor.index() == u)
            m_elementPtr[k] = elementPointer(k, piece);
        else if (slot.monotone)
            m_elementPtr[k] = slot.value; // every element is this one
        else
            m_elementPtr[k] = nullptr; // not pinned yet
        m_hintPtr[k] = slot.monotone ? m_elementPtr[k] : nullptr;
        anyMonotone = anyMonotone || slot.monotone;
    }

    settleGathered(piece, t, anyMonotone);
}

template <std::size_t N> bool TileWalk<N>::gatherMonotoneTile(int tx, int ty)
{
    for (std::size_t k = 0; k < N; ++k) {
        const DataProcessingArgument& a = *m_args[k];
        const DataChannel& Ck = *a.channel;
        if (&Ck == &m_channel) return false;
        const int u = (ty - floorDiv64(a.offset.y)) * Ck.tilesAcross() + (tx - floorDiv64(a.offset.x));
        if (peek(k, u) != Peek::Monotone) return false;
        // As settlePiece leaves a slot settled from its descriptor.
        Slot& slot = m_slots[k];
        m_inputTile[k] = u;
        slot.tile = u;
        slot.monotone = true;
        m_elementPtr[k] = slot.value;
        m_hintPtr[k] = slot.value;
    }
    return true;
}

template <std::size_t N> void TileWalk<N>::settleGathered(const RectT<int>& piece, int t, bool anyMonotone)
{
    DataChannel& C = m_channel;
    if (!m_force && !anyMonotone) {
        compute(piece, t);
        return;
    }
    const int h = hint(std::make_index_sequence<N>());
    if (h == -2) return;
    if (h == -1) {
        // The hint saw the same inputs as monotone or not after these pins:
        // the pinned ones were settled not monotone.
        pinPending(piece);
        alignas(8) unsigned char x[kMaxElementSize] = {};
        callDo(x, SizeT<int>(1, 1), t, std::make_index_sequence<N>());
        fillPiece(piece, t, x);
        return;
    }
    if (h >= 1 && h <= static_cast<int>(N)) {
        const std::size_t k = static_cast<std::size_t>(h - 1);
        const DataProcessingArgument& a = *m_args[k];
        const DataChannel& Ck = *a.channel;
        if (&Ck == &C && m_inputTile[k] == t && a.offset.x == 0 && a.offset.y == 0) {
            // The piece already holds the input. The three- and four-input
            // drivers still make the tile private, as their callers expect.
            if constexpr (N == 3 || N == 4) TileReadWrite(&C, t, TileReadWrite::LazyMonotone);
            return;
        }
        const bool whole = piece.width() == kTileSize && piece.height() == kTileSize;
        if (m_slots[k].monotone) {
            if (Ck.type() == C.type()) {
                fillPiece(piece, t, m_elementPtr[k]);
            } else {
                alignas(8) unsigned char x[kMaxElementSize] = {};
                convertMemory(x, m_elementPtr[k], C.type(), Ck.type(), 1);
                fillPiece(piece, t, x);
            }
        } else if (Ck.type() == C.type() && whole) {
            // The tile is shared, not read: no pin.
            flushFills();
            C.tileCopy(t, Ck, m_inputTile[k]);
        } else {
            pin(k, piece);
            flushFills();
            TileReadWrite w(&C, t, TileReadWrite::LazyMonotone);
            auto* d =
                w.data() + ((piece.top & kTileMask) * kTileSize + (piece.left & kTileMask)) * C.elementSize();
            convertMemory2D(d, m_elementPtr[k], C.type(), Ck.type(), piece.width(), piece.height(),
                            C.elementSize(), Ck.elementSize(), kTileSize * C.elementSize(),
                            kTileSize * Ck.elementSize());
        }
        return;
    }
    compute(piece, t);
}

// Sets the piece to one value: a whole tile becomes the shared monotone tile.
template <std::size_t N> void TileWalk<N>::fillPiece(const RectT<int>& piece, int t, const void* value)
{
    DataChannel& C = m_channel;
    if (piece.width() == kTileSize && piece.height() == kTileSize) {
        fillWholeTile(t, value);
        return;
    }
    flushFills();
    TileReadWrite w(&C, t, TileReadWrite::LazyMonotone);
    auto* d = w.data() + ((piece.top & kTileMask) * kTileSize + (piece.left & kTileMask)) * C.elementSize();
    fillBySample2D(d, value, C.elementSize(), piece.width(), piece.height(), kTileSize * C.elementSize());
}

template <std::size_t N> void TileWalk<N>::fillWholeTile(int t, const void* value)
{
    const bool same = m_fillTile && m_fillTile->hasKnownMonotoneValue(value);
    if (m_deferFills && same && m_pendingCount > 0 && t == m_pendingFirst + m_pendingCount) {
        ++m_pendingCount;
        return;
    }
    flushFills();
    if (m_deferFills && same) {
        m_pendingFirst = t;
        m_pendingCount = 1;
        return;
    }
    m_channel.tileFill(t, value, m_fillTile);
}

// m_fillTile already is the tile of the pending value: the cache is not asked
// (so this never throws).
template <std::size_t N> void TileWalk<N>::flushFills()
{
    if (m_pendingCount == 0) return;
    alignas(8) unsigned char value[kMaxElementSize] = {};
    m_fillTile->knownMonotoneValue(value);
    m_channel.tileFill(m_pendingFirst, m_pendingCount, value, m_fillTile);
    m_pendingCount = 0;
}

template <std::size_t N> Peek TileWalk<N>::peek(std::size_t k, int u)
{
    const DataChannel& Ck = *m_args[k]->channel;
    if (Ck.elementSize() > 4) return Peek::Unknown;
    Slot& slot = m_slots[k];
    if (u < slot.peekFirst || u >= slot.peekFirst + slot.peekCount) {
        slot.peekFirst = u;
        slot.peekCount = std::min(kPeekTiles, Ck.tileCount() - u);
        slot.peekMask = Ck.peekTileMonotoneValues(u, slot.peekCount, slot.peekValues, &slot.peekNotMask);
    }
    const int j = u - slot.peekFirst;
    if (((slot.peekMask >> j) & 1u) == 0)
        return ((slot.peekNotMask >> j) & 1u) != 0 ? Peek::NotMonotone : Peek::Unknown;
    std::memcpy(slot.value, &slot.peekValues[j], sizeof(std::uint32_t));
    return Peek::Monotone;
}

template <std::size_t N> void TileWalk<N>::compute(const RectT<int>& piece, int t)
{
    DataChannel& C = m_channel;
    flushFills();
    pinAll(piece);
    SizeT<int> size(piece.width(), piece.height());
    // Full tile rows are one run, so a whole tile costs one Do call.
    if (size.width == kTileSize) size = SizeT<int>(kTileSize * size.height, 1);
    if constexpr (N == 4) {
        if (m_batch) {
            m_batch->add(m_channelIndex, *this, piece, size, t);
            return;
        }
    }
    TileReadWrite w(&C, t, TileReadWrite::LazyMonotone);
    auto* d = w.data() + ((piece.top & kTileMask) * kTileSize + (piece.left & kTileMask)) * C.elementSize();
    callDo(d, size, t, std::make_index_sequence<N>());
}

template <std::size_t N>
void runDriver(const BaseDataProcessing& processor, DataProcessingResult& result,
               const std::array<const DataProcessingArgument*, N>& args, BaseProgressData* progress)
{
    TileWalk<N>(processor, result, args, progress).run();
}

bool sameGrid(const DataChannel& a, const DataChannel& b)
{
    return a.type() == b.type() && a.width() == b.width() && a.height() == b.height();
}

// Whether the channels can share one walk: the same tiles and pieces for
// every channel, and no channel reading what another one writes.
bool channelsShareWalk(const BaseDataProcessing& processor, const DataProcessingColourChannel* channels,
                       int count, const DataProcessingArgument& a1, const DataProcessingArgument& a2)
{
    if (count < 2 || count > kMaxDataProcessingChannels || !processor.SupportsChannels()) return false;
    const DataProcessingColourChannel& first = channels[0];
    for (int c = 0; c < count; ++c) {
        const DataProcessingColourChannel& ch = channels[c];
        if (!ch.result || !ch.x1.channel || !ch.x2.channel || !sameGrid(*ch.result, *first.result) ||
            !sameGrid(*ch.x1.channel, *first.x1.channel) || !sameGrid(*ch.x2.channel, *first.x2.channel) ||
            ch.x1.offset != first.x1.offset || ch.x2.offset != first.x2.offset)
            return false;
        if (ch.result == a1.channel || ch.result == a2.channel) return false;
        for (int o = 0; o < count; ++o) {
            if (ch.result == channels[o].x2.channel || (o != c && ch.result == channels[o].x1.channel) ||
                (o != c && ch.result == channels[o].result))
                return false;
        }
    }
    return true;
}

void runChannels(const BaseDataProcessing& processor, const tRegion<int>& region,
                 const DataProcessingColourChannel* channels, int count, const DataProcessingArgument& a1,
                 const DataProcessingArgument& a2, BaseProgressData* progress)
{
    if (progress && progress->stop.load(std::memory_order_relaxed)) return;
    DataProcessingResult results[kMaxDataProcessingChannels];
    std::array<const DataProcessingArgument*, 4> args[kMaxDataProcessingChannels];
    std::unique_ptr<TileWalk<4>> walks[kMaxDataProcessingChannels];
    ChannelBatch batch(processor, channels, count);
    for (int c = 0; c < count; ++c) {
        results[c].channel = channels[c].result;
        results[c].region = region;
        args[c] = {&channels[c].x1, &a1, &channels[c].x2, &a2};
        walks[c] = std::make_unique<TileWalk<4>>(processor, results[c], args[c], nullptr);
        walks[c]->setBatch(&batch);
        walks[c]->setChannelIndex(c);
        // Every channel has the same geometry: all prepare alike.
        if (!walks[c]->prepare()) return;
    }
    const tRegion<int>& W = walks[0]->workRegion();
    if (progress) {
        int visits = 0;
        for (const RectT<int>& r : W.rects) {
            const RectT<int> n = tGrid<64u, 64u>::ElementRect2Nodes(r);
            visits += n.width() * n.height();
        }
        progress->setEstimate(visits);
    }
    for (const RectT<int>& r : W.rects) {
        const RectT<int> n = tGrid<64u, 64u>::ElementRect2Nodes(r);
        for (int ty = n.top; ty < n.bottom; ++ty) {
            for (int tx = n.left; tx < n.right; ++tx) {
                int pieces = 0;
                for (int c = 0; c < count; ++c)
                    pieces = walks[c]->planTile(r, tx, ty);
                for (int i = 0; i < pieces; ++i) {
                    for (int c = 0; c < count; ++c)
                        walks[c]->settlePlanned(i, tx, ty);
                    batch.flush();
                }
                for (int c = 0; c < count; ++c)
                    walks[c]->endTile();
                if (progress) {
                    progress->incStep();
                    if (progress->stop.load(std::memory_order_relaxed))
                        return; // the walks apply their pending fills as they go
                }
            }
        }
    }
    for (int c = 0; c < count; ++c)
        walks[c]->finish();
}

} // namespace

void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, BaseProgressData* progress)
{
    runDriver<1>(processor, result, {&a1}, progress);
}

void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    BaseProgressData* progress)
{
    runDriver<2>(processor, result, {&a1, &a2}, progress);
}

void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, BaseProgressData* progress)
{
    runDriver<3>(processor, result, {&a1, &a2, &a3}, progress);
}

void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, const DataProcessingArgument& a4,
                    BaseProgressData* progress)
{
    runDriver<4>(processor, result, {&a1, &a2, &a3, &a4}, progress);
}

void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, const DataProcessingArgument& a4,
                    const DataProcessingArgument& a5, BaseProgressData* progress)
{
    runDriver<5>(processor, result, {&a1, &a2, &a3, &a4, &a5}, progress);
}

void DataProcessingChannels(const BaseDataProcessing& processor, const tRegion<int>& region,
                            const DataProcessingColourChannel* channels, int count,
                            const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                            BaseProgressData* progress)
{
    if (channelsShareWalk(processor, channels, count, a1, a2)) {
        runChannels(processor, region, channels, count, a1, a2, progress);
        return;
    }
    for (int c = 0; c < count; ++c) {
        DataProcessingResult r;
        r.channel = channels[c].result;
        r.region = region;
        DataProcessing(processor, r, channels[c].x1, a1, channels[c].x2, a2, progress);
    }
}

} // namespace DataStorage
} // namespace Qorva
