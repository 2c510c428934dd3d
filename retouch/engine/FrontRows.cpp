// Row maxima of the fill priorities. The running best of the full scan is,
// at the start of each row, the greatest maximum of the rows before it, so
// comparing row maxima in row order picks the same pixel; a row's maximum is
// its blocks' compared in column order the same way.
#include "retouch/engine/FrontRows.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

// Columns of a block: a patch's update touches one or two of a row.
constexpr int kBlock = 64;
// Rows of a group: a patch's update touches one or two.
constexpr int kGroup = 64;

} // namespace

FrontRows::FrontRows(int width, int height)
    : m_blocks((std::max(0, width) + kBlock - 1) / kBlock), m_rows(std::size_t(std::max(0, height))),
      m_block(m_rows.size() * std::size_t(m_blocks)), m_groups((m_rows.size() + kGroup - 1) / kGroup)
{
}

void FrontRows::updateGroups(int y0, int y1)
{
    for (int g = y0 / kGroup; g <= y1 / kGroup; ++g) {
        Group s;
        for (int y = g * kGroup, end = std::min(int(m_rows.size()), g * kGroup + kGroup); y < end; ++y) {
            const Best& r = m_rows[std::size_t(y)];
            if (r.first >= 0) s.unfilled = true;
            if (r.column < 0) continue;
            if (!s.column || r.best > s.best) s.best = r.best;
            s.column = true;
        }
        m_groups[std::size_t(g)] = s;
    }
}

void FrontRows::update(int y0, int y1, const FillBox& box, int width, const unsigned char* known,
                       const float* priority)
{
    update(y0, y1, box.x0, box.x1, box, width, known, priority);
}

void FrontRows::update(int y0, int y1, int x0, int x1, const FillBox& box, int width,
                       const unsigned char* known, const float* priority)
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, int(m_rows.size()) - 1);
    // Blocks hold the columns of the box only: the columns outside hold no
    // unfilled pixel, now or later.
    const int cx0 = std::max(0, box.x0), cx1 = std::min(box.x1, m_blocks * kBlock - 1);
    x0 = std::max(x0, cx0);
    x1 = std::min(x1, cx1);
    if (y0 > y1) return;
    if (cx0 > cx1) {
        for (int y = y0; y <= y1; ++y)
            m_rows[std::size_t(y)] = Best{};
        updateGroups(y0, y1);
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        const std::size_t row = std::size_t(y) * width;
        Best* blocks = &m_block[std::size_t(y) * m_blocks];
        for (int b = x0 / kBlock; x0 <= x1 && b <= x1 / kBlock; ++b) {
            Best s;
            for (int x = std::max(cx0, b * kBlock), end = std::min(cx1, b * kBlock + kBlock - 1); x <= end;
                 ++x) {
                if (known[row + x]) continue;
                if (s.first < 0) s.first = x;
                s.last = x;
                if (priority[row + x] > s.best) {
                    s.best = priority[row + x];
                    s.column = x;
                }
            }
            blocks[b] = s;
        }
        Best r;
        for (int b = cx0 / kBlock; b <= cx1 / kBlock; ++b) {
            const Best& s = blocks[b];
            if (s.first < 0) continue;
            if (r.first < 0) r.first = s.first;
            r.last = s.last;
            if (s.column >= 0 && s.best > r.best) {
                r.best = s.best;
                r.column = s.column;
            }
        }
        m_rows[std::size_t(y)] = r;
    }
    updateGroups(y0, y1);
}

