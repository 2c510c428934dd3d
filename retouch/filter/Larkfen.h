// The retouching filter without its widgets: the tool table and the current
// tool, the job records of the canvas tools and their dispatch on the work
// thread, the transactions that make each job one undo step, the whole-image
// Run, and the stroke map that every document version carries. The widget
// half (palette, panels, canvas tools) wraps this object.
#pragma once

#include "color/planes/DataPalette.h"
#include "color/planes/DataPyramid.h"
#include "document/workspace/ThreadFilterUI.h"
#include "document/workspace/VariantDataHolder.h"
#include "pixels/core/ChannelSet.h"
#include "retouch/engine/LarkfenOptions.h"
#include "retouch/filter/LarkfenToolTable.h"
#include "retouch/tools/LarkfenToolOptions.h"
#include "retouch/varisel/LarkfenClone.h"

#include <QMutex>
#include <QVariant>

#include <atomic>
#include <vector>

namespace Qorva {
namespace DataView {
class AbstractTool;
}
namespace Document {
class DocumentData;
}
namespace Document {
namespace Filters {

// GUI-thread object. The work thread uses the engine part (LarkfenClone and
// its bases), the work list and the saved last record only between the
// blocking signals of a job; m_optionsLock guards the options set on the GUI
// side (the pen's, the polyline and the engines') that each job copies when
// it starts; the pending list is guarded by the work thread's mutex
// (FillJobData).
class Larkfen : public ThreadFilterUI, public LarkfenClone
{
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Larkfen")
    Q_CLASSINFO("FilterIcon", ":/filter/larkfen")
    Q_CLASSINFO("FilterDescription", "HINT_Larkfen")

public:
    // Where a job record stands in its stroke; NodeInfo carries it as an int.
    enum eNodePhase : int
    {
        PhasePoint = 0, // the point, patch and line tools
        PhaseStrokeStart = 1,
        PhaseStrokePoint = 2,
        PhaseStrokeEnd = 3,
        // A straight segment from the end of the last stroke.
        PhaseStrokeStartShift = 4
    };

    // One job record of a canvas tool, copied by value.
    struct NodeInfo
    {
        int phase = PhasePoint;
        double x = 0.0;
        double y = 0.0;
        QVariant data;
    };

    // What a document version keeps of the filter under "/TMP/FILTER_Larkfen",
    // key "PenMap". Shared between versions; copied before a write.
    class MetaDataHolder : public VariantDataHolder
    {
    public:
        MetaDataHolder() = default;
        MetaDataHolder(const MetaDataHolder&) = default;
        ~MetaDataHolder() override;

        NodeInfo lastNode;
        DataStorage::DataChannel map;
        tRegion<int> strokeRegion;
    };

    // The values of the current tool's option widgets that the derived tool
    // state reads; an option the tool does not have is left unset (-1).
    struct ToolOptionValues
    {
        int penSize = 50;
        int hardness = -1;    // 0 to 100
        int protectRed = -1;  // check state 0 / 1
        int protectBlue = -1; // check state 0 / 1
        int eraseMode = -1;   // item data: 0 all, 1 keep selection, 2 keep exclusion
        int useLast = -1;     // "Aligned"
        int flipH = -1;       // with flipV: the flip options
        int flipV = -1;
        int penScale = -1; // percent
    };

    static constexpr const char* kSection = "/TMP/FILTER_Larkfen";
    static constexpr const char* kPenMapKey = "PenMap";
    static constexpr int kUndoLimit = 15;

    Larkfen();
    ~Larkfen() override;

