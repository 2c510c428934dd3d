// The working state of one open document: the current version, the undo
// history of whole versions, the transactions every change runs in, the
// announcements of what changed, the compositing graph and the links to the
// image window, the navigator and the one hosted filter and tool.
#pragma once

#include "color/planes/DataPyramid.h"
#include "document/core/shared_ptr.h"
#include "document/history/UndoRedoTree.h"
#include "document/model/AdjustLayer.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"
#include "document/workspace/GuideToolWS.h"
#include "document/workspace/WorkSpaceTypes.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/Region.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelSet.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <vector>

namespace Qorva {
namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace DataView {
class ImageWindow;
class Navigator;
} // namespace DataView

namespace Document {

class MessageSink;
class MetaDataSection;
class WorkSpaceFilter;
class WorkSpaceTool;

namespace Detail {
class cSceneGraph;
class ThumbnailThread;
} // namespace Detail

// A GUI-thread object; workers reach it only through blocking queued signals.
// Owns the undo history, the scene graph, the thumbnail context and the busy
// stack; holds one reference to the attached filter and tool; the image
// window and the navigator are not owned.
class WorkSpace : public QObject, public RefCounted<MultiThreadedLocks>
{
    Q_OBJECT

public:
    using DocumentPtr = shared_ptr<DocumentData>;
    // The state test of SmartRestoreDocumentState: 1 the version has the
    // requested state of object id, 0 it has not, -1 no such object.
    using StateTest = int (*)(const DocumentPtr&, unsigned id, const void* data);

    WorkSpace();
    ~WorkSpace() override;

    // --- Busy stack ---------------------------------------------------------
    eBusyMode BusyMode() const;
    void EmitWorkSpaceBusy(bool push, eBusyMode mode);

    // --- Transactions -------------------------------------------------------
    // A begin while a transaction is open opens nothing (one critical line);
    // the Commit or Rollback that closes that refused begin does nothing.
    void BeginTransaction(const QString& name, const QString& info, eBusyMode mode);
    void Commit();
    void Rollback();
    // The current document for writing; fatal outside a transaction.
    DocumentPtr& rwDocument();

    const DocumentPtr& CurrentDocument() const { return m_document; }
    const ActiveLayers& GetActiveLayers() const { return m_activeLayers; }
    unsigned ActiveSelectionId() const { return m_activeSelection; }
    unsigned ReselectId() const { return m_reselect; }
    const QString& Title() const { return m_title; }
    bool InTransaction() const { return m_history.InTransaction(); }
    const UndoRedoTree& UndoTree() const { return m_history; }
    int UndoMaxSize() const { return m_history.MaxSize(); }
    Detail::cSceneGraph* SceneGraph() const { return m_sceneGraph; }
    Detail::ThumbnailThread* ThumbnailContext() const { return m_thumbnails; }
    DataView::ImageWindow* ImageWindow() const { return m_imageWindow; }
    DataView::Navigator* Navigator() const { return m_navigator; }
    const SmartPtr<WorkSpaceFilter>& Filter() const { return m_filter; }
    const SmartPtr<WorkSpaceTool>& Tool() const { return m_tool; }
    // True while SetFilter or SetTool runs.
    bool IsSwitching() const { return m_switching; }
    GuideToolWS& GuideTool() { return m_guideTool; }
    // Where questions and error boxes of the commands go; not owned, may be null.
    MessageSink* GetMessageSink() const { return m_messageSink; }
    void SetMessageSink(MessageSink* sink) { m_messageSink = sink; }

    // --- Undo and redo ------------------------------------------------------
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    bool SetUndoPosition(unsigned group, int position);
    bool UseUndoPosition();
    void SetUndoMaxSize(int maxSize);

    // --- Change notification ------------------------------------------------
    void SendWorkSpaceChanges(WorkSpaceChangeFlags changes);
    void SendWorkSpaceChanges(int changes) { SendWorkSpaceChanges(WorkSpaceChangeFlags(QFlag(changes))); }

