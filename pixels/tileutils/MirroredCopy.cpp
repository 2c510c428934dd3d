// Mirrored copy and opacity bounds, tile by tile through cursors.
#include "pixels/tileutils/MirroredCopy.h"

#include "pixels/convert/ConvertMemory.h"
#include "pixels/core/FillBySample.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Qorva {
namespace DataStorage {

namespace {

// Copies a rectangle between channels with optional mirroring, finds the box around the non-zero
// elements and fills with the opaque value. flipCopy clips source and target together with
// clipAxis, then walks the target tiles, maps each part back to a source rectangle and splits that
// along source tile borders. opacityBounds clips the rectangle and picks tOpacityBounds by sample
// type; that function finds the extreme rows first and then widens the box sideways. Rectangles
// are half-open and in channel coordinates, so positions are reduced modulo Side before a tile is
// indexed.
constexpr int Side = DataChannel::TileSide;
using Rect = RectT<int>;

Rect tileSquare(int tc, int tr)
{
    return Rect(tc * Side, tr * Side, tc * Side + Side, tr * Side + Side);
}

// Clips one axis of the source span [s0, s1) and the target span [t0, t1)
// together so that the correspondence stays mirrored.
void clipAxis(int& s0, int& s1, int& t0, int& t1, int sourceExtent, int targetExtent, bool flip)
{
    // Without flip, source s0 + i belongs to target t0 + i; with flip, to t1 - 1 - i, so cutting
    // the low end of one span cuts the high end of the other. Flipped, source [-10, 50) and target
    // [0, 60) become [0, 50) and [0, 50), and source 0 stays on target 49.
    if (s0 < 0) {
        (flip ? t1 : t0) += flip ? s0 : -s0;
        s0 = 0;
    }
    if (s1 > sourceExtent) {
        const int excess = s1 - sourceExtent;
        if (flip)
            t0 += excess;
        else
            t1 -= excess;
        s1 = sourceExtent;
    }
    // Target overhangs are carried back in the same way. Each step only shrinks the spans, so the
    // source limits set above still hold.
    if (t0 < 0) {
        if (flip)
            s1 += t0;
        else
            s0 -= t0;
        t0 = 0;
    }
    if (t1 > targetExtent) {
        const int excess = t1 - targetExtent;
        if (flip)
            s0 += excess;
        else
            s1 -= excess;
        t1 = targetExtent;
    }
}

} // namespace

void flipCopy(DataChannel& target, const DataChannel& source, RectT<int> rect, PointT<int> at,
              FlipModes flags)
{
    const bool fh = flags.testFlag(FlipHorizontal), fv = flags.testFlag(FlipVertical);
    Rect s = rect;
    Rect t(at.x, at.y, at.x + rect.width(), at.y + rect.height());
    clipAxis(s.left, s.right, t.left, t.right, source.width(), target.width(), fh);
    clipAxis(s.top, s.bottom, t.top, t.bottom, source.height(), target.height(), fv);
    // Clipping can leave a span crossed, with its start beyond its end, when nothing overlaps;
    // otherwise both rectangles now have the same size.
    if (s.left >= s.right || s.top >= s.bottom || t.left >= t.right || t.top >= t.bottom) return;

    const int st = source.type(), tt = target.type();
    const int se = source.elementSize(), te = target.elementSize();
    const bool sameType = st == tt;
    DataChannel::TileReadWrite out(&target, -1, DataChannel::TileReadWrite::LazyMonotone);
    DataChannel::TileReadOnly in(&source, -1);
    // The corners are non-negative after clipping, so plain division finds the first tile, and the
    // rounded-up one ends the loop after the last.
    for (int tr = t.top / Side; tr < (t.bottom + Side - 1) / Side; ++tr) {
        for (int tc = t.left / Side; tc < (t.right + Side - 1) / Side; ++tc) {
            const Rect tp = tileSquare(tc, tr) & t;
            if (tp.isEmpty()) continue;
            out.switchTo(tr * target.tilesAcross() + tc);
            unsigned char* td = out.data();
            if (!td) continue;
            // A mirrored part lies as far from the source's left edge as it does from the target's
            // right edge. With s and t both [0, 100) and tp [0, 40), srLeft is 60 and the part
            // comes from [60, 100).
            const int srLeft = fh ? s.left + (t.right - tp.right) : s.left + (tp.left - t.left);
            const int srTop = fv ? s.top + (t.bottom - tp.bottom) : s.top + (tp.top - t.top);
            const Rect sr(srLeft, srTop, srLeft + tp.width(), srTop + tp.height());
            for (int sy = sr.top / Side; sy < (sr.bottom + Side - 1) / Side; ++sy) {
                for (int sx = sr.left / Side; sx < (sr.right + Side - 1) / Side; ++sx) {
                    const Rect sp = tileSquare(sx, sy) & sr;
                    if (sp.isEmpty()) continue;
                    // The same mapping in the other direction: a piece [60, 64) of sr [60, 100)
                    // lands at lx = 0 + (100 - 64) = 36 and covers target columns 36 to 39.
                    const int lx = fh ? tp.left + (sr.right - sp.right) : tp.left + (sp.left - sr.left);
                    const int ly = fv ? tp.top + (sr.bottom - sp.bottom) : tp.top + (sp.top - sr.top);
                    unsigned char* land = td + ((ly % Side) * Side + lx % Side) * te;
                    const int index = sy * source.tilesAcross() + sx;
                    // Equal elements look the same mirrored, so one value, converted once at most,
                    // fills the whole piece whatever the flags.
                    if (source.isTileMonotone(index)) {
                        unsigned char value[128], converted[128];
                        source.getTileMonotoneValue(index, value);
                        const unsigned char* v = value;
                        if (!sameType) {
                            // When the conversion fails, this piece of the target is left as it
                            // was.
                            if (!convertMemory(converted, value, tt, st, 1)) continue;
                            v = converted;
                        }
                        fillBySample2D(land, v, te, sp.width(), sp.height(), Side * te);
                        continue;
                    }
                    in.switchTo(index);
                    const unsigned char* sd = in.data();
                    if (!sd) continue;
                    // j and i count target rows and columns; row and col run backwards through the
                    // source when mirrored.
                    for (int j = 0; j < sp.height(); ++j) {
                        const int row = fv ? sp.bottom - 1 - j : sp.top + j;
                        const unsigned char* srow = sd + ((row % Side) * Side) * se;
                        unsigned char* trow = land + j * Side * te;
                        // A vertical flip changes only which row is read, so whole rows can still
                        // be copied; reversed columns or differing types need the loop over
                        // elements.
                        if (sameType && !fh) {
                            std::memcpy(trow, srow + (sp.left % Side) * se, std::size_t(sp.width()) * se);
                            continue;
                        }
                        for (int i = 0; i < sp.width(); ++i) {
                            const int col = fh ? sp.right - 1 - i : sp.left + i;
                            const unsigned char* e = srow + (col % Side) * se;
                            if (sameType)
                                std::memcpy(trow + i * te, e, std::size_t(te));
                            else
                                convertMemory(trow + i * te, e, tt, st, 1);
                        }
                    }
                }
            }
        }
    }
}

namespace {

// The value is copied out first because p may be a plain byte array without the alignment of T.
template <class T> bool nonZero(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v != T(0); // NaN counts, -0.0 does not
}

// Scans a rectangle inside one tile; calls hit(x, y) for non-zero elements,
// rows in the given order; hit answers whether to stop the scan.
template <class T, class Hit>
void scanPart(const unsigned char* data, const Rect& part, bool bottomUp, Hit&& hit)
{
    for (int k = 0; k < part.height(); ++k) {
        const int y = bottomUp ? part.bottom - 1 - k : part.top + k;
        const unsigned char* row = data + (y % Side) * Side * sizeof(T);
        for (int x = part.left; x < part.right; ++x)
            if (nonZero<T>(row + (x % Side) * sizeof(T)) && hit(x, y)) return;
    }
}

} // namespace

// Fixes the top and bottom rows first. The left and right sides are then at best partly found, and
// the last two phases search only the bands outside them. Nothing above or below the box can hold
// a non-zero element by then, so those bands need no more height than the box.
template <class T> RectT<int> tOpacityBounds(const DataChannel& channel, const RectT<int>& r)
{
    // Starts inverted, each side at the opposite edge of r, so the first min or max accepts
    // whatever is hit.
    Rect b(r.right, r.bottom, r.left, r.top);
    const int across = channel.tilesAcross();
    DataChannel::TileReadOnly in(&channel, -1);
    const int tr0 = r.top / Side, tr1 = (r.bottom + Side - 1) / Side - 1;
    const int tc0 = r.left / Side, tc1 = (r.right + Side - 1) / Side - 1;

    // Whether tile (tc, tr) is monotone with a non-zero value.
    auto monotone = [&](int index, bool& nonZeroValue) {
        if (!channel.isTileMonotone(index)) return false;
        unsigned char v[sizeof(T)];
        channel.getTileMonotoneValue(index, v);
        nonZeroValue = nonZero<T>(v);
        return true;
    };

    // Phases 1 and 2: the first tile row with a hit from the top, then from the bottom.
    for (int pass = 0; pass < 2; ++pass) {
        const bool fromBottom = pass == 1;
        bool found = false;
        // The row b.top holds a hit, so the upward scan finds something there at the latest and
        // need not go higher.
        const int stopRow = fromBottom ? b.top / Side : tr1;
        for (int tr = fromBottom ? tr1 : tr0; fromBottom ? tr >= stopRow : tr <= stopRow;
             tr += fromBottom ? -1 : 1) {
            for (int tc = tc0; tc <= tc1; ++tc) {
                // Only rows beyond the extreme row found so far can move it; the
                // columns of every row inside the box are settled by phases 3 and 4.
                Rect part = tileSquare(tc, tr) & r;
                // After a hit in row 10 of one tile, a downward pass scans the next tile only
                // above row 10.
                if (fromBottom)
                    part.top = std::max(part.top, b.bottom);
                else
                    part.bottom = std::min(part.bottom, b.top);
                if (part.isEmpty()) continue;
                const int index = tr * across + tc;
                bool nz = false;
                if (monotone(index, nz)) {
                    if (nz) {
                        found = true;
                        b.left = std::min(b.left, part.left);
                        b.right = std::max(b.right, part.right);
                        if (fromBottom)
                            b.bottom = std::max(b.bottom, part.bottom);
                        else
                            b.top = std::min(b.top, part.top);
                    }
                    continue;
                }
                in.switchTo(index);
                const unsigned char* d = in.data();
                if (!d) continue;
                // Rows come in scan order, so the first hit is this tile's extreme row.
                scanPart<T>(d, part, fromBottom, [&](int x, int y) {
                    found = true;
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x + 1);
                    if (fromBottom)
                        b.bottom = std::max(b.bottom, y + 1);
                    else
                        b.top = std::min(b.top, y);
                    // One hit settles this tile, since the later rows of the scan are less
                    // extreme.
                    return true;
                });
                // Once the extreme row is this tile row's first (or last), the
                // parts of the tiles further along are empty.
                if (found && (fromBottom ? b.bottom >= std::min(r.bottom, (tr + 1) * Side)
                                         : b.top <= std::max(r.top, tr * Side)))
                    break;
            }
            if (found) break;
        }
        if (!found) return b; // nothing at all: the inverted rectangle as started
    }

