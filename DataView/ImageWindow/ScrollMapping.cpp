// Scroll bar ranges and values in hundredths of a viewport pixel.
#include "DataView/ImageWindow/ScrollMapping.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace DataView {

// Converts between the virtual viewport's geometry and the scroll bars: ComputeScrollBars derives
// the state of both bars, and PivotFromScrollValues turns bar values back into the image point at
// the viewport's centre.
ScrollBars ComputeScrollBars(bool hasImage, const SizeT<int>& viewportSize,
                             const SizeT<double>& virtImageSize, const PointT<double>& imageOrigin,
                             double zoom)
{
    ScrollBars bars;
    if (!hasImage) return bars;
    // std::lround rounds half away from zero.
    const long iw = std::lround(100.0 * virtImageSize.width);
    const long ih = std::lround(100.0 * virtImageSize.height);
    // Scrolling right moves the image left, so the value is the negated origin: -120.5 becomes
    // 12050.
    const long x = std::lround(-100.0 * imageOrigin.x);
    const long y = std::lround(-100.0 * imageOrigin.y);
    // One step is one image pixel, but at least 1 so that the bar still moves at tiny zooms.
    const int step = int(std::max(std::lround(100.0 * zoom), 1L));
    const long w = 100L * viewportSize.width, h = 100L * viewportSize.height;
    bars.horizontal = ScrollBarState{0, int(std::max(iw - w, 0L)), int(std::max(x, 0L)), int(w), step};
    bars.vertical = ScrollBarState{0, int(std::max(ih - h, 0L)), int(std::max(y, 0L)), int(h), step};
    return bars;
}

PointT<double> PivotFromScrollValues(int horizontal, int vertical, const SizeT<int>& viewportSize,
                                     const PointT<double>& imageScale)
{
    // Neither part of imageScale may be 0. Value 12050, width 500 and scale 2 give (120.5 + 250) /
    // 2 = 185.25.
    return PointT<double>((horizontal / 100.0 + viewportSize.width * 0.5) / imageScale.x,
                          (vertical / 100.0 + viewportSize.height * 0.5) / imageScale.y);
}

} // namespace DataView
} // namespace Qorva
