// One enabled layer effect of a compositing node: the effect, its rendering
// and the area of that rendering that must be drawn again.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/compositing/cDirtySG.h"
#include "document/core/shared_ptr.h"
#include "document/model/LayerEffect.h"
#include "pixels/base/RefCounted.h"

namespace Qorva {
namespace Document {
namespace Detail {

// Holds a counted reference to its effect and owns the plane the effect
// renders into (document coordinates, shaped like the node's template). The
// plane and `dirty` are written by the node's const build and dirt
// evaluation, hence mutable. GUI thread only.
class cEffectNodeSG : public RefCounted<MultiThreadedLocks>
{
public:
    explicit cEffectNodeSG(const shared_ptr<LayerEffect>& e) : effect(e) {}

    shared_ptr<LayerEffect> effect;
    mutable DataStorage::PixelPlane cache;
    mutable cDirtySG dirty;
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