    // Phases 3 and 4: columns left of b.left and right of b.right, between b.top and b.bottom.
    for (int side = 0; side < 2; ++side) {
        const bool right = side == 1;
        if (right ? b.right == r.right : b.left == r.left) continue;
        bool done = false;
        for (int tr = b.top / Side; tr <= (b.bottom - 1) / Side && !done; ++tr) {
            // Tiles are taken from the outer edge of r inwards to the one beside the box, so the
            // first tile that moves the side leaves nothing for the inner ones in this tile row.
            const int first = right ? (r.right - 1) / Side : tc0;
            const int last = right ? b.right / Side : (b.left - 1) / Side;
            for (int tc = first; right ? tc >= last : tc <= last; tc += right ? -1 : 1) {
                // Recomputed for each tile because b.left and b.right move: with b.left at 90 and
                // then a hit in column 30, only the columns before 30 stay in question.
                const Rect band =
                    right ? Rect(b.right, b.top, r.right, b.bottom) : Rect(r.left, b.top, b.left, b.bottom);
                const Rect part = tileSquare(tc, tr) & band;
                if (part.isEmpty()) continue;
                const int index = tr * across + tc;
                bool nz = false, moved = false;
                if (monotone(index, nz)) {
                    if (nz) {
                        if (right)
                            b.right = std::max(b.right, part.right);
                        else
                            b.left = std::min(b.left, part.left);
                        moved = true;
                    }
                } else {
                    in.switchTo(index);
                    const unsigned char* d = in.data();
                    if (!d) continue;
                    // Only the columns beyond the side found so far can move
                    // it, and once it reaches the part's edge no later row can.
                    for (int y = part.top; y < part.bottom; ++y) {
                        if (right ? b.right >= part.right : b.left <= part.left) break;
                        const unsigned char* row = d + (y % Side) * Side * sizeof(T);
                        if (right) {
                            // Runs from the far edge towards the box, so the first hit is the
                            // row's outermost and the rest of the row can be skipped.
                            for (int x = part.right - 1; x >= std::max(part.left, b.right); --x)
                                if (nonZero<T>(row + (x % Side) * sizeof(T))) {
                                    b.right = x + 1;
                                    moved = true;
                                    break;
                                }
                        } else {
                            for (int x = part.left; x < std::min(part.right, b.left); ++x)
                                if (nonZero<T>(row + (x % Side) * sizeof(T))) {
                                    b.left = x;
                                    moved = true;
                                    break;
                                }
                        }
                    }
                }
                // The side has reached the edge of r; done also ends the loop over tile rows.
                if (right ? b.right == r.right : b.left == r.left) {
                    done = true;
                    break;
                }
                if (moved) break;
            }
        }
    }
    return b;
}

