// Attaching the one filter and the one tool a workspace hosts: the workspace,
// the filter (tool) and the image window's proxy link are kept consistent.
#include "document/workspace/WorkSpace.h"

#include "document/viewapi/ImageWindow.h"
#include "document/workspace/WorkSpaceFilter.h"
#include "document/workspace/WorkSpaceTool.h"

namespace Qorva {
namespace Document {

void WorkSpace::SetFilter(const SmartPtr<WorkSpaceFilter>& filter)
{
    if (filter == m_filter) return;
    // The earlier value is restored at the end instead of false, so that a nested call, such as
    // SetTool below, does not end the switching state of the outer one.
    const bool switching = m_switching;
    m_switching = true;
    if (m_filter && m_filter->proxy()->workspace) {
        Detail::ProxyWorkSpaceFilter* proxy = m_filter->proxy();
        // The window lets go of the proxy first, and the workspace pointer is cleared last, so
        // OnDisconnectWorkSpace still finds the workspace it is leaving.
        if (proxy->imageWindow) proxy->imageWindow->SetFilter(nullptr);
        m_filter->OnDisconnectWorkSpace();
        proxy->workspace = nullptr;
    }
    if (m_tool) SetTool(nullptr);
    // Kept alive until the new filter is stored.
    SmartPtr<WorkSpaceFilter> previous = m_filter;
    m_filter = filter;
    previous.reset();
    if (filter && filter->proxy()->workspace != this) {
        Detail::ProxyWorkSpaceFilter* proxy = filter->proxy();
        // A filter has one workspace at a time: the other host drops it through its own SetFilter,
        // which also clears proxy->workspace.
        if (proxy->workspace) proxy->workspace->SetFilter(nullptr);
        // Still set only when that workspace did not hold this filter as its current one; the link
        // is then undone by hand.
        if (proxy->workspace && proxy->workspace != this) {
            if (proxy->imageWindow) proxy->imageWindow->SetFilter(nullptr);
            filter->OnDisconnectWorkSpace();
        }
        // Set before the callback so that the filter can reach its workspace there; the window
        // gets the proxy last, when the filter is already connected.
        proxy->workspace = this;
        filter->OnConnectWorkSpace();
        if (m_imageWindow) m_imageWindow->SetFilter(proxy);
    }
    m_switching = switching;
}

// Follows the steps of SetFilter, but a tool gets no connect or disconnect callback from here.
void WorkSpace::SetTool(const SmartPtr<WorkSpaceTool>& tool)
{
    if (tool == m_tool) return;
    const bool switching = m_switching;
    m_switching = true;
    if (m_tool && m_tool->proxy()->workspace) {
        Detail::ProxyWorkSpaceTool* proxy = m_tool->proxy();
        if (proxy->imageWindow) proxy->imageWindow->SetTool(nullptr);
        proxy->workspace = nullptr;
    }
    SmartPtr<WorkSpaceTool> previous = m_tool;
    m_tool = tool;
    previous.reset();
    if (tool && tool->proxy()->workspace != this) {
        Detail::ProxyWorkSpaceTool* proxy = tool->proxy();
        if (proxy->workspace) proxy->workspace->SetTool(nullptr);
        if (proxy->workspace && proxy->workspace != this && proxy->imageWindow)
            proxy->imageWindow->SetTool(nullptr);
        proxy->workspace = this;
        if (m_imageWindow) m_imageWindow->SetTool(proxy);
    }
    m_switching = switching;
}

} // namespace Document
} // namespace Qorva
