// The retouching filter: construction, the tool switch and the derived tool
// state, attaching to a workspace, and the transactions through which every
// job becomes one undo step.
#include "retouch/filter/Larkfen.h"

#include "color/planes/ContainerCopy.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "document/viewapi/ImageWindow.h"
#include "document/workspace/MessageSink.h"
#include "document/workspace/WorkSpace.h"
#include "document/workthread/WorkThreadBase.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

// The filter's description is read from its class information and looked up
// there; named here as well so that the catalogues carry it.
[[maybe_unused]] const char* const kDescriptionText = QT_TRANSLATE_NOOP("DocumentFilters", "HINT_Larkfen");

// Palette entries are 0xAARRGGBB.
constexpr std::uint32_t kOpaqueGreen = 0xff00ff00u;
constexpr std::uint32_t kOpaqueRed = 0xffff0000u;

DataPalettePtr makePalette(std::initializer_list<std::pair<int, std::uint32_t>> colours)
{
    DataPalette* palette = new DataPalette;
    palette->count = 5;
    for (const auto& c : colours)
        palette->entries[c.first] = c.second;
    return DataPalettePtr(palette);
}

} // namespace

Larkfen::MetaDataHolder::~MetaDataHolder() = default;

Larkfen::Larkfen() : ThreadFilterUI(LayerTypeRaster)
{
    m_exclusionPalette = makeExclusionPalette();
    m_selectionPalette = makeSelectionPalette();
    m_toolEntries = larkfenToolTable();
    // The Selection Brush is checked; drawValue and jobKind follow the first switch.
    m_currentEntry = 0;
    resetPenState();
    // Until the option panels set their own, the engines' defaults; the fill
    // starts from the process-wide values, which a batch's filter runs with.
    m_optCoreUi = optCore;
    fillOptions = optCore;
    m_optLineUi = optLine;
    m_optSpotUi = optSpot;
    m_optStampUi = optStamp;
    // The engines report through the filter's own job context.
    jobProgress = &progress();
    signalToGUI = [this](int code, const void* data) { WorkJobContextBase::SendSignalToGUI(code, data); };
}

Larkfen::~Larkfen()
{
    // No job may run against the parts of the filter that go first.
    StopJobContext();
}

DataPalettePtr Larkfen::makeExclusionPalette()
{
    return makePalette({{StrokeExcluded, kOpaqueGreen}});
}

DataPalettePtr Larkfen::makeSelectionPalette()
{
    return makePalette({{StrokeSelected, kOpaqueRed}, {StrokeProcessed, kOpaqueRed}});
}

// --- Tools -------------------------------------------------------------------

bool Larkfen::switchTool(int toolId)
{
    const auto it =
        std::find_if(m_toolEntries.begin(), m_toolEntries.end(),
                     [toolId](const sToolPanelEntry& e) { return !e.isSeparator() && e.toolId == toolId; });
    if (toolId == ToolSeparator || it == m_toolEntries.end()) return false;
    // No job may see the tool change half-way.
    WaitEndProcessing();
    m_currentEntry = int(it - m_toolEntries.begin());
    m_drawValue = it->drawValue;
    setJobKind(it->jobKind);
    emit toolPaletteTriggered();
    return true;
}

void Larkfen::setJobKind(eJobKind kind)
{
    Detail::WorkThreadBase* worker = workThread();
    if (!worker || QThread::currentThread() == worker) {
        jobKind = kind;
        return;
    }
    std::lock_guard<std::mutex> lock(worker->mutex());
    jobKind = kind;
}

Larkfen::eJobKind Larkfen::toolJobKind() const
{
    return m_currentEntry >= 0 ? m_toolEntries[std::size_t(m_currentEntry)].jobKind : JobNone;
}

void Larkfen::uncheckTool()
{
    WaitEndProcessing();
    m_currentEntry = -1;
    emit toolPaletteTriggered();
}

