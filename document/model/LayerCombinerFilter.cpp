// The blend-if filter's operations: the two passes over the layer's alpha,
// one per range, each run by the tile driver with the processor of the
// content's colour space.
#include "document/model/LayerCombinerFilter.h"

#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombinerFilterKernels.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <utility>

namespace Qorva {
namespace Document {

using namespace DataStorage;

namespace Detail {
// The kernels header declares these nine instances extern, so this is the one place that emits
// their code. A sample type or colour space added to runPass needs its instance in both lists, or
// the program fails to link.
template class DP_BlendIf<-1>;
template class DP_BlendIf<-2>;
template class DP_BlendIf<-3>;
template class DP_BlendIf_RGB<-1>;
template class DP_BlendIf_RGB<-2>;
template class DP_BlendIf_RGB<-3>;
template class DP_BlendIf_CMYK<-1>;
template class DP_BlendIf_CMYK<-2>;
template class DP_BlendIf_CMYK<-3>;
} // namespace Detail

namespace {

// Holds references, so the range and the plane must outlive it; Apply builds both passes on its
// stack and uses them before returning.
struct sPass
{
    const LayerCombinerFilter::sParam& range;
    const PixelPlane& plane;
    PointT<int> offset;
};

// T must match the mask's sample type, because the processor casts the mask and every level
// channel to that one type.
template <int T>
void runPass(DataChannel& mask, const tRegion<int>& region, ColorSpace space, const sPass& pass)
{
    DataProcessingResult result;
    result.channel = &mask;
    result.region = region;
    // The mask is both result and first input, so the kernel multiplies in place. Its offset is
    // zero because region is already in mask coordinates; only the level channels are shifted.
    const DataProcessingArgument m{&mask, PointT<int>(0, 0)};
    auto in = [&](Channel id) { return DataProcessingArgument{pass.plane.channelReadOnly(id), pass.offset}; };
    switch (space) {
    // Both spaces have a single channel that serves directly as the level, so they share one
    // processor.
    case ColorSpaceGray:
    case ColorSpaceLab: {
        const Detail::DP_BlendIf<T> p(pass.range);
        DataProcessing(p, result, m, in(space == ColorSpaceGray ? ChannelGray : ChannelL), nullptr);
        break;
    }
    case ColorSpaceRGB: {
        const Detail::DP_BlendIf_RGB<T> p(pass.range);
        DataProcessing(p, result, m, in(ChannelRed), in(ChannelGreen), in(ChannelBlue), nullptr);
        break;
    }
    case ColorSpaceCMYK: {
        // Black must come last, as the kernel subtracts the mean of the other three from it: inks
        // 30, 60, 90 with Black 200 give level 140.
        const Detail::DP_BlendIf_CMYK<T> p(pass.range);
        DataProcessing(p, result, m, in(ChannelCyan), in(ChannelMagenta), in(ChannelYellow), in(ChannelBlack),
                       nullptr);
        break;
    }
    default:
        break;
    }
}

// Whether the plane holds every channel the colour space's level reads.
bool holdsLevelChannels(const PixelPlane& plane, ColorSpace space)
{
    // Keep these cases in step with runPass: a space missing here falls to the default and its
    // passes are skipped.
    switch (space) {
    case ColorSpaceGray:
        return plane.hasChannel(ChannelGray);
    case ColorSpaceLab:
        return plane.hasChannel(ChannelL);
    case ColorSpaceRGB:
        return plane.hasChannel(ChannelRed) && plane.hasChannel(ChannelGreen) &&
               plane.hasChannel(ChannelBlue);
    case ColorSpaceCMYK:
        return plane.hasChannel(ChannelCyan) && plane.hasChannel(ChannelMagenta) &&
               plane.hasChannel(ChannelYellow) && plane.hasChannel(ChannelBlack);
    default:
        return false;
    }
}

} // namespace

// Only the ranges change places; each object keeps its own reference count.
void LayerCombinerFilter::swap(LayerCombinerFilter& other)
{
    std::swap(thisLayer, other.thisLayer);
    std::swap(underlyingLayer, other.underlyingLayer);
}

void LayerCombinerFilter::SetBytes(const unsigned char* bytes)
{
    // The pointer runs on from one range to the next, so bytes 0 to 3 fill thisLayer and 4 to 7
    // underlyingLayer. The caller must supply eight.
    for (sParam* range : {&thisLayer, &underlyingLayer}) {
        range->blackLow = *bytes++;
        range->blackHigh = *bytes++;
        range->whiteLow = *bytes++;
        range->whiteHigh = *bytes++;
    }
}

void LayerCombinerFilter::GetBytes(unsigned char* bytes) const
{
    for (const sParam* range : {&thisLayer, &underlyingLayer}) {
        *bytes++ = range->blackLow;
        *bytes++ = range->blackHigh;
        *bytes++ = range->whiteLow;
        *bytes++ = range->whiteHigh;
    }
}

bool LayerCombinerFilter::IsEqualParameters(const LayerCombinerFilter* other) const
{
    // Compares stored bytes, not effect: black 200/200 and black 210/210, each with white 100/100,
    // both hide every level yet count as different.
    const auto same = [](const sParam& a, const sParam& b) {
        return a.blackLow == b.blackLow && a.blackHigh == b.blackHigh && a.whiteLow == b.whiteLow &&
               a.whiteHigh == b.whiteHigh;
    };
    return same(thisLayer, other->thisLayer) && same(underlyingLayer, other->underlyingLayer);
}

void LayerCombinerFilter::Apply(DataChannel& mask, const tRegion<int>& region, const PixelPlane& own,
                                const PointT<int>& ownOffset, const PixelPlane& underlying,
                                const PointT<int>& underlyingOffset) const
{
    // The layer's own plane decides the space for both passes, even when the content beneath uses
    // another.
    const ColorSpace space =
        own.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser).colorSpace();
    if (space != ColorSpaceGray && space != ColorSpaceRGB && space != ColorSpaceCMYK &&
        space != ColorSpaceLab)
        return;

    // The second pass reads the mask as the first left it: the factors
    // multiply, with the integer rounding of each pass.
    const sPass passes[] = {{thisLayer, own, ownOffset}, {underlyingLayer, underlying, underlyingOffset}};
    // With 8-bit samples, black 0/100 and level 50 give k = 127, so a mask of 200 becomes 100
    // after one such pass and 50 after two.
    for (const sPass& pass : passes) {
        // More than a shortcut for float content: a level of 1.2 lies above a whiteHigh of 1.0 and
        // would be hidden if the neutral range ran.
        if (pass.range.IsNeutral()) continue;
        // Content beneath that lacks the layer's colour channels gives no
        // level; the pass is skipped rather than reading a missing channel.
        if (!holdsLevelChannels(pass.plane, space)) continue;
        switch (mask.type()) {
        case ChannelTypeUInt8:
            runPass<-1>(mask, region, space, pass);
            break;
        case ChannelTypeUInt16:
            runPass<-2>(mask, region, space, pass);
            break;
        case ChannelTypeFloat:
            runPass<-3>(mask, region, space, pass);
            break;
        default:
            break;
        }
    }
}

} // namespace Document
} // namespace Qorva
