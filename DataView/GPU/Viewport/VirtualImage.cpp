// The image item: level choice, texture grid update and tile drawing.
#include "DataView/GPU/Viewport/VirtualImage.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "color/planes/DataPyramid.h"

#include <QtGlobal>

#include <cmath>

namespace Qorva {
namespace GPU {

using DataView::DrawEffect;

namespace {

// Halves go outward, so 2.5 gives 3 and -2.5 gives -3, because the cast to int cuts toward zero.
// The sum has to fit an int, otherwise the cast is undefined.
int roundAway(double v)
{
    return v >= 0 ? int(v + 0.5) : int(v - 0.5);
}

bool meets(const RectT<int>& box, const Detail::tRegion<int>& region)
{
    // An empty box or region meets nothing. CanPaintGPU relies on this when the item has no screen
    // box.
    if (box.isEmpty() || region.isEmpty()) return false;
    // Rejects cheaply by the bounding box. Passing is not enough, since a box can lie in a gap
    // between the rectangles, so each one is tested below.
    if ((box & region.BoundsBox()).isEmpty()) return false;
    for (const RectT<int>& r : region.rects)
        if (!(box & r).isEmpty()) return true;
    return false;
}

using DrawFn = void (FastViewport::*)(const PointT<float>*, const PointT<float>&, const SizeT<int>&,
                                      cTexture2D&);

} // namespace

bool PaintTextureGrid(FastViewport* v, cTextureGrid& grid, DataView::DrawEffect effect, float opacity,
                      const Detail::tRegion<int>& region, bool allowMainPlane)
{
    // Each case sets the begin result, the tile method and the matching end together. A pass that
    // refuses to begin is left without calling its end.
    bool begun = false;
    DrawFn draw = nullptr;
    void (FastViewport::*end)() = nullptr;
    switch (effect) {
    case DataView::Effect_MainPlane:
        if (!allowMainPlane) return false;
        begun = v->Draw_MainPlane_Beg(), draw = &FastViewport::Draw_MainPlane,
        end = &FastViewport::Draw_MainPlane_End;
        break;
    case DataView::Effect_Protected:
        begun = v->Draw_Protected_Beg(opacity), draw = &FastViewport::Draw_Protected;
        end = &FastViewport::Draw_Protected_End;
        break;
    case DataView::Effect_Overlay:
    case DataView::Effect_OverlayTop:
        begun = v->Draw_Overlay_Beg(opacity, grid.TextureFmt()), draw = &FastViewport::Draw_Overlay;
        end = &FastViewport::Draw_Overlay_End;
        break;
    case DataView::Effect_Direct:
        begun = v->Draw_Direct_Beg(), draw = &FastViewport::Draw_Direct, end = &FastViewport::Draw_Direct_End;
        break;
    case DataView::Effect_Direct3Map:
        begun = v->Draw_Direct3Map_Beg(), draw = &FastViewport::Draw_Direct3Map;
        end = &FastViewport::Draw_Direct3Map_End;
        break;
    case DataView::Effect_MaskOutside:
        begun = v->Draw_Mask_Beg(false), draw = &FastViewport::Draw_Mask, end = &FastViewport::Draw_Mask_End;
        break;
    case DataView::Effect_MaskInside:
    case DataView::Effect_Selection:
        begun = v->Draw_Mask_Beg(true), draw = &FastViewport::Draw_Mask, end = &FastViewport::Draw_Mask_End;
        break;
    case DataView::Effect_Contrast:
        begun = v->Draw_Contrast_Beg(), draw = &FastViewport::Draw_Contrast;
        end = &FastViewport::Draw_Contrast_End;
        break;
    default:
        return false;
    }
    if (!begun) return false;
    const std::vector<sNodeInfo>& nodes = grid.Nodes();
    // The first node's corner is the common origin for every draw call of the pass, even when that
    // node itself is skipped.
    const PointT<float> origin = nodes.empty() ? PointT<float>() : nodes.front().corners[0];
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Nodes() gives read-only access, but drawing has to record flag 2 in the node, hence the
        // cast.
        sNodeInfo& node = const_cast<sNodeInfo&>(nodes[i]);
        if (!meets(node.bounds, region)) continue;
        // A node without flag 1 or without a live GL texture is passed over, so a partly filled
        // grid still draws what it has.
        if (!(node.flags & 1) || !node.texture || !node.texture->HasGLTexture()) continue;
        node.flags |= 2;
        (v->*draw)(node.corners, origin, node.dataSize, *node.texture);
    }
    (v->*end)();
    return true;
}

VirtualImage::VirtualImage(FastViewport*, DataStorage::DataPyramid* pyramid, const PointT<double>& offset,
                           DataView::DrawEffect effect, float opacity)
    : m_pyramid(pyramid), m_offset(offset), m_effect(effect), m_opacity(opacity)
{
    if (pyramid && pyramid->levelCount() > 0)
        m_channels =
            pyramid->level(0).channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra);
    // Runs last because it reads the effect and may overwrite the offset.
    CheckOffset();
}

VirtualImage::~VirtualImage() = default;