    // --- Tools -----------------------------------------------------------
    const std::vector<sToolPanelEntry>& toolEntries() const { return m_toolEntries; }
    // Index of the checked entry; -1 when none is.
    int currentEntry() const { return m_currentEntry; }
    // The engine half of a palette click: waits for the running job, then
    // makes the tool of that id current. False for an unknown id or a separator.
    bool switchTool(int toolId);
    // Unchecks the current tool (the palette's action was unchecked).
    void uncheckTool();
    // Recomputes the derived tool state from the current tool's options.
    void ToolStateUpdate(const ToolOptionValues& values);
    eDrawType drawValue() const { return m_drawValue; }
    bool keepSelection() const { return m_keepSelection; }
    bool keepExclusion() const { return m_keepExclusion; }
    bool aligned() const { return m_aligned; }
    // The pen tool's current size (diameter, 1 to 1000) and hardness (0 to 1).
    void setPenSize(int size);
    void setPenHardness(float hardness);
    // The line tool's vertices, read by the next Linear Retouch job.
    void setPolyline(const std::vector<PointT<int>>& polyline);
    // The engines' parameters. The option panels set them here, never in the
    // engines' records directly: each job copies them when it starts (the fill
    // into this filter's fillOptions, the tools into their records), so an edit
    // during a job takes effect in the next one. The fill values also become
    // the process-wide optCore. GUI thread only.
    void setEngineOptions(const OptCore& core, const OptLine& line, int spot, int stamp);

    static DataStorage::DataPalettePtr makeExclusionPalette();
    static DataStorage::DataPalettePtr makeSelectionPalette();
    const DataStorage::DataPalettePtr& exclusionPalette() const { return m_exclusionPalette; }
    const DataStorage::DataPalettePtr& selectionPalette() const { return m_selectionPalette; }
    const DataStorage::DataPyramid& exclusionDisplay() const { return m_exclusionDisplay; }
    const DataStorage::DataPyramid& selectionDisplay() const { return m_selectionDisplay; }

    // --- Jobs --------------------------------------------------------------
    // Hands one record to the work thread; never waits for the drawing.
    void AddPoint(const NodeInfo& node);
    // Whole-image fill of the selected areas; also used by batch processing
    // on a detached filter (batch true: no signals, the caller's progress).
    bool taskRun(bool batch, DataStorage::ProgressData* progress);

    QString IncompatibilityText(const Document::WorkSpace* workspace) const override;
    void OnConnectWorkSpace() override;
    void OnDisconnectWorkSpace() override;
    void OnWorkSpaceChanges(int changes) override;

    virtual bool TransactionBegin(const void* data, int busyMode);
    virtual void TransactionCommit(const void* data);
    virtual void TransactionRollback();
    virtual void InvalidateLayer();

    void DoFillJobData(const void* data) override;
    bool PrepareJobData() override;
    void EvalJob() override;
    virtual void EvalJobPen();

    // --- Stroke map ----------------------------------------------------------
    void penMapInit();
    // Installs map (centred) as one undo step; false for an empty map.
    bool setStrokeMap(const DataStorage::DataChannel& map);
    // The holder stored in a document version; null when there is none.
    static const MetaDataHolder* storedHolder(const DocumentData* doc);

    // The clone-type brushes' source point (sourceAnchor) has been picked, and
    // the press that fixed the clone offset (destinationAnchor) is valid. The
    // pen tool sets them; connecting to a workspace clears both, so that no
    // clone starts from a point picked on another image.
    bool sourceDefined = false;
    bool anchorSet = false;