void Larkfen::ToolStateUpdate(const ToolOptionValues& v)
{
    if (m_currentEntry < 0) return;
    if (m_toolEntries[std::size_t(m_currentEntry)].tool != ToolObjectPen) return;
    setPenSize(v.penSize);
    if (v.hardness >= 0) setPenHardness(float(v.hardness) / 100.f);
    m_keepSelection = v.protectRed > 0;
    m_keepExclusion = v.protectBlue > 0;
    if (v.eraseMode >= 0) {
        m_keepSelection = v.eraseMode == 1;
        m_keepExclusion = v.eraseMode == 2;
    }
    m_aligned = v.useLast > 0;
    flipFlags = (v.flipH > 0 ? FlipHorizontal : 0) | (v.flipV > 0 ? FlipVertical : 0);
    dataScale = v.penScale >= 0 ? float(v.penScale) / 100.f : 1.f;
}

void Larkfen::setPenSize(int size)
{
    QMutexLocker lock(&m_optionsLock);
    m_penSizeUi = std::max(1, std::min(1000, size));
}

void Larkfen::setPenHardness(float hardness)
{
    QMutexLocker lock(&m_optionsLock);
    m_hardnessUi = std::max(0.f, std::min(1.f, hardness));
}

void Larkfen::setEngineOptions(const OptCore& core, const OptLine& line, int spot, int stamp)
{
    QMutexLocker lock(&m_optionsLock);
    m_optCoreUi = core;
    // The panel's values are the process-wide ones: new filters and the batch
    // start from them.
    optCore = core;
    m_optLineUi = line;
    m_optSpotUi = spot;
    m_optStampUi = stamp;
}

void Larkfen::setPolyline(const std::vector<PointT<int>>& polyline)
{
    QMutexLocker lock(&m_optionsLock);
    m_polylineUi = polyline;
}

// --- Attaching -----------------------------------------------------------------

unsigned Larkfen::singleActiveLayer() const
{
    const Document::WorkSpace* ws = WorkSpace();
    if (!ws) return 0;
    const ActiveLayers& active = ws->GetActiveLayers();
    return active.layerIds.size() == 1 ? active.layerIds.front() : 0;
}

QString Larkfen::IncompatibilityText(const Document::WorkSpace* workspace) const
{
    const QString text = ThreadFilterUI::IncompatibilityText(workspace);
    if (!text.isEmpty()) return text;
    const ChannelSet& channels = workspace->WorkingChannels();
    if (channels.hasChannels(ChannelSet(1, ChannelMask)))
        return QCoreApplication::translate("DocumentFilters", "Not applicable to the mask");
    if (channels.colorSpace() != ColorSpaceNone) return QString();
    return QCoreApplication::translate("DocumentFilters", "Not applicable to current channel set");
}

void Larkfen::updateOriginalPlane()
{
    m_originalPlane = PixelPlane();
    const Document::WorkSpace* ws = WorkSpace();
    if (!ws || m_isolationGroup == 0) return;
    const UndoRedo* group = ws->UndoTree().FindGroup(m_isolationGroup);
    const DocumentData* doc = group ? group->initDocument.get() : nullptr;
    if (!doc) return;
    const shared_ptr<Layer>& layer = doc->GetLayer(1);
    if (layer.get() && layer->LayerType() == LayerTypeRaster) {
        const RasterLayer* raster = static_cast<const RasterLayer*>(layer.get());
        if (raster->plane().get()) m_originalPlane = *raster->plane().get();
    }
}

void Larkfen::OnConnectWorkSpace()
{
    ThreadFilterUI::OnConnectWorkSpace();
    m_pending.clear();
    m_work.clear();
    penMapInit();
    Document::WorkSpace* ws = rwWorkSpace();
    m_isolationGroup =
        ws->CreateIsolationGroup(QStringLiteral("Larkfen"), Detail::classInfoValue(this, "FilterIcon"),
                                 "Qorva::Document::Filters::Larkfen", UndoRedo::SyncBeforeCurrent);
    updateOriginalPlane();
    m_savedUndoLimit = ws->UndoMaxSize();
    ws->SetUndoMaxSize(kUndoLimit);
    sourceDefined = false;
    anchorSet = false;
    SetEnableJobContext(true);
}

void Larkfen::OnDisconnectWorkSpace()
{
    // A job still running ends as a cancelled one before the group closes.
    SetEnableJobContext(false);
    Document::WorkSpace* ws = rwWorkSpace();
    if (ws && m_isolationGroup != 0) {
        ws->SetUndoMaxSize(m_savedUndoLimit);
        if (const UndoRedo* group = ws->UndoTree().FindGroup(m_isolationGroup))
            ws->EndIsolationGroup(m_isolationGroup, /*keep=*/group->position >= 0);
        m_isolationGroup = 0;
    }
    clearWorkingData();
    ThreadFilterUI::OnDisconnectWorkSpace();
}

