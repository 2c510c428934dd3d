// A layer style as the document model sees it: a document object with a
// priority and a disabled flag, shared with the copies of its layer.
#pragma once

#include "document/core/Scriptable.h"

namespace Qorva {
namespace Document {

// The layer-styles library derives the effects with their parameters and rendering.
class LayerEffect : public Scriptable
{
    Q_OBJECT

public:
    // Where the effect is composited; PriorityAll asks the layer's counts for every effect.
    enum ePriority
    {
        PriorityBehind = 0,
        PriorityOver = 1,
        PriorityEmboss = 2,
        PriorityAll = 3
    };

    LayerEffect() = default;
    LayerEffect(const LayerEffect& other) = default;
    ~LayerEffect() override;

    virtual ePriority Priority() const = 0;
    bool IsDisabled() const { return m_disabled; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }

private:
    bool m_disabled = false;
};

} // namespace Document
} // namespace Qorva
