// The layer kind that holds pixels: the one file readers create for image
// data, the retouching filter writes into, and merging produces.
#pragma once

#include "document/model/Layer.h"

namespace Qorva {
namespace Document {

// Holds one reference to its plane, shared copy-on-write with the layer's
// copies; the plane's pixel (0, 0) sits at the layer's offset.
class RasterLayer : public Layer
{
    Q_OBJECT

public:
    using PlanePtr = SharedPtr<DataStorage::PixelPlane>;

    RasterLayer();
    // Shares the plane.
    RasterLayer(const RasterLayer& other);
    ~RasterLayer() override;

    Scriptable* Clone() const override;
    eLayerType LayerType() const override { return LayerTypeRaster; }
    std::uint32_t LayerCaps() const override
    {
        return CapsAlphaWorkingChannel | CapsCarried02 | CapsCarried08;
    }
    // The bounds of the non-zero alpha; empty for a plane without Alpha.
    void DoOpacityBounds(const RectT<int>* dirty = nullptr) const override;
    // The shared empty plane while the layer has none.
    const DataStorage::PixelPlane& RasterPlane() const override;
    // Multiplies the mask into the alpha (an opaque one is added first when
    // the plane has none); a plane shared with another layer is copied first.
    void ApplyMask() override;
    void Accept(LayerVisitor* visitor) const override;
    // Re-places the plane so that it holds the moved data and the document
    // (or only the document with CropToDocument); exactly Fast moves the offset.
    void Translate(const PointT<int>& delta, const SizeT<int>& documentSize,
                   eXFormStrategy strategy) override;
    // Resamples source's plane through form into a plane placed like a move's.
    void Transform(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                   eXFormStrategy strategy) override;
    // The base normalisation, then the plane re-placed against the document
    // and converted to its channels, sample type and profile.
    void InitValidation(const DocumentData* document) const override;

    const PlanePtr& plane() const { return m_plane; }
    // Marks the bounds dirty and hands out the field; the caller takes the
    // plane for writing through the pointer's data() before changing pixels.
    PlanePtr& rwPlane();
    // A plane of width or height 0 or less leaves the layer without one.
    void SetPlane(const PlanePtr& plane);

    void swap(RasterLayer& other);

protected:
    DataStorage::PixelPlane* rwRasterPlane() override;

private:
    PlanePtr m_plane;
};

} // namespace Document
} // namespace Qorva
