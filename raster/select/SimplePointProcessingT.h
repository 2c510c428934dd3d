// The simple point-processing walk: every element of a rectangle, tile by
// tile, without access to its neighbours.
#pragma once

#include "raster/select/BasePointProcessingT.h"

namespace Qorva {
namespace DataStorage {

// Hooks PP provides: TileProcessing prepareForProcessing(const PointT<int>&),
// bool needProcessPoint(unsigned) (only for ProcessNeeded) and
// void processPoint(unsigned pos), pos = (y mod 64) x 64 + (x mod 64).
template <class PP, class Progress> class SimplePointProcessingT : public BasePointProcessingT<PP, Progress>
{
    using Base = BasePointProcessingT<PP, Progress>;

public:
    void iterate(const RectT<int>& rect) { iterateByTiles(rect); }

    // Tiles row by row; the progress step, the processor's decision, the
    // block's elements in row order, then the stop flag.
    void iterateByTiles(const RectT<int>& rect)
    {
        this->walkTiles(
            rect, [](int, int, int&, int&, int, int) { return true; },
            [this](auto needed, int left, int top, int right, int bottom) {
                this->template visitBlock<decltype(needed)::value>(left, top, right, bottom);
            });
    }

protected:
    SimplePointProcessingT() = default;

private:
    template <bool Needed> void visitOne(unsigned int pos)
    {
        PP& pp = this->self();
        if (!Needed || pp.needProcessPoint(pos)) pp.processPoint(pos);
    }

    template <bool Needed> void visitBlock(int left, int top, int right, int bottom)
    {
        const int width = right - left;
        if (width <= 0 || bottom <= top) return;
        unsigned int pos = static_cast<unsigned int>((top & 63) * 64 + (left & 63));
        if (width == 64) {
            const unsigned int end = static_cast<unsigned int>(((bottom - 1) & 63) * 64 + 64);
            for (; pos < end; ++pos)
                visitOne<Needed>(pos);
            return;
        }
        for (int y = top; y < bottom; ++y, pos += 64u - static_cast<unsigned int>(width)) {
            const unsigned int rowEnd = pos + static_cast<unsigned int>(width);
            for (; pos < rowEnd; ++pos)
                visitOne<Needed>(pos);
        }
    }
};

} // namespace DataStorage
} // namespace Qorva
