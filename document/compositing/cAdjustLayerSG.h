// The node of an adjustment layer: it keeps an adjusted copy of the picture
// beneath it and puts that copy in the picture's place.
#pragma once

#include "document/compositing/cBaseNodeSG.h"

namespace Qorva {
namespace Document {
namespace Detail {

class cAdjustLayerSG : public cBaseNodeSG
{
public:
    ~cAdjustLayerSG() override;

    void InitCache(const DataStorage::PixelPlane& templ, cBaseNodeSG* old, int shift) override;
    // Re-applies itself wherever anything below it changed.
    void EvalDirty(cDirtySG& parent, bool first) const override;
    void BuildResult(DataStorage::PixelPlane& target, const cDirtySG& dirty, bool first,
                     LayerEffect::sBufferMgr& buffers) const override;
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
