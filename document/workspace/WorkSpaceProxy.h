// The part that the filter's and the tool's stand-ins in the image window
// share: the calls of the view that both pass on to their owner unchanged.
#pragma once

#include "document/viewapi/ViewClient.h"

namespace Qorva {
namespace Document {

class WorkSpace;

namespace Detail {

// Base is the view's client class, Owner the workspace filter or tool that
// owns the proxy; a null owner receives nothing. The workspace is the one the
// owner is attached to, set and cleared by the workspace.
template <class Base, class Owner> class WorkSpaceProxy : public Base
{
public:
    explicit WorkSpaceProxy(Owner* o) : owner(o) {}

    void OnConnectImageWindow(DataView::ImageWindow* window) override
    {
        Base::OnConnectImageWindow(window);
        if (owner) owner->OnConnectImageWindow();
    }
    void OnDisconnectImageWindow() override
    {
        if (owner) owner->OnDisconnectImageWindow();
        Base::OnDisconnectImageWindow();
    }
    void OnDisconnectNavigator() override
    {
        if (owner) owner->OnDisconnectNavigator();
        Base::OnDisconnectNavigator();
    }
    DataView::ViewportKinds SupportedViewports() const override
    {
        return owner ? owner->SupportedViewports() : DataView::ViewportKinds(DataView::ViewportMaster);
    }
    void OnSplitModeChanged(DataView::eSplitMode mode) override
    {
        if (owner) owner->OnSplitModeChanged(mode);
    }
    void OnSplitTabbedIndexChanged(DataView::eSplitIndex index) override
    {
        if (owner) owner->OnSplitTabbedIndexChanged(index);
    }
    void OnImageZoom(double zoom) override
    {
        if (owner) owner->OnImageZoom(zoom);
    }
    void OnViewportMove(const PointT<double>& point) override
    {
        if (owner) owner->OnViewportMove(point);
    }
    void OnViewportSize(const SizeT<int>& size) override
    {
        if (owner) owner->OnViewportSize(size);
    }
    void OnNavigatorSize(const SizeT<int>& size) override
    {
        if (owner) owner->OnNavigatorSize(size);
    }
    void OnKeyPress(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& accepted,
                    unsigned long time) override
    {
        if (owner) owner->OnKeyPress(key, modifiers, autoRepeat, accepted, time);
    }
    void OnKeyRelease(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& accepted,
                      unsigned long time) override
    {
        if (owner) owner->OnKeyRelease(key, modifiers, autoRepeat, accepted, time);
    }

    Document::WorkSpace* workspace = nullptr;
    Owner* owner;
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
