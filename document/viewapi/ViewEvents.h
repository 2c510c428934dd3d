// The view and key events the image window forwards, as both its clients and
// the workspace filters and tools behind their proxies receive them.
#pragma once

#include "document/viewapi/ViewTypes.h"
#include "pixels/base/Geometry.h"

namespace Qorva {
namespace DataView {

// Every event does nothing by default.
class ViewEvents
{
public:
    virtual ~ViewEvents() = default;

    virtual ViewportKinds SupportedViewports() const { return ViewportMaster; }
    virtual void OnSplitModeChanged(eSplitMode) {}
    virtual void OnSplitTabbedIndexChanged(eSplitIndex) {}
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const PointT<double>&) {}
    virtual void OnViewportSize(const SizeT<int>&) {}
    virtual void OnNavigatorSize(const SizeT<int>&) {}
    virtual void OnKeyPress(unsigned, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
};

} // namespace DataView
} // namespace Qorva
