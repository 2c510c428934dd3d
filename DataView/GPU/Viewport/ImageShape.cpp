// The raster shape: its source copy, the texture pass for the view, painting.
#include "DataView/GPU/Viewport/ImageShape.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/GPU/Viewport/SelectionDI.h"
#include "DataView/GPU/Viewport/VirtualImage.h"
#include "color/planes/ContainerCopy.h"
#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GPU {

namespace {

// Turns a source plane or pyramid into textures, or a traced outline, that a decoration can draw.
// SetSource cuts out the wanted rectangle and hands it to Adopt, which sets the bounds and marks
// the old grid or outline stale. The viewport form of CalcScreenCoord has to run before PaintGPU:
// it maps the view back to source pixels, picks a pyramid level and updates the tiles. Until none
// remain to load, m_notReady holds painting back.
int roundAway(double v)
{
    // The cast truncates toward zero, so the half is added away from zero: 2.5 gives 3 and -2.5
    // gives -3.
    return v >= 0 ? int(v + 0.5) : int(v - 0.5);
}

// The pyramid of a rectangle of a source: a share of the whole source, or a
// copy of the part.
template <class Source>
std::unique_ptr<DataStorage::DataPyramid> partOf(const Source& source, const RectT<int>& rect)
{
    const SizeT<int> size = source.size();
    std::unique_ptr<DataStorage::DataPyramid> whole(new DataStorage::DataPyramid(source));
    if (rect == RectT<int>(0, 0, size.width, size.height)) return whole;
    // A rectangle reaching past the source is clipped to it; one wholly outside yields a pyramid
    // without levels, which Adopt treats as size 0 by 0.
    const RectT<int> cut = rect & RectT<int>(0, 0, size.width, size.height);
    if (cut.isEmpty()) return std::unique_ptr<DataStorage::DataPyramid>(new DataStorage::DataPyramid());
    DataStorage::PixelPlane plane(whole->level(0));
    DataStorage::PixelPlane part(plane.pixelFormat(3), cut.size(), plane.profile());
    // With a palette the part is rebuilt on that same palette, so the copied pixels keep their
    // meaning as indices.
    if (plane.palette()) part = DataStorage::PixelPlane(plane.palette(), cut.size(), plane.profile());
    DataStorage::tCopy(part, plane, plane.channelSet(3), cut, PointT<int>(0, 0));
    return std::unique_ptr<DataStorage::DataPyramid>(new DataStorage::DataPyramid(part));
}

} // namespace

int cShapeImage::NextIdentifier()
{
    static int last = 0;
    // Stepping from -1 goes straight to 1, which keeps 0 out of the sequence.
    last = last == -1 ? 1 : last + 1;
    return last;
}

cShapeImage::cShapeImage(int identifier, bool visible, const sShapeStyle& style)
    : cDecoShape(identifier, visible, style)
{
}

cShapeImage::~cShapeImage() = default;

// Takes ownership of the pyramid. The bounds put the anchor at the local origin: 100 by 50 pixels
// with anchor (50, 25) span (-50, -25) to (50, 25).
void cShapeImage::Adopt(std::unique_ptr<DataStorage::DataPyramid> pyramid, const PointT<double>& anchor)
{
    m_outline.MarkFullDirty(0);
    const SizeT<int> size = pyramid->levelCount() > 0 ? pyramid->level(0).size() : SizeT<int>(0, 0);
    m_bounds = RectT<double>(-anchor.x, -anchor.y, size.width - anchor.x, size.height - anchor.y);
    if (IsOutline()) {
        // Only the traced outline is kept; no textures.
        m_outline.Init(SelectionChannel(pyramid.get()));
        m_pyramid.reset(new DataStorage::DataPyramid());
        return;
    }
    m_pyramid = std::move(pyramid);
    m_grid.MarkFullDirty(NextIdentifier());
}

void cShapeImage::SetSource(const DataStorage::PixelPlane& source, const RectT<int>& rect,
                            const PointT<double>& anchor, bool update)
{
    // An empty source clears the shape only on update; otherwise the call leaves the shape as it
    // was.
    if (source.width() < 1 || source.height() < 1) {
        if (update) Clear();
        return;
    }
    Adopt(partOf(source, rect), anchor);
}

void cShapeImage::SetSource(const DataStorage::DataPyramid& source, const RectT<int>& rect,
                            const PointT<double>& anchor, bool update)
{
    if (source.levelCount() == 0 || source.level(0).width() < 1 || source.level(0).height() < 1) {
        if (update) Clear();
        return;
    }
    Adopt(partOf(DataStorage::PixelPlane(source), rect), anchor);
}

void cShapeImage::Clear()
{
    m_pyramid.reset(new DataStorage::DataPyramid());
    m_grid.MarkFullDirty(NextIdentifier());
    m_outline.MarkFullDirty(0);
    m_bounds = RectT<double>();
}

// Tests the bounding rectangle only, not the pixels. Right and bottom are exclusive: with bounds
// from -50 to 50, x = -50 hits and x = 50 does not.
void cShapeImage::HitTest(const PointT<double>& p, int, std::vector<int>& ids) const
{
    if (!Hittable() || m_bounds.isEmpty()) return;
    if (m_bounds.left <= p.x && p.x < m_bounds.right && m_bounds.top <= p.y && p.y < m_bounds.bottom)
        ids.push_back(id);
}

