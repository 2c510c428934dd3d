// Clip items: bounds, the rectangle they affect in a frame, and their shapes
// drawn into the viewport's depth buffer.
#include "DataView/GPU/Viewport/ClipperItem.h"

#include "DataView/GPU/Viewport/FastViewport.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GPU {

namespace {

// Masking rounds towards minus infinity for negative values too: 13 gives 8 and -3 gives -8, where
// dividing and multiplying by 8 would give 0.
int alignDown8(int v)
{
    return v & ~7;
}

} // namespace

// All four corners are projected, because an affine transform may turn or skew the rectangle. The
// fifth point repeats the first to close the outline. An empty area leaves the old points, which
// PaintGPU then does not use.
void cClipShapeArea::CalcScreenCoord()
{
    if (area.isEmpty()) return;
    const tAffineTransform<double>& t = m_owner->Transform();
    screen[0] = Shape::ToScreen(t, area.left, area.top);
    screen[1] = Shape::ToScreen(t, area.right, area.top);
    screen[2] = Shape::ToScreen(t, area.right, area.bottom);
    screen[3] = Shape::ToScreen(t, area.left, area.bottom);
    screen[4] = screen[0];
}

void cClipShapeArea::PaintGPU(FastViewport* viewport)
{
    if (area.isEmpty()) return;
    viewport->Draw_RectOverlay(screen, Qt::black);
}

RectT<double> cClipShapePie::LocalBounds() const
{
    return Shape::PieBounds(pie);
}

void cClipShapePie::CalcScreenCoord()
{
    screen = Shape::PieScreen(pie, m_owner->Transform());
}

void cClipShapePie::PaintGPU(FastViewport* viewport)
{
    // The negated comparisons also reject NaN. The arc is empty until CalcScreenCoord has run.
    if (!(pie.radius > 0) || !(pie.startAngle < pie.endAngle) || screen.arc.empty()) return;
    viewport->Draw_PieOverlay(screen.centre, screen.arc.data(), int(screen.arc.size()), Qt::black);
}

ClipperItem::ClipperItem(QObject* parent) : QObject(parent) {}

ClipperItem::~ClipperItem() = default;

// Starts the item afresh. The flags are assigned, not merged, so Flag_Accumulate is lost as well,
// and the transform returns to its default: SetTransform has to come after this call.
void ClipperItem::BeginConstruct(bool inside)
{
    m_flags = Flag_Constructing | Flag_BoundsStale | Flag_CoordsStale | (inside ? Flag_Inside : 0);
    m_localBounds = RectT<double>();
    m_shapes.clear();
    m_transform = tAffineTransform<double>();
}

void ClipperItem::SetArea(double left, double top, double right, double bottom)
{
    // Adding 1 turns the inclusive edges into exclusive ones: 0 to 9 becomes a width of 10.
    m_shapes.emplace_back(new cClipShapeArea(this, RectT<double>(left, top, right + 1, bottom + 1)));
}

void ClipperItem::SetPie(const PointT<double>& centre, double radius, double aspect, double startAngle,
                         double endAngle)
{
    Shape::sPie pie;
    pie.filled = true;
    pie.cx = centre.x, pie.cy = centre.y, pie.radius = radius, pie.aspect = aspect;
    pie.startAngle = startAngle, pie.endAngle = endAngle;
    m_shapes.emplace_back(new cClipShapePie(this, pie));
}

// Joins the bounds of the shapes that are not empty. Until this runs the local bounds are empty
// and the item affects nothing.
void ClipperItem::EndConstruct()
{
    m_localBounds = RectT<double>();
    // The first box replaces the zero rectangle, which would otherwise pull the union towards the
    // origin.
    bool first = true;
    for (const auto& shape : m_shapes) {
        const RectT<double> b = shape->LocalBounds();
        if (b.isEmpty()) continue;
        m_localBounds = first ? b : (m_localBounds | b);
        first = false;
    }
    // Cleared before the signal, so that receivers see a finished item.
    m_flags &= ~Flag_Constructing;
    m_flags |= Flag_BoundsStale | Flag_CoordsStale;
    emit Invalidate();
}

void ClipperItem::SetTransform(const tAffineTransform<double>& transform)
{
    m_transform = transform;
    m_flags |= Flag_BoundsStale | Flag_CoordsStale;
    // During construction the signal is held back; EndConstruct sends one for all changes.
    if (!(m_flags & Flag_Constructing)) emit Invalidate();
}

RectT<double> ClipperItem::ScreenBounds() const
{
    if (m_flags & Flag_BoundsStale) {
        // The flags are not mutable as the cached bounds are, hence the cast in this const getter.
        const_cast<ClipperItem*>(this)->m_flags &= ~Flag_BoundsStale;
        if (m_localBounds.isEmpty()) {
            m_screenBounds = RectT<double>();
        } else {
            m_screenBounds = Shape::TransformedBounds(m_localBounds, m_transform);
        }
    }
    return m_screenBounds;
}

// Besides reporting the rectangle this brings the shapes' screen coordinates up to date, and
// PaintGPU draws from those without checking, so it must run first after a change.
void ClipperItem::GetDirtyBackground(RectT<int>& dirty, const RectT<int>& view)
{
    if (m_localBounds.isEmpty()) return;
    const RectT<double> s = ScreenBounds();
    if (s.isEmpty()) return;
    if (m_flags & Flag_CoordsStale) {
        m_flags &= ~Flag_CoordsStale;
        for (const auto& shape : m_shapes)
            shape->CalcScreenCoord();
    }
    // An item that clips to its outside affects the whole view. An inside one affects its bounds,
    // widened by at least a pixel and set on multiples of 8: a left of 10.5 gives 8, a right of
    // 20.2 gives 24.
    RectT<int> r = view;
    if (IsInside())
        r = RectT<int>(alignDown8(int(std::floor(s.left)) - 1), alignDown8(int(std::floor(s.top)) - 1),
                       alignDown8(int(std::ceil(s.right)) + 8), alignDown8(int(std::ceil(s.bottom)) + 8));
    dirty = dirty.isEmpty() ? r : (dirty | r);
}

void ClipperItem::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    for (const auto& shape : m_shapes)
        shape->PaintGPU(viewport);
}

} // namespace GPU
} // namespace Qorva
