// The zoom factor of the image view with its fixed ladder of 21 zoom steps, the
// zoom limits, and the mapping between a factor and a zoom slider's position.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {

// A plain value: one factor, screen pixels per image pixel (1 is 100%).
class ImageScale
{
public:
    ImageScale() = default;
    explicit ImageScale(double f) : factor(f) {}

    static ImageScale MaxZoomOut();
    static ImageScale MaxZoomIn();

    // The next step above (below) the factor, beyond the step tolerance of
    // 0.001; outside the ladder the nearest limit, whatever the direction.
    ImageScale ZoomIn() const;
    ImageScale ZoomOut() const;

    // Slider position in [0, 1]: eight sixteenths below 100%, twelve
    // twenty-fourths above, linear in the factor within each interval.
    double AsPos() const;
    void SetByPos(double pos);

    // The zoom at which content fits into container. A content without width
    // or height gives 1, as do two empty rectangles.
    static ImageScale Fit(const Detail::RectT<int>& container, const Detail::RectT<int>& content);

    double factor = 1.0;
};

} // namespace Qorva
