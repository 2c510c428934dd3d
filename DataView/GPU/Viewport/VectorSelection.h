// The selection outline as vectors: a mask channel traced once into polylines
// along element edges, kept in image coordinates, and projected to whole
// viewport pixels whenever the view changes, grouped into a bounded number of
// shapes with screen bounds so a frame repaints only what an old or new
// outline touches. At zooms below 0.5 a simplified copy is projected.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"
#include "pixels/tileutils/Vectorizer.h"
#include "raster/transform/tAffineTransform.h"

#include <vector>

namespace Qorva {
namespace DataStorage {
class DataChannel;
}
namespace GPU {

// Owns its polylines, groups and shapes; GUI thread only.
class cVectorSelection
{
public:
    using PolyPoints = std::vector<DataStorage::Vectorizer::sPolyPoint>;

    // One traced polyline in the list in use.
    struct sGroup
    {
        int first = 0;
        int count = 0;
        RectT<int> bounds; // image pixels, right and bottom exclusive
    };

    // Projected lines ready for drawing.
    struct sShape
    {
        enum
        {
            HasLines = 1,
            Painted = 2
        };
        int flags = 0;
        RectT<int> bounds;                // viewport pixels
        std::vector<PointT<float>> lines; // pairs, one segment each
        std::vector<PointT<float>> strip; // one connected polyline
    };

    // More groups than this share 50 line-list shapes between them.
    static constexpr int MaxShapes = 50;

    // Traces the channel unless nothing changed since the last trace (then
    // true). Null means no mask: the outline is empty. False when the mask
    // has no edges or no polyline came out.
    bool Init(const DataStorage::DataChannel* channel);
    // Projects for the view rectangle (image pixels), the zoom and the
    // image-to-viewport map; does nothing when all three are as last time
    // (the map compared by its rounded translation).
    void Transform(const RectT<int>& view, const RectT<int>& clip, double zoom,
                   const tAffineTransform<double>& m);
    // The areas of discarded outlines, clipped to clip when that is not
    // empty, added once.
    bool AddLastDirtyBackground(Detail::tRegion<int>& region, const RectT<int>& clip);
    // The discarded areas and those of every current shape.
    bool AddDirtyBackground(Detail::tRegion<int>& region, const RectT<int>& clip);
    // Image bounds of the groups of at least two points; empty while dirty.
    RectT<double> GroupsBounds() const;
    void MarkFullDirty(int level);
    void MarkPartialDirty(int level) { MarkFullDirty(level); }
    void ClearPolyGroups();
    void FillGroups(const PolyPoints& polylines, int count);

    bool IsDirty() const { return m_dirty; }
    bool UsesSimplified() const { return m_useSimplified == 1; }
    const std::vector<sGroup>& Groups() const { return m_groups; }
    std::vector<sShape>::iterator begin() { return m_shapes.begin(); }
    std::vector<sShape>::iterator end() { return m_shapes.end(); }
    const std::vector<sShape>& Shapes() const { return m_shapes; }

private:
    const PolyPoints& Polylines() const { return m_useSimplified ? m_simplified : m_full; }

    bool m_dirty = true;
    RectT<int> m_view{0, 0, 0, 0};
    double m_zoom = -1.0;
    int m_dx = 0, m_dy = 0;
    std::vector<sGroup> m_groups;
    std::vector<sShape> m_shapes;
    int m_useSimplified = 0;
    int m_fullCount = 0, m_simplifiedCount = 0;
    PolyPoints m_full, m_simplified;
    Detail::tRegion<int> m_lastRegion;
};

} // namespace GPU
} // namespace Qorva
