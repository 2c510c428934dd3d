// Viewport helpers of the tool interface.
#include "document/viewapi/AbstractTool.h"

#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/Navigator.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace DataView {

AbstractTool::~AbstractTool() = default;

ViewportLink* AbstractTool::ImageWindowActiveViewport() const
{
    return imageWindow ? imageWindow->ActiveViewport() : nullptr;
}

bool AbstractTool::IsToolCursorVisible() const
{
    // Passes itself, since the window answers for a particular tool.
    return imageWindow && imageWindow->IsToolCursorVisible(this);
}

bool AbstractTool::CanSnap() const
{
    if (!imageWindow) return false;
    const Assistant* assistant = imageWindow->GetAssistant();
    return assistant && assistant->CanSnap(GetSnapMode(), imageWindow->MasterViewport());
}

eSnapMode AbstractTool::CombinedSnapMode(eSnapMode toolMode, eSnapMode assistantMode)
{
    // A bit survives only when the tool has it and either the assistant has it or it lies in
    // 0x380. Tool 0xC7 with assistant 0x01 gives 0xC7 & 0x381 = 0x81.
    return eSnapMode(int(toolMode) & (int(assistantMode) | 0x380));
}

void AbstractTool::ResetSnapShift()
{
    // Both are cleared together: with no snapped axis recorded, CreateSnapShift changes nothing
    // until a snap succeeds.
    m_snapShift = PointT<double>(0.0, 0.0);
    m_snapAxes = PointT<int>(0, 0);
}

void AbstractTool::EndSnapping()
{
    if (!imageWindow) return;
    if (Assistant* assistant = imageWindow->GetAssistantRW()) assistant->HideSnapHighlight();
}

void AbstractTool::SetSnapPoints(const std::vector<PointT<double>>& points)
{
    if (!imageWindow) return;
    if (Assistant* assistant = imageWindow->GetAssistantRW()) assistant->SetSnapPoints(points);
}

// Shared body of the three SnapToGuides overloads. Although const, it updates the mutable axes and
// wheel shift that the next CreateSnapShift works from.
template <class Target> PointT<double> AbstractTool::snap(const Target& target) const
{
    if (!imageWindow) return PointT<double>(0.0, 0.0);
    Assistant* assistant = imageWindow->GetAssistantRW();
    if (!assistant) return PointT<double>(0.0, 0.0);
    const eSnapMode mode = CombinedSnapMode(GetSnapMode(), assistant->GetSnapMode());
    const PointT<double> shift = assistant->SnapToGuides(target, m_snapAxes, mode);
    // Axes are 0 or 1, so the product keeps or clears each shift. With target shift (3, 0), axes
    // (1, 0) and wheel shift (2, 4), the wheel shift becomes (2, 0) and the result is (1, 0).
    m_snapShift.x *= m_snapAxes.x;
    m_snapShift.y *= m_snapAxes.y;
    return PointT<double>(shift.x - m_snapShift.x, shift.y - m_snapShift.y);
}

bool AbstractTool::PlaceDraggedPoint(PointT<double>& image, Qt::KeyboardModifiers modifiers) const
{
    // Shift is tested first and so wins over Control. Truncation goes towards zero: 27 becomes 20
    // and -27 becomes -20.
    if (modifiers & Qt::ShiftModifier) {
        image.x = std::trunc(image.x / 10.0) * 10.0;
        image.y = std::trunc(image.y / 10.0) * 10.0;
        return true;
    }
    if (!(modifiers & Qt::ControlModifier) && CanSnap()) {
        const PointT<double> shift = SnapToGuides(image);
        image.x += shift.x;
        image.y += shift.y;
        // True even if the shift came out as (0, 0); the caller then uses the image point, which
        // has not moved.
        return true;
    }
    return false;
}

PointT<double> AbstractTool::SnapToGuides(const PointT<double>& point) const
{
    return snap(point);
}

PointT<double> AbstractTool::SnapToGuides(const std::vector<PointT<double>>& points) const
{
    return snap(points);
}

PointT<double> AbstractTool::SnapToGuides(const RectT<double>& rect) const
{
    return snap(rect);
}

void AbstractTool::CreateSnapShift(int delta, bool preferX)
{
    // A delta of 120 is one notch, so -60 moves half a unit back.
    const double step = delta / 120.0;
    const bool x = m_snapAxes.x != 0;
    const bool y = m_snapAxes.y != 0;
    // At most one axis changes per call: the only snapped one, or with both snapped the one
    // preferX selects. The clamp turns 4.5 plus one notch into 5.
    if (y && (!x || !preferX)) m_snapShift.y = std::clamp(m_snapShift.y + step, -5.0, 5.0);
    if (x && (!y || preferX)) m_snapShift.x = std::clamp(m_snapShift.x + step, -5.0, 5.0);
}

} // namespace DataView
} // namespace Qorva
