// Construction, updates, bounds, hit tests and the frame contract of a
// decoration.
#include "DataView/GPU/Viewport/Decoration.h"

#include "DataView/GPU/Viewport/ClipperItem.h"
#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/GPU/Viewport/ImageShape.h"

#include "DataView/GPU/Viewport/DrawPasses.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GPU {

namespace {

// Keeps a list of shapes and turns each change to it into stale flags, dirty rectangles and
// Repaint signals. Shapes are added between BeginConstruct and EndConstruct, or changed by
// identifier between BeginUpdate and EndUpdate; the closing calls settle visibility and local
// bounds. Screen bounds are derived only when ScreenBounds finds them stale. For a frame,
// AddDirtyBackground refreshes the shapes' screen coordinates and reports the old and new area,
// then CanPaint compares the bounds with the frame, and PaintGPU passes the frame to the shapes.
// m_flags and m_painted carry the state from one frame to the next.
Shape::Points copyPoints(const PointT<double>* points, unsigned long count)
{
    if (!points || count == 0) return Shape::Points();
    return Shape::Points(points, points + count);
}

bool meets(const RectT<int>& a, const RectT<int>& b)
{
    return !(a & b).isEmpty();
}

} // namespace

Decoration::Decoration(QObject* parent) : QObject(parent) {}

Decoration::~Decoration() = default;

// Starts over with an empty list, but m_painted stays, so the next AddDirtyBackground still covers
// what the old shapes left on screen. The style defaults are reset as well: a SetLineColor or
// SetLineWidth meant for the new shapes has to come after this call.
void Decoration::BeginConstruct(DataView::DrawEffect effect, float opacity, bool visible, ePriority priority)
{
    m_shapes.clear();
    // Only the connection survives. Flag_ActuallyVisible drops out and is normally set again by
    // EndConstruct, which keeps a half-built decoration from being painted or hit.
    m_flags = (m_flags & Flag_Connected) | Flag_Constructing | Flag_BoundsStale | Flag_CoordsStale |
              (visible ? Flag_Visible : 0);
    m_priority = priority;
    m_localBounds = RectT<double>();
    m_defaults = sShapeStyle();
    m_defaults.effect = effect;
    m_defaults.opacity = opacity;
    m_transform = Shape::Transform();
}

void Decoration::DrawPoints(cDecoShape::eKind kind, const PointT<double>* points, unsigned long count,
                            bool visible, int id)
{
    m_shapes.push_back(
        std::make_unique<cShapePoints>(kind, copyPoints(points, count), id, visible, m_defaults));
    Stale();
}

void Decoration::DrawDots(const PointT<double>* points, unsigned long count, bool visible, int id)
{
    DrawPoints(cDecoShape::Kind_Dots, points, count, visible, id);
}

void Decoration::DrawPolyline(const PointT<double>* points, unsigned long count, bool visible, int id)
{
    DrawPoints(cDecoShape::Kind_Polyline, points, count, visible, id);
}

void Decoration::DrawLines(const PointT<double>* points, unsigned long count, bool visible, int id)
{
    DrawPoints(cDecoShape::Kind_Lines, points, count, visible, id);
}

void Decoration::DrawLine(double x0, double y0, double x1, double y1, bool visible, int id)
{
    const PointT<double> ends[2] = {{x0, y0}, {x1, y1}};
    DrawPoints(cDecoShape::Kind_Line, ends, 2, visible, id);
}

void Decoration::DrawArea(double left, double top, double right, double bottom, bool filled, bool visible,
                          int id)
{
    // The far edges move out by one to make the inclusive input half-open: left 2 and right 5
    // become 2 to 6, a width of 4. UpdateArea has to do the same.
    m_shapes.push_back(std::make_unique<cShapeArea>(RectT<double>(left, top, right + 1, bottom + 1), filled,
                                                    id, visible, m_defaults));
    Stale();
}

void Decoration::DrawPie(const PointT<double>& centre, double radius, double aspect, double startAngle,
                         double endAngle, bool filled, bool visible, int id)
{
    const Shape::sPie pie{filled, centre.x, centre.y, radius, aspect, startAngle, endAngle};
    m_shapes.push_back(std::make_unique<cShapePie>(pie, id, visible, m_defaults));
    Stale();
}

// Flag_BoundsStale stays set on purpose: the local bounds are new, but ScreenBounds still has to
// map them. No Repaint is emitted from here.
void Decoration::EndConstruct()
{
    RecomputeVisibility();
    RecomputeLocalBounds();
    m_flags &= ~Flag_Constructing;
}

