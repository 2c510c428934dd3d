// The soft footprint: the elliptical shape by the distance to its two foci,
// the rounded rectangle by the distance to its inner rectangle; 81 sub-samples
// only in a band of 1.42 pixels around the rim, and for large brushes only
// the upper half computed and the lower half taken by point symmetry.
#include "retouch/tools/s_MaskBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Qorva {
namespace Document {
namespace Tool {

namespace {

// Falls from 1 at t = 0 through 0.5 at t = 0.5 to 0 at t = 1, flat at both ends. Beyond 1 it rises
// again, so callers cut off t first.
float smoothFall(float t)
{
    return 2.0f * t * t * t - 3.0f * t * t + 1.0f;
}

// The clamp must precede the cast, because converting an out-of-range float to a byte is
// undefined.
unsigned char toByte(float v)
{
    const float r = std::round(v);
    return static_cast<unsigned char>(std::clamp(r, 0.0f, 255.0f));
}

} // namespace

template <class T, class ToolT> void s_MaskBuild<T, ToolT>::buildMaskForBrush(float inner, float outer)
{
    mode = 2;
    innerRadius = inner;
    outerRadius = outer;
    const float b = outer;
    float w = b - inner;
    // Sub-sampling pays only for a narrow soft edge: with outer 20 and ratio 1, inner 15 turns it
    // on and inner 5 doesn't. A zero band makes the rim branches below unreachable. It is taken
    // from the width before the widening that follows.
    const float band = (w * ratio <= 10.0f && b >= 1.0f) ? 0.71f : 0.0f;
    if (w < 2.0f && ratio * b >= 10.0f)
        w = 2.0f;
    else if (w < 1.0f)
        w = std::min(1.0f, b);
    const float c = b - w;

    // A turned rectangle's corners reach up to 1.414 times the outer radius, whereas a turned
    // ellipse stays within it. For radius 20 the side is 44, or 61 for the turned rectangle.
    const float f = (!elliptical && angle != 0.0f) ? 1.4142135f : 1.0f;
    const int side = std::max(4, int(std::round(2.0f * b * f)) + 4);
    maskWidth = maskHeight = side;
    mask.assign(std::size_t(side) * side, T(0));
    const float cx = float(maskWidth) / 2.0f, cy = float(maskHeight) / 2.0f;

    // Ratios 2 and 0.5 both give half the outer radius; they differ in which axis is long. The
    // floor keeps a thin brush from vanishing.
    float minor = ratio > 1.0f ? b / ratio : b * ratio;
    minor = std::max(minor, std::min(1.0f, b));
    const float focal = std::sqrt(std::max(0.0f, b * b - minor * minor));
    const float q = ratio > 1.0f ? (minor > 0.0f ? b / minor : 1.0f) : (b > 0.0f ? minor / b : 1.0f);
    float f1x = cx, f1y = cy, f2x = cx, f2y = cy;
    if (q > 1.0f) {
        f1y = cy - focal;
        f2y = cy + focal;
    } else {
        f1x = cx - focal;
        f2x = cx + focal;
    }
    // Stretches the short axis so that the ellipse becomes a circle of radius b. With b = 20 and
    // ratio 0.5, minor is 10, q is 0.5 and sy is 2.
    const float sx = q > 1.0f ? q : 1.0f, sy = (q < 1.0f && q > 0.0f) ? 1.0f / q : 1.0f;
    const float ca = std::cos(angle), sa = std::sin(angle);
    // Turns the sample point about the centre, so the shape tests can work along unrotated axes.
    auto rotate = [&](float& x, float& y) {
        if (angle == 0.0f) return;
        const float dx = x - cx, dy = y - cy;
        x = cx + dx * ca - dy * sa;
        y = cy + dx * sa + dy * ca;
    };
    auto profileEllipse = [&](float x, float y) {
        const float ex = (x - cx) * sx, ey = (y - cy) * sy;
        const float d = std::sqrt(ex * ex + ey * ey);
        // This test comes first, so a zero radius returns here before the division by w.
        if (d >= b) return 0.0f;
        if (d <= c) return 1.0f;
        return smoothFall((d - c) / w);
    };
    const float hx = q > 1.0f ? minor : b, hy = q > 1.0f ? b : minor;
    // The soft width shrinks with the short side: b = 20, minor = 10 and w = 4 give 2, leaving an
    // inner rectangle of half sizes 18 and 8.
    const float rho = b > 0.0f ? minor * w / b : 0.0f;
    const float ix = hx - rho, iy = hy - rho;
    auto profileRect = [&](float x, float y) {
        const float gx = std::fabs(x - cx) - ix, gy = std::fabs(y - cy) - iy;
        if (gx <= 0.0f && gy <= 0.0f) return 1.0f;
        const float t = (gx > 0.0f && gy > 0.0f) ? std::sqrt(gx * gx + gy * gy) : std::max(gx, gy);
        if (t >= rho) return 0.0f;
        return smoothFall(t / rho);
    };
    // Takes the unrotated pixel position, since each sub-sample is rotated by itself.
    auto subSampled = [&](int col, int r, bool ellipse) {
        float sum = 0.0f;
        for (int j = 0; j < 9; ++j)
            for (int k = 0; k < 9; ++k) {
                float x = float(col) + (float(k) + 0.5f) / 9.0f, y = float(r) + (float(j) + 0.5f) / 9.0f;
                rotate(x, y);
                sum += ellipse ? profileEllipse(x, y) : profileRect(x, y);
            }
        return 255.0f * sum / 81.0f;
    };

    // Starts as the single centre pixel, so the bounds are at least 1 x 1 even for an all-zero
    // mask.
    int boxLeft = maskWidth / 2, boxTop = maskHeight / 2, boxRight = boxLeft + 1, boxBottom = boxTop + 1;
    auto widen = [&](int col, int r) {
        boxLeft = std::min(boxLeft, col);
        boxTop = std::min(boxTop, r);
        boxRight = std::max(boxRight, col + 1);
        boxBottom = std::max(boxBottom, r + 1);
    };
    const bool halfOnly = b > 32.0f;
    const int rows = halfOnly ? (maskHeight + 1) / 2 : maskHeight;
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < maskWidth; ++col) {
            float x = float(col) + 0.5f, y = float(r) + 0.5f;
            rotate(x, y);
            float value;
            if (elliptical) {
                // Half the sum of the distances to the foci equals b exactly on the rim, so it
                // compares directly with the outer radius.
                const float e = 0.5f * (std::hypot(x - f1x, y - f1y) + std::hypot(x - f2x, y - f2y));
                if (e > b + band)
                    value = 0.0f;
                else if (e > b - band)
                    value = subSampled(col, r, true);
                else
                    value = 255.0f * profileEllipse(x, y);
            } else {
                const float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
                if (ax > hx + band || ay > hy + band)
                    value = 0.0f;
                else if (ax > hx - band || ay > hy - band)
                    value = subSampled(col, r, false);
                else
                    value = 255.0f * profileRect(x, y);
            }
            const unsigned char byte = toByte(value);
            mask[std::size_t(r) * maskWidth + col] = T(byte);
            if (byte) widen(col, r);
        }
    }
    if (halfOnly) {
        // Row r, column col goes to the point opposite the centre. With an odd height the middle
        // row is already computed and is skipped: of 71 rows, 0 to 35 are computed and 0 to 34
        // copied. The box must widen here too, as it has seen only the upper half.
        for (int r = 0; r < maskHeight / 2; ++r)
            for (int col = 0; col < maskWidth; ++col) {
                const T v = mask[std::size_t(r) * maskWidth + col];
                const int mr = maskHeight - 1 - r, mc = maskWidth - 1 - col;
                mask[std::size_t(mr) * maskWidth + mc] = v;
                if (v) widen(mc, mr);
            }
    }
    if (jitter > 0) {
        // A new seed per build gives later rand() calls a different but repeatable sequence.
        ++seedCounter;
        std::srand(unsigned(seedCounter));
    }
    boundsWidth = boxRight - boxLeft;
    boundsHeight = boxBottom - boxTop;
}

// The template's body lives in this source file, so another element or tool type needs its own
// instantiation here to link.
template class s_MaskBuild<unsigned char, DataView::AbstractTool>;

} // namespace Tool
} // namespace Document
} // namespace Qorva