void Larkfen::clearWorkingData()
{
    m_exclusionDisplay = DataPyramid();
    m_selectionDisplay = DataPyramid();
    strokeMap = DataChannel();
    brushMask = DataChannel();
    pendingCloneRegion.SetEmpty();
    paintedRegion.SetEmpty();
    tileDone.clear();
    m_originalPlane = PixelPlane();
    workPlane = PixelPlane();
    m_cloneSource = PixelPlane();
    cloneData = PixelPlane();
    basePlane = PixelPlane();
    scratch = DataChannel();
    m_layerPlane = nullptr;
}

void Larkfen::resetPenState()
{
    m_lastNode = NodeInfo();
    m_leftover = 0.f;
    m_spacingFactor = 0.1f;
}

// --- Jobs on the GUI side ------------------------------------------------------

void Larkfen::AddPoint(const NodeInfo& node)
{
    FillJobData(&node);
}

void Larkfen::OnCalcResult()
{
    // A Run asked for again before the first has ended (a second click or
    // key while the worker wakes) is that Run: waiting for it here would
    // hold the window for the whole fill, and running again after it would
    // find every mark processed and answer that nothing is selected.
    if (jobKind == JobRun) return;
    // The running job must not see its kind change.
    WaitEndProcessing();
    setJobKind(JobRun);
    FillJobData(nullptr);
}

void Larkfen::CancelEval()
{
    progress().stop = true;
    // Disabling waits for the running job, which then ends as a cancelled one;
    // the records it has not taken are dropped.
    SetEnableJobContext(false);
    m_pending.clear();
    m_work.clear();
    // A Run or a solve needs no records: one the worker had not begun (the
    // low-priority thread may not have woken yet) would start as soon as
    // the context is enabled again, and commit what the user cancelled. A
    // begun one has ended by now and given its kind back itself.
    if (jobKind == JobRun) {
        setJobKind(toolJobKind());
    } else if (jobKind == JobVariselSolve) {
        // The strokes wait in their open transaction for the solve: they go
        // with it, as when the solve itself is cancelled.
        TransactionRollback();
        setJobKind(JobVariselStroke);
    }
    // A stroke whose transaction is open between two batches has no running
    // job to end it: its marks go now, and its later records draw nothing.
    if (m_transactionOpen && isBrushKind(jobKind)) TransactionRollback();
    SetEnableJobContext(true);
}