    // --- Documents and changed status ---------------------------------------
    // Installs the versions as a new history; refused (false, nothing
    // changed) for an empty list.
    bool SetDocuments(const snapshots_t& versions, const QString& title, bool markClean);
    bool IsChangedStatus() const { return m_document.constObject() != m_clean; }
    void ClearChangedStatus(const QString& title);
    void RequestRemove_NIG_Filter();
    void swap(WorkSpace& other);

    // --- Accessors ----------------------------------------------------------
    shared_ptr<LayerGroup>& rwGetRoot(DocumentPtr& doc, int hint);
    shared_ptr<Layer>& rwGetLayer(DocumentPtr& doc, unsigned id, int hint);
    shared_ptr<LayerGroup>& rwGetParentGroup(DocumentPtr& doc, unsigned id, int hint);
    shared_ptr<Selection>& rwGetSelection(DocumentPtr& doc, unsigned id, int hint);
    // As rwGetLayer, only for a layer of kind T; nothing is copied otherwise.
    template <class T> shared_ptr<T>& rwGet(DocumentPtr& doc, unsigned id, int hint);
    void UpdateLayersPtr(unsigned id, const Layer* layer, bool changed, const DocumentPtr& doc, int hint);

    DataStorage::PixelPlane* rwRasterLayerPlane(unsigned id, int hint);
    TextLayer::sDataHolder* rwTextLayerDataHolder(unsigned id, int hint);
    ArtisticLayer::sDataHolder* rwArtisticLayerDataHolder(unsigned id, int hint);
    LayerEffect* rwAdjustLayerEffect(unsigned id);
    LayerCombiner* rwLayerCombiner(unsigned id);
    LayerCombinerFilter* rwLayerCombinerFilter(unsigned id);
    DataStorage::DataChannel* rwLayerMask(unsigned id);
    LayerEffect* rwLayerEffect(unsigned id, int index);
    DataStorage::DataChannel* rwSelectionRaster(unsigned id);

    const RasterLayer::PlanePtr& RasterLayerPlane(unsigned id) const;
    const TextLayer::HolderPtr& TextLayerDataHolder(unsigned id) const;
    const ArtisticLayer::HolderPtr& ArtisticLayerDataHolder(unsigned id) const;
    const shared_ptr<LayerEffect>& AdjustLayerEffect(unsigned id) const;

