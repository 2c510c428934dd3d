// The hosting rules every image window shares.
#include "document/viewapi/ImageWindow.h"

#include "document/viewapi/AbstractFilter.h"
#include "document/viewapi/AbstractTool.h"
#include "document/viewapi/Navigator.h"

namespace Qorva {
namespace DataView {

Navigator* ImageWindow::shownNavigator() const
{
    // A hidden navigator counts as none when connecting, though GetNavigator still returns it.
    return m_navigator && m_navigator->IsShown() ? m_navigator : nullptr;
}

void ImageWindow::SetFilter(AbstractFilter* filter)
{
    // Comes before the equality test, so setting the current filter again still removes the tool.
    SetTool(nullptr);
    if (filter == m_filter) return;
    if (AbstractFilter* old = m_filter) {
        // Cleared before the callbacks, so Filter() already returns null while the old filter
        // disconnects.
        m_filter = nullptr;
        // Asks the filter what it is connected to, not whether the navigator is shown now, as that
        // may have changed since.
        if (old->navigator) old->OnDisconnectNavigator();
        old->OnDisconnectImageWindow();
    }
    m_filter = filter;
    if (filter) {
        filter->OnConnectImageWindow(this);
        if (Navigator* navigator = shownNavigator()) filter->OnConnectNavigator(navigator);
    }
}

void ImageWindow::SetTool(AbstractTool* tool)
{
    if (tool == m_tool) return;
    if (AbstractTool* old = m_tool) {
        // With the member already null, a nested SetTool(nullptr) from a disconnect callback
        // returns at once.
        m_tool = nullptr;
        if (old->navigator) old->OnDisconnectNavigator();
        old->OnDisconnectImageWindow();
    }
    m_tool = tool;
    if (tool) {
        tool->OnConnectImageWindow(this);
        if (Navigator* navigator = shownNavigator()) tool->OnConnectNavigator(navigator);
    }
}

void ImageWindow::SetNavigator(Navigator* navigator)
{
    if (navigator == m_navigator) return;
    if (m_filter && m_filter->navigator) m_filter->OnDisconnectNavigator();
    if (m_tool && m_tool->navigator) m_tool->OnDisconnectNavigator();
    // Replaced only after both clients have let go of the old navigator.
    m_navigator = navigator;
    if (Navigator* shown = shownNavigator()) {
        if (m_filter) m_filter->OnConnectNavigator(shown);
        if (m_tool) m_tool->OnConnectNavigator(shown);
    }
}

} // namespace DataView
} // namespace Qorva
