// The mask vectoriser: a band-by-band scan that keeps each row as a short
// list of transitions, open vertical boundaries tracked per column, joining by
// sorted end points, and a midpoint-split chord reduction.
#include "pixels/tileutils/Vectorizer.h"

#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Qorva {
namespace DataStorage {

namespace {
// Turns the border of the elements above a threshold into line segments, joins these into
// polylines and thins them. Make runs a Maker, whose Do lists the columns where each row changes
// state; processRow compares inside runs with the rows above and below and emits edges through
// MakeHorizontalSegs and closeVertical. PolylineSegments chains segments by shared end points, and
// Simplify shortens each chain with reduce. In both point lists a polyline starts with a separator
// whose y is the index just past its last point.
constexpr int Side = DataChannel::TileSide;
}

// The grown rectangle adds one element on each side where the channel has one: [10, 20) becomes
// [9, 21). That margin shows whether the mask goes on past rect, in which case no edge is made
// there. The grown values use left, top, right and bottom, so those must be initialised first.
Vectorizer::Maker::Maker(const DataChannel& ch, const RectT<int>& rect, unsigned char t,
                         std::vector<sSegment>& out)
    : channel(ch), left(std::max(rect.left, 0)), top(std::max(rect.top, 0)),
      right(std::min(rect.right, ch.width())), bottom(std::min(rect.bottom, ch.height())),
      grownLeft(std::max(left - 1, 0)), grownTop(std::max(top - 1, 0)),
      grownRight(std::min(right + 1, ch.width())), grownBottom(std::min(bottom + 1, ch.height())),
      threshold(t), segments(out)
{
}

void Vectorizer::Make(const DataChannel& channel, const RectT<int>& rect, unsigned char threshold,
                      std::vector<sSegment>& segments)
{
    segments.clear();
    Maker maker(channel, rect, threshold, segments);
    maker.Do();
}

// Works as a toggle for each column: the first corner at x opens a boundary, the next closes it
// and emits the segment, so rows must come from top to bottom. A block in columns 5 to 7 and rows
// 2 to 4 opens x = 5 and x = 8 at y = 2 and closes both at y = 5.
void Vectorizer::Maker::closeVertical(int x, int y, int flags)
{
    int& open = openSince[x - grownLeft];
    if (open == -1) {
        open = y;
        return;
    }
    const int v = open;
    open = -1;
    if (x < left || x > right) return;
    const int y0 = std::max(v, top), y1 = std::min(y, bottom);
    if (y1 > y0) segments.push_back(sSegment{x, y0, x, y1, flags});
}

// Edges lie where the inside run [a, b) meets an outside run of the neighbour row. FlagAbove marks
// an edge whose inside element has the smaller coordinate, that is a bottom or right side;
// PolylineSegments relies on it.
void Vectorizer::Maker::MakeHorizontalSegs(int a, int b, int y, const std::vector<int>& neighbour, bool above)
{
    // Outside runs of the neighbour row: [n0, n1), [n2, n3), ...
    for (std::size_t k = 0; k + 1 < neighbour.size(); k += 2) {
        const int o0 = neighbour[k], o1 = neighbour[k + 1];
        if (o0 >= b) break;
        if (o1 <= a) continue;
        const int x0 = std::max(a, o0), x1 = std::min(b, o1);
        closeVertical(x0, y, above ? FlagAbove : 0);
        closeVertical(x1, y, above ? 0 : FlagAbove);
        const int h0 = std::max(x0, left), h1 = std::min(x1, right);
        if (h1 > h0 && y >= top && y <= bottom)
            segments.push_back(sSegment{h0, y, h1, y, FlagHorizontal | (above ? 0 : FlagAbove)});
    }
}

// Reads the lists on both sides, so the rows before and after must be complete. With {0, 3, 7,
// sentinel} the only inside run is [3, 7).
void Vectorizer::Maker::processRow(int list, int y)
{
    const std::vector<int>& row = rows[list];
    // Inside runs: [t1, t2), [t3, t4), ... before the sentinel.
    for (std::size_t k = 1; k + 2 < row.size(); k += 2) {
        const int a = row[k], b = row[k + 1];
        MakeHorizontalSegs(a, b, y, rows[list - 1], true);
        MakeHorizontalSegs(a, b, y + 1, rows[list + 1], false);
    }
}

void Vectorizer::Maker::Do()
{
    if (left >= right || top >= bottom) return;
    segments.reserve(1024);
    openSince.assign(std::size_t(grownRight - grownLeft + 1), -1);
    const int sentinel = grownRight + 1;
    const std::size_t room = std::size_t(std::max((grownRight - grownLeft) / 3, 3));
    for (std::vector<int>& r : rows) {
        r.clear();
        r.reserve(room);
        r.push_back(0);
    }
    rows[0].push_back(sentinel);

    DataChannel::TileReadOnly cursor(&channel, -1);
    const int firstBand = grownTop / Side, lastBand = (grownBottom - 1) / Side;
    for (int band = firstBand; band <= lastBand; ++band) {
        // Later bands find the last two rows of the band before in lists 0 and 1 and add theirs
        // from 2; the first band has just the all-outside row in list 0.
        const int base = band == firstBand ? 1 : 2;
        const int y0 = std::max(grownTop, band * Side), y1 = std::min(grownBottom, band * Side + Side);
        const int n = y1 - y0;
        int state[Side];
        std::fill(state, state + n, -1);
        for (int tc = grownLeft / Side; tc <= (grownRight - 1) / Side; ++tc) {
            const int x0 = std::max(grownLeft, tc * Side), x1 = std::min(grownRight, tc * Side + Side);
            cursor.switchTo(band * channel.tilesAcross() + tc);
            const unsigned char* data = cursor.data();
            if (!data) continue;
            if (cursor.isMonotone()) {
                unsigned char value[128];
                cursor.getMonotoneValue(value);
                const int s = threshold < value[0] ? 1 : -1;
                for (int j = 0; j < n; ++j)
                    if (state[j] != s) {
                        state[j] = s;
                        rows[base + j].push_back(x0);
                    }
                continue;
            }
            for (int j = 0; j < n; ++j) {
                const unsigned char* row = data + ((y0 + j) % Side) * Side;
                int st = state[j];
                std::vector<int>& list = rows[base + j];
                for (int x = x0; x < x1; ++x) {
                    const int s = threshold < row[x % Side] ? 1 : -1;
                    if (s != st) {
                        st = s;
                        list.push_back(x);
                    }
                }
                state[j] = st;
            }
        }
        for (int j = 0; j < n; ++j) {
            if (state[j] == 1) rows[base + j].push_back(grownRight);
            rows[base + j].push_back(sentinel);
        }
        const int lastList = base + n - 1;
        const bool final = band == lastBand;
        if (final) {
            rows[lastList + 1].assign({0, sentinel});
        }
        const int rowOfList1 = y0 - (base - 1); // the row that list 1 holds
        // The last row of a band waits for the first row of the next one, its lower neighbour.
        for (int list = 1; list <= (final ? lastList : lastList - 1); ++list)
            processRow(list, rowOfList1 + (list - 1));
        if (!final) {
            // The order matters when a first band has two rows and lastList - 1 is 1: list 0 must
            // take list 1 before list 1 takes list 2.
            rows[0].swap(rows[lastList - 1]);
            rows[1].swap(rows[lastList]);
            for (int k = 2; k < RowLists; ++k)
                rows[k].resize(1);
        }
    }
}

int Vectorizer::PolylineSegments(std::vector<sSegment>& segments, std::vector<sPolyPoint>& polylines)
{
    polylines.clear();
    if (segments.empty()) return 0;
    polylines.reserve(std::max<std::size_t>(segments.size() / 2, 3));
    std::vector<sPolyPoint> ends;
    ends.reserve(segments.size() * 2);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        ends.push_back(sPolyPoint{segments[i].x0, segments[i].y0, int(i)});
        ends.push_back(sPolyPoint{segments[i].x1, segments[i].y1, int(i)});
        segments[i].flags &= ~FlagJoined;
    }
    std::sort(ends.begin(), ends.end());