// The template body is in this source file, so other sources can link only against the types
// instantiated here.
template RectT<int> tOpacityBounds<std::uint8_t>(const DataChannel&, const RectT<int>&);
template RectT<int> tOpacityBounds<std::uint16_t>(const DataChannel&, const RectT<int>&);
template RectT<int> tOpacityBounds<float>(const DataChannel&, const RectT<int>&);
template RectT<int> tOpacityBounds<double>(const DataChannel&, const RectT<int>&);

void fillOpaque(DataChannel& channel, const RectT<int>& rect)
{
    const std::uint8_t u8 = 255;
    const std::uint16_t u16 = 65535;
    const float f32 = 1.0f;
    const double f64 = 1.0;
    const void* value = &u8;
    switch (channel.type()) {
    case ChannelTypeUInt16:
        value = &u16;
        break;
    case ChannelTypeFloat:
        value = &f32;
        break;
    case ChannelTypeDouble:
        value = &f64;
        break;
    default:
        break;
    }
    const RectT<int> r = rect & channel.bounds();
    if (!r.isEmpty()) channel.fillRect(r, value);
}

// Clipping comes first because tOpacityBounds turns coordinates into tile numbers by plain
// division. If nothing is non-zero its inverted rectangle comes back, for example (10, 10, 0, 0)
// for r = (0, 0, 10, 10), so the result must be tested for emptiness and not compared with zeros.
RectT<int> opacityBounds(const DataChannel& channel, const RectT<int>& rect)
{
    const Rect r(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, channel.width()),
                 std::min(rect.bottom, channel.height()));
    if (r.isEmpty()) return Rect(0, 0, 0, 0);
    switch (channel.type()) {
    case ChannelTypeUInt8:
        return tOpacityBounds<std::uint8_t>(channel, r);
    case ChannelTypeUInt16:
        return tOpacityBounds<std::uint16_t>(channel, r);
    case ChannelTypeFloat:
        return tOpacityBounds<float>(channel, r);
    case ChannelTypeDouble:
        return tOpacityBounds<double>(channel, r);
    default:
        return Rect(0, 0, 0, 0); // other types are not examined
    }
}

} // namespace DataStorage
} // namespace Qorva
