// The node of a layer group composited as a unit: its children composite into
// the group's cache, which then composites into the picture beneath; or, for
// a Pass Through group kept for its mask, the children blend with the
// backdrop itself and the mask mixes that outcome with the untouched backdrop.
#pragma once

#include "document/compositing/cBaseNodeSG.h"

namespace Qorva {
namespace Document {
namespace Detail {

// Owns its child nodes (first composited first).
class cGroupLayerSG : public cBaseNodeSG
{
public:
    ~cGroupLayerSG() override;

    cBaseNodeSG* LayerNode(unsigned id) const override;
    void UpdateInitLayerPtr() override;
    void InitCache(const DataStorage::PixelPlane& templ, cBaseNodeSG* old, int shift) override;
    void EvalDirty(cDirtySG& parent, bool first) const override;
    void BuildResult(DataStorage::PixelPlane& target, const cDirtySG& dirty, bool first,
                     LayerEffect::sBufferMgr& buffers) const override;

    NodeList children;
    bool passThroughMask = false;

private:
    void buildPassThrough(DataStorage::PixelPlane& target, const cDirtySG& dirty, const tRegion<int>& area,
                          bool first, LayerEffect::sBufferMgr& buffers) const;
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
