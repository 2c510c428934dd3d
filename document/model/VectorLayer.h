// The layer kind that has no content of its own in this system: no pixels,
// no shapes, empty bounds; it keeps its place, mask and blend settings.
#pragma once

#include "document/model/Layer.h"

namespace Qorva {
namespace Document {

class VectorLayer : public Layer
{
    Q_OBJECT

public:
    VectorLayer();
    VectorLayer(const VectorLayer& other) = default;
    ~VectorLayer() override;

    Scriptable* Clone() const override;
    eLayerType LayerType() const override { return LayerTypeVector; }
    std::uint32_t LayerCaps() const override { return CapsCarried02 | CapsRasterize; }
    // Always empty and current.
    void DoOpacityBounds(const RectT<int>* dirty = nullptr) const override;
    // One empty plane shared by all vector layers.
    const DataStorage::PixelPlane& RasterPlane() const override;
    void Accept(LayerVisitor* visitor) const override;

    void swap(VectorLayer& other) { Layer::swap(other); }
};

} // namespace Document
} // namespace Qorva
