// Where a blur of a target rectangle works: the target clipped to the
// destination, the work area (the target grown by the blur's margin and
// clipped the same way) and the row and column strips of the work area that
// follow the 64 x 64 tile grid.
#pragma once

#include "pixels/base/Geometry.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace DataStorage {

class BlurGeometry
{
public:
    BlurGeometry(const RectT<int>& target, int margin, int width, int height)
    {
        const RectT<int> bounds(0, 0, width, height);
        clip = target & bounds;
        work = RectT<int>(target.left - margin, target.top - margin, target.right + margin,
                          target.bottom + margin) &
               bounds;
        if (work.isEmpty()) return;
        for (int i = floorTile(work.top); i * 64 < work.bottom; ++i)
            rowStrips.emplace_back(work.left, std::max(i * 64, work.top), work.right,
                                   std::min(i * 64 + 64, work.bottom));
        for (int j = floorTile(work.left); j * 64 < work.right; ++j)
            columnStrips.emplace_back(std::max(j * 64, work.left), work.top,
                                      std::min(j * 64 + 64, work.right), work.bottom);
    }

    int workWidth() const { return std::max(0, work.width()); }
    int workHeight() const { return std::max(0, work.height()); }
    // The part of a column strip inside the clipped target.
    RectT<int> targetPart(const RectT<int>& columnStrip) const
    {
        return RectT<int>(std::max(columnStrip.left, clip.left), clip.top,
                          std::min(columnStrip.right, clip.right), clip.bottom);
    }

    RectT<int> clip;
    RectT<int> work;
    std::vector<RectT<int>> rowStrips;
    std::vector<RectT<int>> columnStrips;

private:
    static int floorTile(int v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); }
};

} // namespace DataStorage
} // namespace Qorva
