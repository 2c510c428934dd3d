#include "document/effects/EffectSupport.h"

#include "color/bridge/ColorExchange.h"
#include "document/effects/LayerEffects.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/planes/InterleavedAccess.h"
#include "pixels/planes/PixelPlane.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Qorva {
namespace Document {
namespace EffectDetail {

using namespace DataStorage;

int boundedReach(long long reach)
{
    return int(std::max(0LL, std::min<long long>(reach, kMaxReach)));
}

PointT<int> boundedOffset(const PointT<int>& offset)
{
    return PointT<int>(std::max(-kMaxReach, std::min(offset.x, kMaxReach)),
                       std::max(-kMaxReach, std::min(offset.y, kMaxReach)));
}

RectT<int> grown(const RectT<int>& r, int n)
{
    return RectT<int>(r.left - n, r.top - n, r.right + n, r.bottom + n);
}

tRegion<int> grownClipped(const tRegion<int>& region, int n, const RectT<int>& clip)
{
    return (n > 0 ? region.adjusted(n, n) : region) & clip;
}

void readAlpha(const PixelPlane& plane, const RectT<int>& box, float* out)
{
    std::fill(out, out + size_t(box.width()) * size_t(box.height()), 0.0f);
    const RectT<int> inside = box & plane.bounds();
    if (inside.isEmpty() || !plane.hasChannel(ChannelAlpha)) return;
    const PixelFormat format(ChannelSet(1, ChannelAlpha), ChannelTypeFloat);
    float* first = out + size_t(inside.top - box.top) * box.width() + (inside.left - box.left);
    getData(plane, inside, first, unsigned(box.width() * sizeof(float)), format);
}

void writeAlpha(PixelPlane& plane, const tRegion<int>& region, const float* data, const PointT<int>& origin,
                int stride)
{
    const PixelFormat format(ChannelSet(1, ChannelAlpha), ChannelTypeFloat);
    for (const RectT<int>& r : region.rects) {
        const RectT<int> part = r & plane.bounds();
        if (part.isEmpty()) continue;
        const float* first = data + size_t(part.top - origin.y) * stride + (part.left - origin.x);
        setData(plane, part, first, unsigned(stride * sizeof(float)), format);
    }
}

void clearAlpha(PixelPlane& plane, const tRegion<int>& region)
{
    if (region.isEmpty()) return;
    const PixelFormat format(ChannelSet(1, ChannelAlpha), ChannelTypeFloat);
    const float zero = 0.0f;
    fill(plane, region & plane.bounds(), &zero, format);
}

void fillColour(PixelPlane& result, const tRegion<int>& region, const ColorExchange& color, const PixelPlane& source)
{
    if (region.isEmpty()) return;
    PixelFormat format = source.pixelFormat(7);
    format.removeChannel(ChannelAlpha);
    if (format.count == 0) return;
    std::vector<unsigned char> pixel(size_t(std::max(format.pixelSize, 1)) + 64, 0);
    color.ConvertTo(format, source.profile(), pixel.data());
    fill(result, region & result.bounds(), pixel.data(), format);
}

void blurWindow(const float* data, int boxWidth, int boxHeight, const RectT<int>& target, int radius, float* out,
                LayerEffect::sBufferMgr& pool, const QString& scratchName)
{
    if (target.isEmpty()) return;
    (void)boxHeight;
    const int tw = target.width();
    if (radius <= 0) {
        for (int y = target.top; y < target.bottom; ++y)
            for (int x = target.left; x < target.right; ++x) {
                const float v = data[size_t(y) * boxWidth + x];
                out[size_t(y) * boxWidth + x] = std::min(std::max(v, 0.0f), 1.0f);
            }
        return;
    }
    const int taps = 2 * radius + 1;
    float* kernel = poolBlock<float>(pool, scratchName + QStringLiteral("_kernel"), (unsigned long)taps);
    const float sigma = float(radius) / 3.0f;
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(float(i) * float(i) / (sigma * sigma * -2.0f));
        sum += kernel[i + radius];
    }
    for (int i = 0; i < taps; ++i)
        kernel[i] = float(kernel[i] / sum);

    // Columns first over the target's rows, widened by the radius for the row pass.
    const int left = target.left - radius;
    const int ww = tw + 2 * radius;
    float* columns = poolBlock<float>(pool, scratchName, (unsigned long)ww * (unsigned long)target.height());
    for (int y = target.top; y < target.bottom; ++y) {
        float* row = columns + size_t(y - target.top) * ww;
        std::fill(row, row + ww, 0.0f);
        for (int j = 0; j < taps; ++j) {
            const float w = kernel[j];
            const float* src = data + size_t(y - radius + j) * boxWidth + left;
            for (int x = 0; x < ww; ++x)
                row[x] += w * src[x];
        }
    }
    // The row pass sums the taps in the same order for every pixel; taps
    // outermost, so that the inner loop runs along the row and vectorises.
    for (int y = target.top; y < target.bottom; ++y) {
        const float* row = columns + size_t(y - target.top) * ww;
        float* dst = out + size_t(y) * boxWidth + target.left;
        std::fill(dst, dst + tw, 0.0f);
        for (int i = 0; i < taps; ++i) {
            const float w = kernel[i];
            const float* src = row + i;
            for (int x = 0; x < tw; ++x)
                dst[x] += w * src[x];
        }
        for (int x = 0; x < tw; ++x)
            dst[x] = std::min(std::max(dst[x], 0.0f), 1.0f);
    }
}

} // namespace EffectDetail
} // namespace Document
} // namespace Qorva
