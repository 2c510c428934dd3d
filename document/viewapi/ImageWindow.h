// The image window as the workspace and its hosted filter and tool see it:
// its master viewport, its navigator and assistant, the one filter and the
// one tool it forwards input to, and the slot for a progress widget. The
// widget implements the abstract parts; the hosting rules are shared here.
#pragma once

class QWidget;

namespace Qorva {
namespace DataView {

class AbstractFilter;
class AbstractTool;
class Assistant;
class Navigator;
class ViewportLink;

// GUI thread only. Holds the filter, tool and navigator without owning them.
class ImageWindow
{
public:
    virtual ~ImageWindow() = default;

    // The first (master) viewport; null when the window has none.
    virtual ViewportLink* MasterViewport() const = 0;
    // The viewport that input goes to; the master one unless a window with
    // two viewports says otherwise.
    virtual ViewportLink* ActiveViewport() const { return MasterViewport(); }
    // Whether the window currently lets this tool show its cursor.
    virtual bool IsToolCursorVisible(const AbstractTool*) const { return false; }
    virtual const Assistant* GetAssistant() const = 0;
    virtual Assistant* GetAssistantRW() = 0;
    // Nothing when widget already is the progress widget; otherwise it becomes
    // the window's (null removes it) and, when set, is shown after delayMs.
    virtual void SetProgressWidget(QWidget* widget, int delayMs) = 0;

    // Removes the tool first; when the filter changes, disconnects the old one
    // (navigator first, then window) and connects the new one (window, then
    // the navigator when one is shown).
    virtual void SetFilter(AbstractFilter* filter);
    // Replaces the tool the same way, leaving the filter.
    virtual void SetTool(AbstractTool* tool);
    // Connected filter and tool are moved from the old navigator to the new one.
    virtual void SetNavigator(Navigator* navigator);
    // A ruler's guide drag or the origin drag: a tool becomes the window's
    // temporary tool until the drag ends; null ends it.
    virtual void SetGuideTool(AbstractTool*) {}

    AbstractFilter* Filter() const { return m_filter; }
    AbstractTool* Tool() const { return m_tool; }
    Navigator* GetNavigator() const { return m_navigator; }

private:
    Navigator* shownNavigator() const;

    AbstractFilter* m_filter = nullptr;
    AbstractTool* m_tool = nullptr;
    Navigator* m_navigator = nullptr;
};

} // namespace DataView
} // namespace Qorva
