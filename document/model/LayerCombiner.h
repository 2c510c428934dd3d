// A layer's blend mode and opacity as the document model sees it: a document
// object that layers hold and share and whose operations the compositing owns.
#pragma once

#include "document/core/Scriptable.h"

namespace Qorva {
namespace Document {

// Declared here so that layers can hold one; the compositing library derives
// the concrete combiner with its mode, opacity and Apply.
class LayerCombiner : public Scriptable
{
    Q_OBJECT

public:
    LayerCombiner() = default;
    LayerCombiner(const LayerCombiner& other) = default;
    ~LayerCombiner() override;
};

} // namespace Document
} // namespace Qorva
