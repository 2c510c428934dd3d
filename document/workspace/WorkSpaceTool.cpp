// The tool base and its proxy.
#include "document/workspace/WorkSpaceTool.h"

#include "document/workspace/WorkSpaceFilter.h"

namespace Qorva {
namespace Document {

namespace Detail {

void ProxyWorkSpaceTool::OnConnectNavigator(DataView::Navigator* nav)
{
    AbstractTool::OnConnectNavigator(nav);
}

// Every event here is forwarded only while there is an owner; without one it is dropped.
void ProxyWorkSpaceTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    if (owner) owner->UpdateCursor(mode);
}

void ProxyWorkSpaceTool::OnEnterEvent(const PointT<int>& point)
{
    if (owner) owner->OnEnterEvent(point);
}

void ProxyWorkSpaceTool::OnLeaveEvent(const PointT<int>& point)
{
    if (owner) owner->OnLeaveEvent(point);
}

void ProxyWorkSpaceTool::OnMousePress(const PointT<int>& point, Qt::MouseButtons buttons,
                                      Qt::KeyboardModifiers modifiers, Qt::MouseButton button, bool& accepted,
                                      unsigned long time, const DataView::TabletInfo* tablet)
{
    // The accepted flag is passed on by reference, so the tool decides it. With no owner, or with
    // a tool that keeps the empty default handler, the caller's value stays as it was.
    if (owner) owner->OnMousePress(point, buttons, modifiers, button, accepted, time, tablet);
}

void ProxyWorkSpaceTool::OnMouseRelease(const PointT<int>& point, Qt::MouseButtons buttons,
                                        Qt::KeyboardModifiers modifiers, Qt::MouseButton button,
                                        bool& accepted, unsigned long time,
                                        const DataView::TabletInfo* tablet)
{
    if (owner) owner->OnMouseRelease(point, buttons, modifiers, button, accepted, time, tablet);
}

void ProxyWorkSpaceTool::OnMouseDblClick(const PointT<int>& point, Qt::MouseButtons buttons,
                                         Qt::KeyboardModifiers modifiers, Qt::MouseButton button,
                                         bool& accepted, unsigned long time,
                                         const DataView::TabletInfo* tablet)
{
    if (owner) owner->OnMouseDblClick(point, buttons, modifiers, button, accepted, time, tablet);
}

void ProxyWorkSpaceTool::OnMouseMove(const PointT<int>& point, Qt::MouseButtons buttons,
                                     Qt::KeyboardModifiers modifiers, bool& accepted, unsigned long time,
                                     const DataView::TabletInfo* tablet)
{
    if (owner) owner->OnMouseMove(point, buttons, modifiers, accepted, time, tablet);
}

void ProxyWorkSpaceTool::OnMouseWheel(const PointT<int>& point, Qt::MouseButtons buttons,
                                      Qt::KeyboardModifiers modifiers, int delta, Qt::Orientation orientation,
                                      bool& accepted, unsigned long time)
{
    if (owner) owner->OnMouseWheel(point, buttons, modifiers, delta, orientation, accepted, time);
}

DataView::eSnapMode ProxyWorkSpaceTool::GetSnapMode() const
{
    // Unlike the events, this needs an answer even without an owner, so it falls back to the base
    // class.
    return owner ? owner->GetSnapMode() : AbstractTool::GetSnapMode();
}

} // namespace Detail

// The proxy receives this before the tool is fully constructed, so its constructor may keep the
// pointer but must not call the tool's virtual methods through it.
WorkSpaceTool::WorkSpaceTool() : WorkSpaceClient(new Detail::ProxyWorkSpaceTool(this)) {}

WorkSpaceTool::~WorkSpaceTool()
{
    // The proxy created in the constructor lives as long as the tool. It goes here, before the
    // WorkSpaceClient destructor runs.
    delete proxy();
}

bool WorkSpaceTool::CanSnap() const
{
    // The qualified name bypasses virtual dispatch and takes AbstractTool's own answer. A plain
    // call could loop if a proxy override asked the tool in turn.
    return proxy()->AbstractTool::CanSnap();
}

DataView::Navigator* WorkSpaceTool::Navigator() const
{
    // This is the navigator last handed to OnConnectNavigator; a tool reads it on demand because
    // it gets no notice of a change.
    return proxy()->navigator;
}

DataView::ViewportLink* WorkSpaceTool::ImageWindowActiveViewport() const
{
    return proxy()->ImageWindowActiveViewport();
}

DataView::ViewportLink* WorkSpaceTool::ImageWindowMasterViewport() const
{
    return proxy()->ImageWindowMasterViewport();
}

QString WorkSpaceTool::Name() const
{
    // The name and the description go through translation, while IconName returns its class
    // information value untouched, as it identifies a resource and is not shown as text.
    return Detail::translatedClassName(Detail::classInfoValue(this, "ToolName"));
}

QString WorkSpaceTool::IconName() const
{
    return Detail::classInfoValue(this, "ToolIcon");
}

QString WorkSpaceTool::Description() const
{
    return Detail::translatedClassInfo(this, "ToolDescription", "DocumentTools");
}

} // namespace Document
} // namespace Qorva