    unsigned isolationGroupId() const { return m_isolationGroup; }
    int savedUndoLimit() const { return m_savedUndoLimit; }
    bool transactionOpen() const { return m_transactionOpen; }
    const DataStorage::PixelPlane& originalPlane() const { return m_originalPlane; }
    const PointT<int>& layerOffset() const { return m_layerOffset; }
    const RectT<int>& layerBounds() const { return m_layerBounds; }

public slots:
    void OnCalcResult();
    void OnCalcResultAndExit() { OnCalcResult(); }
    void OnExitAccepted() {}
    void OnExitCanceled() {}
    // Cancels the running job and drops the pending records.
    void CancelEval();

signals:
    void toolPaletteTriggered();
    void strokeVisibleChanged(bool isVisible);
    // A failed job was rolled back for this reason, which went to the
    // workspace's message sink as a warning; for observers, never a box.
    void warningMessage(const QString& title, const QString& text);

protected slots:
    void SignalFromWorkThread(int tag, const void* userData) override;

protected:
    // The segment and footprint primitives of a stroke (work thread).
    // Virtual so that a caller can observe where the stamps of a stroke fall.
    virtual void DrawOne(const NodeInfo& p);
    void DrawPair(const NodeInfo& a, const NodeInfo& b);
    void DrawSpot(const NodeInfo& a, const NodeInfo& b);
    // Copies the options set on the GUI side into what the job reads; done
    // when a job starts (work thread).
    void takeJobOptions();
    // Sets the kind of the next job. The work thread reads the kind under its
    // mutex when it takes a job over, so the GUI thread writes it under that
    // mutex too; it still waits for a running job first where the job must
    // not see the kind change.
    void setJobKind(eJobKind kind);
    // The strokes, whose records go to EvalJobPen.
    static bool isBrushKind(eJobKind kind)
    {
        return kind == JobPenStroke || kind == JobVariselStroke || kind == JobCloneStampStroke;
    }
    // The one-click jobs, which keep the interface and offer no cancel.
    static bool isShortKind(eJobKind kind)
    {
        return kind == JobSelectionBucket || kind == JobMagicWand || kind == JobPatchTool ||
               kind == JobSpotRemover;
    }

private:
    unsigned singleActiveLayer() const;
    bool evalPointJob(eJobKind kind);
    void localRun(PointT<int> point, bool& ok);
    void resetPenState();
    void clearWorkingData();
    void writeMapIntoDocument(const NodeInfo* node);
    void recreateMapAndDisplays(const SizeT<int>& size);
    void copyMapToDisplays(const tRegion<int>& region);
    void updateOriginalPlane();
    void takeStrokesIntoCloneData();
    // The kind of the checked tool, which a Run gives back when it ends.
    eJobKind toolJobKind() const;

    std::vector<sToolPanelEntry> m_toolEntries;
    int m_currentEntry = 0;
    eDrawType m_drawValue = DrawErase;
    bool m_keepSelection = false;
    bool m_keepExclusion = false;
    bool m_aligned = false;

    unsigned m_isolationGroup = 0;
    int m_savedUndoLimit = -1;

    // The pen's, the polyline's and the engines' options as the GUI last set
    // them (m_optionsLock), and the pen's and the polyline's as the running
    // job copied them.
    mutable QMutex m_optionsLock;
    int m_penSizeUi = 50;
    float m_hardnessUi = 1.f;
    std::vector<PointT<int>> m_polylineUi;
    OptCore m_optCoreUi;
    OptLine m_optLineUi;
    int m_optSpotUi = 0;
    int m_optStampUi = 0;
    int m_penSize = 50;
    float m_hardness = 1.f;
    std::vector<PointT<int>> m_polyline;

    std::vector<NodeInfo> m_pending;
    std::vector<NodeInfo> m_work;
    NodeInfo m_lastNode;
    float m_leftover = 0.f;
    float m_spacingFactor = 0.1f;

    DataStorage::DataPalettePtr m_exclusionPalette;
    DataStorage::DataPalettePtr m_selectionPalette;
    DataStorage::DataPyramid m_exclusionDisplay;
    DataStorage::DataPyramid m_selectionDisplay;
    bool m_strokeVisible = true;

    PointT<int> m_layerOffset;
    RectT<int> m_layerBounds;
    int m_workChannelType = 0;
    DataStorage::PixelPlane* m_layerPlane = nullptr;
    DataStorage::PixelPlane m_originalPlane;
    DataStorage::PixelPlane m_cloneSource;

    tRegion<int> m_strokeRegion;
    tRegion<int> m_changedRegion;
    bool m_transactionOpen = false;
    // The Varisel solve pushed its busy mode onto the workspace.
    bool m_solveBusy = false;
    // The running job of a kind other than the strokes began the open
    // transaction (or, the solve, took over its strokes'): only then does
    // its end commit or roll it back.
    bool m_jobTransaction = false;
    // The GUI thread's answer to the last SignalBegin.
    std::atomic<bool> m_beginOk{false};
    // The image window's tool while a job with a progress bar runs.
    DataView::AbstractTool* m_toolByBusy = nullptr;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
