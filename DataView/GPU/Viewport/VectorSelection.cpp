// Tracing, grouping and projecting the selection outline.
#include "DataView/GPU/Viewport/VectorSelection.h"

#include "pixels/core/ChannelTypes.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GPU {

using DataStorage::DataChannel;
using DataStorage::Vectorizer;

namespace {

// Turns a mask into polylines once and projects them to viewport pixels for each new view. Init
// traces and splits the result into groups, and Transform builds the shapes from those groups, so
// Init has to come first. Groups index into either the full or the simplified point list, and the
// flag choosing the list must agree with the list last given to FillGroups. Bounds of shapes
// dropped by ClearPolyGroups collect in a region until a repaint takes them over.
int roundAway(double v)
{
    return v >= 0 ? int(v + 0.5) : int(v - 0.5);
}

bool isXShift(int flags)
{
    // The low two bits of a point's z are one value: 1 shifts x, 3 shifts y, 0 and 2 shift
    // nothing.
    return (flags & 3) == 1;
}

bool isYShift(int flags)
{
    return (flags & 3) == 3;
}

} // namespace

bool cVectorSelection::Init(const DataChannel* channel)
{
    if (!m_dirty) return true;
    ClearPolyGroups();
    // Cleared before tracing, so a mask without edges is not traced again on each call; later
    // calls return true until something marks the outline dirty.
    m_dirty = false;
    if (!channel) return true;
    // The tracer reads bytes: other element types are converted first.
    DataChannel converted;
    // The converted channel is declared outside this block because the pointer keeps referring to
    // it during the trace.
    if (channel->type() != DataStorage::ChannelTypeUInt8) {
        converted = DataChannel(*channel, DataStorage::ChannelTypeUInt8);
        channel = &converted;
    }
    std::vector<Vectorizer::sSegment> segments;
    Vectorizer::Make(*channel, channel->bounds(), 127, segments);
    if (segments.empty()) return false;
    m_fullCount = Vectorizer::PolylineSegments(segments, m_full);
    FillGroups(m_full, m_fullCount);
    return !m_groups.empty();
}

// The list alternates headers and points: a header's y is the index of the next header. A header
// at 0 with y = 5 owns points 1 to 4, and the next header is at 5.
void cVectorSelection::FillGroups(const PolyPoints& polylines, int count)
{
    m_groups.resize(size_t(std::max(count, 0)));
    int header = 0;
    for (sGroup& g : m_groups) {
        // A count larger than the list can serve leaves empty groups, which Transform skips.
        if (header >= int(polylines.size())) {
            g = sGroup();
            continue;
        }
        const int next = std::min(polylines[size_t(header)].y, int(polylines.size()));
        g.first = header + 1;
        g.count = std::max(next - header - 1, 0);
        g.bounds = RectT<int>();
        for (int i = g.first; i < g.first + g.count; ++i) {
            const auto& p = polylines[size_t(i)];
            // Each point stands for a one-pixel cell, keeping right and bottom exclusive: (2,3)
            // and (7,3) give 2, 3, 8, 4.
            if (i == g.first)
                g.bounds = RectT<int>(p.x, p.y, p.x + 1, p.y + 1);
            else
                g.bounds = g.bounds | RectT<int>(p.x, p.y, p.x + 1, p.y + 1);
        }
        // Moves on by at least one entry, even if a header points to itself or backwards.
        header = std::max(next, header + 1);
    }
    // Shapes are numbered after the groups, so those built from the previous groups no longer fit.
    m_shapes.clear();
}

void cVectorSelection::ClearPolyGroups()
{
    // The bounds must be saved before the shapes go, or the old outline's area could not be
    // repainted.
    for (const sShape& s : m_shapes)
        if (!s.bounds.isEmpty()) m_lastRegion.Include(s.bounds);
    // Forgetting the view makes the next Transform project again; with the old value an unchanged
    // view would return early and leave no shapes.
    m_view = RectT<int>(0, 0, 0, 0);
    m_shapes.clear();
    m_groups.clear();
    m_useSimplified = 0;
    m_fullCount = m_simplifiedCount = 0;
    m_full.clear();
    m_simplified.clear();
}

void cVectorSelection::MarkFullDirty(int)
{
    m_dirty = true;
    ClearPolyGroups();
}