void VirtualImage::CheckOffset()
{
    if (m_effect != DataView::Effect_MainPlane) return;
    // The negated comparison also catches NaN, which fails every ordered test. An offset within
    // 1e-6 is kept as it is.
    const auto bad = [](double v) { return !(std::fabs(v) <= double(1e-6f)); };
    if (bad(m_offset.x) || bad(m_offset.y)) {
        qCritical("At base image, offset not allowed\n");
        m_offset = PointT<double>();
    }
}

void VirtualImage::SetBaseOffset(const PointT<double>& offset)
{
    m_offset = offset;
    CheckOffset();
}

void VirtualImage::SetDrawEffect(DataView::DrawEffect effect)
{
    // Switching to the main plane drops a larger offset for good; switching back does not restore
    // it.
    m_effect = effect;
    CheckOffset();
}

bool VirtualImage::AddDirtyBackgroundGPU(FastViewport* v, Detail::tRegion<int>& dirty, const RectT<int>& clip,
                                         bool, int&)
{
    // Cleared before the early returns, so an item that fails here is refused by CanPaintGPU
    // instead of using the box of an earlier frame.
    m_screenBox = RectT<int>();
    if (!m_visible || !m_pyramid || m_pyramid->levelCount() == 0) return false;
    const RectT<double> view = v->ImageViewRect(m_pyramid, true);
    if (view.isEmpty()) return false;
    if (!m_grid.InitCache(m_pyramid, m_channels, v->MonitorProfile())) return false;

    double scale = v->ImageZoom();
    // Besides picking the level, the call leaves in scale the zoom relative to that level, which
    // the filter choice below depends on.
    const int level = m_pyramid->GetLevelForScale(scale, true);
    if (level < 0 || level >= m_pyramid->levelCount()) return false;
    // Level n is smaller by 2^n: at level 2, f is 4 and a view from 400 to 1200 becomes 100 to
    // 300.
    const double f = double(1 << level);
    const RectT<double> lv(view.left / f, view.top / f, view.right / f, view.bottom / f);
    const SizeT<int> levelSize = m_pyramid->level(level).size();
    // Rounding can step past the level's edge, so the result is cut to the level size. It can also
    // collapse a sliver such as 10.1 to 10.3, which then counts as nothing to show.
    const RectT<int> rect =
        RectT<int>(roundAway(lv.left), roundAway(lv.top), roundAway(lv.right), roundAway(lv.bottom)) &
        RectT<int>(0, 0, levelSize.width, levelSize.height);
    if (rect.isEmpty()) return false;

    const PointT<double> s = v->ImageScale();
    const PointT<double> o = v->Image2Viewport(PointT<double>(0, 0), m_pyramid);
    sGridTransform t;
    // Maps level pixels to the screen: scale by zoom times f, then move to where the image's
    // origin appears. At zoom 0.5 on level 1 the factor is 1.
    t.m[0] = s.x * f, t.m[4] = s.y * f, t.m[6] = o.x, t.m[7] = o.y;
    const PointT<double> gridScale(s.x * f, s.y * f);
    // Left and top round down, right and bottom round up, giving a half-open tile range. With a
    // tile size of 128, pixels 100 to 300 would need tiles 0 to 3, the last excluded.
    const RectT<int> tiles(rect.left / cTextureGrid::TileSize, rect.top / cTextureGrid::TileSize,
                           (rect.right + cTextureGrid::TileSize - 1) / cTextureGrid::TileSize,
                           (rect.bottom + cTextureGrid::TileSize - 1) / cTextureGrid::TileSize);

    eTexFilter minFilter = TexFilter_Nearest;
    // The level-relative scale: level 1 at zoom 0.5 is drawn 1:1.
    if (scale < 1.0) {
        // A palette's own smooth setting takes precedence over the pyramid's. Magnification stays
        // nearest in either case.
        const bool smooth = m_pyramid->palette() ? m_pyramid->palette()->smooth : m_pyramid->isSmooth();
        if (smooth) minFilter = TexFilter_Linear;
    }
    // A positive result requests another repaint, so the grid can go on filling over later frames.
    if (m_grid.UpdateTextures(tiles, level, gridScale, t, minFilter, TexFilter_Nearest,
                              m_effect != DataView::Effect_MainPlane) > 0)
        v->Repaint(1);

    // Uses the unrounded view edges, so the box follows the visible part and not whole tiles. The
    // minimum and maximum keep it ordered.
    const double xs[2] = {t.mapX(lv.left, lv.top), t.mapX(lv.right, lv.bottom)};
    const double ys[2] = {t.mapY(lv.left, lv.top), t.mapY(lv.right, lv.bottom)};
    RectT<int> box(roundAway(std::min(xs[0], xs[1])), roundAway(std::min(ys[0], ys[1])),
                   roundAway(std::max(xs[0], xs[1])), roundAway(std::max(ys[0], ys[1])));
    m_screenBox = box & clip;
    m_grid.AddDirtyBackground(dirty, clip);
    return true;
}

bool VirtualImage::CanPaintGPU(const Detail::tRegion<int>& frame) const
{
    // Reads the screen box left by AddDirtyBackgroundGPU, so that call has to come first in a
    // frame.
    if (!m_visible) return false;
    return meets(m_screenBox, frame);
}

void VirtualImage::PaintGPU(FastViewport* v, const Detail::tRegion<int>& frame)
{
    PaintTextureGrid(v, m_grid, m_effect, m_opacity, frame, true);
}

} // namespace GPU
} // namespace Qorva
