/*
 * Emits the relief renderer for 16-bit samples, the one definition that the header's extern
 * declaration and the dispatch in BaseEmboss::Apply link to.
 */
#include "document/effects/EmbossRender.h"

namespace Qorva {
namespace Document {
namespace EffectDetail {

template void DoBaseEmboss<unsigned short>(const tRegion<int>&, RectT<int>&, const DataStorage::PixelPlane&,
                                           DataStorage::PixelPlane&, const BaseEmboss::EffectParams&,
                                           LayerEffect::sBufferMgr&);

} // namespace EffectDetail
} // namespace Document
} // namespace Qorva
