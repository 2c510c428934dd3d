/*
 * Steps a zoom factor along a fixed ascending table, converts it to and from a slider position,
 * and computes the factor that fits one rectangle into another. Stepping and both conversions read
 * the same table, whose entry for 100% divides the slider into halves. The literals 16 and 24 are
 * twice the eight intervals below that entry and the twelve above it, so a change to the table has
 * to change them and kOneIndex too.
 */
#include "gui/controls/ImageScale.h"

#include <algorithm>
#include <cmath>

namespace Qorva {

namespace {

// 0.33 and 0.66 are those decimals, not thirds: the zoom menu shows them so.
const double kSteps[] = {0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 0.66, 1,  1.25, 1.5,
                         1.75, 2,   3,    4,   5,    6,    8,   10,   12, 16};
const int kStepCount = int(sizeof(kSteps) / sizeof(kSteps[0]));
const int kOneIndex = 8;
const double kTolerance = 0.001;

} // namespace

ImageScale ImageScale::MaxZoomOut()
{
    return ImageScale(kSteps[0]);
}

ImageScale ImageScale::MaxZoomIn()
{
    return ImageScale(kSteps[kStepCount - 1]);
}

ImageScale ImageScale::ZoomIn() const
{
    for (double step : kSteps)
        if (step > factor + kTolerance) return ImageScale(step);
    return MaxZoomIn();
}

ImageScale ImageScale::ZoomOut() const
{
    // Entry 0 needs no test, since running out of the loop returns it. From 1.0005 the step 1
    // counts as already reached, so the result is 0.66.
    for (int i = kStepCount - 1; i >= 1; --i)
        if (kSteps[i] < factor - kTolerance) return ImageScale(kSteps[i]);
    return MaxZoomOut();
}

double ImageScale::AsPos() const
{
    const double z = factor;
    if (z <= kSteps[0]) return 0.0;
    if (z >= kSteps[kStepCount - 1]) return 1.0;
    if (z == 1.0) return 0.5;
    if (z < 1.0) {
        int k = 0;
        while (k < kOneIndex - 1 && z >= kSteps[k + 1])
            ++k;
        return k / 16.0 + (z - kSteps[k]) / (kSteps[k + 1] - kSteps[k]) / 16.0;
    }
    int k = kOneIndex;
    // The bound keeps k + 1 inside the table.
    while (k < kStepCount - 2 && z > kSteps[k + 1])
        ++k;
    return 0.5 + (k - kOneIndex) / 24.0 + (z - kSteps[k]) / (kSteps[k + 1] - kSteps[k]) / 24.0;
}

void ImageScale::SetByPos(double pos)
{
    if (pos >= 1.0) {
        factor = kSteps[kStepCount - 1];
    } else if (pos <= 0.0) {
        factor = kSteps[0];
    } else if (pos == 0.5) {
        factor = 1.0;
    } else if (pos < 0.5) {
        // A position on an interval boundary may land on either side by
        // rounding; both sides give the same factor up to the last digits.
        const int k = std::clamp(int(std::floor(pos * 16.0)), 0, kOneIndex - 1);
        factor = kSteps[k] + (kSteps[k + 1] - kSteps[k]) * (pos - k / 16.0) * 16.0;
    } else {
        // Rounding up puts a boundary into the interval below it: 0.75 gives j 6 and k 13, so the
        // factor is 3 + 1 = 4.
        const int j = std::clamp(int(std::ceil((pos - 0.5) * 24.0)), 1, kStepCount - 1 - kOneIndex);
        const int k = kOneIndex - 1 + j;
        factor = kSteps[k] + (kSteps[k + 1] - kSteps[k]) * (pos - 0.5 - (j - 1) / 24.0) * 24.0;
    }
}

ImageScale ImageScale::Fit(const Detail::RectT<int>& container, const Detail::RectT<int>& content)
{
    const double w1 = container.width(), h1 = container.height();
    const double w2 = content.width(), h2 = content.height();
    // Nothing to fit: 100% rather than a division by zero.
    if (w2 <= 0 || h2 <= 0) return ImageScale(1.0);
    // The smaller ratio keeps both sides inside; the result is not held to the zoom limits.
    return ImageScale(std::min(w1 / w2, h1 / h2));
}

} // namespace Qorva
