// The fill front's best pixel kept per row: for every row, the greatest
// priority among its unfilled pixels and the first column holding it. After a
// patch only the rows around it are rescanned, so picking the next front
// pixel costs one pass over the rows instead of one over the whole box, with
// the same choice as pickFrontPixel (the first pixel in row order of
// strictly greatest priority).
#pragma once

#include "retouch/engine/FillMaps.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

class FrontRows
{
public:
    explicit FrontRows(int height);

    // Rescans rows y0 to y1 over the columns of box, which must hold every
    // unfilled pixel of those rows.
    void update(int y0, int y1, const FillBox& box, int width, const unsigned char* known,
                const float* priority);
    // The front pixel among the rows of box; false when they hold no unfilled pixel.
    bool pick(const FillBox& box, int& px, int& py) const;
    // The bounds of the unfilled pixels of the rows of box, as unfilledBounds
    // finds them in the known map (width x the rows' count when empty): one
    // look at each row instead of a scan of the box.
    FillBox unfilledBounds(const FillBox& box, int width) const;

private:
    std::vector<float> m_best;
    std::vector<int> m_column; // first column of the row's greatest priority above -1, or -1
    std::vector<int> m_first;  // first unfilled column of the row, or -1
    std::vector<int> m_last;   // last unfilled column of the row, or -1
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
