// The layer kind without pixels that applies one adjustment to the image
// composed below it.
#pragma once

#include "document/model/Layer.h"

namespace Qorva {
namespace Document {

// Holds one reference to its effect, shared with the layer's copies.
class AdjustLayer : public Layer
{
    Q_OBJECT

public:
    AdjustLayer();
    // Shares the effect.
    AdjustLayer(const AdjustLayer& other);
    ~AdjustLayer() override;

    Scriptable* Clone() const override;
    eLayerType LayerType() const override { return LayerTypeAdjust; }
    std::uint32_t LayerCaps() const override { return 0; }
    // An adjustment keeps its place when the layers around it move.
    void Translate(const PointT<int>& delta, const SizeT<int>& documentSize,
                   eXFormStrategy strategy) override;
    // Always empty and current.
    void DoOpacityBounds(const RectT<int>* dirty = nullptr) const override;
    void Accept(LayerVisitor* visitor) const override;

    const shared_ptr<LayerEffect>& adjustEffect() const { return m_effect; }
    // The field for writing; the caller takes the effect through its data().
    shared_ptr<LayerEffect>& rwAdjustEffect() { return m_effect; }
    // The bounds stay as they are.
    void SetAdjustEffect(const shared_ptr<LayerEffect>& effect) { m_effect = effect; }

    void swap(AdjustLayer& other);

private:
    shared_ptr<LayerEffect> m_effect;
};

} // namespace Document
} // namespace Qorva