bool FrontRows::pick(const FillBox& box, int& px, int& py) const
{
    float best = -1.0f;
    int firstRow = -1;
    bool found = false;
    const int last = std::min(box.y1, int(m_rows.size()) - 1);
    for (int y = std::max(box.y0, 0); y <= last;) {
        const int end = std::min(last, y / kGroup * kGroup + kGroup - 1);
        const Group& g = m_groups[std::size_t(y / kGroup)];
        // A group that can neither beat the best so far nor give the first
        // unfilled row is passed over whole.
        if ((g.column && g.best > best) || (g.unfilled && firstRow < 0)) {
            for (; y <= end; ++y) {
                const Best& r = m_rows[std::size_t(y)];
                if (firstRow < 0 && r.first >= 0) firstRow = y;
                if (r.column >= 0 && r.best > best) {
                    best = r.best;
                    px = r.column;
                    py = y;
                    found = true;
                }
            }
        }
        y = end + 1;
    }
    // Unfilled pixels whose priorities all lie at -1 or below: the first of them,
    // rather than a front pixel that was never set.
    if (!found && firstRow >= 0) {
        px = m_rows[std::size_t(firstRow)].first;
        py = firstRow;
        found = true;
    }
    return found;
}

void FrontRows::rowsAtLeast(const FillBox& box, float least, std::vector<int>& rows) const
{
    rows.clear();
    const int last = std::min(box.y1, int(m_rows.size()) - 1);
    for (int y = std::max(box.y0, 0); y <= last;) {
        const int end = std::min(last, y / kGroup * kGroup + kGroup - 1);
        const Group& g = m_groups[std::size_t(y / kGroup)];
        if (g.column && g.best >= least)
            for (int v = y; v <= end; ++v) {
                const Best& r = m_rows[std::size_t(v)];
                if (r.column >= 0 && r.best >= least) rows.push_back(v);
            }
        y = end + 1;
    }
}

bool FrontRows::pickOutside(const std::vector<int>& rows, float least, const FillBox& box, int width,
                            const unsigned char* known, const float* priority,
                            const std::vector<FillBox>& taken, const unsigned char* covered, int& px,
                            int& py) const
{
    float best = -1.0f;
    bool found = false;
    // A pixel beats the best so far, and the least asked, only when greater.
    auto beats = [&](float p) { return p > best && p >= least; };
    for (const int y : rows) {
        const Best& r = m_rows[std::size_t(y)];
        // A row cannot beat the best so far unless its own maximum does.
        if (r.column < 0 || !beats(r.best)) continue;
        if (!covered[y]) {
            best = r.best;
            px = r.column;
            py = y;
            found = true;
            continue;
        }
        auto outside = [&](int x0, int x1) {
            for (const FillBox& t : taken)
                if (t.y0 <= y && y <= t.y1 && t.x0 <= x1 && x0 <= t.x1) return false;
            return true;
        };
        if (outside(r.column, r.column)) {
            best = r.best;
            px = r.column;
            py = y;
            found = true;
            continue;
        }
        const std::size_t row = std::size_t(y) * width;
        const Best* blocks = &m_block[std::size_t(y) * m_blocks];
        const int cx0 = std::max(0, std::max(box.x0, r.first)), cx1 = std::min(box.x1, r.last);
        for (int b = cx0 / kBlock; b <= cx1 / kBlock; ++b) {
            const Best& s = blocks[b];
            if (s.first < 0 || s.column < 0 || !beats(s.best)) continue;
            const int b0 = std::max(cx0, b * kBlock), b1 = std::min(cx1, b * kBlock + kBlock - 1);
            if (outside(b0, b1)) {
                best = s.best;
                px = s.column;
                py = y;
                found = true;
                continue;
            }
            for (int x = b0; x <= b1; ++x)
                if (!known[row + x] && beats(priority[row + x]) && outside(x, x)) {
                    best = priority[row + x];
                    px = x;
                    py = y;
                    found = true;
                }
        }
    }
    return found;
}

FillBox FrontRows::unfilledBounds(const FillBox& box, int width) const
{
    FillBox bounds{width, -1, int(m_rows.size()), -1};
    for (int y = std::max(box.y0, 0); y <= box.y1 && y < int(m_rows.size()); ++y) {
        const Best& r = m_rows[std::size_t(y)];
        if (r.first < 0) continue;
        bounds.x0 = std::min(bounds.x0, r.first);
        bounds.x1 = std::max(bounds.x1, r.last);
        bounds.y0 = std::min(bounds.y0, y);
        bounds.y1 = y;
    }
    return bounds;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
