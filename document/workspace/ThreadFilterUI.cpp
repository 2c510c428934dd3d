// The threaded filter base.
#include "document/workspace/ThreadFilterUI.h"

#include "document/viewapi/ImageWindow.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/settings/ApplicationServices.h"
#include "pixels/settings/ISettings.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>

namespace Qorva {
namespace Document {
namespace Filters {

// The lambda runs when the language changes, after construction, so the virtual Retranslate()
// reaches the subclass's version.
ThreadFilterUI::ThreadFilterUI(eLayerType kind) : m_kind(kind)
{
    // Only the application object announces language changes; a plain
    // toolkit application (tests, tools) has none to announce.
    if (auto* services = ApplicationServices::instance())
        services->onLanguageChanged(this, [this] { Retranslate(); });
}

ThreadFilterUI::~ThreadFilterUI()
{
    if (m_timer != -1) killTimer(m_timer);
    m_timer = -1;
    // A panel or palette with a parent is deleted by that parent; one without a parent has no
    // other owner here. deleteLater() leaves the deletion to the event loop.
    for (QObject* object : {propertyPanel.data(), toolPalette.data()})
        if (object && !object->parent()) object->deleteLater();
    // The derived parts are gone already (their destructors stop the worker
    // before they go); this keeps it off this class's parts and the bases'.
    StopJobContext();
}

// The base class's reason wins; the layer tests run when it has none. The order decides the
// message: a layer of the wrong kind that is also hidden and locked reports the wrong kind. An
// empty result means the filter can run.
QString ThreadFilterUI::IncompatibilityText(const Document::WorkSpace* workspace) const
{
    QString text = WorkSpaceFilter::IncompatibilityText(workspace);
    if (!text.isEmpty()) return text;
    const ActiveLayers& active = workspace->GetActiveLayers();
    const char* reason = nullptr;
    if (active.layerIds.size() == 1 && active.layerIds.front() != 0) {
        const unsigned id = active.layerIds.front();
        const DocumentData* doc = workspace->CurrentDocument().get();
        const Layer* layer = doc ? doc->GetLayer(id).get() : nullptr;
        if (!layer || layer->LayerType() != m_kind)
            reason = "Layer data has non-raster type";
        else if (!doc->IsLayerVisible(id))
            reason = "Layer inaccessible";
        else if (doc->TotalLayerLocks(id) & LockAll)
            reason = "All layer data locked";
    } else if (active.layerIds.isEmpty()) {
        reason = "No layer selected";
    } else {
        reason = "More than one layer selected";
    }
    return reason ? QCoreApplication::translate("DocumentFilters", reason) : QString();
}

void ThreadFilterUI::RestoreParameters(ISettings& settings)
{
    // A missing entry yields an invalid QVariant, which reads as false.
    m_silent = settings.value(QStringLiteral("SilentMode"), QVariant()).toBool();
}

void ThreadFilterUI::OnConnectWorkSpace()
{
    // The context starts disabled, so SetEnableJobContext(true) has to follow before jobs are
    // accepted.
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), /*enable=*/false);
}

void ThreadFilterUI::OnDisconnectWorkSpace()
{
    StopJobContext();
}

void ThreadFilterUI::OnConnectImageWindow()
{
    ImageWindowConnected(ImageWindow());
}

void ThreadFilterUI::OnDisconnectImageWindow()
{
    if (DataView::ImageWindow* window = ImageWindow()) {
        window->SetProgressWidget(nullptr, 1000);
        ImageWindowDisconnecting(window);
    }
}

// The first request fixes the moment: calls at 0, 50 and 150 ms give one OnDefferedUpdate() at
// about 200 ms, since later calls do not restart the timer.
void ThreadFilterUI::DefferedUpdate()
{
    // Precise: a coarse timer may fire up to 5 % early.
    if (m_timer == -1) m_timer = startTimer(200, Qt::PreciseTimer);
}

void ThreadFilterUI::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer || m_timer == -1) return;
    killTimer(m_timer);
    // Reset before the hook runs, so that OnDefferedUpdate() can request the next update.
    m_timer = -1;
    OnDefferedUpdate();
}

void ThreadFilterUI::SetEnableJobContext(bool enable)
{
    if (IsEnabledJobContext() == enable) return;
    // Qt lets a timer be killed in its object's own thread alone. When another thread disables the
    // context, a pending update stays and still fires.
    if (!enable && m_timer != -1 && QThread::currentThread() == thread()) {
        killTimer(m_timer);
        m_timer = -1;
    }
    // The flag goes up before the base class is told, so a running job can already see the stop
    // request while the context is being disabled.
    progress().stop = !enable;
    WorkJobContext::SetEnableJobContext(enable);
}

void ThreadFilterUI::CancelEval()
{
    SetEnableJobContext(false);
}

void ThreadFilterUI::SignalFromWorkThread(int, const void*) {}

} // namespace Filters
} // namespace Document
} // namespace Qorva