bool cShapeImage::CalcScreenCoord(FastViewport* viewport, const Shape::Transform& owner, bool magnification,
                                  const RectT<int>& view)
{
    if (!visible) return false;
    m_notReady = true;
    if (!viewport || m_bounds.isEmpty()) return false;
    // Source pixels to viewport pixels.
    Shape::Transform t = owner;
    // Source pixel (0, 0) lies at the top-left of the bounds, so that corner, mapped through the
    // owner, becomes the new translation.
    t.m[6] = m_bounds.left * owner.m[0] + m_bounds.top * owner.m[3] + owner.m[6];
    t.m[7] = m_bounds.left * owner.m[1] + m_bounds.top * owner.m[4] + owner.m[7];
    const double det = t.m[0] * t.m[4] - t.m[1] * t.m[3];
    // A transform that flattens the image to a line or point has no inverse, and dividing by det
    // below would fail.
    if (det == 0) return false;
    auto inverse = [&](double x, double y) {
        x -= t.m[6], y -= t.m[7];
        return PointT<double>((x * t.m[4] - y * t.m[3]) / det, (y * t.m[0] - x * t.m[1]) / det);
    };
    // All four corners are mapped back because under rotation or skew any of them can be an
    // extreme; the box around them covers every visible source pixel.
    const PointT<double> corners[4] = {inverse(view.left, view.top), inverse(view.right, view.top),
                                       inverse(view.right, view.bottom), inverse(view.left, view.bottom)};
    RectT<double> b(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const PointT<double>& c : corners)
        b = RectT<double>(std::min(b.left, c.x), std::min(b.top, c.y), std::max(b.right, c.x),
                          std::max(b.bottom, c.y));
    const bool outline = IsOutline();
    if (!outline && (!m_pyramid || m_pyramid->levelCount() == 0)) return false;
    // An outline shape holds an empty pyramid, since Adopt kept only the trace, so its size has to
    // come from the bounds.
    const SizeT<int> size =
        outline ? SizeT<int>(int(m_bounds.width()), int(m_bounds.height())) : m_pyramid->level(0).size();
    b = b & RectT<double>(0, 0, size.width, size.height);
    if (b.isEmpty()) return false;
    double scale = std::max(std::hypot(t.m[0], t.m[1]), std::hypot(t.m[3], t.m[4]));

    if (outline) {
        // Rounded outwards so that partly visible source pixels at the edges still count.
        const RectT<int> area(int(std::floor(b.left)), int(std::floor(b.top)), int(std::ceil(b.right)),
                              int(std::ceil(b.bottom)));
        m_outline.Transform(area, view, scale, t);
        // Its areas reach the viewport through the decoration's own rectangle.
        Detail::tRegion<int> scratch;
        m_outline.AddDirtyBackground(scratch, view);
        m_notReady = false;
        return false;
    }

    if (!m_grid.InitCache(m_pyramid.get(), m_pyramid->level(0).channelSet(3), viewport->MonitorProfile()))
        return false;
    const int level = m_pyramid->GetLevelForScale(scale, true);
    if (level < 0 || level >= m_pyramid->levelCount()) return false;
    // Each level halves the one before, so level 2 has f = 4 and source column 1000 becomes level
    // column 250.
    const double f = double(1 << level);
    const SizeT<int> levelSize = m_pyramid->level(level).size();
    const RectT<int> rect = RectT<int>(roundAway(b.left / f), roundAway(b.top / f), roundAway(b.right / f),
                                       roundAway(b.bottom / f)) &
                            RectT<int>(0, 0, levelSize.width, levelSize.height);
    if (rect.isEmpty()) return false;
    // The grid works in level pixels, each f source pixels wide, so the linear part grows by f:
    // scale 0.25 at level 2 becomes 1.0. The translation stays, as both share the same origin.
    for (int i : {0, 1, 3, 4})
        t.m[i] *= f;
    const PointT<double> pixel(std::hypot(t.m[0], t.m[1]), std::hypot(t.m[3], t.m[4]));
    const int n = cTextureGrid::TileSize;
    // Tile indices with exclusive right and bottom, hence rounding those up: a rectangle ending at
    // column n ends at tile 1, one ending at n + 1 at tile 2.
    const RectT<int> tiles(rect.left / n, rect.top / n, (rect.right + n - 1) / n, (rect.bottom + n - 1) / n);
    eTexFilter minFilter = TexFilter_Nearest;
    const bool smooth = m_pyramid->palette() ? m_pyramid->palette()->smooth : m_pyramid->isSmooth();
    // Tests the scale from source pixels, not the level-adjusted one. Data not flagged smooth
    // keeps the nearest filter, so its neighbouring values are never mixed.
    if (scale < 1.0 && smooth) minFilter = TexFilter_Linear;
    const eTexFilter magFilter = magnification ? TexFilter_Linear : TexFilter_Nearest;
    const int left = m_grid.UpdateTextures(tiles, level, pixel, t, minFilter, magFilter, false);
    // Shown only once complete.
    m_notReady = left > 0;
    return left > 0;
}

// Draws only what the last CalcScreenCoord completed; a failed or partial pass there leaves
// m_notReady set and nothing appears.
void cShapeImage::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame)
{
    if (!visible || m_notReady || !viewport) return;
    if (IsOutline()) {
        PaintOutlineAnts(viewport, m_outline, frame);
        return;
    }
    if (!m_grid.IsValidCache() || m_grid.GridRect().isEmpty()) return;
    if (style.effect == DataView::Effect_MainPlane) return;
    PaintTextureGrid(viewport, m_grid, style.effect, style.opacity, frame, false);
}

bool cShapeImage::MarkFullDirty()
{
    if (IsOutline() || m_grid.DirectCopy()) return false;
    // A fresh identifier marks the whole grid stale; the reload itself waits for the next
    // CalcScreenCoord.
    m_grid.MarkFullDirty(NextIdentifier());
    return true;
}

} // namespace GPU
} // namespace Qorva