    void SetMetaData(const shared_ptr<MetaData>& metaData);
    // The section at path in the current version's metadata, created where
    // missing and made exclusive with every section above it, so that a write
    // through data() changes the version itself. The reference lives until
    // the document's metadata is replaced; the empty entry (never to be
    // written) answers an invalid path. Inside a transaction only.
    shared_ptr<MetaDataSection>& MetaData_rwGetSection(const char* path);
    bool MetaData_DeleteSection(const char* path);

    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const tRegion<int>& region,
                         bool dirtyBounds);
    void InvalidateLayer(unsigned id, const tRegion<int>& region, bool dirtyBounds);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const RectT<int>& rect,
                         bool dirtyBounds);
    void InvalidateLayer(unsigned id, const RectT<int>& rect, bool dirtyBounds);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, bool dirtyBounds);
    void InvalidateLayer(unsigned id, bool dirtyBounds);
    void InvalidateSelection(unsigned id, bool dirtyBounds);
    void InvalidateSelection(unsigned id, const tRegion<int>& region, bool dirtyBounds);
    void InvalidateSelection(unsigned id, const RectT<int>& rect, bool dirtyBounds);
    void InvalidateLayerEffects(unsigned id, int effectIndex, const DataStorage::ChannelSet& channels);
    void InvalidateLayerEffects(unsigned id, int effectIndex);

    // --- Layer and selection editing (inside a transaction unless noted) ----
    unsigned internalAddLayer(shared_ptr<Layer>& layer, bool activate, unsigned parentId,
                              unsigned referenceId, eInsertMode mode);
    void RemoveLayer(const ActiveLayers& layers);
    void RemoveLayer(unsigned id, bool withContents);
    void MoveLayer(const ActiveLayers& layers, unsigned newParentId, unsigned referenceId, eInsertMode mode);
    void MoveLayer(unsigned id, unsigned newParentId, unsigned referenceId, eInsertMode mode);
    void SetLayerName(unsigned id, const QString& name);
    void SetLayerLocks(unsigned id, std::uint32_t locks);
    void SetLayerCommonVisible(unsigned id, bool visible);
    void SetLayerCommonVisible(const ActiveLayers& layers, bool visible);
    // The active state: no transaction needed, announced at once.
    void SetActiveLayers(const ActiveLayers& active);
    void SetSingleActiveLayer(unsigned id);
    void SetMaskActivated(int on);
    void SetWorkingChannels(const DataStorage::ChannelSet& channels);

    unsigned AddSelection(shared_ptr<Selection>& selection, bool activate, unsigned referenceId,
                          eInsertMode mode);
    void RemoveSelection(unsigned id);
    void TranslateSelection(unsigned id, const PointT<int>& offset);
    void SetSelectionRaster(unsigned id, const Selection::RasterPtr& raster);
    DataStorage::DataChannel* CreateSelectionRaster(Selection*& out, bool activate, bool reuseActive);
    void SetSelectionLocked(unsigned id, bool locked);
    void SetSelectionName(unsigned id, const QString& name);
    void SetActiveSelection(unsigned id);
    void Duplicate(const shared_ptr<Selection>& source, const PointT<int>& offset, bool activate);

    // --- Effects, masks and blend settings (inside a transaction) -----------
    // Each also tells the compositing graph what became stale. Ids that name
    // no layer change nothing; adjustment layers carry no effects.
    // The index the effect went to; -1 when refused.
    int AddLayerEffect(unsigned id, const shared_ptr<LayerEffect>& effect, int position);
    // A null effect removes the one at index.
    void ChangeLayerEffect(unsigned id, int index, const shared_ptr<LayerEffect>& effect);
    // The single listed layer's active effects; all of them when none is listed.
    void RemoveLayerEffects(const ActiveLayers& list);
    void MoveLayerEffects(const ActiveLayers& list, int target);
    void SetLayerEffectDisabled(unsigned id, int index, bool disabled);
    void SetLayerAllEffectsDisabled(unsigned id, bool disabled);
    void SetLayerCombiner(unsigned id, const shared_ptr<LayerCombiner>& combiner);
    // An empty pointer removes the ranges.
    void SetLayerCombinerFilter(unsigned id, const Layer::FilterPtr& ranges);
    void SetLayerBlendChannels(unsigned id, const DataStorage::ChannelSet& channels);
    // An empty mask removes the mask and takes channel Mask out of blending.
    void SetLayerMask(unsigned id, const Layer::MaskPtr& mask, const PointT<int>& offset, bool activate);
    void ApplyLayerMask(const ActiveLayers& list);
    void SetLayerMaskLinked(unsigned id, bool linked);

    // --- Automatic names (read-only; the caller sets the name) ----------------
    // "Group N" for kind 0, else "Layer N", after the largest number in use.
    QString NextLayerName(eLayerType kind) const;
    // Seven counters; [0] the largest group number, [1] the largest number of
    // every other layer, the rest 0.
    void FillMaxLayerNameId(int* counters) const;
    // As NextLayerName, counting on in the counters instead of walking the tree.
    QString NextLayerName(eLayerType kind, int* counters) const;
    // "Selection N" after the largest number among the current selections.
    QString NextSelectionName() const;
    QString NextSnapshotName() const;
    QString LayerDuplicateName(const QString& name) const;
    QString SelectionDuplicateName(const QString& name) const;

    // --- Merge, rasterize and duplicate (inside a transaction) --------------
    // Replaces the listed (active only), the visible top-level (visible only)
    // or all layers by one raster layer holding their composite.
    void MergeLayer(const ActiveLayers& active, bool activeOnly, bool visibleOnly);
    // Turns the single listed text, vector or artistic layer into a raster
    // layer in place; any other kind or list is refused unchanged.
    void RasterizeLayer(const ActiveLayers& active);
    // Copies layers of this or another document above the first active layer.
    void Duplicate(const shared_ptr<DocumentData>& source, const ActiveLayers& layers,
                   const PointT<int>& offset);

    // --- Hosting ------------------------------------------------------------
    void SetFilter(const SmartPtr<WorkSpaceFilter>& filter);
    void SetTool(const SmartPtr<WorkSpaceTool>& tool);

    // --- View links ---------------------------------------------------------
    void SetImageWindow(DataView::ImageWindow* window);
    void SetNavigator(DataView::Navigator* navigator);
    void SetFreezeNavigator(bool freeze);
    bool IsNavigatorFrozen() const { return m_frozen.levelCount() > 0; }
    const DataStorage::DataPyramid& FrozenPyramid() const { return m_frozen; }
    void ConnectSelectionPyramid();
    void ConnectExtraDrawPyramid();
    void InitDrawModeFromWorkingChannels();
    void SetDrawExtraMode_Alpha(eDrawExtraMode mode);
    void SetDrawExtraMode_Mask(eDrawExtraMode mode);
    void SetDrawExtraMode_Selection(eDrawExtraMode mode);
    eDrawExtraMode DrawExtraMode_Alpha() const;
    eDrawExtraMode DrawExtraMode_Mask() const;
    eDrawExtraMode DrawExtraMode_Selection() const;
    const DataStorage::ChannelSet& WorkingChannels() const;
    const DataStorage::ChannelSet& VisibleChannels() const { return m_visibleChannels; }
    void SetVisibleChannels(const DataStorage::ChannelSet& channels);
    void NormalizeVisibleChannels(bool force);
    const QColor& SchemeMaskColor() const { return m_schemeMaskColor; }
    DataStorage::DataPyramid* SG_DataPyramid() const;
    DataStorage::DataPyramid* SG_ExtraPyramid() const;
    DataStorage::DataPyramid* SG_SelectionPyramid() const;
    DataStorage::DataPyramid* SG_ActivePyramid() const;
    void SnapLayersToImageWindow(const ActiveLayers& excluded);
    void SnapLayersToImageWindow();
    void PlaceVirtualLayer(unsigned id, const RasterLayer* layer);
    void ClearVirtualLayer(const RasterLayer* layer);

    // --- Isolation groups, snapshots and restore ----------------------------
    unsigned CreateIsolationGroup(const QString& name, const QString& info, const char* className,
                                  UndoRedo::eIsolationSyncMode mode);
    void EndIsolationGroup(unsigned id, bool keep);
    void CollapseIsolationGroup(unsigned id);
    void PurgeUndoRedo();
    void UndoDelete(int from, int to);
    void FlipUndoRedoState();
    bool CreateSnapshot(const QString& name, bool autoSave);
    bool RenameSnapshot(const QString& name);
    void GetSnapshots(snapshots_t& list, bool skipWhileInTransaction) const;
    bool SmartRestoreDocumentState(const QString& userTag, unsigned id, const void* data, StateTest test,
                                   WorkSpaceChangeFlags changes);
    void ClearRestoreDocumentState();

    // --- Thumbnails and guides (filled by the document commands) ------------
    bool IsGenerateThumbnail() const;
    void SetGenerateThumbnail(bool on);
    void UpdateThumbnail(eThumbnailType type, unsigned id, const QImage& image, const QString& tag);
    // False (with a null image) without a document or a stored preview.
    bool GetThumbnail(eThumbnailType type, unsigned id, QImage& image, int size) const;
    QString GetThumbnailTag(eThumbnailType type, unsigned id) const;
    // Stores a finished preview into the history from the job's version on,
    // wherever the object still carries the outdated tag; true when the
    // current document occurs in the walked groups.
    bool UpdateHistoryThumbnails(const DocumentPtr& jobDocument, bool& started, const UndoRedo* group,
                                 int type, unsigned id, const QImage& image, const QString& oldTag,
                                 const QString& newTag);
    void GenerateThumbnails();
    void ResetThumbnailsStatistic();
    void GuidesToImageWindow();

