// One enabled layer effect of a compositing node: the effect and the area of
// its rendering that must be drawn again.
#pragma once

#include "document/compositing/cDirtySG.h"
#include "document/core/shared_ptr.h"
#include "document/model/LayerEffect.h"
#include "pixels/base/RefCounted.h"

namespace Qorva {
namespace Document {
namespace Detail {

// Holds a counted reference to its effect; `dirty` is written by the node's
// const dirt evaluation, hence mutable. GUI thread only.
class cEffectNodeSG : public RefCounted<MultiThreadedLocks>
{
public:
    explicit cEffectNodeSG(const shared_ptr<LayerEffect>& e) : effect(e) {}

    shared_ptr<LayerEffect> effect;
    mutable cDirtySG dirty;
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
