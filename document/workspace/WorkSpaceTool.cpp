// The tool base and its proxy.
#include "document/workspace/WorkSpaceTool.h"

#include "document/workspace/WorkSpaceFilter.h"

#include <QCoreApplication>

namespace Qorva {
namespace Document {

namespace Detail {

ProxyWorkSpaceTool::~ProxyWorkSpaceTool() = default;

void ProxyWorkSpaceTool::OnConnectNavigator(DataView::Navigator* nav)
{
    AbstractTool::OnConnectNavigator(nav);
}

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
    return owner ? owner->GetSnapMode() : AbstractTool::GetSnapMode();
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
