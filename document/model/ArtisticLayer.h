// The layer kind that shows painted strokes with relief over an optional
// flat or two-colour background embossed with a canvas texture. What it shows
// is rendered into an ordinary plane, so that compositing, bounds and writers
// treat it like pixels, while the paint it was rendered from moves with it.
#pragma once

#include "color/bridge/ColorExchange.h"
#include "color/planes/PixelPlane.h"
#include "document/model/Layer.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/SharedPtr.h"
#include "pixels/store/DataChannel.h"
#include "raster/transform/tAffineTransform.h"

#include <QFlags>

#include <cstdint>

namespace Qorva {
namespace Document {

// Sets bit in flags when on, clears it otherwise.
template <class E> void SetEnumFlag(QFlags<E>& flags, E bit, bool on)
{
    flags = on ? (flags | bit) : (flags & ~QFlags<E>(bit));
}

class ArtisticLayer : public Layer
{
    Q_OBJECT

public:
    // Everything the layer shows, shared between document versions and
    // copied on write. The rasters are shared by the copies too and replaced
    // or cloned by the first writer. Nothing here is locked: a holder is
    // written only by the one owner that made it private.
    struct sDataHolder : public RefCounted<MultiThreadedLocks>
    {
        enum eBackTypeFlag : std::uint32_t
        {
            eBackTexture = 1, // emboss the canvas texture
            eBackColor = 2    // paint the colour background
        };
        using eBackType = QFlags<eBackTypeFlag>;
        using PlanePtr = SharedPtr<DataStorage::PixelPlane>;
        using ChannelPtr = SharedPtr<DataStorage::DataChannel>;

        sDataHolder();
        // Copies the visual plane (sharing its tiles), the scalars and the
        // colours, and shares the texture and the three paint rasters.
        sDataHolder(const sDataHolder& other);
        ~sDataHolder() override;

        void swap(sDataHolder& other);

        // Renders rect (layer coordinates) into target, an 8-bit RGBA plane
        // of the visual plane's size or null for a temporary one, and copies
        // rect of it into the visual plane. Within the 64-aligned hull of rect
        // target receives the background.
        void UpdateRasterPlane(const RectT<int>& rect, DataStorage::PixelPlane* target);
        // Re-frames the paint for a move: rect of the old rasters lands at
        // point of new ones of size; an empty size drops the paint.
        void UpdateInternal(const SizeT<int>& size, const RectT<int>& rect, const PointT<int>& point);
        // Builds the paint as source's paint resampled (bicubic) over rect of
        // rasters of size; matrix maps new raster coordinates to source ones.
        // An empty size drops the paint. strategy is not consulted.
        void UpdateInternal(const sDataHolder* source, const SizeT<int>& size, const RectT<int>& rect,
                            const tAffineTransform<double>& matrix, eXFormStrategy strategy);
        // Erases all paint; rasters shared with another holder are cloned first.
        void ClearPaint();

        DataStorage::PixelPlane visualPlane;
        eBackType backType;
        float textureScale = 1.0f;
        float textureRough = 0.0f;
        ChannelPtr textureBump;
        float colorOpacity = 1.0f;
        DataStorage::ColorExchange backColor1;
        DataStorage::ColorExchange backColor2;
        float colorTrans = 0.5f;
        PlanePtr paintColor;
        ChannelPtr paintBump;
        ChannelPtr paintDamp;

    private:
        sDataHolder& operator=(const sDataHolder&) = delete;
    };

    using HolderPtr = SharedPtr<sDataHolder>;

    ArtisticLayer();
    // Shares the holder.
    ArtisticLayer(const ArtisticLayer& other);
    ~ArtisticLayer() override;

    Scriptable* Clone() const override;
    // The background panel, when the widget library has registered it.
    QWidget* MakePropertyUI(const void* context) const override;
    eLayerType LayerType() const override { return LayerTypeArtistic; }
    std::uint32_t LayerCaps() const override { return CapsCarried02 | CapsRasterize; }
    // Re-places the visual plane and re-frames the paint with it; exactly
    // Fast moves the offset only.
    void Translate(const PointT<int>& delta, const SizeT<int>& documentSize,
                   eXFormStrategy strategy) override;
    // Fast interpolates source's pixels and leaves the paint; otherwise the
    // paint is resampled and rendered anew.
    void Transform(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                   eXFormStrategy strategy) override;
    void DoOpacityBounds(const RectT<int>* dirty = nullptr) const override;
    // The shared empty plane while the layer has no holder.
    const DataStorage::PixelPlane& RasterPlane() const override;
    void Accept(LayerVisitor* visitor) const override;
    // The base normalisation, then the visual plane re-placed against the
    // document and converted to its channels, sample type and profile.
    void InitValidation(const DocumentData* document) const override;

    const HolderPtr& dataHolder() const { return m_holder; }
    // Marks the bounds dirty and hands out the field; the caller writes
    // through its data(), which copies a shared holder first.
    HolderPtr& rwDataHolder();
    void SetDataHolder(const HolderPtr& holder);

    void swap(ArtisticLayer& other);

protected:
    DataStorage::PixelPlane* rwRasterPlane() override;

private:
    HolderPtr m_holder;
};

} // namespace Document
} // namespace Qorva
