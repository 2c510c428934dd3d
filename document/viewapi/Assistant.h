// The rulers, grid and guides of an image window as the workspace drives them.
#pragma once

#include "document/viewapi/ViewTypes.h"
#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace DataView {

class AbstractTool;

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
};

} // namespace DataView
} // namespace Qorva
