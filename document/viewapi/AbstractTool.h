// The interface of canvas tools: connection to the image window and the
// navigator, the mouse, key and view events the window delivers, the cursor
// request and what the tool snaps to.
#pragma once

#include "document/viewapi/ViewClient.h"

#include <vector>

namespace Qorva {
namespace DataView {

// Remembers the window and the navigator it is connected to. Every event does
// nothing by default; entering and leaving the view ask UpdateCursor to show
// and to hide the cursor.
class AbstractTool : public ViewClient
{
public:
    ~AbstractTool() override;

    virtual void UpdateCursor(eCursorUpdateMode mode) = 0;
    virtual void OnEnterEvent(const PointT<int>&) { UpdateCursor(CursorShow); }
    virtual void OnLeaveEvent(const PointT<int>&) { UpdateCursor(CursorHide); }
    virtual void OnMousePress(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                              bool&, unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseRelease(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                bool&, unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseDblClick(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                 bool&, unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseMove(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, bool&,
                             unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseWheel(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, int,
                              Qt::Orientation, bool&, unsigned long)
    {
    }
    // Whether anything can be snapped to with this tool's own mode: false
    // without a window, otherwise the window's assistant decides.
    virtual bool CanSnap() const;
    virtual eSnapMode GetSnapMode() const
    {
        return eSnapMode(SnapImageBounds | SnapGrid | SnapSelection | SnapGuidelines);
    }

    // Null when not connected.
    ViewportLink* ImageWindowActiveViewport() const;
    // False without a window.
    bool IsToolCursorVisible() const;

    // The snap mode a snap uses: the tool's mode, restricted to the
    // assistant's, except that the centre and axis-off bits always pass.
    static eSnapMode CombinedSnapMode(eSnapMode toolMode, eSnapMode assistantMode);

    void ResetSnapShift();
    // A snapping drag starts: forgets the previous drag's wheel shift.
    void BeginSnapping() { ResetSnapShift(); }
    // A snapping drag ends: the assistant hides its highlight.
    void EndSnapping();
    void SetSnapPoints(const std::vector<PointT<double>>& points);
    // Each returns the shift onto the targets less the wheel's snap shift;
    // (0, 0) without a window. An axis that did not snap loses its shift.
    PointT<double> SnapToGuides(const PointT<double>& point) const;
    PointT<double> SnapToGuides(const std::vector<PointT<double>>& points) const;
    PointT<double> SnapToGuides(const RectT<double>& rect) const;
    // Where the image point of a dragged guide or origin lands: with Shift on
    // multiples of 10 image pixels, free with Control, otherwise snapped when
    // anything can be snapped to. False when it stays where the pointer is.
    bool PlaceDraggedPoint(PointT<double>& image, Qt::KeyboardModifiers modifiers) const;
    // The wheel nudges the snapped position away from its target by one image
    // unit per notch, at most 5 either way; preferX picks x when both axes snapped.
    void CreateSnapShift(int delta, bool preferX);

    const PointT<double>& SnapShift() const { return m_snapShift; }
    const PointT<int>& SnapAxes() const { return m_snapAxes; }

private:
    template <class Target> PointT<double> snap(const Target& target) const;

    // Changed by the const snaps: the last snap's result is part of the drag's
    // state, not of the tool's observable configuration.
    mutable PointT<double> m_snapShift{0.0, 0.0};
    mutable PointT<int> m_snapAxes{0, 0};
};

} // namespace DataView
} // namespace Qorva
