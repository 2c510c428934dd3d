// The polyline tool.
#include "retouch/filterui/LineTool.h"

#include "retouch/filterui/ToolCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

constexpr int kCrossId = 2;
// MakeLine finds the polyline by this id, so CreateLine must draw it under the same one.
constexpr int kLineId = 1;

// Cuts toward zero: 3.9 becomes 3 and -0.4 becomes 0.
PointT<int> truncated(const PointT<double>& p)
{
    return PointT<int>(int(p.x), int(p.y));
}

} // namespace

LineTool::LineTool()
{
    CreateCursorShape();
    CreateLine();
}

LineTool::~LineTool() = default;

void LineTool::CreateCursorShape()
{
    rebuildShape(m_cursorShape, [](GPU::Decoration& d) {
        const std::vector<PointT<double>> cross = crosshair(4);
        d.DrawLines(cross.data(), cross.size(), true, kCrossId);
    });
}

void LineTool::CreateLine()
{
    rebuildShape(m_markShape, [](GPU::Decoration& d) {
        d.SetLineStyle(0x1FFFF);
        // These two points are not meant to be seen: the shape is made visible only after MakeLine
        // has replaced them.
        const std::vector<PointT<double>> points = {PointT<double>(0, 0), PointT<double>(10, 10)};
        d.DrawPolyline(points.data(), points.size(), true, kLineId);
    });
}

void LineTool::SetCursorPos(const PointT<int>& p)
{
    m_cursorShape.SetTransform(tAffineTransform<double>::translation(p.x, p.y));
}

// Vertices are kept in image coordinates and converted on each call, which is why a zoom has to
// call this again. While the button is down m_current is added as the loose end, so one vertex is
// enough; otherwise two are needed.
void LineTool::MakeLine()
{
    const ToolCanvas* c = canvas();
    if (!c || !m_drawing) return;
    if (m_vertices.size() < (m_pressed ? 1u : 2u)) return;
    std::vector<PointT<double>> points;
    points.reserve(m_vertices.size() + 1);
    for (const PointT<int>& v : m_vertices) {
        const PointT<int> p = c->Image2Viewport(v);
        points.emplace_back(p.x, p.y);
    }
    if (m_pressed) points.push_back(c->Image2Viewport(m_current));
    m_markShape.BeginUpdate();
    m_markShape.UpdatePolyline(kLineId, points.data(), points.size());
    m_markShape.EndUpdate();
}

void LineTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    ToolCanvas* c = canvas();
    if (!c) return;
    UpdateCursor(c->CursorInside() ? DataView::CursorShowForced : DataView::CursorHide);
    m_markShape.SetVisible(false);
    connectShapes(*c);
}

void LineTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    if (!canvas()) return;
    const bool show = mode == DataView::CursorShow || mode == DataView::CursorShowForced;
    hideSystemCursor(show);
    m_cursorShape.SetVisible(show);
}

void LineTool::OnImageZoom(double)
{
    if (m_drawing) MakeLine();
}

void LineTool::OnEnterEvent(const PointT<int>& p)
{
    placeShapes(p);
    UpdateCursor(DataView::CursorShowForced);
}

void LineTool::placeShapes(const PointT<int>& p)
{
    SetCursorPos(p);
}

void LineTool::OnMousePress(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers,
                            Qt::MouseButton, bool& accepted, unsigned long, const DataView::TabletInfo*)
{
    if (buttons != Qt::LeftButton || m_pressed || !hasImage()) return;
    const ToolCanvas* c = canvas();
    // Set before the bounds test, so a press outside the image counts as pressed too. If no line
    // is open, the moves then find m_drawing false and add nothing, and the release only clears
    // the flag.
    m_pressed = true;
    m_current = c->Viewport2Image(PointT<double>(p.x, p.y));
    const PointT<int> first = truncated(m_current);
    const SizeT<int> size = c->BaseImageSize();
    if (first.x < 0 || first.y < 0 || first.x >= size.width || first.y >= size.height) return;
    accepted = true;
    if (m_drawing) {
        // The line was left open by a Shift release: this click continues it.
        MakeLine();
        if (!m_markShape.IsVisible()) m_markShape.SetVisible(true);
        return;
    }
    m_drawing = true;
    m_vertices.clear();
    m_vertices.push_back(first);
    emit drawed_on();
}

void LineTool::OnMouseMove(const PointT<int>& p, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                           bool& accepted, unsigned long, const DataView::TabletInfo*)
{
    SetCursorPos(p);
    if (!m_pressed || !hasImage() || !m_drawing) return;
    accepted = true;
    const PointT<double> image = canvas()->Viewport2Image(PointT<double>(p.x, p.y));
    if (!(modifiers & Qt::ShiftModifier) && !m_vertices.empty()) {
        // A vertex needs a step from the last one; the rubber band follows
        // the cursor either way.
        const PointT<int>& last = m_vertices.back();
        // The larger of the two distances counts, so a step of 3 by 7 measures 7.
        const int dx = std::abs(int(last.x - image.x));
        const int dy = std::abs(int(last.y - image.y));
        // The vertex added is m_current, the position of the previous move, and not the new one,
        // so m_current must be updated after this. The cap holds for dragging; a release adds its
        // vertex regardless. The reference last points into m_vertices and may dangle after the
        // push.
        if (std::max(dx, dy) >= kMinStep && m_vertices.size() < kMaxDragVertices)
            m_vertices.push_back(truncated(m_current));
    }
    if (image.x == m_current.x && image.y == m_current.y) return;
    m_current = image;
    MakeLine();
    if (!m_markShape.IsVisible()) m_markShape.SetVisible(true);
}

// The points stay in m_vertices after drawed_off; the next new line clears them.
void LineTool::endLine()
{
    m_drawing = false;
    m_markShape.SetVisible(false);
    if (m_vertices.size() >= 2) emit drawed_off();
}

void LineTool::OnMouseRelease(const PointT<int>& p, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool& accepted, unsigned long,
                              const DataView::TabletInfo*)
{
    if (button != Qt::LeftButton || !m_pressed || !hasImage()) return;
    m_pressed = false;
    if (!m_drawing) return;
    accepted = true;
    const PointT<double> image = canvas()->Viewport2Image(PointT<double>(p.x, p.y));
    // Added without a minimum step, so a plain click gives two vertices, one from the press and
    // one from the release, and still ends in drawed_off. It must precede MakeLine, which no
    // longer adds m_current once m_pressed is false.
    m_vertices.push_back(truncated(image));
    if (image.x != m_current.x || image.y != m_current.y) {
        m_current = image;
        MakeLine();
    }
    // With Shift held the line stays open, and the next press continues it.
    if (modifiers & Qt::ShiftModifier) return;
    endLine();
}

void LineTool::OnKeyRelease(unsigned key, Qt::KeyboardModifiers, bool autoRepeat, bool& accepted,
                            unsigned long)
{
    // A held key can send repeated releases, which must not end the line. While the button is down
    // the line is left to the mouse release, which then sees no Shift and ends it.
    if (key != Qt::Key_Shift || autoRepeat || !m_drawing || m_pressed || !hasImage()) return;
    accepted = true;
    endLine();
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
