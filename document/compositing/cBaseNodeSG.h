// The base of the compositing graph's nodes: one node per layer that
// contributes pixels to the merged image, with the plane that caches the
// layer's prepared content and the dirt that says which parts of that cache
// and of the node's contribution must be rebuilt.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/compositing/cDirtySG.h"
#include "document/compositing/cEffectNodeSG.h"
#include "document/core/shared_ptr.h"
#include "document/model/Layer.h"
#include "document/model/LayerEffect.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/SmartPtr.h"

#include <functional>
#include <vector>

namespace Qorva {
namespace Document {
namespace Detail {

class cBaseNodeSG;
using NodePtr = SmartPtr<cBaseNodeSG>;
using NodeList = std::vector<NodePtr>;

// Node kind codes.
enum eNodeKind
{
    NodeGroup = 0,
    NodeAdjust = 1,
    NodeRaster = 2,
    NodeArtistic = 3,
    NodeText = 4
};

// Owns its cache plane, its dirt and its effect nodes; holds a counted
// reference to the layer of the current version (`layer`) and to the one its
// cache reflects (`initLayer`), so that a version released elsewhere never
// leaves the node reading freed memory. The dirt is mutable state of an
// otherwise read-only node: the const evaluation and build passes write it.
// GUI thread only.
class cBaseNodeSG : public RefCounted<MultiThreadedLocks>
{
public:
    cBaseNodeSG() = default;
    ~cBaseNodeSG() override;
    cBaseNodeSG(const cBaseNodeSG&) = delete;
    cBaseNodeSG& operator=(const cBaseNodeSG&) = delete;

    virtual cBaseNodeSG* LayerNode(unsigned id) const;
    virtual void UpdateInitLayerPtr();
    // Prepares the node for a new document version; templ has the cache's
    // shape, old is the previous tree's node (or this node, or null), shift
    // the change of position in its list.
    virtual void InitCache(const DataStorage::PixelPlane& templ, cBaseNodeSG* old, int shift) = 0;
    virtual void Invalidate(const DataStorage::ChannelSet& channels, const RectT<int>& rect);
    virtual void Invalidate(const DataStorage::ChannelSet& channels, const tRegion<int>& region);
    // A negative index marks the node's whole contribution (resultDirty).
    virtual void Invalidate(const DataStorage::ChannelSet& channels, int effectIndex);
    virtual void EvalDirty(cDirtySG& parent, bool first) const;
    virtual void BuildResult(DataStorage::PixelPlane& target, const cDirtySG& dirty, bool first,
                             LayerEffect::sBufferMgr& buffers) const = 0;
    // Maps mask and blend-if changes onto Alpha.
    virtual void CorrectDirtyDataChannels();

    void CreateCache(const DataStorage::PixelPlane& templ);
    void ApplyLocalDirty(cDirtySG& parent, bool first) const;
    void ResetDirty() const;
    void MarkDirtyAllEffect(const cDirtySG& area) const;
    // Builds the three effect lists for the current layer, taking over the
    // old node's list of a priority whose effects render alike, then shapes
    // every effect plane like templ.
    void InitEffects(const DataStorage::PixelPlane& templ, cBaseNodeSG* old);
    void SyncEffectsCache(const DataStorage::PixelPlane& templ);
    // Renders the effects of one priority over their own dirt and composites
    // them: behind or over the layer into target over dirty, or (priority 1)
    // into the node's cache over buildDirty without touching its alpha.
    void ApplyEffects(LayerEffect::ePriority priority, DataStorage::PixelPlane& target, const cDirtySG& dirty,
                      RectT<int>& bounds, LayerEffect::sBufferMgr& buffers) const;
    // Repoints the effect nodes of an effect to its copy-on-write copy, so
    // that their renderings stay in use.
    void UpdateEffectPtr(const LayerEffect* old, LayerEffect* now);
    void RestoreDirty(cBaseNodeSG* old, const DataStorage::ChannelSet& channels);

    const Layer* layerObject() const { return layer.get(); }
    RectT<int> fullRect() const { return RectT<int>(0, 0, size.width, size.height); }
    // The layer has a mask and its blend channels hold Mask.
    bool maskApplies() const;
    // The layer's blend-if filter exists and is not at its defaults.
    bool filterActive() const;
    // localDirty = {0, 0, plane size} in every channel of the plane.
    void markFullyDirty(const DataStorage::PixelPlane& plane);

    // Test hook: told of every area a node writes into a target or its cache
    // during a build, so that tests can prove no node works outside the dirt.
    static std::function<void(const cBaseNodeSG&, const tRegion<int>&)>& DriveHook();

    int kind = -1;
    unsigned parentId = 0;
    unsigned layerId = 0;
    shared_ptr<Layer> initLayer;
    shared_ptr<Layer> layer;
    SizeT<int> size{0, 0};
    mutable DataStorage::PixelPlane cache;
    mutable cDirtySG localDirty;
    mutable cDirtySG resultDirty;
    mutable cDirtySG buildDirty;
    std::vector<SmartPtr<cEffectNodeSG>> effects[3];

protected:
    void reportDrive(const tRegion<int>& region) const;
};

// Shape tests shared by the node kinds.
bool matchesTemplate(const DataStorage::PixelPlane& plane, const DataStorage::PixelPlane& templ);
DataStorage::PixelPlane newPlaneLike(const DataStorage::PixelPlane& templ);
// A counted reference to a layer the caller holds through a document pointer.
shared_ptr<Layer> holdLayer(const Layer* layer);

} // namespace Detail
} // namespace Document
} // namespace Qorva
