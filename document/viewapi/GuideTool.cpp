// The ruler guide drag.
#include "document/viewapi/GuideTool.h"

#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/ViewportLink.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace DataView {

GuideTool::~GuideTool() = default;

Assistant* GuideTool::assistant() const
{
    return imageWindow ? imageWindow->GetAssistantRW() : nullptr;
}

void GuideTool::OnConnectImageWindow(ImageWindow* window)
{
    // The base call comes first because assistant() needs the remembered window. Disconnecting
    // runs the other way round and detaches the line while the window is still known.
    AbstractTool::OnConnectImageWindow(window);
    if (Assistant* a = assistant()) a->AttachGuideDragLine(true);
}

void GuideTool::OnDisconnectImageWindow()
{
    if (Assistant* a = assistant()) a->AttachGuideDragLine(false);
    m_dragging = false;
    m_dragOrientation = 0;
    AbstractTool::OnDisconnectImageWindow();
}

eSnapMode GuideTool::GetSnapMode() const
{
    int mode = 0xC7;
    // A horizontal guide is defined by its y alone, so snapping in x is switched off, and the
    // reverse for a vertical one. Between drags the value 0 equals neither orientation and both
    // axes stay on.
    if (m_dragOrientation == Qt::Horizontal) mode |= SnapNoX;
    if (m_dragOrientation == Qt::Vertical) mode |= SnapNoY;
    return eSnapMode(mode);
}

void GuideTool::BeginDrag(Qt::Orientation orientation)
{
    // Set before any snapping of the drag, because GetSnapMode derives the disabled axis from it.
    m_dragOrientation = int(orientation);
    BeginTransaction();
}

bool GuideTool::isNew(const Guideline& g) const
{
    const Assistant* a = assistant();
    if (!a) return true;
    const std::vector<Guideline>& guides = a->GetGuidelines();
    // Compares with Guideline's own equality against the guides the assistant currently holds.
    return std::find(guides.begin(), guides.end(), g) == guides.end();
}

bool GuideTool::finish(const Guideline& g, bool valid)
{
    // The drag state is cleared before the hooks run, so IsDragging is already false inside
    // Rollback, SaveGuideline and Commit. Saving precedes Commit so that the new guide falls
    // inside the transaction.
    m_dragging = false;
    m_dragOrientation = 0;
    if (!valid) {
        Rollback();
        return false;
    }
    SaveGuideline(g);
    Commit();
    return true;
}

bool GuideTool::EndDrag(const Guideline& guide, const SizeT<int>& imageSize)
{
    // A horizontal guide moves along the height, a vertical one along the width. Both ends count:
    // an image 300 high accepts positions 0 to 300.
    const double limit = guide.orientation == Qt::Horizontal ? imageSize.height : imageSize.width;
    return finish(guide, guide.position >= 0.0 && guide.position <= limit && isNew(guide));
}

PointT<double> GuideTool::place(const PointT<int>& pos, Qt::KeyboardModifiers modifiers) const
{
    PointT<double> p(pos.x, pos.y);
    const ViewportLink* v = ImageWindowMasterViewport();
    if (!v) return p;
    // Placement rules work in image units, so the point is converted, adjusted and converted back.
    // When PlaceDraggedPoint leaves it alone, the original p is returned without the round trip.
    PointT<double> image = v->Viewport2Image(p);
    return PlaceDraggedPoint(image, modifiers) ? v->Image2Viewport(image) : p;
}

void GuideTool::OnMousePress(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers,
                             Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    if (button != Qt::LeftButton) return;
    m_dragging = true;
    handled = true;
    Qt::Orientation orientation = Qt::Horizontal;
    if (Assistant* a = assistant()) {
        // Collapses the line so that nothing is drawn until the first move.
        a->SetGuideDragLine(PointT<double>(0, 0), PointT<double>(0, 0));
        orientation = a->GetGuideOrient();
    }
    BeginDrag(orientation);
    // Clears the wheel shift and snapped axes left from an earlier drag.
    BeginSnapping();
}