void Larkfen::SignalFromWorkThread(int tag, const void* userData)
{
    Document::WorkSpace* ws = rwWorkSpace();
    if (!ws) return;
    const auto code = static_cast<eSignalCode>(tag);
    const eJobKind kind = jobKind;
    if (isBrushKind(kind)) {
        if (!m_strokeVisible) {
            m_strokeVisible = true;
            emit strokeVisibleChanged(true);
        }
        switch (code) {
        case SignalBegin:
            m_beginOk = TransactionBegin(userData, BusyFilterJob);
            break;
        case SignalCommit:
            if (kind == JobVariselStroke) {
                // The solve runs next in the same transaction: strokes and
                // solve make one undo step.
                InvalidateLayer();
                setJobKind(JobVariselSolve);
            } else {
                TransactionCommit(userData);
            }
            break;
        case SignalRollback:
            TransactionRollback();
            break;
        case SignalRedraw:
            InvalidateLayer();
            break;
        default:
            break;
        }
        return;
    }
    DataView::ImageWindow* window = ImageWindow();
    switch (code) {
    case SignalBegin:
        if (kind == JobVariselSolve) {
            ws->EmitWorkSpaceBusy(true, BusyFilterLongJob);
            m_solveBusy = true;
            // The strokes' transaction stays open; the solve starts from the
            // image as they left it, and ends it either way.
            m_beginOk = m_transactionOpen && m_layerPlane;
            m_jobTransaction = true;
            if (m_beginOk) takeStrokesIntoCloneData();
        } else {
            // A job refused because a stroke's transaction is still open (a
            // Run asked for while the pen is down) leaves it to the stroke.
            m_beginOk = TransactionBegin(userData, isShortKind(kind) ? BusyFilterJob : BusyFilterLongJob);
            m_jobTransaction = m_beginOk;
        }
        // Only a job that works takes the tool off: the pen of a stroke
        // still in progress keeps its press, so that its release ends it.
        if (m_beginOk && window && !m_toolByBusy) {
            m_toolByBusy = window->Tool();
            window->SetTool(nullptr);
        }
        break;
    case SignalCommit:
    case SignalRollback:
        if (window && m_toolByBusy) window->SetTool(m_toolByBusy);
        m_toolByBusy = nullptr;
        // A stroke batch can end after its stroke handed over to the solve
        // and before the solve began: only a pushed mode is popped.
        if (kind == JobVariselSolve && m_solveBusy) ws->EmitWorkSpaceBusy(false, BusyFilterLongJob);
        m_solveBusy = false;
        // The worker sends the commit once it finds the job done; a cancel
        // taken since (the user's click while the commit was on its way,
        // whose wait for the job's end lets it through) has disabled the
        // worker, and the job is a stopped one: its marks stay to fill.
        if (m_jobTransaction) {
            if (code == SignalCommit && IsEnabledJobContext())
                TransactionCommit(nullptr);
            else
                TransactionRollback();
        }
        m_jobTransaction = false;
        if (kind == JobRun)
            setJobKind(toolJobKind());
        else if (kind == JobVariselSolve)
            setJobKind(JobVariselStroke);
        break;
    case SignalRedraw:
        InvalidateLayer();
        break;
    default:
        break;
    }
}

// --- Transactions --------------------------------------------------------------

bool Larkfen::TransactionBegin(const void* data, int busyMode)
{
    const eJobKind kind = jobKind;
    Document::WorkSpace* ws = rwWorkSpace();
    // A transaction of someone else is never joined: committing it here
    // would end their change, rolling it back would lose it.
    if (kind == JobNone || !ws || ws->InTransaction() || m_transactionOpen) return false;
    m_transactionOpen = true;
    dirtyRegion.SetEmpty();
    m_strokeRegion.SetEmpty();
    m_changedRegion.SetEmpty();
    errorText.clear();
    if (data) {
        if (const MetaDataHolder* holder = storedHolder(ws->CurrentDocument().get()))
            *static_cast<NodeInfo*>(const_cast<void*>(data)) = holder->lastNode;
    }
    ws->BeginTransaction(Detail::classInfoValue(this, "FilterName"),
                         Detail::classInfoValue(this, "FilterIcon"), eBusyMode(busyMode));
    // The magic wand reads the layer through workPlane, never the workspace
    // from the work thread.
    static constexpr eJobKind kPlaneKinds[] = {JobRun,           JobMagicWand,       JobLinearRetouch,
                                               JobLocalRun,      JobPatchTool,       JobSpotRemover,
                                               JobVariselStroke, JobCloneStampStroke};
    if (std::find(std::begin(kPlaneKinds), std::end(kPlaneKinds), kind) == std::end(kPlaneKinds)) return true;

    m_layerPlane = ws->rwRasterLayerPlane(singleActiveLayer(), -1);
    if (!m_layerPlane) {
        TransactionRollback();
        return false;
    }
    // A tile-sharing copy: only the tiles the job writes are ever duplicated.
    workPlane = *m_layerPlane;
    for (int id = ChannelGray; id < ChannelIdCount; ++id)
        if (workPlane.hasChannel(id) && !workingChannels.hasChannels(ChannelSet(1, id)))
            workPlane.dropChannel(id);

    if (kind == JobVariselStroke || kind == JobCloneStampStroke) {
        m_cloneSource = restore && m_originalPlane.width() > 0 ? m_originalPlane : workPlane;
        basePlane = m_cloneSource;
        cloneData = m_cloneSource;
        if (scratch.size().width != cloneData.width() || scratch.size().height != cloneData.height() ||
            scratch.type() != cloneData.commonType())
            scratch = DataChannel(cloneData.size(), cloneData.commonType());
        if (brushMask.width() != workPlane.width() || brushMask.height() != workPlane.height()) {
            brushMask = DataChannel(workPlane.size(), ChannelTypeUInt8);
        } else {
            const unsigned char zero = 0;
            brushMask.fillRect(brushMask.bounds(), &zero);
        }
        tileDone.assign(std::size_t(cloneData.tilesAcross()) * std::size_t(cloneData.tilesDown()), 0);
        firstDone = false;
        pendingCloneRegion.SetEmpty();
        paintedRegion.SetEmpty();
    }
    return true;
}

