#include "document/effects/EffectSupport.h"

#include "color/bridge/ColorExchange.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/effects/LayerEffects.h"
#include "pixels/core/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

void fillColour(PixelPlane& result, const tRegion<int>& region, const ColorExchange& color,
                const PixelPlane& source)
{
    if (region.isEmpty()) return;
    PixelFormat format = source.pixelFormat(7);
    format.removeChannel(ChannelAlpha);
    if (format.count == 0) return;
    std::vector<unsigned char> pixel(size_t(std::max(format.pixelSize, 1)) + 64, 0);
    color.ConvertTo(format, source.profile(), pixel.data());
    fill(result, region & result.bounds(), pixel.data(), format);
}

namespace {

// Samples of the box cascade: 0..1 in steps of 1/65536.
constexpr float kBoxScale = 65536.0f;

// The widths of three successive boxes whose cascade has the variance of a
// Gaussian of deviation sigma: odd widths around the ideal one, the narrower
// first.
void boxWidths(float sigma, int widths[3])
{
    const double s2 = double(sigma) * double(sigma);
    const double ideal = std::sqrt(12.0 * s2 / 3.0 + 1.0);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    const double mIdeal = (12.0 * s2 - 3.0 * wl * wl - 12.0 * wl - 9.0) / (-4.0 * wl - 4.0);
    const int m = int(std::lround(mIdeal));
    for (int i = 0; i < 3; ++i)
        widths[i] = i < m ? wl : wu;
}

// The rounded mean of a box sum: the same operations for every sample, so
// equal sums give equal means.
inline std::int32_t boxMean(std::int32_t sum, float inverse)
{
    return std::int32_t(float(sum) * inverse + 0.5f);
}

// One box of half-width h along a row: out[i] = rounded mean of in[i - h .. i + h]
// for i in [0, n); `in` points h samples before the first output. The running
// sum is exact, so a value does not depend on where the row starts.
inline void boxRow(const std::int32_t* in, std::int32_t* out, int n, int h)
{
    const int w = 2 * h + 1;
    const float inverse = 1.0f / float(w);
    std::int32_t sum = 0;
    for (int k = 0; k < w; ++k)
        sum += in[k];
    for (int i = 0; i < n; ++i) {
        out[i] = boxMean(sum, inverse);
        if (i + 1 < n) sum += in[i + w] - in[i];
    }
}

// One box of half-width h down the columns of `rows` rows of width n,
// producing rows - 2h rows; all columns run side by side.
void boxColumns(const std::int32_t* in, std::int32_t* out, int n, int rows, int h, std::int32_t* sums)
{
    const int w = 2 * h + 1;
    const float inverse = 1.0f / float(w);
    std::fill(sums, sums + n, std::int32_t(0));
    for (int k = 0; k < w; ++k) {
        const std::int32_t* row = in + size_t(k) * n;
        for (int x = 0; x < n; ++x)
            sums[x] += row[x];
    }
    const int outRows = rows - 2 * h;
    for (int y = 0; y < outRows; ++y) {
        std::int32_t* dst = out + size_t(y) * n;
        for (int x = 0; x < n; ++x)
            dst[x] = boxMean(sums[x], inverse);
        if (y + 1 == outRows) break;
        const std::int32_t* add = in + size_t(y + w) * n;
        const std::int32_t* sub = in + size_t(y) * n;
        for (int x = 0; x < n; ++x)
            sums[x] += add[x] - sub[x];
    }
}

// The cascade of three boxes along rows, then down columns, in bands of rows.
void boxBlur(const float* data, int boxWidth, const RectT<int>& target, const int widths[3], float* out,
             LayerEffect::sBufferMgr& pool, const QString& scratchName)
{
    int half[3], H = 0;
    for (int i = 0; i < 3; ++i) {
        half[i] = widths[i] / 2;
        H += half[i];
    }
    const int tw = target.width();
    const int span = tw + 2 * H;
    const int band = 256;
    const int bandRows = std::min(band, target.height()) + 2 * H;
    std::int32_t* a = poolBlock<std::int32_t>(pool, scratchName + QStringLiteral("_a"),
                                              (unsigned long)span * (unsigned long)bandRows);
    std::int32_t* b = poolBlock<std::int32_t>(pool, scratchName + QStringLiteral("_b"),
                                              (unsigned long)span * (unsigned long)bandRows);
    std::int32_t* sums =
        poolBlock<std::int32_t>(pool, scratchName + QStringLiteral("_sums"), (unsigned long)tw);
    std::int32_t* line =
        poolBlock<std::int32_t>(pool, scratchName + QStringLiteral("_line"), (unsigned long)span);
    for (int top = target.top; top < target.bottom; top += band) {
        const int bottom = std::min(top + band, target.bottom);
        const int rows = bottom - top + 2 * H;
        // Rows: every row the column passes read, each quantised over the
        // target's columns grown by H and boxed down to the target's width.
        for (int r = 0; r < rows; ++r) {
            const float* src = data + size_t(top - H + r) * boxWidth + (target.left - H);
            for (int x = 0; x < span; ++x) {
                const float v = src[x];
                line[x] = v > 0.0f ? std::int32_t(std::lrint(std::min(v, 1.0f) * kBoxScale)) : 0;
            }
            std::int32_t* dst = a + size_t(r) * tw;
            // Three boxes, each shortening the row by twice its half-width.
            int n = span - 2 * half[0];
            boxRow(line, b, n, half[0]);
            const int n1 = n - 2 * half[1];
            boxRow(b, line, n1, half[1]);
            boxRow(line, dst, tw, half[2]);
        }
        // Columns: a -> b -> a -> out.
        int h0 = half[0], h1 = half[1], h2 = half[2];
        boxColumns(a, b, tw, rows, h0, sums);
        boxColumns(b, a, tw, rows - 2 * h0, h1, sums);
        boxColumns(a, b, tw, rows - 2 * h0 - 2 * h1, h2, sums);
        for (int y = top; y < bottom; ++y) {
            const std::int32_t* src = b + size_t(y - top) * tw;
            float* dst = out + size_t(y) * boxWidth + target.left;
            for (int x = 0; x < tw; ++x)
                dst[x] = std::min(std::max(float(src[x]) / kBoxScale, 0.0f), 1.0f);
        }
    }
}

} // namespace

void blurWindow(const float* data, int boxWidth, int boxHeight, const RectT<int>& target, int radius,
                float* out, LayerEffect::sBufferMgr& pool, const QString& scratchName)
{
    if (target.isEmpty()) return;
    (void)boxHeight;
    const int tw = target.width();
    if (radius >= kBoxBlurRadius) {
        // Wide blurs: three boxes of the Gaussian's variance cost a few
        // operations per sample whatever the radius. Their integer running
        // sums are exact, so a pixel still gets the same value in any target.
        int widths[3];
        boxWidths(float(radius) / 3.0f, widths);
        // Sums of 1/65536 steps stay within 32 bits up to widths of 32767.
        if (widths[0] / 2 + widths[1] / 2 + widths[2] / 2 <= radius && widths[2] <= 32767) {
            boxBlur(data, boxWidth, target, widths, out, pool, scratchName);
            return;
        }
    }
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
