// Box reduction by integer factors and the dispatcher in front of every
// resampling method. Box works per destination tile: the source samples behind
// the tile are summed into a 64 x 64 table of cells, then each element gets
// its cell's mean, so each source sample is read once.
#include "raster/transform/ScaleDataBoxed.h"

#include "pixels/core/SampleTypeSwitch.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Qorva {
namespace DataStorage {

namespace {

// Positions inside a tile are taken with & (Side - 1), which equals the remainder only because the
// side is a power of two.
constexpr int Side = DataChannel::TileSide;
using Rect = RectT<int>;

// Integer samples add up in 32 bits and floating ones in their own type. A 256 x 256 box of 16-bit
// samples at 65535 sums to 4294901760, which still fits.
template <class T> using SumType = std::conditional_t<std::is_integral_v<T>, std::uint32_t, T>;

// Integers round to nearest with halves going up: a sum of 10 over 4 samples gives (10 + 2) / 4 =
// 3. The count must be above zero, which the caller checks per cell.
template <class T> T average(SumType<T> sum, int count)
{
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>((sum + (static_cast<std::uint32_t>(count) >> 1)) /
                              static_cast<std::uint32_t>(count));
    else
        return sum / static_cast<T>(count);
}

// Whether every destination position first .. last - 1 along one axis has a
// box that meets the clipped source span [lo, hi). Boxes are contiguous and
// ascending, so the first and the last decide.
bool axisCovered(long long dstOrigin, long long srcOrigin, int factor, int first, int last, int lo, int hi)
{
    if (first >= last) return true;
    // Box starts are computed in 64 bits, since factor times offset can pass the int range. With 9
    // samples onto 8 elements the factor is 2, the last box starts at 14, beyond hi = 9, and the
    // axis is refused.
    const long long firstStart = srcOrigin + static_cast<long long>(factor) * (first - dstOrigin);
    const long long lastStart = srcOrigin + static_cast<long long>(factor) * (last - 1 - dstOrigin);
    return firstStart + factor > lo && firstStart < hi && lastStart < hi && lastStart + factor > lo;
}

// T must match the storage of both channels, because tile data is reinterpreted without a check.
template <class T>
bool boxed(DataChannel* dst, const DataChannel* src, const Rect& dstRect, const Rect& srcRect, int fx, int fy)
{
    if (fx < 1 || fy < 1) return false;
    // Clipping limits only what is read and written. Box positions below still count from dstRect
    // and srcRect as passed, so a clipped edge does not shift the grid.
    const Rect cd = dstRect & dst->bounds();
    const Rect cs = srcRect & src->bounds();
    if (cd.isEmpty()) return true;
    // Writing only the elements whose boxes hold samples would report success
    // over a partly stale destination; refuse such a call before writing.
    if (cs.isEmpty() || !axisCovered(dstRect.left, srcRect.left, fx, cd.left, cd.right, cs.left, cs.right) ||
        !axisCovered(dstRect.top, srcRect.top, fy, cd.top, cd.bottom, cs.top, cs.bottom))
        return false;

    // One table serves the whole call. The part of a destination tile to fill is at most Side x
    // Side elements, so cell row * Side + column stays inside it.
    std::vector<SumType<T>> sums(Side * Side);
    std::vector<int> counts(Side * Side);
    DataChannel::TileReadOnly reader(src, -1);
    DataChannel::TileReadWrite writer(dst, -1);
    const int srcAcross = src->tilesAcross();

    // The end tile is rounded up: cd.right = 65 gives (65 + 63) / 64 = 2, so tiles 0 and 1 are
    // visited.
    const int tx0 = cd.left / Side, tx1 = (cd.right + Side - 1) / Side;
    const int ty0 = cd.top / Side, ty1 = (cd.bottom + Side - 1) / Side;
    std::vector<int> cellOfColumn;
    for (int ty = ty0; ty < ty1; ++ty) {
        for (int tx = tx0; tx < tx1; ++tx) {
            const Rect part = Rect(tx * Side, ty * Side, tx * Side + Side, ty * Side + Side) & cd;
            if (part.isEmpty()) continue;
            // Source position of the part's first box. With dstRect.left = -2, part.left = 0,
            // srcRect.left = 0 and fx = 4 it is 8, as the two clipped columns still use up their
            // boxes.
            const long long ax = srcRect.left + static_cast<long long>(fx) * (part.left - dstRect.left);
            const long long ay = srcRect.top + static_cast<long long>(fy) * (part.top - dstRect.top);
            const long long axEnd = ax + static_cast<long long>(fx) * part.width();
            const long long ayEnd = ay + static_cast<long long>(fy) * part.height();
            const Rect area(static_cast<int>(std::max<long long>(ax, cs.left)),
                            static_cast<int>(std::max<long long>(ay, cs.top)),
                            static_cast<int>(std::min<long long>(axEnd, cs.right)),
                            static_cast<int>(std::min<long long>(ayEnd, cs.bottom)));
            if (area.isEmpty()) continue;
            std::fill(sums.begin(), sums.end(), SumType<T>(0));
            std::fill(counts.begin(), counts.end(), 0);
            // The column's cell is looked up rather than divided out for each sample. area.left is
            // not below ax, so truncation acts as floor: ax = 8, fx = 4, x = 13 gives cell 1.
            cellOfColumn.resize(static_cast<size_t>(area.width()));
            for (int x = area.left; x < area.right; ++x)
                cellOfColumn[x - area.left] = static_cast<int>((x - ax) / fx);

            bool read = false;
            const int sx0 = area.left / Side, sx1 = (area.right + Side - 1) / Side;
            const int sy0 = area.top / Side, sy1 = (area.bottom + Side - 1) / Side;
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    // A box may straddle source tiles; its sum grows over several pieces and is
                    // divided only after the last of them.
                    const Rect piece = Rect(sx * Side, sy * Side, sx * Side + Side, sy * Side + Side) & area;
                    if (piece.isEmpty()) continue;
                    reader.switchTo(sy * srcAcross + sx);
                    const T* data = reinterpret_cast<const T*>(reader.data());
                    read = true;
                    const int* cells = cellOfColumn.data() + (piece.left - area.left);
                    const int w = piece.width();
                    for (int y = piece.top; y < piece.bottom; ++y) {
                        const int rowCell = static_cast<int>((y - ay) / fy) * Side;
                        const T* in = data + (y & (Side - 1)) * Side + (piece.left & (Side - 1));
                        SumType<T>* rowSums = sums.data() + rowCell;
                        int* rowCounts = counts.data() + rowCell;
                        for (int i = 0; i < w; ++i) {
                            rowSums[cells[i]] += static_cast<SumType<T>>(in[i]);
                            ++rowCounts[cells[i]];
                        }
                    }
                }
            }
            if (!read) continue;
            writer.switchTo(ty * dst->tilesAcross() + tx);
            T* out = reinterpret_cast<T*>(writer.data());
            for (int y = part.top; y < part.bottom; ++y) {
                // Cells count from the part's corner, not the tile's: with part.left = 10 the
                // element in column 10 takes cell 0.
                const int cellRow = (y - part.top) * Side;
                T* row = out + (y & (Side - 1)) * Side;
                for (int x = part.left; x < part.right; ++x) {
                    const int cell = cellRow + (x - part.left);
                    if (counts[cell] > 0) row[x & (Side - 1)] = average<T>(sums[cell], counts[cell]);
                }
            }
        }
    }
    return true;
}