void Larkfen::takeStrokesIntoCloneData()
{
    // The clone data holds the source where the strokes read it; the solve
    // needs the cloned fragment where they put it. Whole tiles are shared.
    for (const Channel id : workingChannels) {
        const DataChannel* from = m_layerPlane->channelReadOnly(id);
        if (!from || !cloneData.hasChannel(id)) continue;
        for (const RectT<int>& r : m_changedRegion.rects) {
            const RectT<int> inside = r & cloneData.bounds();
            if (!inside.isEmpty())
                cloneData.channelReadWrite(inside, id)->copy(*from, inside, inside.topLeft());
        }
    }
}

void Larkfen::InvalidateLayer()
{
    const eJobKind kind = jobKind;
    Document::WorkSpace* ws = rwWorkSpace();
    if (kind == JobNone || dirtyRegion.isEmpty() || !ws) return;
    if (m_layerPlane && (kind == JobRun || kind == JobLinearRetouch || kind == JobLocalRun ||
                         kind == JobPatchTool || kind == JobSpotRemover)) {
        for (int id = ChannelGray; id < ChannelIdCount; ++id) {
            const DataChannel* from = workPlane.channelReadOnly(id);
            if (!from || !m_layerPlane->hasChannel(id)) continue;
            DataChannel* to = m_layerPlane->channelReadWrite(id);
            for (const RectT<int>& r : dirtyRegion.rects)
                to->copy(*from, r, r.topLeft());
        }
    } else if (m_layerPlane &&
               (kind == JobVariselStroke || kind == JobVariselSolve || kind == JobCloneStampStroke)) {
        mixDataOnMask(dirtyRegion.BoundsBox(), brushMask, basePlane, cloneData, *m_layerPlane);
    }
    if (kind != JobVariselSolve) copyMapToDisplays(dirtyRegion);
    for (const RectT<int>& r : dirtyRegion.rects)
        m_changedRegion.Include(r);
    if (isBrushKind(kind))
        for (const RectT<int>& r : dirtyRegion.rects)
            m_strokeRegion.Include(r);
    const tRegion<int> documentRegion =
        (m_layerOffset.x != 0 || m_layerOffset.y != 0) ? dirtyRegion.translated(m_layerOffset) : dirtyRegion;
    ws->InvalidateLayer(singleActiveLayer(), documentRegion, true);
    dirtyRegion.SetEmpty();
}

void Larkfen::TransactionCommit(const void* data)
{
    if (jobKind == JobVariselStroke) {
        setJobKind(JobVariselSolve);
        return;
    }
    if (!m_transactionOpen) return;
    m_transactionOpen = false;
    Document::WorkSpace* ws = rwWorkSpace();
    if (jobKind == JobNone || !ws || !ws->InTransaction()) {
        m_layerPlane = nullptr;
        return;
    }
    InvalidateLayer();
    if (m_changedRegion.isEmpty()) {
        // Nothing changed: no empty undo step.
        ws->Rollback();
        penMapInit();
    } else {
        writeMapIntoDocument(static_cast<const NodeInfo*>(data));
        ws->Commit();
    }
    m_layerPlane = nullptr;
}

void Larkfen::TransactionRollback()
{
    if (!m_transactionOpen) return;
    m_transactionOpen = false;
    m_layerPlane = nullptr;
    Document::WorkSpace* ws = rwWorkSpace();
    if (ws && ws->InTransaction()) ws->Rollback();
    // The working map may hold marks of the abandoned job; the document's are right.
    penMapInit();
    if (errorText.isEmpty()) return;
    // The application shows the box; the engine opens none itself.
    const QString title = QCoreApplication::applicationName();
    if (MessageSink* sink = ws ? ws->GetMessageSink() : nullptr)
        sink->Warning(title, errorText);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(errorText));
    emit warningMessage(title, errorText);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
