// The compositing graph: the merged image of the current document version,
// kept up to date incrementally. The owner (the workspace) installs versions,
// reports changes as invalidations and reads the display pyramid after
// Validate; the graph rebuilds only the dirty area and updates the pyramid by
// the same area.
#pragma once

#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "document/compositing/cBaseNodeSG.h"
#include "document/compositing/cDirtySG.h"
#include "document/core/shared_ptr.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerEffect.h"

#include <QObject>

namespace Qorva {
namespace Document {

class RasterLayer;
class Selection;

namespace Detail {

// Owns the node tree, the result plane, the pyramids and the effects' buffer
// pool. Holds counted references to the root group it was built for, the
// active layer and the active selection, so that nothing it compares or reads
// can be freed under it. Everything runs on the GUI thread; the fields are
// read by the owner directly.
class cSceneGraph : public QObject
{
    Q_OBJECT

public:
    enum eSGDrawMode
    {
        DrawColor = 1,
        DrawLayerExtra = 2,
        DrawSelection = 3
    };
    // Change flags returned to the owner. They are the workspace's change
    // bits of the same meaning (WSC_WorkingChannels, WSC_SelectionDisplay),
    // which it merges into its announcement unchanged; the graph lies below
    // the workspace and cannot name them, so the workspace asserts that they
    // agree.
    enum eChangeFlags
    {
        WorkingChannelsReset = 4,
        SelectionAppeared = 8
    };

    // One pending thumbnail request; {0, 0} stands for the whole document.
    struct sThumbnailInfo
    {
        eThumbnailType type;
        unsigned id;
        bool operator==(const sThumbnailInfo& o) const { return type == o.type && id == o.id; }
    };

    explicit cSceneGraph(QObject* parent = nullptr);
    ~cSceneGraph() override;

    int BuildTree(const shared_ptr<DocumentData>& document, unsigned selectionId, const ActiveLayers& active);
    int InitCache(const shared_ptr<DocumentData>& document, unsigned selectionId, const ActiveLayers& active);
    // Prepares the caches for a format; previous is the former top-level list,
    // the graph's own list for a re-initialisation in place, or null.
    int InitCache(const DataStorage::ChannelSet& channels, DataStorage::ChannelType type,
                  const SizeT<int>& size, const SmartPtr<CMM::cProfile>& profile, NodeList* previous);
    void Clear();

    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const RectT<int>& rect);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const tRegion<int>& region);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels);
    void InvalidateLayerEffects(unsigned id, int effectIndex, const DataStorage::ChannelSet& channels);

    void PlaceVirtualLayer(unsigned id, const RasterLayer* layer);
    void ClearVirtualLayer(const RasterLayer* layer);
    int ChangeNodeLayerToRasterLayer(unsigned id, const RasterLayer* layer);

    void UpdateLayersPtr(unsigned id, const Layer* layer, bool changed,
                         const shared_ptr<DocumentData>& document, int thumbnailMode);
    void UpdateSelectionPtr(unsigned id, const Selection* selection, bool changed,
                            const shared_ptr<DocumentData>& document, int thumbnailMode);
    void UpdateInitLayerPtr();
    void ResetRootTag() { rootTag = shared_ptr<LayerGroup>(); }
    void ForceResetRootGroupTag() { rootTag = shared_ptr<LayerGroup>(); }

    cBaseNodeSG* LayerNode(unsigned id) const;
    // Depth-first from *list (the graph's own list when null); on success
    // *list is the list holding the node and index its position.
    bool FindLayerNode(unsigned id, NodeList*& list, int& index) const;

    void SetProfile(const SmartPtr<CMM::cProfile>& profile);

    // Working channels: colour channels of the document's colour space show
    // the composite; a single extra channel (the active layer's Mask or
    // Alpha, or Selection) shows the extra overlay instead.
    bool SetWorkingChannels(const DataStorage::ChannelSet& channels, bool validateNow);
    bool internalSetWorkingChannels(const DataStorage::ChannelSet& channels);
    int SetActiveLayer(const Layer* layer, int maskActivated, bool validateNow);
    int SetActiveSelection(const Selection* selection, bool validateNow);
    int InitSelection(const SizeT<int>& size, const Selection* previous);
    void RestoreSelectionDirty(const Selection* previous);
    bool SetDrawExtraMode_Mask(int code);
    bool SetDrawExtraMode_Alpha(int code);
    bool SetDrawExtraMode_Selection(int code);
    int DrawExtraMode() const;
    void PrepareExtraPyramid();

    // Thumbnail requests, each (type, id) once; a layer's request also asks
    // for the document's.
    const sThumbnailInfo& AddThumbnailInfo(eThumbnailType type, unsigned id);
    // Mode <= 0 from the owner's copy-on-write access: 0 the document only,
    // bit 1 of -mode the layer content, bit 2 its mask.
    void GenLayersThumbnail(unsigned id, int mode);
    void GenOthersThumbnail(eThumbnailType type, unsigned id);
    void InvalidateSelection(unsigned id, const RectT<int>& rect);
    void InvalidateSelection(unsigned id, const tRegion<int>& region);
    void InvalidateSelection(unsigned id);

    shared_ptr<LayerGroup> rootTag;
    NodeList nodes;
    unsigned activeLayerId = 0;
    shared_ptr<Layer> activeLayer;
    DataStorage::ChannelSet workingChannels;
    cDirtySG dirty;
    DataStorage::PixelPlane result;
    DataStorage::DataPyramid resultPyramid;
    tRegion<int> extraDirty;
    DataStorage::DataPyramid extraPyramid;
    unsigned activeSelectionId = 0;
    shared_ptr<Selection> activeSelection;
    tRegion<int> selectionDirty;
    DataStorage::DataPyramid selectionPyramid;
    int state = 0;
    bool extraFilled = false;
    bool selectionFilled = false;
    eSGDrawMode drawMode = DrawColor;
    int alphaExtraMode = 4;
    int maskExtraMode = 0;
    int selectionExtraMode = 1;
    LayerEffect::sBufferMgr bufferMgr;
    bool generateThumbnails = true;
    std::vector<sThumbnailInfo> thumbnailRequests;
    // Set when a validation in draw mode 2 or 3 skipped the composite (its
    // display code does not show it): the dirt waits on the nodes, and the
    // next validation that may composite must run although state is 5.
    bool compositeStale = false;

signals:
    void DeferredValidate();
    void Validated();

public slots:
    void Validate();

private:
    void markChanged();
    void refreshOverlays();
    bool skipsComposite() const;
    RectT<int> extraRect() const;
    RectT<int> selectionRect() const;
    // The area a selection change makes stale: the extra overlay shows the
    // selection in draw mode 3, the selection overlay otherwise.
    tRegion<int>& selectionOverlayDirty() { return drawMode == DrawSelection ? extraDirty : selectionDirty; }
    bool setExtraMode(int& field, int code, bool applies);
    void invalidateSelectionArea(unsigned id, const tRegion<int>& area);
    void extraFollowsLayer(unsigned id, const tRegion<int>* area);
};

// The channels of the composite for a document's channel set: its colour and
// extra channels, always with Alpha (the combiner composites onto coverage).
DataStorage::ChannelSet compositeChannels(const DataStorage::ChannelSet& documentChannels);

} // namespace Detail
} // namespace Document
} // namespace Qorva
