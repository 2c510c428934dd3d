// The base of filters that attach to a workspace: a long-lived editing mode
// with its own panels, parameters and jobs. The image window sees the filter
// only through its proxy, which forwards every call to it.
#pragma once

#include "document/viewapi/AbstractFilter.h"
#include "document/workspace/WorkSpaceClient.h"
#include "document/workspace/WorkSpaceProxy.h"

#include <QString>

namespace Qorva {
namespace Document {
namespace Detail {
class ProxyWorkSpaceFilter;
} // namespace Detail

// GUI thread only. Owns its proxy; the workspace holds one reference while
// the filter is attached, and the filter must be detached before its last
// reference goes.
class WorkSpaceFilter : public WorkSpaceClient<Detail::ProxyWorkSpaceFilter>
{
    Q_OBJECT

public:
    // Host menu actions a filter may take over; no filter of this system does.
    enum eActionType
    {
        ActionNone = 0,
        ActionCopy = 1,
        ActionPaste = 2,
        ActionSelectAll = 3
    };

    WorkSpaceFilter();
    ~WorkSpaceFilter() override;

    // Empty when the filter may attach to the workspace, otherwise the reason.
    virtual QString IncompatibilityText(const Document::WorkSpace* workspace) const;
    virtual void OnConnectWorkSpace() {}
    virtual void OnDisconnectWorkSpace() {}
    virtual bool IsNeedSplit() const { return false; }
    virtual void OnViewportDefferedUpdate() {}
    virtual QWidget* MakeToolPalette() const { return nullptr; }
    virtual bool CanDoHostMenuAction(eActionType, const void*) const { return false; }
    virtual bool DoHostMenuAction(eActionType, const void*) { return false; }

    DataView::ViewportLink* ImageWindowViewport() const;

    // From the class information "FilterName", "FilterIcon" and "FilterDescription".
    QString Name() const;
    QString IconName() const;
    QString Description() const;

signals:
    void MenuActionStateChanged(int action);
};

namespace Detail {

// The filter as the image window sees it; forwards to its owner.
class ProxyWorkSpaceFilter : public WorkSpaceProxy<DataView::AbstractFilter, WorkSpaceFilter>
{
public:
    using WorkSpaceProxy::WorkSpaceProxy;

    void OnConnectNavigator(DataView::Navigator* nav) override;
    void OnViewportDefferedUpdate() override;
};

// The translated name from a "FilterName"/"ToolName" value: "{TC}" separates
// the text from its translation context ("UndoRedo" without one).
QString translatedClassName(const QString& value);
// The value of a class info of the object's most derived class; empty when absent.
QString classInfoValue(const QObject* object, const char* key);
// That value translated in context; empty when absent.
QString translatedClassInfo(const QObject* object, const char* key, const char* context);

} // namespace Detail
} // namespace Document
} // namespace Qorva
