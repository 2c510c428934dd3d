// The compositing graph: the merged image of the current document version,
// kept up to date incrementally. The owner (the workspace) installs versions,
// reports changes as invalidations and reads the display pyramid after
// Validate; the graph rebuilds only the dirty area and updates the pyramid by
// the same area.
#pragma once

#include "document/compositing/cBaseNodeSG.h"
#include "document/compositing/cDirtySG.h"
#include "document/core/shared_ptr.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerEffect.h"
#include "pixels/planes/DataPyramid.h"
#include "pixels/planes/PixelPlane.h"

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
    // Change flags returned to the owner.
    enum eChangeFlags
    {
        WorkingChannelsReset = 4,
        SelectionAppeared = 8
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

    // Working channels, as far as the composite needs them: colour channels
    // of the document's colour space; a single extra channel shows the
    // composite until its overlay is drawn.
    bool SetWorkingChannels(const DataStorage::ChannelSet& channels, bool validateNow);
    bool internalSetWorkingChannels(const DataStorage::ChannelSet& channels);
    int InitSelection(const SizeT<int>& size, const Selection* previous);
    int DrawExtraMode() const;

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

signals:
    void DeferredValidate();
    void Validated();

public slots:
    void Validate();

private:
    void restoreSelectionDirty(const Selection* previous);
    void markChanged();
};

// The channels of the composite for a document's channel set: its colour and
// extra channels, always with Alpha (the combiner composites onto coverage).
DataStorage::ChannelSet compositeChannels(const DataStorage::ChannelSet& documentChannels);

} // namespace Detail
} // namespace Document
} // namespace Qorva