void cVectorSelection::Transform(const RectT<int>& view, const RectT<int>&, double zoom,
                                 const tAffineTransform<double>& m)
{
    // Entries 6 and 7 are the translation. Rounded, 10.2 and 10.4 are the same position and cause
    // no new projection.
    const int dx = roundAway(m.m[6]), dy = roundAway(m.m[7]);
    if (view == m_view && zoom == m_zoom && dx == m_dx && dy == m_dy) return;
    m_view = view;
    m_zoom = zoom;
    m_dx = dx;
    m_dy = dy;

    if (zoom < 0.5 && m_useSimplified != 1) {
        m_useSimplified = 1;
        // Simplified once on first need, then kept until ClearPolyGroups empties it.
        if (m_simplified.empty()) m_simplifiedCount = Vectorizer::Simplify(m_simplified, m_full, m_fullCount);
        FillGroups(m_simplified, m_simplifiedCount);
    } else if (zoom >= 0.5 && m_useSimplified != 0) {
        m_useSimplified = 0;
        FillGroups(m_full, m_fullCount);
    }

    const int groups = int(m_groups.size());
    const bool lineLists = groups >= MaxShapes;
    // Rounded up so the last group still lands within the 50 shapes: 120 groups go three to a
    // shape, fill shapes 0 to 39 and leave the rest empty.
    const int perShape = lineLists ? (groups + MaxShapes - 1) / MaxShapes : 1;
    m_shapes.assign(size_t(lineLists ? MaxShapes : groups), sShape());

    const PolyPoints& poly = Polylines();
    // One viewport pixel less than a whole image pixel: at zoom 4 it is 0.75, or 3 viewport
    // pixels, which puts a line on the last pixel of its element instead of the first of the next.
    const double shift = 1 - 1 / zoom;
    std::vector<PointT<float>> points;
    for (int gi = 0; gi < groups; ++gi) {
        const sGroup& g = m_groups[size_t(gi)];
        // A skipped group still keeps its place, so in strip mode shape and group numbers stay
        // equal.
        if (g.count < 2 || (g.bounds & view).isEmpty()) continue;
        points.clear();
        points.reserve(size_t(g.count));
        int previous = 0;
        for (int i = g.first; i < g.first + g.count; ++i) {
            const auto& p = poly[size_t(i)];
            double x = p.x, y = p.y;
            // A flag moves its own point and the one after it, so both ends of the segment shift
            // together and it stays straight.
            if (isXShift(p.z) || (i > g.first && isXShift(previous))) x += shift;
            if (isYShift(p.z) || (i > g.first && isYShift(previous))) y += shift;
            previous = p.z;
            points.emplace_back(float(roundAway(m.mapX(x, y))), float(roundAway(m.mapY(x, y))));
        }
        // Only the bounds are cut to the view; the shape receives every point of the polyline.
        const RectT<int> clipped = g.bounds & view;
        const int xs[2] = {roundAway(m.mapX(clipped.left, clipped.top)),
                           roundAway(m.mapX(clipped.right, clipped.bottom))};
        const int ys[2] = {roundAway(m.mapY(clipped.left, clipped.top)),
                           roundAway(m.mapY(clipped.right, clipped.bottom))};
        // Sorted because a mirroring map swaps the corners.
        const RectT<int> screen(std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]),
                                std::max(ys[0], ys[1]));
        if (!lineLists) {
            sShape& s = m_shapes[size_t(gi)];
            s.strip = points;
            s.flags = sShape::HasLines;
            s.bounds = screen;
        } else {
            sShape& s = m_shapes[size_t(gi / perShape)];
            if (s.lines.capacity() == 0) s.lines.reserve(size_t(30 * perShape));
            // Separate pairs let several polylines share a list without lines joining them: 4
            // points become 3 segments, or 6 entries.
            for (size_t k = 1; k < points.size(); ++k) {
                s.lines.push_back(points[k - 1]);
                s.lines.push_back(points[k]);
            }
            s.bounds = s.bounds.isEmpty() ? screen : (s.bounds | screen);
            if (!s.lines.empty()) s.flags = sShape::HasLines;
        }
    }
}

bool cVectorSelection::AddLastDirtyBackground(Detail::tRegion<int>& region, const RectT<int>& clip)
{
    if (m_lastRegion.isEmpty()) return false;
    std::vector<RectT<int>> rects;
    for (const RectT<int>& r : m_lastRegion.rects) {
        // An empty clip means no limit here, whereas AddDirtyBackground applies the clip to
        // current shapes without that exception.
        const RectT<int> c = clip.isEmpty() ? r : (r & clip);
        if (!c.isEmpty()) rects.push_back(c);
    }
    // If the clip meets none of the old areas, they stay stored for a later call.
    if (rects.empty()) return false;
    for (const RectT<int>& r : rects)
        region.Include(r);
    m_lastRegion.SetEmpty();
    return true;
}

bool cVectorSelection::AddDirtyBackground(Detail::tRegion<int>& region, const RectT<int>& clip)
{
    bool added = AddLastDirtyBackground(region, clip);
    // Current shapes are reported on every call, while the discarded areas are handed over and
    // forgotten.
    for (const sShape& s : m_shapes) {
        if (s.bounds.isEmpty()) continue;
        const RectT<int> c = s.bounds & clip;
        if (c.isEmpty()) continue;
        region.Include(c);
        added = true;
    }
    return added;
}

RectT<double> cVectorSelection::GroupsBounds() const
{
    if (m_dirty) return RectT<double>(0, 0, 0, 0);
    RectT<double> result(0, 0, 0, 0);
    // Starts the union at the first real box, so the zero rectangle plays no part in it.
    bool first = true;
    for (const sGroup& g : m_groups) {
        if (g.count <= 1 || g.bounds.isEmpty()) continue;
        const RectT<double> b(g.bounds);
        result = first ? b : (result | b);
        first = false;
    }
    return result;
}

} // namespace GPU
} // namespace Qorva
