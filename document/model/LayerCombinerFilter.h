// A layer's blend-if ranges as the document model sees it: a counted object
// held through a copy-on-write pointer and shared with the layer's copies.
#pragma once

#include "pixels/base/RefCounted.h"

namespace Qorva {
namespace Document {

// Cloned through its copy constructor by SharedPtr, so the ranges belong in
// this class itself; the compositing adds them with their Apply.
class LayerCombinerFilter : public RefCounted<MultiThreadedLocks>
{
public:
    LayerCombinerFilter() = default;
    LayerCombinerFilter(const LayerCombinerFilter& other) = default;
    ~LayerCombinerFilter() override;
};

} // namespace Document
} // namespace Qorva
