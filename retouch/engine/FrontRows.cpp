// Row maxima of the fill priorities. The running best of the full scan is,
// at the start of each row, the greatest maximum of the rows before it, so
// comparing row maxima in row order picks the same pixel.
#include "retouch/engine/FrontRows.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace Filters {

FrontRows::FrontRows(int height)
    : m_best(std::size_t(std::max(0, height)), -1.0f), m_column(m_best.size(), -1),
      m_first(m_best.size(), -1), m_last(m_best.size(), -1)
{
}

void FrontRows::update(int y0, int y1, const FillBox& box, int width, const unsigned char* known,
                       const float* priority)
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, int(m_best.size()) - 1);
    for (int y = y0; y <= y1; ++y) {
        float best = -1.0f;
        int column = -1, first = -1, last = -1;
        const std::size_t row = std::size_t(y) * width;
        for (int x = box.x0; x <= box.x1; ++x) {
            if (known[row + x]) continue;
            if (first < 0) first = x;
            last = x;
            if (priority[row + x] > best) {
                best = priority[row + x];
                column = x;
            }
        }
        m_best[y] = best;
        m_column[y] = column;
        m_first[y] = first;
        m_last[y] = last;
    }
}

bool FrontRows::pick(const FillBox& box, int& px, int& py) const
{
    float best = -1.0f;
    int firstRow = -1;
    bool found = false;
    for (int y = std::max(box.y0, 0); y <= box.y1 && y < int(m_best.size()); ++y) {
        if (firstRow < 0 && m_first[y] >= 0) firstRow = y;
        if (m_column[y] >= 0 && m_best[y] > best) {
            best = m_best[y];
            px = m_column[y];
            py = y;
            found = true;
        }
    }
    // Unfilled pixels whose priorities all lie at -1 or below: the first of them,
    // rather than a front pixel that was never set.
    if (!found && firstRow >= 0) {
        px = m_first[firstRow];
        py = firstRow;
        found = true;
    }
    return found;
}

FillBox FrontRows::unfilledBounds(const FillBox& box, int width) const
{
    FillBox bounds{width, -1, int(m_best.size()), -1};
    for (int y = std::max(box.y0, 0); y <= box.y1 && y < int(m_best.size()); ++y) {
        if (m_first[y] < 0) continue;
        bounds.x0 = std::min(bounds.x0, m_first[y]);
        bounds.x1 = std::max(bounds.x1, m_last[y]);
        bounds.y0 = std::min(bounds.y0, y);
        bounds.y1 = y;
    }
    return bounds;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