void Decoration::BeginUpdate()
{
    m_flags |= Flag_Updating;
}

// A linear search in which the first match wins, so a later shape with the same identifier and
// kind can't be reached. Identifier 0 marks a shape that can't be addressed at all, and kind 0
// accepts every kind. The list keeps ownership of the result, which BeginConstruct destroys.
cDecoShape* Decoration::Find(int id, int kind) const
{
    if (id == 0) return nullptr;
    for (const auto& s : m_shapes)
        if (s->id == id && (kind == 0 || s->Type() == kind)) return s.get();
    return nullptr;
}

void Decoration::UpdatePoints(cDecoShape::eKind kind, int id, const PointT<double>* points,
                              unsigned long count)
{
    // The cast relies on the kind having been matched: DrawPoints creates a cShapePoints for each
    // of the kinds passed in here. An unknown identifier is ignored without a signal.
    if (auto* s = static_cast<cShapePoints*>(Find(id, kind))) {
        s->SetPoints(copyPoints(points, count));
        Stale();
    }
}

void Decoration::UpdateDots(int id, const PointT<double>* points, unsigned long count)
{
    UpdatePoints(cDecoShape::Kind_Dots, id, points, count);
}

void Decoration::UpdateLines(int id, const PointT<double>* points, unsigned long count)
{
    UpdatePoints(cDecoShape::Kind_Lines, id, points, count);
}

void Decoration::UpdatePolyline(int id, const PointT<double>* points, unsigned long count)
{
    UpdatePoints(cDecoShape::Kind_Polyline, id, points, count);
}

void Decoration::UpdateLine(int id, double x0, double y0, double x1, double y1)
{
    const PointT<double> ends[2] = {{x0, y0}, {x1, y1}};
    UpdatePoints(cDecoShape::Kind_Line, id, ends, 2);
}

void Decoration::UpdateArea(int id, double left, double top, double right, double bottom, bool filled)
{
    if (auto* s = static_cast<cShapeArea*>(Find(id, cDecoShape::Kind_Area))) {
        s->area = RectT<double>(left, top, right + 1, bottom + 1);
        s->filled = filled;
        Stale();
    }
}

void Decoration::UpdatePie(int id, const PointT<double>& centre, double radius, double aspect,
                           double startAngle, double endAngle, bool filled)
{
    if (auto* s = static_cast<cShapePie*>(Find(id, cDecoShape::Kind_Pie))) {
        s->pie = Shape::sPie{filled, centre.x, centre.y, radius, aspect, startAngle, endAngle};
        // The screen form was derived from the old pie, so it is dropped; Stale makes the next
        // AddDirtyBackground calculate it anew.
        s->screen = Shape::sPieScreen();
        Stale();
    }
}

void Decoration::UpdateVisible(int id, bool visible)
{
    cDecoShape* s = Find(id);
    if (!s || s->visible == visible) return;
    s->visible = visible;
    Stale();
}

// A width of zero or less becomes 1, as in SetLineWidth. Unlike style, colour, opacity and effect,
// a new width marks the bounds and coordinates stale.
void Decoration::UpdateLineWidth(int id, double width)
{
    cDecoShape* s = Find(id);
    if (!s) return;
    width = width > 0 ? width : 1.0;
    if (s->style.lineWidth == width) return;
    s->style.lineWidth = width;
    Stale();
}

void Decoration::UpdateLineStyle(int id, int style)
{
    // No Stale here or in the colour, opacity and effect updates: the cached geometry is kept, and
    // the Repaint from EndUpdate is enough to show the change.
    if (cDecoShape* s = Find(id)) s->style.lineStyle = style;
}

void Decoration::UpdateLineColor(int id, const QColor& color)
{
    if (cDecoShape* s = Find(id)) s->style.color = color;
}

void Decoration::UpdateOpacity(int id, float opacity)
{
    if (cDecoShape* s = Find(id)) s->style.opacity = opacity;
}

void Decoration::UpdateDrawEffect(int id, DataView::DrawEffect effect)
{
    if (cDecoShape* s = Find(id)) s->style.effect = effect;
}

// Closes the batch with a single Repaint, however many shapes were changed, and sends it even when
// none were. Its argument is true when nothing is recorded as painted.
void Decoration::EndUpdate()
{
    m_flags &= ~Flag_Updating;
    RecomputeVisibility();
    // The flag is read but not cleared, since ScreenBounds needs it to map the new local bounds.
    if (m_flags & Flag_BoundsStale) RecomputeLocalBounds();
    if (IsConnected()) emit Repaint(m_painted.isEmpty());
}

