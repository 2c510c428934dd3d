// The resampling kernels: one template per method over the sample type,
// instantiated for the four numeric types and chosen by the source channel's
// type. Source tiles are read through read cursors and destination tiles
// written through write cursors, one tile at a time.
#include "pixels/scale/ScaleData.h"

#include "pixels/core/FillBySample.h"
#include "pixels/core/SampleTypeSwitch.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace Qorva {
namespace DataStorage {

namespace {

// Also the row stride inside a tile: element (x, y) of a tile sits at y * Side + x. The halving
// code needs it to be even, so that a pair starting at an even column or row never straddles two
// source tiles.
constexpr int Side = DataChannel::TileSide;
using Rect = RectT<int>;
using TileRO = DataChannel::TileReadOnly;
using TileRW = DataChannel::TileReadWrite;

// --- Exact halving -------------------------------------------------------

template <class T> struct Average
{
    // Integer blocks truncate because the sum carries no rounding term, while pair() rounds a half
    // up: 1, 2, 2, 2 gives 7 >> 2 = 1, but the pair 7, 8 gives 16 >> 1 = 8. Widening to unsigned
    // leaves room for the largest 16-bit sum, 4 * 65535.
    static T block(T p00, T p01, T p10, T p11)
    {
        if constexpr (std::is_integral_v<T>)
            return T((unsigned(p00) + unsigned(p01) + unsigned(p10) + unsigned(p11)) >> 2);
        else
            return (((p00 + p01) + p10) + p11) * T(0.25);
    }
    static T pair(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
            return T((unsigned(a) + unsigned(b) + 1u) >> 1);
        else
            return (a + b) * T(0.5);
    }
};

// The sample as an unsigned 32-bit number for the pick hash: negative values
// and NaN give 0, values beyond the range saturate.
template <class T> std::uint32_t pickKey(T v)
{
    if constexpr (std::is_integral_v<T>) {
        return v;
    } else {
        // The comparison is negated so that NaN, which compares false with everything, leaves here
        // instead of reaching the cast.
        if (!(v > T(0))) return 0;
        // 2^32 no longer fits the result type and converting it would be undefined, so saturation
        // has to come before the cast. Below it the cast drops the fraction: 3.9 gives 3.
        if (v >= T(4294967296.0)) return 0xFFFFFFFFu;
        return static_cast<std::uint32_t>(v);
    }
}

// The choice depends on the sample values alone, with no position or random state, so equal blocks
// give equal results on each run.
template <class T> struct Pick
{
    static constexpr std::uint32_t Salt = 0x29E2C0u;
    static T block(T p00, T p01, T p10, T p11)
    {
        // Just bits 16 and 17 of the mixed keys select the element. Keys of 8- and 16-bit samples
        // never reach those bits, so the salt decides alone: 0x29E2C0 >> 16 is 0x29, and 0x29 & 3
        // is 1, which is p01. Float and double samples of 65536 and above can change the index.
        const std::uint32_t k =
            ((pickKey(p00) ^ Salt ^ pickKey(p01) ^ pickKey(p10) ^ pickKey(p11)) >> 16) & 3u;
        const T s[4] = {p00, p01, p10, p11};
        return s[k];
    }
    // Bit 16 decides here. For 8- and 16-bit samples it comes from the salt, where it is set, so
    // the result is b.
    static T pair(T a, T b) { return (((pickKey(a) ^ Salt ^ pickKey(b)) >> 16) & 1u) ? b : a; }
};

// One source tile's part [x0, x1) x [y0, y1) (tile-local, even origin) into
// the destination tile starting at `out` (already offset to the part's first
// destination element).
template <class T, class Op> void reduceTilePart(T* out, const T* in, int w, int h)
{
    // w and h count source elements and may be odd at the end of the rectangle. The even part goes
    // through Op::block; a left-over column or row goes through Op::pair, and the element where
    // both meet is copied. A 5 x 3 part thus writes 3 x 2 elements.
    const int evenW = w - (w & 1), evenH = h - (h & 1);
    for (int y = 0; y < evenH; y += 2) {
        // Input and output rows both step by a whole tile row, since the two tiles have the same
        // side; only the output row number is halved.
        const T* __restrict a = in + y * Side;
        const T* __restrict b = a + Side;
        T* __restrict o = out + (y / 2) * Side;
        const int pairs = evenW / 2;
        for (int i = 0; i < pairs; ++i)
            o[i] = Op::block(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1]);
        if (w & 1) o[evenW / 2] = Op::pair(a[evenW], b[evenW]);
    }
    if (h & 1) {
        const T* a = in + evenH * Side;
        T* o = out + (evenH / 2) * Side;
        for (int x = 0; x < evenW; x += 2)
            o[x / 2] = Op::pair(a[x], a[x + 1]);
        if (w & 1) o[evenW / 2] = a[evenW];
    }
}

// Walks the source tiles, not the destination ones. Up to four neighbouring source tiles shrink
// into the same destination tile, each filling its own quarter, which is why the destination index
// uses r / 2 and c / 2.
template <class T, class Op> void halve(DataChannel* dst, const DataChannel* src, const Rect& s)
{
    TileRW out(dst, -1, TileRW::LazyMonotone);
    TileRO in(src, -1);
    const int across = src->tilesAcross(), dstAcross = dst->tilesAcross();
    for (int r = s.top / Side; r < (s.bottom + Side - 1) / Side; ++r) {
        for (int c = s.left / Side; c < (s.right + Side - 1) / Side; ++c) {
            out.switchTo((r / 2) * dstAcross + c / 2);
            T* d = reinterpret_cast<T*>(out.data());
            if (!d) continue;
            const int x0 = std::max(c * Side, s.left), x1 = std::min(c * Side + Side, s.right);
            const int y0 = std::max(r * Side, s.top), y1 = std::min(r * Side + Side, s.bottom);
            // Places the part inside the destination tile. With a Side of 64, source tile column 1
            // starts at x0 = 64, which lands at column 32 of destination tile column 0; source
            // tile column 2 starts at 128, column 0 of the next one.
            T* dFirst = d + ((y0 / 2) % Side) * Side + (x0 / 2) % Side;
            const int index = r * across + c;
            // Four equal samples, or two, average to that same sample, and picking one returns it
            // too, so a single-valued tile needs one fill and is not opened through the read
            // cursor.
            if (src->isTileMonotone(index)) {
                T value;
                src->getTileMonotoneValue(index, &value);
                // The extents count a left-over column or row as a full destination element: x0 =
                // 64, x1 = 67 gives 34 - 32 = 2 columns. The last argument is the row stride in
                // bytes, not elements.
                fillBySample2D(dFirst, &value, sizeof(T), (x1 + 1) / 2 - x0 / 2, (y1 + 1) / 2 - y0 / 2,
                               int(Side * sizeof(T)));
                continue;
            }
            in.switchTo(index);
            const T* sd = reinterpret_cast<const T*>(in.data());
            if (!sd) continue;
            reduceTilePart<T, Op>(dFirst, sd + (y0 - r * Side) * Side + (x0 - c * Side), x1 - x0, y1 - y0);
        }
    }
}

// Shared front of both halving methods: it checks the arguments, then turns the run-time sample
// type into a template argument for halve().
template <template <class> class Op>
bool halveAny(DataChannel* dst, const DataChannel* src, const Rect& dstRect, const Rect& srcRect)
{
    if (!dst || !src) return false;
    // Starts round down and ends round up, so an odd last column or row still gets a destination
    // element: source (2, 0, 131, 67) demands destination (1, 0, 66, 34). A mismatch is refused
    // before either channel is accessed.
    const Rect expected(srcRect.left / 2, srcRect.top / 2, (srcRect.right + 1) / 2, (srcRect.bottom + 1) / 2);
    if (dstRect != expected) return false;
    // The pointer argument only carries the type; its value is not used. The source decides the
    // type for both channels, so the destination must hold the same sample type.
    return withSampleType<std::uint8_t, std::uint16_t, float, double>(src->type(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        halve<T, Op<T>>(dst, src, srcRect);
    });
}

// --- Nearest element ------------------------------------------------------

// Rounds half away from zero; false when the value is beyond any channel.
bool roundToIndex(float v, int& out)
{
    // The limit of 2^30 keeps the int conversions below in range, and NaN fails the negated test
    // as well. On failure out keeps its old value.
    if (!(std::fabs(v) < 1073741824.f)) return false;
    out = v < 0.f ? int(v - 0.5f) : int(v + 0.5f);
    return true;
}

template <class T>
void nearest(DataChannel* dst, const DataChannel* src, const Rect& dstRect, const Rect& srcRect,
             const Rect& dc, const Rect& sc)
{
    // The ratios come from the unclipped rectangles. Clipping therefore only limits which elements
    // are visited and never shifts or rescales the mapping.
    const float ry = float(srcRect.bottom - srcRect.top) / float(dstRect.bottom - dstRect.top);
    const float rx = float(srcRect.right - srcRect.left) / float(dstRect.right - dstRect.left);
    TileRW out(dst, -1, TileRW::EagerMonotone);
    TileRO in(src, -1);
    const int srcAcross = src->tilesAcross(), dstAcross = dst->tilesAcross();

    // Source columns of the destination columns, computed once per call,
    // with their source tile columns (-1 where a column takes nothing).
    std::vector<int> columns(dc.right - dc.left), tileColumns(dc.right - dc.left);
    for (int x = dc.left; x < dc.right; ++x) {
        // Maps the centre of the destination column to a source position. Reducing 3 columns to 2
        // gives rx = 1.5: column 0 maps to 0.25 and takes 0, column 1 maps to 1.75 and takes 2.
        const float v = (float(x - dstRect.left) + 0.5f) * rx - 0.5f;
        int n = 0;
        // A failed rounding yields the smallest int, which the next test places left of the
        // clipped source, so the column is marked -1 like one that lies outside.
        const int sx = roundToIndex(v, n) ? srcRect.left + n : std::numeric_limits<int>::min();
        columns[x - dc.left] = sx;
        tileColumns[x - dc.left] = sx < sc.left || sx >= sc.right ? -1 : sx / Side;
    }
    // Side entries are enough, because a part never exceeds one destination tile; both arrays are
    // refilled for each part and indexed from part.top.
    std::vector<int> sourceRows(Side), tileRows(Side);

    // The destination pixels of one destination tile that fall in one
    // source tile are copied together: each source tile is pinned once per
    // destination tile rather than once every few pixels.
    for (int tr = dc.top / Side; tr < (dc.bottom + Side - 1) / Side; ++tr) {
        for (int tc = dc.left / Side; tc < (dc.right + Side - 1) / Side; ++tc) {
            const Rect part = Rect(tc * Side, tr * Side, tc * Side + Side, tr * Side + Side) & dc;
            if (part.isEmpty()) continue;
            out.switchTo(tr * dstAcross + tc);
            T* d = reinterpret_cast<T*>(out.data());
            if (!d) continue;
            for (int y = part.top; y < part.bottom; ++y) {
                const float v = (float(y - dstRect.top) + 0.5f) * ry - 0.5f;
                int n = 0;
                const bool inside =
                    roundToIndex(v, n) && srcRect.top + n >= sc.top && srcRect.top + n < sc.bottom;
                sourceRows[y - part.top] = inside ? srcRect.top + n : 0;
                tileRows[y - part.top] = inside ? (srcRect.top + n) / Side : -1;
            }
            // Cuts the part into bands of consecutive rows that share a source tile row, and each
            // band into runs of columns that share a source tile column. At a 4:1 reduction with a
            // Side of 64, destination columns 0 to 15 read source columns 2 to 62, and column 16
            // reads 66, starting the next run.
            for (int y0 = part.top; y0 < part.bottom;) {
                const int sourceTileRow = tileRows[y0 - part.top];
                int y1 = y0 + 1;
                while (y1 < part.bottom && tileRows[y1 - part.top] == sourceTileRow)
                    ++y1;
                // A band marked -1 fails the condition at once, so its destination rows keep their
                // previous contents.
                for (int x0 = part.left; sourceTileRow >= 0 && x0 < part.right;) {
                    const int sourceTileColumn = tileColumns[x0 - dc.left];
                    int x1 = x0 + 1;
                    while (x1 < part.right && tileColumns[x1 - dc.left] == sourceTileColumn)
                        ++x1;
                    if (sourceTileColumn >= 0) {
                        in.switchTo(sourceTileRow * srcAcross + sourceTileColumn);
                        const T* s = reinterpret_cast<const T*>(in.data());
                        for (int y = y0; s && y < y1; ++y) {
                            // Offset by the tile's origin, so that row[x] takes the channel column
                            // x rather than a tile-local one.
                            T* row = d + (y - tr * Side) * Side - tc * Side;
                            const T* from = s + (sourceRows[y - part.top] % Side) * Side;
                            for (int x = x0; x < x1; ++x)
                                row[x] = from[columns[x - dc.left] % Side];
                        }
                    }
                    x0 = x1;
                }
                y0 = y1;
            }
        }
    }
}

// --- Bicubic ----------------------------------------------------------------

float keysOuter(float t)
{
    // Keys cubic for distances 1 to 2, in nested form: -0.75t^3 + 3.75t^2 - 6t + 3. It is 0 at
    // both ends, so it joins keysInner at 1 and fades out at 2.
    return t * (((t - 5.f) * -0.75f) * t - 6.f) + 3.f;
}
// The same kernel for distances 0 to 1: 1.25t^3 - 2.25t^2 + 1, which is 1 at 0 and 0 at 1.
float keysInner(float t)
{
    return (((1.25f * t + 0.75f) - 3.f) * t) * t + 1.f;
}

// The kernel's negative lobes can push a sum outside the sample range, so integer types are
// clamped here. Float and double keep the overshoot.
template <class T> T storeBicubic(float sum)
{
    if constexpr (std::is_integral_v<T>) {
        constexpr float maxValue = float(std::numeric_limits<T>::max());
        if (!(sum >= 0.f)) // negative and NaN
            return 0;
        const float r = std::trunc(sum + 0.5f);
        // The range is tested before the conversion, since casting an out-of-range float to an
        // integer is undefined.
        return r >= maxValue ? std::numeric_limits<T>::max() : T(r);
    } else {
        return T(sum);
    }
}

template <class T>
void bicubic(DataChannel* dst, const DataChannel* src, const Rect& dstRect, const Rect& srcRect,
             const Rect& dc, const Rect& sc)
{
    using namespace ns_Bicubic;
    const int srcW = srcRect.right - srcRect.left, srcH = srcRect.bottom - srcRect.top;
    const int dstW = dstRect.right - dstRect.left, dstH = dstRect.bottom - dstRect.top;
    const float rx = float(srcW) / float(dstW);
    const float ry = float(srcH) / float(dstH);
    std::vector<RescaleWeights> rows(dstH), cols(dstW);
    // Both tables cover the whole destination rectangle and are indexed from its origin, so a
    // clipped call uses the same weights as an unclipped one.
    for (int i = 0; i < dstH; ++i)
        rows[i] = makeWeights(i, ry, srcH);
    for (int i = 0; i < dstW; ++i)
        cols[i] = makeWeights(i, rx, srcW);

    const int width = src->width(), height = src->height(), srcAcross = src->tilesAcross();
    const int dstAcross = dst->tilesAcross();
    // Taps clamp to the channel, not to the source rectangle: a tap beside the rectangle reads the
    // real neighbour while there is one, and the edge sample beyond that.
    auto clampX = [&](int x) { return std::clamp(x, 0, width - 1); };
    auto clampY = [&](int y) { return std::clamp(y, 0, height - 1); };

    for (int tr = dc.top / Side; tr < (dc.bottom + Side - 1) / Side; ++tr) {
        for (int tc = dc.left / Side; tc < (dc.right + Side - 1) / Side; ++tc) {
            const Rect part = Rect(tc * Side, tr * Side, tc * Side + Side, tr * Side + Side) & dc;
            if (part.isEmpty()) continue;
            TileRW out(dst, tr * dstAcross + tc, TileRW::LazyMonotone);
            T* d = reinterpret_cast<T*>(out.data());
            if (!d) continue;

            // Two slots of source tile rows, one cursor per needed tile column.
            const long long firstTap = (long long)srcRect.left + cols[part.left - dstRect.left].index - 1;
            // Tap positions grow with the column, so the first column's leftmost tap and the last
            // column's rightmost tap bound the source tile columns this part needs.
            const long long lastTap = (long long)srcRect.left + cols[part.right - 1 - dstRect.left].index + 2;
            const int ct0 = int(std::clamp<long long>(firstTap, 0, width - 1)) / Side;
            const int ct1 = int(std::clamp<long long>(lastTap, 0, width - 1)) / Side;
            const int ncols = std::max(ct1 - ct0 + 1, 0);
            // Keeping a cursor for each tile column lets neighbouring taps on both sides of a tile
            // edge be read without switching back and forth.
            std::vector<TileRO> slot[2] = {std::vector<TileRO>(ncols), std::vector<TileRO>(ncols)};
            std::vector<const T*> slotData[2] = {std::vector<const T*>(ncols), std::vector<const T*>(ncols)};
            for (int s = 0; s < 2; ++s)
                for (int k = 0; k < ncols; ++k)
                    slot[s][k] = TileRO(src, -1);

            for (int y = part.top; y < part.bottom; ++y) {
                const RescaleWeights& wy = rows[y - dstRect.top];
                const long long wr = (long long)srcRect.top + wy.index;
                // The row at the tap index must lie in the clipped source; otherwise the
                // destination row is left as it was. The other three tap rows may fall outside, as
                // they are clamped.
                if (wr < sc.top || wr >= sc.bottom) continue;
                const int W = int(wr);
                const int tr0 = clampY(W - 1) / Side, tr1 = clampY(W + 2) / Side;
                for (int k = 0; k < ncols; ++k) {
                    slot[0][k].switchTo(tr0 * srcAcross + ct0 + k);
                    slotData[0][k] = reinterpret_cast<const T*>(slot[0][k].data());
                    // The second slot is filled only when the four tap rows cross a tile edge;
                    // otherwise tapSlot stays 0 and the slot is not read.
                    if (tr1 != tr0) {
                        slot[1][k].switchTo(tr1 * srcAcross + ct0 + k);
                        slotData[1][k] = reinterpret_cast<const T*>(slot[1][k].data());
                    }
                }
                // Per tap row: the slot (first or second tile row) and the row's offset in its tile.
                int tapSlot[4], tapRowOffset[4];
                // With a Side of 64 and W = 63, the tap rows 62 to 65 give slots 0, 0, 1, 1 and
                // in-tile rows 62, 63, 0, 1.
                for (int r = 0; r < 4; ++r) {
                    const int ry2 = clampY(W - 1 + r);
                    tapSlot[r] = ry2 / Side != tr0 ? 1 : 0;
                    tapRowOffset[r] = (ry2 % Side) * Side;
                }
                T* outRow = d + (y - tr * Side) * Side - tc * Side;
                for (int x = part.left; x < part.right; ++x) {
                    const RescaleWeights& wx = cols[x - dstRect.left];
                    const long long sl = (long long)srcRect.left + wx.index;
                    if (sl < sc.left || sl >= sc.right) continue;
                    const int S = int(sl);
                    float sum = 0.f;
                    for (int r = 0; r < 4; ++r) {
                        const int s = tapSlot[r];
                        const int rowOffset = tapRowOffset[r];
                        for (int c = 0; c < 4; ++c) {
                            const int cx = clampX(S - 1 + c);
                            const T* tile = slotData[s][cx / Side - ct0];
                            const T sample = tile[rowOffset + cx % Side];
                            // Doubles are multiplied in double, but the running sum is rounded to
                            // float after each tap, so results have single precision.
                            if constexpr (std::is_same_v<T, double>)
                                sum = float(double(sum) +
                                            (sample * double(wx.weight[c])) * double(wy.weight[r]));
                            else
                                sum += (float(sample) * wx.weight[c]) * wy.weight[r];
                        }
                    }
                    outRow[x] = storeBicubic<T>(sum);
                }
            }
        }
    }
}

// Clips both rectangles for the any-ratio methods; false when there is nothing to write.
bool clipForResample(const DataChannel* dst, const DataChannel* src, const Rect& dstRect, const Rect& srcRect,
                     Rect& dc, Rect& sc)
{
    dc = dstRect & dst->bounds();
    sc = srcRect & src->bounds();
    // An empty clipped source still passes; the kernels then test each position against sc
    // themselves.
    return !dc.isEmpty() && !srcRect.isEmpty();
}

} // namespace

