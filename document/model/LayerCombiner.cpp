// The layer combiner's settings and its mode routines: each routine asks a
// blend factory for one processor and runs it in place over the destination's
// colour channels with the four-input tile driver, then forms the alpha union.
#include "document/model/LayerCombiner.h"

#include "blend/modes/BlendModeFactories.h"
#include "blend/normal/DataProcessing_blend.h"
#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombinerModes.h"
#include "document/model/PropertyPanels.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <QtGlobal>

#include <algorithm>

namespace Qorva {
namespace Document {

using namespace DataStorage;

namespace Detail {

sModeFactory ModeFactory(int mode, bool cmyk)
{
    switch (mode) {
    case LayerCombiner::Darken:
        return cmyk ? sModeFactory{&GetDataProcessing_lighten, "GetDataProcessing_lighten", false}
                    : sModeFactory{&GetDataProcessing_darken, "GetDataProcessing_darken", false};
    case LayerCombiner::Multiply:
        return cmyk ? sModeFactory{&GetDataProcessing_screen, "GetDataProcessing_screen", false}
                    : sModeFactory{&GetDataProcessing_multiply, "GetDataProcessing_multiply", false};
    case LayerCombiner::ColorBurn:
        return cmyk ? sModeFactory{&GetDataProcessing_color_dodge, "GetDataProcessing_color_dodge", false}
                    : sModeFactory{&GetDataProcessing_color_burn, "GetDataProcessing_color_burn", false};
    case LayerCombiner::Lighten:
        return cmyk ? sModeFactory{&GetDataProcessing_darken, "GetDataProcessing_darken", false}
                    : sModeFactory{&GetDataProcessing_lighten, "GetDataProcessing_lighten", false};
    case LayerCombiner::Screen:
        return cmyk ? sModeFactory{&GetDataProcessing_multiply, "GetDataProcessing_multiply", false}
                    : sModeFactory{&GetDataProcessing_screen, "GetDataProcessing_screen", false};
    case LayerCombiner::ColorDodge:
        return cmyk ? sModeFactory{&GetDataProcessing_color_burn, "GetDataProcessing_color_burn", false}
                    : sModeFactory{&GetDataProcessing_color_dodge, "GetDataProcessing_color_dodge", false};
    case LayerCombiner::LinearDodge:
        return {&GetDataProcessing_plus, "GetDataProcessing_plus", cmyk};
    case LayerCombiner::Overlay:
        return {&GetDataProcessing_overlay, "GetDataProcessing_overlay", false};
    case LayerCombiner::SoftLight:
        return {&GetDataProcessing_soft_light, "GetDataProcessing_soft_light", false};
    case LayerCombiner::HardLight:
        return {&GetDataProcessing_hard_light, "GetDataProcessing_hard_light", false};
    case LayerCombiner::Difference:
        return {&GetDataProcessing_difference, "GetDataProcessing_difference", cmyk};
    case LayerCombiner::Exclusion:
        return {&GetDataProcessing_exclusion, "GetDataProcessing_exclusion", cmyk};
    case LayerCombiner::Subtract:
        return {&GetDataProcessing_subtract, "GetDataProcessing_subtract", cmyk};
    case LayerCombiner::Divide:
        return {&GetDataProcessing_divide, "GetDataProcessing_divide", cmyk};
    default:
        return {&GetDataProcessing_blend, "GetDataProcessing_blend", false};
    }
}

} // namespace Detail

namespace {

// What every routine checks before it makes processors: the Alpha channel it
// writes and the source coverage it reads. Returns the destination alpha.
const DataChannel* checkedAlphas(const PixelPlane& dst, const DataChannel* srcAlpha, int mode)
{
    const DataChannel* dstAlpha = dst.channelReadOnly(ChannelAlpha);
    if (!dstAlpha) {
        qCritical(
            "LayerCombiner: blend mode %d needs a destination with an Alpha channel; nothing composited\n",
            mode);
        return nullptr;
    }
    if (!srcAlpha) {
        qCritical("LayerCombiner: blend mode %d needs the source alpha channel; nothing composited\n", mode);
        return nullptr;
    }
    return dstAlpha;
}

// The colour ids of `channels` that both planes hold, in ascending order. The
// walk ends at the first extra channel both hold: only colour is blended by
// the mode's processor, alpha has its own union.
template <class F>
void forEachColourChannel(const PixelPlane& dst, const PixelPlane& src, const ChannelSet& channels, F&& f)
{
    for (const Channel id : channels) {
        if (!dst.hasChannel(id) || !src.hasChannel(id)) continue;
        if (!isColorChannel(id)) break;
        f(id);
    }
}

// Alpha union ab + c·as − ab·c·as into the destination alpha; runs only when
// the channel set asks for Alpha. The processor is made beforehand by the
// caller so that a missing one writes nothing at all.
void alphaUnion(const BaseDataProcessing& p, DataChannel* dstAlpha, const tRegion<int>& region,
                const DataProcessingArgument& backdropAlpha, const DataProcessingArgument& sourceAlpha)
{
    DataProcessingResult result;
    result.channel = dstAlpha;
    result.region = region;
    DataProcessing(p, result, backdropAlpha, sourceAlpha, nullptr);
}

SmartPtr<BaseDataProcessing> alphaUnionProcessor(const ChannelSet& channels, int dstAlphaType,
                                                 int srcAlphaType, float coeff)
{
    if (!channels.flags[ChannelAlpha]) return SmartPtr<BaseDataProcessing>();
    SmartPtr<BaseDataProcessing> p = GetDataProcessing_alpha_blend(dstAlphaType, dstAlphaType, srcAlphaType);
    if (p) p->SetMasterCoeff(coeff);
    return p;
}

// The routine of every mode but Dissolve: one processor from the mode's
// factory blends each colour channel in place against the destination alpha
// as it was before the call; the alpha union comes last.
template <int Mode>
void blendRoutine(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src,
                  const PointT<int>& srcOffset, const ChannelSet& channels, const DataChannel* srcAlpha,
                  bool alphaFollowsSource, float opacity)
{
    const DataChannel* dstAlphaRead = checkedAlphas(dst, srcAlpha, Mode);
    if (!dstAlphaRead) return;
    const bool cmyk =
        dst.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser).incompleteColorSpace() ==
        ColorSpaceCMYK;
    const Detail::sModeFactory mf = Detail::ModeFactory(Mode, cmyk);
    const int dstType = dst.colorChannelType();
    const int dstAlphaType = dstAlphaRead->type();
    const int srcType = src.colorChannelType();
    const int srcAlphaType = srcAlpha->type();

