// Out-of-line destructors of the objects that layers hold for the compositing
// and the layer styles, so that their virtual tables live in this library.
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerEffect.h"

namespace Qorva {
namespace Document {

LayerCombiner::~LayerCombiner() = default;
LayerCombinerFilter::~LayerCombinerFilter() = default;
LayerEffect::~LayerEffect() = default;

} // namespace Document
} // namespace Qorva
