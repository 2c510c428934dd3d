// The colour-managed copies: a converter from the bridge for the colour
// channels, the same-format channel-set copy for the rest (or for all
// channels when nothing is to be converted).
#include "color/bridge/ColorManagedCopy.h"

#include "color/bridge/ConvertingTransfers.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cManagerCMM_XForm.h"
#include "color/planes/ContainerAccess.h"
#include "color/planes/ContainerCopy.h"
#include "pixels/core/PixelFormat.h"

namespace Qorva {
namespace DataStorage {

namespace {

PixelFormat ColourFormat(const PixelPlane& c)
{
    return c.pixelFormat(ChannelFilterColor);
}
PixelFormat ColourFormat(const PyramidLevel& c)
{
    return c.pixelFormat(ChannelFilterColor);
}
PixelFormat ColourFormat(const DataPyramid& c)
{
    // Level 0 speaks for the whole pyramid. A pyramid without levels yields an empty format here
    // and an empty set in Channels, so nothing is left over for the plain copy.
    return c.levelCount() > 0 ? c.level(0).pixelFormat(ChannelFilterColor) : PixelFormat();
}

ChannelSet Channels(const PixelPlane& c, int filter)
{
    return c.channelSet(filter);
}
ChannelSet Channels(const PyramidLevel& c, int filter)
{
    return c.channelSet(filter);
}
ChannelSet Channels(const DataPyramid& c, int filter)
{
    return c.levelCount() > 0 ? c.level(0).channelSet(filter) : ChannelSet();
}

// Planes hold user channels; levels and pyramids do not.
int AllChannels(const PixelPlane&)
{
    return 7;
}
template <class C> int AllChannels(const C&)
{
    return 3;
}

// Copies the colour channels through a converter and the rest unchanged, in two passes over the
// same area. One body serves rectangles and regions, as Geometry is only handed on to the copy
// overloads.
template <class T, class S, class Geometry>
void managedCopy(T& target, const S& source, const Geometry& area, const PointT<int>& point)
{
    // The formats describe the colour channels only, so extra and user channels never reach the
    // converter. The profiles come from the containers themselves.
    const CMM::cProcessing::ptr_t converter =
        GetProcessingCMM(ColourFormat(source), ContainerAccess<S>::profile(source), ColourFormat(target),
                         ContainerAccess<T>::profile(target), -1, -1, DefaultXFormFlags());
    ChannelSet rest;
    if (converter) {
        copy(target, source, converter.get(), area, point);
        // Colour has to stay out of this set, or the second pass would overwrite the converted
        // colours with the raw source samples.
        rest = Channels(source, ChannelFilterExtra | ChannelFilterUser);
    } else {
        // Without a converter the samples of all channels, colour included, are copied as they
        // are.
        rest = Channels(source, AllChannels(source));
    }
    // A source with colour channels only leaves nothing for this pass once they have been
    // converted.
    if (rest.count > 0) copy(target, source, rest, area, point);
}

} // namespace

// Each use defines two public overloads for one pair of containers, one for a rectangle and one
// for a region. They differ from the copies called inside managedCopy by having no converter or
// channel set argument, so those calls do not come back here.
#define LARKFEN_MANAGED_COPY(T, S)                                                                           \
    void copy(T& target, const S& source, const RectT<int>& rect, const PointT<int>& point)                  \
    {                                                                                                        \
        managedCopy(target, source, rect, point);                                                            \
    }                                                                                                        \
    void copy(T& target, const S& source, const tRegion<int>& region, const PointT<int>& point)              \
    {                                                                                                        \
        managedCopy(target, source, region, point);                                                          \
    }

// The first name is the target and the second the source. Each pair relies on ColourFormat,
// Channels and ContainerAccess accepting both types, so a new container type needs these before it
// can be listed.
LARKFEN_MANAGED_COPY(PixelPlane, PixelPlane)
LARKFEN_MANAGED_COPY(PixelPlane, PyramidLevel)
LARKFEN_MANAGED_COPY(PixelPlane, DataPyramid)
LARKFEN_MANAGED_COPY(PyramidLevel, PixelPlane)
LARKFEN_MANAGED_COPY(PyramidLevel, PyramidLevel)
LARKFEN_MANAGED_COPY(DataPyramid, PixelPlane)
LARKFEN_MANAGED_COPY(DataPyramid, PyramidLevel)
LARKFEN_MANAGED_COPY(DataPyramid, DataPyramid)
#undef LARKFEN_MANAGED_COPY

} // namespace DataStorage
} // namespace Qorva