// Right and bottom are exclusive, hence the strict comparison: spans 0..10 and 10..20 only touch
// and do not overlap.
bool overlaps(const Rect& a, const Rect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

template <class T> bool scaleDataBoxed(DataChannel* dst, const DataChannel* src, int fx, int fy)
{
    return boxed<T>(dst, src, dst->bounds(), src->bounds(), fx, fy);
}

template <class T>
bool scaleDataBoxed(DataChannel* dst, const DataChannel* src, RectT<int> dstRect, RectT<int> srcRect, int fx,
                    int fy)
{
    return boxed<T>(dst, src, dstRect, srcRect, fx, fy);
}

template bool scaleDataBoxed<std::uint8_t>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxed<std::uint16_t>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxed<float>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxed<double>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxed<std::uint8_t>(DataChannel*, const DataChannel*, RectT<int>, RectT<int>, int,
                                           int);
template bool scaleDataBoxed<std::uint16_t>(DataChannel*, const DataChannel*, RectT<int>, RectT<int>, int,
                                            int);
template bool scaleDataBoxed<float>(DataChannel*, const DataChannel*, RectT<int>, RectT<int>, int, int);
template bool scaleDataBoxed<double>(DataChannel*, const DataChannel*, RectT<int>, RectT<int>, int, int);

template <>
bool scaleData<Box>(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect,
                    const RectT<int>& srcRect)
{
    const int dw = dstRect.width(), dh = dstRect.height();
    const int sw = srcRect.width(), sh = srcRect.height();
    // Enlarging in either direction leaves boxes nothing to average, so both axes go to Nearest
    // together.
    if (sw < dw || sh < dh) return scaleData<Nearest>(dst, src, dstRect, srcRect);
    if (dw <= 0 || dh <= 0) return true;
    // Rounding up lets the boxes reach the source's end: 37 samples onto 10 elements give (10 +
    // 36) / 10 = 4, with the last box holding just sample 36.
    const int fx = static_cast<int>((static_cast<long long>(dw) + sw - 1) / dw);
    const int fy = static_cast<int>((static_cast<long long>(dh) + sh - 1) / dh);
    const bool whole = srcRect == src->bounds() && dstRect == dst->bounds();
    // The tag pointer carries only a type. It follows the source's type alone, so the destination
    // must have the same one.
    return withSampleType<std::uint8_t, std::uint16_t, float, double>(src->type(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return whole ? scaleDataBoxed<T>(dst, src, fx, fy)
                     : scaleDataBoxed<T>(dst, src, dstRect, srcRect, fx, fy);
    });
}

bool scaleData(ScalingMethod method, DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect,
               const RectT<int>& srcRect)
{
    // The empty checks come before the switch, so an empty call returns true even with an unknown
    // method.
    if (srcRect.isEmpty() || (srcRect & src->bounds()).isEmpty()) return true;
    if (dstRect.isEmpty() || (dstRect & dst->bounds()).isEmpty()) return true;
    // Reading samples that the same call has already overwritten would corrupt the result.
    if (dst == src && overlaps(dstRect, srcRect)) return false;
    // The method is a template argument, so the runtime value has to be mapped case by case. As
    // unsigned, a negative value turns large and reaches default.
    switch (static_cast<unsigned int>(method)) {
    case HalfAverage:
        return scaleData<HalfAverage>(dst, src, dstRect, srcRect);
    case HalfPick:
        return scaleData<HalfPick>(dst, src, dstRect, srcRect);
    case Nearest:
        return scaleData<Nearest>(dst, src, dstRect, srcRect);
    case Reserved3:
        return scaleData<Reserved3>(dst, src, dstRect, srcRect);
    case Bicubic:
        return scaleData<Bicubic>(dst, src, dstRect, srcRect);
    case Reserved5:
        return scaleData<Reserved5>(dst, src, dstRect, srcRect);
    case Reserved6:
        return scaleData<Reserved6>(dst, src, dstRect, srcRect);
    case Reserved7:
        return scaleData<Reserved7>(dst, src, dstRect, srcRect);
    case Box:
        return scaleData<Box>(dst, src, dstRect, srcRect);
    default:
        throw std::logic_error("Unexpected ScalingMethod");
    }
}

} // namespace DataStorage
} // namespace Qorva