namespace ns_Bicubic {

// Uses i * ratio with no half-element shift, unlike nearest(). For i = 1 and ratio 0.25 the
// position is 0.25, so index is 0 and the tap distances are 1.25, 0.25, 0.75 and 1.75. At a whole
// position the weights are 0, 1, 0, 0 and the source sample comes through unchanged.
RescaleWeights makeWeights(int i, float ratio, int extent)
{
    RescaleWeights w;
    const float pos = float(i) * ratio;
    w.index = int(pos);
    const float f = pos - float(w.index);
    const float t0 = 1.f + f, t2 = 1.f - f, t3 = 2.f - f;
    w.weight[0] = keysOuter(t0);
    w.weight[1] = keysInner(f);
    w.weight[2] = keysInner(t2);
    w.weight[3] = keysOuter(t3);
    w.border = w.index <= 1 || w.index + 2 >= extent;
    return w;
}

} // namespace ns_Bicubic

template <>
bool scaleData<HalfAverage>(DataChannel* dst, const DataChannel* src, const Rect& dstRect,
                            const Rect& srcRect)
{
    return halveAny<Average>(dst, src, dstRect, srcRect);
}

template <>
bool scaleData<HalfPick>(DataChannel* dst, const DataChannel* src, const Rect& dstRect, const Rect& srcRect)
{
    return halveAny<Pick>(dst, src, dstRect, srcRect);
}

