// The base of filters that evaluate their jobs on a work thread of their own:
// attaching to a workspace starts the worker, cancelling disables the job
// context and raises the job's stop flag; a deferred update timer merges
// refresh requests, and the active layer is checked against the one layer
// kind the filter works on. The panel, the palette and the progress bar are
// the widget half's: this class keeps the panel and the palette through
// guarded QObject pointers, takes the progress bar off the image window when
// the window goes, and calls hooks when it comes and goes.
#pragma once

#include "document/model/LayerTypes.h"
#include "document/workspace/WorkSpaceFilter.h"
#include "document/workthread/WorkJobContext.h"

#include <QPointer>

namespace Qorva {
namespace Document {
namespace Filters {

// GUI thread only, except the job operations, which run on the worker. This
// destructor stops the worker before this class's own parts and its bases
// go, but a subclass's members are gone by then: a subclass whose jobs use
// its members stops the worker first in its own destructor
// (StopJobContext), as the retouching filter and its widget half do.
class ThreadFilterUI : public WorkSpaceFilter, public WorkJobContext
{
    Q_OBJECT

public:
    explicit ThreadFilterUI(eLayerType kind);
    ~ThreadFilterUI() override;

    QString IncompatibilityText(const Document::WorkSpace* workspace) const override;
    void RestoreParameters(ISettings& settings) override;
    void OnConnectWorkSpace() override;
    void OnDisconnectWorkSpace() override;
    void OnConnectImageWindow() override;
    void OnDisconnectImageWindow() override;
    void OnViewportDefferedUpdate() override {}

    // Starts the 200 ms deferred update timer; calls while it runs merge into it.
    virtual void DefferedUpdate();
    virtual void OnDefferedUpdate() {}
    void SetEnableJobContext(bool enable) override;

    eLayerType LayerKind() const { return m_kind; }
    bool IsSilent() const { return m_silent; }
    bool HasDefferedUpdate() const { return m_timer != -1; }

    // The widget half's panel and palette; deleted later with the filter
    // when they were never placed into a window.
    QPointer<QObject> propertyPanel;
    QPointer<QObject> toolPalette;

protected slots:
    virtual void Retranslate() {}
    void CancelEval();
    virtual void SignalFromWorkThread(int tag, const void* userData);

protected:
    void timerEvent(QTimerEvent* event) override;
    // Hooks of the widget half: the window was connected / is being disconnected.
    virtual void ImageWindowConnected(DataView::ImageWindow*) {}
    virtual void ImageWindowDisconnecting(DataView::ImageWindow*) {}

private:
    eLayerType m_kind;
    bool m_silent = false;
    int m_timer = -1;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