    int count = 0;
    for (std::size_t first = 0; first < segments.size(); ++first) {
        if (segments[first].flags & FlagJoined) continue;
        segments[first].flags |= FlagJoined;
        const std::size_t separator = polylines.size();
        polylines.push_back(sPolyPoint{SeparatorX, 0, INT_MIN});
        polylines.push_back(
            sPolyPoint{segments[first].x0, segments[first].y0, segments[first].flags & ~FlagJoined});
        int cx = segments[first].x1, cy = segments[first].y1;
        int lastFlags = segments[first].flags & ~FlagJoined;
        for (;;) {
            // The search relies on ends being ordered by position and then by segment index, so
            // that 0 finds the first end at this point.
            auto it = std::lower_bound(ends.begin(), ends.end(), sPolyPoint{cx, cy, 0});
            int next = -1;
            for (; it != ends.end() && it->x == cx && it->y == cy; ++it)
                if (!(segments[it->z].flags & FlagJoined)) {
                    next = it->z;
                    break;
                }
            if (next < 0) {
                polylines.push_back(sPolyPoint{cx, cy, lastFlags});
                break;
            }
            sSegment& s = segments[next];
            s.flags |= FlagJoined;
            lastFlags = s.flags & ~FlagJoined;
            polylines.push_back(sPolyPoint{cx, cy, lastFlags});
            if (s.x0 == cx && s.y0 == cy) {
                cx = s.x1;
                cy = s.y1;
            } else {
                cx = s.x0;
                cy = s.y0;
            }
        }
        // Move right and bottom sides one unit inwards, onto the boundary elements.
        for (std::size_t k = separator + 1; k + 1 < polylines.size(); ++k) {
            // z holds the flags of the segment that leaves the point, so both its ends move. A
            // corner between a right and a bottom side moves twice: (8, 5) becomes (7, 4).
            const int flags = polylines[k].z;
            if (!(flags & FlagAbove)) continue;
            if (flags & FlagHorizontal) {
                --polylines[k].y;
                --polylines[k + 1].y;
            } else {
                --polylines[k].x;
                --polylines[k + 1].x;
            }
        }
        polylines[separator].y = int(polylines.size());
        ++count;
    }
    for (sSegment& s : segments)
        s.flags &= ~FlagJoined;
    return count;
}