template <>
bool scaleData<Nearest>(DataChannel* dst, const DataChannel* src, const Rect& dstRect, const Rect& srcRect)
{
    if (!dst || !src) return false;
    Rect dc, sc;
    // The lambda returns nothing, so a rectangle clipped away entirely does not turn the result
    // into a refusal.
    return withSampleType<std::uint8_t, std::uint16_t, float, double>(src->type(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        if (clipForResample(dst, src, dstRect, srcRect, dc, sc))
            nearest<T>(dst, src, dstRect, srcRect, dc, sc);
    });
}

template <>
bool scaleData<Bicubic>(DataChannel* dst, const DataChannel* src, const Rect& dstRect, const Rect& srcRect)
{
    if (!dst || !src) return false;
    Rect dc, sc;
    return withSampleType<std::uint8_t, std::uint16_t, float, double>(src->type(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        if (clipForResample(dst, src, dstRect, srcRect, dc, sc))
            bicubic<T>(dst, src, dstRect, srcRect, dc, sc);
    });
}

template <> bool scaleData<Reserved3>(DataChannel*, const DataChannel*, const Rect&, const Rect&)
{
    return false;
}
template <> bool scaleData<Reserved5>(DataChannel*, const DataChannel*, const Rect&, const Rect&)
{
    return false;
}
template <> bool scaleData<Reserved6>(DataChannel*, const DataChannel*, const Rect&, const Rect&)
{
    return false;
}
template <> bool scaleData<Reserved7>(DataChannel*, const DataChannel*, const Rect&, const Rect&)
{
    return false;
}

} // namespace DataStorage
} // namespace Qorva
