// The image window's scroll bars count in hundredths of a viewport pixel, so
// that panning at any zoom moves them smoothly. These are the pure mappings
// between the virtual viewport's geometry and the two bars.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {
namespace DataView {

struct ScrollBarState
{
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    int pageStep = 0;
    int singleStep = 1;

    bool operator==(const ScrollBarState& o) const
    {
        return minimum == o.minimum && maximum == o.maximum && value == o.value && pageStep == o.pageStep &&
               singleStep == o.singleStep;
    }
};

struct ScrollBars
{
    ScrollBarState horizontal, vertical;
};

// viewportSize is the virtual viewport's size, virtImageSize the image size
// times the zoom, imageOrigin the viewport position of image point (0, 0).
// Without an image both ranges are 0 to 0.
ScrollBars ComputeScrollBars(bool hasImage, const SizeT<int>& viewportSize,
                             const SizeT<double>& virtImageSize, const PointT<double>& imageOrigin,
                             double zoom);

// The image pivot (the image point at the viewport's centre) for the bars' values.
PointT<double> PivotFromScrollValues(int horizontal, int vertical, const SizeT<int>& viewportSize,
                                     const PointT<double>& imageScale);

} // namespace DataView
} // namespace Qorva
