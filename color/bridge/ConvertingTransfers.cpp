// The converting transfers: tile pieces of the clipped rectangle, read and
// write cursors per position of the converter's container-side formats,
// whole-run conversion, and one conversion per piece whose tiles are all
// monotone.
#include "color/bridge/ConvertingTransfers.h"

#include "color/bridge/CMMPixelFormat.h"
#include "color/planes/ContainerAccess.h"
#include "color/xform/cXForm.h"
#include "pixels/core/FillBySample.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/tileutils/CMMBuffers.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace Qorva {
namespace DataStorage {

namespace {

// Cursor indices, piece bounds and row steps below are all counted in this unit, so it has to be
// the tile side that DataChannel itself uses.
constexpr int Side = DataChannel::TileSide;
// The largest run converted in one call: tCopy sizes its two buffers for a whole tile of pixels,
// while the buffer transfers need only one tile row.
constexpr int TilePixels = Side * Side;
using Rect = RectT<int>;
using Bytes = unsigned char;
using ReadCursor = DataChannel::TileReadOnly;
using WriteCursor = DataChannel::TileReadWrite;

// The interleaved layout of a code's pixels, with the channels of
// CMM_PF2PixelFormat and a skipped slot for every further extra channel, so
// that runs of it have the code's full pixel size.
PixelFormat FlatFormat(unsigned code)
{
    PixelFormat format = CMM_PF2PixelFormat(code);
    const int extras = CMM::cColorFormat::Extras(code);
    // With fewer than two extra channels the format is already complete. An empty format is passed
    // on as it is, and callers take a count of 0 as a layout they cannot handle.
    if (format.count == 0 || extras < 2) return format;
    int ids[PixelFormat::MaxPositions + 1];
    int n = 0;
    for (Channel c : ChannelSet::standardChannels(CMM_PF2ColorSpace(code), false))
        ids[n++] = c;
    // Each extra becomes a ChannelNone slot, which takes up room in the pixel but has no cursor.
    // Stopping at MaxPositions leaves the last element of ids free for the terminator.
    for (int k = 0; k < extras && n < PixelFormat::MaxPositions; ++k)
        ids[n++] = ChannelNone;
    // Rotation has to come before reversal. Channels a b c with two extras start as a b c - -, the
    // rotation brings the last slot to the front as - a b c -, and the reversal gives - c b a -.
    // In the opposite order the result would be a - - c b.
    if (code & kCodeSwapFirst) std::rotate(ids, ids + n - 1, ids + n);
    if (code & kCodeReverse) std::reverse(ids, ids + n);
    ids[n] = ChannelListEnd;
    return PixelFormat(ids, format.commonType);
}

// Calls f with the part of r inside each tile it touches, plus that tile's column and row, in row
// order. The first tile is rounded down and the end rounded up: were Side 100, columns 150 to 310
// would give the pieces 150-200, 200-300 and 300-310. Integer division rounds toward zero, so the
// coordinates must not be negative; callers pass clipped, non-empty rectangles.
template <class F> void forEachPiece(const Rect& r, F&& f)
{
    for (int tr = r.top / Side; tr < (r.bottom + Side - 1) / Side; ++tr)
        for (int tc = r.left / Side; tc < (r.right + Side - 1) / Side; ++tc)
            f(Rect(tc * Side, tr * Side, tc * Side + Side, tr * Side + Side) & r, tc, tr);
}

// Offset of the piece's top left pixel within its tile, in elements and not bytes. Tiles are
// stored row by row, so going down one row adds Side whatever the width of the piece.
int elementIndex(const Rect& piece)
{
    return (piece.top % Side) * Side + piece.left % Side;
}

// Interleaves count elements from index of each cursor's tile; the k-th
// cursor serves the k-th position that carries a channel. A cursor on no
// tile leaves its samples untouched.
template <class Cursor, bool ToFlat>
void Interleave(Bytes* flat, Cursor* cursors, const PixelFormat& format, int index, int count)
{
    // Other sample types move nothing in either direction.
    const int type = format.commonType;
    if (type != ChannelTypeUInt8 && type != ChannelTypeUInt16 && type != ChannelTypeFloat) return;
    const int e = elementSize(type);
    int k = 0;
    for (int j = 0; j < format.count; ++j) {
        if (format.descriptors[j].channel == ChannelNone) continue;
        // The slot number advances before the test for an empty slot, so a missing channel does
        // not shift the later channels onto the wrong cursors. The Open functions number their
        // slots by the same rule, and the two must stay in step.
        const Cursor& cursor = cursors[k++];
        if (!cursor || !cursor->data()) continue;
        // One body serves both directions, hence the cast; when gathering, the tile is only read.
        // The elements are taken as contiguous, so a count beyond the end of a tile row is right
        // only for runs that cover full rows.
        Bytes* tile = const_cast<Bytes*>(cursor->data()) + std::size_t(index) * e;
        Bytes* pixel = flat + format.offsets[j];
        for (int i = 0; i < count; ++i, tile += e, pixel += format.pixelSize) {
            if (ToFlat)
                std::memcpy(pixel, tile, std::size_t(e));
            else
                std::memcpy(tile, pixel, std::size_t(e));
        }
    }
}

using ReadSlots = std::optional<ReadCursor>[PixelFormat::MaxPositions];
using WriteSlots = std::optional<WriteCursor>[PixelFormat::MaxPositions];

// Moves the read cursors onto tile (tc, tr) of the source's channels and
// counts the positions whose tile is monotone (or that have no channel).
template <class C>
int OpenReadCursors(ReadSlots& cursorSlots, const C& container, const PixelFormat& format, const Rect& piece,
                    int tc, int tr)
{
    using A = ContainerAccess<C>;
    // The result is compared with format.count, so every position has to be able to count,
    // including those without a channel or a tile. Otherwise a source lacking one channel could
    // never take the single-conversion path.
    int monotone = 0, k = 0;
    for (int j = 0; j < format.count; ++j) {
        const int c = format.descriptors[j].channel;
        if (c == ChannelNone) {
            ++monotone;
            continue;
        }
        std::optional<ReadCursor>& slot = cursorSlots[k++];
        const DataChannel* ch = A::has(container, c) ? A::read(container, piece, c) : nullptr;
        if (!ch) {
            // Empties the slot so that a cursor left from an earlier piece is not read in place of
            // the missing channel.
            slot.reset();
            ++monotone;
            continue;
        }
        // Tiles are numbered row by row, and the row length is asked of each channel itself.
        const int index = tr * ch->tilesAcross() + tc;
        // The slots outlive the piece, so a cursor already on this channel is just moved to the
        // next tile. A new one is built only when the slot is empty or the channel has changed.
        if (slot && slot->channel() == ch)
            slot->switchTo(index);
        else
            slot.emplace(ch, index);
        if (slot->isMonotone()) ++monotone;
    }
    return monotone;
}

// The writing counterpart of OpenReadCursors, with the same slot numbering. It works out the tile
// from the piece, which must therefore lie within one tile. Channels of the container that the
// format does not name are not opened and keep their contents.
template <class C>
void OpenWriteCursors(WriteSlots& cursorSlots, C& container, const PixelFormat& format, const Rect& piece,
                      WriteCursor::MonotoneStrategy strategy)
{
    using A = ContainerAccess<C>;
    int k = 0;
    for (int j = 0; j < format.count; ++j) {
        const int c = format.descriptors[j].channel;
        if (c == ChannelNone) continue;
        std::optional<WriteCursor>& slot = cursorSlots[k++];
        DataChannel* ch = A::has(container, c) ? A::write(container, piece, c) : nullptr;
        if (!ch) {
            slot.reset();
            continue;
        }
        const int index = (piece.top / Side) * ch->tilesAcross() + piece.left / Side;
        // The strategy is given only when a cursor is built; a moved cursor keeps the one it has.
        // Slots must therefore not be shared between calls that use different strategies.
        if (slot && slot->channel() == ch) {
            slot->switchTo(index);
        } else {
            slot.reset();
            slot.emplace(ch, index, strategy);
        }
    }
}

// The two interleaved layouts of a transform, with the pixel sizes its codes state. A layout is
// needed on a side that meets tiles; for a caller's buffer the size alone is enough. Working
// buffers take the larger of layout and code size, so that both Interleave and the converter fit.
struct Codes
{
    PixelFormat input;
    PixelFormat output;
    int inputSize;
    int outputSize;
};

Codes CodesOf(const cProcessing* converter)
{
    const CMM::cXForm* xform = converter->XForm();
    Codes codes{FlatFormat(xform->InputFormat()), FlatFormat(xform->OutputFormat()),
                CMM_PixelSize(xform->InputFormat()), CMM_PixelSize(xform->OutputFormat())};
    return codes;
}

template <class C>
void tGetData(const C& container, const Rect& rect, void* buffer, unsigned int rowStride,
              const cProcessing* converter)
{
    // Pixels of rect outside the source extent are left as they are in the buffer.
    const Rect r = rect & ContainerAccess<C>::sourceExtent(container);
    if (r.isEmpty()) return;
    const Codes codes = CodesOf(converter);
    const PixelFormat& F = codes.input;
    if (F.count == 0 || codes.outputSize == 0) return;
    // One tile row of the container-side format, sized from the code.
    std::vector<Bytes> run(std::size_t(Side) * std::max(F.pixelSize, codes.inputSize) + 16, 0);
    // Holds the single converted pixel that is repeated over a monotone piece.
    std::vector<Bytes> one(std::size_t(codes.outputSize) + 16, 0);
    ReadSlots cursors;
    Bytes* const base = static_cast<Bytes*>(buffer);
    forEachPiece(r, [&](const Rect& piece, int tc, int tr) {
        const int monotone = OpenReadCursors(cursors, container, F, piece, tc, tr);
        // Buffer positions are measured from the corner of the requested rect, not of the clipped
        // one. If rect starts 5 columns left of the extent, the first pixel written lies 5 *
        // outputSize bytes into its row.
        Bytes* d = base + std::ptrdiff_t(piece.top - rect.top) * rowStride +
                   std::ptrdiff_t(piece.left - rect.left) * codes.outputSize;
        // With every position monotone, element 0 of each tile stands for the whole piece: one
        // pixel is gathered and converted, then repeated over the piece's width and height.
        if (monotone == F.count) {
            Interleave<std::optional<ReadCursor>, true>(run.data(), cursors, F, 0, 1);
            converter->Do(run.data(), one.data(), 1);
            fillBySample2D(d, one.data(), codes.outputSize, piece.width(), piece.height(), codes.outputSize,
                           int(rowStride));
            return;
        }
        int index = elementIndex(piece);
        for (int y = piece.top; y < piece.bottom; ++y, index += Side, d += rowStride) {
            Interleave<std::optional<ReadCursor>, true>(run.data(), cursors, F, index, piece.width());
            converter->Do(run.data(), d, piece.width());
        }
    });
}

// The reverse of tGetData: the buffer is the converter's input, so each row is converted first and
// then scattered into the tiles. Converted channels the container lacks are dropped by Interleave,
// because their slots are empty.
template <class C>
void tSetData(C& container, const Rect& rect, const void* buffer, unsigned int rowStride,
              const cProcessing* converter)
{
    const Rect r = rect & ContainerAccess<C>::targetExtent(container);
    if (r.isEmpty()) return;
    const Codes codes = CodesOf(converter);
    const PixelFormat& F = codes.output;
    if (F.count == 0 || codes.inputSize == 0) return;
    std::vector<Bytes> run(std::size_t(Side) * std::max(F.pixelSize, codes.outputSize) + 16, 0);
    WriteSlots cursors;
    const Bytes* const base = static_cast<const Bytes*>(buffer);
    forEachPiece(r, [&](const Rect& piece, int, int) {
        OpenWriteCursors(cursors, container, F, piece, WriteCursor::EagerMonotone);
        // As in tGetData, the offset counts from the unclipped rect, so clipping skips buffer
        // pixels and does not shift the image.
        const Bytes* s = base + std::ptrdiff_t(piece.top - rect.top) * rowStride +
                         std::ptrdiff_t(piece.left - rect.left) * codes.inputSize;
        int index = elementIndex(piece);
        for (int y = piece.top; y < piece.bottom; ++y, index += Side, s += rowStride) {
            converter->Do(s, run.data(), piece.width());
            Interleave<std::optional<WriteCursor>, false>(run.data(), cursors, F, index, piece.width());
        }
    });
}

template <class C>
void fillRects(C& container, const std::vector<Rect>& rects, const void* pixel, const cProcessing* converter)
{
    const Codes codes = CodesOf(converter);
    const PixelFormat& F = codes.output;
    if (F.count == 0) return;
    std::vector<Bytes> converted(std::size_t(std::max(F.pixelSize, codes.outputSize)) + 16, 0);
    // The pixel is converted once however many rectangles follow, and each channel then takes its
    // own sample from the converted pixel. Overlapping rectangles simply receive the same value
    // twice.
    converter->Do(pixel, converted.data(), 1);
    using A = ContainerAccess<C>;
    for (int j = 0; j < F.count; ++j) {
        const int c = F.descriptors[j].channel;
        if (c == ChannelNone || !A::has(container, c)) continue;
        for (const Rect& rect : rects)
            if (DataChannel* ch = A::write(container, rect, c))
                ch->fillRect(rect, converted.data() + F.offsets[j]);
    }
}

} // namespace

template <class Target, class Source>
void tCopy(Target& target, const Source& source, const cProcessing* converter, const Rect& rect,
           const PointT<int>& point)
{
    // Clips on both sides: to the source, then after shifting to the target, then shifted back, so
    // S and D have the same size. Columns 0 to 100 copied to position 50 of a target 120 wide give
    // a shift of 50, D from 50 to 120 and S from 0 to 70.
    const Rect s0 = rect & ContainerAccess<Source>::sourceExtent(source);
    if (s0.isEmpty()) return;
    const PointT<int> s(point.x - rect.left, point.y - rect.top);
    const Rect D = s0.translated(s) & ContainerAccess<Target>::targetExtent(target);
    if (D.isEmpty()) return;
    const Rect S = D.translated(-s.x, -s.y);
    const Codes codes = CodesOf(converter);
    const PixelFormat& Fi = codes.input;
    const PixelFormat& Fo = codes.output;
    if (Fi.count == 0 || Fo.count == 0) return;
    // Sized from the codes' full pixels: a layout with further extra
    // channels cannot overrun them.
    Bytes* const in =
        GetCMMInpBuf(std::size_t(TilePixels) * std::max(Fi.pixelSize, codes.inputSize), /*zero=*/true);
    Bytes* const out =
        GetCMMOutBuf(std::size_t(TilePixels) * std::max(Fo.pixelSize, codes.outputSize), /*zero=*/true);
    ReadSlots readers;
    WriteSlots writers;
    // The outer pieces follow the source's tile grid and the inner ones the target's, so each Q
    // lies in one tile on both sides. When the shift is not a multiple of Side, one source piece
    // can split into up to four. The read cursors stay on their tile for all of them; the write
    // cursors are moved for each Q.
    forEachPiece(S, [&](const Rect& P, int tc, int tr) {
        int monotone = OpenReadCursors(readers, source, Fi, P, tc, tr);
        const Rect moved = P.translated(s);
        forEachPiece(moved, [&](const Rect& Q, int, int) {
            const Rect Pq = Q.translated(-s.x, -s.y);
            OpenWriteCursors(writers, target, Fo, Q, WriteCursor::LazyMonotone);
            if (monotone == Fi.count) {
                Interleave<std::optional<ReadCursor>, true>(in, readers, Fi, 0, 1);
                converter->Do(in, out, 1);
                int k = 0;
                for (int j = 0; j < Fo.count; ++j) {
                    if (Fo.descriptors[j].channel == ChannelNone) continue;
                    std::optional<WriteCursor>& w = writers[k++];
                    if (!w) continue;
                    // The channel is taken from the cursor before the reset destroys it. The reset
                    // comes before fillRect so that this cursor is no longer open on the tile
                    // while the channel writes to it.
                    DataChannel* ch = w->channel();
                    w.reset();
                    ch->fillRect(Q, out + Fo.offsets[j]);
                }
                monotone = 0;
                return;
            }
            // A piece as wide as a tile starts at column 0 in both tiles, so its rows follow each
            // other without gaps and go through as one run. Rows 3 to 10 of a tile, for example,
            // make 7 * Side elements starting at index 3 * Side.
            if (Q.width() == Side) {
                const int count = Q.height() * Side;
                Interleave<std::optional<ReadCursor>, true>(in, readers, Fi, elementIndex(Pq), count);
                converter->Do(in, out, count);
                Interleave<std::optional<WriteCursor>, false>(out, writers, Fo, elementIndex(Q), count);
                return;
            }
            // The piece usually sits at different places in the two tiles, so each side has its
            // own index; both go down one tile row per step.
            int from = elementIndex(Pq), to = elementIndex(Q);
            for (int y = Q.top; y < Q.bottom; ++y, from += Side, to += Side) {
                Interleave<std::optional<ReadCursor>, true>(in, readers, Fi, from, Q.width());
                converter->Do(in, out, Q.width());
                Interleave<std::optional<WriteCursor>, false>(out, writers, Fo, to, Q.width());
            }
        });
    });
}

// Defines the public getData, setData and both fill overloads for one container type. The region
// form of fill hands over all its rectangles together, so the pixel is converted once and not once
// per rectangle.
#define LARKFEN_GETSET(C)                                                                                    \
    void getData(const C& container, const Rect& rect, void* buffer, unsigned int rowStride,                 \
                 const cProcessing* converter)                                                               \
    {                                                                                                        \
        tGetData(container, rect, buffer, rowStride, converter);                                             \
    }                                                                                                        \
    void setData(C& container, const Rect& rect, const void* buffer, unsigned int rowStride,                 \
                 const cProcessing* converter)                                                               \
    {                                                                                                        \
        tSetData(container, rect, buffer, rowStride, converter);                                             \
    }                                                                                                        \
    void fill(C& container, const Rect& rect, const void* pixel, const cProcessing* converter)               \
    {                                                                                                        \
        fillRects(container, std::vector<Rect>{rect}, pixel, converter);                                     \
    }                                                                                                        \
    void fill(C& container, const tRegion<int>& region, const void* pixel, const cProcessing* converter)     \
    {                                                                                                        \
        fillRects(container, region.rects, pixel, converter);                                                \
    }

// A further container type needs a ContainerAccess that offers the extents, has, read and write
// used above.
LARKFEN_GETSET(PixelPlane)
LARKFEN_GETSET(PyramidLevel)
LARKFEN_GETSET(DataPyramid)
#undef LARKFEN_GETSET

#define LARKFEN_COPY(T, S)                                                                                   \
    template void tCopy<T, S>(T&, const S&, const cProcessing*, const Rect&, const PointT<int>&);            \
    void copy(T& target, const S& source, const cProcessing* converter, const Rect& rect,                    \
              const PointT<int>& point)                                                                      \
    {                                                                                                        \
        tCopy(target, source, converter, rect, point);                                                       \
    }                                                                                                        \
    void copy(T& target, const S& source, const cProcessing* converter, const tRegion<int>& region,          \
              const PointT<int>& point)                                                                      \
    {                                                                                                        \
        for (const Rect& r : region.rects)                                                                   \
            tCopy(target, source, converter, r, PointT<int>(r.left + point.x, r.top + point.y));             \
    }

LARKFEN_COPY(PixelPlane, PixelPlane)
LARKFEN_COPY(PixelPlane, PyramidLevel)
LARKFEN_COPY(PyramidLevel, PixelPlane)
LARKFEN_COPY(PyramidLevel, PyramidLevel)
LARKFEN_COPY(DataPyramid, PixelPlane)
LARKFEN_COPY(DataPyramid, PyramidLevel)
LARKFEN_COPY(DataPyramid, DataPyramid)
#undef LARKFEN_COPY

// The pyramid source is read through its level 0.
void copy(PixelPlane& target, const DataPyramid& source, const cProcessing* converter, const Rect& rect,
          const PointT<int>& point)
{
    // Level 0 is asked for only if the pyramid has levels; from one without levels nothing is
    // copied and the target stays as it was.
    if (source.levelCount() > 0) tCopy(target, source.level(0), converter, rect, point);
}

void copy(PixelPlane& target, const DataPyramid& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point)
{
    // Goes through the region overload for a level, because tCopy expects an absolute target
    // position while point is a displacement here. That overload adds the two for each rectangle:
    // one starting at column 30 with a displacement of 10 lands at column 40.
    if (source.levelCount() > 0) copy(target, source.level(0), converter, region, point);
}

} // namespace DataStorage
} // namespace Qorva
