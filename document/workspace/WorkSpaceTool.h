// The base of interactive tools that attach to a workspace beside its filter,
// driven by the mouse and keyboard input the image window forwards through
// the tool's proxy.
#pragma once

#include "document/viewapi/AbstractTool.h"
#include "document/workspace/WorkSpaceClient.h"
#include "document/workspace/WorkSpaceProxy.h"

#include <QString>

namespace Qorva {
namespace Document {
namespace Detail {
class ProxyWorkSpaceTool;
} // namespace Detail

// GUI thread only. Owns its proxy; the workspace holds one reference while
// the tool is attached.
class WorkSpaceTool : public WorkSpaceClient<Detail::ProxyWorkSpaceTool>
{
    Q_OBJECT

public:
    WorkSpaceTool();
    ~WorkSpaceTool() override;

    // What the tool is for, in one line (the status bar's hint).
    virtual QString ToolHint() const = 0;
    virtual bool WorkOnlyWithSingleLayer() const { return true; }
    virtual QWidget* MakeShortPropertyUI() const { return nullptr; }
    virtual bool NeedsExtraModeInToolParams() const { return false; }
    virtual void UpdateCursor(DataView::eCursorUpdateMode mode) = 0;
    virtual void OnEnterEvent(const PointT<int>&) { UpdateCursor(DataView::CursorShow); }
    virtual void OnLeaveEvent(const PointT<int>&) { UpdateCursor(DataView::CursorHide); }
    virtual void OnMousePress(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                              bool&, unsigned long, const DataView::TabletInfo*)
    {
    }
    virtual void OnMouseRelease(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                bool&, unsigned long, const DataView::TabletInfo*)
    {
    }
    virtual void OnMouseDblClick(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                 bool&, unsigned long, const DataView::TabletInfo*)
    {
    }
    virtual void OnMouseMove(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, bool&,
                             unsigned long, const DataView::TabletInfo*)
    {
    }
    virtual void OnMouseWheel(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, int,
                              Qt::Orientation, bool&, unsigned long)
    {
    }
    virtual bool CanSnap() const;
    virtual DataView::eSnapMode GetSnapMode() const
    {
        return DataView::eSnapMode(DataView::SnapImageBounds | DataView::SnapGrid | DataView::SnapSelection |
                                   DataView::SnapGuidelines | DataView::SnapLayers);
    }

    DataView::Navigator* Navigator() const;
    DataView::ViewportLink* ImageWindowActiveViewport() const;
    DataView::ViewportLink* ImageWindowMasterViewport() const;

    // From the class information "ToolName", "ToolIcon" and "ToolDescription".
    QString Name() const;
    QString IconName() const;
    QString Description() const;
};

namespace Detail {

// The tool as the image window sees it; forwards to its owner.
class ProxyWorkSpaceTool : public WorkSpaceProxy<DataView::AbstractTool, WorkSpaceTool>
{
public:
    using WorkSpaceProxy::WorkSpaceProxy;

    // Stores the navigator only; the tool is not told.
    void OnConnectNavigator(DataView::Navigator* nav) override;
    void UpdateCursor(DataView::eCursorUpdateMode mode) override;
    void OnEnterEvent(const PointT<int>& point) override;
    void OnLeaveEvent(const PointT<int>& point) override;
    void OnMousePress(const PointT<int>& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& accepted, unsigned long time,
                      const DataView::TabletInfo* tablet) override;
    void OnMouseRelease(const PointT<int>& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& accepted, unsigned long time,
                        const DataView::TabletInfo* tablet) override;
    void OnMouseDblClick(const PointT<int>& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                         Qt::MouseButton button, bool& accepted, unsigned long time,
                         const DataView::TabletInfo* tablet) override;
    void OnMouseMove(const PointT<int>& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     bool& accepted, unsigned long time, const DataView::TabletInfo* tablet) override;
    void OnMouseWheel(const PointT<int>& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      int delta, Qt::Orientation orientation, bool& accepted, unsigned long time) override;
    DataView::eSnapMode GetSnapMode() const override;
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