bool Decoration::IsVisible(int id) const
{
    const cDecoShape* s = Find(id);
    // The shape's own flag only; the decoration as a whole may still be hidden.
    return s && s->visible;
}

float Decoration::Opacity(int id) const
{
    const cDecoShape* s = Find(id);
    return s ? s->style.opacity : 1.0f;
}

int Decoration::LineStyle(int id) const
{
    const cDecoShape* s = Find(id);
    return s ? s->style.lineStyle : 0x1ffff;
}

double Decoration::LineWidth(int id) const
{
    const cDecoShape* s = Find(id);
    return s ? s->style.lineWidth : 1.0;
}

QColor Decoration::LineColor(int id) const
{
    const cDecoShape* s = Find(id);
    return s ? s->style.color : QColor(Qt::black);
}

DataView::DrawEffect Decoration::DrawEffect(int id) const
{
    const cDecoShape* s = Find(id);
    return s ? s->style.effect : DataView::Effect_Overlay;
}

// Needs both the decoration's own flag and at least one visible shape. An empty list therefore
// counts as not visible even with Flag_Visible set.
void Decoration::RecomputeVisibility()
{
    const bool any = std::any_of(m_shapes.begin(), m_shapes.end(), [](const auto& s) { return s->visible; });
    if ((m_flags & Flag_Visible) && any)
        m_flags |= Flag_ActuallyVisible;
    else
        m_flags &= ~Flag_ActuallyVisible;
}

void Decoration::RecomputeLocalBounds()
{
    m_localBounds = RectT<double>();
    bool first = true;
    for (const auto& s : m_shapes) {
        const RectT<double> b = s->LocalBounds();
        if (b.isEmpty()) continue;
        // The first box that isn't empty is taken as it is, which keeps the empty starting
        // rectangle out of the union.
        m_localBounds = first ? b : (m_localBounds | b);
        first = false;
    }
}

// Hiding clears both flags at once, while showing has to ask the shapes again. During an update
// the signal is held back, because EndUpdate sends one.
void Decoration::SetVisible(bool visible)
{
    if (IsVisible() == visible) return;
    if (visible) {
        m_flags |= Flag_Visible;
        RecomputeVisibility();
    } else {
        m_flags &= ~(Flag_Visible | Flag_ActuallyVisible);
    }
    m_flags |= Flag_BoundsStale;
    if (IsConnected() && !(m_flags & Flag_Updating)) emit Repaint(true);
}

void Decoration::SetTransform(const tAffineTransform<double>& transform)
{
    m_transform = transform;
    Stale();
    // BeginConstruct clears the actual visibility, so a transform set while the shapes are being
    // built normally goes out without a signal.
    if (IsActuallyVisible() && IsConnected() && !(m_flags & Flag_Updating)) emit Repaint(false);
}

// Maps the local bounds only after a change and returns the cached rectangle otherwise. The flag
// is shared with EndUpdate, which reads it to decide whether to rebuild the local bounds.
RectT<double> Decoration::ScreenBounds()
{
    if (m_flags & Flag_BoundsStale) {
        m_flags &= ~Flag_BoundsStale;
        if (m_localBounds.isEmpty()) {
            m_screenBounds = RectT<double>(0, 0, 0, 0);
        } else {
            m_screenBounds = Shape::TransformedBounds(m_localBounds, m_transform);
        }
    }
    return m_screenBounds;
}