    const SmartPtr<BaseDataProcessing> p = mf.factory(dstType, dstType, dstAlphaType, srcType, srcAlphaType);
    if (!p) {
        qCritical(
            "LayerCombiner: blend mode %d has no processor from %s for the types ( %d, %d, %d, %d, %d ); "
            "nothing composited\n",
            Mode, mf.name, dstType, dstType, dstAlphaType, srcType, srcAlphaType);
        return;
    }
    p->SetMasterCoeff(opacity);
    p->invertColors = mf.complement;
    const SmartPtr<BaseDataProcessing> alpha =
        alphaUnionProcessor(channels, dstAlphaType, srcAlphaType, opacity);
    if (channels.flags[ChannelAlpha] && !alpha) {
        qCritical("LayerCombiner: blend mode %d has no alpha union for the types ( %d, %d, %d ); nothing "
                  "composited\n",
                  Mode, dstAlphaType, dstAlphaType, srcAlphaType);
        return;
    }

    DataChannel* dstAlpha = dst.channelReadWrite(ChannelAlpha);
    DataProcessingArgument backdropAlpha{dstAlpha, PointT<int>(0, 0)};
    DataProcessingArgument sourceAlpha{srcAlpha, alphaFollowsSource ? srcOffset : PointT<int>(0, 0)};
    forEachColourChannel(dst, src, channels, [&](Channel id) {
        DataChannel* d = dst.channelReadWrite(id);
        DataProcessingResult result;
        result.channel = d;
        result.region = region;
        DataProcessing(*p, result, DataProcessingArgument{d, PointT<int>(0, 0)}, backdropAlpha,
                       DataProcessingArgument{src.channelReadOnly(id), srcOffset}, sourceAlpha, nullptr);
    });
    if (alpha) alphaUnion(*alpha, dstAlpha, region, backdropAlpha, sourceAlpha);
}

// Dissolve: the caller has already turned the source alpha into the dissolve
// pattern (which carries the opacity), so the colour is copied wherever the
// pattern is set and the alpha union runs at full strength.
void dissolveRoutine(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src,
                     const PointT<int>& srcOffset, const ChannelSet& channels, const DataChannel* srcAlpha,
                     bool alphaFollowsSource, float)
{
    const DataChannel* dstAlphaRead = checkedAlphas(dst, srcAlpha, LayerCombiner::Dissolve);
    if (!dstAlphaRead) return;
    const int dstType = dst.colorChannelType();
    const int dstAlphaType = dstAlphaRead->type();
    const int srcType = src.colorChannelType();
    const int srcAlphaType = srcAlpha->type();

    const SmartPtr<BaseDataProcessing> p = GetDataProcessing_copy_not_zero(dstType, srcType, srcAlphaType);
    if (!p) {
        qCritical(
            "LayerCombiner: blend mode %d has no processor from GetDataProcessing_copy_not_zero for the "
            "types ( %d, %d, %d ); nothing composited\n",
            int(LayerCombiner::Dissolve), dstType, srcType, srcAlphaType);
        return;
    }
    const SmartPtr<BaseDataProcessing> alpha =
        alphaUnionProcessor(channels, dstAlphaType, srcAlphaType, 1.0f);
    if (channels.flags[ChannelAlpha] && !alpha) {
        qCritical("LayerCombiner: blend mode %d has no alpha union for the types ( %d, %d, %d ); nothing "
                  "composited\n",
                  int(LayerCombiner::Dissolve), dstAlphaType, dstAlphaType, srcAlphaType);
        return;
    }

    DataChannel* dstAlpha = dst.channelReadWrite(ChannelAlpha);
    DataProcessingArgument sourceAlpha{srcAlpha, alphaFollowsSource ? srcOffset : PointT<int>(0, 0)};
    forEachColourChannel(dst, src, channels, [&](Channel id) {
        DataProcessingResult result;
        result.channel = dst.channelReadWrite(id);
        result.region = region;
        DataProcessing(*p, result, DataProcessingArgument{src.channelReadOnly(id), srcOffset}, sourceAlpha,
                       nullptr);
    });
    if (alpha)
        alphaUnion(*alpha, dstAlpha, region, DataProcessingArgument{dstAlpha, PointT<int>(0, 0)},
                   sourceAlpha);
}

LayerCombiner::BlendFunction routineFor(int mode)
{
    switch (mode) {
    case LayerCombiner::PassThrough:
        return nullptr;
    case LayerCombiner::Dissolve:
        return &dissolveRoutine;
    case LayerCombiner::Darken:
        return &blendRoutine<LayerCombiner::Darken>;
    case LayerCombiner::Multiply:
        return &blendRoutine<LayerCombiner::Multiply>;
    case LayerCombiner::ColorBurn:
        return &blendRoutine<LayerCombiner::ColorBurn>;
    case LayerCombiner::Lighten:
        return &blendRoutine<LayerCombiner::Lighten>;
    case LayerCombiner::Screen:
        return &blendRoutine<LayerCombiner::Screen>;
    case LayerCombiner::ColorDodge:
        return &blendRoutine<LayerCombiner::ColorDodge>;
    case LayerCombiner::LinearDodge:
        return &blendRoutine<LayerCombiner::LinearDodge>;
    case LayerCombiner::Overlay:
        return &blendRoutine<LayerCombiner::Overlay>;
    case LayerCombiner::SoftLight:
        return &blendRoutine<LayerCombiner::SoftLight>;
    case LayerCombiner::HardLight:
        return &blendRoutine<LayerCombiner::HardLight>;
    case LayerCombiner::Difference:
        return &blendRoutine<LayerCombiner::Difference>;
    case LayerCombiner::Exclusion:
        return &blendRoutine<LayerCombiner::Exclusion>;
    case LayerCombiner::Subtract:
        return &blendRoutine<LayerCombiner::Subtract>;
    case LayerCombiner::Divide:
        return &blendRoutine<LayerCombiner::Divide>;
    default:
        // Normal, and values outside the table that a file may carry.
        return &blendRoutine<LayerCombiner::Normal>;
    }
}

} // namespace

LayerCombiner::LayerCombiner() : blendFunction(routineFor(Normal)) {}

LayerCombiner::LayerCombiner(const LayerCombiner& other)
    : Scriptable(other), opacity(other.opacity), mode(other.mode), blendFunction(other.blendFunction)
{
}

Scriptable* LayerCombiner::Clone() const
{
    return new LayerCombiner(*this);
}

QWidget* LayerCombiner::MakePropertyUI(const void* context) const
{
    return PropertyPanels::MakeCombiner(static_cast<const Layer*>(context));
}

void LayerCombiner::SetMode(eMode m)
{
    if (m == mode) return;
    mode = m;
    blendFunction = routineFor(m);
}

void LayerCombiner::SetOpacityCoeff(float c)
{
    // Written as a test for "at least 0" so that NaN, which file readers may
    // pass on, is stored as 0 rather than blended with.
    opacity = c >= 0.0f ? std::min(c, 1.0f) : 0.0f;
}

bool LayerCombiner::IsEqualParameters(const LayerCombiner* other) const
{
    return mode == other->mode && opacity == other->opacity;
}

void LayerCombiner::swap(LayerCombiner& other)
{
    std::swap(opacity, other.opacity);
    std::swap(mode, other.mode);
    std::swap(blendFunction, other.blendFunction);
}

void LayerCombiner::Apply(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src,
                          const PointT<int>& srcOffset, const ChannelSet& channels,
                          const DataChannel* srcAlpha, bool alphaFollowsSource) const
{
    if (!blendFunction) return;
    blendFunction(dst, region, src, srcOffset, channels, srcAlpha, alphaFollowsSource, opacity);
}

} // namespace Document
} // namespace Qorva
