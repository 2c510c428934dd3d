// The rulers, grid and guides of an image window as the workspace drives them.
#pragma once

#include "document/viewapi/ViewTypes.h"
#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace DataView {

class AbstractTool;
class ViewportLink;

class Assistant
{
public:
    virtual ~Assistant() = default;

    virtual void SetRulersEnabled(bool enabled) = 0;
    virtual void SetGridEnabled(bool enabled) = 0;
    virtual void SetGuidelinesEnabled(bool enabled) = 0;
    virtual void SetGuidelinesLocked(bool locked) = 0;
    virtual void SetSnapEnabled(bool enabled) = 0;
    virtual void SetSnapMode(eSnapMode mode) = 0;
    // Replaces the shown guides.
    virtual void SetGuidelines(const std::vector<Guideline>& guides) = 0;
    virtual const std::vector<Guideline>& GetGuidelines() const = 0;
    // The tool that drags guides out of the rulers; null removes it.
    virtual void SetGuideTool(AbstractTool* tool) = 0;
    // Replaces the layer rectangles that tools snap to; an empty list clears them.
    virtual void SetSnapLayers(const std::vector<RectT<double>>& rects) = 0;
    virtual const std::vector<RectT<double>>& SnapLayers() const = 0;

    // Snapping as tools reach it. The defaults describe an assistant with
    // nothing to snap to: CanSnap is false and every snap leaves the position
    // where it is, with no axis snapped.
    virtual eSnapMode GetSnapMode() const
    {
        return eSnapMode(SnapImageBounds | SnapGrid | SnapSelection | SnapGuidelines | SnapReserved |
                         eSnapModeFlag::SnapLayers | eSnapModeFlag::SnapPoints | SnapCenters);
    }
    // Replaces the single points that the snap-points bit pulls onto.
    virtual void SetSnapPoints(const std::vector<PointT<double>>&) {}
    virtual bool CanSnap(eSnapMode, const ViewportLink*) const { return false; }
    // Each returns the shift that moves its argument onto the nearest
    // targets; axes gets 1 per axis that snapped, 0 otherwise.
    virtual PointT<double> SnapToGuides(const PointT<double>&, PointT<int>& axes, eSnapMode)
    {
        axes = PointT<int>(0, 0);
        return PointT<double>(0.0, 0.0);
    }
    virtual PointT<double> SnapToGuides(const std::vector<PointT<double>>&, PointT<int>& axes, eSnapMode)
    {
        axes = PointT<int>(0, 0);
        return PointT<double>(0.0, 0.0);
    }
    virtual PointT<double> SnapToGuides(const RectT<double>&, PointT<int>& axes, eSnapMode)
    {
        axes = PointT<int>(0, 0);
        return PointT<double>(0.0, 0.0);
    }
    // Hides the lines that show the last snap.
    virtual void HideSnapHighlight() {}

    // The guide being dragged out of a ruler: the orientation of the ruler
    // last pressed (Qt::Horizontal for the top ruler), and the line that
    // follows the pointer over the master viewport, in its pixels. Attaching
    // shows the line in the guides' colour and style; a line from (0, 0) to
    // (0, 0) draws nothing.
    virtual Qt::Orientation GetGuideOrient() const { return Qt::Horizontal; }
    virtual void AttachGuideDragLine(bool) {}
    virtual void SetGuideDragLine(const PointT<double>&, const PointT<double>&) {}
};

} // namespace DataView
} // namespace Qorva
