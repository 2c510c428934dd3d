// A layer's blend settings: its blend mode, its opacity and the routine that
// composites the layer's pixels into the picture beneath it. Layers hold one
// behind the document's copy-on-write pointer; the compositing calls Apply.
#pragma once

#include "document/core/Scriptable.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"

namespace Qorva {
namespace DataStorage {
class ChannelSet;
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace Document {

// Owns nothing but three values that always agree: the mode, the opacity and
// the routine derived from the mode. Never changed while shared (writers take
// a copy through the document's pointer first), so Apply needs no lock.
class LayerCombiner : public Scriptable
{
    Q_OBJECT

public:
    // The values documents store for a layer's mode and combo boxes carry as
    // item data; the gaps are part of the stored format.
    enum eMode : int
    {
        PassThrough = 1,
        Normal = 2,
        Dissolve = 3,
        Darken = 10,
        Multiply = 11,
        ColorBurn = 12,
        Lighten = 20,
        Screen = 21,
        ColorDodge = 22,
        LinearDodge = 23,
        Overlay = 30,
        SoftLight = 31,
        HardLight = 32,
        Difference = 40,
        Exclusion = 41,
        Subtract = 42,
        Divide = 43,
    };

    // The routine of one mode: destination (written in place), region of the
    // destination, source, source offset, channels, source alpha, whether that
    // alpha lies at the source offset, opacity.
    using BlendFunction = void (*)(DataStorage::PixelPlane& dst, const tRegion<int>& region,
                                   const DataStorage::PixelPlane& src, const PointT<int>& srcOffset,
                                   const DataStorage::ChannelSet& channels,
                                   const DataStorage::DataChannel* srcAlpha, bool alphaFollowsSource,
                                   float opacity);

    LayerCombiner();
    LayerCombiner(const LayerCombiner& other);
    ~LayerCombiner() override;

    Scriptable* Clone() const override;
    // The blend panel of the layer that context points to (a `Layer const*`
    // holding this combiner, or a layer without one), when the widget library
    // has registered it; null without a layer.
    QWidget* MakePropertyUI(const void* context) const override;

    // Any value is stored; values outside the table composite as Normal and
    // Pass Through composites nothing (the group's children blend directly).
    void SetMode(eMode mode);
    // Kept in [0, 1]; a value that is not a number counts as 0.
    void SetOpacityCoeff(float opacity);

    eMode Mode() const { return mode; }
    float Opacity() const { return opacity; }
    BlendFunction Function() const { return blendFunction; }

    // Mode and opacity only: whether two layers render alike.
    bool IsEqualParameters(const LayerCombiner* other) const;
    // Exchanges the blend settings; the document-object part stays.
    void swap(LayerCombiner& other);

    // Composites src (placed at srcOffset) into dst over region, for the colour
    // channels of `channels` and, when the set holds Alpha, the alpha union.
    // dst must hold an Alpha channel of its colour channels' sample type and
    // srcAlpha must be given; otherwise, and when the mode has no processor for
    // the sample types, nothing is written and one critical line is logged.
    virtual void Apply(DataStorage::PixelPlane& dst, const tRegion<int>& region,
                       const DataStorage::PixelPlane& src, const PointT<int>& srcOffset,
                       const DataStorage::ChannelSet& channels, const DataStorage::DataChannel* srcAlpha,
                       bool alphaFollowsSource) const;

private:
    LayerCombiner& operator=(const LayerCombiner&) = delete;

    float opacity = 1.0f;
    eMode mode = Normal;
    BlendFunction blendFunction;
};

} // namespace Document
} // namespace Qorva
