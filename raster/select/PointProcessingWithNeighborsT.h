// The point-processing walks whose elements may read their neighbours: the
// tile walk, which tells each element on the edge of its tile's block on
// which sides it lies, and the coarsening walk, which visits only elements
// with odd column and odd row, each standing for one element of the level of
// half size. Together with m_tileBorder the flags say whether a neighbour
// lies in this tile, in the adjacent tile or outside the area.
#pragma once

#include "raster/select/BasePointProcessingT.h"

namespace Qorva {
namespace DataStorage {

// Hooks PP provides: TileProcessing prepareForProcessing(const PointT<int>&),
// bool needProcessPoint(unsigned) (only for ProcessNeeded) and
// template <bool OnEdge> void processPoint(unsigned pos, BorderFlags flags):
// processPoint<true> for elements with flags, processPoint<false> (empty
// flags) for the interior, which may read all eight neighbours in the tile.
// The flags describe the area only when the walked rectangle is m_rect.
template <class PP, class Progress>
class PointProcessingWithNeighborsT : public BasePointProcessingT<PP, Progress>
{
public:
    // The sides of the area's tile range on which the current tile lies.
    BorderFlags m_tileBorder;

    void iterate(const RectT<int>& rect) { iterateByTiles(rect); }

    void iterateByTiles(const RectT<int>& rect)
    {
        this->walkTiles(
            rect,
            [this](int tx, int ty, int&, int&, int, int) {
                m_tileBorder = tileBorder(tx, ty);
                return true;
            },
            [this](auto needed, int left, int top, int right, int bottom) {
                this->template visitBlock<decltype(needed)::value>(left, top, right, bottom);
            });
    }

    // The block shrinks to its odd columns and rows; a tile without one is
    // passed over.
    void iterateCoarsening(const RectT<int>& rect)
    {
        this->walkTiles(
            rect,
            [this](int tx, int ty, int& left, int& top, int right, int bottom) {
                left |= 1;
                top |= 1;
                if (left >= right || top >= bottom) return false;
                m_tileBorder = tileBorder(tx, ty);
                return true;
            },
            [this](auto needed, int oddLeft, int oddTop, int right, int bottom) {
                this->template visitOdd<decltype(needed)::value>(oddLeft, oddTop, right, bottom);
            });
    }

protected:
    PointProcessingWithNeighborsT() = default;

private:
    BorderFlags tileBorder(int tx, int ty) const
    {
        const RectT<int>& g = this->m_tileRect;
        int f = 0;
        if (g.left >= tx) f |= int(PositionOnBorder::Left);
        if (g.top >= ty) f |= int(PositionOnBorder::Top);
        if (tx >= g.right - 1) f |= int(PositionOnBorder::Right);
        if (ty >= g.bottom - 1) f |= int(PositionOnBorder::Bottom);
        return BorderFlags(f);
    }

    template <bool Needed, bool OnEdge> void visitOne(unsigned int pos, BorderFlags flags)
    {
        PP& pp = this->self();
        if (!Needed || pp.needProcessPoint(pos)) pp.template processPoint<OnEdge>(pos, flags);
    }

    template <bool Needed> void visitBlock(int left, int top, int right, int bottom)
    {
        const int width = right - left;
        if (width <= 0 || bottom <= top) return;
        const BorderFlags none;
        const BorderFlags leftFlag(PositionOnBorder::Left), rightFlag(PositionOnBorder::Right);
        unsigned int pos = static_cast<unsigned int>((top & 63) * 64 + (left & 63));
        for (int y = top; y < bottom; ++y, pos += 64u - static_cast<unsigned int>(width)) {
            int rowFlags = 0;
            if (y == top) rowFlags |= int(PositionOnBorder::Top);
            if (y == bottom - 1) rowFlags |= int(PositionOnBorder::Bottom);
            if (rowFlags || width == 1) {
                // Every element of an edge row (or of a one-column block) has flags.
                const BorderFlags row(rowFlags);
                for (int x = left; x < right; ++x, ++pos) {
                    BorderFlags f = row;
                    if (x == left) f |= leftFlag;
                    if (x == right - 1) f |= rightFlag;
                    visitOne<Needed, true>(pos, f);
                }
                continue;
            }
            visitOne<Needed, true>(pos++, leftFlag);
            const unsigned int interiorEnd = pos + static_cast<unsigned int>(width - 2);
            for (; pos < interiorEnd; ++pos)
                visitOne<Needed, false>(pos, none);
            visitOne<Needed, true>(pos++, rightFlag);
        }
    }

    // The elements with odd x and odd y; the right and lower neighbours of an
    // unflagged one lie inside the block.
    template <bool Needed> void visitOdd(int oddLeft, int oddTop, int right, int bottom)
    {
        const BorderFlags none;
        for (int y = oddTop; y < bottom; y += 2) {
            int rowFlags = 0;
            if (y == bottom - 1) {
                rowFlags |= int(PositionOnBorder::Bottom);
                if (y == oddTop) rowFlags |= int(PositionOnBorder::Top);
            }
            const unsigned int rowPos = static_cast<unsigned int>((y & 63) * 64);
            for (int x = oddLeft; x < right; x += 2) {
                int f = rowFlags;
                if (x == right - 1) f |= int(PositionOnBorder::Right);
                const unsigned int pos = rowPos + static_cast<unsigned int>(x & 63);
                if (f)
                    visitOne<Needed, true>(pos, BorderFlags(f));
                else
                    visitOne<Needed, false>(pos, none);
            }
        }
    }
};

} // namespace DataStorage
} // namespace Qorva