// With f < l, emits p[f] and the points needed between, but not p[l], so neighbouring halves do
// not repeat their shared point and the caller adds the last. A range that is not flat enough is
// split at its middle index, the first half by recursion and the second by the loop.
void Vectorizer::reduce(std::vector<sPolyPoint>& result, const std::vector<sPolyPoint>& p, int f, int l)
{
    while (l - f > 1) {
        const sPolyPoint& a = p[f];
        const sPolyPoint& b = p[l];
        const long long dx = (long long)b.x - a.x, dy = (long long)b.y - a.y;
        const long long d = std::llround(std::sqrt(double(dx * dx + dy * dy)));
        bool near = true;
        for (int k = f + 1; k < l && near; ++k) {
            const long long px = p[k].x, py = p[k].y;
            // A closed polyline has equal ends and thus no chord direction, so the distance to
            // that point is measured instead.
            if (dx == 0 && dy == 0) {
                const long long ex = px - a.x, ey = py - a.y;
                near = ex * ex + ey * ey <= 1;
            } else {
                // The cross product over the length is the distance from the chord's line, so at
                // most about 1 passes. From (0, 0) to (4, 3) d is 5: (1, 2) gives 5 and passes,
                // (0, 2) gives 8 and forces a split.
                const long long cross = (a.y - py) * dx - (a.x - px) * dy;
                near = (cross < 0 ? -cross : cross) <= d;
            }
        }
        if (near) {
            result.push_back(a);
            return;
        }
        const int m = (f + l) / 2;
        reduce(result, p, f, m);
        f = m;
    }
    result.push_back(p[f]);
}

// Appends to result without clearing it. A count of 0 or less is worked out by following the
// separators. The returned count includes polylines dropped for having fewer than two points.
int Vectorizer::Simplify(std::vector<sPolyPoint>& result, const std::vector<sPolyPoint>& polylines, int count)
{
    const int total = int(polylines.size());
    if (count <= 0) {
        count = 0;
        for (int s = 0; s < total && polylines[s].x == SeparatorX; s = polylines[s].y) {
            ++count;
            // A separator that does not point forward would make this walk endless.
            if (polylines[s].y <= s) break;
        }
    }
    result.reserve(result.size() + polylines.size() * 2 / 3);
    int s = 0;
    for (int i = 0; i < count && s < total && polylines[s].x == SeparatorX; ++i) {
        const int n = std::min(polylines[s].y, total);
        if (n <= s) break;
        if (n - s - 1 >= 2) {
            const std::size_t separator = result.size();
            result.push_back(sPolyPoint{SeparatorX, 0, INT_MIN});
            reduce(result, polylines, s + 1, n - 1);
            result.push_back(polylines[n - 1]);
            result[separator].y = int(result.size());
        }
        s = n;
    }
    return count;
}

} // namespace DataStorage
} // namespace Qorva