void GuideTool::OnMouseMove(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                            bool& handled, unsigned long, const TabletInfo*)
{
    if (!imageWindow || !m_dragging) return;
    handled = true;
    // Keeps the raw pointer position, not the placed one, so that wheel and key events can place
    // the same point again under changed rules.
    m_last = pos;
    const PointT<double> p = place(pos, modifiers);
    const ViewportLink* v = ImageWindowMasterViewport();
    Assistant* a = assistant();
    if (!v || !a) return;
    const SizeT<int> size = v->ViewportSize();
    // The line spans the whole viewport across the dragged axis. For a horizontal guide with p.y =
    // 50 in an 800 x 600 viewport it runs from (0, 49) to (800, 49).
    if (a->GetGuideOrient() == Qt::Horizontal)
        a->SetGuideDragLine(PointT<double>(0, p.y - 1), PointT<double>(size.width, p.y - 1));
    else
        a->SetGuideDragLine(PointT<double>(p.x - 1, 0), PointT<double>(p.x - 1, size.height));
}

void GuideTool::OnMouseWheel(const PointT<int>&, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                             int delta, Qt::Orientation, bool& handled, unsigned long time)
{
    if (!m_dragging || !CanSnap()) return;
    // Adjusts the axes found by the last snap; the replayed move below then snaps again with the
    // new shift and redraws the line. Its handled flag goes to a throwaway variable.
    CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
    bool moved = false;
    OnMouseMove(m_last, buttons, modifiers, moved, time, nullptr);
    handled = true;
}

void GuideTool::OnMouseRelease(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                               Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    if (!imageWindow || button != Qt::LeftButton || !m_dragging) return;
    handled = true;
    const ViewportLink* v = ImageWindowMasterViewport();
    const Assistant* a = assistant();
    Guideline g;
    bool inside = false;
    // Without a viewport or an assistant, inside stays false and the drag is rolled back.
    if (v && a) {
        // The guide lands where it was placed; it counts only when dropped on the view.
        const PointT<double> p = place(pos, modifiers);
        const PointT<double> q = v->Viewport2Image(p);
        g.orientation = a->GetGuideOrient();
        g.position = g.orientation == Qt::Vertical ? q.x : q.y;
        const SizeT<int> size = v->ViewportSize();
        // Tests the placed point, not the pointer, and excludes the far edge: a width of 800
        // accepts x from 0 to below 800. The bound here is the viewport, where EndDrag uses the
        // image.
        inside = p.x >= 0 && p.x < size.width && p.y >= 0 && p.y < size.height;
    }
    // The order matters: saving the guide and hiding the highlight both go through the window,
    // which UnsetTool forgets.
    finish(g, inside && isNew(g));
    EndSnapping();
    UnsetTool();
}

void GuideTool::keyChanged(unsigned key, Qt::KeyboardModifiers modifiers, bool& handled)
{
    if (!m_dragging) return;
    handled = true;
    // Shift and Control change how place treats the point, so the last move is replayed and the
    // line follows at once. Other keys are still marked handled during a drag.
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        bool moved = false;
        OnMouseMove(m_last, Qt::LeftButton, modifiers, moved, 0, nullptr);
    }
}

void GuideTool::OnKeyPress(unsigned key, Qt::KeyboardModifiers modifiers, bool, bool& handled, unsigned long)
{
    if (!m_dragging) return;
    if (key == Qt::Key_Escape) {
        handled = true;
        // The empty guide is only a placeholder; with valid false it is not read and the
        // transaction is rolled back.
        finish(Guideline(), false);
        UnsetTool();
        return;
    }
    keyChanged(key, modifiers, handled);
}

void GuideTool::OnKeyRelease(unsigned key, Qt::KeyboardModifiers modifiers, bool, bool& handled,
                             unsigned long)
{
    keyChanged(key, modifiers, handled);
}

void GuideTool::SaveGuideline(const Guideline& guide)
{
    Assistant* a = assistant();
    if (!a) return;
    // Works on a copy, because the assistant hands out a const reference and SetGuidelines
    // replaces the entire list.
    std::vector<Guideline> guides = a->GetGuidelines();
    guides.push_back(guide);
    a->SetGuidelines(guides);
}

void GuideTool::UnsetTool()
{
    // Kept in a local because ending the temporary tool can disconnect this tool and clear
    // imageWindow. The member is therefore tested again after the call.
    ImageWindow* window = imageWindow;
    m_dragging = false;
    m_dragOrientation = 0;
    if (!window) return;
    if (Assistant* a = assistant()) a->SetGuideDragLine(PointT<double>(0, 0), PointT<double>(0, 0));
    window->SetGuideTool(nullptr);
    // A window that does not host it as its temporary tool still lets it go.
    if (imageWindow) {
        // Navigator before window, the same order in which ImageWindow disconnects its tools.
        if (navigator) OnDisconnectNavigator();
        OnDisconnectImageWindow();
    }
}

} // namespace DataView
} // namespace Qorva
