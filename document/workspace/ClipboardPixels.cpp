// Channel steps of copy and paste over the processing framework.
#include "document/workspace/ClipboardPixels.h"

#include "pixels/core/ChannelTypes.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"
#include "pixels/tileutils/MirroredCopy.h"

#include <cstdint>

namespace Qorva {
namespace Document {
namespace Detail {

using DataStorage::DataChannel;

namespace {

// The part of target that a channel of size placed at offset covers.
RectT<int> overlap(const DataChannel& target, const SizeT<int>& size, const PointT<int>& offset)
{
    // The rectangle is given by its left, top, right and bottom edges, and the intersection cuts
    // off what lies outside the target. With target bounds of (0, 0, 100, 80), a 30 × 30 channel
    // at (90, -10) spans (90, -10, 120, 20) and leaves (90, 0, 100, 20).
    return target.bounds() & RectT<int>(offset.x, offset.y, offset.x + size.width, offset.y + size.height);
}

// Stores only the pointer, so the channel has to outlive the processing call that uses the
// argument.
DataStorage::DataProcessingArgument argument(const DataChannel* channel, const PointT<int>& offset)
{
    DataStorage::DataProcessingArgument a;
    a.channel = channel;
    a.offset = offset;
    return a;
}

} // namespace

void FillOpaque(DataChannel& channel, const RectT<int>& rect)
{
    DataStorage::fillOpaque(channel, rect);
}

void FillOpaque(DataChannel& channel)
{
    // Passes the channel's own bounds, so the whole channel becomes opaque.
    FillOpaque(channel, channel.bounds());
}

void MultiplyBy(DataChannel& target, const DataChannel& factor, const PointT<int>& offset)
{
    const RectT<int> r = overlap(target, factor.size(), offset);
    // Without an overlap there is nothing to process and the target keeps its values.
    if (r.isEmpty()) return;
    // The processing is picked by sample types in the order result, first operand, second operand.
    // The target is both result and first operand, so the product is formed in place.
    const DataStorage::DataProcessingPtr multiply =
        DataStorage::GetDataProcessing_mul(target.type(), target.type(), factor.type());
    if (!multiply) return;
    DataStorage::DataProcessingResult result;
    result.channel = &target;
    result.region.Include(r);
    // The target is read at (0, 0) because the region is in its own coordinates; only the factor
    // is shifted.
    DataStorage::DataProcessing(*multiply, result, argument(&target, PointT<int>(0, 0)),
                                argument(&factor, offset), nullptr);
}

// Same course as MultiplyBy with the factor inverted: where the factor is at full value the target
// becomes 0, where it is 0 the target is kept.
void MultiplyByComplement(DataChannel& target, const DataChannel& factor, const PointT<int>& offset)
{
    const RectT<int> r = overlap(target, factor.size(), offset);
    if (r.isEmpty()) return;
    const DataStorage::DataProcessingPtr clear =
        DataStorage::GetDataProcessing_invert_mul(target.type(), target.type(), factor.type());
    if (!clear) return;
    DataStorage::DataProcessingResult result;
    result.channel = &target;
    result.region.Include(r);
    DataStorage::DataProcessing(*clear, result, argument(&target, PointT<int>(0, 0)),
                                argument(&factor, offset), nullptr);
}

void BlendBy(DataChannel& target, const DataChannel& source, const DataChannel& weight,
             const PointT<int>& offset)
{
    // Source and weight may differ in size, and both are read for each blended element, so the
    // region is limited to where the two of them cover the target.
    const RectT<int> r = overlap(target, source.size(), offset) & overlap(target, weight.size(), offset);
    if (r.isEmpty()) return;
    const DataStorage::DataProcessingPtr blend =
        DataStorage::GetDataProcessing_ipol3(target.type(), target.type(), source.type(), weight.type());
    if (!blend) return;
    // At a master coefficient of 1 the weight channel alone decides how far the target moves
    // towards the source.
    blend->SetMasterCoeff(1.0f);
    DataStorage::DataProcessingResult result;
    result.channel = &target;
    result.region.Include(r);
    DataStorage::DataProcessing(*blend, result, argument(&target, PointT<int>(0, 0)),
                                argument(&source, offset), argument(&weight, offset), nullptr);
}

void CopyInto(DataChannel& target, const DataChannel& source, const PointT<int>& offset)
{
    if (source.type() == target.type()) {
        target.copy(source, source.bounds(), offset);
        return;
    }
    // The temporary has the source's size and differs only in sample type, so the same offset
    // applies to it.
    const DataChannel converted(source, target.type());
    target.copy(converted, converted.bounds(), offset);
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