signals:
    void WorkSpaceBusyChanged();
    void ThumbnailReady(int type, int id);
    void WorkSpaceChanges(int changes);

private slots:
    void EmitRemove_NIG_Filter();
    void SG_Validated();
    void SignalFromThumbnailThread(int tag, const void* userData);
    void ImageWindowEffectSchemeChanged(int effect);

private:
    // The reference to an empty pointer of a kind, handed out for "none".
    template <class T> static T& emptyRef();
    unsigned singleActiveLayer() const;
    // Clears the source of the clipboard's document data when it is this workspace.
    void forgetClipboardSource() const;
    WorkSpaceChangeFlags propertyFlag(unsigned id) const;
    // Copies the version's active state into the workspace's caches.
    void takeActiveStateFrom(const DocumentData& version);
    // Writes the cached active state into the version in place (it travels
    // with the version and is no change of it).
    void putActiveStateInto(const DocumentPtr& version) const;
    // The group of that id taken for writing, or the root for 0; empty when
    // the id is not a group.
    shared_ptr<LayerGroup>& rwGetGroup(DocumentPtr& doc, unsigned groupId, int hint);
    // Unlinks the layer from its parent group and adds it to the new parent
    // at the reference; false, with nothing moved, when it has no parent.
    bool relinkLayer(DocumentPtr& doc, unsigned id, unsigned newParentId, unsigned referenceId,
                     eInsertMode mode);
    bool sceneGraphValid() const;
    void applyViewBits(WorkSpaceChangeFlags& changes);
    // Rolls the open transaction back for EndIsolationGroup; true when one was open.
    bool rollbackForGroupEnd();
    void undoRedo(bool redo);
    void DeepDuplicator(LayerGroup* group, const shared_ptr<DocumentData>& source, bool sameDocument,
                        unsigned& nextId, int* counters, const PointT<int>& offset);
    // Makes a layer's private copy (a group's with all below it) a layer of
    // this document: the next ids, the offset, a duplicate's or a new name,
    // and for a copy from another document its validation and thumbnails.
    void adoptCopy(Layer* copy, const shared_ptr<DocumentData>& source, bool sameDocument, unsigned& nextId,
                   int* counters, const PointT<int>& offset);

    DocumentPtr m_document;
    const void* m_clean = nullptr;
    const void* m_announced = nullptr;
    QString m_title;
    ActiveLayers m_activeLayers;
    unsigned m_activeSelection = 0;
    unsigned m_reselect = 0;
    UndoRedoTree m_history;
    unsigned m_activeGroupId = 0;
    std::vector<eBusyMode> m_busy;
    bool m_switching = false;
    WorkSpaceChangeFlags m_deferred;
    // View work that waits until the scene graph is valid.
    enum ePendingView : int
    {
        PendingDrawMode = 0x1,  // set the draw mode from the working channels
        PendingSelection = 0x2, // reconnect the selection pyramid
        PendingThumbnails = 0x10
    };
    int m_pendingView = 0;
    DataView::Navigator* m_navigator = nullptr;
    DataView::ImageWindow* m_imageWindow = nullptr;
    DataStorage::DataPyramid m_frozen;
    DataStorage::ChannelSet m_visibleChannels;
    int m_schemeGuard = 0;
    int m_lastExtraMode = DrawExtraNothing;
    QColor m_schemeMaskColor;
    SmartPtr<WorkSpaceTool> m_tool;
    SmartPtr<WorkSpaceFilter> m_filter;
    GuideToolWS m_guideTool;
    Detail::cSceneGraph* m_sceneGraph = nullptr;
    Detail::ThumbnailThread* m_thumbnails = nullptr;
    // Begins refused while a transaction was open whose Commit or Rollback
    // has not come yet.
    int m_refusedBegins = 0;
    // The version the open transaction started from; empty outside one.
    DocumentPtr m_transactionStart;
    MessageSink* m_messageSink = nullptr;
};

// The layer pointer viewed as a pointer to T when the layer is of kind T,
// otherwise an empty pointer of T.
template <class T> const shared_ptr<T>& cast_layer_ptr_ref(const shared_ptr<Layer>& layer);

} // namespace Document
} // namespace Qorva
