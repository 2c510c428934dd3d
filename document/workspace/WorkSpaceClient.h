// What the workspace filters and tools have in common: their parameters, the
// view events their proxy passes on to them, and the workspace, window and
// navigator they reach through that proxy.
#pragma once

#include "document/viewapi/ViewEvents.h"
#include "pixels/base/RefCounted.h"

#include <QObject>

class QWidget;

namespace Qorva {

class ISettings;

namespace DataView {
class ImageWindow;
class ViewportLink;
} // namespace DataView

namespace Document {

class WorkSpace;

// Proxy is the filter's or the tool's stand-in in the image window. The
// derived class makes the proxy, hands it in and deletes it; every event does
// nothing by default.
template <class Proxy>
class WorkSpaceClient : public QObject, public RefCounted<MultiThreadedLocks>, public DataView::ViewEvents
{
public:
    virtual void SaveParameters(ISettings&) const {}
    virtual void RestoreParameters(ISettings&) {}
    virtual void OnConnectImageWindow() {}
    virtual void OnDisconnectImageWindow() {}
    virtual void OnConnectNavigator() {}
    virtual void OnDisconnectNavigator() {}
    virtual void OnWorkSpaceChanges(int) {}
    virtual QWidget* MakePropertyUI() const { return nullptr; }

    // The workspace attached to; null when detached.
    const Document::WorkSpace* WorkSpace() const { return m_proxy->workspace; }
    Document::WorkSpace* rwWorkSpace() const { return m_proxy->workspace; }
    DataView::ImageWindow* ImageWindow() const { return m_proxy->imageWindow; }
    DataView::ViewportLink* NavigatorViewport() const { return m_proxy->NavigatorViewport(); }

    Proxy* proxy() const { return m_proxy; }

protected:
    explicit WorkSpaceClient(Proxy* proxy) : m_proxy(proxy) {}

private:
    Proxy* const m_proxy;
};

} // namespace Document
} // namespace Qorva