std::vector<int> Decoration::HitTest(const PointT<double>& point, int type)
{
    std::vector<int> ids;
    if (!IsActuallyVisible()) return ids;
    RectT<double> s = ScreenBounds();
    // A linked clip item limits where the decoration can be hit.
    if (m_clipper && !m_clipper->LocalBounds().isEmpty()) {
        const RectT<double> c = m_clipper->ScreenBounds();
        // An inside clip cuts the bounds down to the overlap. Otherwise hits are ruled out only
        // when the clip bounds cover the decoration completely; a partial overlap leaves the
        // bounds whole.
        if (m_clipper->IsInside())
            s = s & c;
        else if (!s.isEmpty() && c.contains(s))
            s = RectT<double>();
    }
    // Left and top belong to the bounds, right and bottom do not, in line with the half-open
    // areas.
    if (s.isEmpty() || !(s.left <= point.x && point.x < s.right && s.top <= point.y && point.y < s.bottom))
        return ids;
    const double* m = m_transform.m;
    // The inverse of the 3 x 3 matrix: adjugate over determinant.
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    // A transform that flattens the plane has no inverse, so no local point exists to test.
    if (det == 0) return ids;
    const double inv[9] = {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det,
                           (m[1] * m[5] - m[2] * m[4]) / det, (m[5] * m[6] - m[3] * m[8]) / det,
                           (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
                           (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det,
                           (m[0] * m[4] - m[1] * m[3]) / det};
    // Points are row vectors, with the translation in elements 6 and 7. With a scale of 2 and a
    // shift of 10 in x, inv[0] is 0.5 and inv[6] is -5, so the viewport x 30 becomes the local x
    // 10.
    const PointT<double> local(point.x * inv[0] + point.y * inv[3] + inv[6],
                               point.x * inv[1] + point.y * inv[4] + inv[7]);
    for (const auto& shape : m_shapes)
        shape->HitTest(local, type, ids);
    return ids;
}

void Decoration::SetConnected(bool connected)
{
    if (connected)
        m_flags |= Flag_Connected;
    else
        m_flags &= ~Flag_Connected;
}

// Returns true when something was added to dirty. It must run before painting, because it brings
// the shapes' screen coordinates up to date and records in m_painted the area that the next call
// has to clear.
bool Decoration::AddDirtyBackground(Detail::tRegion<int>& dirty, const RectT<int>& view, int& pending,
                                    FastViewport* viewport)
{
    const RectT<double> s = ScreenBounds();
    if (!IsActuallyVisible() || s.isEmpty()) {
        // Hidden or empty now, but painted before: the old area is reported once, then forgotten.
        if (m_painted.isEmpty()) return false;
        const RectT<int> cut = m_painted & view;
        if (cut.isEmpty()) return false;
        dirty.Include(cut);
        m_painted = RectT<int>();
        return true;
    }
    if (m_flags & Flag_CoordsStale) {
        bool more = false;
        for (const auto& shape : m_shapes) {
            // An image shape gets this call and also the longer one below, which needs the
            // viewport and the view and tells whether more work is left. While it does, the stale
            // flag stays set and the next pass calculates all shapes again.
            shape->CalcScreenCoord(m_transform);
            if (auto* image = dynamic_cast<cShapeImage*>(shape.get()))
                more |= image->CalcScreenCoord(viewport, m_transform, m_magnification, view);
        }
        // Textures still loading: another pass 1 ms later.
        if (more && viewport)
            viewport->Repaint(1);
        else
            m_flags &= ~Flag_CoordsStale;
    }
    // One pixel of margin on each side of the outward-rounded bounds.
    RectT<int> n(int(std::floor(s.left)) - 1, int(std::floor(s.top)) - 1, int(std::ceil(s.right)) + 1,
                 int(std::ceil(s.bottom)) + 1);
    if (n.left >= view.right || n.right <= view.left || n.top >= view.bottom || n.bottom <= view.top) {
        // Out of view, there is nothing new to paint, but the old area is still handled below.
        n = RectT<int>();
    } else {
        // Whole 8-pixel cells, rounding outward (the mask rounds down for
        // negative values too).
        n.left &= ~7;
        n.top &= ~7;
        // Worked from the bounds again, not from n. A right edge of 20.5 gives 21, plus 8 is 29,
        // masked to 24; an edge of exactly 24 gives 32, so at least one pixel of margin remains.
        // On the left, 3.2 gives 2 and then 0.
        n.right = (int(std::ceil(s.right)) + 8) & ~7;
        n.bottom = (int(std::ceil(s.bottom)) + 8) & ~7;
    }
    bool result = !n.isEmpty();
    if (!n.isEmpty()) {
        // Old and new area are joined for this one report, so a moved decoration clears its former
        // place in the same frame.
        m_painted = m_painted.isEmpty() ? n : (m_painted | n);
        for (const auto& shape : m_shapes)
            if (shape->style.effect == DataView::Effect_Selection) ++pending;
    }
    if (!m_painted.isEmpty()) {
        const RectT<int> cut = m_painted & view;
        if (!cut.isEmpty()) {
            dirty.Include(cut);
            result = true;
        }
    }
    // Stored without cutting it to the view, and without the old area that was joined in above.
    m_painted = n;
    return result;
}

// Tests the box around the whole frame region first, as a cheap way out, then its single
// rectangles, since the box may also span gaps that aren't being repainted.
bool Decoration::CanPaint(const Detail::tRegion<int>& frame)
{
    if (!IsActuallyVisible() || frame.isEmpty()) return false;
    const RectT<double> s = ScreenBounds();
    if (s.isEmpty()) return false;
    const RectT<int> r(int(std::floor(s.left)) - 1, int(std::floor(s.top)) - 1, int(std::ceil(s.right)) + 1,
                       int(std::ceil(s.bottom)) + 1);
    if (r.isEmpty() || !meets(r, frame.BoundsBox())) return false;
    return std::any_of(frame.rects.begin(), frame.rects.end(),
                       [&](const RectT<int>& f) { return meets(r, f); });
}

// Makes no visibility or bounds test of its own; CanPaint answers that beforehand.
void Decoration::Paint(DrawPasses& passes) const
{
    for (const auto& shape : m_shapes)
        shape->Paint(passes);
}

// The animation step is not used: selection shapes are counted in pending on each call that finds
// the decoration in view.
bool Decoration::AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty,
                                       const RectT<int>& view, bool, int& pending)
{
    return AddDirtyBackground(dirty, view, pending, viewport);
}

bool Decoration::IsResourcesGPU() const
{
    return std::any_of(m_shapes.begin(), m_shapes.end(), [](const auto& s) { return s->IsResourcesGPU(); });
}

void Decoration::CleanupGPU(FastViewport*)
{
    for (const auto& shape : m_shapes)
        shape->CleanupGPU();
    // The overload without arguments empties m_painted, so the next EndUpdate asks for a full
    // repaint.
    CleanupGPU();
}

bool Decoration::MarkFullDirty()
{
    bool any = false;
    // The |= calls every shape; a short-circuiting || would stop at the first one that reports a
    // change.
    for (const auto& shape : m_shapes)
        any |= shape->MarkFullDirty();
    if (any) Stale();
    return any;
}

void Decoration::DrawImage(const DataStorage::PixelPlane& source, const RectT<int>& rect,
                           const PointT<double>& anchor, bool visible, int id)
{
    auto* shape = new cShapeImage(id, visible, m_defaults);
    shape->SetSource(source, rect, anchor, false);
    // The list takes ownership here, after the source has been set.
    m_shapes.emplace_back(shape);
}

void Decoration::DrawImage(const DataStorage::DataPyramid& source, const RectT<int>& rect,
                           const PointT<double>& anchor, bool visible, int id)
{
    auto* shape = new cShapeImage(id, visible, m_defaults);
    shape->SetSource(source, rect, anchor, false);
    m_shapes.emplace_back(shape);
}

void Decoration::UpdateImage(int id, const DataStorage::PixelPlane& source, const RectT<int>& rect,
                             const PointT<double>& anchor)
{
    // The kind in the search is what permits the cast to cShapeImage.
    if (auto* shape = static_cast<cShapeImage*>(Find(id, cDecoShape::Kind_Image))) {
        shape->SetSource(source, rect, anchor, true);
        Stale();
    }
}

void Decoration::UpdateImage(int id, const DataStorage::DataPyramid& source, const RectT<int>& rect,
                             const PointT<double>& anchor)
{
    if (auto* shape = static_cast<cShapeImage*>(Find(id, cDecoShape::Kind_Image))) {
        shape->SetSource(source, rect, anchor, true);
        Stale();
    }
}

bool Decoration::CanPaintGPU(const Detail::tRegion<int>& frame) const
{
    // Only the cached screen bounds change.
    return const_cast<Decoration*>(this)->CanPaint(frame);
}

void Decoration::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame)
{
    for (const auto& shape : m_shapes)
        shape->PaintGPU(viewport, frame);
}

void Decoration::SetClipperItem(ClipperItem* clipper)
{
    if (clipper == m_clipper) return;
    // Has to come before the pointer is replaced. Without it, the old item's Invalidate would
    // still cause repaints here.
    if (m_clipper) disconnect(m_clipper, nullptr, this, nullptr);
    m_clipper = clipper;
    if (m_clipper) {
        connect(m_clipper, &QObject::destroyed, this, &Decoration::ClipperDestroyed);
        connect(m_clipper, &ClipperItem::Invalidate, this, &Decoration::ClipperItemUpdated);
    }
    // Linking and unlinking both change what is shown, so both ask for a repaint.
    ClipperItemUpdated();
}

void Decoration::ClipperDestroyed(QObject* pObject)
{
    // Its owner broke the contract: a linked clip item must be unlinked first.
    if (pObject == static_cast<QObject*>(m_clipper))
        qFatal("Clipper Item destroyed before disconnect from decoration\n");
}

void Decoration::ClipperItemUpdated()
{
    // Silent while shapes are being built or updated; EndUpdate sends its own Repaint.
    if (IsConnected() && !(m_flags & (Flag_Constructing | Flag_Updating))) emit Repaint(true);
}

} // namespace GPU
} // namespace Qorva
