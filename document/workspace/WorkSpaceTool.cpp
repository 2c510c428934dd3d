// The tool base and its proxy.
#include "document/workspace/WorkSpaceTool.h"

#include "document/workspace/WorkSpaceFilter.h"

#include <QCoreApplication>

namespace Qorva {
namespace Document {

namespace Detail {

ProxyWorkSpaceTool::~ProxyWorkSpaceTool() = default;

void ProxyWorkSpaceTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    if (tool) tool->OnConnectImageWindow();
}

void ProxyWorkSpaceTool::OnDisconnectImageWindow()
{
    if (tool) tool->OnDisconnectImageWindow();
    AbstractTool::OnDisconnectImageWindow();
}

void ProxyWorkSpaceTool::OnConnectNavigator(DataView::Navigator* nav)
{
    AbstractTool::OnConnectNavigator(nav);
}

void ProxyWorkSpaceTool::OnDisconnectNavigator()
{
    if (tool) tool->OnDisconnectNavigator();
    AbstractTool::OnDisconnectNavigator();
}

DataView::ViewportKinds ProxyWorkSpaceTool::SupportedViewports() const
{
    return tool ? tool->SupportedViewports() : DataView::ViewportKinds(DataView::ViewportMaster);
}

void ProxyWorkSpaceTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    if (tool) tool->UpdateCursor(mode);
}

void ProxyWorkSpaceTool::OnSplitModeChanged(DataView::eSplitMode mode)
{
    if (tool) tool->OnSplitModeChanged(mode);
}

void ProxyWorkSpaceTool::OnSplitTabbedIndexChanged(DataView::eSplitIndex index)
{
    if (tool) tool->OnSplitTabbedIndexChanged(index);
}

void ProxyWorkSpaceTool::OnImageZoom(double zoom)
{
    if (tool) tool->OnImageZoom(zoom);
}

void ProxyWorkSpaceTool::OnViewportMove(const PointT<double>& point)
{
    if (tool) tool->OnViewportMove(point);
}

void ProxyWorkSpaceTool::OnViewportSize(const SizeT<int>& size)
{
    if (tool) tool->OnViewportSize(size);
}

void ProxyWorkSpaceTool::OnNavigatorSize(const SizeT<int>& size)
{
    if (tool) tool->OnNavigatorSize(size);
}

void ProxyWorkSpaceTool::OnEnterEvent(const PointT<int>& point)
{
    if (tool) tool->OnEnterEvent(point);
}

void ProxyWorkSpaceTool::OnLeaveEvent(const PointT<int>& point)
{
    if (tool) tool->OnLeaveEvent(point);
}

void ProxyWorkSpaceTool::OnMousePress(const PointT<int>& point, Qt::MouseButtons buttons,
                                      Qt::KeyboardModifiers modifiers, Qt::MouseButton button, bool& accepted,
                                      unsigned long time, const DataView::TabletInfo* tablet)
{
    if (tool) tool->OnMousePress(point, buttons, modifiers, button, accepted, time, tablet);
}

void ProxyWorkSpaceTool::OnMouseRelease(const PointT<int>& point, Qt::MouseButtons buttons,
                                        Qt::KeyboardModifiers modifiers, Qt::MouseButton button,
                                        bool& accepted, unsigned long time,
                                        const DataView::TabletInfo* tablet)
{
    if (tool) tool->OnMouseRelease(point, buttons, modifiers, button, accepted, time, tablet);
}

void ProxyWorkSpaceTool::OnMouseDblClick(const PointT<int>& point, Qt::MouseButtons buttons,
                                         Qt::KeyboardModifiers modifiers, Qt::MouseButton button,
                                         bool& accepted, unsigned long time,
                                         const DataView::TabletInfo* tablet)
{
    if (tool) tool->OnMouseDblClick(point, buttons, modifiers, button, accepted, time, tablet);
}

void ProxyWorkSpaceTool::OnMouseMove(const PointT<int>& point, Qt::MouseButtons buttons,
                                     Qt::KeyboardModifiers modifiers, bool& accepted, unsigned long time,
                                     const DataView::TabletInfo* tablet)
{
    if (tool) tool->OnMouseMove(point, buttons, modifiers, accepted, time, tablet);
}

void ProxyWorkSpaceTool::OnMouseWheel(const PointT<int>& point, Qt::MouseButtons buttons,
                                      Qt::KeyboardModifiers modifiers, int delta, Qt::Orientation orientation,
                                      bool& accepted, unsigned long time)
{
    if (tool) tool->OnMouseWheel(point, buttons, modifiers, delta, orientation, accepted, time);
}

void ProxyWorkSpaceTool::OnKeyPress(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
                                    bool& accepted, unsigned long time)
{
    if (tool) tool->OnKeyPress(key, modifiers, autoRepeat, accepted, time);
}

void ProxyWorkSpaceTool::OnKeyRelease(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
                                      bool& accepted, unsigned long time)
{
    if (tool) tool->OnKeyRelease(key, modifiers, autoRepeat, accepted, time);
}

DataView::eSnapMode ProxyWorkSpaceTool::GetSnapMode() const
{
    return tool ? tool->GetSnapMode() : AbstractTool::GetSnapMode();
}

} // namespace Detail

WorkSpaceTool::WorkSpaceTool() : m_proxy(new Detail::ProxyWorkSpaceTool(this)) {}

WorkSpaceTool::~WorkSpaceTool()
{
    delete m_proxy;
}

void WorkSpaceTool::SaveParameters(ISettings&) const {}

void WorkSpaceTool::RestoreParameters(ISettings&) {}

bool WorkSpaceTool::CanSnap() const
{
    return m_proxy->AbstractTool::CanSnap();
}

const Document::WorkSpace* WorkSpaceTool::WorkSpace() const
{
    return m_proxy->workspace;
}

Document::WorkSpace* WorkSpaceTool::rwWorkSpace() const
{
    return m_proxy->workspace;
}

DataView::ImageWindow* WorkSpaceTool::ImageWindow() const
{
    return m_proxy->imageWindow;
}

DataView::Navigator* WorkSpaceTool::Navigator() const
{
    return m_proxy->navigator;
}

DataView::ViewportLink* WorkSpaceTool::NavigatorViewport() const
{
    return m_proxy->NavigatorViewport();
}

DataView::ViewportLink* WorkSpaceTool::ImageWindowActiveViewport() const
{
    return m_proxy->ImageWindowActiveViewport();
}

DataView::ViewportLink* WorkSpaceTool::ImageWindowMasterViewport() const
{
    return m_proxy->ImageWindowMasterViewport();
}

QString WorkSpaceTool::Name() const
{
    return Detail::translatedClassName(Detail::classInfoValue(this, "ToolName"));
}

QString WorkSpaceTool::IconName() const
{
    return Detail::classInfoValue(this, "ToolIcon");
}

QString WorkSpaceTool::Description() const
{
    const QByteArray value = Detail::classInfoValue(this, "ToolDescription").toUtf8();
    if (value.isEmpty()) return QString();
    return QCoreApplication::translate("DocumentTools", value.constData());
}

} // namespace Document
} // namespace Qorva
